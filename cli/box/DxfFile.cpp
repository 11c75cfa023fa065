#include "cli/box/DxfFile.h"

#include "cli/box/CutList.h"

#include <dxflib/dl_dxf.h>
#include <dxflib/dl_writer_ascii.h>

#include <charconv>
#include <cstdio>

namespace {

// Room between the panels laid out side by side.
constexpr double panelGap = 50;

/// dxflib's writer into memory, its numbers written by std::to_chars: the library's own
/// writer goes to a file and through the C library's number formatting, which follows the
/// locale.
class MemoryWriter : public DL_WriterA {
public:
    MemoryWriter() : DL_WriterA("", DL_Codes::AC1015) {}

    void dxfReal(int gc, double value) const override
    {
        char buffer[64];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value + 0.0);
        Group(gc, std::string(buffer, result.ptr));
    }
    void dxfInt(int gc, int value) const override { Group(gc, std::to_string(value)); }
    void dxfHex(int gc, int value) const override
    {
        char buffer[16];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, unsigned(value), 16);
        std::string text(buffer, result.ptr);
        for (char& c : text)
            if (c >= 'a' && c <= 'f')
                c = char(c - 'a' + 'A');
        Group(gc, text);
    }
    void dxfString(int gc, const char* value) const override { Group(gc, value); }
    void dxfString(int gc, const std::string& value) const override { Group(gc, value); }
    bool openFailed() const { return false; }

    const std::string& Text() const { return text; }

private:
    void Group(int gc, const std::string& value) const
    {
        // Group codes right-aligned in three columns, as AutoCAD writes them.
        const std::string code = std::to_string(gc);
        text += std::string(code.size() < 3 ? 3 - code.size() : 0, ' ') + code + "\n" + value + "\n";
    }

    mutable std::string text;
};

struct Face {
    std::string layer;
    const PlacedPanel* panel;
    double width, height; // mm
};

// The face of a board as the drawing shows it: the two axes other than its thickness.
Face FaceOf(const PlacedPanel& panel, const std::string& name)
{
    const int across = panel.across == 0 ? 1 : 0;
    const int down = panel.across == 2 ? 1 : 2;
    std::string layer = name;
    for (char& c : layer)
        if (c == ' ')
            c = '-';
    return {layer, &panel, panel.size[across], panel.size[down]};
}

} // namespace

bool DxfBytes(const BoxPlan& plan, std::string& bytes, std::string& error)
{
    std::vector<Face> faces;
    const std::vector<std::string> names = PanelNames(plan);
    std::size_t n = 0;
    for (const PlacedPanel& panel : plan.panels)
        faces.push_back(FaceOf(panel, names[n++]));
    for (const PlacedPanel& panel : plan.ventPanels)
        faces.push_back(FaceOf(panel, names[n++]));

    DL_Dxf dxf;
    MemoryWriter dw;
    dxf.writeHeader(dw);
    // Millimetres, metric.
    dw.dxfString(9, "$INSUNITS");
    dw.dxfInt(70, 4);
    dw.dxfString(9, "$MEASUREMENT");
    dw.dxfInt(70, 1);
    dw.sectionEnd();
    dw.sectionTables();
    dxf.writeVPort(dw);
    dw.tableLinetypes(3);
    dxf.writeLinetype(dw, DL_LinetypeData("BYBLOCK", "BYBLOCK", 0, 0, 0.0));
    dxf.writeLinetype(dw, DL_LinetypeData("BYLAYER", "BYLAYER", 0, 0, 0.0));
    dxf.writeLinetype(dw, DL_LinetypeData("CONTINUOUS", "Continuous", 0, 0, 0.0));
    dw.tableEnd();
    dw.tableLayers(int(faces.size()) + 1);
    dxf.writeLayer(dw, DL_LayerData("0", 0), DL_Attributes("", DL_Codes::black, 100, "CONTINUOUS", 1.0));
    int colour = 1;
    for (const Face& face : faces)
        dxf.writeLayer(dw, DL_LayerData(face.layer, 0),
                       DL_Attributes("", colour++ % 7 + 1, 100, "CONTINUOUS", 1.0));
    dw.tableEnd();
    dw.tableStyle(1);
    dxf.writeStyle(dw, DL_StyleData("standard", 0, 2.5, 1.0, 0.0, 0, 2.5, "txt", ""));
    dw.tableEnd();
    dxf.writeView(dw);
    dxf.writeUcs(dw);
    dw.tableAppid(1);
    dxf.writeAppid(dw, "ACAD");
    dw.tableEnd();
    dxf.writeDimStyle(dw, 1, 1, 1, 1, 1);
    dxf.writeBlockRecord(dw);
    dw.tableEnd();
    dw.sectionEnd();
    dw.sectionBlocks();
    dxf.writeBlock(dw, DL_BlockData("*Model_Space", 0, 0.0, 0.0, 0.0));
    dxf.writeEndBlock(dw, "*Model_Space");
    dxf.writeBlock(dw, DL_BlockData("*Paper_Space", 0, 0.0, 0.0, 0.0));
    dxf.writeEndBlock(dw, "*Paper_Space");
    dxf.writeBlock(dw, DL_BlockData("*Paper_Space0", 0, 0.0, 0.0, 0.0));
    dxf.writeEndBlock(dw, "*Paper_Space0");
    dw.sectionEnd();

    dw.sectionEntities();
    double left = 0;
    for (const Face& face : faces) {
        const DL_Attributes on(face.layer, 256, -1, "BYLAYER", 1.0);
        // The face's y runs down from its top edge; the file's y runs up.
        const auto at = [&](double x, double y) { return DL_VertexData(left + x, face.height - y); };
        const auto rectangle = [&](double x0, double y0, double x1, double y1) {
            dxf.writePolyline(dw, DL_PolylineData(4, 0, 0, 1), on);
            for (const DL_VertexData& v : {at(x0, y0), at(x1, y0), at(x1, y1), at(x0, y1)})
                dxf.writeVertex(dw, v);
            dxf.writePolylineEnd(dw);
        };
        rectangle(0, 0, face.width, face.height);
        for (const PanelHole& hole : face.panel->holes) {
            if (hole.shape == HoleShape::Round)
                dxf.writeCircle(dw, DL_CircleData(left + hole.x, face.height - hole.y, 0, hole.width / 2), on);
            else
                rectangle(hole.x - hole.width / 2, hole.y - hole.height / 2, hole.x + hole.width / 2,
                          hole.y + hole.height / 2);
        }
        left += face.width + panelGap;
    }
    dw.sectionEnd();
    dxf.writeObjects(dw);
    dxf.writeObjectsEnd(dw);
    dw.dxfEOF();
    bytes = dw.Text();
    error.clear();
    return true;
}
