#pragma once
// Window objects. Each is bound to one platform window. Events of the screen arrive here
// as messages, in one place, and go to the handler named after them; every handler can
// call the default handling, which does what the platform would do on its own.

#include "platform/DeviceContext.h"
#include "platform/Gdi.h"
#include "platform/Messages.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Canvas;
class Control;
struct NativeWindow;

/// Attributes of a window class; the first registration of a class name wins.
struct WindowClass {
    std::string icon;                    ///< icon resource name
    HGDIOBJ background = nullptr;        ///< brush the background is erased with
    bool arrowCursor = true;
    bool redrawOnSize = false;           ///< CS_HREDRAW | CS_VREDRAW
};

class Window {
public:
    struct Attributes {
        int x = CW_USEDEFAULT;
        int y = CW_USEDEFAULT;
        int w = CW_USEDEFAULT;
        int h = CW_USEDEFAULT;
        unsigned style = 0;
        int id = 0;
    };

    /// title in Windows-1250 bytes.
    Window(Window* parent, std::string_view title);
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    Attributes Attr;

    Window* Parent() const { return parent; }
    /// Child window objects, oldest first.
    const std::vector<Window*>& Children() const { return children; }

    /// Creates the platform window, then runs SetUp. False when it could not be created.
    bool Create();
    bool IsCreated() const;
    /// Destroys the platform window (and those of the controls); the object stays.
    void DestroyPlatformWindow();
    /// Destroys the platform window and then the object. Called from inside one of the
    /// object's own handlers, the object goes as soon as that handler has returned; until
    /// then it has no platform window and is no longer among its parent's children.
    void Destroy();

    /// Runs once, right after the platform window exists; the base creates the platform
    /// windows of the child controls.
    virtual void SetUp();
    /// Asked before the window closes; false keeps it open.
    virtual bool MayClose() { return true; }
    /// MayClose of every child, oldest first, stopping at the first refusal.
    bool ChildrenMayClose();
    /// Controls are created by their parent's SetUp and close with it unasked.
    virtual bool IsControl() const { return false; }

    virtual std::string ClassName() const { return "Window"; }
    virtual void GetWindowClass(WindowClass& cls);

    /// Sends a message to the handler for its number; an answer goes into its payload.
    void Dispatch(Message& msg);
    /// The default handling of the message being dispatched now.
    void DefaultHandling();

    // Handlers, one per message. Each base handler does the default handling.
    virtual void Paint(DeviceContext& dc);
    virtual void OnCommand(int id, int code);
    virtual void OnMenuCommand(int command);
    virtual void OnSysCommand(unsigned value);
    virtual void OnChar(unsigned code);
    virtual void OnLButtonDown(int x, int y);
    virtual void OnHScroll(int id, int code, int position);
    /// A child control asks for its colours; the answer is a brush or null.
    virtual HGDIOBJ OnCtlColor(DeviceContext& dc, Control& control, int kind);
    virtual void OnKillFocus();

    std::string GetTitle() const { return title; }
    void SetTitle(std::string_view text);
    /// Text of the window (the title of a frame or child, the text of a control).
    virtual std::string GetText() const;
    virtual void SetText(std::string_view text);

    /// The name assistive technology reads for this window (Windows-1250); a frame or
    /// child is named by its title unless told otherwise.
    void SetAccessibleName(std::string_view name);
    const std::string& AccessibleName() const { return accessibleName; }

    /// Gives this window the keyboard focus.
    void SetFocus();
    bool HasFocus() const;

    /// The client canvas; null until the window is created and for controls.
    Canvas* ClientCanvas();
    /// Erases the client area and asks for a paint request.
    void Invalidate();
    int ClientWidth() const;
    int ClientHeight() const;

    NativeWindow* Native() const { return native.get(); }
    /// Used by the layer to bind a platform window to this object.
    void SetNative(std::unique_ptr<NativeWindow> window);

protected:
    /// Makes the platform window; overridden by frames, MDI children and controls.
    virtual bool CreatePlatformWindow();
    /// What the platform does with a message nobody handled.
    virtual void DefaultProc(Message& msg);
    /// Registers the window class at its first use and takes its icon and background.
    void ApplyWindowClass(NativeWindow& window);
    /// Makes the client area of a child and its canvas.
    bool CreateClientArea(NativeWindow& window, int width, int height);

private:
    Window* parent;
    std::string title;
    std::string accessibleName;
    std::vector<Window*> children;
    std::unique_ptr<NativeWindow> native;
    std::vector<Message*> dispatching;
    bool pendingDelete = false;
};

/// Window with no focus anywhere when null.
Window* GetFocus();

} // namespace platform
