#include "controls/listed_name.h"

#include <string>

#include "platform/text/shown_text.h"
#include "platform/text/utf8_sequence.h"

namespace kobalnch {

QString ListedName(std::string_view name) {
  const std::string bytes(name);
  std::string shown;
  // Each run of valid UTF-8 is shown as a message shows it; each byte outside one, as U+FFFD.
  std::size_t runStart = 0;
  std::size_t pos = 0;
  const auto endRun = [&] { shown += ShownText(bytes.substr(runStart, pos - runStart)); };
  while (pos < bytes.size()) {
    if (const std::size_t length = Utf8SequenceLength(bytes, pos); length != 0) {
      pos += length;
      continue;
    }
    endRun();
    shown += "\xEF\xBF\xBD";
    runStart = ++pos;
  }
  endRun();
  return QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size()));
}

}  // namespace kobalnch
