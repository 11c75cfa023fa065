#include "tests/support/ProgramFixture.h"

#include "core/SpeakerRecord.h"
#include "resources/Texts.h"

#include <QMainWindow>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QMenuBar>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

void ProgramTest::SetUp()
{
    ASSERT_TRUE(host.HasScratch());
    if (auto bytes = DatabaseBytes())
        WriteFile(*bytes);
    if (startInSetUp)
        StartProgram();
}

bool ProgramTest::LaunchProgram()
{
    const bool started = host.Start();
    frame = host.frame;
    return started;
}

void ProgramTest::StartProgram()
{
    ASSERT_TRUE(LaunchProgram());
    ASSERT_NE(frame, nullptr);
    QWidget* top = Widget(*frame);
    top->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(top));
}

void ProgramTest::StopProgram()
{
    host.Stop();
    frame = nullptr;
}

void ProgramTest::TearDown() { StopProgram(); }

void ProgramTest::ChooseMenu(int command)
{
    QWidget* top = Widget(*frame);
    auto* window = static_cast<QMainWindow*>(top);
    // Find the action the menu built for the command by walking the menu in order.
    const auto* bar = platform::FindMenu(frame->MenuName());
    ASSERT_NE(bar, nullptr);
    const auto barActions = window->menuBar()->actions();
    for (qsizetype i = 0; i < barActions.size() && i < qsizetype(bar->size()); ++i) {
        const auto& item = (*bar)[std::size_t(i)];
        if (!item.IsPopup()) {
            if (item.command == command) {
                barActions[i]->trigger();
                return;
            }
            continue;
        }
        QMenu* popup = barActions[i]->menu();
        const auto entries = popup->actions();
        for (std::size_t j = 0; j < item.items.size() && j < std::size_t(entries.size()); ++j)
            if (item.items[j].command == command) {
                entries[qsizetype(j)]->trigger();
                return;
            }
    }
    FAIL() << "no menu entry for command " << command;
}

void ProgramTest::WaitForPaint(platform::Window& window, int milliseconds)
{
    EXPECT_TRUE(QTest::qWaitFor([&] { return platform::inside::IsPainted(window); }, milliseconds))
        << "the window was never painted";
    QApplication::processEvents();
}

void ProgramTest::ExpectCannotSaveBox(const std::string& cause) const
{
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(U8(boxes[0].text), U8(text::cannotSavePrefix) + cause);
    EXPECT_EQ(boxes[0].title, text::exitTitle);
    EXPECT_EQ(boxes[0].flags, platform::MB_ICONEXCLAMATION | platform::MB_OKCANCEL);
}

std::set<std::string> ProgramTest::DirEntries() const
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(host.Dir()))
        names.insert(entry.path().filename().string());
    return names;
}

void ProgramTest::Type(platform::Edit& field, const std::string& utf8, Qt::Key then)
{
    QWidget* widget = Widget(field);
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(5, widget->height() / 2));
    field.SetSelection(0, -1);
    SendText(widget, QString::fromStdString(utf8));
    if (then != Qt::Key_unknown)
        QTest::keyClick(widget, then);
}

void ProgramTest::Key(platform::Window& control, Qt::Key key, Qt::KeyboardModifiers mods)
{
    QWidget* widget = Widget(control);
    if (!widget)
        widget = Client(control);
    QTest::keyClick(widget, key, mods);
}

void ProgramTest::Click(platform::Window& control)
{
    QWidget* widget = Widget(control);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

void ProgramTest::ClickClient(platform::Window& window, int x, int y)
{
    QTest::mouseClick(Client(window), Qt::LeftButton, {}, QPoint(x, y));
}

QPoint ProgramTest::TitleButton(QMdiSubWindow* sub, QStyle::SubControl control)
{
    QStyleOptionTitleBar option;
    option.initFrom(sub);
    option.subControls = QStyle::SC_All;
    option.titleBarFlags = sub->windowFlags();
    option.titleBarState = int(sub->windowState());
    option.text = sub->windowTitle();
    const int border = sub->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, sub);
    const int height = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, sub);
    option.rect = QRect(border, border, sub->width() - 2 * border, height - border);
    return sub->style()->subControlRect(QStyle::CC_TitleBar, &option, control, sub).center();
}

std::string ProgramTest::TextOf(const platform::Window& control) { return U8(control.GetText()); }

std::string ProgramTest::FileBytes(const std::string& name) const
{
    std::ifstream in(host.Dir() / name, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void ProgramTest::WriteFile(const std::string& bytes, const std::string& name) const
{
    // Unchecked: a test may write where the program is to find something it cannot read.
    host.WriteFile(bytes, name);
}

void SendText(QWidget* widget, const QString& text)
{
    for (QChar c : text) {
        const QString one(c);
        const int key = c.unicode() < 0x80 ? int(c.toUpper().unicode()) : int(Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, one);
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, one);
        QApplication::sendEvent(widget, &release);
    }
}
