#include "StudioFixture.h"

#include "core/SpeakerRecord.h"
#include "tests/support/RecordBytes.h"

#include <QAction>
#include <QApplication>
#include <QProcess>
#include <QSettings>
#include <QTest>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

void Put(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace

void StudioTest::SetUp()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "zunda-studio-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    // Made-up drivers of the sizes the tests need; ALPHA 8 has the extended values its
    // impedance takes, and a longer name in its source; one name is in small letters.
    Put(Path("data.z20"), RecordBytes("BETA 10", 35, 0.45f, 60, 60, 95, 5.6f, 8, 330, 4)
                              + RecordBytes("ALPHA 8", 42, 0.38f, 25, 40, 89, 5.8f, 8, 220, 3.5f)
                              + RecordBytes("ZETA HIGHQ", 50, 0.8f, 40, 30, 88, 6, 8, 200, 2)
                              + RecordBytes("delta 5", 60, 0.5f, 8, 20, 86, 3.2f, 4, 90, 2.5f));
    Put(Path("data.z20-names.csv"), "name,source_name\nALPHA 8,Alphaphon Studio Woofer 8\n");
    Put(Path("data.z20-extra.csv"), "name,Qes,Qms,Re,Le\nALPHA 8,0.42,4.1,5.8,0.6\n");
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(Path("config")));
    QCoreApplication::setOrganizationName(QStringLiteral("zunda"));
    QCoreApplication::setApplicationName(QStringLiteral("zunda-studio"));
    translators.Install(QLocale());
    std::string error;
    ASSERT_TRUE(store.Open(Path("data.z20"), error)) << error;
    window = OpenWindow();
}

void StudioTest::TearDown()
{
    if (window) {
        // A test that changed the designs leaves without being asked.
        window->Document().MarkSaved();
        window->close();
    }
    window.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

std::unique_ptr<StudioWindow> StudioTest::OpenWindow()
{
    auto opened = std::make_unique<StudioWindow>(store);
    opened->show();
    opened->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(opened.get()));
    return opened;
}

CommandRun StudioTest::Plot(const std::vector<std::string>& arguments) const
{
    QProcess process;
    process.setWorkingDirectory(QString::fromStdString(dir));
    QStringList list;
    for (const std::string& a : arguments)
        list << QString::fromStdString(a);
    process.start(QStringLiteral(ZUNDA_PLOT), list);
    process.waitForFinished(60000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput().toStdString(), process.readAllStandardError().toStdString()};
}

std::string StudioTest::Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

QAction* StudioTest::Action(StudioWindow& w, const char* name)
{
    return w.findChild<QAction*>(QString::fromLatin1(name));
}

void StudioTest::Keys(QWidget* widget, const QString& text)
{
    QTest::keyClicks(widget, text);
}

std::vector<std::vector<std::string>> CsvRows(const std::string& text)
{
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> cells;
        std::size_t start = 0;
        while (true) {
            const std::size_t comma = line.find(',', start);
            cells.push_back(line.substr(start, comma - start));
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
        rows.push_back(cells);
    }
    return rows;
}

double Cell(const std::string& text)
{
    double value = NAN;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}
