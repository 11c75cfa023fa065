#pragma once
// The carpentry of a box: from the net air volume of a design to the gross inner volume a
// builder saws for, the inner and outer dimensions, six panels placed by a stated joinery,
// the vent's parts, and where driver and vent sit on the front panel. Lengths in mm,
// volumes in litres (1 l = 10^6 mm3). Pure functions on plain values.
//
// Box coordinates: x across the width from the left outer face, y into the depth from the
// front outer face, z up from the bottom outer face. Front coordinates, for the drawing and
// the holes: the box seen from the front, x from its left outer face, y down from its top.

#include <array>
#include <optional>
#include <string>
#include <vector>

/// Which panels run through at the edges of the box.
enum class Joinery {
    /// Front and back cover every edge; top and bottom run over the sides, which sit
    /// between them.
    FrontOver,
    /// The sides cover every edge; top and bottom sit between the sides, front and back
    /// between all four.
    SidesOver,
};

enum class VentKind { None, Tube, Slot };

/// The vents of a vented box. A tube passes through the front (or the back) panel, flush
/// with its outer face. A slot lies in the bottom left corner (seen from the front) behind
/// that panel, walled by the bottom, the left side, a shelf over it and a divider beside it,
/// both of board.
struct VentInput {
    VentKind kind = VentKind::None;
    int count = 1;
    double diameter = 0;   ///< mm, inner diameter of a tube
    double tubeWall = 3;   ///< mm, wall of a tube
    double slotWidth = 0;  ///< mm, inside the slot, across the box
    double slotHeight = 0; ///< mm, inside the slot
    double length = 0;     ///< mm, the whole vent, the panel it passes through included
    bool onBack = false;   ///< through the back panel instead of the front
};

struct BoxInput {
    double net = 0;                               ///< l, the air the design needs
    double wall = 18;                             ///< mm, board thickness of every panel
    std::optional<double> frontWall;              ///< mm, a thicker (or doubled) front; else wall
    std::array<double, 3> ratio{1, 1.618, 0.618}; ///< width : height : depth
    bool outerRatio = false;                      ///< the ratio holds outside, else inside
    std::array<std::optional<double>, 3> outer;   ///< fixed outer width, height, depth, mm
    double driverDisplacement = 0;                ///< l, driver and magnet inside the box
    std::optional<double> cutout;                 ///< mm, diameter of the driver's hole
    int drivers = 1;                              ///< on the front, in a column, each with a cut-out
    std::array<double, 2> driverOffset{};         ///< mm, right of the centre line, down from the top place
    std::optional<double> driverDepth;            ///< mm, the driver's mounting depth from the front's outer face
    std::string driverDepthFrom;                  ///< where the depth was read, named beside it; empty: given
    double margin = 20;                           ///< mm, free board around a hole
    double bracing = 0;                           ///< l
    double bracingShare = 0;                      ///< further bracing, share of the gross volume, 0..1
    VentInput vent;
    Joinery joinery = Joinery::FrontOver;
    /// A bandpass box: a divider parallel to the front parts the inside into a front chamber
    /// of net litres, vented through the front by vent, and a rear chamber of rearNet litres,
    /// closed or vented through the back by rearVent (round tubes). The drivers sit in the
    /// divider, firing into the front chamber, their baskets and magnets in the rear one.
    std::optional<double> rearNet;
    VentInput rearVent;
    /// A passive-radiator box: radiators cut-outs of this diameter, mm, in a column on the
    /// front below the drivers or on the back from the top.
    std::optional<double> radiator;
    int radiators = 1;
    bool radiatorOnBack = false;
};

struct Size3 {
    double width = 0;
    double height = 0;
    double depth = 0;
};

enum class HoleShape { Round, Rectangle };

/// An opening cut through a panel. Its centre is on the panel's face as the box is seen
/// from the front (front and back alike): x from the panel's left edge, y down from its top
/// edge. A round hole has width == height, its diameter.
struct PanelHole {
    std::string name; ///< "driver", "vent tube", "slot"
    HoleShape shape = HoleShape::Round;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

/// One board in its place: its lower front left corner and its extent in box coordinates,
/// and the openings cut through it.
struct PlacedPanel {
    std::string part;
    std::array<double, 3> origin{};
    std::array<double, 3> size{};
    int across = 1; ///< the axis of the board's thickness: 0 x, 1 y, 2 z
    std::vector<PanelHole> holes;
};

enum class PartKind { Board, Tube };

/// A row of the cut list: count parts of one name and size. A board's length is its longer
/// side; a tube's length is its length, its width its inner diameter, its thickness its wall.
struct CutPart {
    std::string part;
    int count = 0;
    double length = 0;
    double width = 0;
    double thickness = 0;
    PartKind kind = PartKind::Board;
};

/// A round hole on the front: centre in front coordinates.
struct FrontHole {
    double x = 0;
    double y = 0;
    double diameter = 0;
};

/// What does not fit, and the outer size along one axis that would make it fit (axis -1:
/// no size helps; otherwise says what does).
struct Misfit {
    std::string reason;
    int axis = -1;          ///< 0 width, 1 height, 2 depth
    double outerAtLeast = 0; ///< mm
    std::string otherwise;
};

/// The bounds of a box zunda-box builds: every inner size at least minInner, every outer
/// size at most maxOuter.
inline constexpr double minInner = 50;   ///< mm
inline constexpr double maxOuter = 3000; ///< mm

/// One chamber of a bandpass box: its air, what else takes room in it, and where it lies.
struct Chamber {
    std::string name;   ///< "front", "rear"
    double net = 0;     ///< l
    double driver = 0;  ///< l
    double vents = 0;   ///< l
    double bracing = 0; ///< l
    double gross = 0;   ///< l, inner width x inner height x depth
    double depth = 0;   ///< mm, from the inner face of the front (or of the divider)
};

struct BoxPlan {
    double gross = 0;   ///< l, inner volume of the carcass
    double net = 0;     ///< l
    double driver = 0;  ///< l
    double vents = 0;   ///< l, outer volume of the vents' parts inside
    double bracing = 0; ///< l
    Size3 inner;
    Size3 outer;
    double wall = 0;
    double frontWall = 0;
    double margin = 0;
    Joinery joinery = Joinery::FrontOver;
    std::vector<PlacedPanel> panels; ///< front, back, bottom, top, left and right side
    std::vector<CutPart> cutList;    ///< the six panels, then the vent's parts
    VentInput vent;
    double ventInside = 0;           ///< mm of vent behind the panel it passes through
    std::vector<FrontHole> driverHoles;   ///< front coordinates
    std::vector<FrontHole> tubeHoles;     ///< outer diameter of each tube, front coordinates
    std::array<double, 4> slotOpening{};  ///< left, top, width, height in front coordinates
    std::vector<PlacedPanel> ventPanels;  ///< the slot's shelf and divider
    std::vector<Misfit> misfits;          ///< what does not fit: such a box is not to be built
    /// A bandpass box's chambers, front then rear; gross is then the whole inside of the
    /// carcass, the divider's board included, and net, driver, vents and bracing the sums.
    std::vector<Chamber> chambers;
    double divider = 0;                   ///< l, the divider's board
    VentInput rearVent;
    double rearVentInside = 0;            ///< mm of rear vent in front of the back panel
    std::vector<FrontHole> rearTubeHoles; ///< outer diameter of each tube, front coordinates
    std::vector<FrontHole> radiatorHoles; ///< passive radiators' cut-outs, front coordinates
    bool radiatorOnBack = false;
};

/// The panel of the plan named part ("front", "back"), or nullptr.
const PlacedPanel* FindPanel(const BoxPlan& plan, const std::string& part);

/// Where a front or back panel's face starts in front coordinates: its left and top edge.
std::array<double, 2> FaceOrigin(const BoxPlan& plan, const PlacedPanel& panel);

/// Length in mm of each of count vents of Sb cm2 tuning Vb litres to fb Hz, by the
/// program's own end correction (sim::VentLength with sim::VentEnds::Zunda).
double VentLength(int count, double Sb, double fb, double Vb);

/// Inner dimensions whose product is gross litres, for the input's ratio and fixed outer
/// sizes. Nullopt, with a message, where no such box exists.
std::optional<Size3> SolveInner(const BoxInput& input, double gross, std::string& error);

/// The whole box; nullopt, with a message, for input that describes no box (sizes outside
/// the bounds above among them). A box that can be described but not built comes back with
/// its misfits.
std::optional<BoxPlan> PlanBox(const BoxInput& input, std::string& error);

/// Fills plan.misfits: every hole inside its panel with the margin kept from the inner
/// faces of the walls around it (a slot's walled sides excepted) and from every other
/// hole, every vent inside the box with its free space behind it, the driver's mounting
/// depth inside the inner depth.
void CheckFit(const BoxInput& input, BoxPlan& plan);
