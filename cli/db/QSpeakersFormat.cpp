// QSpeakers keeps its drivers as attributes of <speaker> elements under <speakers>, in the
// units QSpeakersAttributes.h names.

#include "cli/db/Fields.h"
#include "cli/db/QSpeakersAttributes.h"
#include "cli/db/SourceDriver.h"

#include "cli/db/XmlEncoding.h"

#include <expat.h>

#include <climits>
#include <cstring>
#include <memory>
#include <optional>

namespace {

using qspeakers::Attribute;
using qspeakers::attributes;
using qspeakers::ExtraAttribute;
using qspeakers::extraAttributes;

// An element's attributes as expat hands them over: name/value pairs ending in a null.
// A name in a namespace arrives as "uri\nlocal" and is never one of the plain names read
// here.
const char* Find(const XML_Char** attributes, const char* name)
{
    for (const XML_Char** pair = attributes; *pair; pair += 2)
        if (std::strcmp(pair[0], name) == 0)
            return pair[1];
    return nullptr;
}

// The value of one attribute; nullopt when it is missing or 0, false when it is no number.
bool ReadAttribute(const char* raw, double scale, std::optional<float>& value,
                   std::optional<double>* wide = nullptr)
{
    value.reset();
    if (!raw)
        return true;
    const std::string text = raw;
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
bool ReadExtraAttribute(const char* raw, const ExtraAttribute& attribute, std::optional<float>& value)
{
    if (!raw)
        return ReadAttribute(nullptr, 1, value);
    std::string text = raw;
    const std::string unit = attribute.unit;
    if (!unit.empty() && text.size() > unit.size() && text.ends_with(unit))
        text.resize(text.size() - unit.size());
    return ReadAttribute(text.c_str(), 1, value);
}

// The document's code units, so that the text of a tag can be looked at as it stands in
// the file: one byte each in every encoding expat reads except UTF-16, which it tells by
// the first two bytes.
struct Units {
    std::size_t size = 1;
    bool bigEndian = false;
};

Units UnitsOf(std::string_view text)
{
    if (text.size() < 2)
        return {};
    const unsigned char first = text[0], second = text[1];
    if ((first == 0xFE && second == 0xFF) || (first == 0 && second == '<'))
        return {2, true};
    if ((first == 0xFF && second == 0xFE) || (first == '<' && second == 0))
        return {2, false};
    return {};
}

struct Reader {
    Reader(XML_Parser parser, std::string_view text, const std::string& file)
        : parser(parser), text(text), file(file), units(UnitsOf(text))
    {
    }

    XML_Parser parser;
    std::string_view text;
    const std::string& file;
    Units units;
    std::vector<SourceDriver> found;
    bool root = false;
    bool externalSubset = false;
    bool entities = false;
    std::string encoding; ///< the last encoding expat did not know itself
    std::string error;    ///< set where a handler stops the parser

    // The current event's text with every character outside ASCII as 0x80: enough to
    // count its lines and find the references in it.
    std::string EventText() const
    {
        const XML_Index begin = XML_GetCurrentByteIndex(parser);
        const int count = XML_GetCurrentByteCount(parser);
        std::string ascii;
        if (begin < 0 || count <= 0 || std::size_t(begin) + std::size_t(count) > text.size())
            return ascii;
        const std::string_view bytes = text.substr(std::size_t(begin), std::size_t(count));
        for (std::size_t i = 0; i + units.size <= bytes.size(); i += units.size) {
            unsigned unit = (unsigned char)bytes[i];
            if (units.size == 2)
                unit = units.bigEndian ? unit << 8 | (unsigned char)bytes[i + 1]
                                       : (unsigned char)bytes[i + 1] << 8 | unit;
            ascii += unit < 0x80 ? char(unit) : '\x80';
        }
        return ascii;
    }

    // The line on which the current event ends, where a reader that reports a tag once it
    // has read all of it stands: expat names the line it starts on.
    std::string Where() const
    {
        XML_Size line = XML_GetCurrentLineNumber(parser);
        const std::string event = EventText();
        for (std::size_t i = 0; i < event.size(); ++i)
            if (event[i] == '\n' || (event[i] == '\r' && (i + 1 == event.size() || event[i + 1] != '\n')))
                ++line;
        return file + ":" + std::to_string(line);
    }

    void Fail(std::string message)
    {
        error = std::move(message);
        XML_StopParser(parser, XML_FALSE);
    }

    // A reference to an entity the file does not declare, in a document whose DTD lies
    // outside it, is passed over by expat without a word; it would leave a hole in the
    // name, so it is refused. Every reference but the five XML defines is such a one, as
    // declarations are refused.
    bool UndeclaredReference(std::string& name) const
    {
        const std::string tag = EventText();
        for (std::size_t at = tag.find('&'); at != std::string::npos; at = tag.find('&', at + 1)) {
            const std::size_t end = tag.find(';', at);
            if (at + 1 < tag.size() && tag[at + 1] == '#')
                continue;
            name = tag.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
            if (name != "amp" && name != "lt" && name != "gt" && name != "quot" && name != "apos")
                return true;
        }
        return false;
    }

    void Speaker(const XML_Char** list)
    {
        SourceDriver driver;
        driver.where = Where();
        std::string entity;
        if (externalSubset && UndeclaredReference(entity))
            return Fail(driver.where + ": refers to &" + entity + ";, an entity it does not declare");
        const char* vendor = Find(list, "vendor");
        const char* model = Find(list, "model");
        driver.vendor = vendor ? vendor : "";
        driver.model = model ? model : "";
        for (const Attribute& attribute : attributes) {
            const char* raw = Find(list, attribute.name);
            if (!ReadAttribute(raw, attribute.scale, driver.values[std::size_t(attribute.param)]))
                return Fail(driver.where + ": " + attribute.name + "=\"" + raw + "\" is not a number");
        }
        std::optional<float> unused;
        if (!ReadAttribute(Find(list, "qes"), 1, unused, &driver.Qes)
            || !ReadAttribute(Find(list, "qms"), 1, unused, &driver.Qms))
            return Fail(driver.where + ": qes or qms is not a number");
        for (const ExtraAttribute& attribute : extraAttributes) {
            const char* raw = Find(list, attribute.name);
            if (!ReadExtraAttribute(raw, attribute, driver.extras[std::size_t(attribute.extra)]))
                return Fail(driver.where + ": " + attribute.name + "=\"" + raw + "\" is not a number");
        }
        found.push_back(std::move(driver));
    }

    static void XMLCALL StartElement(void* data, const XML_Char* qualified, const XML_Char** list)
    {
        Reader& reader = *static_cast<Reader*>(data);
        const char* separator = std::strrchr(qualified, '\n');
        const std::string_view name = separator ? separator + 1 : qualified;
        if (!reader.root) {
            if (name != "speakers")
                return reader.Fail(reader.Where() + ": not a QSpeakers database (no <speakers> element)");
            reader.root = true;
            return;
        }
        if (name == "speaker")
            reader.Speaker(list);
    }

    static void XMLCALL StartDoctype(void* data, const XML_Char*, const XML_Char* systemId, const XML_Char*, int)
    {
        static_cast<Reader*>(data)->externalSubset = systemId != nullptr;
    }

    static void XMLCALL EntityDeclaration(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                          const XML_Char*, const XML_Char*, const XML_Char*)
    {
        static_cast<Reader*>(data)->entities = true;
    }

    // An entity of the file's own, referenced over and over, expands a small file into
    // gigabytes; a QSpeakers database declares none. Nothing is expanded before the DTD
    // ends, and the refusal names the line where it does.
    static void XMLCALL EndDoctype(void* data)
    {
        Reader& reader = *static_cast<Reader*>(data);
        if (reader.entities)
            reader.Fail(reader.Where() + ": declares entities of its own (<!ENTITY>), which a QSpeakers database does not");
    }

    static int XMLCALL UnknownEncoding(void* data, const XML_Char* name, XML_Encoding* info)
    {
        static_cast<Reader*>(data)->encoding = name;
        return SingleByteEncoding(name, *info) ? XML_STATUS_OK : XML_STATUS_ERROR;
    }
};

struct FreeParser {
    void operator()(XML_ParserStruct* parser) const { XML_ParserFree(parser); }
};

} // namespace

bool ReadQSpeakers(std::string_view text, const std::string& file, std::vector<SourceDriver>& out,
                   std::string& error)
{
    // Names in a namespace arrive as "uri\nlocal", so that a prefixed <speakers> is
    // known by its local name.
    const std::unique_ptr<XML_ParserStruct, FreeParser> parser(XML_ParserCreateNS(nullptr, '\n'));
    if (!parser) {
        error = file + ": out of memory";
        return false;
    }
    Reader reader(parser.get(), text, file);
    XML_SetUserData(parser.get(), &reader);
    // No DTD outside the file is ever loaded: expat reads one only through an external
    // entity handler, and none is set; parameter entities are never parsed.
    XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);
    XML_SetStartElementHandler(parser.get(), Reader::StartElement);
    XML_SetStartDoctypeDeclHandler(parser.get(), Reader::StartDoctype);
    XML_SetEndDoctypeDeclHandler(parser.get(), Reader::EndDoctype);
    XML_SetEntityDeclHandler(parser.get(), Reader::EntityDeclaration);
    XML_SetUnknownEncodingHandler(parser.get(), Reader::UnknownEncoding, &reader);

    XML_Status status = XML_STATUS_OK;
    std::string_view rest = text;
    do {
        const std::size_t chunk = std::min<std::size_t>(rest.size(), INT_MAX);
        status = XML_Parse(parser.get(), rest.data(), int(chunk), chunk == rest.size());
        rest.remove_prefix(chunk);
    } while (status == XML_STATUS_OK && !rest.empty());
    if (status != XML_STATUS_OK) {
        if (!reader.error.empty())
            error = reader.error;
        else if (XML_GetErrorCode(parser.get()) == XML_ERROR_UNKNOWN_ENCODING)
            error = reader.Where() + ": the encoding \"" + reader.encoding
                + "\" is not supported (UTF-8 and code pages of one byte per character are)";
        else
            error = file + ":" + std::to_string(XML_GetCurrentLineNumber(parser.get())) + ": "
                + XML_ErrorString(XML_GetErrorCode(parser.get()));
        return false;
    }
    if (!reader.root) {
        error = file + ": not a QSpeakers database (no <speakers> element)";
        return false;
    }
    out.insert(out.end(), reader.found.begin(), reader.found.end());
    return true;
}
