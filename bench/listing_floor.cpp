// The browser's floor, written apart from the program: what any program must do to show a
// folder's sub-directories and its "*.pce" files, each list sorted without regard to case, done
// the plain way: opendir and readdir, every kept name appended to one buffer, a list of offsets
// into it per kind, and each list of offsets sorted by a case-blind comparison of the names
// (strcmp on a lower-cased copy of the buffer, then on the names as stored).
// It uses the C++ standard library and POSIX only. Timed from outside, from its start to its
// end, by bench/open_bench.
//
//   listing_floor FOLDER   prints "files=<n> dirs=<n> first_file=<name> first_dir=<name>"
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

unsigned char Lower(unsigned char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

bool EndsWithPce(const char* name, std::size_t length) {
  return length >= 4 && name[length - 4] == '.' && Lower(name[length - 3]) == 'p' &&
         Lower(name[length - 2]) == 'c' && Lower(name[length - 1]) == 'e';
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  DIR* dir = ::opendir(argv[1]);
  if (dir == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  std::string names;  // every kept name, each ended by a NUL
  std::vector<std::size_t> files, dirs;
  while (const dirent* entry = ::readdir(dir)) {
    const char* name = entry->d_name;
    if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
    unsigned char type = entry->d_type;
    if (type == DT_UNKNOWN || type == DT_LNK) {
      struct stat status {};
      if (::fstatat(::dirfd(dir), name, &status, 0) != 0) continue;
      type = S_ISDIR(status.st_mode) ? DT_DIR : S_ISREG(status.st_mode) ? DT_REG : DT_UNKNOWN;
    }
    const std::size_t length = std::strlen(name);
    if (type == DT_DIR) {
      dirs.push_back(names.size());
    } else if (type == DT_REG && EndsWithPce(name, length)) {
      files.push_back(names.size());
    } else {
      continue;
    }
    names.append(name, length + 1);
  }
  ::closedir(dir);
  std::string lower(names);
  for (char& c : lower) c = static_cast<char>(Lower(static_cast<unsigned char>(c)));
  const char* base = names.data();
  const char* folded = lower.data();
  // Case-blind, then byte by byte, so that names differing in case only keep one order.
  const auto byName = [base, folded](std::size_t a, std::size_t b) {
    const int order = std::strcmp(folded + a, folded + b);
    return order != 0 ? order < 0 : std::strcmp(base + a, base + b) < 0;
  };
  std::sort(files.begin(), files.end(), byName);
  std::sort(dirs.begin(), dirs.end(), byName);
  std::printf("files=%zu dirs=%zu first_file=%s first_dir=%s\n", files.size(), dirs.size(),
              files.empty() ? "-" : base + files.front(), dirs.empty() ? "-" : base + dirs.front());
  return 0;
}
