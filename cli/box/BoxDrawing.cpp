#include "cli/box/BoxDrawing.h"

#include "cli/box/DrawingPage.h"
#include "core/NumberText.h"

#include <QGuiApplication>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <cstdlib>

using drawing::Labels;
using drawing::pageHeight;
using drawing::pageMargin;
using drawing::pageWidth;

namespace {

constexpr double titleRoom = 210;
// Paper room around each board: its name above, a dimension line below and to the left.
constexpr double labelRoom = 60, dimensionRoom = 90, gap = 60;
constexpr double textSize = 28;
// Standard drawing scales, the largest picture first.
constexpr int scales[] = {1, 2, 5, 10, 20, 25, 50, 100};

/// One board as drawn: its face, seen from the front, the side or above.
struct Item {
    std::string label;
    double width = 0, height = 0; // mm
    std::vector<PanelHole> holes;
    bool tube = false;
};

std::string Mm(double value) { return FixedText(value, 0, 1); }

/// A vent tube seen from the side: its length by its outer diameter.
Item TubeSideView(const std::string& name, const VentInput& vent)
{
    Item tube;
    tube.label = name + " (" + std::to_string(vent.count) + "), side view";
    tube.width = vent.length;
    tube.height = vent.diameter + 2 * vent.tubeWall;
    tube.tube = true;
    return tube;
}

int CountOf(const BoxPlan& plan, const std::string& part)
{
    for (const CutPart& cut : plan.cutList)
        if (cut.part == part)
            return cut.count;
    return 1;
}

// The face of a board: the two axes other than its thickness, width first as the viewer
// sees it (x across for front, back, top and bottom; y into the box for the sides).
Item Face(const BoxPlan& plan, const PlacedPanel& panel)
{
    Item item;
    const int count = CountOf(plan, panel.part);
    item.label = panel.part + (count > 1 ? " (" + std::to_string(count) + ")" : "");
    const int across = panel.across == 0 ? 1 : 0;
    const int down = panel.across == 2 ? 1 : 2;
    item.width = panel.size[across];
    item.height = panel.size[down];
    item.holes = panel.holes;
    return item;
}

std::vector<std::vector<Item>> Rows(const BoxPlan& plan)
{
    std::vector<Item> first, second;
    bool sideDrawn = false;
    for (const PlacedPanel& panel : plan.panels) {
        if (panel.part == "side" && std::exchange(sideDrawn, true))
            continue;
        (panel.part == "top" || panel.part == "bottom" ? second : first).push_back(Face(plan, panel));
    }
    for (const PlacedPanel& panel : plan.ventPanels)
        second.push_back(Face(plan, panel));
    if (plan.vent.kind == VentKind::Tube)
        second.push_back(TubeSideView("vent tube", plan.vent));
    if (plan.rearVent.kind == VentKind::Tube && !plan.rearTubeHoles.empty())
        second.push_back(TubeSideView("rear vent tube", plan.rearVent));
    return {first, second};
}

double RowWidth(const std::vector<Item>& row, int scale)
{
    double width = 0;
    for (const Item& item : row)
        width += dimensionRoom + item.width * 10 / scale + gap;
    return width - gap;
}

double RowHeight(const std::vector<Item>& row, int scale)
{
    double height = 0;
    for (const Item& item : row)
        height = std::max(height, item.height * 10 / scale);
    return labelRoom + height + dimensionRoom;
}

class Sheet {
public:
    Sheet(QPainter& painter, Labels& labels, int scale) : painter(painter), labels(labels), scale(scale) {}

    double Paper(double mm) const { return mm * 10 / scale; }

    /// Keeps the texts out of the board's holes before any text is placed.
    void ReserveHoles(double x, double y, const Item& item)
    {
        for (const PanelHole& hole : item.holes)
            labels.Reserve(QRectF(x + Paper(hole.x - hole.width / 2), y + Paper(hole.y - hole.height / 2),
                                  Paper(hole.width), Paper(hole.height)));
    }

    /// Keeps other boards' texts off this board and its dimensions.
    void ReserveBoard(double x, double y, const Item& item, int owner)
    {
        labels.Reserve(QRectF(x - dimensionRoom, y - labelRoom, Paper(item.width) + dimensionRoom,
                              Paper(item.height) + labelRoom + dimensionRoom),
                       owner);
    }

    void Board(double x, double y, const Item& item)
    {
        const double w = Paper(item.width), h = Paper(item.height);
        painter.setPen(Outline());
        painter.setBrush(item.tube ? QColor(230, 230, 230) : QColor(245, 235, 215));
        painter.drawRect(QRectF(x, y, w, h));
        painter.setBrush(Qt::NoBrush);
        for (const QRectF& edge : {QRectF(x, y, w, 0), QRectF(x, y + h, w, 0), QRectF(x, y, 0, h),
                                   QRectF(x + w, y, 0, h)})
            Line(edge);
        Later(item.label + ": " + Mm(std::max(item.width, item.height)) + " x " + Mm(std::min(item.width, item.height)),
              30, {{x, y - 30}}, false);
        Dimension(x, y + h + 40, x + w, y + h + 40, item.width, 35);
        Dimension(x - 40, y, x - 40, y + h, item.height, -35);
        for (std::size_t i = 0; i < item.holes.size(); ++i) {
            // Holes alike carry their size once, with their number.
            int alike = 0;
            bool first = true;
            for (std::size_t j = 0; j < item.holes.size(); ++j)
                if (Alike(item.holes[i], item.holes[j])) {
                    ++alike;
                    first = first && j >= i;
                }
            Hole(x, y, item, item.holes[i], first ? alike : 0);
        }
        // The texts once every line of the board is drawn, each clear of all of them.
        painter.setPen(Qt::black);
        for (const Pending& text : pending)
            labels.Text(text.text, text.size, text.anchors, text.vertical);
        pending.clear();
    }

private:
    struct Pending {
        std::string text;
        double size;
        std::vector<Labels::Anchor> anchors;
        bool vertical;
    };

    static QPen Thin() { return QPen(QColor(60, 60, 160), 2.5); }

    void Later(const std::string& text, double size, std::vector<Labels::Anchor> anchors, bool vertical)
    {
        pending.push_back({text, size, std::move(anchors), vertical});
    }

    /// A line no text may cross, as a thin area.
    void Line(const QRectF& line) { labels.Reserve(line.normalized().adjusted(-2, -2, 2, 2)); }
    static QPen Outline() { return QPen(Qt::black, 5); }

    /// A dimension line from (x1, y1) to (x2, y2) in paper units with end ticks and the
    /// length in mm beside it, on the side the offset points to where there is room.
    void Dimension(double x1, double y1, double x2, double y2, double mm, double offset)
    {
        painter.setPen(Thin());
        painter.drawLine(QPointF(x1, y1), QPointF(x2, y2));
        Line(QRectF(QPointF(x1, y1), QPointF(x2, y2)));
        const bool horizontal = y1 == y2;
        for (const QPointF end : {QPointF(x1, y1), QPointF(x2, y2)}) {
            if (horizontal)
                painter.drawLine(end + QPointF(0, -15), end + QPointF(0, 15));
            else
                painter.drawLine(end + QPointF(-15, 0), end + QPointF(15, 0));
        }
        const double mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
        if (horizontal)
            Later(Mm(mm), textSize, {{mx, my + offset, 0}, {mx, my - offset, 0}}, false);
        else
            Later(Mm(mm), textSize, {{mx + offset, my, 0}, {mx - offset, my, 0}}, true);
    }

    static bool Alike(const PanelHole& a, const PanelHole& b)
    {
        return a.name == b.name && a.shape == b.shape && a.width == b.width && a.height == b.height;
    }

    // A hole with its centre marked and its size, placed by its centre's distance from the
    // panel's left edge and from the nearer of its top and bottom edges.
    void Hole(double x, double y, const Item& item, const PanelHole& hole, int labelled)
    {
        const double cx = x + Paper(hole.x), cy = y + Paper(hole.y);
        const double hw = Paper(hole.width / 2), hh = Paper(hole.height / 2);
        painter.setPen(Outline());
        painter.setBrush(Qt::white);
        if (hole.shape == HoleShape::Round)
            painter.drawEllipse(QPointF(cx, cy), hw, hh);
        else
            painter.drawRect(QRectF(cx - hw, cy - hh, 2 * hw, 2 * hh));
        painter.setBrush(Qt::NoBrush);
        painter.setPen(Thin());
        painter.drawLine(QPointF(cx - 20, cy), QPointF(cx + 20, cy));
        painter.drawLine(QPointF(cx, cy - 20), QPointF(cx, cy + 20));
        std::string size;
        if (hole.name == "vent tube")
            size = "tube \u00d8 " + Mm(hole.width - 2 * tubeWall) + " in, " + Mm(hole.width) + " out";
        else if (hole.shape == HoleShape::Round)
            size = hole.name + " \u00d8 " + Mm(hole.width);
        else
            size = hole.name + " " + Mm(hole.width) + " x " + Mm(hole.height);
        if (labelled > 0)
            Later((labelled > 1 ? std::to_string(labelled) + " x " : std::string()) + size, textSize,
                  {{cx + hw + 12, cy - hh * 0.7}, {cx - hw - 12, cy - hh * 0.7, 1}, {cx, cy + hh + 25, 0},
                   {cx, cy - hh - 25, 0}},
                  false);
        Dimension(x, cy, cx, cy, hole.x, -28);
        const bool fromTop = hole.y <= item.height / 2;
        Dimension(cx, fromTop ? y : y + Paper(item.height), cx, cy, fromTop ? hole.y : item.height - hole.y, -28);
    }

public:
    double tubeWall = 0;

private:
    QPainter& painter;
    Labels& labels;
    int scale;
    std::vector<Pending> pending;
};

int ScaleFor(const std::vector<std::vector<Item>>& rows)
{
    for (const int candidate : scales) {
        double height = 0, width = 0;
        for (const std::vector<Item>& row : rows) {
            width = std::max(width, RowWidth(row, candidate));
            height += RowHeight(row, candidate) + gap;
        }
        if (width <= pageWidth - 2 * pageMargin && height <= pageHeight - 2 * pageMargin - titleRoom)
            return candidate;
    }
    return scales[std::size(scales) - 1];
}

void Paint(QPainter& painter, const BoxPlan& plan, const std::string& title)
{
    const std::vector<std::vector<Item>> rows = Rows(plan);
    const int scale = ScaleFor(rows);
    Labels labels(painter);
    Sheet sheet(painter, labels, scale);
    sheet.tubeWall = plan.vent.tubeWall;
    // Every cut and every board first, so that no text is placed over a cut or on another
    // board.
    double y = pageMargin + titleRoom;
    int owner = 0;
    for (const std::vector<Item>& row : rows) {
        double x = pageMargin + dimensionRoom;
        for (const Item& item : row) {
            sheet.ReserveHoles(x, y + labelRoom, item);
            sheet.ReserveBoard(x, y + labelRoom, item, owner++);
            x += sheet.Paper(item.width) + gap + dimensionRoom;
        }
        y += RowHeight(row, scale) + gap;
    }
    painter.setPen(Qt::black);
    labels.Text(title, 40, {{pageMargin, pageMargin + 20}});
    labels.Text("Scale 1:" + std::to_string(scale) + " on A4, sizes in mm. Gross " + FixedText(plan.gross, 0, 2)
                    + " l; inside " + SizeText(plan.inner) + ", outside " + SizeText(plan.outer) + "; board "
                    + Mm(plan.wall) + (plan.frontWall != plan.wall ? ", front " + Mm(plan.frontWall) : "")
                    + ". Front and back seen from the front, sides from the left.",
                30, {{pageMargin, pageMargin + 80}});
    labels.Text("Joinery: " + JoineryText(plan.joinery) + ". Holes are placed by their centres from the "
                    + "panel's left edge and the nearer of its top and bottom.",
                30, {{pageMargin, pageMargin + 130}});
    y = pageMargin + titleRoom;
    owner = 0;
    for (const std::vector<Item>& row : rows) {
        double x = pageMargin + dimensionRoom;
        for (const Item& item : row) {
            labels.SetOwner(owner++);
            sheet.Board(x, y + labelRoom, item);
            x += sheet.Paper(item.width) + gap + dimensionRoom;
        }
        y += RowHeight(row, scale) + gap;
    }
}

void PaintSheets(QPainter& painter, const SheetPlan& plan, const std::string& title)
{
    Labels labels(painter);
    painter.setPen(Qt::black);
    labels.Text(title + ": " + std::to_string(plan.sheets.size()) + " sheets of " + Mm(plan.size[0]) + " x "
                    + Mm(plan.size[1]) + " mm, kerf " + Mm(plan.kerf) + " mm",
                40, {{pageMargin, pageMargin + 20}});
    // The sheets in a grid, as large as the page allows.
    const std::size_t n = std::max<std::size_t>(1, plan.sheets.size());
    const std::size_t columns = std::size_t(std::ceil(std::sqrt(double(n))));
    const std::size_t lines = (n + columns - 1) / columns;
    const double cellW = (pageWidth - 2 * pageMargin) / double(columns);
    const double cellH = (pageHeight - 2 * pageMargin - 120) / double(lines);
    const double scale = std::min((cellW - 40) / plan.size[0], (cellH - 80) / plan.size[1]);
    for (std::size_t i = 0; i < plan.sheets.size(); ++i) {
        const double left = pageMargin + double(i % columns) * cellW;
        const double top = pageMargin + 120 + double(i / columns) * cellH + 50;
        painter.setPen(Qt::black);
        labels.Text("sheet " + std::to_string(i + 1) + ", " + Mm(plan.sheets[i].thickness) + " mm", 26,
                    {{left, top - 25}});
        painter.setPen(QPen(Qt::black, 4));
        painter.setBrush(QColor(250, 250, 245));
        painter.drawRect(QRectF(left, top, plan.size[0] * scale, plan.size[1] * scale));
        for (const NestedBoard& board : plan.sheets[i].boards) {
            const QRectF area(left + board.x * scale, top + board.y * scale, board.width * scale,
                              board.height * scale);
            painter.setPen(QPen(Qt::black, 3));
            painter.setBrush(QColor(245, 235, 215));
            painter.drawRect(area);
            painter.setBrush(Qt::NoBrush);
            const double size = std::min(22.0, area.height() / 3);
            labels.Text(board.part, size, {{area.center().x(), area.center().y(), 0}});
        }
    }
}

} // namespace

bool DrawingBytes(const BoxPlan& plan, const std::string& title, BoxFormat format, std::string& bytes,
                  std::string& error)
{
    return drawing::PageBytes(format, title, [&](QPainter& painter) { Paint(painter, plan, title); }, bytes, error);
}

bool LayoutBytes(const SheetPlan& sheets, const std::string& title, BoxFormat format, std::string& bytes,
                 std::string& error)
{
    return drawing::PageBytes(format, title, [&](QPainter& painter) { PaintSheets(painter, sheets, title); },
                              bytes, error);
}

DrawingGui::DrawingGui()
{
    static char name[] = "zunda-box";
    static char platform[] = "-platform";
    static char offscreen[] = "offscreen";
    static char* argv[] = {name, platform, offscreen, nullptr};
    static int argc = 3;
    if (QCoreApplication::instance())
        return;
    const char* named = std::getenv("QT_QPA_PLATFORM");
    if (named && *named)
        argc = 1;
    application = std::make_unique<QGuiApplication>(argc, argv);
}

DrawingGui::~DrawingGui() = default;
