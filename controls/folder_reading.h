// One reading of a folder on a thread of its own, so that a huge folder, or a volume that does
// not answer, never holds up the window.
#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/directory_listing.h"

namespace kobalnch {

class FolderReading final {
 public:
  using Done = std::function<void(DirectoryContents)>;

  // Starts reading `directory` (the files matching `mask` when given, the sub-directories when
  // `subDirectories` is set). `done` gets the result on the thread of `receiver`, through its
  // event loop, unless the reading has been abandoned by then.
  FolderReading(QObject* receiver, std::string directory, std::optional<WildcardMask> mask,
                bool subDirectories, Done done);
  // Abandons the reading: `done` is never called, and the thread stops at the next entry (or,
  // on a volume that does not answer, ends unseen whenever the system lets it go).
  ~FolderReading();
  Q_DISABLE_COPY_MOVE(FolderReading)

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
};

}  // namespace kobalnch
