// The frame, its menu, the About box, exit, notices and the system-command filter.
#include "ProbeWindow.h"
#include "tests/support/ProgramFixture.h"

#include "platform/Canvas.h"
#include "platform/testing/Faults.h"
#include "resources/ProgramResources.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionTitleBar>

using platform::MessageBoxRecord;

namespace {

class ShellTest : public ProgramTest {
protected:
    // A database with one driver, so the start shows no message of its own.
    std::optional<std::string> DatabaseBytes() override { return RecordBytes("ARN-312-00/8"); }

    ProbeWindow* Open(std::int16_t id, const std::string& name)
    {
        auto* probe = new ProbeWindow(frame, id, &log, name);
        EXPECT_EQ(frame->CreateChild(probe), probe);
        return probe;
    }
    static QMdiSubWindow* Sub(platform::Window& window)
    {
        return qobject_cast<QMdiSubWindow*>(Widget(window));
    }
    std::vector<std::string> log;
    // Outlives every probe: the ones left open are destroyed with the program in TearDown.
    bool gone[4] = {false, false, false, false};
};

} // namespace

TEST_F(ShellTest, AboutBoxShowsFourLinesAnEmptyLineAndAClosingLine)
{
    ChooseMenu(cmAbout);
    ASSERT_EQ(boxes.size(), 1u);
    const MessageBoxRecord& box = boxes[0];
    EXPECT_EQ(box.owner, frame);
    EXPECT_EQ(U8(box.title), "Zunda v2.0");
    EXPECT_EQ(box.flags, platform::MB_ICONINFORMATION | platform::MB_OK);
    EXPECT_EQ(U8(box.text), "Zunda 2.0\nNávrh ozvučnic:\nuzavřený box\na bassreflex\n\nVolně k užití.");
}

TEST_F(ShellTest, FrameHasItsTitleGeometryAndCzechMenu)
{
    auto* window = static_cast<QMainWindow*>(Widget(*frame));
    EXPECT_EQ(window->windowTitle().toStdString(), "Zunda v2.0");
    EXPECT_EQ(window->frameGeometry().size(), QSize(850, 625));
    EXPECT_EQ(window->frameGeometry().topLeft(), QPoint(10, 10));
    EXPECT_FALSE(window->windowIcon().isNull());

    struct Entry {
        std::string text;
        std::vector<std::string> items;
    };
    const std::vector<Entry> expected = {
        {"Objekt", {"Reproduktor", "Ozvučnice"}},
        {"Grafy závislostí...",
         {"frez na Vb (uzavř.box)", "p[1m] na freq (uzavř.box)", "p[1m] na freq (bassreflex)",
          "délky nátrubku na fb (bassreflex) "}},
        {"O aplikaci", {}},
        {"Konec", {}},
    };
    const auto bar = window->menuBar()->actions();
    ASSERT_EQ(bar.size(), qsizetype(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(bar[qsizetype(i)]->text().toStdString(), expected[i].text);
        QMenu* popup = bar[qsizetype(i)]->menu();
        ASSERT_EQ(popup != nullptr, !expected[i].items.empty()) << expected[i].text;
        if (!popup)
            continue;
        const auto entries = popup->actions();
        ASSERT_EQ(entries.size(), qsizetype(expected[i].items.size()));
        for (std::size_t j = 0; j < expected[i].items.size(); ++j) {
            EXPECT_EQ(entries[qsizetype(j)]->text().toStdString(), expected[i].items[j]);
            EXPECT_FALSE(entries[qsizetype(j)]->isSeparator());
            EXPECT_TRUE(entries[qsizetype(j)]->shortcut().isEmpty());
        }
    }
}

TEST_F(ShellTest, WindowListNamesTheOpenChildrenAndActivatesTheChosenOne)
{
    ProbeWindow* a = Open(cmAlignmentGraph, "A");
    ProbeWindow* b = Open(cmClosedResponse, "B");
    auto* window = static_cast<QMainWindow*>(Widget(*frame));
    QMenu* graphs = window->menuBar()->actions()[1]->menu();
    emit graphs->aboutToShow();
    std::vector<QAction*> list;
    for (QAction* action : graphs->actions())
        if (action->text().contains(QStringLiteral("Probe")))
            list.push_back(action);
    ASSERT_GE(list.size(), 2u);
    QAction* entryA = list[list.size() - 2];
    QAction* entryB = list[list.size() - 1];
    EXPECT_TRUE(entryA->text().endsWith(QStringLiteral("Probe A")));
    EXPECT_TRUE(entryB->isChecked()); // the newest is active
    EXPECT_FALSE(entryA->isChecked());
    entryA->trigger();
    EXPECT_EQ(frame->ActiveChild(), a);
    (void)b;
}

TEST_F(ShellTest, ChildClientAreaIsOuterSizeLessTheFrame)
{
    ProbeWindow* probe = Open(cmAlignmentGraph, "A");
    EXPECT_EQ(probe->ClientWidth(), 422);
    EXPECT_EQ(probe->ClientHeight(), 222);
    EXPECT_EQ(probe->ClientCanvas()->Pixel(5, 5), platform::RGB(192, 192, 192));
    EXPECT_FALSE(Sub(*probe)->windowIcon().isNull());
}

TEST_F(ShellTest, NoticesReachChildrenOldestFirstAndAReopenedWindowLast)
{
    ProbeWindow* a = Open(cmAlignmentGraph, "A");
    Open(cmClosedResponse, "B");
    frame->DestroyChild(a);
    Open(cmAlignmentGraph, "A2");
    log.clear();
    NotifyChildren(*frame, 5, 0, 7);
    std::vector<std::string> order;
    for (const std::string& line : log)
        order.push_back(line.substr(0, line.find(' ')));
    // The speaker window, when present, is oldest and records nothing here.
    EXPECT_EQ(order, (std::vector<std::string>{"B", "A2"}));
}

TEST_F(ShellTest, RecalcNoticeRecalculatesItsTargetOnceAndClearsTheTarget)
{
    ProbeWindow* a = Open(cmAlignmentGraph, "A");
    ProbeWindow* b = Open(cmClosedResponse, "B");
    a->Notify(cmClosedResponse, noticeRecalc, 0);
    EXPECT_EQ(b->recalcs, 1);
    EXPECT_EQ(a->recalcs, 0);
    EXPECT_EQ(designState.noticeTarget, 0);

    a->Notify(cmPortLength, noticeRecalc, 0); // nobody has this id
    EXPECT_EQ(designState.noticeTarget, 114);
    EXPECT_EQ(a->recalcs + b->recalcs, 1);
}

TEST_F(ShellTest, NestedNoticeReachesEveryoneAndTheOuterSenderReadsZero)
{
    ProbeWindow* sender = Open(cmAlignmentGraph, "S");
    ProbeWindow* reflex = Open(cmReflexResponse, "R");
    ProbeWindow* later = Open(cmPortLength, "L");
    reflex->nestedRefresh = true;
    log.clear();
    sender->Notify(cmReflexResponse, noticeRecalc, 0);
    EXPECT_EQ(designState.noticeTarget, 0);
    // The nested refresh went to all three; the window after the reflex graph then sees
    // target 0, code 0: the nested delivery's fields with the target cleared.
    const std::vector<std::string> expected = {
        "S sees 113/-2/0", "R sees 113/-2/0", "R recalc", "S sees 123/0/101",
        "R sees 123/0/101", "L sees 123/0/101", "L sees 0/0/101"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(later->recalcs, 0);
}

TEST_F(ShellTest, RefreshShapedNoticesWithAWrongPartChangeNothing)
{
    ProbeWindow* a = Open(cmAlignmentGraph, "A");
    for (auto [target, code, value] :
         {std::tuple{int(cmEnclosure), int(noticeValueCode), refreshValue - 1},
          std::tuple{int(cmAlignmentGraph), int(noticeValueCode), refreshValue},
          std::tuple{int(cmAlignmentGraph), noticeRecalc + 1, 0}}) {
        a->Notify(std::int16_t(target), std::int16_t(code), value);
        EXPECT_EQ(a->recalcs, 0);
        EXPECT_EQ(designState.noticeTarget, target);
    }
}

TEST(SysCommandFilter, SwallowsSizingMaximiseAndCloseComparedWhole)
{
    struct Case {
        unsigned value;
        bool passes;
    };
    using namespace platform;
    // Values with low bits set are variants of a command and are compared as they are.
    const Case cases[] = {
        {SC_SIZE, false},
        {SC_SIZE + WMSZ_LEFT, false},
        {SC_SIZE + WMSZ_TOPLEFT, false},
        {SC_SIZE + WMSZ_BOTTOMRIGHT, false},
        {SC_MAXIMIZE, false},
        {SC_CLOSE, false},
        {SC_SIZE + WMSZ_BOTTOMRIGHT + 1, true},
        {SC_MOVE, true},
        {SC_DRAGMOVE, true},
        {SC_MINIMIZE, true},
        {SC_MAXIMIZE + 2, true},
        {SC_NEXTWINDOW, true},
        {SC_PREVWINDOW, true},
        {SC_CLOSE + 1, true},
        {SC_MOUSEMENU, true},
        {SC_KEYMENU, true},
        {SC_RESTORE, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PassesSysCommand(c.value), c.passes) << std::hex << c.value;
}

TEST_F(ShellTest, CloseCommandClosesOnlyAClosableWindow)
{
    for (int closable : {0, 1}) {
        ProbeWindow* probe = Open(cmAlignmentGraph, "C" + std::to_string(closable));
        probe->closable = std::int16_t(closable);
        probe->destroyed = &gone[closable];
        platform::Message msg = platform::Message::SysCommand(platform::SC_CLOSE);
        probe->Dispatch(msg);
        EXPECT_EQ(gone[closable], closable == 1);
    }
}

// Qt remembers the resize it offered while the mouse hovered over a border; a press on the
// caption right after must still be a move.
TEST_F(ShellTest, CaptionPressAfterHoveringOverABorderMovesTheWindow)
{
    QMdiSubWindow* sub = Sub(*Open(cmAlignmentGraph, "H"));
    const QRect before = sub->geometry();
    const QPoint caption(sub->width() / 2, TitleButton(sub, QStyle::SC_TitleBarMinButton).y());
    for (const QPoint border : {QPoint(sub->width() - 2, sub->height() / 2),
                                QPoint(2, sub->height() - 2)}) {
        QMouseEvent hover(QEvent::MouseMove, border, sub->mapToGlobal(border), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(sub, &hover);
        QTest::mousePress(sub, Qt::LeftButton, {}, caption);
        QTest::mouseMove(sub, caption + QPoint(30, 20));
        QTest::mouseRelease(sub, Qt::LeftButton, {}, caption + QPoint(30, 20));
    }
    EXPECT_EQ(sub->size(), before.size());
    EXPECT_EQ(sub->pos(), before.topLeft() + QPoint(60, 40));
}

// "Přesunout" of the system menu hands the window to the arrow keys: Enter leaves it at
// its new place, Esc puts it back. Alt+- opens the active child's system menu.
TEST_F(ShellTest, SystemMenuMoveFollowsTheArrowKeysAndAltMinusOpensTheMenu)
{
    Open(cmClosedResponse, "Other");
    ProbeWindow* probe = Open(cmAlignmentGraph, "M");
    QMdiSubWindow* sub = Sub(*probe);
    frame->ActivateChild(probe);
    QWidget* keys = Widget(*frame);
    auto move = [&](std::initializer_list<Qt::Key> pressed) {
        for (QAction* action : sub->systemMenu()->actions())
            if (action->text().startsWith(QStringLiteral("Přesunout")))
                action->trigger();
        for (Qt::Key key : pressed)
            QTest::keyClick(keys, key);
    };
    const QPoint start = sub->pos();
    move({Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Return});
    const QPoint moved = sub->pos();
    EXPECT_EQ(moved.x() - start.x(), 2 * (moved.y() - start.y()));
    EXPECT_GT(moved.y(), start.y());
    QTest::keyClick(keys, Qt::Key_Left); // the move has ended
    EXPECT_EQ(sub->pos(), moved);
    move({Qt::Key_Left, Qt::Key_Up, Qt::Key_Escape});
    EXPECT_EQ(sub->pos(), moved);

    QTest::keyClick(keys, Qt::Key_Minus, Qt::AltModifier);
    EXPECT_EQ(QApplication::activePopupWidget(), sub->systemMenu());
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
}

TEST_F(ShellTest, FrameButtonsMenuAndShortcutsKeepTheSizeAndTheUnclosableWindow)
{
    ProbeWindow* keep = Open(cmAlignmentGraph, "Keep");
    keep->closable = 0;
    keep->destroyed = &gone[0];
    QMdiSubWindow* sub = Sub(*keep);
    const QSize size = sub->size();

    QTest::mouseClick(sub, Qt::LeftButton, {}, TitleButton(sub, QStyle::SC_TitleBarMaxButton));
    EXPECT_FALSE(sub->isMaximized());
    EXPECT_EQ(sub->size(), size);

    // Dragging the bottom-right corner.
    const QPoint corner(sub->width() - 2, sub->height() - 2);
    QTest::mousePress(sub, Qt::LeftButton, {}, corner);
    QTest::mouseMove(sub, corner + QPoint(60, 40));
    QTest::mouseRelease(sub, Qt::LeftButton, {}, corner + QPoint(60, 40));
    EXPECT_EQ(sub->size(), size);

    for (QAction* action : sub->systemMenu()->actions())
        if (action->text().startsWith(QStringLiteral("Maximalizovat")) ||
            action->text().startsWith(QStringLiteral("Velikost")) ||
            action->text().startsWith(QStringLiteral("Zav")))
            action->trigger();
    EXPECT_FALSE(sub->isMaximized());
    EXPECT_EQ(sub->size(), size);
    EXPECT_FALSE(gone[0]);

    frame->ActivateChild(keep);
    QTest::keyClick(Widget(*frame), Qt::Key_F4, Qt::ControlModifier);
    EXPECT_FALSE(gone[0]);

    // The same shortcut closes a closable window at once.
    ProbeWindow* other = Open(cmClosedResponse, "Other");
    other->closable = 1;
    other->destroyed = &gone[1];
    frame->ActivateChild(other);
    QTest::keyClick(Widget(*frame), Qt::Key_F4, Qt::ControlModifier);
    EXPECT_TRUE(gone[1]);

    // Minimising passes and shows the icon; restoring works.
    QTest::mouseClick(sub, Qt::LeftButton, {}, TitleButton(sub, QStyle::SC_TitleBarMinButton));
    EXPECT_TRUE(sub->isMinimized());
    EXPECT_FALSE(sub->windowIcon().isNull());
    platform::Message restore = platform::Message::SysCommand(platform::SC_RESTORE);
    keep->Dispatch(restore);
    EXPECT_FALSE(sub->isMinimized());
    EXPECT_EQ(keep->ClientWidth(), 422);
}

TEST_F(ShellTest, OpenWindowGuardAndPendingCommand)
{
    designState.alignmentOpen = 1; // as if the alignment graph were open
    const auto before = frame->Children().size();
    const std::int16_t pending = frame->pendingCommand;
    ChooseMenu(cmAlignmentGraph);
    EXPECT_EQ(frame->Children().size(), before);
    EXPECT_EQ(frame->pendingCommand, pending);
    designState.alignmentOpen = 0;
}

TEST_F(ShellTest, AWindowThatCannotBeCreatedIsReportedAndDestroyed)
{
    auto* probe = new ProbeWindow(frame, 111, &log, "F");
    probe->destroyed = &gone[0];
    platform::inside::FailWindowCreations(1);
    EXPECT_EQ(frame->CreateChild(probe), nullptr);
    EXPECT_TRUE(gone[0]);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text.rfind("Error code = ", 0), 0u);
    EXPECT_NE(boxes[0].text.find(". Continue?"), std::string::npos);
    EXPECT_EQ(boxes[0].title, "Application Error");
    EXPECT_EQ(boxes[0].flags, platform::MB_ICONSTOP | platform::MB_YESNO);
    EXPECT_FALSE(platform::QuitPosted());

    answers.push_back(platform::IDNO);
    platform::inside::FailWindowCreations(1);
    EXPECT_EQ(frame->CreateChild(new ProbeWindow(frame, 112, &log, "G")), nullptr);
    EXPECT_TRUE(platform::QuitPosted());
}

TEST_F(ShellTest, ExitRefusedByAChildKeepsEverything)
{
    ProbeWindow* first = Open(cmAlignmentGraph, "First");
    ProbeWindow* refuses = Open(cmClosedResponse, "Refuses");
    refuses->mayClose = false;
    const auto children = frame->Children();
    ChooseMenu(cmExit);
    EXPECT_FALSE(platform::QuitPosted());
    EXPECT_EQ(frame->Children(), children);
    EXPECT_TRUE(Widget(*frame)->isVisible());
    (void)first;
}

TEST_F(ShellTest, ExitDeletesThePensAndTheFontExactlyOnceAndDestroysChildrenOldestFirst)
{
    Open(cmAlignmentGraph, "First");
    Open(cmClosedResponse, "Second");
    const platform::HGDIOBJ objects[] = {designState.redPen, designState.greenPen,
                                         designState.gridPen, designState.plotFont};
    for (platform::HGDIOBJ object : objects)
        ASSERT_TRUE(platform::IsLiveObject(object));
    const platform::GdiStats before = platform::GetGdiStats();
    ChooseMenu(cmExit);
    EXPECT_TRUE(platform::QuitPosted());
    EXPECT_EQ(platform::QuitCode(), 0);
    StopProgram();
    const platform::GdiStats after = platform::GetGdiStats();
    for (platform::HGDIOBJ object : objects)
        EXPECT_FALSE(platform::IsLiveObject(object));
    EXPECT_EQ(after.badDeletes, before.badDeletes);
    EXPECT_EQ(after.deleted - before.deleted, 4);
    EXPECT_EQ(designState.speakerOpen, 0);
}

// F10 opens the menu bar as Alt does: its first menu is highlighted, Down opens it, and
// Esc twice gives the focus back to the field that had it.
TEST_F(ShellTest, F10OpensTheMenuBarAsAltDoes)
{
    auto* window = qobject_cast<QMainWindow*>(Widget(*frame));
    ASSERT_NE(window, nullptr);
    QMenuBar* bar = window->menuBar();
    for (Qt::Key key : {Qt::Key_Alt, Qt::Key_F10}) {
        SCOPED_TRACE(key == Qt::Key_Alt ? "Alt" : "F10");
        QWidget* field = QApplication::focusWidget();
        ASSERT_NE(field, nullptr);
        QTest::keyClick(field, key, key == Qt::Key_Alt ? Qt::AltModifier : Qt::NoModifier);
        EXPECT_EQ(bar->activeAction(), bar->actions().value(0));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        EXPECT_EQ(QApplication::activePopupWidget(), bar->actions().value(0)->menu());
        while (QWidget* popup = QApplication::activePopupWidget())
            QTest::keyClick(popup, Qt::Key_Escape);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_EQ(bar->activeAction(), nullptr);
        EXPECT_EQ(QApplication::focusWidget(), field);
    }
}
