#include "platform/testing/Inside.h"

#include "platform/Window.h"
#include "platform/qt/CanvasImpl.h"
#include "platform/qt/GdiObject.h"
#include "platform/qt/QtFonts.h"
#include "platform/qt/QtWindows.h"
#include "platform/qt/QtText.h"

namespace platform::inside {

QWidget* TopWidget(const Window& window)
{
    return platform::TopWidget(window);
}

QWidget* ClientWidget(const Window& window)
{
    return platform::ClientWidget(window);
}

Window* OwnerOf(QWidget* widget)
{
    return platform::OwnerOf(widget);
}

bool IsPainted(const Window& window)
{
    const NativeWindow* native = window.Native();
    return native && native->canvasValid;
}

const QImage& CanvasImage(const Canvas& canvas)
{
    return canvas.Native().image;
}

ResolvedFont ResolveFont(const LogFont& description)
{
    const platform::ResolvedFont resolved = platform::ResolveFont(description);
    return ResolvedFont{resolved.font, resolved.ascent, resolved.descent};
}

QString ServingFamily(const QString& face)
{
    return platform::ServingFamily(face);
}

QFont DefaultQtFont()
{
    return platform::DefaultQtFont();
}

QString FromAnsi(std::string_view ansi)
{
    return platform::FromAnsi(ansi);
}

std::string ToAnsi(const QString& text, bool* ok)
{
    return platform::ToAnsi(text, ok);
}

bool IsAnsiRepresentable(QChar c)
{
    return platform::IsAnsiRepresentable(c);
}

} // namespace platform::inside
