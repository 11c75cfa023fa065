// The expat reader of QSpeakers' XML against Qt's XML stream reader, which zunda-db used
// before: the same drivers, values and lines from the real database and from small files
// that try the corners of XML, and the same refusals.

#include "QtQSpeakersReading.h"

#include "cli/db/SourceDriver.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Opened by one test alone, which skips itself where the file is missing; the other tests carry
// their input with them and run on a machine without the database.
const char* const realQSpeakers = "/usr/share/qspeakers/qspeakers_db.xml";

// Text made from the float itself would hide small differences: std::to_string prints six
// decimals, so 0.0133 and 0.01330001 both come out as "0.013300". The bit pattern differs as soon
// as the last bit does.
std::uint32_t Bits(float value) { return std::bit_cast<std::uint32_t>(value); }

// A missing value must not look like a number. The bits print as decimal digits without a sign, so
// "-" cannot be mistaken for one of them.
std::string Describe(const std::optional<float>& value)
{
    return value ? std::to_string(Bits(*value)) : "-";
}

// Every field of a driver as text, floats by their bits, so that two lists compare in
// one assertion and a difference shows which driver and field it is.
std::string Describe(const SourceDriver& driver)
{
    // The line number in where is part of the text, so two readers that agree on all values but
    // place the driver on different lines still compare unequal. The brackets make empty names and
    // spaces at either end visible in a failure message.
    std::string text = driver.where + " [" + driver.vendor + "] [" + driver.model + "]";
    // These numbers carry no labels: the position in the list tells which parameter is meant, so a
    // missing value has to leave its "-" behind or the later ones would shift.
    for (const auto& value : driver.values)
        text += " " + Describe(value);
    // Qes and Qms are doubles, hence 64 bits here. Passing them through Bits would narrow them to
    // float and hide a difference in the lower digits.
    text += " Qes " + (driver.Qes ? std::to_string(std::bit_cast<std::uint64_t>(*driver.Qes)) : "-");
    text += " Qms " + (driver.Qms ? std::to_string(std::bit_cast<std::uint64_t>(*driver.Qms)) : "-");
    for (const auto& extra : driver.extras)
        text += " " + Describe(extra);
    return text;
}

// What one reader made of a file, in a form that compares with ==. After a refusal drivers is
// expected to be empty and error to hold the message.
struct Reading {
    bool ok = false;
    std::vector<std::string> drivers;
    std::string error;
};

// Takes any reader with the signature of ReadQSpeakers, so both go through the same checks. The
// reader is given a list that already holds one driver, and only what it adds behind that one is
// returned.
template <typename Read>
Reading ReadWith(Read read, std::string_view bytes)
{
    Reading reading;
    // Something already in the list stays and nothing is added on a refusal.
    std::vector<SourceDriver> out(1);
    // Marks the driver that was there first. A reader that overwrote it or put its own drivers in
    // front would lose "before" at index 0 and fail the check below.
    out[0].model = "before";
    reading.ok = read(bytes, "f.xml", out, reading.error);
    EXPECT_EQ(out[0].model, "before");
    if (!reading.ok) {
        EXPECT_EQ(out.size(), 1u) << "a refused file adds nothing";
    }
    // Starts at 1 to leave out the marker, which did not come from the file.
    for (std::size_t i = 1; i < out.size(); ++i)
        reading.drivers.push_back(Describe(out[i]));
    return reading;
}

// Both readers get the same file name, "f.xml", through ReadWith; otherwise neither the places of
// the drivers nor the messages could be equal.
Reading WithExpat(std::string_view bytes) { return ReadWith(ReadQSpeakers, bytes); }
Reading WithQt(std::string_view bytes) { return ReadWith(ReadQSpeakersWithQt, bytes); }

// "f.xml:LINE" of a message.
std::string Place(const std::string& error)
{
    // The inner find stops at the colon behind the file name, the outer one at the colon behind
    // the line: "f.xml:3: refers to" gives "f.xml:3". With no second colon find returns npos, and
    // substr then keeps the whole message.
    const std::size_t colon = error.find(':', error.find(':') + 1);
    return error.substr(0, colon);
}

// Encodes text as UTF-16 in a chosen byte order, whatever the order of the machine running the
// test, since the bytes are taken out by shifting and masking. Characters beyond U+FFFF are
// already two units in the u"" literal and need no extra step.
std::string Utf16(std::u16string_view text, bool bigEndian, bool bom)
{
    std::string bytes;
    if (bom)
        bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    // U+0160 becomes 01 60 in big-endian and 60 01 in little-endian order. The high byte of an
    // ASCII character is zero, so each pair is built from a list of chars; a C string would end at
    // that zero and lose bytes.
    for (char16_t unit : text) {
        const char high = char(unit >> 8), low = char(unit & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

const std::string externalDtd =
    "<!DOCTYPE QSpeakers PUBLIC '-//HEREWE//DTD QSpeakers 1.0 //EN' 'http://def.herewe.org/DTD/qspeakers1.dtd'>\n";

// One file and how strictly the two refusals are compared. The bytes are a std::string because the
// UTF-16 files contain zero bytes, at which a plain C string would end.
struct Case {
    const char* name;
    std::string bytes;
    bool sameWording; ///< false where the fault is in the XML itself: each reader words it its own way
    /// Where the expat reader places a fault that Qt placed elsewhere; null where both agree.
    const char* expatPlace = nullptr;
};

// Files both readers must read alike: the same drivers, or a refusal at the same line.
const Case cases[] = {
    {"attributes in any order, single quotes, units behind the numbers",
     "<speakers><speaker fs='30' model=\"B\" vendor='A' qts=\"0.3\" vas='50' sd=\"0.0133\" xmax=\"6.5\"\n"
     " pe='100' spl='88.5' z='8' re='5.6' qes='0.33' qms='4.1' le='0.85' bl=\"7.5 N/A\" mms='31.2 g'"
     " cms=\"0.9 mm/N\" dia='0.2'/></speakers>",
     true},
    {"zeros and missing values", "<speakers><speaker vendor='A' model='B' fs='0' qts='0.0' bl='0 N/A' cms='0'/></speakers>",
     true},
    {"character references and the five predefined entities",
     "<speakers><speaker vendor=\"&#x160;koda &amp; &#268;&lt;&gt;&quot;&apos;\" model=\"a&#9;b\nc\" fs=\"&#51;0\"/></speakers>",
     true},
    {"comments, CDATA, processing instructions and text between drivers",
     "<?xml version=\"1.0\"?>\n<!-- drivers -->\n<speakers><?pi x?>text<![CDATA[<speaker vendor=\"X\"/>]]>\n"
     "<!-- <speaker vendor=\"Y\"/> --><speaker vendor=\"A\" model=\"B\"/></speakers>\n<!-- end -->\n",
     true},
    {"a tag over several lines, with LF, CRLF and CR",
     "<speakers>\n <speaker vendor=\"A\"\n  model=\"B\"\n  fs=\"30\"/>\r\n <speaker\r\n vendor=\"C\"\r\r model=\"D\"/>\n</speakers>\n",
     true},
    {"a byte order mark", "\xEF\xBB\xBF<speakers>\n<speaker vendor=\"\xC5\xA0koda\" model=\"B\"/></speakers>", true},
    {"UTF-16LE with a byte order mark",
     Utf16(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<speakers>\n<speaker vendor=\"\u0160koda \u20AC\"\n model=\"B\" fs=\"31\"/></speakers>", false, true),
     true},
    {"UTF-16BE without one",
     Utf16(u"<speakers>\n<speaker vendor=\"\u0160koda\" model=\"B\"\n fs=\"31\"/>\n</speakers>", true, false), true},
    {"ISO-8859-1, declared", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<speakers><speaker vendor=\"G\xF5te\"/></speakers>",
     true},
    {"windows-1250, declared", "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<speakers><speaker vendor=\"\x8Akoda \x9E\"/></speakers>",
     true},
    {"windows-1250's undefined bytes",
     "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<speakers><speaker vendor=\"\x81\x83\x88\x90\x98\"/></speakers>", true},
    {"ISO-8859-2, declared",
     "<?xml version='1.0' encoding='ISO-8859-2'?><speakers><speaker vendor='\xA9koda \xB9'/></speakers>", true},
    {"KOI8-R, declared", "<?xml version='1.0' encoding='KOI8-R'?><speakers><speaker vendor='\xE1\xC2'/></speakers>", true},
    {"the real file's DOCTYPE, naming a DTD that is never loaded",
     externalDtd + "<!--QSpeakers db-->\n<speakers>\n <speaker vendor=\"A\" model=\"B\" fs=\"30\"/>\n</speakers>\n", true},
    {"an internal subset without entities, with a default attribute",
     "<!DOCTYPE speakers [\n<!ELEMENT speakers ANY>\n<!ATTLIST speaker fs CDATA \"30\">\n]>\n<speakers><speaker vendor=\"A\"/></speakers>",
     true},
    {"drivers nested in other elements and in each other",
     "<speakers><group><speaker vendor=\"A\"/></group><speaker vendor=\"B\"><speaker vendor=\"C\"/></speaker></speakers>", true},
    {"names in a namespace",
     "<q:speakers xmlns:q=\"urn:x\"><q:speaker vendor=\"A\" q:fs=\"3\"/><speaker xmlns=\"urn:y\" vendor=\"B\"/></q:speakers>",
     true},
    {"an empty <speakers>", "<speakers/>", true},

    {"a general entity", "<!DOCTYPE speakers [\n<!ENTITY a \"x\">\n<!ENTITY b \"&a;&a;\">\n]>\n<speakers><speaker vendor=\"&b;\"/></speakers>",
     true},
    {"a parameter entity", "<!DOCTYPE speakers [\n<!ENTITY % a \"x\">\n]>\n<speakers/>", true},
    {"an entity beside an external DTD", externalDtd + "<!DOCTYPE x [<!ENTITY a SYSTEM \"/etc/passwd\">]><speakers/>", false},
    {"an external entity", "<!DOCTYPE speakers [<!ENTITY a SYSTEM \"file:///etc/passwd\">]>\n<speakers vendor=\"&a;\"/>", true},
    {"another root", "<drivers><speaker vendor=\"A\" model=\"B\"/></drivers>", true},
    {"<speakers> below another root", "<drivers>\n<speakers><speaker vendor=\"A\"/></speakers></drivers>", true},
    {"a driver as the root", "\n<speaker vendor=\"A\" model=\"B\"/>", true},
    {"an attribute that is no number", "<speakers>\n<speaker vendor=\"A\" model=\"B\"\n fs=\"3O\"/></speakers>", true},
    {"an empty number", "<speakers><speaker vendor=\"A\" qts=\"\"/></speakers>", true},
    {"qes that is no number", "<speakers><speaker vendor=\"A\" qes=\"x\"/></speakers>", true},
    {"bl that is no number", "<speakers><speaker vendor=\"A\"/>\n<speaker bl=\"N/A\"/></speakers>", true},

    {"a file cut in a tag", "<speakers>\n <speaker vendor=\"A\" model=\"B\" fs=\"30\"/>\n <speaker vendor=\"C\" mo", false},
    {"a file cut in a value", "<speakers>\n <speaker vendor=\"A", false},
    {"a file cut before its end tag", "<speakers>\n <speaker vendor=\"A\" model=\"B\" fs=\"30\"/>\n", false},
    {"an empty file", "", false},
    {"no element at all", "<?xml version=\"1.0\"?>\n<!-- nothing -->\n", false},
    {"a driver after the root", "<speakers/>\n<speaker vendor=\"A\"/>", false},
    {"end tags that do not match", "<speakers>\n<speaker vendor=\"A\">\n</speakers>", false},
    {"an attribute given twice", "<speakers>\n<speaker fs=\"1\" fs=\"2\"/></speakers>", false},
    {"an entity not declared", "<speakers>\n<speaker vendor=\"&x;\"/></speakers>", false},
    {"a namespace prefix not declared", "<speakers>\n<q:speaker vendor=\"A\"/></speakers>", false},
    // Qt decodes ahead of its parser and names line 1; expat names the line of the byte.
    {"bytes that are not UTF-8", "<speakers>\n<speaker vendor=\"\x8Akoda\"/></speakers>", false, "f.xml:2"},
    {"UTF-16 declared in a file of single bytes", "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<speakers/>", false},
    {"a character reference to no character", "<speakers>\n<speaker vendor=\"&#0;\"/></speakers>", false},
};

} // namespace

TEST(QSpeakersReader, ReadsEveryFileAsQtsReaderDid)
{
    // Each file is read twice and the results are held against each other, so a case states no
    // expected drivers. A new case needs only its bytes and, if it is refused, a decision on how
    // closely the messages have to agree.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Reading expat = WithExpat(c.bytes);
        const Reading qt = WithQt(c.bytes);
        // Stops the whole test, not just this case, because comparing drivers or messages means
        // little once one reader accepts what the other refuses. The checks after it let the
        // remaining cases run.
        ASSERT_EQ(expat.ok, qt.ok) << "expat: " << expat.error << "\nQt: " << qt.error;
        EXPECT_EQ(expat.drivers, qt.drivers);
        // For a file that is read, this compares two errors that should both be empty. For
        // malformed XML only the place counts, and expatPlace, where set, replaces Qt's: the case
        // with bytes that are not UTF-8 expects "f.xml:2" whatever line Qt names.
        if (c.sameWording)
            EXPECT_EQ(expat.error, qt.error);
        else
            EXPECT_EQ(Place(expat.error), c.expatPlace ? c.expatPlace : Place(qt.error))
                << "expat: " << expat.error << "\nQt: " << qt.error;
    }
}

TEST(QSpeakersReader, TheRealDatabaseReadsAsWithQt)
{
    if (!std::filesystem::exists(realQSpeakers))
        GTEST_SKIP() << realQSpeakers << " is not installed (Debian package qspeakers)";
    std::ifstream in(realQSpeakers, std::ios::binary);
    const std::string xml(std::istreambuf_iterator<char>(in), {});
    const Reading expat = WithExpat(xml);
    const Reading qt = WithQt(xml);
    // Both readings must have succeeded before the lists are compared, since two refusals would
    // give two empty lists that are equal. The minimum of 500 drivers likewise keeps the
    // comparison from passing on a list that both readers cut short.
    ASSERT_TRUE(expat.ok) << expat.error;
    ASSERT_TRUE(qt.ok) << qt.error;
    EXPECT_GT(expat.drivers.size(), 500u);
    EXPECT_EQ(expat.drivers, qt.drivers);
}

// Where Qt read on, the expat reader refuses with a reason of its own.
TEST(QSpeakersReader, RefusesWhatItCannotReadWhole)
{
    // The error is the complete message, line number included, so a change to the reader's wording
    // has to be made here too.
    struct Refusal {
        const char* name;
        std::string bytes;
        const char* error;
    };
    // A DTD on this machine that declares the entity: were it loaded, the name would read
    // "AxB". Expat passes over a reference it cannot resolve without a word ("AB").
    const std::string dtd = testing::TempDir() + "qspeakers-entity.dtd";
    // The stream is a temporary, destroyed at the end of this statement, so the DTD is flushed and
    // closed before any case names it.
    std::ofstream(dtd) << "<!ENTITY foo \"x\">\n";
    // Built inside the test rather than beside the other cases because the second entry contains
    // the path of the DTD just written.
    const Refusal refusals[] = {
        {"a reference to an entity of the external DTD", externalDtd + "<speakers>\n<speaker vendor=\"A&foo;B\"/></speakers>",
         "f.xml:3: refers to &foo;, an entity it does not declare"},
        {"a reference to an entity of a DTD on this machine",
         "<!DOCTYPE speakers SYSTEM \"file://" + dtd + "\">\n<speakers>\n<speaker vendor=\"A&foo;B\"/></speakers>",
         "f.xml:3: refers to &foo;, an entity it does not declare"},
        {"a code page of two bytes per character",
         "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<speakers><speaker vendor=\"\x82\xA0\"/></speakers>",
         "f.xml:1: the encoding \"Shift_JIS\" is not supported (UTF-8 and code pages of one byte per character are)"},
        // Qt put U+FFFD in the name.
        {"a byte outside the encoding the file declares",
         "<?xml version=\"1.0\" encoding=\"US-ASCII\"?>\n<speakers><speaker vendor=\"\xF5\"/></speakers>",
         "f.xml:2: not well-formed (invalid token)"},
        {"an encoding nobody knows", "<?xml version=\"1.0\" encoding=\"bogus\"?>\n<speakers/>",
         "f.xml:1: the encoding \"bogus\" is not supported (UTF-8 and code pages of one byte per character are)"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        // Only expat runs here. Qt's reader is no yardstick for these files, so the expected
        // outcome is written out in the table.
        const Reading expat = WithExpat(r.bytes);
        EXPECT_FALSE(expat.ok);
        EXPECT_EQ(expat.error, r.error);
    }
    // The same reference in the text of an element, where no value is read, is no loss.
    EXPECT_TRUE(WithExpat(externalDtd + "<speakers><speaker vendor=\"A\">&foo;</speaker></speakers>").ok);
}
