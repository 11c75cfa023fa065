#include "platform/MdiFrame.h"

#include "platform/MessageBox.h"
#include "platform/MessageLoop.h"
#include "platform/Resources.h"
#include "platform/qt/QtWindows.h"
#include "platform/qt/QtText.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

#include <cstdio>
#include <vector>

namespace platform {

namespace {

QString MenuText(const std::string& ansi)
{
    // Menu texts carry no mnemonics: an ampersand is shown as itself.
    return FromAnsi(ansi).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

/// Puts the menu bar into its keyboard mode as a tap of Alt does. The menu bar watches for
/// Alt itself; it is shown the two events of that tap, so the rest of its handling (arrows,
/// Esc, focus back to the field) stays its own.
void TapAlt(QMenuBar* bar)
{
    QObject* watcher = bar;
    // A key event of Alt itself reports the Alt modifier flipped: none given reads as held.
    QKeyEvent press(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::NoModifier);
    watcher->eventFilter(bar->window(), &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    watcher->eventFilter(bar->window(), &release);
}

/// A menu entry sends its command to the frame when chosen.
void SendsCommand(QAction* action, FrameWidget* frame, int command)
{
    QObject::connect(action, &QAction::triggered, frame, [frame, command] {
        if (frame->owner) {
            Message msg = Message::MenuCommand(command);
            frame->owner->Dispatch(msg);
        }
    });
}

/// The list of open child windows below the popup's own fixed entries, made anew each time
/// the popup shows, the active child ticked.
void UpdateWindowMenu(MdiFrame& owner, QMenu* popup, qsizetype fixed)
{
    const auto actions = popup->actions();
    for (qsizetype i = fixed; i < actions.size(); ++i) {
        popup->removeAction(actions[i]);
        delete actions[i];
    }
    std::vector<Window*> open;
    for (Window* child : owner.Children())
        if (child->IsCreated())
            open.push_back(child);
    if (open.empty())
        return;
    popup->addSeparator();
    Window* active = owner.ActiveChild();
    int number = 1;
    for (Window* child : open) {
        QAction* entry = popup->addAction(
            QStringLiteral("&%1 ").arg(number++) + FromAnsi(child->GetTitle()));
        entry->setCheckable(true);
        entry->setChecked(child == active);
        QObject::connect(entry, &QAction::triggered, popup,
                         [&owner, child] { owner.ActivateChild(child); });
    }
}

/// The frame's menu bar from a registered menu; the popup at windowMenu lists the open
/// child windows.
void CreateMenuBar(MdiFrame& owner, FrameWidget* frame, const std::vector<MenuItem>& bar,
                   int windowMenu)
{
    int index = 0;
    for (const MenuItem& item : bar) {
        if (item.IsPopup()) {
            QMenu* popup = frame->menuBar()->addMenu(MenuText(item.text));
            for (const MenuItem& entry : item.items)
                SendsCommand(popup->addAction(MenuText(entry.text)), frame, entry.command);
            if (index == windowMenu) {
                const qsizetype fixed = popup->actions().size();
                QObject::connect(popup, &QMenu::aboutToShow, frame, [&owner, popup, fixed] {
                    UpdateWindowMenu(owner, popup, fixed);
                });
            }
        } else {
            SendsCommand(frame->menuBar()->addAction(MenuText(item.text)), frame, item.command);
        }
        ++index;
    }
}

/// The keyboard commands of MDI children arrive as system commands of the active child;
/// F10 opens the menu bar, as Alt does, on both desktops the program knows.
void CreateShortcuts(MdiFrame& owner, FrameWidget* frame)
{
    auto childCommand = [&owner](unsigned value) {
        return [&owner, value] { SendSysCommand(owner.ActiveChild(), value, nullptr); };
    };
    auto* close = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4), frame);
    QObject::connect(close, &QShortcut::activated, frame, childCommand(SC_CLOSE));
    auto* next = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F6), frame);
    QObject::connect(next, &QShortcut::activated, frame, childCommand(SC_NEXTWINDOW));
    auto* previous = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F6), frame);
    QObject::connect(previous, &QShortcut::activated, frame, childCommand(SC_PREVWINDOW));
    auto* systemMenu = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Minus), frame);
    QObject::connect(systemMenu, &QShortcut::activated, frame, childCommand(SC_KEYMENU));
    auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), frame);
    QObject::connect(menuKey, &QShortcut::activated, frame, [frame] { TapAlt(frame->menuBar()); });
}

} // namespace

MdiFrame::MdiFrame(std::string_view title, std::string menuName, int windowMenu)
    : Window(nullptr, title), menuName(std::move(menuName)), windowMenu(windowMenu)
{
}

MdiFrame::~MdiFrame()
{
    if (destroyed)
        destroyed();
}

bool MdiFrame::CreatePlatformWindow()
{
    auto native = std::make_unique<NativeWindow>();
    auto* frame = new FrameWidget(this);
    native->top = frame;
    frame->setWindowTitle(FromAnsi(GetTitle()));
    auto* workspace = new QMdiArea(frame);
    workspace->setBackground(QBrush(QColor(128, 128, 128)));
    workspace->setActivationOrder(QMdiArea::CreationOrder);
    frame->setCentralWidget(workspace);
    native->workspace = workspace;
    ApplyWindowClass(*native);
    native->client = workspace; // the workspace fills the frame's client area
    if (!native->iconName.empty())
        frame->setWindowIcon(IconFromResource(native->iconName));

    if (const auto* bar = FindMenu(menuName))
        CreateMenuBar(*this, frame, *bar, windowMenu);
    CreateShortcuts(*this, frame);

    if (Attr.x != CW_USEDEFAULT && Attr.y != CW_USEDEFAULT)
        frame->move(Attr.x, Attr.y);
    if (Attr.w != CW_USEDEFAULT && Attr.h != CW_USEDEFAULT)
        frame->resize(Attr.w, Attr.h);
    SetNative(std::move(native));
    return true;
}

void MdiFrame::Show()
{
    QWidget* frame = TopWidget(*this);
    if (!frame)
        return;
    frame->show();
    // The outer size counts the decorations the window manager adds.
    const QSize extra = frame->frameGeometry().size() - frame->size();
    if (Attr.w != CW_USEDEFAULT && Attr.h != CW_USEDEFAULT && !extra.isEmpty())
        frame->resize(Attr.w - extra.width(), Attr.h - extra.height());
}

Window* MdiFrame::CreateChild(Window* child)
{
    if (!child)
        return nullptr;
    if (child->Create())
        return child;
    char text[64];
    std::snprintf(text, sizeof text, "Error code = %d. Continue?", -1);
    const int answer = MessageBox(this, text, "Application Error", MB_ICONSTOP | MB_YESNO);
    delete child;
    // Ending is still a close: the other windows keep their say, and their data.
    if (answer == IDNO)
        CloseFrame(1);
    return nullptr;
}

bool MdiFrame::CloseFrame(int exitCode)
{
    if (!ChildrenMayClose())
        return false;
    auto* frame = static_cast<FrameWidget*>(TopWidget(*this));
    if (frame)
        frame->closingForReal = true;
    // The loop ends after this event; the application object then destroys the frame.
    PostQuitMessage(exitCode);
    if (frame)
        frame->hide();
    return true;
}

bool MdiFrame::EndSessionQuery() { return ChildrenMayClose(); }

void MdiFrame::DestroyChild(Window* child)
{
    if (child)
        child->Destroy();
}

Window* MdiFrame::ActiveChild() const
{
    NativeWindow* native = Native();
    if (!native || !native->workspace)
        return nullptr;
    QMdiSubWindow* sub = native->workspace->activeSubWindow();
    return sub ? OwnerOf(sub) : nullptr;
}

void MdiFrame::ActivateChild(Window* child)
{
    NativeWindow* native = Native();
    if (!native || !native->workspace || !child || !child->Native() || !child->Native()->sub)
        return;
    QMdiSubWindow* sub = child->Native()->sub;
    if (sub->isMinimized())
        sub->showNormal();
    native->workspace->setActiveSubWindow(sub);
}

void MdiFrame::DefaultProc(Message& msg)
{
    if (msg.message == WM_SYSCOMMAND && SysCommandKind(msg.Get<SysCommandArgs>().value) == SC_CLOSE) {
        CloseFrame();
        return;
    }
    Window::DefaultProc(msg);
}

FrameWidget::FrameWidget(Window* window) { owner = window; }

void FrameWidget::closeEvent(QCloseEvent* event)
{
    if (closingForReal || !owner) {
        event->accept();
        return;
    }
    // The close box and the system menu ask the frame like any other close request.
    event->ignore();
    SendSysCommand(owner, SC_CLOSE, nullptr);
}

} // namespace platform
