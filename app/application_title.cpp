#include "app/application_title.h"

#include "platform/folders/paths.h"
#include "platform_qt/text/qt_file_names.h"

namespace kobalnch {

namespace {

std::string WithoutExtension(const std::string& name) {
  const auto dot = name.find_last_of('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// The length of the first character: two UTF-16 units for one outside the basic plane.
qsizetype FirstCharacterLength(const QString& text) {
  if (text.isEmpty()) return 0;
  return text.size() > 1 && text[0].isHighSurrogate() && text[1].isLowSurrogate() ? 2 : 1;
}

// `text` cut to `length` characters, never between the halves of a surrogate pair.
QString CutTo(const QString& text, qsizetype length) {
  if (text.size() <= length) return text;
  if (text[length - 1].isHighSurrogate()) --length;
  return text.left(length);
}

}  // namespace

QString ApplicationTitle(const std::string& programFile) {
  const QString name = FileNameText(WithoutExtension(FileNamePart(programFile)));
  const qsizetype first = FirstCharacterLength(name);
  return CutTo(name.left(first) + name.mid(first).toLower(), kMaxTitleLength);
}

}  // namespace kobalnch
