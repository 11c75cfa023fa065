#include "platform/MdiChild.h"

#include "platform/MdiFrame.h"
#include "platform/qt/ChildFrame.h"
#include "platform/qt/QtWindows.h"
#include "platform/qt/QtText.h"

#include <QMouseEvent>

namespace platform {

void SendSysCommand(Window* window, unsigned value, QMouseEvent* native)
{
    if (!window)
        return;
    NativeEvent from{native};
    Message msg = Message::SysCommand(value, native ? &from : nullptr);
    window->Dispatch(msg);
}

MdiChild::MdiChild(Window* parent, std::string_view title) : Window(parent, title) {}

bool MdiChild::CreatePlatformWindow()
{
    Window* frame = Parent();
    if (!frame || !frame->Native() || !frame->Native()->workspace)
        return false;
    auto native = std::make_unique<NativeWindow>();
    auto* sub = new ChildFrame(this);
    native->top = sub;
    native->sub = sub;
    const int width = Attr.w != CW_USEDEFAULT ? Attr.w - frameWidth : 200;
    const int height = Attr.h != CW_USEDEFAULT ? Attr.h - frameHeight : 150;
    if (!CreateClientArea(*native, width, height)) {
        delete sub;
        return false;
    }
    sub->setWidget(native->client);
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    if (!native->iconName.empty())
        sub->setWindowIcon(IconFromResource(native->iconName));
    frame->Native()->workspace->addSubWindow(sub);
    SetNative(std::move(native));
    sub->adjustSize();
    if (Attr.x != CW_USEDEFAULT && Attr.y != CW_USEDEFAULT)
        sub->move(Attr.x, Attr.y);
    sub->show();
    // The title last: Qt elides it anew for each event the sub-window sees while it is
    // being put together, dozens before it ever shows.
    sub->setWindowTitle(FromAnsi(GetTitle()));
    return true;
}

void MdiChild::DefaultProc(Message& msg)
{
    if (msg.message == WM_SYSCOMMAND) {
        auto* sub = Native() ? dynamic_cast<ChildFrame*>(Native()->sub.data()) : nullptr;
        const unsigned value = msg.Get<SysCommandArgs>().value;
        if (SysCommandKind(value) == SC_CLOSE) {
            if (MayClose()) {
                if (auto* frame = dynamic_cast<MdiFrame*>(Parent()))
                    frame->DestroyChild(this);
            }
            return;
        }
        if (SysCommandKind(value) == SC_NEXTWINDOW || SysCommandKind(value) == SC_PREVWINDOW) {
            if (sub && sub->mdiArea()) {
                if (SysCommandKind(value) == SC_NEXTWINDOW)
                    sub->mdiArea()->activateNextSubWindow();
                else
                    sub->mdiArea()->activatePreviousSubWindow();
            }
            return;
        }
        if (sub)
            sub->Perform(value, msg.native ? dynamic_cast<QMouseEvent*>(msg.native->event) : nullptr);
        return;
    }
    Window::DefaultProc(msg);
}

} // namespace platform
