// Projects: saved and opened again exactly, drawn by zunda-plot as they are, refused when
// they are not projects, remembered, and asked about at close only when changed.

#include "StudioFixture.h"

#include "studio/DesignEditor.h"
#include "studio/Project.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sys/stat.h>

namespace {

/// Answers the next message box with the button, and only that one; records its text.
/// Polls, because the box runs its own event loop; stops when it goes out of scope.
struct Answerer {
    QString text;
    int boxes = 0;
    QTimer timer;
};

std::unique_ptr<Answerer> AnswerBoxes(QMessageBox::StandardButton button)
{
    auto seen = std::make_unique<Answerer>();
    Answerer* answerer = seen.get();
    seen->timer.setInterval(10);
    QObject::connect(&seen->timer, &QTimer::timeout, [answerer, button] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        ++answerer->boxes;
        answerer->text = box->text();
        answerer->timer.stop();
        QTest::mouseClick(box->button(button), Qt::LeftButton);
    });
    seen->timer.start();
    return seen;
}

std::vector<StudioDesign> SampleDesigns()
{
    StudioDesign closed = NewDesign(0);
    closed.driver = "BETA 10";
    closed.settings = {{"box", "closed"}, {"vb", "22.5"},         {"qa", "5"},         {"voltage", "2.83"},
                       {"space", "quarter"}, {"highpass", "18:0.5"}, {"highpass", "25"}};
    StudioDesign vented = NewDesign(1);
    vented.driver = "ALPHA 8";
    vented.label = "ported, \"quoted\" ü";
    vented.colour = QColor(12, 34, 56);
    vented.settings = {{"box", "vented"}, {"vb", "40"}, {"fb", "32"}, {"vent-diameter", "7.5"}, {"vents", "2"},
                       {"ql", "7"}, {"vent-limit", "20"}, {"power", "10"}, {"drive-into", "re"},
                       {"electrical", "full"}, {"lt", "40:0.9:25:0.707"}, {"room", "5x4x2.5"}};
    return {closed, vented};
}

} // namespace

TEST_F(StudioTest, AProjectSavedAndOpenedGivesTheSameDesignsAndZundaPlotDrawsThem)
{
    window->Document().Reset(SampleDesigns());
    QString error;
    const QString path = QString::fromStdString(Path("two.zstudio"));
    ASSERT_TRUE(window->SaveProject(path, error)) << error.toStdString();
    const std::string text = Read(path.toStdString());
    EXPECT_NE(text.find("\"version\": 1"), std::string::npos) << text;
    EXPECT_NE(text.find("\"vent-diameter\": \"7.5\""), std::string::npos) << text;

    auto other = OpenWindow();
    ASSERT_TRUE(other->OpenProject(path, error)) << error.toStdString();
    EXPECT_EQ(other->Document().Designs(), SampleDesigns());
    EXPECT_FALSE(other->Document().Modified());
    EXPECT_EQ(other->RecentProjects().front(), QFileInfo(path).absoluteFilePath());
    // Saved again untouched, byte for byte the same file.
    const QString again = QString::fromStdString(Path("again.zstudio"));
    ASSERT_TRUE(other->SaveProject(again, error));
    EXPECT_EQ(Read(again.toStdString()), text);
    // The editor shows what was saved, and reports no edit for it.
    other->Document().SetCurrent(1);
    EXPECT_FALSE(other->Document().Modified());
    other->close();

    // Each design of the project is a --design for zunda-plot as it is (where its texts
    // hold no comma).
    std::vector<StudioDesign> designs = SampleDesigns();
    designs[1].label = "ported";
    for (const StudioDesign& d : designs) {
        const CommandRun run = Plot({"spl", "--design", DesignArgument(d), "-o", "-"});
        EXPECT_EQ(run.exitCode, 0) << DesignArgument(d) << run.err;
    }
}

TEST_F(StudioTest, WhatIsNoProjectIsRefusedAndTheDesignsStay)
{
    const std::vector<StudioDesign> before = window->Document().Designs();
    const struct {
        const char* name;
        std::string text;
        const char* problem;
    } cases[] = {
        {"empty", "", "not a project file"},
        {"other", "{\"format\": \"something\", \"version\": 1}", "not a zunda-studio project"},
        {"newer", "{\"format\": \"zunda-studio project\", \"version\": 2, \"designs\": []}", "newer"},
        {"none", "{\"format\": \"zunda-studio project\", \"version\": 1, \"designs\": []}", "1 to 8 designs"},
        {"bad", "{\"format\": \"zunda-studio project\", \"version\": 1, \"designs\": "
                "[{\"settings\": {\"box\": \"vented\", \"vb\": \"40\"}}]}", "tuning"},
        {"key", "{\"format\": \"zunda-studio project\", \"version\": 1, \"designs\": "
                "[{\"settings\": {\"vb\": \"40\", \"rm\": \"-rf\"}}]}", "unknown setting"},
    };
    for (const auto& c : cases) {
        std::ofstream(Path(c.name), std::ios::binary) << c.text;
        QString error;
        EXPECT_FALSE(window->OpenProject(QString::fromStdString(Path(c.name)), error)) << c.name;
        EXPECT_TRUE(error.contains(QLatin1String(c.problem))) << c.name << ": " << error.toStdString();
        EXPECT_EQ(window->Document().Designs(), before) << c.name;
    }
    // A directory and a FIFO are no files to read; neither blocks.
    std::filesystem::create_directory(Path("folder"));
    ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
    for (const char* name : {"folder", "fifo", "missing"}) {
        QString error;
        EXPECT_FALSE(window->OpenProject(QString::fromStdString(Path(name)), error)) << name;
    }
    // Nor one too large.
    std::ofstream(Path("large"), std::ios::binary) << std::string(maxProjectBytes + 1, ' ');
    QString error;
    EXPECT_FALSE(window->OpenProject(QString::fromStdString(Path("large")), error));
    EXPECT_TRUE(error.contains(QLatin1String("too large"))) << error.toStdString();
}

TEST_F(StudioTest, AnUntouchedWindowClosesWithoutAQuestionAndAChangedOneAsks)
{
    auto seen = AnswerBoxes(QMessageBox::Cancel);
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_TRUE(window->close());
    QTest::qWait(30);
    EXPECT_EQ(seen->boxes, 0);

    window = OpenWindow();
    Action(*window, "addDesign")->trigger();
    ASSERT_TRUE(window->Document().Modified());
    EXPECT_TRUE(window->isWindowModified());
    EXPECT_FALSE(window->close());
    EXPECT_EQ(seen->boxes, 1);
    EXPECT_TRUE(window->isVisible());

    auto discard = AnswerBoxes(QMessageBox::Discard);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(discard->boxes, 1);
    EXPECT_FALSE(discard->text.isEmpty());

    // Undone back to where it was opened, nothing is left to ask about.
    window = OpenWindow();
    Action(*window, "addDesign")->trigger();
    Action(*window, "undo")->trigger();
    auto none = AnswerBoxes(QMessageBox::Cancel);
    EXPECT_TRUE(window->close());
    QTest::qWait(30);
    EXPECT_EQ(none->boxes, 0);
}

TEST_F(StudioTest, SavingGoesThroughTheSafeReplaceAndKeepsTheOldFileOnFailure)
{
    QString error;
    const std::string path = Path("kept.zstudio");
    ASSERT_TRUE(window->SaveProject(QString::fromStdString(path), error));
    const std::string old = Read(path);
    Action(*window, "addDesign")->trigger();
    // A file whose mode grants write to nobody is never replaced, whoever saves: the save
    // fails, the old file stays and the changes stay unsaved.
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    EXPECT_FALSE(window->SaveProject(QString::fromStdString(path), error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Read(path), old);
    EXPECT_TRUE(window->Document().Modified());
    ASSERT_EQ(chmod(path.c_str(), 0644), 0);
    ASSERT_TRUE(window->SaveProject(QString::fromStdString(path), error)) << error.toStdString();
    EXPECT_NE(Read(path), old);
    EXPECT_FALSE(window->Document().Modified());
}

TEST_F(StudioTest, ALabelFromAProjectIsShownAsTextNeverAsMarkup)
{
    StudioDesign design = NewDesign(0);
    design.label = "<b>bold</b> <img src=\"/etc/passwd\">";
    window->Document().Reset({design});
    // No driver yet: the notes name the design by its label.
    const QLabel* notes = nullptr;
    for (const QLabel* label : window->findChildren<QLabel*>())
        if (label->text().contains(QLatin1String("<b>bold</b>")))
            notes = label;
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->textFormat(), Qt::PlainText);
    EXPECT_EQ(window->Readout()->textFormat(), Qt::PlainText);
}
