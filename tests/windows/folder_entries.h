// What a folder holds, for the Windows tests' checks and their messages.
#pragma once

#include <filesystem>
#include <set>
#include <string>

#include "plain_check.h"
#include "platform/text/utf16_windows.h"

namespace kobalnch::test {

// The names in `folder`, as UTF-8.
inline std::set<std::string> Entries(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const std::filesystem::directory_entry& entry :
       std::filesystem::directory_iterator(folder)) {
    names.insert(Narrow(entry.path().filename().wstring()));
  }
  return names;
}

// The names as a message shows them: {a, b}.
inline std::string Listed(const std::set<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + Shown(name);
  return "{" + text + "}";
}

}  // namespace kobalnch::test
