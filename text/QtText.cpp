#include "text/qt/QtText.h"

#include "text/Text.h"

#include <QDebug>
#include <QList>

#include <array>
#include <iconv.h>
#include <unordered_map>

namespace platform {

namespace {

constexpr char32_t replacement = 0xFFFD;

// The code page has 256 bytes, so iconv is asked once per byte and the answers are kept:
// every later conversion is a table look-up, with no descriptor per call.
struct CodePage {
    std::array<char32_t, 256> toUnicode{};
    std::unordered_map<char32_t, char> toAnsi;

    CodePage()
    {
        iconv_t cd = iconv_open("UTF-32LE", "WINDOWS-1250");
        if (cd == iconv_t(-1))
            qWarning("iconv has no WINDOWS-1250; only ASCII texts will convert");
        for (int b = 0; b < 256; ++b) {
            toUnicode[b] = b < 0x80 ? char32_t(b) : replacement;
            if (cd == iconv_t(-1))
                continue;
            // The five bytes the code page leaves undefined travel as the C1 controls of the
            // same value, as Windows maps them, so that a name holding one survives the
            // round trip through a list and a field.
            toUnicode[b] = char32_t(b);
            char in = char(b);
            unsigned char out[4] = {};
            char* inPtr = &in;
            char* outPtr = reinterpret_cast<char*>(out);
            std::size_t inLeft = 1;
            std::size_t outLeft = sizeof out;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != std::size_t(-1) && outLeft == 0)
                toUnicode[b] = char32_t(out[0]) | (char32_t(out[1]) << 8)
                    | (char32_t(out[2]) << 16) | (char32_t(out[3]) << 24);
        }
        if (cd != iconv_t(-1))
            iconv_close(cd);
        for (int b = 0; b < 256; ++b)
            if (toUnicode[b] != replacement)
                toAnsi.emplace(toUnicode[b], char(b));
    }
};

const CodePage& Cp1250()
{
    static const CodePage page;
    return page;
}

} // namespace

QString FromAnsi(std::string_view ansi)
{
    const auto& table = Cp1250().toUnicode;
    QString text;
    text.reserve(qsizetype(ansi.size()));
    for (char byte : ansi) {
        // Every character of the code page lies in the basic plane.
        text.append(QChar(char16_t(table[static_cast<unsigned char>(byte)])));
    }
    return text;
}

std::string ToAnsi(const QString& text, bool* ok)
{
    const auto& map = Cp1250().toAnsi;
    std::string ansi;
    ansi.reserve(std::size_t(text.size()));
    bool all = true;
    // toUcs4 joins surrogate pairs and turns lone surrogates into U+FFFD, which has no byte.
    for (char32_t c : text.toUcs4()) {
        const auto found = map.find(c);
        if (found == map.end())
            all = false;
        else
            ansi.push_back(found->second);
    }
    if (ok)
        *ok = all;
    return ansi;
}

bool IsAnsiRepresentable(char32_t c)
{
    return Cp1250().toAnsi.count(c) != 0;
}

bool IsAnsiRepresentable(QChar c)
{
    return IsAnsiRepresentable(char32_t(c.unicode()));
}

} // namespace platform
