#pragma once
// Drawing objects in the vocabulary of the windows: pens, brushes and fonts are made from
// descriptions, selected into a device context and deleted by whoever created them.
// The layer counts every object, so a test can see that each one was deleted exactly once.

#include "platform/GdiTypes.h"

namespace platform {

// Stock objects.
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int SYSTEM_FONT = 13;

HGDIOBJ CreatePen(int style, int width, Colour colour);
HGDIOBJ CreateSolidBrush(Colour colour);
HGDIOBJ CreateFontIndirect(const LogFont& description);
/// Predefined objects; never deleted by their users (DeleteObject ignores them).
HGDIOBJ GetStockObject(int which);
/// The description of the stock system font, the default font of device contexts and
/// controls: Liberation Sans, normal weight, cell height 16.
LogFont DefaultLogFont();
/// Deletes an object made by one of the Create functions. False for a stock object,
/// for an object that was deleted already, or for null.
bool DeleteObject(HGDIOBJ object);

GdiKind KindOf(HGDIOBJ object);
/// The pen or brush colour (0 for fonts).
Colour ColourOf(HGDIOBJ object);

/// Counters of the object accounting.
struct GdiStats {
    long created = 0;
    long deleted = 0;
    long badDeletes = 0; ///< deletes of stock objects, of null or of objects already gone
    long Live() const { return created - deleted; }
};
GdiStats GetGdiStats();
/// True while the object was created and not yet deleted.
bool IsLiveObject(HGDIOBJ object);

} // namespace platform
