// Names and paths between Qt's text and the program's byte strings, in the form the rest of the
// platform layer takes them on this system.
#pragma once

#include <string>

#include <QString>

namespace kobalnch {

// `name` as the program's bytes: UTF-8 on Windows, as the Windows layer takes every text
// (QFile::encodeName would give the ANSI code page there); the file-name bytes elsewhere.
std::string FileNameBytes(const QString& name);

// The program's bytes `name` as Qt's text; the reverse of FileNameBytes.
QString FileNameText(const std::string& name);

}  // namespace kobalnch
