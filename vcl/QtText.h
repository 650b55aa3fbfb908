#pragma once
// Qt's text as the layer's own std::string. QString::toStdString builds the
// string inside Qt Core, whose copy of std::string's code is the C++
// library's: calling it is what brings that part of the library into the
// program's memory, where the program's own copy is already there.

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <string>

namespace vcl {

inline std::string StdString(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

}  // namespace vcl
