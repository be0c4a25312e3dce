// POSIX: readdir; the entry's type comes from the directory itself where the file system
// reports it, and a stat of the folder's own entry is made only for entries of unknown type.
// What a symbolic link points to is asked from a thread of its own, with a deadline.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/folders/descriptor_posix.h"
#include "platform/folders/directory_walk.h"
#include "platform/threads/bounded_threads.h"

namespace kobalnch {

namespace {

// How long the reading of a folder waits, in all, for the targets of its links; how many of
// its links are asked at once; after how long an unanswered one is taken as hanging; and how
// many link questions may be open in the whole program before no more are asked.
constexpr std::chrono::milliseconds kLinkPatience(1000);
constexpr int kLinksAtOnce = 4;
constexpr std::chrono::milliseconds kHangingAfter(100);
constexpr std::size_t kMostHangingLinks = 64;
// How long an answer that came after its reading's deadline waits for the folder's next reading.
constexpr std::chrono::seconds kKeepLateAnswers(60);

EntryKind KindOfMode(mode_t mode) {
  if (S_ISREG(mode)) return EntryKind::OrdinaryFile;
  if (S_ISDIR(mode)) return EntryKind::Directory;
  return S_ISLNK(mode) ? EntryKind::Link : EntryKind::Other;
}

class PosixEntry final : public WalkedEntry {
 public:
  PosixEntry(int folder, const dirent* entry)
      : folder_(folder), entry_(entry), name_(entry->d_name, std::strlen(entry->d_name)) {}

  std::string_view Name() const override { return name_; }

  EntryKind Kind() const override {
    switch (entry_->d_type) {
      case DT_REG:
        return EntryKind::OrdinaryFile;
      case DT_DIR:
        return EntryKind::Directory;
      case DT_LNK:
        linkAsked_ = true;
        return EntryKind::Link;
      case DT_UNKNOWN:
        break;
      default:
        return EntryKind::Other;
    }
    // The entry itself, on the folder's own volume; a link's target is not asked here.
    struct stat status;
    if (fstatat(folder_, entry_->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
      return EntryKind::Other;
    }
    linkAsked_ = S_ISLNK(status.st_mode);
    return KindOfMode(status.st_mode);
  }

  // Whether the kind of this entry was asked and it is a link.
  bool LinkAsked() const { return linkAsked_; }

 private:
  int folder_;
  const dirent* entry_;
  std::string_view name_;
  mutable bool linkAsked_ = false;
};

// An entry whose kind is already known.
class KnownEntry final : public WalkedEntry {
 public:
  KnownEntry(std::string_view name, EntryKind kind) : name_(name), kind_(kind) {}
  std::string_view Name() const override { return name_; }
  EntryKind Kind() const override { return kind_; }

 private:
  std::string_view name_;
  EntryKind kind_;
};

// One link's question: what the link points to, asked on a thread of its own.
struct LinkAnswer {
  std::chrono::steady_clock::time_point asked;
  std::chrono::steady_clock::time_point answeredAt;
  bool answered = false;
  EntryKind kind = EntryKind::Other;
};

// The link questions that no reading has taken the answer of yet, by folder and name, under one
// lock: a link whose target hangs is asked once, and later readings wait for that same question
// instead of asking again, so a dead volume holds one thread per link, and the other links
// never queue behind it; an answer that comes after its readings' deadline is kept for the next
// reading of the folder (for kKeepLateAnswers), which lists it. Never destroyed: a thread held
// by a volume may come back to it at the end.
struct PendingLinks {
  std::mutex mutex;
  std::condition_variable answered;
  std::map<std::string, std::shared_ptr<LinkAnswer>> byKey;
  std::size_t unanswered = 0;
};

PendingLinks& Pending() {
  static PendingLinks* const pending = new PendingLinks;
  return *pending;
}

class LinkQuestion final : public LaneTask {
 public:
  LinkQuestion(int folder, std::string name, std::string key, std::shared_ptr<LinkAnswer> answer)
      : folder_(fcntl(folder, F_DUPFD_CLOEXEC, 0)),
        name_(std::move(name)),
        key_(std::move(key)),
        answer_(std::move(answer)) {}

  void Run() override {
    struct stat status;
    const bool found = folder_.get() >= 0 && fstatat(folder_.get(), name_.c_str(), &status, 0) == 0;
    const std::lock_guard lock(Pending().mutex);
    answer_->answered = true;
    answer_->answeredAt = std::chrono::steady_clock::now();
    if (found) answer_->kind = KindOfMode(status.st_mode);
    --Pending().unanswered;
    Pending().answered.notify_all();
  }
  // Each link has a lane of its own, asked by one question at a time: never dropped.
  bool Abandoned() const override { return false; }

 private:
  const Descriptor folder_;
  const std::string name_;
  const std::string key_;
  const std::shared_ptr<LinkAnswer> answer_;
};

// The identity of the folder open as `folder` (device and inode), which names its links' lanes.
std::string FolderKey(int folder) {
  struct stat status;
  if (fstat(folder, &status) != 0) return "links";
  return std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino);
}

// What the links `names` of `folder` point to: asked in parallel, kLinksAtOnce at a time; a
// question unanswered after kHangingAfter is taken as hanging and leaves its place to the next
// one. Waits kLinkPatience at most in all; what has not answered by then counts as Other.
std::vector<EntryKind> AskLinks(int folder, const std::vector<std::string>& names) {
  const std::string folderKey = FolderKey(folder);
  const auto deadline = std::chrono::steady_clock::now() + kLinkPatience;
  std::vector<std::shared_ptr<LinkAnswer>> answers(names.size());
  std::size_t next = 0;
  PendingLinks& pending = Pending();
  std::unique_lock lock(pending.mutex);
  // Late answers that no reading came back for go.
  std::erase_if(pending.byKey, [start = std::chrono::steady_clock::now()](const auto& entry) {
    return entry.second->answered && entry.second->answeredAt + kKeepLateAnswers < start;
  });
  for (;;) {
    const auto now = std::chrono::steady_clock::now();
    // The questions of this reading still young: asked a moment ago and not answered.
    const auto young = [&] {
      int count = 0;
      auto firstAging = deadline;
      for (std::size_t i = 0; i < next; ++i) {
        const auto& answer = answers[i];
        if (answer == nullptr || answer->answered || answer->asked + kHangingAfter <= now) continue;
        ++count;
        firstAging = std::min(firstAging, answer->asked + kHangingAfter);
      }
      return std::pair(count, firstAging);
    };
    while (next < names.size() && young().first < kLinksAtOnce) {
      const std::string key = folderKey + "/" + names[next];
      if (const auto asked = pending.byKey.find(key); asked != pending.byKey.end()) {
        // Asked by an earlier reading: hanging still, or answered after that reading's deadline.
        answers[next] = asked->second;
      } else if (pending.unanswered < kMostHangingLinks) {
        auto answer = std::make_shared<LinkAnswer>();
        answer->asked = now;
        pending.byKey.emplace(key, answer);
        ++pending.unanswered;
        try {
          RunOnLane("link " + key,
                    std::make_shared<LinkQuestion>(folder, names[next], key, answer));
        } catch (...) {
          pending.byKey.erase(key);
          --pending.unanswered;
          throw;
        }
        answers[next] = std::move(answer);
      }  // else: so many links hang already that this one is not asked
      ++next;
    }
    const bool allAnswered = next == names.size() &&
                             std::all_of(answers.begin(), answers.end(),
                                         [](const auto& a) { return a == nullptr || a->answered; });
    if (allAnswered || now >= deadline) break;
    const auto [count, firstAging] = young();
    pending.answered.wait_until(lock, count > 0 ? firstAging : deadline);
  }
  std::vector<EntryKind> kinds;
  kinds.reserve(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    const auto& answer = answers[i];
    const bool answered = answer != nullptr && answer->answered;
    kinds.push_back(answered ? answer->kind : EntryKind::Other);
    // Taken: the next reading asks afresh. A question still open stays for it to join.
    if (!answered) continue;
    const auto kept = pending.byKey.find(folderKey + "/" + names[i]);
    if (kept != pending.byKey.end() && kept->second == answer) pending.byKey.erase(kept);
  }
  return kinds;
}

}  // namespace

WalkEnd WalkFolder(int folder, const EntryVisit& visit) {
  // A descriptor of its own, so that the walk's position is no one else's.
  Descriptor own(openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (own.get() < 0) return WalkEnd::Failed;
  // Closed with the walk however it ends, a visit that throws among them.
  const std::unique_ptr<DIR, int (*)(DIR*)> folderStream(fdopendir(own.get()), closedir);
  if (folderStream == nullptr) return WalkEnd::Failed;
  own.release();  // the stream owns it now
  DIR* const dir = folderStream.get();
  WalkEnd end = WalkEnd::Complete;
  std::vector<std::string> links;
  for (;;) {
    errno = 0;
    const dirent* entry = readdir(dir);
    if (entry == nullptr) {
      if (errno != 0) end = WalkEnd::Failed;
      break;
    }
    const char* name = entry->d_name;
    if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
    const PosixEntry walked(dirfd(dir), entry);
    if (!visit(walked)) {
      end = WalkEnd::Stopped;
      break;
    }
    // The visit asked for the kind of a link: it is visited again once its target answers.
    if (walked.LinkAsked()) links.emplace_back(name);
  }
  if (end == WalkEnd::Complete && !links.empty()) {
    const std::vector<EntryKind> kinds = AskLinks(dirfd(dir), links);
    for (std::size_t i = 0; i < links.size() && end == WalkEnd::Complete; ++i) {
      if (!visit(KnownEntry(links[i], kinds[i]))) end = WalkEnd::Stopped;
    }
  }
  return end;
}

WalkEnd WalkDirectory(const std::string& directory, const EntryVisit& visit) {
  const Descriptor folder(open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() < 0) return WalkEnd::Failed;
  return WalkFolder(folder.get(), visit);
}

}  // namespace kobalnch
