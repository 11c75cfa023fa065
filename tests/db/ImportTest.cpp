// Importing QSpeakers XML, WinISD driver files and CSV: values, units, names, repeated
// imports and damaged sources.

#include "ZundaDbFixture.h"

#include "cli/db/Importer.h"
#include "files/File.h"
#include "files/testing/Faults.h"

#include <algorithm>
#include <cmath>

namespace {

const std::string qspeakers = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE QSpeakers>
<speakers>
 <speaker vendor="JBL" model="2226H" fs="40" qts="0.27" vas="155" sd="0.0881" xmax="7.1" pe="600" spl="97" re="5.5" z="8" qes="0.28" qms="7.2"/>
 <speaker vendor="Acme" model="W8" fs="30" qts="0.29" vas="255" sd="0.0521999" xmax="9.99998" pe="200" re="4" z="4" qes="0.3"/>
 <speaker vendor="Acme" model="T1" fs="500" qts="0.5" vas="0.2" sd="0.0009" re="0" pe="0" z="8"/>
</speakers>
)";

} // namespace

TEST_F(ZundaDbTest, QSpeakersDriversArriveInTheRecordsUnits)
{
    Write("db.xml", qspeakers);
    const RunResult run = Run({"import", Path("db.xml")});
    ASSERT_EQ(run.code, 0) << run.err;
    const auto drivers = Drivers();
    ASSERT_EQ(drivers.size(), 3u);
    ExpectSameDrivers({drivers[0]}, {Driver("JBL 2226H", {40, 0.27f, 155, 600, 97, 5.5f, 8, float(0.0881 * 10000), 7.1f})});
    // No spl: derived from fs, Vas and Qes for 1 W, and said so.
    EXPECT_EQ(drivers[1].Name(), "Acme W8");
    EXPECT_NEAR(drivers[1].sensitivity, 95.664, 0.001);
    EXPECT_EQ(drivers[1].Sd, float(0.0521999 * 10000));
    EXPECT_NE(run.err.find("Acme W8: sensitivity 95.66"), std::string::npos) << run.err;
    // Zeros and missing attributes stay 0 and are listed; an fs beyond the window's range
    // is kept and listed.
    EXPECT_EQ(drivers[2].fs, 500);
    EXPECT_EQ(drivers[2].Rdc, 0);
    EXPECT_NE(run.err.find("Acme T1: incomplete, no Pmax, sensitivity, Rdc, Xmax"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Acme T1: fs 500 is outside 5 < fs < 200 (kept as it is)"), std::string::npos) << run.err;
    const std::string summary = run.err.substr(run.err.rfind("zunda-db: imported"));
    EXPECT_EQ(summary, "zunda-db: imported 3 into " + db + " (new 3, updated 0), shortened or renamed 0, "
                       "sensitivity derived 1, incomplete 1, out of range 1, characters replaced 0, skipped 0\n");
}

TEST_F(ZundaDbTest, ImportingTwiceLeavesTheDatabaseAsOnce)
{
    // Long and clashing names included: their shortened forms must be found again.
    Write("db.xml", R"x(<speakers>
 <speaker vendor="DYNAUDIO" model="17 W-75 XL (4-ohm)" fs="30" qts="0.3" vas="50" sd="0.013"/>
 <speaker vendor="DYNAUDIO" model="17 W-75 XL (8-ohm)" fs="31" qts="0.3" vas="50" sd="0.013"/>
 <speaker vendor="Acme" model="X" fs="40" qts="0.3" vas="50" sd="0.013"/>
 <speaker vendor="ACME" model="x" fs="41" qts="0.3" vas="50" sd="0.013"/>
</speakers>)x");
    WriteDrivers({Driver("MINE", {22, 0.34f, 203, 100, 90, 6.7f, 8, 490, 5})});
    ASSERT_EQ(Run({"import", Path("db.xml")}).code, 0);
    const std::string once = Bytes();
    const RunResult again = Run({"import", Path("db.xml")});
    ASSERT_EQ(again.code, 0);
    EXPECT_EQ(Bytes(), once);
    EXPECT_NE(again.err.find("(new 0, updated 4)"), std::string::npos) << again.err;
}

TEST_F(ZundaDbTest, NamesAreFittedUniqueAndReported)
{
    struct Case {
        const char* vendor;
        const char* model;
        const char* stored; // Windows-1250
    };
    const Case cases[] = {
        {"JBL", "2226H", "JBL 2226H"},
        {"DAVIS ACOUSTICS", "13 KLV 5 MA", "DAVIS 13 KLV 5 MA"},     // the vendor's first word
        {"PIONEER", "B20GR30-51F-Q", "PIONE B20GR30-51F-Q"},         // its first letters
        {"DYNAUDIO", "17 W-75 XL (4-ohm)", "DYN 17W-75XL(4-ohm)"},    // the model without spaces
        {"DYNAUDIO", "17 W LQ Esotec (4-ohm)", "DYN 17WLQEs~(4-ohm)"}, // and without its middle
        {"", "Studio Monitor Bass Ultra", "Studio Monitor Bas~"},     // the start stays
        {"Jbl", "2226h", "Jbl 2226h~2"},                              // the same name to the window
        {"Adire Audio", "Brahma 12-D2 M2.5 Rev-A", "Adi Brahma12-D2M2.~"}, // siblings stay apart
        {"Adire Audio", "Brahma 12-D4 M2.5 Rev-A", "Adi Brahma12-D4M2.~"},
        {"Infinity", "Reference 1200S (2Ω)", "Inf Referenc~(2Ohm)"},  // the impedance stays
        {" VISATON", "WS17E/4 ", "VISATON WS17E/4"},                  // no blanks at the ends
        {"Česká", "Ω-1 ü", "\xC8" "esk\xE1 Ohm-1 \xFC"},             // Ω has no Windows-1250 byte
        {"Snow", "☃ 8", "Snow ? 8"},                                  // nor any form there
        {"Evil", "Line&#10;Break&#9;X", "Evil Line Break X"},         // control characters
        {"", "", nullptr},                                            // no name: skipped
    };
    std::string xml = "<speakers>\n";
    for (const Case& c : cases)
        xml += std::string(" <speaker vendor=\"") + c.vendor + "\" model=\"" + c.model + "\" fs=\"30\" qts=\"0.3\" vas=\"50\" sd=\"0.013\"/>\n";
    Write("db.xml", xml + "</speakers>\n");
    const RunResult run = Run({"import", Path("db.xml")});
    ASSERT_EQ(run.code, 0) << run.err;
    const auto drivers = Drivers();
    ASSERT_EQ(drivers.size(), std::size(cases) - 1);
    for (std::size_t i = 0; i + 1 < std::size(cases); ++i)
        EXPECT_EQ(drivers[i].Name(), cases[i].stored) << i;
    EXPECT_NE(run.err.find("\"DYNAUDIO 17 W LQ Esotec (4-ohm)\" stored as \"DYN 17WLQEs~(4-ohm)\" (longer than 19 bytes)"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("\"Jbl 2226h\" stored as \"Jbl 2226h~2\" (name already taken"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("\"Česká Ω-1 ü\": characters without a Windows-1250 form written in their "
                           "closest form, \"Česká Ohm-1 ü\""), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("\"Snow ☃ 8\": characters without a Windows-1250 form replaced by '?'"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("\"Evil Line Break X\": control characters replaced by blanks"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("skipped, the driver has no name"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("shortened or renamed 9,"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("characters replaced 4,"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("skipped 1 (no name)"), std::string::npos) << run.err;
}

TEST_F(ZundaDbTest, AnUpdateKeepsStoredValuesTheSourceLacks)
{
    WriteDrivers({Driver("ACME W8", {22, 0.34f, 203, 100, 90, 6.7f, 8, 490, 5})});
    Write("db.xml", R"(<speakers><speaker vendor="Acme" model="w8" fs="25" qts="0.3" vas="100" sd="0.05"/></speakers>)");
    const RunResult run = Run({"import", Path("db.xml")});
    ASSERT_EQ(run.code, 0) << run.err;
    // The window's comparison finds the stored driver; its Pmax .. Znom and Xmax stay.
    ExpectSameDrivers(Drivers(), {Driver("Acme w8", {25, 0.3f, 100, 100, 90, 6.7f, 8, 500, 5})});
    EXPECT_EQ(run.err.find("incomplete, no"), std::string::npos) << run.err;
}

TEST_F(ZundaDbTest, WinIsdDriverFilesAreReadInSiUnits)
{
    Write("w.wdr", "[Driver]\r\nBrand=Acme\r\nModel=SW-12\r\nComment=x=y\r\nFs=2.2E+0001\r\nQts=0.53\r\n"
                   "Qms=2.53\r\nVas=0.2482\r\nRe=4.2\r\nSd=0.1184\r\nXmax=0.028\r\nPe=1200\r\nZnom=4\r\n");
    const RunResult run = Run({"import", Path("w.wdr")});
    ASSERT_EQ(run.code, 0) << run.err;
    const auto drivers = Drivers();
    ASSERT_EQ(drivers.size(), 1u);
    ExpectSameDrivers({drivers[0]}, {Driver("Acme SW-12", {22, 0.53f, float(0.2482 * 1000), 1200,
        drivers[0].sensitivity, 4.2f, 4, float(0.1184 * 10000), float(0.028 * 1000)})});
    // No SPL: Qes from Qts and Qms (1/Qts = 1/Qes + 1/Qms), then the sensitivity.
    const double Qes = 0.53 * 2.53 / (2.53 - 0.53);
    EXPECT_NEAR(drivers[0].sensitivity, SensitivityFrom(22, 248.2, Qes), 1e-4);

    // WinISD itself saves every key and writes 0 for a value nobody entered: such a 0 is
    // a missing value, derived where it can be and listed otherwise.
    Write("saved.wdr", "[Driver]\r\nBrand=Dayton Audio\r\nModel=E150HE-44\r\nManufacturer=\r\n"
                       "Qts=0.39\r\nZnom=8\r\nFs=40\r\nPe=0\r\nSPL=0\r\nRe=6.6\r\nLe=0.0016\r\n"
                       "BL=9.8\r\nXmax=0.0147\r\nQms=2.94\r\nQes=0.45\r\nSd=0.0095\r\n"
                       "Vas=0.007645536\r\nParState=EEECEENNEENEEEENEECENCCENNCCCNNNCCCCCCNNNNNNNNNCC\r\n");
    const RunResult saved = Run({"import", Path("saved.wdr")});
    ASSERT_EQ(saved.code, 0) << saved.err;
    const SpeakerRecord dayton = Drivers().back();
    EXPECT_EQ(dayton.Name(), "Dayton E150HE-44");
    EXPECT_NEAR(dayton.sensitivity, SensitivityFrom(40, 7.645536, 0.45), 1e-4);
    EXPECT_EQ(dayton.Pmax, 0);
    EXPECT_NE(saved.err.find("E150HE-44: sensitivity"), std::string::npos) << saved.err;
    EXPECT_NE(saved.err.find("E150HE-44: incomplete, no Pmax (stored as 0)"), std::string::npos) << saved.err;
    EXPECT_NE(saved.err.find("sensitivity derived 1, incomplete 1, out of range 0"), std::string::npos) << saved.err;
}

// WinISD on a desktop with a decimal comma writes its numbers with that comma (and no
// thousands separator): they read as the same values, without a word.
TEST_F(ZundaDbTest, WinIsdFilesWithADecimalCommaReadAsWithAPoint)
{
    const std::string values = "Fs=35,4\r\nQts=0,388421265880948\r\nVas=0,05012\r\nPe=150\r\n"
                               "SPL=88,5\r\nRe=5,6\r\nZnom=8\r\nSd=0,0133\r\nXmax=0,0065\r\n"
                               "Qes=4,2E-01\r\n";
    std::string point = values;
    std::replace(point.begin(), point.end(), ',', '.');
    Write("comma.wdr", "[Driver]\r\nBrand=Acme\r\nModel=Comma\r\n" + values);
    Write("point.wdr", "[Driver]\r\nBrand=Acme\r\nModel=Point\r\n" + point);
    const RunResult run = Run({"import", Path("comma.wdr"), Path("point.wdr")});
    ASSERT_EQ(run.code, 0) << run.err;
    const auto drivers = Drivers();
    ASSERT_EQ(drivers.size(), 2u);
    SpeakerRecord same = drivers[1];
    same.SetName("Acme Comma");
    ExpectSameDrivers({drivers[0]}, {same});
    EXPECT_EQ(drivers[0].Qts, 0.388421265880948f);
    EXPECT_EQ(run.err.find("comma.wdr"), std::string::npos) << run.err;
    // A point and a comma together are no number.
    Write("both.wdr", "[Driver]\r\nModel=X\r\nFs=1.035,4\r\n");
    const RunResult both = Run({"import", Path("both.wdr")});
    EXPECT_EQ(both.code, 1);
    EXPECT_NE(both.err.find("both.wdr:3: Fs=1.035,4 is not a number"), std::string::npos) << both.err;
}

TEST_F(ZundaDbTest, SourcesInOtherEncodingsAndSpacedKeysAreReadAsWritten)
{
    // XML declares its encoding (Latin-1 0xF5 is o with tilde, which Windows-1250 lacks,
    // not its o with double acute at 0xF5); a driver file or CSV that is not UTF-8 is
    // Windows-1250.
    Write("latin1.xml", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
                        "<speakers><speaker vendor=\"G\xF5te\" model=\"A\" fs=\"30\"/></speakers>\n");
    Write("cp1250.wdr", "[Driver]\nBrand = \x8Akoda \nModel = B\nFs = 31\n");
    Write("cp1250.csv", "name,fs\n\x8Akoda C,32\n");
    const RunResult run = Run({"import", Path("latin1.xml"), Path("cp1250.wdr"), Path("cp1250.csv")});
    ASSERT_EQ(run.code, 0) << run.err;
    const auto drivers = Drivers();
    ASSERT_EQ(drivers.size(), 3u);
    EXPECT_EQ(drivers[0].Name(), "Gote A"); // the closest Windows-1250 form
    EXPECT_EQ(drivers[1].Name(), "\x8Akoda B");
    EXPECT_EQ(drivers[1].fs, 31);
    EXPECT_EQ(drivers[2].Name(), "\x8Akoda C");
}

TEST_F(ZundaDbTest, SourcesWithAByteOrderMarkAreUtf8)
{
    // Editors on Windows start UTF-8 with a byte-order mark; the letters after it are
    // UTF-8 still, not Windows-1250.
    Write("marked.csv", "\xEF\xBB\xBFname,fs\n\xC4\x8C" "esk\xC3\xA1 C,32\n");
    Write("marked.wdr", "\xEF\xBB\xBF[Driver]\nBrand = \xC5\xA0koda\nModel = B\nFs = 31\n");
    const RunResult run = Run({"import", Path("marked.csv"), Path("marked.wdr")});
    ASSERT_EQ(run.code, 0) << run.err;
    const auto drivers = Drivers();
    ASSERT_EQ(drivers.size(), 2u);
    EXPECT_EQ(drivers[0].Name(), "\xC8" "esk\xE1 C");
    EXPECT_EQ(drivers[0].fs, 32);
    EXPECT_EQ(drivers[1].Name(), "\x8Akoda B");
}

TEST(Sensitivity, WorkedCase)
{
    // eta0 = 4 pi^2 30^3 0.255 / (343.2^3 0.3) = 2.2413 %; 10 log10(rho c / (2 pi p0^2)) =
    // 10 log10(413.21 / 2.5133e-9) = 112.159 dB, + 10 log10(0.022413) = 95.664 dB
    EXPECT_NEAR(SensitivityFrom(30, 255, 0.3), 95.664, 0.001);
}

TEST_F(ZundaDbTest, DamagedSourcesWriteNothing)
{
    struct Case {
        const char* name;
        const char* bytes;
        const char* error;
    };
    const Case cases[] = {
        {"cut.xml", "<speakers>\n <speaker vendor=\"A\" model=\"B\" fs=\"30\"/>\n <speaker vendor=\"C\" mo", "cut.xml:3: "},
        {"other.xml", "<drivers><speaker vendor=\"A\" model=\"B\"/></drivers>", "not a QSpeakers database"},
        {"nan.xml", "<speakers><speaker vendor=\"A\" model=\"B\" fs=\"3O\"/></speakers>", "fs=\"3O\" is not a number"},
        {"short.csv", "name,fs,Qts,Vas\nA,30,0.3,50\nB,30,0.3\n", "short.csv:3: 3 fields where the header has 4"},
        {"noname.csv", "fs,Qts,Vas\n30,0.3,50\n", "the header has no column name"},
        {"comma.csv", "name,fs\nA,\"30,5\"\n", "fs \"30,5\" is not a number"},
        {"quote.csv", "name,fs\n\"A,30\n", "a quote is never closed"},
        {"bad.wdr", "[Driver]\nBrand=A\nModel=B\nFs=22\nQts=0,5,3\n", "bad.wdr:5: Qts=0,5,3 is not a number"},
    };
    WriteDrivers({Driver("KEEP", {22, 0.34f, 203, 100, 90, 6.7f, 8, 490, 5})});
    const std::string kept = Bytes();
    Write("good.csv", "name,fs\nNEW,30\n");
    for (const Case& c : cases) {
        Write(c.name, c.bytes);
        // A good file beside the damaged one goes in no more than the damaged one.
        const RunResult run = Run({"import", Path("good.csv"), Path(c.name)});
        EXPECT_EQ(run.code, 1) << c.name;
        EXPECT_NE(run.err.find(c.error), std::string::npos) << c.name << ": " << run.err;
        EXPECT_NE(run.err.find("Nothing written."), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find(".."), std::string::npos) << "one sentence, one full stop: " << run.err;
        EXPECT_EQ(Bytes(), kept) << c.name;
    }
    const RunResult missing = Run({"import", Path("absent.xml")});
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(Bytes(), kept);
}

TEST_F(ZundaDbTest, AReadOnlyDatabaseIsLeftAsItIs)
{
    WriteDrivers({Driver("KEEP", {22, 0.34f, 203, 100, 90, 6.7f, 8, 490, 5})});
    const std::string kept = Bytes();
    std::filesystem::permissions(db, std::filesystem::perms::owner_read);
    Write("new.csv", "name,fs\nNEW,30\n");
    const RunResult run = Run({"import", Path("new.csv")});
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("cannot write " + db), std::string::npos) << run.err;
    EXPECT_EQ(Bytes(), kept);
}

TEST_F(ZundaDbTest, NothingToImportWritesNoFile)
{
    Write("empty.csv", "name,fs\n");
    const RunResult run = Run({"import", Path("empty.csv")});
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("no driver to import"), std::string::npos) << run.err;
    EXPECT_FALSE(Exists());
}

TEST_F(ZundaDbTest, AWriteFailsWholeOrIsReportedAsDone)
{
    WriteDrivers({Driver("KEEP", {22, 0.34f, 203, 100, 90, 6.7f, 8, 490, 5})});
    const std::string kept = Bytes();
    Write("new.csv", "name,fs\nNEW,30\n");
    // Any step before the rename: the old file stays, and nothing is said to be written.
    for (files::FileOp op : {files::FileOp::Create, files::FileOp::Write, files::FileOp::Sync,
                                files::FileOp::Rename}) {
        files::SetFileFaultHook([op](files::FileOp now) { return now == op; });
        const RunResult run = Run({"import", Path("new.csv")});
        files::SetFileFaultHook({});
        EXPECT_EQ(run.code, 1) << int(op);
        EXPECT_NE(run.err.find("Nothing written."), std::string::npos) << run.err;
        EXPECT_EQ(Bytes(), kept);
    }
    // Only the directory syncs after the renames: the new file is in place, and said so.
    bool renamed = false;
    files::SetFileFaultHook([&renamed](files::FileOp now) {
        renamed = renamed || now == files::FileOp::Rename;
        return renamed && now == files::FileOp::DirSync;
    });
    const RunResult run = Run({"import", Path("new.csv")});
    files::SetFileFaultHook({});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.err.find("syncing its directory failed"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("Nothing written."), std::string::npos) << run.err;
    EXPECT_EQ(Drivers().size(), 2u);

    // A file that may not be written is never replaced, even when it already holds what
    // the import would write.
    std::filesystem::permissions(db, std::filesystem::perms::owner_read);
    const RunResult refused = Run({"import", Path("new.csv")});
    EXPECT_EQ(refused.code, 1) << refused.err;
    EXPECT_NE(refused.err.find("Nothing written."), std::string::npos) << refused.err;
    EXPECT_EQ(refused.err.find("syncing"), std::string::npos) << refused.err;
}

// Where the import stores a driver under another name than its source's, the full name is
// kept beside the database, and `list --where name~` finds the driver by it. Importing
// again changes neither file; a driver stored under its own name needs no row.
TEST_F(ZundaDbTest, FullSourceNamesAreKeptBesideTheDatabaseAndFindTheDriver)
{
    Write("db.xml", R"x(<speakers>
 <speaker vendor="Infinity" model="Reference 1200S (2Ω)" fs="30" qts="0.3" vas="50" sd="0.013"/>
 <speaker vendor="Adire Audio" model="Brahma 12-D4 M2.5 Rev-A" fs="30" qts="0.3" vas="50" sd="0.013"/>
 <speaker vendor="JBL" model="2226H" fs="40" qts="0.3" vas="50" sd="0.013"/>
</speakers>)x");
    ASSERT_EQ(Run({"import", Path("db.xml")}).code, 0);
    const std::string names = Bytes("data.z20-names.csv");
    EXPECT_EQ(names, "name,source_name\n"
                     "Inf Referenc~(2Ohm),Infinity Reference 1200S (2Ω)\n"
                     "Adi Brahma12-D4M2.~,Adire Audio Brahma 12-D4 M2.5 Rev-A\n");
    const std::string database = Bytes();
    ASSERT_EQ(Run({"import", Path("db.xml")}).code, 0);
    EXPECT_EQ(Bytes("data.z20-names.csv"), names);
    EXPECT_EQ(Bytes(), database);

    const std::pair<const char*, const char*> finds[] = {
        {"name~1200S (2Ω)", "Inf Referenc~(2Ohm)"},
        {"name~brahma 12-d4", "Adi Brahma12-D4M2.~"},
        {"name~Referenc~", "Inf Referenc~(2Ohm)"},
        {"name~2226", "JBL 2226H"},
        {"name~Rev-B", ""},
    };
    for (const auto& [where, found] : finds) {
        const RunResult run = Run({"list", "--format", "csv", "--where", where});
        ASSERT_EQ(run.code, 0) << run.err;
        const std::string rows = run.out.substr(run.out.find('\n') + 1);
        EXPECT_EQ(rows.substr(0, rows.find(',')), found) << where;
    }
}

// "-" is standard input: a source piped in imports as a file of the same text.
TEST_F(ZundaDbTest, ImportReadsStandardInputForADash)
{
    std::istringstream piped("name,fs,Qts,Vas\nPIPED,30,0.3,50\n");
    const RunResult run = RunWithInput(piped, {"import", "-"});
    ASSERT_EQ(run.code, 0) << run.err;
    ExpectSameDrivers(Drivers(), {Driver("PIPED", {30, 0.3f, 50})});
    std::istringstream damaged("name,fs\nBAD,3O\n");
    const RunResult bad = RunWithInput(damaged, {"import", "-"});
    EXPECT_EQ(bad.code, 1);
    EXPECT_NE(bad.err.find("standard input:2: fs \"3O\" is not a number"), std::string::npos) << bad.err;
}

// A file that Zunda would not load, or whose last record is cut short, is never replaced:
// the write is refused with the reason, or goes into a new file beside it on --new-file.
TEST_F(ZundaDbTest, AFileZundaWouldNotLoadIsNotReplaced)
{
    WriteDrivers({Driver("KEEP", {22, 0.34f, 203, 100, 90, 6.7f, 8, 490, 5})});
    const std::string oneRecord = Bytes();
    Write("new.csv", "name,fs\nNEW,30\n");
    struct Case {
        std::string bytes;
        const char* reason;
        std::size_t keptDrivers;
    };
    const Case cases[] = {{"my precious notes\n", "holds no whole driver record", 0},
                          {oneRecord + "tail of ten", "ends in 11 bytes of an incomplete driver record", 1}};
    for (const Case& c : cases) {
        for (const char* name : {"data-1.z20", "data-2.z20"})
            for (const char* companion : {"", "-extra.csv", "-names.csv"})
                std::filesystem::remove(Path(std::string(name) + companion));
        Write("data.z20", c.bytes);
        for (auto args : {std::initializer_list<std::string>{"import", Path("new.csv")},
                          std::initializer_list<std::string>{"derive", "KEEP", "--count", "2", "--wiring", "series"}}) {
            const RunResult run = Run(args);
            EXPECT_EQ(run.code, 1) << run.err;
            EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
            EXPECT_NE(run.err.find("Nothing written."), std::string::npos) << run.err;
            EXPECT_EQ(Bytes(), c.bytes);
        }
        // Beside it, the whole records it has and the new ones; the next takes the next name.
        for (const char* name : {"data-1.z20", "data-2.z20"}) {
            const RunResult run = Run({"import", "--new-file", Path("new.csv")});
            EXPECT_EQ(run.code, 0) << run.err;
            EXPECT_NE(run.err.find("into " + Path(name)), std::string::npos) << run.err;
            EXPECT_EQ(Bytes(), c.bytes);
            EXPECT_EQ(Bytes(name).size(), (c.keptDrivers + 1) * recordSize) << name;
        }
    }
}

// Sources are bounded: no device, no file beyond any driver source's size, no entity of
// the file's own expanded, and a source's text on standard error clipped to a line.
TEST_F(ZundaDbTest, SourcesAreReadWithinBounds)
{
    std::string laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE speakers [<!ENTITY a \"" + std::string(3000, 'x')
        + "\">]>\n<speakers><speaker vendor=\"V\" model=\"";
    for (int i = 0; i < 300000; ++i)
        laughs += "&a;";
    laughs += "\" fs=\"30\"/></speakers>\n";
    Write("laughs.xml", laughs);
    Write("long.xml", "<speakers><speaker vendor=\"V\" model=\"M\" fs=\"" + std::string(1 << 20, '7') + "x\"/></speakers>\n");
    Write("huge.csv", "");
    std::filesystem::resize_file(Path("huge.csv"), 65ull << 20);
    struct Case {
        std::string source;
        const char* message;
    };
    const Case cases[] = {{"/dev/zero", "it is not a regular file"},
                          {Path("huge.csv"), "larger than 64 MB"},
                          {Path("laughs.xml"), "declares entities of its own"},
                          {Path("long.xml"), "is not a number"}};
    for (const Case& c : cases) {
        const RunResult run = Run({"import", c.source});
        EXPECT_EQ(run.code, 1) << c.source;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.source << ": " << run.err.substr(0, 300);
        EXPECT_LT(run.err.size(), 1000u) << c.source;
        EXPECT_FALSE(Exists()) << c.source;
    }
}
