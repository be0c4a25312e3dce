// The one owner of the game file browser's folder: the directory shown (absolute), the mask, the
// descriptor that holds the folder, the change under way and its reading. It alone calls the
// file system for the browser, and only from threads of its own, so no folder or volume ever
// holds up the window; the drive selector and the two lists show what it has and forward what
// the user does. After every change that succeeds, the folder shown, the folder listed and the
// process's current directory are one: the folder is opened once, made current through its
// descriptor and read through it.
#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/folders/directory_listing.h"
#include "platform/folders/folder_descriptor.h"

namespace kobalnch {

class OffThreadJob;

// The calls that may wait on a volume, all made on the listing's threads; a test may put
// calls of its own in their place.
struct FolderCalls {
  std::function<FolderDescriptor(const std::string& path)> open = OpenFolder;
  std::function<FolderDescriptor(const FolderDescriptor&)> reopen = ReopenFolder;
  std::function<std::string(const FolderDescriptor&)> path = FolderPath;
  std::function<void(const FolderDescriptor&)> checkEnterable = CheckEnterable;
  std::function<void(const FolderDescriptor&)> enter = EnterFolder;
  std::function<DirectoryContents(const FolderDescriptor&, const std::optional<WildcardMask>&,
                                  bool subDirectories, const std::atomic<bool>* stop)>
      read = [](const FolderDescriptor& folder, const std::optional<WildcardMask>& mask,
                bool subDirectories, const std::atomic<bool>* stop) {
        return ReadFolder(folder.Get(), mask, subDirectories, stop);
      };
};

class FolderListing : public QObject {
  Q_OBJECT

 public:
  // Starts in the current directory, with the mask "*.pce"; nothing is read before show().
  explicit FolderListing(QObject* parent = nullptr, FolderCalls calls = {});
  ~FolderListing() override;

  // The folder shown and listed: absolute, in the system's own form.
  const std::string& directory() const { return directory_; }
  // The folder shown, held open: where a Run acts. Null until the first reading arrives: the
  // folder shown is then the start directory, known by directory() alone.
  std::shared_ptr<const FolderDescriptor> shownFolder() const { return folder_; }
  // Enters `dir` (relative to directory() when not absolute) and reads it for both lists. The
  // folder shown does nothing (and gives up a change under way to another). When the system
  // refuses, the error report tells why and the lists stay where they were.
  void setDirectory(const std::string& dir);

  QString mask() const { return mask_; }
  // The same text byte for byte does nothing; any other text reads the files afresh.
  void setMask(const QString& mask);

  // Reads the folder shown afresh, for both lists.
  void reread();
  // The first reading, unless the folder has been read or is being read already. Called as a
  // list is shown, it raises nothing: a failure reaches the error report once the event loop runs.
  void show();

  // Whether a change or a reading is under way; whether it is a change of folder (the lists
  // still show the folder before it); whether it reads the sub-directories too.
  bool isBusy() const { return job_ != nullptr; }
  bool isEntering() const { return entering_.has_value(); }
  bool isReadingSubDirectories() const { return isBusy() && readingSubDirectories_; }

  // What the last reading found, for the lists to take (each once).
  NameList takeMatchingFiles() { return std::move(contents_.matchingFiles); }
  std::optional<NameList> takeSubDirectories();

  // Has the first reading of the start folder select `name` (a game given on the command
  // line); any change before that reading arrives drops it.
  void selectOnFirstReading(const std::string& name);
  // The file to select, while that first reading is under way ("" otherwise): a Run then
  // launches it.
  const std::string& pendingStartFile() const { return carriesStartFile_ ? startFile_ : kNone; }
  // The file that the reading just arrived asks to select ("" for none), once.
  std::string takeStartFile();

 signals:
  // A change or reading has begun: the selection goes.
  void started();
  // A reading has arrived (the folder may be another one).
  void listed();
  // The change or reading under way has ended, listed or refused.
  void ended();

 private:
  struct Arrival;
  // Starts the change to `target` (or the reading of the folder shown when none).
  void start(std::optional<std::string> target, bool subDirectories);
  void arrive(Arrival arrival);
  void refuse(std::exception_ptr failure);

  static inline const std::string kNone;

  const std::shared_ptr<const FolderCalls> calls_;
  std::string directory_;
  QString mask_ = QStringLiteral("*.pce");
  // The folder shown, held open; null until the first reading arrives.
  std::shared_ptr<const FolderDescriptor> folder_;
  std::uint64_t shownChange_ = 0;  // the number of the change that entered it (0: the start)
  std::unique_ptr<OffThreadJob> job_;
  std::optional<std::string> entering_;  // the folder being entered
  bool readingSubDirectories_ = false;
  bool readOnce_ = false;
  DirectoryContents contents_;
  bool subDirectoriesRead_ = false;
  std::string startFile_;
  bool carriesStartFile_ = false;  // the reading under way is the start folder's first
  bool startFileArrived_ = false;
};

}  // namespace kobalnch
