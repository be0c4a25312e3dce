// POSIX: a name's bytes are the file-name bytes that Qt encodes and decodes.
#include "platform_qt/text/qt_file_names.h"

#include <QFile>

namespace kobalnch {

std::string FileNameBytes(const QString& name) { return QFile::encodeName(name).toStdString(); }

QString FileNameText(const std::string& name) {
  return QFile::decodeName(QByteArray::fromStdString(name));
}

}  // namespace kobalnch
