#include "forms/select_when_listed.h"

#include <filesystem>
#include <system_error>

#include "controls/file_list_box.h"

namespace kobalnch {

void SelectWhenListed(TFileListBox& list, const std::string& folder, const std::string& name) {
  const auto select = [&list, folder, name] {
    std::error_code error;
    if (!std::filesystem::equivalent(list.directory(), folder, error)) return;
    for (int row = 0; row < list.count(); ++row) {
      if (list.entry(row) != name) continue;
      const QModelIndex index = list.model()->index(row, 0);
      list.setCurrentIndex(index);
      list.scrollTo(index);
      return;
    }
  };
  if (!list.isReading()) {
    select();
    return;
  }
  QObject::connect(&list, &TFileListBox::readingFinished, &list, select, Qt::SingleShotConnection);
}

}  // namespace kobalnch
