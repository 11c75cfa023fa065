#pragma once
// Internal to platform/: what a pen, brush or font handle points at.

#include "platform/Gdi.h"
#include "platform/QtFonts.h"

#include <optional>

namespace platform {

class GdiObject {
public:
    GdiObject(GdiKind kind, bool stock) : kind(kind), stock(stock) {}

    const GdiKind kind;
    const bool stock;
    int penStyle = PS_SOLID;
    int penWidth = 1;
    Colour colour = 0;
    bool nullBrush = false;
    LogFont logFont;

    bool IsNullPen() const { return kind == GdiKind::Pen && penStyle == PS_NULL; }
    /// The Qt font, resolved at first use so that a font may be described before Qt's
    /// font database is up.
    const ResolvedFont& Font() const
    {
        if (!resolved)
            resolved = ResolveFont(logFont);
        return *resolved;
    }

private:
    mutable std::optional<ResolvedFont> resolved;
};

/// True for a stock object or a created object not yet deleted; never looks at the object.
bool IsUsableObject(HGDIOBJ object);

} // namespace platform
