#pragma once
// What the tests and benchmarks read of the window layer from inside: the Qt widget behind a
// window, to send it real events; the Qt font a description resolves to, to measure texts
// as the layer sets them; the image behind a canvas; the QString side of the text
// conversion. Only the tests and benchmarks link it (zunda_platform_testing); each
// function hands on what the layer itself uses, so a test sees what the program does.

#include "platform/GdiTypes.h"

#include <QFont>
#include <QImage>
#include <QString>

#include <string>
#include <string_view>

class QWidget;

namespace platform {

class Canvas;
class Window;

namespace inside {

/// The outermost widget of a window object (main window, sub-window or control), or null.
QWidget* TopWidget(const Window& window);
/// Where a frame's or child's controls live and its canvas is shown, or null.
QWidget* ClientWidget(const Window& window);
/// The window object a widget stands for, or null.
Window* OwnerOf(QWidget* widget);
/// True once the window's paint handler has drawn its canvas since the canvas was last
/// erased or resized.
bool IsPainted(const Window& window);

/// The image a canvas keeps its pixels in.
const QImage& CanvasImage(const Canvas& canvas);

/// A Qt font with the metrics that the layer places text by.
struct ResolvedFont {
    QFont font;
    int ascent = 0;
    int descent = 0;
    int CellHeight() const { return ascent + descent; }
};
/// The font the layer draws a description with.
ResolvedFont ResolveFont(const LogFont& description);
/// The family that draws a face name.
QString ServingFamily(const QString& face);
/// The Qt font of the stock system font.
QFont DefaultQtFont();

/// Windows-1250 bytes to Unicode, as the layer hands texts to Qt.
QString FromAnsi(std::string_view ansi);
/// Unicode to Windows-1250 bytes, as the layer takes texts from Qt.
std::string ToAnsi(const QString& text, bool* ok = nullptr);
bool IsAnsiRepresentable(QChar c);

} // namespace inside

} // namespace platform
