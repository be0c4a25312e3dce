#include "app/start_place.h"

#include <condition_variable>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "app/command_line_options.h"
#include "forms/kofront.h"
#include "launch/file_masks.h"
#include "platform/folders/current_directory.h"
#include "platform/folders/paths.h"
#include "platform/folders/wildcard_mask.h"

namespace kobalnch {

namespace {

namespace fs = std::filesystem;

// The modes whose masks may list a file, the most particular first: a system card such as
// syscard3.pce matches "*.pce" too, but is named by the CD emulation mask for CD emulation.
constexpr TCdEmulation kModesToTry[] = {ceCd, ceIso, ceNone};

}  // namespace

StartPlace StartPlaceFor(const std::string& path) {
  std::error_code error;
  const fs::file_status status = fs::status(fs::path(path), error);
  if (status.type() == fs::file_type::not_found) {
    throw std::runtime_error("no such file or folder: " + path);
  }
  if (error) throw std::runtime_error("cannot read " + path + ": " + error.message());

  StartPlace place;
  if (status.type() == fs::file_type::directory) {
    place.folder = path;
    return place;
  }
  if (status.type() == fs::file_type::regular) {
    place.folder = FolderPart(path);
    place.gameFile = FileNamePart(path);
    for (const TCdEmulation mode : kModesToTry) {
      if (WildcardMask(FileMaskFor(mode)).Matches(place.gameFile)) {
        place.mode = mode;
        return place;
      }
    }
  }
  throw std::runtime_error("not a folder or a game image (*.pce, *.iso): " + path);
}

void EnterStartFolder(const StartPlace& place) {
  std::error_code error;
  fs::current_path(fs::path(place.folder), error);
  if (error)
    throw std::runtime_error("cannot open the folder " + place.folder + ": " + error.message());
}

StartPlace EnterStartPlace(const std::string& path) {
  if (path.empty()) return {};
  StartPlace place = StartPlaceFor(path);
  EnterStartFolder(place);
  return place;
}

StartPlace EnterStartPlaceWaiting(const std::string& path, std::ostream& terminal,
                                  StartPatience patience) {
  if (path.empty()) return {};
  // What the start's thread and the program share; the thread may outlive the wait.
  struct Check {
    std::mutex mutex;
    std::condition_variable answered;
    bool done = false;
    bool givenUp = false;
    bool entering = false;  // in the call that makes the folder current: it is waited for
    StartPlace place;
    std::exception_ptr failure;
  };
  const auto check = std::make_shared<Check>();
  std::thread([check, path] {
    try {
      StartPlace place = StartPlaceFor(path);
      {
        const std::lock_guard lock(check->mutex);
        if (check->givenUp) return;
        check->entering = true;
      }
      EnterStartFolder(place);
      const std::lock_guard lock(check->mutex);
      check->place = std::move(place);
    } catch (...) {
      const std::lock_guard lock(check->mutex);
      check->failure = std::current_exception();
    }
    const std::lock_guard lock(check->mutex);
    check->done = true;
    check->answered.notify_all();
  }).detach();  // a volume may hold it for ever

  std::unique_lock lock(check->mutex);
  const auto done = [&] { return check->done; };
  if (!check->answered.wait_for(lock, patience.tell, done)) {
    terminal << kProgramName << ": waiting for " << path << " to answer" << std::endl;
    if (!check->answered.wait_for(lock, patience.giveUp - patience.tell, done)) {
      if (check->entering) {
        check->answered.wait(lock, done);  // the folder answered already: it is being entered
      } else {
        check->givenUp = true;
        terminal << kProgramName << ": " << path << " does not answer; starting in "
                 << CurrentDirectory() << std::endl;
        return {};
      }
    }
  }
  if (check->failure) std::rethrow_exception(check->failure);
  return check->place;
}

void ApplyStartMode(TForm1& form, const StartPlace& place) {
  // No CD emulation is the window's default.
  if (place.mode != ceNone) form.SetCdEmulation(place.mode);
}

void ShowStartMode(TForm1& form, const StartPlace& place) { form.SetCdEmulation(place.mode); }

void SelectStartFile(TForm1& form, const StartPlace& place) {
  if (!place.gameFile.empty()) form.SelectOnFirstReading(place.gameFile);
}

}  // namespace kobalnch
