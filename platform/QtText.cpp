#include "platform/qt/QtText.h"

#include "text/CodePage.h"

#include <QList>

namespace platform {

QString FromAnsi(std::string_view ansi)
{
    QString text;
    text.reserve(qsizetype(ansi.size()));
    // Every character of the code page lies in the basic plane.
    for (char byte : ansi)
        text.append(QChar(char16_t(codepage::ToUnicode(byte))));
    return text;
}

std::string ToAnsi(const QString& text, bool* ok)
{
    std::string ansi;
    ansi.reserve(std::size_t(text.size()));
    bool all = true;
    // toUcs4 joins surrogate pairs and turns lone surrogates into U+FFFD, which has no byte.
    for (char32_t c : text.toUcs4()) {
        char byte = 0;
        if (codepage::FromUnicode(c, byte))
            ansi.push_back(byte);
        else
            all = false;
    }
    if (ok)
        *ok = all;
    return ansi;
}

bool IsAnsiRepresentable(QChar c) { return codepage::IsAnsiRepresentable(char32_t(c.unicode())); }

} // namespace platform
