#include "platform/Edit.h"

#include "platform/ControlPlacement.h"
#include "platform/qt/QtWindows.h"
#include "platform/qt/QtText.h"

#include <QKeyEvent>
#include <QValidator>

#include <algorithm>

namespace platform {

namespace {

/// Keeps an edit's text to what Windows-1250 can hold. With ES_UPPERCASE it turns what the
/// user puts in (typed, pasted, dropped) into capitals; text the program sets stays as it is.
class AnsiValidator : public QValidator {
public:
    AnsiValidator(bool upper, const EditWidget* edit)
        : QValidator(nullptr), upper(upper), edit(edit)
    {
    }
    State validate(QString& input, int& cursor) const override
    {
        for (const QChar c : input)
            if (!IsAnsiRepresentable(c))
                return Invalid;
        if (upper && !edit->settingText) {
            const qsizetype end = std::clamp<qsizetype>(cursor, 0, input.size());
            for (qsizetype i = InsertedFrom(input, end); i < end; ++i) {
                const QChar capital = input[i].toUpper();
                if (IsAnsiRepresentable(capital))
                    input[i] = capital;
            }
        }
        return Acceptable;
    }

private:
    /// Where the text that came in starts; it ends at the cursor. Typing, pasting and
    /// dropping replace what was selected, or insert at the cursor, so the old text keeps
    /// its start up to there and its end behind the cursor. Should the change not look like
    /// that (undo, a drag within the field), the common start of old and new text is taken.
    qsizetype InsertedFrom(const QString& input, qsizetype end) const
    {
        const QString& before = edit->shownText;
        const qsizetype behind = input.size() - end;
        const qsizetype from = edit->shownFrom;
        const qsizetype to = edit->shownTo;
        if (from <= to && to <= before.size() && from <= end
            && before.size() - to == behind
            && QStringView(input).left(from) == QStringView(before).left(from)
            && QStringView(input).right(behind) == QStringView(before).right(behind))
            return from;
        const qsizetype limit = std::min(end, std::max<qsizetype>(before.size() - behind, 0));
        qsizetype start = 0;
        while (start < limit && before[start] == input[start])
            ++start;
        return start;
    }

    bool upper;
    const EditWidget* edit;
};

} // namespace

Edit::Edit(Window* parent, int id, std::string_view text, int x, int y, int w, int h, int textLen)
    : Control(parent, id, text, x, y, w, h), textLen(textLen)
{
}

bool Edit::CreatePlatformWindow()
{
    QWidget* parentWidget = ParentClient(Parent());
    if (!parentWidget)
        return false;
    auto* edit = new EditWidget(this, parentWidget);
    auto* validator = new AnsiValidator((Attr.style & ES_UPPERCASE) != 0, edit);
    validator->setParent(edit);
    edit->setValidator(validator);
    edit->SetTextAsIs(FromAnsi(GetTitle()));
    if (textLen > 0)
        edit->setMaxLength(textLen - 1);
    Place(*this, Parent(), edit, Attr.x, Attr.y, Attr.w, Attr.h);
    return true;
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
        auto* key = dynamic_cast<QKeyEvent*>(msg.native->event);
        const unsigned code = msg.Get<CharArgs>().code;
        // Enter, Esc and Tab never become text.
        if (edit && key && code != VK_TAB && code != VK_RETURN && code != VK_ESCAPE)
            edit->DefaultKey(key);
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
    // Qt tells of every change after it has been validated, so these hold the state the
    // next change starts from.
    const auto remember = [this] {
        shownText = text();
        shownFrom = hasSelectedText() ? selectionStart() : cursorPosition();
        shownTo = hasSelectedText() ? selectionEnd() : shownFrom;
    };
    QObject::connect(this, &QLineEdit::textChanged, this, remember);
    QObject::connect(this, &QLineEdit::selectionChanged, this, remember);
    QObject::connect(this, &QLineEdit::cursorPositionChanged, this, remember);
}

void EditWidget::SetTextAsIs(const QString& text)
{
    settingText = true;
    setText(text);
    settingText = false;
    setCursorPosition(0); // a set text shows from its start
    shownText = text;
    shownFrom = shownTo = 0;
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
        code = VK_TAB;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        code = VK_RETURN;
        break;
    case Qt::Key_Escape:
        code = VK_ESCAPE;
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
    NativeEvent from{event};
    Message msg = Message::Char(code, &from);
    owner->Dispatch(msg);
}

void EditWidget::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // A context menu or a list popping up is no loss of focus to the window.
    if (owner && event->reason() != Qt::PopupFocusReason) {
        NativeEvent from{event};
        Message msg = Message::KillFocus(&from);
        owner->Dispatch(msg);
    }
}

} // namespace platform
