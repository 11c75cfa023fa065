#pragma once
// The system's texts are Windows-1250 bytes; the screen and the command line speak
// Unicode. This is the code page itself, as data: the 256 bytes and the characters they
// stand for, and the conversions built on it. No library, no locale, no Qt.

#include <string>
#include <string_view>

namespace codepage {

/// The character a byte stands for. The five bytes the code page leaves undefined (0x81,
/// 0x83, 0x88, 0x90, 0x98) stand for the C1 controls of the same value, as Windows maps
/// them, so that a name holding one survives the round trip through a list and a field.
char32_t ToUnicode(char byte);
/// The byte of a character; false when the code page has none.
bool FromUnicode(char32_t c, char& byte);
/// True when the character has a Windows-1250 byte.
bool IsAnsiRepresentable(char32_t c);

/// Windows-1250 bytes to UTF-8.
std::string AnsiToUtf8(std::string_view ansi);
/// UTF-8 to Windows-1250 bytes; ok is false when some character has no Windows-1250 byte or
/// the text is no well-formed UTF-8 (such characters and bytes are left out).
std::string Utf8ToAnsi(std::string_view utf8, bool* ok = nullptr);

} // namespace codepage
