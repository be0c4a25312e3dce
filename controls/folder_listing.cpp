#include "controls/folder_listing.h"

#include <mutex>

#include "platform/errors/error_classes.h"
#include "platform/errors/handler_failure.h"
#include "platform/folders/current_directory.h"
#include "platform/folders/paths.h"
#include "platform_qt/text/qt_file_names.h"
#include "platform_qt/threads/off_thread_job.h"

namespace kobalnch {

namespace {

// The process's current directory is one for all threads. `wanted` is the folder it should be:
// set, under the lock, only by a change still wanted (so a change given up never sets it after
// the one that replaced it), and never with the lock held across a call into a volume (one
// that stops inside it would hold every later change).
struct CurrentDirectoryKeeper {
  std::mutex mutex;
  std::shared_ptr<const FolderDescriptor> wanted;
  const void* wantedBy = nullptr;  // the listing whose folder it is; none once that one has gone
};

CurrentDirectoryKeeper& Keeper() {
  static CurrentDirectoryKeeper* const keeper = new CurrentDirectoryKeeper;  // threads outlive main
  return *keeper;
}

// Two threads may enter folders at once, and the call that started first may end last: so
// whoever has entered a folder checks afterwards whether it is still the folder wanted, and
// enters the wanted one when not, until they agree. The call that ends last so always leaves
// the wanted folder current.
void Settle(const FolderCalls& calls, std::shared_ptr<const FolderDescriptor> entered) {
  for (;;) {
    {
      const std::lock_guard lock(Keeper().mutex);
      if (Keeper().wanted == nullptr || Keeper().wanted == entered) return;
      entered = Keeper().wanted;
    }
    calls.enter(*entered);
  }
}

// Makes `folder` the current directory, unless the change is given up first (then false).
bool EnterAsWanted(const FolderCalls& calls, const std::shared_ptr<const FolderDescriptor>& folder,
                   const void* listing, const std::atomic<bool>& abandoned) {
  {
    const std::lock_guard lock(Keeper().mutex);
    if (abandoned) return false;
    Keeper().wanted = folder;
    Keeper().wantedBy = listing;
  }
  calls.enter(*folder);
  Settle(calls, folder);
  return true;
}

std::atomic<std::uint64_t> lastChange{0};

// What one change or reading asks, taken along to its thread.
struct Request {
  const void* listing = nullptr;
  std::optional<std::string> target;  // the folder to open; none: the folder shown, again
  bool afresh = false;                // target is the path shown, opened afresh (F5)
  std::shared_ptr<const FolderDescriptor> shown;
  std::string shownPath;
  std::uint64_t change = 0;
  std::optional<WildcardMask> mask;
  bool subDirectories = false;
};

// Makes the folder shown current again after a failed change, should a change given up have
// entered another one meanwhile.
void ReturnToShown(const FolderCalls& calls, const Request& request,
                   const std::atomic<bool>& abandoned) {
  if (request.shown == nullptr) return;  // nothing shown yet: nothing was entered either
  {
    const std::lock_guard lock(Keeper().mutex);
    if (abandoned || Keeper().wanted == request.shown) return;
    Keeper().wanted = request.shown;
    Keeper().wantedBy = request.listing;
  }
  calls.enter(*request.shown);
  Settle(calls, request.shown);
}

// The folder that holds `path`, in the same form ("" above the root).
std::string ParentOf(const std::string& path) {
  const std::size_t root = RootLength(path);
  if (path.size() <= root) return {};
  const std::size_t cut = path.find_last_of(kPathSeparator);
  return path.substr(0, cut == std::string::npos || cut < root ? root : cut);
}

// A folder opened for a change, with its path checked against it.
struct OpenedFolder {
  std::shared_ptr<const FolderDescriptor> folder;
  std::string path;
};

OpenedFolder OpenAndVerify(const FolderCalls& calls, const std::string& path) {
  auto folder = std::make_shared<const FolderDescriptor>(calls.open(path));
  std::string verified = calls.path(*folder);
  return OpenedFolder{std::move(folder), std::move(verified)};
}

// The nearest folder above `path` that still opens as itself; raises EVolumeGone when none
// does, up to the root.
OpenedFolder NearestStillThere(const FolderCalls& calls, const std::string& path) {
  for (std::string up = ParentOf(path); !up.empty(); up = ParentOf(up)) {
    try {
      return OpenAndVerify(calls, up);
    } catch (const Exception&) {
      // That folder went with the volume too: the walk goes on upwards.
    }
  }
  throw EVolumeGone();
}

// The folder a request lists, and whether the one shown was found on a volume that has gone.
struct ListedFolder {
  OpenedFolder opened;
  bool shownGone = false;
};

ListedFolder FolderToList(const FolderCalls& calls, const Request& request) {
  ListedFolder listed;
  listed.shownGone = request.shown != nullptr && (request.afresh || !request.target.has_value()) &&
                     calls.volumeGone(*request.shown);
  if (!request.target.has_value()) {
    // Read again through its descriptor; its path is asked afresh, so a rename is seen.
    listed.opened = listed.shownGone ? NearestStillThere(calls, request.shownPath)
                                     : OpenedFolder{request.shown, calls.path(*request.shown)};
    return listed;
  }
  try {
    listed.opened = OpenAndVerify(calls, *request.target);
  } catch (const Exception&) {
    if (!listed.shownGone) throw;
    listed.opened = NearestStillThere(calls, request.shownPath);
  }
  return listed;
}

}  // namespace

FolderListing::FolderListing(QObject* parent, FolderCalls calls)
    : QObject(parent),
      calls_(std::make_shared<const FolderCalls>(std::move(calls))),
      directory_(CurrentDirectory()) {}

// The reading under way is given up; its thread ends unseen, and no thread enters this
// listing's folder any more.
FolderListing::~FolderListing() {
  job_.reset();
  const std::lock_guard lock(Keeper().mutex);
  if (Keeper().wantedBy != this) return;
  Keeper().wanted = nullptr;
  Keeper().wantedBy = nullptr;
}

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

void FolderListing::reread() { start(entering_.value_or(directory_), true); }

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
  readingSubDirectories_ = subDirectories;

  Request request;
  request.listing = this;
  request.target = std::move(target);
  request.afresh = request.target.has_value() && SamePath(*request.target, directory_);
  request.shown = folder_;
  request.shownPath = directory_;
  request.change = ++lastChange;
  request.mask = WildcardMask(FileNameBytes(mask_));
  request.subDirectories = subDirectories;
  // Before its first reading the folder shown is held by its name only.
  if (!request.target.has_value() && folder_ == nullptr) request.target = directory_;
  // The folder shown stays on screen while another is opened (or the one shown opened afresh).
  entering_ = request.target.has_value() && folder_ != nullptr ? request.target : std::nullopt;
  const std::string lane = "folder " + request.target.value_or(directory_);

  auto work = [this, calls = calls_, request](const std::atomic<bool>& abandoned,
                                              const OffThreadJob::HandOver& handOver) {
    bool entered = false;
    try {
      ListedFolder listed = FolderToList(*calls, request);
      calls->checkEnterable(*listed.opened.folder);
      if (!EnterAsWanted(*calls, listed.opened.folder, request.listing, abandoned))
        return OffThreadJob::Delivery();
      entered = true;
      if (listed.opened.folder != request.shown || listed.opened.path != request.shownPath) {
        handOver([this, folder = listed.opened.folder, path = listed.opened.path] {
          enter(folder, path);
        });
      }
      auto contents = std::make_shared<DirectoryContents>(
          calls->read(*listed.opened.folder, request.mask, request.subDirectories, &abandoned));
      return OffThreadJob::Delivery(
          [this, contents, shownGone = listed.shownGone, subDirectories = request.subDirectories] {
            arrive(std::move(*contents), subDirectories, shownGone);
          });
    } catch (...) {
      if (!entered) ReturnToShown(*calls, request, abandoned);
      throw;
    }
  };
  try {
    job_ = std::make_unique<OffThreadJob>(lane, OffThreadJob::StagedWork(std::move(work)),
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

void FolderListing::enter(std::shared_ptr<const FolderDescriptor> folder, std::string path) {
  entering_.reset();
  folder_ = std::move(folder);
  directory_ = std::move(path);
  contents_ = DirectoryContents();
  subDirectoriesRead_ = readingSubDirectories_;
  emit listed();
}

void FolderListing::arrive(DirectoryContents contents, bool subDirectories, bool shownGone) {
  job_.reset();
  entering_.reset();
  contents_ = std::move(contents);
  subDirectoriesRead_ = subDirectories;
  startFileArrived_ = std::exchange(carriesStartFile_, false);
  const bool cutShort = contents_.cutShort;
  emit listed();
  emit ended();
  if (shownGone) RunHandler([] { throw EVolumeGone(); });
  if (cutShort) RunHandler([] { throw EListingCutShort(); });
}

void FolderListing::refuse(std::exception_ptr failure) {
  job_.reset();
  entering_.reset();
  if (std::exchange(carriesStartFile_, false)) startFile_.clear();
  emit ended();
  RunHandler([&] { std::rethrow_exception(failure); });
}

}  // namespace kobalnch
