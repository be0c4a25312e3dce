// Windows: a name's bytes are its UTF-8.
#include "platform_qt/text/qt_file_names.h"

namespace kobalnch {

std::string FileNameBytes(const QString& name) { return name.toStdString(); }

QString FileNameText(const std::string& name) { return QString::fromStdString(name); }

}  // namespace kobalnch
