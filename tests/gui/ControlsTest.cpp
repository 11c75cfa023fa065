// The controls of the window layer, driven through real Qt events: focus notifications,
// characters, the sorted drop-down list, scroll bars, check boxes, colours and message boxes.
#include "platform/Application.h"
#include "platform/ComboBox.h"
#include "platform/Controls.h"
#include "platform/Edit.h"
#include "platform/ScrollBar.h"
#include "platform/MdiChild.h"
#include "platform/MdiFrame.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"
#include "platform/testing/Inside.h"

#include "tests/support/ProgramFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScrollBar>
#include <QTimer>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace platform;
using namespace platform::inside;

namespace {

std::vector<std::string> events;

class RecordingEdit : public Edit {
public:
    RecordingEdit(Window* parent, int id, Edit* next = nullptr)
        : Edit(parent, id, "", 10, 10 + 30 * (id - 1), 80, 24, 8), next(next)
    {
    }
    void OnChar(unsigned code) override
    {
        events.push_back("char " + std::to_string(code) + " in " + std::to_string(Id()));
        if (code == VK_TAB && next)
            next->SetFocus();
        DefaultHandling();
    }
    Edit* next;
};

class Host : public MdiChild {
public:
    explicit Host(Window* parent) : MdiChild(parent, "Host")
    {
        Attr.w = 300;
        Attr.h = 300;
    }
    void OnCommand(int id, int code) override
    {
        events.push_back("command " + std::to_string(id) + " " + std::to_string(code));
    }
    void OnHScroll(int id, int code, int position) override
    {
        events.push_back("scroll " + std::to_string(id) + " " + std::to_string(code) + " " +
                         std::to_string(position));
    }
    HGDIOBJ OnCtlColor(DeviceContext&, Control& control, int kind) override
    {
        events.push_back("colour " + std::to_string(control.Id()) + " " + std::to_string(kind));
        return kind == CTLCOLOR_STATIC ? GetStockObject(LTGRAY_BRUSH) : nullptr;
    }
};

/// Reports when a widget receives the focus, to see the order against notifications.
class FocusSpy : public QObject {
public:
    explicit FocusSpy(std::string name) : name(std::move(name)) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn)
            events.push_back("focus in " + name);
        return false;
    }
    std::string name;
};

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        events.clear();
        frame = std::make_unique<MdiFrame>("Frame", "", 0);
        ASSERT_TRUE(frame->Create());
        frame->Show();
        TopWidget(*frame)->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(TopWidget(*frame)));
        host = new Host(frame.get());
    }
    void TearDown() override
    {
        frame.reset();
        SetMessageBoxResponder({});
    }
    void CreateHost() { ASSERT_EQ(frame->CreateChild(host), host); }

    std::unique_ptr<MdiFrame> frame;
    Host* host = nullptr;
};

} // namespace

TEST_F(ControlsTest, FocusLossIsReportedBeforeTheNextFieldGetsTheFocus)
{
    auto* second = new RecordingEdit(host, 2);
    auto* first = new RecordingEdit(host, 1, second);
    CreateHost();
    FocusSpy spy("2");
    TopWidget(*second)->installEventFilter(&spy);
    first->SetFocus();
    events.clear();
    QTest::keyClick(TopWidget(*first), Qt::Key_Tab);
    const std::vector<std::string> expected = {"char 9 in 1", "command 1 512", "focus in 2"};
    EXPECT_EQ(events, expected);
    EXPECT_TRUE(second->HasFocus());
    EXPECT_EQ(first->GetText(), ""); // Tab is no text
}

TEST_F(ControlsTest, TabWithNowhereToGoStaysInTheFieldInsteadOfQtsFocusChain)
{
    auto* lone = new RecordingEdit(host, 1);
    new RecordingEdit(host, 2);
    CreateHost();
    lone->SetFocus();
    events.clear();
    QTest::keyClick(TopWidget(*lone), Qt::Key_Tab);
    QTest::keyClick(TopWidget(*lone), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(events, (std::vector<std::string>{"char 9 in 1", "char 9 in 1"}));
    EXPECT_TRUE(lone->HasFocus());
}

TEST_F(ControlsTest, TypedCharactersArriveAsWindows1250CodesAndRespectTheLimit)
{
    auto* edit = new RecordingEdit(host, 1);
    CreateHost();
    edit->SetFocus();
    events.clear();
    SendText(TopWidget(*edit), QString::fromUtf8("ač123456789Ж"));
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0], "char 97 in 1");
    EXPECT_EQ(events[1], "char 232 in 1"); // č is 0xE8
    EXPECT_EQ(edit->GetText(), "a\xE8" "12345"); // seven characters, the limit of textLen 8
}

TEST_F(ControlsTest, UpperCaseEditTurnsCzechLettersIntoCapitals)
{
    auto* edit = new RecordingEdit(host, 1);
    edit->Attr.style |= ES_UPPERCASE;
    CreateHost();
    edit->SetFocus();
    SendText(TopWidget(*edit), QString::fromUtf8("čaž"));
    EXPECT_EQ(edit->GetText(), "\xC8" "A\x8E"); // ČAŽ
}

TEST_F(ControlsTest, UpperCaseEditCapitalisesEveryLetterPutInButKeepsTheOldText)
{
    auto* edit = new RecordingEdit(host, 1);
    edit->Attr.style |= ES_UPPERCASE;
    CreateHost();
    auto* widget = qobject_cast<QLineEdit*>(TopWidget(*edit));
    ASSERT_NE(widget, nullptr);
    struct Case {
        const char* shown;  // set by the program, in Windows-1250
        int start, end;     // selection (or cursor when equal) before the input
        const char* typed;  // UTF-8
        bool paste;
        const char* after;  // Windows-1250
    } const cases[] = {
        {"abc", 0, 3, "abc", false, "ABC"},
        {"\xE8\xE1p", 0, 3, "čáp", false, "\xC8\xC1P"}, // čáp over čáp: ČÁP
        {"abc", 0, 3, "abc", true, "ABC"},
        {"abc", 1, 1, "b", false, "aBbc"},
        {"abc", 3, 3, "c", false, "abcC"},
        {"abc", 1, 2, "b", true, "aBc"},
        {"abc", 0, 0, "a", true, "Aabc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.paste ? " pasted" : " typed") + " at "
                     + std::to_string(c.start));
        edit->SetText(c.shown);
        edit->SetFocus();
        edit->SetSelection(c.start, c.end);
        if (c.start == c.end)
            widget->setCursorPosition(c.start);
        if (c.paste) {
            QApplication::clipboard()->setText(QString::fromUtf8(c.typed));
            QTest::keyClick(widget, Qt::Key_V, Qt::ControlModifier);
        } else {
            SendText(widget, QString::fromUtf8(c.typed));
        }
        EXPECT_EQ(edit->GetText(), c.after);
    }

    // A drop moves the cursor to where it lands, then puts the text in.
    edit->SetText("abc");
    edit->SetFocus();
    edit->SetSelection(0, -1);
    QMimeData dropped;
    dropped.setText(QStringLiteral("b"));
    const QPoint at(2, widget->height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &drop);
    EXPECT_EQ(edit->GetText(), "Babc");
}

TEST_F(ControlsTest, DropDownListKeepsCaseInsensitiveOrderAndReportsOnlyUserChoices)
{
    auto* list = new ComboBox(host, 7, 10, 10, 140, 200);
    CreateHost();
    for (const char* name : {"beta", "Alpha", "gamma", "ALPHA2"})
        list->AddString(name);
    list->AddStrings({"Delta", "aardvark"});
    std::vector<std::string> shown;
    for (int i = 0; i < list->GetCount(); ++i)
        shown.push_back(list->GetString(i));
    EXPECT_EQ(shown, (std::vector<std::string>{"aardvark", "Alpha", "ALPHA2", "beta", "Delta", "gamma"}));
    events.clear();
    list->SetSelIndex(3);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(list->GetText(), "beta");
    auto* combo = qobject_cast<QComboBox*>(TopWidget(*list));
    emit combo->activated(4); // what a user's choice in the list emits
    EXPECT_EQ(events, (std::vector<std::string>{"command 7 1"}));
    EXPECT_EQ(list->DeleteString(0), 5);
    EXPECT_EQ(list->DeleteString(9), -1);
}

TEST_F(ControlsTest, ScrollBarMovesItselfThenTellsItsParent)
{
    auto* bar = new ScrollBar(host, 161, 10, 215, 200, 0);
    bar->SetRange(0, 100);
    bar->SetSteps(1, 10);
    CreateHost();
    bar->SetPosition(33);
    events.clear();
    auto* widget = qobject_cast<QScrollBar*>(TopWidget(*bar));
    widget->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    widget->triggerAction(QAbstractSlider::SliderPageStepSub);
    widget->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(events, (std::vector<std::string>{"scroll 161 1 34", "scroll 161 2 24",
                                                "scroll 161 7 100"}));
    EXPECT_EQ(bar->GetPosition(), 100);
    EXPECT_GT(widget->height(), 8); // the platform's standard height
}

TEST_F(ControlsTest, CheckBoxTogglesOnClickAndTellsItsParent)
{
    auto* box = new CheckBox(host, 163, " 90 dB/1m", 80, 190, 82, 24);
    CreateHost();
    events.clear();
    QTest::mouseClick(TopWidget(*box), Qt::LeftButton, {}, QPoint(8, 12));
    EXPECT_EQ(box->GetCheck(), 1);
    QTest::mouseClick(TopWidget(*box), Qt::LeftButton, {}, QPoint(8, 12));
    EXPECT_EQ(box->GetCheck(), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"command 163 0", "command 163 0"}));
}

TEST_F(ControlsTest, ColourRequestGoesToTheParentAndItsBrushIsShown)
{
    auto* label = new Static(host, -1, "text", 10, 10, 100, 24);
    auto* button = new Button(host, 164, "OK", 10, 40, 100, 24);
    CreateHost();
    EXPECT_NE(std::find(events.begin(), events.end(), "colour -1 6"), events.end());
    EXPECT_NE(std::find(events.begin(), events.end(), "colour 164 3"), events.end());
    EXPECT_EQ(TopWidget(*label)->palette().color(QPalette::Window), QColor(192, 192, 192));
    // Without a brush a button keeps the light grey face of the platform.
    EXPECT_EQ(TopWidget(*button)->palette().color(QPalette::Button), QColor(192, 192, 192));
}

TEST_F(ControlsTest, ResponderRecordsEveryBoxAndAnswersIt)
{
    CreateHost();
    std::vector<MessageBoxRecord> seen;
    SetMessageBoxResponder([&](const MessageBoxRecord& box) {
        seen.push_back(box);
        return IDNO;
    });
    EXPECT_EQ(MessageBox(host, "Ot\xE1zka", "Titul", MB_ICONEXCLAMATION | MB_YESNO), IDNO);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].owner, host);
    EXPECT_EQ(seen[0].text, "Ot\xE1zka");
    EXPECT_EQ(seen[0].title, "Titul");
    EXPECT_EQ(seen[0].flags, MB_ICONEXCLAMATION | MB_YESNO);
}

// The real box: a Yes/No question is answered by its two buttons alone, neither Esc nor a
// close request says "Ne".
TEST_F(ControlsTest, YesNoBoxIsAnsweredOnlyByItsButtons)
{
    CreateHost();
    std::vector<std::string> seen;
    QTimer::singleShot(0, TopWidget(*host), [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            seen.push_back("no box");
            return;
        }
        QTest::keyClick(box, Qt::Key_Escape);
        seen.push_back(box->isVisible() ? "open after Esc" : "closed by Esc");
        if (box->isVisible())
            box->close();
        seen.push_back(box->isVisible() ? "open after close" : "closed by close");
        for (QAbstractButton* button : box->buttons())
            if (box->isVisible() && button->text() == QStringLiteral("Ano"))
                button->click();
        if (box->isVisible())
            box->done(0); // no "Ano" to click: end the box rather than wait for ever
    });
    EXPECT_EQ(MessageBox(host, "Ot\xE1zka", "Titul", MB_ICONEXCLAMATION | MB_YESNO), IDYES);
    EXPECT_EQ(seen, (std::vector<std::string>{"open after Esc", "open after close"}));
}

namespace {

/// A frame that records its menu commands and the notifications of its children's controls.
class RecordingFrame : public MdiFrame {
public:
    RecordingFrame() : MdiFrame("Frame", "recordingmenu", 0) {}
    void OnMenuCommand(int command) override
    {
        events.push_back("menu " + std::to_string(command));
    }
    void OnCommand(int id, int code) override
    {
        events.push_back("frame command " + std::to_string(id) + " " + std::to_string(code));
    }
};

} // namespace

// A menu command and a control's notification that share a number reach each its own
// handler: the menu's through the menu bar, the button's in its parent.
TEST(MenuCommands, MenuAndControlWithTheSameNumberReachTheirOwnHandlers)
{
    constexpr int shared = 121;
    RegisterMenu("recordingmenu", {{"Objekt", 0, {{"Reproduktor", shared, {}}}}, {"Konec", 122, {}}});
    events.clear();
    RecordingFrame frame;
    ASSERT_TRUE(frame.Create());
    frame.Show();
    auto* host = new Host(&frame);
    auto* button = new Button(host, shared, "Ulo\x9Eit", 10, 10, 100, 24);
    ASSERT_EQ(frame.CreateChild(host), host);
    events.clear(); // the button's colour request

    const auto bar = static_cast<QMainWindow*>(TopWidget(frame))->menuBar()->actions();
    ASSERT_EQ(bar.size(), 2);
    bar[0]->menu()->actions()[0]->trigger();
    bar[1]->trigger();
    Message menu = Message::MenuCommand(shared);
    EXPECT_EQ(menu.message, WM_MENUCOMMAND);
    frame.Dispatch(menu);
    EXPECT_EQ(events, (std::vector<std::string>{"menu 121", "menu 122", "menu 121"}));

    events.clear();
    QTest::mouseClick(TopWidget(*button), Qt::LeftButton);
    EXPECT_EQ(events, std::vector<std::string>{"command 121 0"});
}

TEST(QtTexts, StandardEditMenuIsCzechOnceTheApplicationStarts)
{
    class Bare : public Application {
    public:
        using Application::Application;
        MdiFrame* InitMainWindow() override { return nullptr; }
    };
    int argc = 1;
    char name[] = "zunda";
    char* argv[] = {name, nullptr};
    Bare app("Zunda20", argc, argv);
    QLineEdit edit;
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    for (QAction* action : menu->actions())
        texts << action->text();
    EXPECT_TRUE(texts.join('|').contains(QStringLiteral("Vložit"))) << texts.join('|').toStdString();
}
