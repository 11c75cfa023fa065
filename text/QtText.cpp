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

// The code page has 256 bytes, so iconv is asked once for all of them and the answers are
// kept: every later conversion is a table look-up, with no descriptor per call.
struct CodePage {
    std::array<char32_t, 256> toUnicode{};
    std::unordered_map<char32_t, char> toAnsi;

    CodePage()
    {
        for (int b = 0; b < 256; ++b)
            toUnicode[b] = b < 0x80 ? char32_t(b) : replacement;
        // UCS-4 rather than UTF-32: glibc converts to it without loading a module of its own.
        iconv_t cd = iconv_open("UCS-4LE", "WINDOWS-1250");
        if (cd == iconv_t(-1)) {
            qWarning("iconv has no WINDOWS-1250; only ASCII texts will convert");
        } else {
            ConvertAll(cd);
            iconv_close(cd);
        }
        for (int b = 0; b < 256; ++b)
            if (toUnicode[b] != replacement)
                toAnsi.emplace(toUnicode[b], char(b));
    }

    // Every byte in one run of conversions; iconv stops at each byte the code page leaves
    // undefined. Those five travel as the C1 controls of the same value, as Windows maps
    // them, so that a name holding one survives the round trip through a list and a field.
    void ConvertAll(iconv_t cd)
    {
        std::array<char, 256> bytes{};
        for (int b = 0; b < 256; ++b)
            bytes[b] = char(b);
        std::array<unsigned char, 4 * 256> out{};
        char* inPtr = bytes.data();
        std::size_t inLeft = bytes.size();
        while (inLeft > 0) {
            const int first = int(bytes.size() - inLeft);
            char* outPtr = reinterpret_cast<char*>(out.data());
            std::size_t outLeft = out.size();
            const bool stopped = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == std::size_t(-1);
            const int converted = int(bytes.size() - inLeft) - first;
            for (int i = 0; i < converted; ++i) {
                const unsigned char* c = out.data() + 4 * i;
                toUnicode[first + i] = char32_t(c[0]) | (char32_t(c[1]) << 8)
                    | (char32_t(c[2]) << 16) | (char32_t(c[3]) << 24);
            }
            if (!stopped)
                break;
            if (inLeft == 0)
                break;
            // The byte iconv could not take, and on past it.
            const int undefined = int(bytes.size() - inLeft);
            toUnicode[undefined] = char32_t(undefined);
            ++inPtr;
            --inLeft;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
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
