// QSpeakers' database read with Qt's XML stream reader, as zunda-db read it before it
// moved to expat: the yardstick the expat reader is held against.

#include "QtQSpeakersReading.h"

#include "cli/db/Fields.h"
#include "cli/db/QSpeakersAttributes.h"

#include <QXmlStreamReader>

#include <optional>

namespace {

using qspeakers::Attribute;
using qspeakers::attributes;
using qspeakers::ExtraAttribute;
using qspeakers::extraAttributes;

std::string Where(const std::string& file, const QXmlStreamReader& xml)
{
    return file + ":" + std::to_string(xml.lineNumber());
}

// The value of one attribute; nullopt when it is missing or 0, false when it is no number.
bool ReadAttribute(const QXmlStreamAttributes& list, const char* name, double scale,
                   std::optional<float>& value, std::optional<double>* wide = nullptr)
{
    value.reset();
    if (!list.hasAttribute(QLatin1String(name)))
        return true;
    const std::string text = list.value(QLatin1String(name)).toString().toStdString();
    double number = 0;
    if (!ReadDouble(text, number))
        return false;
    if (number == 0)
        return true;
    if (wide)
        *wide = number;
    value = InRecordUnit(text, number, scale);
    return true;
}

// An extended value; nullopt when it is missing or 0, false when it is no number (with
// its unit, if any, behind it).
bool ReadExtraAttribute(const QXmlStreamAttributes& list, const ExtraAttribute& attribute,
                        std::optional<float>& value)
{
    std::string text = list.value(QLatin1String(attribute.name)).toString().toStdString();
    const std::string unit = attribute.unit;
    if (!unit.empty() && text.size() > unit.size() && text.ends_with(unit))
        text.resize(text.size() - unit.size());
    QXmlStreamAttributes bare;
    if (list.hasAttribute(QLatin1String(attribute.name)))
        bare.append(QLatin1String(attribute.name), QString::fromStdString(text));
    return ReadAttribute(bare, attribute.name, 1, value);
}

} // namespace

bool ReadQSpeakersWithQt(std::string_view text, const std::string& file, std::vector<SourceDriver>& out,
                   std::string& error)
{
    QXmlStreamReader xml(QByteArray(text.data(), qsizetype(text.size())));
    std::vector<SourceDriver> found;
    bool root = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        // An entity of the file's own, referenced over and over, expands a small file into
        // gigabytes; a QSpeakers database declares none.
        if (token == QXmlStreamReader::DTD && !xml.entityDeclarations().isEmpty()) {
            error = Where(file, xml) + ": declares entities of its own (<!ENTITY>), which a QSpeakers database does not";
            return false;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (!root) {
            if (xml.name() != QLatin1String("speakers")) {
                error = Where(file, xml) + ": not a QSpeakers database (no <speakers> element)";
                return false;
            }
            root = true;
            continue;
        }
        if (xml.name() != QLatin1String("speaker"))
            continue;
        const QXmlStreamAttributes list = xml.attributes();
        SourceDriver driver;
        driver.where = Where(file, xml);
        driver.vendor = list.value(QLatin1String("vendor")).toString().toStdString();
        driver.model = list.value(QLatin1String("model")).toString().toStdString();
        for (const Attribute& attribute : attributes) {
            if (!ReadAttribute(list, attribute.name, attribute.scale,
                               driver.values[std::size_t(attribute.param)])) {
                error = driver.where + ": " + attribute.name + "=\""
                    + list.value(QLatin1String(attribute.name)).toString().toStdString()
                    + "\" is not a number";
                return false;
            }
        }
        std::optional<float> unused;
        if (!ReadAttribute(list, "qes", 1, unused, &driver.Qes)
            || !ReadAttribute(list, "qms", 1, unused, &driver.Qms)) {
            error = driver.where + ": qes or qms is not a number";
            return false;
        }
        for (const ExtraAttribute& attribute : extraAttributes) {
            if (!ReadExtraAttribute(list, attribute, driver.extras[std::size_t(attribute.extra)])) {
                error = driver.where + ": " + attribute.name + "=\""
                    + list.value(QLatin1String(attribute.name)).toString().toStdString() + "\" is not a number";
                return false;
            }
        }
        found.push_back(std::move(driver));
    }
    if (xml.hasError()) {
        // The reader's sentence ends in a full stop of its own; the caller adds the next.
        std::string reason = xml.errorString().toStdString();
        while (!reason.empty() && reason.back() == '.')
            reason.pop_back();
        error = Where(file, xml) + ": " + reason;
        return false;
    }
    if (!root) {
        error = file + ": not a QSpeakers database (no <speakers> element)";
        return false;
    }
    out.insert(out.end(), found.begin(), found.end());
    return true;
}
