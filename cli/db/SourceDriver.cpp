#include "cli/db/SourceDriver.h"

#include "cli/store/TextRules.h"
#include "text/CodePage.h"

std::string DecodeSourceText(std::string_view bytes)
{
    // A byte-order mark is valid UTF-8 and says the text is; the readers pass over it.
    if (unicode::IsUtf8(bytes))
        return std::string(bytes);
    return codepage::AnsiToUtf8(bytes);
}

SourceFormat DetectFormat(std::string_view text)
{
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return SourceFormat::Csv;
    if (text[first] == '<')
        return SourceFormat::QSpeakers;
    if (text[first] == '[')
        return SourceFormat::Wdr;
    // A first line of the form key=value without a comma before the '=' is a driver
    // file without its section line; a CSV header has commas and no '='.
    const std::string_view line = text.substr(first, text.find('\n', first) - first);
    const std::size_t equals = line.find('=');
    if (equals != std::string_view::npos && line.substr(0, equals).find(',') == std::string_view::npos)
        return SourceFormat::Wdr;
    return SourceFormat::Csv;
}

bool ReadSource(std::string_view bytes, const std::string& file, std::vector<SourceDriver>& out,
                std::string& error)
{
    // XML declares its own encoding, so the reader gets the bytes as they are; the line
    // formats are taken as UTF-8 or, failing that, as Windows-1250.
    const SourceFormat format = DetectFormat(bytes);
    if (format == SourceFormat::QSpeakers)
        return ReadQSpeakers(bytes, file, out, error);
    const std::string text = DecodeSourceText(bytes);
    if (format == SourceFormat::Wdr)
        return ReadWdr(text, file, out, error);
    return ReadCsv(text, file, out, error);
}
