// The one owner of the game file browser's folder: the directory shown (absolute), the mask, the
// descriptor that holds the folder, the change under way and its reading. It alone calls the
// file system for the browser, and only from threads of its own, so no folder or volume ever
// holds up the window; the drive selector and the two lists show what it has and forward what
// the user does. At every moment the user can act, the folder shown is shownFolder(): while
// another folder is being opened the one shown stays (lists, selection and all); the moment
// the other is entered (made the current directory through its descriptor), it is shown, with
// an empty file list until its reading comes.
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
  std::function<std::string(const FolderDescriptor&)> path = VerifiedFolderPath;
  std::function<bool(const FolderDescriptor&)> volumeGone = VolumeGone;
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
  // The folder shown, held open: where a Run acts. Null until the first folder is entered.
  std::shared_ptr<const FolderDescriptor> shownFolder() const { return folder_; }
  // Enters `dir` (relative to directory() when not absolute) and reads it for both lists. The
  // folder shown does nothing (and gives up a change under way to another). When the system
  // refuses, the error report tells why and the lists stay where they were.
  void setDirectory(const std::string& dir);

  QString mask() const { return mask_; }
  // The same text byte for byte does nothing; any other text reads the files afresh.
  void setMask(const QString& mask);

  // Opens the path shown afresh, for both lists: a rename or a new mount there is seen. Where
  // the folder's volume has gone, the report says so and the nearest folder above that still
  // exists is shown.
  void reread();
  // The first reading, unless the folder has been read or is being read already. Called as a
  // list is shown, it raises nothing: a failure reaches the error report once the event loop runs.
  void show();

  // Whether a change or a reading is under way; whether a folder is being opened (the lists
  // still show the folder before it, and a Run acts there); whether it reads the
  // sub-directories too.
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
  // A change or reading has begun (the file list keeps its selection only while a folder is
  // being opened).
  void started();
  // A folder has been entered (the lists show it, empty), or its reading has arrived.
  void listed();
  // The change or reading under way has ended, listed or refused.
  void ended();

 private:
  // Starts the change to `target` (or the reading of the folder shown when none).
  void start(std::optional<std::string> target, bool subDirectories);
  void enter(std::shared_ptr<const FolderDescriptor> folder, std::string path);
  void arrive(DirectoryContents contents, bool subDirectories, bool shownGone);
  void refuse(std::exception_ptr failure);

  static inline const std::string kNone;

  const std::shared_ptr<const FolderCalls> calls_;
  std::string directory_;
  QString mask_ = QStringLiteral("*.pce");
  // The folder shown, held open; null until the first folder is entered.
  std::shared_ptr<const FolderDescriptor> folder_;
  std::unique_ptr<OffThreadJob> job_;
  std::optional<std::string> entering_;  // the folder being opened
  bool readingSubDirectories_ = false;
  bool readOnce_ = false;
  DirectoryContents contents_;
  bool subDirectoriesRead_ = false;
  std::string startFile_;
  bool carriesStartFile_ = false;  // the reading under way is the start folder's first
  bool startFileArrived_ = false;
};

}  // namespace kobalnch
