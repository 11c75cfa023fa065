#pragma once
// For the window layer alone: the Windows-1250 conversions in Qt's own string type, for the
// code that hands the system's texts to Qt widgets and painters. The code page itself is
// text/CodePage.h.

#include <QChar>
#include <QString>

#include <string>
#include <string_view>

namespace platform {

/// Windows-1250 bytes to Unicode; the five bytes the code page leaves undefined become
/// the C1 controls of the same value.
QString FromAnsi(std::string_view ansi);
/// Unicode to Windows-1250 bytes; characters without a byte are left out and ok is false.
std::string ToAnsi(const QString& text, bool* ok = nullptr);
/// True when the character has a Windows-1250 byte.
bool IsAnsiRepresentable(QChar c);

} // namespace platform
