#include "cli/db/NameRules.h"

#include "text/CodePage.h"

#include <QList>
#include <QRegularExpression>
#include <QString>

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
    const QString decomposed = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_KD);
    std::string form;
    for (char32_t part : decomposed.toUcs4()) {
        if (QChar::isMark(part))
            continue;
        if (!AnsiOf(part, form))
            return false;
    }
    if (form.empty())
        return false;
    ansi += form;
    return true;
}

// What marks the end of a model as the driver's impedance or voice-coil variant:
// "(4-ohm)", "(2Ohm)", "8 Ohm", "4R", "/4", "-8", "D4", "-SVC2".
const QRegularExpression& ImpedanceSuffix()
{
    static const QRegularExpression suffix(
        R"((\([^()]*\d[^()]*\)|[-/_ ]?\d+([.,]\d+)?\s*-?(ohms?|r)|[/-]\d{1,2}|[-_ ]?(dvc|svc|d|s)\d{1,2})$)",
        QRegularExpression::CaseInsensitiveOption);
    return suffix;
}

constexpr std::size_t longestSuffix = 8;

// The text in `length` bytes: its start, then a tilde, then its impedance suffix when it
// has one.
std::string KeepStart(std::string_view text, std::size_t length)
{
    if (text.size() <= length)
        return std::string(text);
    // The bytes are Windows-1250: Latin-1 keeps them one for one.
    const QString latin = QString::fromLatin1(text.data(), qsizetype(text.size()));
    const QRegularExpressionMatch match = ImpedanceSuffix().match(latin);
    std::size_t suffix = match.hasMatch() ? std::size_t(match.capturedLength(0)) : 0;
    if (suffix > longestSuffix || suffix + 3 > length)
        suffix = 0;
    const std::size_t head = length - 1 - suffix;
    return std::string(text.substr(0, head)) + "~" + std::string(text.substr(text.size() - suffix));
}

} // namespace

std::string ToAnsiReplacing(std::string_view utf8, bool& replaced, bool* mapped)
{
    replaced = false;
    if (mapped)
        *mapped = false;
    std::string ansi;
    for (char32_t c : QString::fromUtf8(utf8.data(), qsizetype(utf8.size())).toUcs4()) {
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
    QString text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    for (QChar& c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F)) {
            c = QLatin1Char(' ');
            blanked = true;
        }
    }
    return blanked ? text.toStdString() : std::string(utf8);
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
