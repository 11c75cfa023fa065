// The window through real events: choosing a driver, editing, the list of designs, the
// graphs, and what the plot holds against zunda-plot's own table and picture.

#include "StudioFixture.h"

#include "cli/plot/EngineGraphs.h"
#include "studio/DesignEditor.h"
#include "studio/DriverPanel.h"
#include "studio/PlotView.h"
#include "studio/Project.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <cmath>
#include <map>
#include <functional>

namespace {

/// The editor's text in the language the window speaks.
QString Shown(const char* english)
{
    return QCoreApplication::translate("DesignEditor", english);
}

/// The spin box of the editor with that accessible name (in English).
QDoubleSpinBox* Spin(StudioWindow& w, const char* name)
{
    for (QDoubleSpinBox* spin : w.Editor()->findChildren<QDoubleSpinBox*>())
        if (spin->accessibleName() == Shown(name))
            return spin;
    return nullptr;
}

QCheckBox* Check(StudioWindow& w, const char* name)
{
    for (QCheckBox* check : w.Editor()->findChildren<QCheckBox*>())
        if (check->accessibleName() == Shown(name))
            return check;
    return nullptr;
}

/// Clicks a check box on its box, where a click toggles it (the row beside its text does
/// not).
void Toggle(QCheckBox* check)
{
    ASSERT_NE(check, nullptr);
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(check->height() / 2, check->height() / 2));
}

QComboBox* Combo(StudioWindow& w, const char* name)
{
    for (QComboBox* combo : w.Editor()->findChildren<QComboBox*>())
        if (combo->accessibleName() == Shown(name))
            return combo;
    return nullptr;
}

/// Types a new value into a spin box as a user does: all of it selected, the number typed
/// in the desktop's notation, Enter.
void TypeValue(QAbstractSpinBox* spin, const QString& text)
{
    spin->setFocus();
    QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(spin, text);
    QTest::keyClick(spin, Qt::Key_Return);
}

/// Clicks the visible driver of that name in the chooser.
void ClickDriver(StudioWindow& w, const QString& name)
{
    QListWidget* list = w.Drivers()->List();
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->data(Qt::UserRole).toString() == name) {
            list->scrollToItem(list->item(i));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(i)).center());
            return;
        }
    ADD_FAILURE() << "no driver " << name.toStdString();
}

QStringList Visible(QListWidget* list)
{
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        if (!list->item(i)->isHidden())
            names << list->item(i)->data(Qt::UserRole).toString();
    return names;
}

/// The vented box of the tests, set through the editor's fields.
void MakeVented(StudioWindow& w)
{
    QComboBox* box = Combo(w, "Box type");
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Down);
    TypeValue(Spin(w, "Net volume in litres"), QStringLiteral("40"));
    TypeValue(Spin(w, "Tuning frequency in Hz"), QStringLiteral("32"));
}

} // namespace

TEST_F(StudioTest, SearchNarrowsOverNamesAndSourceNamesAndAClickChoosesTheDriver)
{
    QLineEdit* search = window->Drivers()->SearchField();
    search->setFocus();
    struct {
        const char* typed;
        QStringList shown;
    } cases[] = {{"", {"ALPHA 8", "BETA 10", "delta 5", "ZETA HIGHQ"}}, // sorted, letter case aside
                 {"eta", {"BETA 10", "ZETA HIGHQ"}},
                 {"studio woof", {"ALPHA 8"}},  // only in the source's full name
                 {"HIGHq", {"ZETA HIGHQ"}},
                 {"nothing like it", {}}};
    for (const auto& c : cases) {
        QTest::keyClick(search, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(search, Qt::Key_Backspace);
        QTest::keyClicks(search, QString::fromLatin1(c.typed));
        EXPECT_EQ(Visible(window->Drivers()->List()), c.shown) << c.typed;
    }
    QTest::keyClick(search, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(search, QStringLiteral("alpha"));
    ClickDriver(*window, QStringLiteral("ALPHA 8"));
    EXPECT_EQ(window->Document().Designs()[0].driver, "ALPHA 8");
    EXPECT_TRUE(window->Worked()[0].ok) << window->Worked()[0].problem;
    ASSERT_EQ(window->Plot()->Curves().size(), 1u);
    // The driver's values and its extended ones are shown, in the desktop's notation.
    const QString decimal = QLocale().decimalPoint();
    EXPECT_TRUE(window->Drivers()->Values()->text().contains(QStringLiteral("Qts 0") + decimal + QStringLiteral("38")))
        << window->Drivers()->Values()->text().toStdString();
    EXPECT_EQ(window->Drivers()->ExtraField(Extra::Qms)->text(), QStringLiteral("4") + decimal + QStringLiteral("1"));
}

TEST_F(StudioTest, ThePlottedPointsOfEveryGraphAreTheEnginesTable)
{
    const struct {
        const char* box;
        std::function<void(StudioWindow&)> edit;
        const char* argument;
    } cases[] = {
        {"vented",
         [](StudioWindow& w) {
             MakeVented(w);
             TypeValue(Spin(w, "Drive"), QStringLiteral("10"));
         },
         "driver=ALPHA 8,box=vented,vb=40,fb=32,power=10"},
        {"closed with a high-pass",
         [](StudioWindow& w) {
             TypeValue(Spin(w, "Net volume in litres"), QStringLiteral("15"));
             Toggle(Check(w, "First high-pass filter"));
             TypeValue(Spin(w, "First high-pass frequency in Hz"), QStringLiteral("25"));
         },
         "driver=ALPHA 8,box=closed,vb=15,power=1,highpass=25:0.707"},
        {"closed, absorbing, in a corner, watts into Re, the coil's inductance left out",
         [](StudioWindow& w) {
             Toggle(Check(w, "Absorption losses of a closed box"));
             TypeValue(Spin(w, "Absorption Q"), QStringLiteral("5"));
             QComboBox* space = Combo(w, "Radiation space");
             space->setFocus();
             QTest::keyClick(space, Qt::Key_End);
             QComboBox* drive = Combo(w, "Drive given as");
             drive->setFocus();
             QTest::keyClick(drive, Qt::Key_End);
         },
         "driver=ALPHA 8,box=closed,vb=20,qa=5,power=1,drive-into=re,space=eighth"},
        {"passive radiator",
         [](StudioWindow& w) {
             QComboBox* box = Combo(w, "Box type");
             box->setFocus();
             for (int i = 0; i < 3; ++i) // closed, vented, free air, passive radiator
                 QTest::keyClick(box, Qt::Key_Down);
             TypeValue(Spin(w, "Net volume in litres"), QStringLiteral("30"));
             QLineEdit* more = w.Editor()->MoreField();
             more->setFocus();
             QTest::keyClicks(more, QStringLiteral("pr-sd=350,pr-mms=120,pr-fs=20"));
             QTest::keyClick(more, Qt::Key_Return);
         },
         "driver=ALPHA 8,box=passive-radiator,vb=30,power=1,pr-sd=350,pr-mms=120,pr-fs=20"},
        {"4th-order bandpass, the starting design",
         [](StudioWindow& w) {
             QComboBox* box = Combo(w, "Box type");
             box->setFocus();
             for (int i = 0; i < 4; ++i)
                 QTest::keyClick(box, Qt::Key_Down);
         },
         "driver=ALPHA 8,box=bandpass4,power=1"},
        {"free air",
         [](StudioWindow& w) {
             QComboBox* box = Combo(w, "Box type");
             box->setFocus();
             QTest::keyClick(box, Qt::Key_Down);
             QTest::keyClick(box, Qt::Key_Down);
         },
         "driver=ALPHA 8,box=free-air,power=1"},
    };
    for (const auto& c : cases) {
        window->Document().Reset({});
        ClickDriver(*window, QStringLiteral("ALPHA 8"));
        c.edit(*window);
        const StudioDesign& design = window->Document().Designs()[0];
        ASSERT_EQ(DesignArgument(design), c.argument) << c.box;
        QTabBar* tabs = window->Graphs();
        if (design.Setting("box") == std::optional<std::string>("free-air")) {
            // zunda-plot draws nothing but the impedance of a driver in free air; neither
            // does the studio.
            EXPECT_EQ(Plot({"spl", "--design", DesignArgument(design), "-o", "-"}).exitCode, 2);
            for (int tab = 0; tab < 6; ++tab) {
                QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
                EXPECT_TRUE(window->Plot()->Curves().empty()) << tab;
            }
        } else {
            const CommandRun run = Plot({"spl", "--design", DesignArgument(design), "-o", "-"});
            ASSERT_EQ(run.exitCode, 0) << run.err;
            const auto rows = CsvRows(run.out);
            ASSERT_EQ(rows.size(), 2u + 200u) << c.box;
            // design,f_Hz,spl_dB,excursion_mm,vent_speed_m_s,group_delay_ms,max_power_W,max_spl_dB
            const struct {
                int tab;
                int column;
            } graphs[] = {{0, 2}, {1, 3}, {2, 4}, {3, 7}, {4, 6}, {5, 5}};
            for (const auto& g : graphs) {
                QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(g.tab).center());
                ASSERT_EQ(tabs->currentIndex(), g.tab);
                const auto& curves = window->Plot()->Curves();
                ASSERT_EQ(curves.size(), 1u) << c.box;
                ASSERT_EQ(curves[0].f.size(), 200u);
                for (std::size_t i = 0; i < 200; ++i) {
                    EXPECT_EQ(curves[0].f[i], Cell(rows[2 + i][1])) << c.box << " " << g.tab << " row " << i;
                    const double expected = Cell(rows[2 + i][std::size_t(g.column)]);
                    if (std::isnan(expected))
                        EXPECT_TRUE(std::isnan(curves[0].value[i])) << c.box << " " << g.tab << " row " << i;
                    else
                        EXPECT_EQ(curves[0].value[i], expected) << c.box << " " << g.tab << " row " << i;
                }
            }
        }
        // The impedance graph holds zunda-plot's impedance table.
        QTest::keyClick(window.get(), Qt::Key_7, Qt::ControlModifier);
        ASSERT_EQ(tabs->currentIndex(), 6);
        const CommandRun impedance = Plot({"impedance", "--design", DesignArgument(design), "-o", "-"});
        ASSERT_EQ(impedance.exitCode, 0) << impedance.err;
        const auto zrows = CsvRows(impedance.out);
        ASSERT_EQ(zrows.size(), 2u + 200u);
        ASSERT_EQ(window->Plot()->Curves().size(), 1u);
        for (std::size_t i = 0; i < 200; ++i)
            EXPECT_NEAR(window->Plot()->Curves()[0].value[i], Cell(zrows[2 + i][2]), 1e-12 * Cell(zrows[2 + i][2]))
                << c.box;
    }
}

TEST_F(StudioTest, TheGraphsMarkF3AndTheLimitsAndTheCursorReadsEveryDesign)
{
    ClickDriver(*window, QStringLiteral("BETA 10"));
    MakeVented(*window);
    QTest::keyClick(window.get(), Qt::Key_D, Qt::ControlModifier);
    ASSERT_EQ(window->Document().Designs().size(), 2u);
    ClickDriver(*window, QStringLiteral("ALPHA 8"));
    const struct {
        int key;
        std::optional<double> limit; ///< of the first design
    } graphs[] = {{Qt::Key_1, std::nullopt}, {Qt::Key_2, 4.0}, {Qt::Key_3, 17.0}, {Qt::Key_5, 60.0}};
    for (const auto& g : graphs) {
        QTest::keyClick(window.get(), Qt::Key(g.key), Qt::ControlModifier);
        const auto& curves = window->Plot()->Curves();
        ASSERT_EQ(curves.size(), 2u);
        EXPECT_EQ(curves[0].limit, g.limit);
        EXPECT_EQ(curves[0].f3, window->Worked()[0].result.cutoffs.f3);
        EXPECT_TRUE(std::isfinite(curves[0].f3));
    }
    // The excursion limit of the second design is its own driver's Xmax.
    QTest::keyClick(window.get(), Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(window->Plot()->Curves()[1].limit, std::optional<double>(3.5f));

    // The cursor over 100 Hz reads the frequency and both designs' values there.
    PlotView* plot = window->Plot();
    const QPointF at(plot->XOf(100), plot->PlotArea().center().y());
    QMouseEvent move(QEvent::MouseMove, at, plot->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(plot, &move);
    ASSERT_TRUE(plot->CursorFrequency());
    EXPECT_NEAR(*plot->CursorFrequency(), 100, 1.0);
    const QString readout = window->Readout()->text();
    EXPECT_TRUE(readout.startsWith(QStringLiteral("f = ")) || readout.startsWith(QStringLiteral("f ="))) << readout.toStdString();
    for (const PlotCurve& c : plot->Curves())
        EXPECT_TRUE(readout.contains(c.label)) << readout.toStdString();

    // Without a mouse: Home, End and the arrows walk the sweep's points.
    plot->setFocus();
    const std::vector<double>& f = plot->Curves()[0].f;
    const struct {
        Qt::Key key;
        double frequency;
    } steps[] = {{Qt::Key_Home, f.front()}, {Qt::Key_Right, f[1]}, {Qt::Key_Right, f[2]}, {Qt::Key_Left, f[1]},
                 {Qt::Key_Left, f[0]}, {Qt::Key_Left, f[0]}, {Qt::Key_End, f.back()}, {Qt::Key_Right, f.back()}};
    for (const auto& step : steps) {
        QTest::keyClick(plot, step.key);
        ASSERT_TRUE(plot->CursorFrequency());
        EXPECT_EQ(*plot->CursorFrequency(), step.frequency);
        EXPECT_EQ(window->Readout()->text(), plot->ReadoutText());
    }
}

TEST_F(StudioTest, DesignsAreAddedDuplicatedRenamedColouredRemovedUpToEight)
{
    auto* tools = window->findChild<QToolBar*>(QStringLiteral("designTools"));
    QWidget* add = tools->widgetForAction(Action(*window, "addDesign"));
    ASSERT_NE(add, nullptr);
    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_EQ(window->Document().Designs().size(), 2u);
    EXPECT_EQ(window->Document().Current(), 1);
    EXPECT_EQ(window->Document().Designs()[1].colour, PlaceColour(1));

    TypeValue(Spin(*window, "Net volume in litres"), QStringLiteral("33"));
    QTest::keyClick(window.get(), Qt::Key_D, Qt::ControlModifier);
    ASSERT_EQ(window->Document().Designs().size(), 3u);
    EXPECT_EQ(window->Document().Designs()[2].settings, window->Document().Designs()[1].settings);
    EXPECT_EQ(window->Document().Current(), 2);

    // F2 puts the focus on the name; the name typed is the design's.
    QTest::keyClick(window.get(), Qt::Key_F2);
    QLineEdit* name = window->Editor()->LabelField();
    ASSERT_TRUE(name->hasFocus());
    QTest::keyClicks(name, QStringLiteral("big box"));
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(window->Document().Designs()[2].label, "big box");
    EXPECT_EQ(window->DesignList()->item(2)->text(),
              QCoreApplication::translate("StudioWindow", "%1 (no driver)").arg(QStringLiteral("big box")));

    Action(*window, "colour8")->trigger();
    EXPECT_EQ(window->Document().Designs()[2].colour, PlaceColour(7));

    for (int i = 0; i < 10; ++i)
        QTest::keyClick(window.get(), Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(window->Document().Designs().size(), std::size_t(maxDesigns));

    // Ctrl+PgUp walks the list; Ctrl+Del removes the selected one, never the last.
    window->Document().SetCurrent(2);
    QTest::keyClick(window.get(), Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(window->Document().Current(), 1);
    EXPECT_EQ(window->DesignList()->currentRow(), 1);
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(window.get(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(window->Document().Designs().size(), 1u);
}

TEST_F(StudioTest, EditsUndoAndRedoAsOneStepEach)
{
    const std::vector<StudioDesign> start = window->Document().Designs();
    ClickDriver(*window, QStringLiteral("BETA 10"));
    QDoubleSpinBox* vb = Spin(*window, "Net volume in litres");
    TypeValue(vb, QStringLiteral("45"));
    EXPECT_EQ(window->Document().Designs()[0].Setting("vb"), std::optional<std::string>("45"));
    const double f3At45 = window->Worked()[0].result.cutoffs.f3;
    // Three presses of the arrow key are one step.
    QTest::keyClick(vb, Qt::Key_Up);
    QTest::keyClick(vb, Qt::Key_Up);
    QTest::keyClick(vb, Qt::Key_Up);
    EXPECT_EQ(window->Document().Designs()[0].Setting("vb"), std::optional<std::string>("48"));
    const double f3At48 = window->Worked()[0].result.cutoffs.f3;
    EXPECT_NE(f3At48, f3At45);

    Action(*window, "colour3")->trigger();
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier); // the colour
    EXPECT_EQ(window->Document().Designs()[0].colour, PlaceColour(0));
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier); // the arrows and the typing
    EXPECT_EQ(window->Document().Designs()[0].Setting("vb"), std::optional<std::string>("20"));
    EXPECT_EQ(vb->value(), 20.0);
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier); // the driver
    EXPECT_EQ(window->Document().Designs(), start);
    EXPECT_FALSE(window->Document().Modified());
    QTest::keyClick(window.get(), Qt::Key_Y, Qt::ControlModifier);
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(window->Document().Designs()[0].driver, "BETA 10");
    EXPECT_EQ(window->Document().Designs()[0].Setting("vb"), std::optional<std::string>("48"));
    EXPECT_EQ(window->Worked()[0].result.cutoffs.f3, f3At48);
    EXPECT_EQ(vb->value(), 48.0);
}

TEST_F(StudioTest, EveryActionHasItsOwnShortcutAndEveryControlAName)
{
    QSet<QString> keys;
    for (QAction* action : window->findChildren<QAction*>()) {
        if (action->objectName().isEmpty() || action->objectName().startsWith(QLatin1String("qt_"))
            || action->objectName().startsWith(QLatin1String("_q_")))
            continue;
        ASSERT_FALSE(action->shortcut().isEmpty()) << action->objectName().toStdString();
        for (const QKeySequence& key : action->shortcuts()) {
            EXPECT_FALSE(keys.contains(key.toString())) << key.toString().toStdString();
            keys.insert(key.toString());
        }
    }
    EXPECT_GE(keys.size(), 30);
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QAbstractSpinBox*>(w)
            || qobject_cast<QComboBox*>(w) || qobject_cast<QListWidget*>(w) || qobject_cast<QTabBar*>(w)
            || (qobject_cast<QLineEdit*>(w) && !qobject_cast<QAbstractSpinBox*>(w->parentWidget())
                && !qobject_cast<QComboBox*>(w->parentWidget()));
        if (!control || w->objectName().startsWith(QLatin1String("qt_")) || !w->focusPolicy())
            continue;
        const auto* button = qobject_cast<QAbstractButton*>(w);
        EXPECT_FALSE(w->accessibleName().isEmpty() && (!button || button->text().isEmpty()))
            << w->metaObject()->className() << " " << w->objectName().toStdString();
    }
}

TEST_F(StudioTest, TheTabsAreZundaPlotsGraphsAndEachDrawsEveryDesignInItsColour)
{
    const auto rows = EngineGraphs();
    ASSERT_EQ(std::size_t(window->Graphs()->count()), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        QTest::mouseClick(window->Graphs(), Qt::LeftButton, {}, window->Graphs()->tabRect(int(i)).center());
        EXPECT_EQ(window->Plot()->Graph(), rows[i].graph) << rows[i].name;
    }
    // Two designs of ALPHA 8, whose extended values give its impedance too: each graph's
    // client area holds pixels of both colours, and of neither before a driver is chosen.
    window->Document().Reset({});
    QTest::mouseClick(window->Graphs(), Qt::LeftButton, {}, window->Graphs()->tabRect(0).center());
    const auto Count = [&](const QColor& colour) {
        const QImage image = window->Plot()->grab().toImage();
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixelColor(x, y) == colour;
        return n;
    };
    EXPECT_EQ(Count(PlaceColour(0)), 0);
    ClickDriver(*window, QStringLiteral("ALPHA 8"));
    MakeVented(*window);
    QTest::keyClick(window.get(), Qt::Key_D, Qt::ControlModifier);
    TypeValue(Spin(*window, "Net volume in litres"), QStringLiteral("15"));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        QTest::mouseClick(window->Graphs(), Qt::LeftButton, {}, window->Graphs()->tabRect(int(i)).center());
        EXPECT_GT(Count(PlaceColour(0)), 50) << rows[i].name;
        EXPECT_GT(Count(PlaceColour(1)), 50) << rows[i].name;
    }
}

TEST_F(StudioTest, RecentProjectsReopenFromTheMenuAndCtrlFFindsADriver)
{
    window->Document().Add(NewDesign(1));
    QString error;
    const QString path = QString::fromStdString(Path("recent.zstudio"));
    ASSERT_TRUE(window->SaveProject(path, error)) << error.toStdString();
    auto other = OpenWindow();
    QMenu* recent = nullptr;
    for (QMenu* menu : other->menuBar()->findChildren<QMenu*>())
        if (menu->title() == QCoreApplication::translate("StudioWindow", "Recent pro&jects"))
            recent = menu;
    ASSERT_NE(recent, nullptr);
    emit recent->aboutToShow();
    ASSERT_FALSE(recent->actions().isEmpty());
    EXPECT_TRUE(recent->actions().front()->text().endsWith(QFileInfo(path).absoluteFilePath()));
    recent->actions().front()->trigger();
    EXPECT_EQ(other->Document().Designs().size(), 2u);
    EXPECT_EQ(other->ProjectPath(), QFileInfo(path).absoluteFilePath());

    QTest::keyClick(other.get(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(other->Drivers()->SearchField()->hasFocus());
    QTest::keyClicks(other->Drivers()->SearchField(), QStringLiteral("zeta"));
    EXPECT_EQ(Visible(other->Drivers()->List()), QStringList{QStringLiteral("ZETA HIGHQ")});
    other->close();
}

TEST_F(StudioTest, TheMoreFieldTakesOnlyEngineSettingsTheOtherFieldsLeaveOpen)
{
    ClickDriver(*window, QStringLiteral("BETA 10"));
    const StudioDesign before = window->Document().Designs()[0];
    QLineEdit* more = window->Editor()->MoreField();
    for (const char* typed : {"vb=30", "frobnicate=1", "box", "label=x", "driver=ALPHA 8", "room=big"}) {
        more->setFocus();
        QTest::keyClick(more, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(more, QString::fromLatin1(typed));
        QTest::keyClick(more, Qt::Key_Return);
        EXPECT_EQ(window->Document().Designs()[0], before) << typed;
        EXPECT_FALSE(window->statusBar()->currentMessage().isEmpty()) << typed;
        window->statusBar()->clearMessage();
    }
    // A setting of the engine that no field sets goes in, and the curve is zunda-plot's.
    const double before100 = window->Worked()[0].result.points[100].spl;
    QTest::keyClick(more, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(more, QStringLiteral("room=5x4x2.5, temperature=30"));
    QTest::keyClick(more, Qt::Key_Return);
    const StudioDesign& design = window->Document().Designs()[0];
    EXPECT_EQ(design.Setting("room"), std::optional<std::string>("5x4x2.5"));
    EXPECT_EQ(design.Setting("temperature"), std::optional<std::string>("30"));
    EXPECT_NE(window->Worked()[0].result.points[100].spl, before100);
    const CommandRun run = Plot({"spl", "--design", DesignArgument(design), "-o", "-"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto rows = CsvRows(run.out);
    ASSERT_EQ(rows.size(), 202u);
    for (std::size_t i = 0; i < 200; ++i)
        EXPECT_EQ(window->Worked()[0].result.points[i].spl, Cell(rows[2 + i][2])) << i;
    // Shown again as it was typed, with what the fields hold beside it.
    window->Document().Add(NewDesign(1));
    window->Document().SetCurrent(0);
    EXPECT_EQ(more->text(), QStringLiteral("room=5x4x2.5,temperature=30"));
}

TEST_F(StudioTest, EveryMnemonicOfTheWindowIsItsOwn)
{
    // Alt and a letter reaches one control, in either language: the menu bar's titles, the
    // editor's and the driver panel's labels, boxes and buttons.
    std::map<QChar, QString> taken;
    const auto Take = [&](const QString& text) {
        const qsizetype at = text.indexOf(QLatin1Char('&'));
        if (at < 0 || at + 1 >= text.size() || text[at + 1] == QLatin1Char('&'))
            return;
        const QChar key = text[at + 1].toLower();
        EXPECT_EQ(taken.count(key), 0u) << "Alt+" << QString(key).toStdString() << ": " << text.toStdString()
                                         << " and " << (taken.count(key) ? taken[key].toStdString() : "");
        taken[key] = text;
    };
    for (QAction* action : window->menuBar()->actions())
        Take(action->text());
    for (int i = 0; i < window->Graphs()->count(); ++i)
        Take(window->Graphs()->tabText(i));
    for (QWidget* panel : {static_cast<QWidget*>(window->Editor()), static_cast<QWidget*>(window->Drivers())}) {
        for (QLabel* label : panel->findChildren<QLabel*>())
            Take(label->text());
        for (QAbstractButton* button : panel->findChildren<QAbstractButton*>())
            Take(button->text());
    }
    EXPECT_GE(taken.size(), 10u);
    // Within each menu, each item's letter is its own too.
    for (QMenu* menu : window->menuBar()->findChildren<QMenu*>()) {
        emit menu->aboutToShow();
        taken.clear();
        for (QAction* action : menu->actions())
            Take(action->text());
    }
}

TEST_F(StudioTest, TheNextWindowOpensWithThePanelsAsTheLastWasLeft)
{
    auto* boxDock = window->findChild<QDockWidget*>(QStringLiteral("boxDock"));
    ASSERT_NE(boxDock, nullptr);
    ASSERT_TRUE(boxDock->isVisible());
    boxDock->close();
    window->resize(window->minimumSizeHint().width() + 50, 700);
    const QSize left = window->size();
    ASSERT_TRUE(window->close());
    window = OpenWindow();
    EXPECT_FALSE(window->findChild<QDockWidget*>(QStringLiteral("boxDock"))->isVisible());
    EXPECT_EQ(window->size(), left);
}
