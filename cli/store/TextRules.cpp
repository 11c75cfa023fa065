#include "cli/store/TextRules.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>

#include <algorithm>

namespace unicode {
namespace {

constexpr char32_t replacement = 0xFFFD;

bool IsHighSurrogate(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

char32_t Combined(char16_t high, char16_t low) { return 0x10000 + ((char32_t(high) - 0xD800) << 10) + (low - 0xDC00); }

// The length of the valid UTF-8 sequence that begins at `at`, with its character; zero
// where none does there (a stray continuation byte, a lead byte that cannot begin a
// shortest form, a sequence cut short or broken by another byte, an overlong form, a
// surrogate, a value beyond U+10FFFF).
std::size_t SequenceAt(std::string_view bytes, std::size_t at, char32_t& c)
{
    const unsigned char lead = static_cast<unsigned char>(bytes[at]);
    std::size_t length = 0;
    char32_t least = 0;
    if (lead < 0x80) {
        c = lead;
        return 1;
    }
    if (lead < 0xC2)
        return 0;
    if (lead < 0xE0) {
        length = 2;
        least = 0x80;
        c = lead & 0x1F;
    } else if (lead < 0xF0) {
        length = 3;
        least = 0x800;
        c = lead & 0x0F;
    } else if (lead < 0xF5) {
        length = 4;
        least = 0x10000;
        c = lead & 0x07;
    } else {
        return 0;
    }
    if (bytes.size() - at < length)
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned char next = static_cast<unsigned char>(bytes[at + k]);
        if ((next & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (next & 0x3F);
    }
    if (c < least || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
        return 0;
    return length;
}

void AppendUtf16(std::u16string& out, char32_t c)
{
    if (c < 0x10000) {
        out += char16_t(c);
        return;
    }
    out += char16_t(0xD800 + ((c - 0x10000) >> 10));
    out += char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
}

// The folded form of the unit at `at`, seen with the unit before it: the second unit of
// a pair becomes the second unit of the pair's folded character, the first stays as it is.
char16_t FoldedUnit(std::u16string_view text, std::size_t at)
{
    const char16_t unit = text[at];
    if (at > 0 && IsLowSurrogate(unit) && IsHighSurrogate(text[at - 1])) {
        const char32_t folded = FoldCase(Combined(text[at - 1], unit));
        return char16_t(0xDC00 + ((folded - 0x10000) & 0x3FF));
    }
    return char16_t(FoldCase(unit));
}

} // namespace

std::u16string Utf16(std::string_view utf8)
{
    if (utf8.starts_with("\xEF\xBB\xBF"))
        utf8.remove_prefix(3);
    std::u16string text;
    text.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        char32_t c = 0;
        const std::size_t length = SequenceAt(utf8, at, c);
        AppendUtf16(text, length ? c : replacement);
        at += length ? length : 1;
    }
    return text;
}

std::u32string CodePoints(std::u16string_view text)
{
    std::u32string points;
    points.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char16_t unit = text[at];
        if (IsHighSurrogate(unit) && at + 1 < text.size() && IsLowSurrogate(text[at + 1])) {
            points += Combined(unit, text[at + 1]);
            ++at;
        } else {
            points += IsHighSurrogate(unit) || IsLowSurrogate(unit) ? replacement : char32_t(unit);
        }
    }
    return points;
}

std::string Utf8(std::u16string_view text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (const char32_t c : CodePoints(text)) {
        if (c < 0x80) {
            bytes += char(c);
        } else if (c < 0x800) {
            bytes += char(0xC0 | (c >> 6));
            bytes += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            bytes += char(0xE0 | (c >> 12));
            bytes += char(0x80 | ((c >> 6) & 0x3F));
            bytes += char(0x80 | (c & 0x3F));
        } else {
            bytes += char(0xF0 | (c >> 18));
            bytes += char(0x80 | ((c >> 12) & 0x3F));
            bytes += char(0x80 | ((c >> 6) & 0x3F));
            bytes += char(0x80 | (c & 0x3F));
        }
    }
    return bytes;
}

bool IsUtf8(std::string_view bytes)
{
    for (std::size_t at = 0; at < bytes.size();) {
        char32_t c = 0;
        const std::size_t length = SequenceAt(bytes, at, c);
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

bool IsSpace(char32_t c) { return u_isUWhiteSpace(UChar32(c)); }

bool IsMark(char32_t c) { return (U_GET_GC_MASK(UChar32(c)) & U_GC_M_MASK) != 0; }

char32_t FoldCase(char32_t c) { return char32_t(u_foldCase(UChar32(c), U_FOLD_CASE_DEFAULT)); }

std::u32string Decomposed(char32_t c)
{
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* nfkd = unorm2_getNFKDInstance(&status);
    std::u16string source;
    AppendUtf16(source, c);
    // The longest compatibility decomposition of one character has 18 units.
    std::u16string form(32, u'\0');
    int32_t length = 0;
    if (U_SUCCESS(status))
        length =
            unorm2_normalize(nfkd, source.data(), int32_t(source.size()), form.data(), int32_t(form.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        status = U_ZERO_ERROR;
        form.assign(std::size_t(length), u'\0');
        length = unorm2_normalize(nfkd, source.data(), int32_t(source.size()), form.data(), length, &status);
    }
    // Without the normalisation data a character is its own form.
    if (U_FAILURE(status))
        return std::u32string(1, c);
    form.resize(std::size_t(length));
    return CodePoints(form);
}

std::u16string Trimmed(std::u16string_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsSpace(text[begin]))
        ++begin;
    while (begin < end && IsSpace(text[end - 1]))
        --end;
    return std::u16string(text.substr(begin, end - begin));
}

std::u32string CaseFolded(std::u32string_view text)
{
    std::u32string folded(text);
    std::transform(folded.begin(), folded.end(), folded.begin(), FoldCase);
    return folded;
}

int CompareIgnoringCase(std::u16string_view a, std::u16string_view b)
{
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t at = 0; at < common; ++at)
        if (const int difference = int(FoldedUnit(a, at)) - int(FoldedUnit(b, at)))
            return difference;
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

bool ContainsIgnoringCase(std::u16string_view text, std::u16string_view part)
{
    if (part.size() > text.size())
        return false;
    for (std::size_t at = 0; at + part.size() <= text.size(); ++at)
        if (CompareIgnoringCase(text.substr(at, part.size()), part) == 0)
            return true;
    return false;
}

} // namespace unicode
