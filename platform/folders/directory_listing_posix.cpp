// POSIX: readdir; the entry's type comes from the directory itself where the file system
// reports it, and a stat of the folder's own entry is made only for entries of unknown type.
// What a symbolic link points to is asked from a thread of its own, with a deadline.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/folders/directory_walk.h"
#include "platform/threads/bounded_threads.h"

namespace kobalnch {

namespace {

// How long the reading of a folder waits, in all, for the targets of its links.
constexpr std::chrono::milliseconds kLinkPatience(1000);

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

// What the links of one folder point to, asked one after the other on a thread of the folder's
// lane, so that a target that never answers holds one thread, not one per reading.
class LinkQuestion final : public LaneTask {
 public:
  LinkQuestion(int folder, std::vector<std::string> names)
      : folder_(dup(folder)), names_(std::move(names)), kinds_(names_.size(), EntryKind::Other) {}
  ~LinkQuestion() override {
    if (folder_ >= 0) close(folder_);
  }
  LinkQuestion(const LinkQuestion&) = delete;
  LinkQuestion& operator=(const LinkQuestion&) = delete;

  void Run() override {
    for (std::size_t i = 0; i < names_.size() && !abandoned_; ++i) {
      struct stat status;
      const bool answered = folder_ >= 0 && fstatat(folder_, names_[i].c_str(), &status, 0) == 0;
      const std::lock_guard lock(mutex_);
      if (answered) kinds_[i] = KindOfMode(status.st_mode);
      ++answeredCount_;
      answered_.notify_all();
    }
  }
  bool Abandoned() const override { return abandoned_; }

  // The kinds that came within the deadline (Other for the rest); abandons the rest.
  std::vector<EntryKind> Wait() {
    std::unique_lock lock(mutex_);
    answered_.wait_for(lock, kLinkPatience, [this] { return answeredCount_ == names_.size(); });
    std::vector<EntryKind> kinds(kinds_.begin(), kinds_.begin() + answeredCount_);
    kinds.resize(names_.size(), EntryKind::Other);
    abandoned_ = true;
    return kinds;
  }

 private:
  const int folder_;
  const std::vector<std::string> names_;
  std::mutex mutex_;
  std::condition_variable answered_;
  std::vector<EntryKind> kinds_;
  std::size_t answeredCount_ = 0;
  std::atomic<bool> abandoned_{false};
};

// The lane of the links of a folder: the folder's device and inode.
std::string LinkLane(int folder) {
  struct stat status;
  if (fstat(folder, &status) != 0) return "links";
  return "links " + std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino);
}

}  // namespace

WalkEnd WalkFolder(int folder, const EntryVisit& visit) {
  // A descriptor of its own, so that the walk's position is no one else's.
  const int own = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (own < 0) return WalkEnd::Failed;
  DIR* dir = fdopendir(own);
  if (dir == nullptr) {
    close(own);
    return WalkEnd::Failed;
  }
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
    const auto question = std::make_shared<LinkQuestion>(dirfd(dir), links);
    try {
      RunOnLane(LinkLane(dirfd(dir)), question);
    } catch (...) {
      closedir(dir);
      throw;
    }
    const std::vector<EntryKind> kinds = question->Wait();
    for (std::size_t i = 0; i < links.size() && end == WalkEnd::Complete; ++i) {
      if (!visit(KnownEntry(links[i], kinds[i]))) end = WalkEnd::Stopped;
    }
  }
  closedir(dir);
  return end;
}

WalkEnd WalkDirectory(const std::string& directory, const EntryVisit& visit) {
  const int folder = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return WalkEnd::Failed;
  WalkEnd end = WalkEnd::Failed;
  try {
    end = WalkFolder(folder, visit);
  } catch (...) {
    close(folder);
    throw;
  }
  close(folder);
  return end;
}

}  // namespace kobalnch
