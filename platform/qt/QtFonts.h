#pragma once
// Internal to platform/: how a font description becomes a Qt font.

#include "platform/GdiTypes.h"

#include <QFont>
#include <QString>

namespace platform {

/// A Qt font with the metrics that text is placed by.
struct ResolvedFont {
    QFont font;
    int ascent = 0;
    int descent = 0;
    int CellHeight() const { return ascent + descent; }
};

/// The family that draws a face name: "Arial" and "Arial CE" go to Liberation Sans, and so
/// does any face the font configuration does not hold under exactly that name.
QString ServingFamily(const QString& face);
/// Builds the Qt font for a description; a positive height is matched as the cell height.
ResolvedFont ResolveFont(const LogFont& description);

} // namespace platform
