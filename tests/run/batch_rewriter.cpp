// Stands in for another user who may write the game folder: watches FOLDER and, the moment a
// go.Bat appears there (made or renamed into place), writes LINE (with CR LF) into it in place.
// Prints "rewrote" for each rewrite. Runs until it is ended.
//
//   batch_rewriter FOLDER LINE
#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: batch_rewriter FOLDER LINE\n");
    return 2;
  }
  const std::string batch = std::string(argv[1]) + "/go.Bat";
  const std::string line = std::string(argv[2]) + "\r\n";
  const int watch = inotify_init1(IN_CLOEXEC);
  if (watch < 0 || inotify_add_watch(watch, argv[1], IN_CREATE | IN_MOVED_TO) < 0) {
    std::perror("inotify");
    return 1;
  }
  std::printf("watching\n");
  std::fflush(stdout);
  alignas(inotify_event) char events[4096];
  for (;;) {
    const ssize_t got = read(watch, events, sizeof events);
    if (got <= 0) return 1;
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(events + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      if (event->len == 0 || std::strcmp(event->name, "go.Bat") != 0) continue;
      const int file = open(batch.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
      if (file < 0) continue;  // not writable for this user
      if (write(file, line.data(), line.size()) == static_cast<ssize_t>(line.size())) {
        std::printf("rewrote\n");
        std::fflush(stdout);
      }
      close(file);
    }
  }
}
