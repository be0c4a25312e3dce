// How the browser's lists show a name: as it is, except what would make it read as another
// name. Format and bidi characters (U+202E would turn "holiday<U+202E>ecp.pce" into a name that
// reads "holidayecp.pce" backwards), spaces other than the plain one, breaks, noncharacters and
// control characters are shown by their code point, as the messages show them; bytes that are
// not valid UTF-8 show as the replacement character. Hebrew, Arabic, Japanese and every other
// script's letters show as they are. The entry itself keeps its exact bytes.
#pragma once

#include <QString>

#include <string_view>

namespace kobalnch {

QString ListedName(std::string_view name);

}  // namespace kobalnch
