#pragma once
// An A4 landscape page for the drawings: the painter on an SVG, PDF or PNG device, in
// tenths of a millimetre on paper, and texts placed where no other text or cut lies.

#include "cli/box/BoxOptions.h"

#include <QPainter>
#include <QRectF>

#include <functional>
#include <string>
#include <vector>

namespace drawing {

inline constexpr double pageWidth = 2970, pageHeight = 2100, pageMargin = 100;

/// Paints one page with paint into bytes of the format; false with a message.
bool PageBytes(BoxFormat format, const std::string& title, const std::function<void(QPainter&)>& paint,
               std::string& bytes, std::string& error);

/// Texts on the page, each kept clear of every text before it and of every reserved area.
class Labels {
public:
    explicit Labels(QPainter& painter) : painter(painter) {}

    /// Keeps texts out of an area, such as a hole; an area with an owner (0 or more) is
    /// open to that owner's own texts, as a board is to its dimensions.
    void Reserve(const QRectF& area, int owner = -1) { taken.push_back({area, owner}); }
    /// Whose texts come next.
    void SetOwner(int owner) { current = owner; }

    /// Writes text of size (its cell height, paper units) at the first of the anchors where
    /// it is clear, else at the nearest clear place around the first. An anchor is the
    /// point the text is placed by: its left end (align -1), middle (0) or right end (1),
    /// at half its height; vertical texts read from below.
    struct Anchor {
        double x, y;
        int align = -1;
    };
    void Text(const std::string& text, double size, const std::vector<Anchor>& anchors, bool vertical = false);

private:
    QRectF Box(const std::string& text, double size, const Anchor& anchor, bool vertical) const;
    bool Clear(const QRectF& box) const;

    struct Area {
        QRectF rect;
        int owner;
    };
    QPainter& painter;
    std::vector<Area> taken;
    int current = -1;
};

} // namespace drawing
