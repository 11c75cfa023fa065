#include "text/CodePage.h"

#include <algorithm>
#include <array>
#include <utility>

namespace codepage {

namespace {

// The upper half of Windows-1250, byte 0x80 onwards; the lower half is ASCII. Where the
// code page leaves a byte undefined the entry is the byte itself (a C1 control).
constexpr std::array<char16_t, 128> upperHalf = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179, // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7, // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9, // F8
};

// The upper half by character, for the way back: sorted at compile time, searched by halves.
constexpr std::array<std::pair<char16_t, unsigned char>, 128> byCharacter = [] {
    std::array<std::pair<char16_t, unsigned char>, 128> sorted{};
    for (std::size_t i = 0; i < upperHalf.size(); ++i)
        sorted[i] = {upperHalf[i], static_cast<unsigned char>(0x80 + i)};
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}();

void AppendUtf8(std::string& text, char32_t c)
{
    if (c < 0x80) {
        text.push_back(char(c));
    } else if (c < 0x800) {
        text.push_back(char(0xC0 | (c >> 6)));
        text.push_back(char(0x80 | (c & 0x3F)));
    } else {
        // Every character of the code page lies in the basic plane.
        text.push_back(char(0xE0 | (c >> 12)));
        text.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        text.push_back(char(0x80 | (c & 0x3F)));
    }
}

// The character that starts at text[at] and its length in bytes; length 0 where no
// well-formed UTF-8 starts there (a stray continuation byte, a sequence cut short, an
// overlong form, a surrogate, or beyond U+10FFFF).
std::pair<char32_t, std::size_t> DecodeUtf8(std::string_view text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80)
        return {lead, 1};
    std::size_t length = 0;
    char32_t c = 0;
    char32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, c = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, c = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, c = lead & 0x07, least = 0x10000;
    } else {
        return {0, 0};
    }
    if (at + length > text.size())
        return {0, 0};
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return {0, 0};
        c = (c << 6) | (byte(at + i) & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return {0, 0};
    return {c, length};
}

} // namespace

char32_t ToUnicode(char byte)
{
    const auto b = static_cast<unsigned char>(byte);
    return b < 0x80 ? char32_t(b) : char32_t(upperHalf[b - 0x80]);
}

bool FromUnicode(char32_t c, char& byte)
{
    if (c < 0x80) {
        byte = char(c);
        return true;
    }
    if (c > 0xFFFF)
        return false;
    const auto found = std::lower_bound(byCharacter.begin(), byCharacter.end(),
                                        std::pair{char16_t(c), static_cast<unsigned char>(0)});
    if (found == byCharacter.end() || found->first != c)
        return false;
    byte = char(found->second);
    return true;
}

bool IsAnsiRepresentable(char32_t c)
{
    char ignored = 0;
    return FromUnicode(c, ignored);
}

std::string AnsiToUtf8(std::string_view ansi)
{
    std::string text;
    text.reserve(ansi.size());
    for (char byte : ansi)
        AppendUtf8(text, ToUnicode(byte));
    return text;
}

std::string Utf8ToAnsi(std::string_view utf8, bool* ok)
{
    std::string ansi;
    ansi.reserve(utf8.size());
    bool all = true;
    for (std::size_t at = 0; at < utf8.size();) {
        const auto [c, length] = DecodeUtf8(utf8, at);
        char byte = 0;
        if (length == 0) {
            // A byte that starts no character is dropped alone; decoding goes on after it.
            all = false;
            ++at;
            continue;
        }
        if (FromUnicode(c, byte))
            ansi.push_back(byte);
        else
            all = false;
        at += length;
    }
    if (ok)
        *ok = all;
    return ansi;
}

} // namespace codepage
