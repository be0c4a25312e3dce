#include "controls/drive_combo_box.h"

#include <QIcon>
#include <QListView>
#include <QStandardItemModel>

#include "controls/directory_list_box.h"
#include "controls/drive_combo_box_accessible.h"
#include "platform/errors/handler_failure.h"
#include "platform/errors/io_error_table.h"
#include "platform/folders/current_directory.h"
#include "platform/text/shown_text.h"
#include "platform_qt/threads/off_thread_job.h"
#include "platform_qt/volumes/mounted_volumes.h"
#include "resources/stored_pictures.h"

namespace kobalnch {

namespace {

QStringView PictureOf(VolumeKind kind) {
  switch (kind) {
    case VolumeKind::Floppy:
      return u"drive-floppy";
    case VolumeKind::Network:
      return u"drive-network";
    case VolumeKind::CdRom:
      return u"drive-cdrom";
    case VolumeKind::RamDisk:
      return u"drive-ram";
    case VolumeKind::HardDisk:
      break;
  }
  return u"drive-hard";
}

}  // namespace

// Built once, now: a volume mounted later does not appear.
TDriveComboBox::TDriveComboBox(QWidget* parent) : TDriveComboBox(MountedVolumes(), parent) {
  askUnanswered();
}

TDriveComboBox::TDriveComboBox(std::vector<VolumeDescription> volumes, QWidget* parent)
    : QComboBox(parent) {
  ReadAsDriveSelector(*this);
  setEditable(false);
  setVolumes(std::move(volumes));
  connect(this, &QComboBox::activated, this,
          [this](int index) { RunHandler([&] { chooseVolume(index); }); });
}

// The questions still waiting are given up; their threads end unseen.
TDriveComboBox::~TDriveComboBox() = default;

void TDriveComboBox::setVolumes(std::vector<VolumeDescription> volumes) {
  volumes_ = std::move(volumes);
  remembered_.clear();
  clear();
  for (std::size_t i = 0; i < volumes_.size(); ++i) {
    addItem(StoredIcon(PictureOf(KindOfVolume(volumes_[i]))), QString());
    showVolume(static_cast<int>(i));
    remembered_.push_back(volumes_[i].mountPoint);
  }
  const std::string start = CurrentDirectory();
  shown_ = VolumeHolding(volumes_, start);
  if (shown_ >= 0) remembered_[shown_] = start;
  setCurrentIndex(shown_);
}

void TDriveComboBox::showVolume(int index) {
  // Bytes that are not UTF-8 text read as \xNN: the line names the volume, and choosing it goes
  // to the exact bytes of its mount point, kept beside the line.
  const std::string shown = ShownText(VolumeText(volumes_[index]));
  setItemText(index, QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size())));
}

void TDriveComboBox::hideVolume(int index) {
  if (auto* lines = qobject_cast<QListView*>(view())) lines->setRowHidden(index, true);
  if (auto* items = qobject_cast<QStandardItemModel*>(model())) {
    items->item(index)->setEnabled(false);
  }
}

void TDriveComboBox::askUnanswered() {
  for (std::size_t i = 0; i < volumes_.size(); ++i) {
    if (volumes_[i].answered) continue;
    auto work = [this, index = static_cast<int>(i), volume = volumes_[i]](const auto&) {
      return OffThreadJob::Delivery([this, index, answered = AskedVolume(volume)] {
        volumes_[index] = answered;
        showVolume(index);
        // A container's file bound as a mount holds no folder: its line goes.
        if (!answered.holdsFolders) hideVolume(index);
      });
    };
    questions_.push_back(std::make_unique<OffThreadJob>(
        "volume " + volumes_[i].mountPoint, work,
        [](std::exception_ptr failure) { RunHandler([&] { std::rethrow_exception(failure); }); }));
  }
}

void TDriveComboBox::setDirList(TDirectoryListBox* list) {
  if (dirList_ != nullptr) disconnect(dirList_.data(), nullptr, this, nullptr);
  dirList_ = list;
  if (dirList_ == nullptr) return;
  connect(dirList_.data(), &TDirectoryListBox::directoryChanged, this,
          &TDriveComboBox::followDirList);
  followDirList();
}

std::string TDriveComboBox::rememberedDirectory(int index) const {
  if (index < 0 || index >= static_cast<int>(remembered_.size())) return {};
  return remembered_[index];
}

void TDriveComboBox::chooseVolume(int index) {
  if (index < 0 || index >= static_cast<int>(volumes_.size())) return;
  if (index == shown_) return;
  // The selector shows the new volume first; should the change fail below, it keeps showing
  // it while the lists keep the old directory.
  shown_ = index;
  setCurrentIndex(index);
  if (!VolumeIsMounted(volumes_[index].mountPoint)) {
    throw EInOutError(ioInvalidDrive, InOutErrorMessage(ioInvalidDrive));
  }
  // The directory list's listing enters it; followDirList remembers where it went.
  if (dirList_ != nullptr) dirList_->setDirectory(remembered_[index]);
}

void TDriveComboBox::followDirList() {
  const std::string directory = dirList_->directory();
  const int holding = VolumeHolding(volumes_, directory);
  if (holding < 0) return;
  remembered_[holding] = directory;
  shown_ = holding;
  setCurrentIndex(holding);
}

}  // namespace kobalnch
