#include "platform/Controls.h"

#include "platform/QtFonts.h"
#include "platform/QtText.h"
#include "platform/QtWindows.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStyle>
#include <QValidator>

#include <algorithm>

namespace platform {

namespace {

QWidget* ParentClient(Window* parent)
{
    return parent ? ClientWidget(*parent) : nullptr;
}

/// Keeps an edit's text to what Windows-1250 can hold, in capitals for ES_UPPERCASE.
class AnsiValidator : public QValidator {
public:
    AnsiValidator(bool upper, QObject* parent) : QValidator(parent), upper(upper) {}
    State validate(QString& input, int&) const override
    {
        for (QChar& c : input) {
            if (!IsAnsiRepresentable(c))
                return Invalid;
            if (upper) {
                const QChar capital = c.toUpper();
                if (IsAnsiRepresentable(capital))
                    c = capital;
            }
        }
        return Acceptable;
    }

private:
    bool upper;
};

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
        std::pair<DeviceContext*, Control*> request{&dc, &control};
        Message msg{WM_CTLCOLOR, 0, 0, 0, &request};
        HGDIOBJ brush = reinterpret_cast<HGDIOBJ>(parent->Dispatch(msg));
        if (control.ColourKind() == CTLCOLOR_STATIC || control.ColourKind() == CTLCOLOR_BTN) {
            // With no brush from the parent the control keeps the window colour, white.
            const Colour colour = brush ? ColourOf(brush) : RGB(255, 255, 255);
            QPalette palette = widget->palette();
            const QColor qc(RedOf(colour), GreenOf(colour), BlueOf(colour));
            palette.setColor(QPalette::Window, qc);
            palette.setColor(QPalette::Button, qc);
            widget->setPalette(palette);
            widget->setAutoFillBackground(true);
        }
    }
    widget->show();
}

} // namespace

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
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setText(qtext);
        edit->setCursorPosition(0); // a set text shows from its start
    } else if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(qtext);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(qtext);
    Window::SetTitle(text);
}

void Control::NotifyParent(int code)
{
    if (!Parent())
        return;
    Message msg{WM_COMMAND, std::uintptr_t(std::uint16_t(Id())),
                std::intptr_t((std::uint32_t(std::uint16_t(code)) << 16) | 1u), 0, nullptr};
    Parent()->Dispatch(msg);
}

// ---- Edit ----

Edit::Edit(Window* parent, int id, std::string_view text, int x, int y, int w, int h, int textLen,
           bool)
    : Control(parent, id, text, x, y, w, h), textLen(textLen)
{
}

bool Edit::CreatePlatformWindow()
{
    QWidget* parentWidget = ParentClient(Parent());
    if (!parentWidget)
        return false;
    auto* edit = new EditWidget(this, parentWidget);
    edit->setText(FromAnsi(GetTitle()));
    edit->setValidator(new AnsiValidator((Attr.style & ES_UPPERCASE) != 0, edit));
    if (textLen > 0)
        edit->setMaxLength(textLen - 1);
    Place(*this, Parent(), edit, Attr.x, Attr.y, Attr.w, Attr.h);
    return true;
}

void Edit::SetTextLimit(int characters)
{
    if (auto* edit = qobject_cast<QLineEdit*>(TopWidget(*this)))
        edit->setMaxLength(characters > 0 ? characters : 32767);
}

void Edit::SetSelection(int start, int end)
{
    auto* edit = qobject_cast<QLineEdit*>(TopWidget(*this));
    if (!edit)
        return;
    const int length = int(edit->text().size());
    if (end < 0 || end > length)
        end = length;
    start = std::clamp(start, 0, length);
    edit->setSelection(start, end - start);
}

void Edit::GetSelection(int& start, int& end) const
{
    start = end = 0;
    auto* edit = qobject_cast<QLineEdit*>(TopWidget(*this));
    if (!edit)
        return;
    if (edit->hasSelectedText()) {
        start = edit->selectionStart();
        end = start + int(edit->selectedText().size());
    } else {
        start = end = edit->cursorPosition();
    }
}

void Edit::DefaultProc(Message& msg)
{
    if (msg.message == WM_CHAR && msg.native) {
        auto* edit = dynamic_cast<EditWidget*>(TopWidget(*this));
        // Enter, Esc and Tab never become text.
        if (edit && msg.wParam != 9 && msg.wParam != 13 && msg.wParam != 27)
            edit->DefaultKey(static_cast<QKeyEvent*>(msg.native));
        return;
    }
    if (msg.message == WM_KILLFOCUS) {
        NotifyParent(EN_KILLFOCUS);
        return;
    }
    Control::DefaultProc(msg);
}

EditWidget::EditWidget(Window* window, QWidget* parent) : QLineEdit(parent)
{
    owner = window;
    setFocusPolicy(Qt::StrongFocus);
    setContextMenuPolicy(Qt::DefaultContextMenu);
}

void EditWidget::DefaultKey(QKeyEvent* event) { QLineEdit::keyPressEvent(event); }

bool EditWidget::event(QEvent* event)
{
    // Tab belongs to the window's own field ring, not to Qt's focus chain.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QLineEdit::event(event);
}

void EditWidget::keyPressEvent(QKeyEvent* event)
{
    if (!owner) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    unsigned code = 0;
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        code = 9;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        code = 13;
        break;
    case Qt::Key_Escape:
        code = 27;
        break;
    default: {
        const QString text = event->text();
        const bool control = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
        if (text.size() == 1 && text[0].isPrint() && !control) {
            bool ok = false;
            const std::string byte = ToAnsi(text, &ok);
            if (!ok || byte.empty()) {
                event->accept(); // not a Windows-1250 character: refused
                return;
            }
            code = static_cast<unsigned char>(byte[0]);
        }
        break;
    }
    }
    event->accept();
    if (code == 0) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    Message msg{WM_CHAR, code, 0, 0, event};
    owner->Dispatch(msg);
}

void EditWidget::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // A context menu or a list popping up is no loss of focus to the window.
    if (owner && event->reason() != Qt::PopupFocusReason) {
        Message msg{WM_KILLFOCUS, 0, 0, 0, event};
        owner->Dispatch(msg);
    }
}

// ---- Static, Button, CheckBox ----

Static::Static(Window* parent, int id, std::string_view text, int x, int y, int w, int h, int)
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
class ComboWidget : public QComboBox, public Owned {
public:
    ComboWidget(Window* window, QWidget* parent) : QComboBox(parent) { owner = window; }
};
class ScrollWidget : public QScrollBar, public Owned {
public:
    ScrollWidget(Window* window, QWidget* parent) : QScrollBar(Qt::Horizontal, parent)
    {
        owner = window;
    }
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

// ---- ComboBox ----

namespace {

bool SortsBefore(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

} // namespace

ComboBox::ComboBox(Window* parent, int id, int x, int y, int w, int h)
    : Control(parent, id, "", x, y, w, h)
{
}

bool ComboBox::CreatePlatformWindow()
{
    QWidget* parentWidget = ParentClient(Parent());
    if (!parentWidget)
        return false;
    auto* combo = new ComboWidget(this, parentWidget);
    auto* model = new QStringListModel(combo);
    combo->setModel(model);
    combo->setEditable(false);
    combo->setFocusPolicy(Qt::StrongFocus);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    const int rowHeight = std::max(1, combo->fontMetrics().height() + 2);
    combo->setMaxVisibleItems(std::max(1, (Attr.h - combo->sizeHint().height()) / rowHeight));
    QObject::connect(combo, &QComboBox::activated, combo, [this, combo](int) {
        if (combo->owner)
            NotifyParent(CBN_SELCHANGE);
    });
    const int height = std::min(Attr.h, combo->sizeHint().height());
    Place(*this, Parent(), combo, Attr.x, Attr.y, Attr.w, height);
    Native()->comboModel = model;
    return true;
}

int ComboBox::AddString(std::string_view text)
{
    QStringListModel* model = Native() ? Native()->comboModel : nullptr;
    if (!model)
        return -1;
    const QString entry = FromAnsi(text);
    const QStringList& list = model->stringList();
    const int place =
        int(std::upper_bound(list.begin(), list.end(), entry, SortsBefore) - list.begin());
    auto* combo = static_cast<QComboBox*>(TopWidget(*this));
    const int selected = combo->currentIndex();
    model->insertRows(place, 1);
    model->setData(model->index(place), entry);
    if (selected < 0)
        combo->setCurrentIndex(-1);
    return place;
}

void ComboBox::AddStrings(const std::vector<std::string>& texts)
{
    QStringListModel* model = Native() ? Native()->comboModel : nullptr;
    if (!model)
        return;
    QStringList list = model->stringList();
    list.reserve(list.size() + qsizetype(texts.size()));
    for (const std::string& text : texts)
        list.append(FromAnsi(text));
    std::stable_sort(list.begin(), list.end(), SortsBefore);
    auto* combo = static_cast<QComboBox*>(TopWidget(*this));
    model->setStringList(list);
    combo->setCurrentIndex(-1);
}

int ComboBox::DeleteString(int index)
{
    QStringListModel* model = Native() ? Native()->comboModel : nullptr;
    if (!model || index < 0 || index >= model->rowCount())
        return -1;
    model->removeRows(index, 1);
    return model->rowCount();
}

int ComboBox::GetCount() const
{
    return Native() && Native()->comboModel ? Native()->comboModel->rowCount() : 0;
}

std::string ComboBox::GetString(int index) const
{
    if (index < 0 || index >= GetCount())
        return {};
    return ToAnsi(Native()->comboModel->stringList().at(index));
}

int ComboBox::GetSelIndex() const
{
    auto* combo = qobject_cast<QComboBox*>(TopWidget(*this));
    return combo ? combo->currentIndex() : -1;
}

int ComboBox::SetSelIndex(int index)
{
    auto* combo = qobject_cast<QComboBox*>(TopWidget(*this));
    if (!combo || index < -1 || index >= combo->count())
        return -1;
    combo->setCurrentIndex(index);
    return index;
}

std::string ComboBox::GetText() const { return GetString(GetSelIndex()); }

// ---- ScrollBar ----

ScrollBar::ScrollBar(Window* parent, int id, int x, int y, int w, int h)
    : Control(parent, id, "", x, y, w, h)
{
}

bool ScrollBar::CreatePlatformWindow()
{
    QWidget* parentWidget = ParentClient(Parent());
    if (!parentWidget)
        return false;
    auto* bar = new ScrollWidget(this, parentWidget);
    bar->setRange(low, high);
    bar->setSingleStep(lineStep);
    bar->setPageStep(pageStep);
    bar->setValue(position);
    bar->setFocusPolicy(Qt::NoFocus);
    const int height =
        Attr.h > 0 ? Attr.h : bar->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, bar);
    auto notify = [this, bar](int code) {
        bar->setValue(bar->sliderPosition());
        position = bar->value();
        if (!bar->owner || !Parent())
            return;
        Message msg{WM_HSCROLL, std::uintptr_t(Id()),
                    std::intptr_t((std::uint32_t(std::uint16_t(position)) << 16) |
                                  std::uint16_t(code)),
                    0, nullptr};
        Parent()->Dispatch(msg);
    };
    QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [notify](int action) {
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd: notify(SB_LINEDOWN); break;
        case QAbstractSlider::SliderSingleStepSub: notify(SB_LINEUP); break;
        case QAbstractSlider::SliderPageStepAdd: notify(SB_PAGEDOWN); break;
        case QAbstractSlider::SliderPageStepSub: notify(SB_PAGEUP); break;
        case QAbstractSlider::SliderToMinimum: notify(SB_TOP); break;
        case QAbstractSlider::SliderToMaximum: notify(SB_BOTTOM); break;
        case QAbstractSlider::SliderMove: notify(SB_THUMBTRACK); break;
        default: break;
        }
    });
    QObject::connect(bar, &QAbstractSlider::sliderReleased, bar,
                     [notify] { notify(SB_THUMBPOSITION); });
    Place(*this, Parent(), bar, Attr.x, Attr.y, Attr.w, height);
    return true;
}

void ScrollBar::SetRange(int lo, int hi)
{
    low = lo;
    high = hi;
    position = std::clamp(position, low, high);
    if (auto* bar = qobject_cast<QScrollBar*>(TopWidget(*this)))
        bar->setRange(low, high);
}

void ScrollBar::GetRange(int& lo, int& hi) const
{
    lo = low;
    hi = high;
}

void ScrollBar::SetPosition(int value)
{
    position = std::clamp(value, low, high);
    if (auto* bar = qobject_cast<QScrollBar*>(TopWidget(*this))) {
        const QSignalBlocker blocker(bar);
        bar->setValue(position);
    }
}

int ScrollBar::GetPosition() const { return position; }

void ScrollBar::SetSteps(int line, int page)
{
    lineStep = line;
    pageStep = page;
    if (auto* bar = qobject_cast<QScrollBar*>(TopWidget(*this))) {
        bar->setSingleStep(line);
        bar->setPageStep(page);
    }
}

} // namespace platform
