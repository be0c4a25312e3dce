#include "controls/folder_listing.h"

#include <mutex>

#include "platform/errors/handler_failure.h"
#include "platform/folders/current_directory.h"
#include "platform/folders/paths.h"
#include "platform/threads/off_thread_job.h"

namespace kobalnch {

namespace {

// The process's current directory is one for all threads: it is changed by one thread at a
// time, and only for a change still wanted, so that a change given up can never move it after
// the one that replaced it. `enteredBy` numbers the change that made it current last.
struct CurrentDirectoryKeeper {
  std::mutex mutex;
  std::uint64_t enteredBy = 0;
};

CurrentDirectoryKeeper& Keeper() {
  static CurrentDirectoryKeeper* const keeper = new CurrentDirectoryKeeper;  // threads outlive main
  return *keeper;
}

std::atomic<std::uint64_t> lastChange{0};

// What one change or reading asks, taken along to its thread.
struct Request {
  std::optional<std::string> target;  // the folder to enter; none: the folder shown, again
  std::shared_ptr<const FolderDescriptor> shown;
  std::string shownPath;
  std::uint64_t shownChange = 0;
  std::uint64_t change = 0;
  std::optional<WildcardMask> mask;
  bool subDirectories = false;
};

// Makes the folder shown current again after a failed change, should a change given up have
// entered another one meanwhile.
void ReturnToShown(const FolderCalls& calls, const Request& request,
                   const std::atomic<bool>& abandoned) {
  FolderDescriptor reopened;
  if (request.shown == nullptr) reopened = calls.open(request.shownPath);
  const FolderDescriptor& shown = request.shown != nullptr ? *request.shown : reopened;
  const std::lock_guard lock(Keeper().mutex);
  if (abandoned || Keeper().enteredBy == request.shownChange) return;
  calls.enter(shown);
  Keeper().enteredBy = request.shownChange;
}

}  // namespace

struct FolderListing::Arrival {
  FolderDescriptor folder;
  std::string path;
  DirectoryContents contents;
  std::uint64_t change = 0;
  bool subDirectories = false;
};

FolderListing::FolderListing(QObject* parent, FolderCalls calls)
    : QObject(parent),
      calls_(std::make_shared<const FolderCalls>(std::move(calls))),
      directory_(CurrentDirectory()) {}

// The reading under way is given up; its thread ends unseen.
FolderListing::~FolderListing() = default;

void FolderListing::setDirectory(const std::string& dir) {
  const std::string absolute = RootLength(dir) > 0 ? dir : JoinPath(directory_, dir);
  if (entering_.has_value() && SamePath(*entering_, absolute)) return;
  if (SamePath(absolute, directory_)) {
    // Back to the folder shown: a change given up may have entered another one already.
    if (entering_.has_value()) start(std::nullopt, true);
    return;
  }
  start(absolute, true);
}

void FolderListing::setMask(const QString& mask) {
  if (mask == mask_) return;
  mask_ = mask;
  if (readOnce_) start(entering_, isReadingSubDirectories());
}

void FolderListing::reread() { start(entering_, true); }

void FolderListing::show() {
  if (readOnce_) return;
  try {
    start(std::nullopt, true);
  } catch (...) {
    // Shown in the middle of showing the window: the report waits until the window is shown,
    // as its modal loop would delete objects while the toolkit still walks the window.
    QMetaObject::invokeMethod(
        this,
        [failure = std::current_exception()] {
          RunHandler([&] { std::rethrow_exception(failure); });
        },
        Qt::QueuedConnection);
  }
}

std::optional<NameList> FolderListing::takeSubDirectories() {
  if (!std::exchange(subDirectoriesRead_, false)) return std::nullopt;
  return std::move(contents_.subDirectories);
}

void FolderListing::selectOnFirstReading(const std::string& name) {
  if (!readOnce_) startFile_ = name;
}

std::string FolderListing::takeStartFile() {
  if (!std::exchange(startFileArrived_, false)) return {};
  return std::exchange(startFile_, std::string());
}

void FolderListing::start(std::optional<std::string> target, bool subDirectories) {
  job_.reset();
  carriesStartFile_ = !readOnce_ && !startFile_.empty();
  if (!carriesStartFile_) startFile_.clear();
  startFileArrived_ = false;
  readOnce_ = true;
  entering_ = target;
  readingSubDirectories_ = subDirectories;

  Request request;
  request.target = std::move(target);
  request.shown = folder_;
  request.shownPath = directory_;
  request.shownChange = shownChange_;
  request.change = ++lastChange;
  request.mask = WildcardMask(mask_.toStdString());
  request.subDirectories = subDirectories;
  // Before its first reading the folder shown is held by its name only.
  if (!request.target.has_value() && folder_ == nullptr) request.target = directory_;
  const std::string lane = "folder " + request.target.value_or(directory_);

  auto work = [this, calls = calls_, request](const std::atomic<bool>& abandoned) {
    try {
      FolderDescriptor folder =
          request.target.has_value() ? calls->open(*request.target) : calls->reopen(*request.shown);
      std::string path = calls->path(folder);
      calls->checkEnterable(folder);
      {
        const std::lock_guard lock(Keeper().mutex);
        if (abandoned) return OffThreadJob::Delivery();
        calls->enter(folder);
        Keeper().enteredBy = request.change;
      }
      DirectoryContents contents =
          calls->read(folder, request.mask, request.subDirectories, &abandoned);
      auto arrival =
          std::make_shared<Arrival>(Arrival{std::move(folder), std::move(path), std::move(contents),
                                            request.change, request.subDirectories});
      return OffThreadJob::Delivery([this, arrival] { arrive(std::move(*arrival)); });
    } catch (...) {
      ReturnToShown(*calls, request, abandoned);
      throw;
    }
  };
  try {
    job_ = std::make_unique<OffThreadJob>(lane, std::move(work),
                                          [this](std::exception_ptr failure) { refuse(failure); });
  } catch (...) {
    entering_.reset();
    carriesStartFile_ = false;
    startFile_.clear();
    emit ended();
    throw;
  }
  emit started();
}

void FolderListing::arrive(Arrival arrival) {
  job_.reset();
  entering_.reset();
  folder_ = std::make_shared<const FolderDescriptor>(std::move(arrival.folder));
  directory_ = std::move(arrival.path);
  shownChange_ = arrival.change;
  contents_ = std::move(arrival.contents);
  subDirectoriesRead_ = arrival.subDirectories;
  startFileArrived_ = std::exchange(carriesStartFile_, false);
  emit listed();
  emit ended();
}

void FolderListing::refuse(std::exception_ptr failure) {
  job_.reset();
  entering_.reset();
  if (std::exchange(carriesStartFile_, false)) startFile_.clear();
  emit ended();
  RunHandler([&] { std::rethrow_exception(failure); });
}

}  // namespace kobalnch
