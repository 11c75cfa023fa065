#include "cli/db/NameRules.h"

#include "cli/store/TextRules.h"
#include "text/CodePage.h"

#include <algorithm>
#include <iterator>

namespace {

// The Windows-1250 byte of one character, if the code page has it.
bool AnsiOf(char32_t c, std::string& ansi)
{
    char byte = 0;
    if (!codepage::FromUnicode(c, byte) || byte == '\0')
        return false;
    ansi += byte;
    return true;
}

// The closest Windows-1250 form of a character the code page lacks: its compatibility
// decomposition without combining marks (o with tilde is o, a superscript two is 2).
bool ClosestAnsiOf(char32_t c, std::string& ansi)
{
    // The ohm sign and the capital omega it stands for read as the unit.
    if (c == U'\u2126' || c == U'\u03A9') {
        ansi += "Ohm";
        return true;
    }
    std::string form;
    for (char32_t part : unicode::Decomposed(c)) {
        if (unicode::IsMark(part))
            continue;
        if (!AnsiOf(part, form))
            return false;
    }
    if (form.empty())
        return false;
    ansi += form;
    return true;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsOneOf(char c, std::string_view set) { return set.find(c) != std::string_view::npos; }

constexpr std::string_view coilLetters[] = {"dvc", "svc", "d", "s"};

bool AllDigits(std::string_view text) { return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit); }

bool EndsWithWord(std::string_view text, std::string_view word)
{
    if (text.size() < word.size())
        return false;
    const std::string_view end = text.substr(text.size() - word.size());
    return std::equal(end.begin(), end.end(), word.begin(), [](char c, char lower) {
        return (c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c) == lower;
    });
}

// "(4-ohm)": brackets round a text with a digit and no other bracket.
bool IsBracketed(std::string_view text)
{
    if (text.size() < 3 || text.front() != '(' || text.back() != ')')
        return false;
    const std::string_view inner = text.substr(1, text.size() - 2);
    return inner.find_first_of("()") == std::string_view::npos && std::any_of(inner.begin(), inner.end(), IsDigit);
}

// "8 Ohm", "4R", "_3,2ohms": a number, perhaps after a separator, then blanks, perhaps a
// hyphen, and the unit. Read from the end, every step has one way to go.
bool IsImpedance(std::string_view text)
{
    const std::size_t unit = EndsWithWord(text, "ohms") ? 4
        : EndsWithWord(text, "ohm")                     ? 3
        : EndsWithWord(text, "r")                       ? 1
                                                        : 0;
    if (unit == 0)
        return false;
    text.remove_suffix(unit);
    if (!text.empty() && text.back() == '-')
        text.remove_suffix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    if (!text.empty() && IsOneOf(text.front(), "-/_ "))
        text.remove_prefix(1);
    const std::size_t point = text.find_first_of(".,");
    if (point == std::string_view::npos)
        return AllDigits(text);
    return AllDigits(text.substr(0, point)) && AllDigits(text.substr(point + 1));
}

// "/4", "-8": a slash or hyphen and one or two digits.
bool IsNumbered(std::string_view text)
{
    return (text.size() == 2 || text.size() == 3) && IsOneOf(text.front(), "/-") && AllDigits(text.substr(1));
}

// "D4", "-SVC2": perhaps a separator, a coil's letters and one or two digits.
bool IsCoil(std::string_view text)
{
    if (!text.empty() && IsOneOf(text.front(), "-_ "))
        text.remove_prefix(1);
    const std::size_t digits = text.find_first_of("0123456789");
    if (digits == std::string_view::npos)
        return false;
    const std::string_view letters = text.substr(0, digits);
    const std::string_view number = text.substr(digits);
    const bool coil = std::any_of(std::begin(coilLetters), std::end(coilLetters), [letters](std::string_view word) {
        return letters.size() == word.size() && EndsWithWord(letters, word);
    });
    return coil && number.size() <= 2 && AllDigits(number);
}

constexpr std::size_t longestSuffix = 8;

// The text in `length` bytes: its start, then a tilde, then its impedance suffix when it
// has one.
std::string KeepStart(std::string_view text, std::size_t length)
{
    if (text.size() <= length)
        return std::string(text);
    std::size_t suffix = ImpedanceSuffixLength(text);
    if (suffix > longestSuffix || suffix + 3 > length)
        suffix = 0;
    const std::size_t head = length - 1 - suffix;
    return std::string(text.substr(0, head)) + "~" + std::string(text.substr(text.size() - suffix));
}

} // namespace

std::size_t ImpedanceSuffixLength(std::string_view text)
{
    // Like the end of a line, the end of the text lies before a line feed that ends it.
    if (text.ends_with('\n'))
        text.remove_suffix(1);
    for (std::size_t start = 0; start < text.size(); ++start) {
        const std::string_view end = text.substr(start);
        if (IsBracketed(end) || IsImpedance(end) || IsNumbered(end) || IsCoil(end))
            return end.size();
    }
    return 0;
}

std::string ToAnsiReplacing(std::string_view utf8, bool& replaced, bool* mapped)
{
    replaced = false;
    if (mapped)
        *mapped = false;
    std::string ansi;
    for (char32_t c : unicode::CodePoints(unicode::Utf16(utf8))) {
        if (AnsiOf(c, ansi))
            continue;
        if (c != 0 && ClosestAnsiOf(c, ansi)) {
            if (mapped)
                *mapped = true;
            continue;
        }
        replaced = true;
        ansi += '?';
    }
    return ansi;
}

std::string BlankControls(std::string_view utf8, bool& blanked)
{
    blanked = false;
    std::u16string text = unicode::Utf16(utf8);
    for (char16_t& u : text) {
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F)) {
            u = u' ';
            blanked = true;
        }
    }
    return blanked ? unicode::Utf8(text) : std::string(utf8);
}

std::string FitName(std::string_view vendor, std::string_view model)
{
    if (vendor.empty() || model.empty())
        return KeepStart(vendor.empty() ? model : vendor, maxNameBytes);
    const std::string full = std::string(vendor) + " " + std::string(model);
    if (full.size() <= maxNameBytes)
        return full;
    const std::string_view firstWord = vendor.substr(0, vendor.find(' '));
    if (firstWord.size() + 1 + model.size() <= maxNameBytes)
        return std::string(firstWord) + " " + std::string(model);
    // At least three letters of the vendor stay. A model too long for the rest loses its
    // spaces, then what lies between its start and its suffix.
    constexpr std::size_t vendorLetters = 3;
    constexpr std::size_t modelRoom = maxNameBytes - 1 - vendorLetters;
    std::string compact(model);
    if (compact.size() > modelRoom)
        std::erase(compact, ' ');
    const std::size_t room = maxNameBytes - 1 - std::min(compact.size(), modelRoom);
    const std::string_view shortVendor = firstWord.substr(0, std::min(room, firstWord.size()));
    return std::string(shortVendor) + " " + KeepStart(compact, maxNameBytes - 1 - shortVendor.size());
}

std::string WithSuffix(std::string_view name, std::string_view suffix)
{
    return std::string(name.substr(0, maxNameBytes - suffix.size())) + std::string(suffix);
}

std::string NumberedName(std::string_view name, int number)
{
    return WithSuffix(name, "~" + std::to_string(number));
}
