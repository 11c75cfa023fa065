#pragma once
// Drawing objects in the vocabulary of the windows: pens, brushes and fonts are made from
// descriptions, selected into a device context and deleted by whoever created them.
// The layer counts every object, so a test can see that each one was deleted exactly once.

#include <cstdint>
#include <string>

namespace platform {

/// A colour as 0x00BBGGRR, the layout RGB() builds.
using Colour = std::uint32_t;
constexpr Colour RGB(int r, int g, int b)
{
    return Colour(r & 0xFF) | (Colour(g & 0xFF) << 8) | (Colour(b & 0xFF) << 16);
}
constexpr int RedOf(Colour c) { return int(c & 0xFF); }
constexpr int GreenOf(Colour c) { return int((c >> 8) & 0xFF); }
constexpr int BlueOf(Colour c) { return int((c >> 16) & 0xFF); }

enum class GdiKind { Pen, Brush, Font };

/// Opaque drawing object; handed around by pointer like a handle.
class GdiObject;
using HGDIOBJ = GdiObject*;

// Pen styles.
constexpr int PS_SOLID = 0;
constexpr int PS_NULL = 5;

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

// Font weights and families.
constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;
constexpr int VARIABLE_PITCH = 0x02;
constexpr int FF_SWISS = 0x10;

/// What a font is made from. A positive height is the character-cell height
/// (ascent + descent) in pixels; a negative one is the em height.
struct LogFont {
    int height = 0;
    int width = 0;
    int escapement = 0;
    int orientation = 0;
    int weight = FW_NORMAL;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int charSet = 0;
    int outPrecision = 0;
    int clipPrecision = 0;
    int quality = 0;
    int pitchAndFamily = 0;
    std::string faceName; ///< Windows-1250 bytes
};

HGDIOBJ CreatePen(int style, int width, Colour colour);
HGDIOBJ CreateSolidBrush(Colour colour);
HGDIOBJ CreateFontIndirect(const LogFont& description);
/// Predefined objects; never deleted by their users (DeleteObject ignores them).
HGDIOBJ GetStockObject(int which);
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
