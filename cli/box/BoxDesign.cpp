#include "cli/box/BoxDesign.h"

#include "core/BoxCalc.h"
#include "core/BoxValues.h"
#include "core/Curves.h"
#include "core/NumberText.h"

#include <cmath>
#include <numbers>

namespace {

// The bass-reflex graph's alignment factor when it opens.
constexpr float openingFactor = 2.0f;

bool Usable(const SpeakerRecord& driver)
{
    for (const float value : {driver.fs, driver.Qts, driver.Vas})
        if (!std::isfinite(value) || value <= 0)
            return false;
    return true;
}

} // namespace

bool DesignBox(const BoxRequest& request, const std::optional<SpeakerRecord>& driver,
               const std::string& driverName, BoxDesign& design, BoxInput& input, std::string& error)
{
    input = request.input;
    design.kind = request.kind;
    design.driverName = driverName;
    if (driver && !Usable(*driver)) {
        error = "driver \"" + driverName + "\" has no usable fs, Qts and Vas: each must be a positive number";
        return false;
    }
    if (request.kind == BoxKind::Vented) {
        VentInput& vent = input.vent;
        vent.count = request.vents;
        if (request.slot) {
            vent.kind = VentKind::Slot;
            vent.slotWidth = (*request.slot)[0];
            vent.slotHeight = (*request.slot)[1];
            design.Sb = vent.slotWidth * vent.slotHeight / 100; // mm2 to cm2
        } else {
            vent.kind = VentKind::Tube;
            // A round vent of Sb cm2 is 2 sqrt(Sb / pi) cm across: 20 sqrt(Sb / pi) mm.
            if (request.ventDiameter)
                vent.diameter = 10 * *request.ventDiameter; // given in cm, as zunda-plot takes it
            else
                vent.diameter = 20 * std::sqrt((request.sb ? *request.sb : BoxValues{}.Sb) / std::numbers::pi);
            design.Sb = std::numbers::pi * vent.diameter * vent.diameter / 400;
        }
        if (request.vb) {
            design.Vb = *request.vb;
            design.volumeFrom = "given";
            if (request.fb) {
                design.fb = *request.fb;
                design.tuningFrom = "given";
            } else {
                // As the enclosure window proposes a tuning when a volume is chosen.
                BoxValues box;
                box.Sb = float(design.Sb);
                SelectBoxVolume(*driver, box, float(design.Vb));
                design.fb = box.fb;
                design.tuningFrom = "proposed for the volume, as in the enclosure window";
            }
        } else {
            if (!SuitsBassReflex(driver->Qts)) {
                error = "driver \"" + driverName + "\" has Qts " + FixedText(driver->Qts, 0, 2)
                    + ": Zunda designs no bass-reflex box for a Qts above 0.6; give --vb and --fb";
                return false;
            }
            const ReflexBox reflex =
                DesignReflexBox(driver->fs, driver->Qts, driver->Vas, float(design.Sb), openingFactor);
            if (!ReflexBoxUsable(reflex)) {
                error = "driver \"" + driverName + "\" gives no usable bass-reflex design";
                return false;
            }
            design.Vb = reflex.Vb;
            design.fb = reflex.fb;
            design.volumeFrom = "Zunda's bass-reflex design, alignment factor 2";
            design.tuningFrom = "0.43 fs / Qts, Zunda's bass-reflex design";
        }
        design.ventEnds = request.ventEnds;
        const double length = sim::VentLength(request.ventEnds, vent.count, design.Sb, design.fb, design.Vb);
        vent.length = 10 * length;
        design.ventResonance = sim::VentPipeResonance(request.ventEnds, length, design.Sb);
    } else {
        design.Vb = *request.vb;
        design.volumeFrom = "given";
    }
    if (driver) {
        const double s = ClosedBoxFactor(driver->Vas, design.Vb);
        design.fc = driver->fs * s;
        design.Qtc = driver->Qts * s;
    }
    input.net = design.Vb;
    return true;
}
