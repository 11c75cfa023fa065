#include "platform/MessageBox.h"

#include "platform/QtText.h"
#include "platform/QtWindows.h"

#include <QMessageBox>
#include <QPushButton>

namespace platform {

namespace {

MessageBoxResponder& Responder()
{
    static MessageBoxResponder responder;
    return responder;
}

} // namespace

void SetMessageBoxResponder(MessageBoxResponder responder) { Responder() = std::move(responder); }

int MessageBox(Window* owner, std::string_view text, std::string_view title, unsigned flags)
{
    if (Responder())
        return Responder()(MessageBoxRecord{owner, std::string(text), std::string(title), flags});

    QWidget* parent = owner && TopWidget(*owner) ? TopWidget(*owner)->window() : nullptr;
    QMessageBox box(parent);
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
    if (second)
        box.setEscapeButton(second);
    box.exec();
    const bool firstChosen = box.clickedButton() == first || (!second && box.clickedButton() == nullptr);
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL: return firstChosen ? IDOK : IDCANCEL;
    case MB_YESNO: return firstChosen ? IDYES : IDNO;
    default: return IDOK;
    }
}

} // namespace platform
