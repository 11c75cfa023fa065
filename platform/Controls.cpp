#include "platform/Controls.h"

#include "platform/ControlPlacement.h"
#include "platform/qt/GdiObject.h"
#include "platform/qt/QtWindows.h"
#include "platform/qt/QtText.h"

#include <memory>

namespace platform {

QWidget* ParentClient(Window* parent)
{
    return parent ? ClientWidget(*parent) : nullptr;
}

/// Places a control's widget and asks the parent for the control's colours.
void Place(Control& control, Window* parent, QWidget* widget, int x, int y, int w, int h)
{
    widget->setFont(DefaultQtFont());
    widget->setGeometry(x, y, w, h);
    auto native = std::make_unique<NativeWindow>();
    native->top = widget;
    control.SetNative(std::move(native));
    if (parent && parent->Native() && parent->Native()->canvas) {
        DeviceContext dc(*parent->Native()->canvas);
        Message msg = Message::ColourRequest(dc, control, control.ColourKind());
        parent->Dispatch(msg);
        const HGDIOBJ brush = msg.Get<ColourRequestArgs>().brush;
        if (control.ColourKind() == CTLCOLOR_STATIC || control.ColourKind() == CTLCOLOR_BTN) {
            // With no brush from the parent the control keeps the window colour, white.
            const Colour colour = brush ? ColourOf(brush) : RGB(255, 255, 255);
            QPalette palette = widget->palette();
            const QColor qc(RedOf(colour), GreenOf(colour), BlueOf(colour));
            palette.setColor(QPalette::Window, qc);
            // A push button's face is the platform's button face whatever the brush, which
            // shows only around it.
            palette.setColor(QPalette::Button,
                             dynamic_cast<Button*>(&control) ? QColor(192, 192, 192) : qc);
            widget->setPalette(palette);
            widget->setAutoFillBackground(true);
        }
    }
    widget->show();
}

Control::Control(Window* parent, int id, std::string_view text, int x, int y, int w, int h)
    : Window(parent, text)
{
    Attr.id = id;
    Attr.x = x;
    Attr.y = y;
    Attr.w = w;
    Attr.h = h;
}

std::string Control::GetText() const
{
    QWidget* widget = TopWidget(*this);
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return ToAnsi(edit->text());
    if (auto* label = qobject_cast<QLabel*>(widget))
        return ToAnsi(label->text());
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return ToAnsi(button->text());
    return Window::GetText();
}

void Control::SetText(std::string_view text)
{
    QWidget* widget = TopWidget(*this);
    const QString qtext = FromAnsi(text);
    if (auto* edit = dynamic_cast<EditWidget*>(widget))
        edit->SetTextAsIs(qtext);
    else if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(qtext);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(qtext);
    Window::SetTitle(text);
}

void Control::NotifyParent(int code)
{
    if (!Parent())
        return;
    // Ids and codes travel as 16-bit words, as on the platform the windows were made for.
    Message msg = Message::Command(int(std::uint16_t(Id())), int(std::int16_t(code)));
    Parent()->Dispatch(msg);
}

Static::Static(Window* parent, int id, std::string_view text, int x, int y, int w, int h)
    : Control(parent, id, text, x, y, w, h)
{
}

namespace {
class StaticWidget : public QLabel, public Owned {
public:
    StaticWidget(Window* window, QWidget* parent) : QLabel(parent) { owner = window; }
};
class ButtonWidget : public QPushButton, public Owned {
public:
    ButtonWidget(Window* window, QWidget* parent) : QPushButton(parent) { owner = window; }
};
class CheckWidget : public QCheckBox, public Owned {
public:
    CheckWidget(Window* window, QWidget* parent) : QCheckBox(parent) { owner = window; }
};
} // namespace

bool Static::CreatePlatformWindow()
{
    QWidget* parentWidget = ParentClient(Parent());
    if (!parentWidget)
        return false;
    auto* label = new StaticWidget(this, parentWidget);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setText(FromAnsi(GetTitle()));
    Place(*this, Parent(), label, Attr.x, Attr.y, Attr.w, Attr.h);
    return true;
}

Button::Button(Window* parent, int id, std::string_view text, int x, int y, int w, int h)
    : Control(parent, id, text, x, y, w, h)
{
}

bool Button::CreatePlatformWindow()
{
    QWidget* parentWidget = ParentClient(Parent());
    if (!parentWidget)
        return false;
    auto* button = new ButtonWidget(this, parentWidget);
    button->setText(FromAnsi(GetTitle()));
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::StrongFocus);
    QObject::connect(button, &QPushButton::clicked, button, [this, button] {
        if (button->owner)
            NotifyParent(BN_CLICKED);
    });
    Place(*this, Parent(), button, Attr.x, Attr.y, Attr.w, Attr.h);
    return true;
}

CheckBox::CheckBox(Window* parent, int id, std::string_view text, int x, int y, int w, int h)
    : Control(parent, id, text, x, y, w, h)
{
}

bool CheckBox::CreatePlatformWindow()
{
    QWidget* parentWidget = ParentClient(Parent());
    if (!parentWidget)
        return false;
    auto* box = new CheckWidget(this, parentWidget);
    box->setText(FromAnsi(GetTitle()));
    box->setChecked(check != 0);
    box->setFocusPolicy(Qt::StrongFocus);
    QObject::connect(box, &QCheckBox::clicked, box, [this, box](bool on) {
        if (!box->owner)
            return;
        check = on ? 1 : 0;
        NotifyParent(BN_CLICKED);
    });
    Place(*this, Parent(), box, Attr.x, Attr.y, Attr.w, Attr.h);
    return true;
}

int CheckBox::GetCheck() const { return check; }

void CheckBox::SetCheck(int state)
{
    check = state ? 1 : 0;
    if (auto* box = qobject_cast<QCheckBox*>(TopWidget(*this)))
        box->setChecked(check != 0);
}

} // namespace platform
