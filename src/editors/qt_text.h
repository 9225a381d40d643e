#pragma once
// The program's text is UTF-8 std::string; the toolkit's is QString.

#include <QString>
#include <string>

namespace quillon {

inline QString ToQt(const std::string& text) {
  return QString::fromUtf8(text.data(), qsizetype(text.size()));
}
inline std::string FromQt(const QString& text) {
  return text.toStdString();
}

}  // namespace quillon
