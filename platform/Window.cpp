#include "platform/Window.h"

#include "platform/qt/QtWindows.h"
#include "platform/qt/QtText.h"

#include <QApplication>

#include <algorithm>
#include <map>

namespace platform {

namespace {

int failingCreations = 0;

std::map<std::string, WindowClass>& ClassRegistry()
{
    static std::map<std::string, WindowClass> classes;
    return classes;
}

} // namespace

void SetFailingWindowCreations(int n) { failingCreations = n; }

Window::Window(Window* parent, std::string_view title) : parent(parent), title(title)
{
    if (parent)
        parent->children.push_back(this);
}

Window::~Window()
{
    DestroyPlatformWindow();
    // The children are destroyed oldest first; each one takes itself off the list.
    while (!children.empty())
        delete children.front();
    if (parent) {
        auto& siblings = parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
}

bool Window::Create()
{
    if (failingCreations > 0) {
        --failingCreations;
        return false;
    }
    if (!CreatePlatformWindow())
        return false;
    SetUp();
    return true;
}

bool Window::IsCreated() const { return native && native->top; }

void Window::DestroyPlatformWindow()
{
    if (!native)
        return;
    QWidget* top = native->top;
    if (top) {
        // Let go first, so that the focus changes of the teardown reach no half-gone object.
        ReleaseOwners(top);
        top->hide();
        top->deleteLater();
        top->setParent(nullptr);
    }
    native.reset();
}

void Window::Destroy()
{
    // The focus leaves while the window is still whole, so that a field typed into is
    // committed, with its notices, as on any other loss of focus.
    if (QWidget* top = native ? native->top.data() : nullptr) {
        QWidget* focus = QApplication::focusWidget();
        if (focus && top->isAncestorOf(focus))
            focus->clearFocus();
    }
    if (dispatching.empty()) {
        delete this;
        return;
    }
    DestroyPlatformWindow();
    if (parent) {
        auto& siblings = parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        parent = nullptr;
    }
    pendingDelete = true;
}

void Window::SetUp()
{
    for (Window* child : children)
        if (child->IsControl() && !child->IsCreated())
            child->Create();
}

bool Window::ChildrenMayClose()
{
    // A copy: a child's question may open a message box whose loop runs other code.
    const std::vector<Window*> list = children;
    for (Window* child : list)
        if (!child->IsControl() && !child->MayClose())
            return false;
    return true;
}

void Window::GetWindowClass(WindowClass& cls)
{
    cls.icon.clear();
    cls.background = GetStockObject(WHITE_BRUSH);
    cls.arrowCursor = true;
    cls.redrawOnSize = false;
}

void Window::Dispatch(Message& msg)
{
    dispatching.push_back(&msg);
    switch (msg.message) {
    case WM_PAINT:
        Paint(msg.Get<PaintArgs>().dc);
        break;
    case WM_MENUCOMMAND:
        OnMenuCommand(msg.Get<MenuCommandArgs>().command);
        break;
    case WM_COMMAND: {
        const CommandArgs& command = msg.Get<CommandArgs>();
        OnCommand(command.id, command.code);
        break;
    }
    case WM_SYSCOMMAND:
        OnSysCommand(msg.Get<SysCommandArgs>().value);
        break;
    case WM_CHAR:
        OnChar(msg.Get<CharArgs>().code);
        break;
    case WM_LBUTTONDOWN: {
        const MouseArgs& mouse = msg.Get<MouseArgs>();
        OnLButtonDown(mouse.x, mouse.y);
        break;
    }
    case WM_HSCROLL: {
        const ScrollArgs& scroll = msg.Get<ScrollArgs>();
        OnHScroll(scroll.id, scroll.code, scroll.position);
        break;
    }
    case WM_CTLCOLOR: {
        ColourRequestArgs& request = msg.Get<ColourRequestArgs>();
        request.brush = OnCtlColor(request.dc, request.control, request.kind);
        break;
    }
    case WM_KILLFOCUS:
        OnKillFocus();
        break;
    default:
        DefaultHandling();
        break;
    }
    dispatching.pop_back();
    if (pendingDelete && dispatching.empty())
        delete this; // nothing of this object is touched after
}

void Window::DefaultHandling()
{
    if (!dispatching.empty())
        DefaultProc(*dispatching.back());
}

void Window::DefaultProc(Message& msg)
{
    // A control's notification that its parent leaves alone goes no further; a menu
    // command nobody handles is dropped as well.
    if (msg.message == WM_CTLCOLOR)
        msg.Get<ColourRequestArgs>().brush = nullptr;
}

void Window::Paint(DeviceContext&) { DefaultHandling(); }
void Window::OnCommand(int, int) { DefaultHandling(); }
void Window::OnMenuCommand(int) { DefaultHandling(); }
void Window::OnSysCommand(unsigned) { DefaultHandling(); }
void Window::OnChar(unsigned) { DefaultHandling(); }
void Window::OnLButtonDown(int, int) { DefaultHandling(); }
void Window::OnHScroll(int, int, int) { DefaultHandling(); }
HGDIOBJ Window::OnCtlColor(DeviceContext&, Control&, int)
{
    DefaultHandling();
    return nullptr;
}
void Window::OnKillFocus() { DefaultHandling(); }

void Window::SetTitle(std::string_view text)
{
    title = text;
    if (native && native->top)
        native->top->setWindowTitle(FromAnsi(title));
}

void Window::SetAccessibleName(std::string_view name)
{
    accessibleName = name;
    if (native && native->top)
        native->top->setAccessibleName(FromAnsi(accessibleName));
}

std::string Window::GetText() const { return title; }
void Window::SetText(std::string_view text) { SetTitle(text); }

void Window::SetFocus()
{
    if (!native)
        return;
    if (native->sub && native->sub->mdiArea())
        native->sub->mdiArea()->setActiveSubWindow(native->sub);
    QWidget* target = native->client ? native->client.data() : native->top.data();
    if (target)
        target->setFocus(Qt::OtherFocusReason);
}

bool Window::HasFocus() const
{
    if (!native)
        return false;
    QWidget* focus = QApplication::focusWidget();
    return focus && (focus == native->client || (!native->client && focus == native->top));
}

Canvas* Window::ClientCanvas() { return native ? native->canvas.get() : nullptr; }

void Window::Invalidate()
{
    if (!native || !native->client)
        return;
    native->canvasValid = false;
    native->client->update();
}

int Window::ClientWidth() const
{
    return native && native->client ? native->client->width() : 0;
}

int Window::ClientHeight() const
{
    return native && native->client ? native->client->height() : 0;
}

void Window::SetNative(std::unique_ptr<NativeWindow> window)
{
    native = std::move(window);
    if (native && native->top)
        native->top->setAccessibleName(FromAnsi(accessibleName.empty() ? title : accessibleName));
}

bool Window::CreatePlatformWindow() { return false; }

void Window::ApplyWindowClass(NativeWindow& window)
{
    auto& classes = ClassRegistry();
    auto found = classes.find(ClassName());
    if (found == classes.end()) {
        WindowClass cls;
        GetWindowClass(cls);
        found = classes.emplace(ClassName(), cls).first;
    }
    const WindowClass& cls = found->second;
    window.background = cls.background ? ColourOf(cls.background) : RGB(255, 255, 255);
    window.iconName = cls.icon;
    window.arrowCursor = cls.arrowCursor;
}

bool Window::CreateClientArea(NativeWindow& window, int width, int height)
{
    ApplyWindowClass(window);
    auto* client = new ClientArea(this, nullptr);
    client->hint = QSize(width, height);
    client->resize(width, height);
    if (window.arrowCursor)
        client->setCursor(Qt::ArrowCursor);
    window.client = client;
    window.canvas = std::make_unique<Canvas>(width, height, window.background);
    return true;
}

Window* GetFocus() { return OwnerOf(QApplication::focusWidget()); }

} // namespace platform
