#include "core/BoxGeometry.h"

#include "core/BoxCalc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double golden = 1.618 * 0.618; // product of the default ratio 1 : 1.618 : 0.618

BoxInput Net(double litres)
{
    BoxInput input;
    input.net = litres;
    return input;
}

BoxInput WithTube(BoxInput input, int count, double diameter, double length)
{
    input.vent.kind = VentKind::Tube;
    input.vent.count = count;
    input.vent.diameter = diameter;
    input.vent.length = length;
    return input;
}

BoxInput WithSlot(BoxInput input, double width, double height, double length)
{
    input.vent.kind = VentKind::Slot;
    input.vent.slotWidth = width;
    input.vent.slotHeight = height;
    input.vent.length = length;
    return input;
}

BoxInput Outer(BoxInput input, std::optional<double> width, std::optional<double> height = {},
              std::optional<double> depth = {})
{
    input.outer = {width, height, depth};
    return input;
}

const Misfit* MisfitWith(const BoxPlan& plan, const std::string& words)
{
    for (const Misfit& misfit : plan.misfits)
        if (misfit.reason.find(words) != std::string::npos)
            return &misfit;
    return nullptr;
}

std::string Reasons(const BoxPlan& plan)
{
    std::string text;
    for (const Misfit& misfit : plan.misfits)
        text += misfit.reason + "\n";
    return text;
}

struct GeometryCase {
    const char* name;
    BoxInput input;
    double gross;             ///< l, by hand
    Size3 inner;              ///< mm, by hand
    const char* misfit;       ///< words of the one misfit expected, or nullptr for none
    double outerAtLeast;      ///< mm, the size it names
};

// Every row worked out by hand (W H D the inner sizes, t = 18 mm unless stated).
const GeometryCase geometryCases[] = {
    // 50 l, golden inside: W^3 * 1.618 * 0.618 = 50e6 mm3, W = (50e6 / 0.999924)^(1/3).
    {"golden 50 l", Net(50), 50, {368.412483, 596.091398, 227.678915}, nullptr, 0},
    // Outer width 300: W = 264, H = 1.618 s, D = 0.618 s with s^2 = 50e6 / (264 * 0.999924).
    {"width 300", Outer(Net(50), 300), 50, {264, 704.170877, 268.960199}, nullptr, 0},
    // Outer width 300 and height 500: D = 50e6 / (264 * 464).
    {"width and height", Outer(Net(50), 300, 500), 50, {264, 464, 408.176594}, nullptr, 0},
    // Slot 200 x 50, 300 long: 282 mm behind the front, shelf and divider make the
    // section 218 x 68: 218 * 68 * 282 = 4 180 368 mm3 added to the 50 l.
    {"slot vent", WithSlot(Outer(Net(50), {}, 500, 400), 200, 50, 300), 54.180368,
     {54.180368e6 / (464 * 364), 464, 364}, nullptr, 0},
    // Two tubes of 50 mm, 3 mm wall, 150 long: 2 * pi * 28^2 * 132 = 650 234 mm3.
    {"two tubes", WithTube(Outer(Net(40), 400, 500), 2, 50, 150), 40.650234,
     {364, 464, 40.650234e6 / (364 * 464)}, nullptr, 0},
    // Cut-out 300 and a margin of 20 either side need 340 inside, 376 outside; a 300 wide
    // box has 264.
    {"driver too wide", [] { BoxInput s = Outer(Net(50), 300); s.cutout = 300; return s; }(), 50,
     {264, 704.170877, 268.960199}, "a 300 mm cut-out needs an inner width of at least 340 mm", 376},
    // A 600 mm tube reaches 582 mm behind the front and keeps its 50 mm diameter free: 632
    // inside, 668 outside, in a box 227.7 mm deep inside.
    {"vent longer than depth", WithTube(Net(50), 1, 50, 600), 50 + std::numbers::pi * 28 * 28 * 582 / 1e6,
     {}, "an inner depth of at least 632 mm", 668},
    // 5 % bracing of the gross volume beside 1.5 l of driver and 2 l of fixed bracing:
    // (50 + 1.5 + 2) / 0.95 with inner W 300, H 400 fixed outside 336, 436.
    {"bracing share",
     [] { BoxInput s = Outer(Net(50), 336, 436); s.driverDisplacement = 1.5; s.bracing = 2;
          s.bracingShare = 0.05; return s; }(),
     56.315789, {300, 400, 56.315789e6 / (300 * 400)}, nullptr, 0},
};

TEST(BoxGeometryTest, VolumesAndSizesAgreeWithHandComputations)
{
    for (const GeometryCase& row : geometryCases) {
        SCOPED_TRACE(row.name);
        std::string error;
        const std::optional<BoxPlan> plan = PlanBox(row.input, error);
        ASSERT_TRUE(plan) << error;
        EXPECT_NEAR(plan->gross, row.gross, 1e-6);
        EXPECT_NEAR(plan->net + plan->driver + plan->vents + plan->bracing, plan->gross, 1e-9);
        EXPECT_NEAR(plan->inner.width * plan->inner.height * plan->inner.depth, plan->gross * 1e6,
                    1e-6 * plan->gross * 1e6);
        if (row.inner.width > 0) {
            EXPECT_NEAR(plan->inner.width, row.inner.width, 1e-5);
            EXPECT_NEAR(plan->inner.height, row.inner.height, 1e-5);
            EXPECT_NEAR(plan->inner.depth, row.inner.depth, 1e-5);
        }
        EXPECT_DOUBLE_EQ(plan->outer.width, plan->inner.width + 2 * row.input.wall);
        EXPECT_DOUBLE_EQ(plan->outer.depth, plan->inner.depth + 2 * row.input.wall);
        if (row.misfit) {
            ASSERT_EQ(plan->misfits.size(), 1u) << Reasons(*plan);
            EXPECT_TRUE(MisfitWith(*plan, row.misfit)) << Reasons(*plan);
            EXPECT_EQ(plan->misfits.front().outerAtLeast, row.outerAtLeast);
        } else {
            EXPECT_TRUE(plan->misfits.empty()) << Reasons(*plan);
        }
    }
}

TEST(BoxGeometryTest, OuterRatioHoldsOutside)
{
    BoxInput input = Net(50);
    input.outerRatio = true;
    std::string error;
    const std::optional<BoxPlan> plan = PlanBox(input, error);
    ASSERT_TRUE(plan) << error;
    EXPECT_NEAR(plan->outer.height / plan->outer.width, 1.618, 1e-9);
    EXPECT_NEAR(plan->outer.depth / plan->outer.width, 0.618, 1e-9);
    EXPECT_NEAR(plan->inner.width * plan->inner.height * plan->inner.depth, 50e6, 1e-3);
    // Thicker walls take more from the short side: inside it is flatter than the ratio.
    EXPECT_LT(plan->inner.depth / plan->inner.width, 0.618);
}

// The boards of either joinery hold exactly the wood between outer and inner box, and the
// cut list names six panels of the sizes each rule gives.
TEST(BoxGeometryTest, JoineriesCutTheShellWithoutOverlap)
{
    struct Row {
        Joinery joinery;
        // length x width of front, back, bottom, top, side for outer W 400, H 600, D 300, t 18
        double sizes[5][2];
    };
    const Row rows[] = {
        {Joinery::FrontOver, {{600, 400}, {600, 400}, {400, 264}, {400, 264}, {564, 264}}},
        {Joinery::SidesOver, {{564, 364}, {564, 364}, {364, 300}, {364, 300}, {600, 300}}},
    };
    for (const Row& row : rows) {
        BoxInput input = Outer(Net(364.0 * 564 * 264 / 1e6), 400, 600);
        input.joinery = row.joinery;
        std::string error;
        const std::optional<BoxPlan> plan = PlanBox(input, error);
        ASSERT_TRUE(plan) << error;
        EXPECT_NEAR(plan->outer.depth, 300, 1e-6);
        double wood = 0;
        for (const PlacedPanel& panel : plan->panels)
            wood += panel.size[0] * panel.size[1] * panel.size[2];
        EXPECT_NEAR(wood, 400.0 * 600 * 300 - 364.0 * 564 * 264, 1e-3);
        ASSERT_EQ(plan->cutList.size(), 5u);
        const char* parts[] = {"front", "back", "bottom", "top", "side"};
        for (int i = 0; i < 5; ++i) {
            const CutPart& cut = plan->cutList[i];
            EXPECT_EQ(cut.part, parts[i]);
            EXPECT_EQ(cut.count, i == 4 ? 2 : 1);
            EXPECT_NEAR(cut.length, row.sizes[i][0], 1e-6) << cut.part;
            EXPECT_NEAR(cut.width, row.sizes[i][1], 1e-6) << cut.part;
            EXPECT_EQ(cut.thickness, 18);
        }
    }
}

TEST(BoxGeometryTest, SlotPartsAndTubesInTheCutList)
{
    std::string error;
    const std::optional<BoxPlan> slot = PlanBox(WithSlot(Outer(Net(50), {}, 500, 400), 200, 50, 300), error);
    ASSERT_TRUE(slot) << error;
    ASSERT_EQ(slot->cutList.size(), 7u);
    // Shelf over slot and divider: 282 x 218; divider 282 x 50, both of board.
    EXPECT_EQ(slot->cutList[5].part, "slot shelf");
    EXPECT_NEAR(slot->cutList[5].length, 282, 1e-9);
    EXPECT_NEAR(slot->cutList[5].width, 218, 1e-9);
    EXPECT_EQ(slot->cutList[6].part, "slot divider");
    EXPECT_NEAR(slot->cutList[6].width, 50, 1e-9);
    // The opening in the lower left corner of the front, inside the walls.
    EXPECT_NEAR(slot->slotOpening[0], 18, 1e-9);
    EXPECT_NEAR(slot->slotOpening[1], 500 - 18 - 50, 1e-9);

    // A slot lower than the board is thick: the divider is still that board, its width the
    // slot's height, not mistaken for its thickness.
    const std::optional<BoxPlan> low = PlanBox(WithSlot(Outer(Net(50), {}, 500, 400), 200, 10, 300), error);
    ASSERT_TRUE(low) << error;
    EXPECT_EQ(low->cutList[6].part, "slot divider");
    EXPECT_NEAR(low->cutList[6].width, 10, 1e-9);
    EXPECT_EQ(low->cutList[6].thickness, 18);

    const std::optional<BoxPlan> tubes = PlanBox(WithTube(Outer(Net(40), 400, 500), 2, 50, 150), error);
    ASSERT_TRUE(tubes) << error;
    ASSERT_EQ(tubes->cutList.back().part, "vent tube");
    EXPECT_EQ(tubes->cutList.back().count, 2);
    EXPECT_EQ(tubes->cutList.back().length, 150);
    EXPECT_EQ(tubes->cutList.back().kind, PartKind::Tube);
    EXPECT_EQ(tubes->cutList.front().kind, PartKind::Board);
    // Two 56 mm tubes 20 mm apart, centred: centres 38 mm either side of the middle, and
    // their edges the margin above the bottom's inner face: 18 + 20 + 28 = 66 mm above the
    // bottom edge.
    ASSERT_EQ(tubes->tubeHoles.size(), 2u);
    EXPECT_NEAR(tubes->tubeHoles[0].x, 200 - 38, 1e-9);
    EXPECT_NEAR(tubes->tubeHoles[1].x, 200 + 38, 1e-9);
    EXPECT_NEAR(tubes->tubeHoles[0].y, 500 - 66, 1e-9);
    EXPECT_EQ(tubes->tubeHoles[0].diameter, 56);
    // The same holes on the front panel itself, which covers the whole front here.
    const PlacedPanel* front = FindPanel(*tubes, "front");
    ASSERT_EQ(front->holes.size(), 2u);
    EXPECT_EQ(front->holes[1].name, "vent tube");
    EXPECT_NEAR(front->holes[1].x, 238, 1e-9);
    EXPECT_NEAR(front->holes[1].y, 434, 1e-9);
}

// What does not fit names the one outer size that would make it fit, worked out by hand
// (t = 18, margin 20).
TEST(BoxGeometryTest, MisfitsNameWhatWouldFit)
{
    struct Row {
        const char* name;
        BoxInput input;
        const char* words;
        int axis;
        double outerAtLeast;
    };
    const auto with = [](BoxInput input, auto change) {
        change(input);
        return input;
    };
    const Row rows[] = {
        // Margin, cut-out, margin, tube, margin: 20 + 300 + 20 + 106 + 20 = 466 inside, 502
        // outside.
        {"driver over vent", with(WithTube(Outer(Net(30), 400, 400), 1, 100, 100), [](BoxInput& s) { s.cutout = 300; }),
         "a 300 mm cut-out with a vent tube of 106 mm outside below needs an inner height of at least 466 mm", 1, 502},
        // 3 * 56 + 4 * 20 = 248 inside: 284 outside.
        {"tubes across", WithTube(Outer(Net(30), 200, 400), 3, 50, 150),
         "a row of 3 vent tubes of 56 mm outside needs an inner width of at least 248 mm", 0, 284},
        // 160 + 18 = 178 inside: 214 outside.
        {"slot across", WithSlot(Outer(Net(30), 200, 400), 160, 40, 150), "a slot of 160 mm and its divider need", 0, 214},
        // A 300 mm high slot under an 18 mm shelf: 318 inside, 354 outside.
        {"slot above the top", WithSlot(Outer(Net(40), {}, 250), 30, 300, 200), "an inner height of at least 318 mm", 1, 354},
        // The cut-out alone: 250 + 2 * 20 = 290 inside, 326 outside.
        {"cut-out too high", with(Outer(Net(20), {}, 200), [](BoxInput& s) { s.cutout = 250; }),
         "a 250 mm cut-out needs an inner height of at least 290 mm", 1, 326},
        // Off centre by 60: 200 + 40 + 120 = 360 inside, 396 outside.
        {"driver off centre", with(Outer(Net(30), 350, 500), [](BoxInput& s) { s.cutout = 200; s.driverOffset = {-60, 0}; }),
         "a 200 mm cut-out 60 mm off the centre line needs an inner width of at least 360 mm", 0, 396},
        // Three drivers of 150 in a column: 3 * 150 + 4 * 20 = 530 inside, 566 outside.
        {"three drivers", with(Outer(Net(30), 300, 400), [](BoxInput& s) { s.cutout = 150; s.drivers = 3; }),
         "3 cut-outs of 150 mm one above the other need an inner height of at least 530 mm", 1, 566},
        // 250 mm deep from the front's outer face, 36 of it the front: 214 inside, and with
        // the 18 mm back 268 outside.
        {"driver too deep", with(Outer(Net(10), 300, 300), [](BoxInput& s) { s.driverDepth = 250; s.frontWall = 36; }),
         "a driver 250 mm deep behind a front of 36 mm needs an inner depth of at least 214 mm", 2, 268},
        {"short vent", WithTube(Net(30), 1, 50, 10), "shorter than the 18 mm panel it passes through", -1, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string error;
        const std::optional<BoxPlan> plan = PlanBox(row.input, error);
        ASSERT_TRUE(plan) << error;
        const Misfit* misfit = MisfitWith(*plan, row.words);
        ASSERT_TRUE(misfit) << Reasons(*plan);
        EXPECT_EQ(misfit->axis, row.axis);
        EXPECT_EQ(misfit->outerAtLeast, row.outerAtLeast);
        // The size it names, in place of the one given, mends this misfit. (With the volume
        // fixed, a larger size can shrink another enough for a misfit of its own.)
        if (row.axis < 0 || !row.input.outer[row.axis])
            continue;
        BoxInput bigger = row.input;
        bigger.outer[row.axis] = row.outerAtLeast;
        const std::optional<BoxPlan> fits = PlanBox(bigger, error);
        ASSERT_TRUE(fits) << error;
        EXPECT_FALSE(MisfitWith(*fits, row.words)) << Reasons(*fits);
    }
}

/// Every hole of every panel at least the margin inside the inner faces of the walls (a
/// slot flush with the bottom and the side it lies against) and from every other hole.
void ExpectHolesClear(const BoxPlan& plan)
{
    struct Box {
        double left, top, right, bottom;
        bool round;
    };
    const double t = plan.wall, m = plan.margin;
    for (const PlacedPanel& panel : plan.panels) {
        std::vector<Box> boxes;
        const double faceLeft = panel.origin[0], faceTop = plan.outer.height - panel.origin[2] - panel.size[2];
        for (const PanelHole& hole : panel.holes) {
            const double x = faceLeft + hole.x, y = faceTop + hole.y;
            boxes.push_back({x - hole.width / 2, y - hole.height / 2, x + hole.width / 2, y + hole.height / 2,
                             hole.shape == HoleShape::Round});
            const Box& b = boxes.back();
            SCOPED_TRACE(panel.part + " " + hole.name);
            if (b.round) {
                EXPECT_GE(b.left, t + m - 1e-9);
                EXPECT_GE(b.top, t + m - 1e-9);
                EXPECT_LE(b.right, plan.outer.width - t - m + 1e-9);
                EXPECT_LE(b.bottom, plan.outer.height - t - m + 1e-9);
            } else {
                EXPECT_NEAR(b.left, t, 1e-9);
                EXPECT_NEAR(b.bottom, plan.outer.height - t, 1e-9);
                EXPECT_LE(b.right + t, plan.outer.width - t + 1e-9);
                EXPECT_GE(b.top - t, t - 1e-9);
            }
        }
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                const Box& a = boxes[i];
                const Box& b = boxes[j];
                if (a.round && b.round) {
                    const double d = std::hypot((a.left + a.right - b.left - b.right) / 2,
                                                (a.top + a.bottom - b.top - b.bottom) / 2);
                    EXPECT_GE(d - (a.right - a.left) / 2 - (b.right - b.left) / 2, m - 1e-9);
                } else {
                    // A round hole above a slot and its shelf, or beside its divider.
                    const Box& r = a.round ? a : b;
                    const Box& slot = a.round ? b : a;
                    EXPECT_TRUE(r.bottom + m <= slot.top - t + 1e-9 || r.left >= slot.right + t + m - 1e-9);
                }
            }
    }
}

TEST(BoxGeometryTest, PlacementKeepsTheMarginEverywhere)
{
    const auto with = [](BoxInput input, auto change) {
        change(input);
        return input;
    };
    struct Row {
        const char* name;
        BoxInput input;
    };
    const Row rows[] = {
        {"driver and two tubes", with(WithTube(Net(60), 2, 70, 150), [](BoxInput& s) { s.cutout = 220; })},
        {"driver over a slot", with(WithSlot(Net(60), 150, 40, 200), [](BoxInput& s) { s.cutout = 220; })},
        {"two drivers, off centre, a 36 mm front",
         with(Outer(Net(60), 350), [](BoxInput& s) { s.cutout = 160; s.drivers = 2; s.driverOffset = {30, 15}; s.frontWall = 36; })},
        {"tubes on the back", with(WithTube(Net(60), 3, 50, 150), [](BoxInput& s) { s.cutout = 220; s.vent.onBack = true; })},
        {"slot on the back, sides joinery",
         with(WithSlot(Net(60), 150, 40, 200), [](BoxInput& s) { s.cutout = 220; s.vent.onBack = true; s.joinery = Joinery::SidesOver; })},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string error;
        const std::optional<BoxPlan> plan = PlanBox(row.input, error);
        ASSERT_TRUE(plan) << error;
        ASSERT_TRUE(plan->misfits.empty()) << Reasons(*plan);
        ExpectHolesClear(*plan);
        const PlacedPanel* front = FindPanel(*plan, "front");
        const PlacedPanel* back = FindPanel(*plan, "back");
        const std::size_t drivers = row.input.cutout ? std::size_t(row.input.drivers) : 0;
        const std::size_t vents = row.input.vent.kind == VentKind::Tube ? std::size_t(row.input.vent.count)
            : row.input.vent.kind == VentKind::Slot                     ? 1
                                                                        : 0;
        EXPECT_EQ(front->holes.size(), drivers + (row.input.vent.onBack ? 0 : vents));
        EXPECT_EQ(back->holes.size(), row.input.vent.onBack ? vents : 0);
    }
    // The first driver's edge is the margin below the top's inner face, the next a margin
    // below it, both 30 mm right of the centre line and 15 mm further down.
    std::string error;
    const std::optional<BoxPlan> column = PlanBox(rows[2].input, error);
    ASSERT_TRUE(column) << error;
    const PlacedPanel* front = FindPanel(*column, "front");
    EXPECT_NEAR(front->holes[0].y, 18 + 15 + 20 + 80, 1e-9);
    EXPECT_NEAR(front->holes[1].y, 18 + 15 + 20 + 160 + 20 + 80, 1e-9);
    EXPECT_NEAR(front->holes[0].x, 175 + 30, 1e-9);
    // The thicker front takes its depth from the outside, not from the air.
    EXPECT_EQ(front->size[1], 36);
    EXPECT_NEAR(column->outer.depth, column->inner.depth + 36 + 18, 1e-9);
    // A slot on the back has its shelf and divider against the back.
    const std::optional<BoxPlan> slotBack = PlanBox(rows[4].input, error);
    ASSERT_TRUE(slotBack) << error;
    ASSERT_EQ(slotBack->ventPanels.size(), 2u);
    EXPECT_NEAR(slotBack->ventPanels[0].origin[1] + slotBack->ventPanels[0].size[1], slotBack->outer.depth - 18, 1e-9);
}

TEST(BoxGeometryTest, InputThatDescribesNoBoxIsRefused)
{
    struct Row {
        const char* name;
        BoxInput input;
        const char* words;
    };
    const auto with = [](auto change) {
        BoxInput input = Net(50);
        change(input);
        return input;
    };
    const Row rows[] = {
        {"zero volume", Net(0), "net volume"},
        {"negative volume", Net(-5), "net volume"},
        {"not a number", Net(std::nan("")), "net volume"},
        {"no wall", with([](BoxInput& s) { s.wall = 0; }), "wall thickness"},
        {"ratio of 0", with([](BoxInput& s) { s.ratio[1] = 0; }), "ratio"},
        {"negative width", Outer(Net(50), -300), "outer width"},
        {"width the walls fill", Outer(Net(50), 36), "leaves no room"},
        {"inside below 50 mm", Outer(Net(5), 36.1), "the inner width comes out 0.1 mm, less than the 50.0 mm"},
        {"walls fill the depth", with([](BoxInput& s) { s.net = 1; s.wall = 200; s.outerRatio = true; }),
         "the inner depth comes out 5.9 mm"},
        {"above 3 m", Net(30000), "at most 27000"},
        {"huge net", Net(1e308), "at most 27000"},
        {"outer above 3 m", Outer(Net(500), 100, 200), "more than the 3000.0 mm"},
        {"vent above 3 m", WithTube(Net(50), 1, 50, 4000), "the vent comes out 4000.0 mm long"},
        {"three sizes", Outer(Net(50), 300, 400, 500), "at most two"},
        {"negative cut-out", with([](BoxInput& s) { s.cutout = -1; }), "cut-out"},
        {"all bracing", with([](BoxInput& s) { s.bracingShare = 1; }), "bracing share"},
        {"negative displacement", with([](BoxInput& s) { s.driverDisplacement = -1; }), "displacement"},
        {"vent length below zero", WithTube(Net(50), 1, 50, -3), "vent length comes out"},
        {"two slots", [] { BoxInput s = WithSlot(Net(50), 100, 20, 200); s.vent.count = 2; return s; }(),
         "one slot"},
    };
    for (const Row& row : rows) {
        std::string error;
        EXPECT_FALSE(PlanBox(row.input, error)) << row.name;
        EXPECT_NE(error.find(row.words), std::string::npos) << row.name << ": " << error;
    }
}

TEST(BoxGeometryTest, VentsShareTheBoxVolume)
{
    // One vent: the enclosure window's formula, 29831 Sb / (fb^2 Vb) - 0.91 sqrt(Sb) cm;
    // 24 cm2 tuning 50 l to 29.69 Hz is 11.79 cm.
    EXPECT_NEAR(VentLength(1, 24, 29.69, 50), 117.857668, 1e-5);
    // Two vents of 24 cm2 in parallel act as 48 cm2 in the Helmholtz term while each keeps
    // its own end correction: 10 * (29831 * 48 / (29.69^2 * 50) - 0.91 sqrt(24)).
    EXPECT_NEAR(VentLength(2, 24, 29.69, 50), 280.296050, 1e-5);
}

} // namespace
