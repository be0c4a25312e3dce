// The batch file's text in the form its command interpreter reads it.
#pragma once

#include <string>

#include "platform/errors/error_classes.h"

namespace kobalnch {

// A line of the Command box that the batch file cannot hold as it reads in the box.
class EBatchFileTextError : public Exception {
 public:
  using Exception::Exception;
};

// `text` (UTF-8, lines ended by CR LF) as the bytes of the batch file. POSIX: unchanged, since
// /bin/sh takes the bytes as they are. Windows: in the console's OEM code page, every character
// exactly; a line holding a character that code page has not, or bytes that are not UTF-8 text,
// throws EBatchFileTextError naming the line and the character.
std::string BatchFileTextBytes(const std::string& text);

}  // namespace kobalnch
