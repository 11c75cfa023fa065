#pragma once
// Inside the layer: the Qt widgets that stand for the window objects. Nothing outside
// platform/ includes this; the tests reach the widgets through platform/testing/.

#include "platform/Canvas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QAbstractListModel>

#include <memory>

namespace platform {

class NameListModel;
class Window;

/// Every widget that stands for a window object knows its owner until the object lets go.
struct Owned {
    Window* owner = nullptr;
};

/// The Qt event a message came from.
struct NativeEvent {
    QEvent* event;
};

struct NativeWindow {
    QPointer<QWidget> top;             ///< the outermost widget: main window, sub-window or control
    QPointer<QWidget> client;          ///< where controls live and the canvas is shown
    QPointer<QMdiSubWindow> sub;       ///< MDI children only
    QPointer<QMdiArea> workspace;      ///< frames only
    std::unique_ptr<Canvas> canvas;    ///< frames and children
    bool canvasValid = false;
    bool inPaint = false;
    Colour background = RGB(192, 192, 192);
    NameListModel* comboModel = nullptr;
    std::string iconName;
    bool arrowCursor = true;
};

/// The client area of a frame or MDI child: shows the canvas and turns mouse presses and
/// paint requests into messages.
class ClientArea : public QWidget, public Owned {
public:
    ClientArea(Window* owner, QWidget* parent);
    QSize sizeHint() const override { return hint; }
    QSize hint;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

class FrameWidget : public QMainWindow, public Owned {
public:
    explicit FrameWidget(Window* owner);
    bool closingForReal = false;

protected:
    void closeEvent(QCloseEvent* event) override;
};

class EditWidget : public QLineEdit, public Owned {
public:
    EditWidget(Window* owner, QWidget* parent);
    /// The edit's own handling of a key.
    void DefaultKey(QKeyEvent* event);
    /// Shows text the program sets, which no upper-case style changes.
    void SetTextAsIs(const QString& text);
    bool settingText = false;
    QString shownText; ///< the text as shown before the change being validated
    /// Where the change being validated began: the selection shown before it, or the
    /// cursor when nothing was selected.
    qsizetype shownFrom = 0;
    qsizetype shownTo = 0;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

/// The widget of a window object, or null.
QWidget* TopWidget(const Window& window);
QWidget* ClientWidget(const Window& window);
/// Lets go of the owner in this widget and every widget inside it.
void ReleaseOwners(QWidget* widget);
/// The window object a widget stands for, or null.
Window* OwnerOf(QWidget* widget);
/// Sends a system command to a window, with the mouse event it came from, if any.
void SendSysCommand(Window* window, unsigned value, QMouseEvent* native);
/// An icon from a registered XPM resource.
QIcon IconFromResource(const std::string& name);

/// Makes the next n platform windows fail to be created; the test seam's fault for the
/// failure path (platform/testing/Faults.h), never set by the program.
void SetFailingWindowCreations(int n);

} // namespace platform
