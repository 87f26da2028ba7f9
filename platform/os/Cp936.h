// Text in the system's ANSI code page 936 (Simplified Chinese), through iconv.
#pragma once

#include <QByteArray>
#include <QString>

namespace zq::os {

// A character without a code page 936 form becomes '?', as the Windows conversion does.
QByteArray toCp936(const QString& text);
// Bytes that are no code page 936 text become U+FFFD.
QString fromCp936(const QByteArray& bytes);
// Display columns of one character: 2 when its code page 936 form takes two bytes (and for NUL), else 1.
int cp936Columns(char32_t ch);

} // namespace zq::os
