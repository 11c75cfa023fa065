// What the studio writes is what the companions write for the same designs: zunda-plot's
// picture, table and curve files, zunda-box's report and files; and the one thing it
// writes into the store, an extended driver value, only while no Zunda runs on it.

#include "StudioFixture.h"

#include "cli/box/ZundaBox.h"
#include "files/DatabaseLock.h"
#include "studio/BoxPanel.h"
#include "studio/DriverPanel.h"
#include "studio/Project.h"

#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QTabBar>
#include <QTest>

#include <complex>
#include <fstream>

#include <sstream>
#include <unistd.h>

namespace {

std::vector<StudioDesign> TwoDesigns()
{
    StudioDesign vented = NewDesign(0);
    vented.driver = "ALPHA 8";
    // A vent zunda-box can build in a box of 30 l: one of 40 cm2 would end too near the back.
    vented.settings = {{"box", "vented"}, {"vb", "30"}, {"fb", "38"}, {"sb", "24"}, {"power", "5"}};
    StudioDesign closed = NewDesign(1);
    closed.driver = "ALPHA 8";
    closed.label = "sealed";
    closed.settings = {{"box", "closed"}, {"vb", "12"}, {"power", "5"}, {"highpass", "25:0.6"}};
    return {vented, closed};
}

std::vector<std::string> PlotArguments(const char* graph, const std::vector<StudioDesign>& designs,
                                       const std::string& out)
{
    std::vector<std::string> arguments{graph};
    for (const StudioDesign& d : designs)
        arguments.insert(arguments.end(), {"--design", DesignArgument(d)});
    arguments.insert(arguments.end(), {"-o", out});
    return arguments;
}

} // namespace

TEST_F(StudioTest, ThePictureTableAndCurveFilesAreZundaPlotsOwn)
{
    window->Document().Reset(TwoDesigns());
    const struct {
        int tab;
        const char* graph;
    } graphs[] = {{0, "spl"}, {1, "excursion"}, {4, "max-power"}, {6, "impedance"}};
    for (const auto& g : graphs) {
        QTest::mouseClick(window->Graphs(), Qt::LeftButton, {}, window->Graphs()->tabRect(g.tab).center());
        QString error;
        const std::string mine = Path(std::string("studio-") + g.graph + ".png");
        ASSERT_TRUE(window->Export(QStringLiteral("picture"), QString::fromStdString(mine), error))
            << g.graph << error.toStdString();
        const std::string theirs = Path(std::string("plot-") + g.graph + ".png");
        const CommandRun run = Plot(PlotArguments(g.graph, TwoDesigns(), theirs));
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const QImage a(QString::fromStdString(mine)), b(QString::fromStdString(theirs));
        ASSERT_FALSE(a.isNull());
        EXPECT_EQ(a.size(), QSize(1200, 800));
        EXPECT_TRUE(a == b) << g.graph;

        const std::string table = Path(std::string("studio-") + g.graph + ".csv");
        ASSERT_TRUE(window->Export(QStringLiteral("table"), QString::fromStdString(table), error)) << error.toStdString();
        const CommandRun csv = Plot(PlotArguments(g.graph, TwoDesigns(), "-"));
        ASSERT_EQ(csv.exitCode, 0) << csv.err;
        EXPECT_EQ(Read(table), csv.out) << g.graph;
    }
    // The same picture as vectors, byte for byte.
    QString error;
    ASSERT_TRUE(window->Export(QStringLiteral("picture"), QString::fromStdString(Path("studio.svg")), error))
        << error.toStdString();
    ASSERT_EQ(Plot(PlotArguments("impedance", TwoDesigns(), Path("plot.svg"))).exitCode, 0);
    EXPECT_EQ(Read(Path("studio.svg")), Read(Path("plot.svg")));
    EXPECT_NE(Read(Path("studio.svg")).find("<svg"), std::string::npos);

    // The curve files hold the selected design.
    window->Document().SetCurrent(1);
    for (const char* kind : {"frd", "zma"}) {
        const std::string mine = Path(std::string("studio.") + kind);
        QString error;
        ASSERT_TRUE(window->Export(QString::fromLatin1(kind), QString::fromStdString(mine), error)) << error.toStdString();
        const std::string theirs = Path(std::string("plot.") + kind);
        const CommandRun run = Plot({std::string(kind) == "frd" ? "spl" : "impedance", "--design",
                                     DesignArgument(TwoDesigns()[1]), "-o", theirs});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(Read(mine), Read(theirs)) << kind;
        EXPECT_FALSE(Read(mine).empty());
    }
}

TEST_F(StudioTest, TheBoxPanelAndItsFilesAreZundaBoxsOwn)
{
    window->Document().Reset(TwoDesigns());
    const std::vector<std::string> arguments{"zunda-box", "--db", Path("data.z20"), "--driver", "ALPHA 8", "--box",
                                             "vented", "--vb", "30", "--fb", "38", "--sb", "24"};
    std::ostringstream out, err;
    ASSERT_EQ(RunZundaBox(arguments, out, err), 0) << err.str();
    QTRY_COMPARE(window->Box()->Report(), QString::fromStdString(out.str() + err.str()));
    EXPECT_FALSE(window->Box()->Drawing().isNull());
    EXPECT_NE(out.str().find("30"), std::string::npos);

    for (const char* extension : {"svg", "scad", "csv", "dxf"}) {
        const std::string mine = Path(std::string("studio-box.") + extension);
        const std::string theirs = Path(std::string("box.") + extension);
        QString error;
        ASSERT_TRUE(window->Export(QStringLiteral("box"), QString::fromStdString(mine), error)) << error.toStdString();
        std::ostringstream o, e;
        std::vector<std::string> withOutput = arguments;
        withOutput.insert(withOutput.end(), {"-o", theirs});
        ASSERT_EQ(RunZundaBox(withOutput, o, e), 0);
        if (std::string(extension) == "dxf") {
            // dxflib writes a handle of its own that differs from run to run in the
            // dimension style; the drawing itself, the entities, is the same.
            const auto Entities = [](const std::string& text) {
                const std::size_t start = text.find("ENTITIES");
                return start == std::string::npos ? std::string() : text.substr(start, text.find("ENDSEC", start) - start);
            };
            EXPECT_FALSE(Entities(Read(mine)).empty());
            EXPECT_EQ(Entities(Read(mine)), Entities(Read(theirs)));
        } else
            EXPECT_EQ(Read(mine), Read(theirs)) << extension;
    }
    // The other design is a closed box of its own.
    window->Document().SetCurrent(1);
    // Waits for the closed box's own report: the vented one may hold a 12 of its own.
    QTRY_VERIFY(window->Box()->Report().contains(QLatin1String("Closed box")));
    EXPECT_TRUE(window->Box()->Report().contains(QLatin1String("12.00 l")));
    EXPECT_FALSE(window->Box()->Report().contains(QLatin1String("vent")));
}

TEST_F(StudioTest, AnExtendedValueIsSavedThroughTheStoreButNeverWhileZundaRuns)
{
    window->Document().Reset(TwoDesigns());
    QLineEdit* bl = window->Drivers()->ExtraField(Extra::Bl);
    ASSERT_TRUE(bl->isEnabled());
    const std::string before = Read(Path("data.z20-extra.csv"));
    {
        // A Zunda running on the database holds its lock.
        files::DatabaseLock running;
        ASSERT_TRUE(running.AcquireForSession(Path("data.z20"), 0));
        bl->setFocus();
        QTest::keyClicks(bl, QStringLiteral("7") + QLocale().decimalPoint() + QStringLiteral("5"));
        QTest::keyClick(bl, Qt::Key_Return);
        EXPECT_EQ(Read(Path("data.z20-extra.csv")), before);
        EXPECT_TRUE(bl->text().isEmpty());
        EXPECT_FALSE(store.ExtrasOf("ALPHA 8")[Extra::Bl]);
    }
    bl->setFocus();
    QTest::keyClicks(bl, QStringLiteral("7") + QLocale().decimalPoint() + QStringLiteral("5"));
    QTest::keyClick(bl, Qt::Key_Return);
    EXPECT_EQ(store.ExtrasOf("ALPHA 8")[Extra::Bl], std::optional<float>(7.5f));
    const std::string after = Read(Path("data.z20-extra.csv"));
    EXPECT_NE(after.find("7.5"), std::string::npos) << after;
    // Read again from the file, as zunda-db and zunda-plot read it.
    DriverStore again;
    std::string error;
    ASSERT_TRUE(again.Open(Path("data.z20"), error)) << error;
    EXPECT_EQ(again.ExtrasOf("ALPHA 8")[Extra::Bl], std::optional<float>(7.5f));
    EXPECT_EQ(again.ExtrasOf("ALPHA 8")[Extra::Qes], std::optional<float>(0.42f));

    // What is no number is refused and the value stays.
    QTest::keyClick(bl, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(bl, QStringLiteral("lots"));
    QTest::keyClick(bl, Qt::Key_Return);
    EXPECT_EQ(Read(Path("data.z20-extra.csv")), after);
}

TEST_F(StudioTest, F5ReadsWhatZundaDbWroteSince)
{
    window->Document().Reset(TwoDesigns());
    const int before = window->Drivers()->List()->count();
    // Another program changes a driver's extended value: after F5 the impedance follows it.
    std::ofstream(Path("data.z20-extra.csv"), std::ios::binary) << "name,Qes,Qms,Re,Le\nALPHA 8,0.5,4.1,5.8,0.6\n";
    const double oldPeak = window->Worked()[0].result.impedance.empty() ? 0 : std::abs(window->Worked()[0].result.impedance[0]);
    QTest::keyClick(window.get(), Qt::Key_F5);
    EXPECT_EQ(window->Drivers()->List()->count(), before);
    EXPECT_EQ(window->Drivers()->ExtraField(Extra::Qes)->text(), QStringLiteral("0") + QLocale().decimalPoint() + QStringLiteral("5"));
    ASSERT_FALSE(window->Worked()[0].result.impedance.empty());
    EXPECT_NE(std::abs(window->Worked()[0].result.impedance[0]), oldPeak);
}

TEST_F(StudioTest, ADriverNamedByItsSourcesFullNameIsTheOneZundaPlotFinds)
{
    StudioDesign design = TwoDesigns()[0];
    design.driver = "alphaphon studio woofer 8";
    window->Document().Reset({design});
    ASSERT_TRUE(window->Worked()[0].ok) << window->Worked()[0].problem;
    EXPECT_EQ(window->Worked()[0].result.driverName, "ALPHA 8");
    const CommandRun run = Plot({"spl", "--design", DesignArgument(design), "-o", "-"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto rows = CsvRows(run.out);
    ASSERT_EQ(rows.size(), 202u);
    for (std::size_t i = 0; i < 200; ++i)
        EXPECT_EQ(window->Worked()[0].result.points[i].spl, Cell(rows[2 + i][2])) << i;
}

// Nothing the studio writes goes over the database or a file beside it, whether named as
// it is or through a link with the export's own extension; each is refused, said, and the
// store stays byte for byte.
TEST_F(StudioTest, NoProjectOrExportGoesOverTheStore)
{
    window->Document().Reset(TwoDesigns());
    const std::string files[] = {Path("data.z20"), Path("data.z20-extra.csv"), Path("data.z20-names.csv")};
    std::vector<std::string> before;
    for (const std::string& file : files)
        before.push_back(Read(file));
    const struct {
        const char* kind; ///< an export, or "project" for a save
        const char* link; ///< a link to the database with the name such a file would have
    } writes[] = {{"picture", "graph.png"}, {"table", "graph.csv"}, {"frd", "curve.frd"},
                  {"zma", "curve.zma"},     {"box", "box.svg"},     {"project", "designs.zsp"}};
    for (const auto& write : writes) {
        ASSERT_EQ(symlink(Path("data.z20").c_str(), Path(write.link).c_str()), 0);
        std::vector<std::string> targets(std::begin(files), std::end(files));
        targets.push_back(Path(write.link));
        for (const std::string& target : targets) {
            QString error;
            const QString path = QString::fromStdString(target);
            const bool written = std::string_view(write.kind) == "project" ? window->SaveProject(path, error)
                                                                          : window->Export(write.kind, path, error);
            EXPECT_FALSE(written) << write.kind << " over " << target;
            EXPECT_TRUE(error.startsWith(QStringLiteral("refusing to write "))) << error.toStdString();
        }
    }
    for (std::size_t i = 0; i < std::size(files); ++i)
        EXPECT_EQ(Read(files[i]), before[i]) << files[i];
}
