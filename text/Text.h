#pragma once
// The system's texts are Windows-1250 bytes; the screen speaks Unicode. These two are the
// only place where one becomes the other.

#include <string>
#include <string_view>

namespace platform {

/// Windows-1250 bytes to UTF-8. The five bytes the code page leaves undefined become the
/// C1 controls of the same value, and back.
std::string AnsiToUtf8(std::string_view ansi);
/// UTF-8 to Windows-1250 bytes; ok is false when some character has no Windows-1250 byte
/// (such characters are left out).
std::string Utf8ToAnsi(std::string_view utf8, bool* ok = nullptr);
/// True when the character has a Windows-1250 byte.
bool IsAnsiRepresentable(char32_t c);

} // namespace platform
