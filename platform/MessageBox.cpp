#include "platform/MessageBox.h"

#include "platform/qt/QtWindows.h"
#include "platform/qt/QtText.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

MessageBoxResponder& Responder()
{
    static MessageBoxResponder responder;
    return responder;
}

/// A box whose buttons are its only answers when it has no Esc button, as a Yes/No box of
/// the platform: Esc and the close request then do nothing.
class PlatformBox : public QMessageBox {
public:
    PlatformBox(QWidget* parent, bool buttonsOnly) : QMessageBox(parent), buttonsOnly(buttonsOnly)
    {
        if (buttonsOnly)
            setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
                           & ~Qt::WindowCloseButtonHint);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (buttonsOnly && event->matches(QKeySequence::Cancel)) {
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override
    {
        if (buttonsOnly) {
            event->ignore();
            return;
        }
        QMessageBox::closeEvent(event);
    }

private:
    bool buttonsOnly;
};

bool unattended = false;
bool unattendedWarning = false;
bool unattendedLoss = false;
std::function<void()> unshowableHandler;
// The boxes open now, innermost last, and whether each was dismissed.
struct OpenBox {
    QMessageBox* box;
    bool dismissed;
};
std::vector<OpenBox> openBoxes;

// The answer that changes nothing where there is a choice.
int KeepingAnswer(unsigned flags)
{
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL: return IDCANCEL;
    case MB_YESNO: return IDNO;
    default: return IDOK;
    }
}

int UnattendedAnswer(std::string_view text, std::string_view title, unsigned flags)
{
    QString line = FromAnsi(title) + QStringLiteral(": ") + FromAnsi(text);
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    std::fprintf(stderr, "zunda: %s\n", line.toStdString().c_str());
    const unsigned icon = flags & MB_ICONMASK;
    if (icon == MB_ICONHAND || icon == MB_ICONEXCLAMATION)
        unattendedWarning = true;
    return (flags & MB_TYPEMASK) == MB_YESNO ? IDNO : IDOK;
}

// A box needs a few descriptors to be drawn (fonts, shared memory, the display's
// buffers); without them it shows up blank and cannot be answered.
bool DescriptorsToDraw()
{
    constexpr int needed = 8;
    int probes[needed];
    int opened = 0;
    for (; opened < needed; ++opened) {
        probes[opened] = open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (probes[opened] < 0)
            break;
    }
    for (int i = 0; i < opened; ++i)
        close(probes[i]);
    return opened == needed;
}

} // namespace

void SetMessageBoxResponder(MessageBoxResponder responder) { Responder() = std::move(responder); }

void EndAttendance()
{
    unattended = true;
    for (OpenBox& open : openBoxes) {
        open.dismissed = true;
        open.box->reject();
    }
}

bool MessageBoxOpen() { return !openBoxes.empty(); }
bool UnattendedWarning() { return unattendedWarning; }

void NoteNotSaved()
{
    if (unattended)
        unattendedLoss = true;
}

bool UnattendedLoss() { return unattendedLoss; }

void ResumeAttendance()
{
    unattended = false;
    unattendedWarning = false;
    unattendedLoss = false;
}

void SetUnshowableBoxHandler(std::function<void()> handler) { unshowableHandler = std::move(handler); }

int MessageBox(Window* owner, std::string_view text, std::string_view title, unsigned flags)
{
    if (unattended)
        return UnattendedAnswer(text, title, flags);
    if (Responder())
        return Responder()(MessageBoxRecord{owner, std::string(text), std::string(title), flags});
    if (!DescriptorsToDraw()) {
        const int answer = UnattendedAnswer(text, title, flags);
        unattended = true;
        if (unshowableHandler)
            unshowableHandler();
        return answer;
    }

    QWidget* parent = owner && TopWidget(*owner) ? TopWidget(*owner)->window() : nullptr;
    const bool yesNo = (flags & MB_TYPEMASK) == MB_YESNO;
    PlatformBox box(parent, yesNo);
    box.setWindowTitle(FromAnsi(title));
    // Windows writes "\r\n" between lines.
    box.setText(FromAnsi(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    switch (flags & MB_ICONMASK) {
    case MB_ICONHAND: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONASTERISK: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    box.setWindowModality(parent && !(flags & MB_SYSTEMMODAL) ? Qt::WindowModal
                                                                : Qt::ApplicationModal);
    QPushButton* first = nullptr;
    QPushButton* second = nullptr;
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL:
        first = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        second = box.addButton(QStringLiteral("Storno"), QMessageBox::RejectRole);
        break;
    case MB_YESNO:
        first = box.addButton(QStringLiteral("Ano"), QMessageBox::YesRole);
        second = box.addButton(QStringLiteral("Ne"), QMessageBox::NoRole);
        break;
    default:
        first = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        break;
    }
    box.setDefaultButton(first);
    if (second && !yesNo)
        box.setEscapeButton(second); // Esc is Storno; a Yes/No box has no Esc answer
    openBoxes.push_back({&box, false});
    box.exec();
    const bool dismissed = openBoxes.back().dismissed;
    openBoxes.pop_back();
    if (dismissed)
        return KeepingAnswer(flags);
    const bool firstChosen = box.clickedButton() == first || (!second && box.clickedButton() == nullptr);
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL: return firstChosen ? IDOK : IDCANCEL;
    case MB_YESNO: return firstChosen ? IDYES : IDNO;
    default: return IDOK;
    }
}

} // namespace platform
