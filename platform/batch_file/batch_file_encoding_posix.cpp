// POSIX: /bin/sh reads the batch file's bytes as they are, so the text is written unchanged.
#include "platform/batch_file/batch_file_encoding.h"

namespace kobalnch {

std::string BatchFileTextBytes(const std::string& text) { return text; }

}  // namespace kobalnch
