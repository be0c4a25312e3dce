#include "platform/quoting/device_names_windows.h"

#include <array>
#include <string_view>

#include "platform/text/ascii_case.h"

namespace kobalnch {

namespace {

std::string AsciiLowerCase(std::string_view text) {
  std::string lower;
  for (char c : text) lower += static_cast<char>(AsciiLower(c));
  return lower;
}

// "com" or "lpt" followed by one digit or by a superscript 1, 2 or 3 (as UTF-8).
bool IsPortName(std::string_view lower) {
  if (!lower.starts_with("com") && !lower.starts_with("lpt")) return false;
  const std::string_view number = lower.substr(3);
  if (number.size() == 1) return number[0] >= '0' && number[0] <= '9';
  return number == "\xC2\xB9" || number == "\xC2\xB2" || number == "\xC2\xB3";
}

}  // namespace

std::optional<std::string> DeviceNamedBy(const std::string& fileName) {
  std::string_view name = fileName;
  if (const std::size_t separator = name.find_last_of("\\/"); separator != name.npos) {
    name.remove_prefix(separator + 1);
  }
  std::string_view stem = name.substr(0, name.find('.'));
  while (stem.ends_with(' ')) stem.remove_suffix(1);
  const std::string lower = AsciiLowerCase(stem);
  constexpr std::array<std::string_view, 6> kDevices = {"con", "prn",    "aux",
                                                        "nul", "conin$", "conout$"};
  for (std::string_view device : kDevices) {
    if (lower == device) return std::string(stem);
  }
  if (IsPortName(lower)) return std::string(stem);
  return std::nullopt;
}

}  // namespace kobalnch
