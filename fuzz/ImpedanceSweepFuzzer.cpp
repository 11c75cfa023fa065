// Any bytes as an impedance sweep: the reader either fails with a message and gives no
// point, or gives points with finite values, rising frequencies, |Z| above 0 and phases
// within +-90 degrees. The measurement on them, in either method, either fails with a
// message or gives finite values.

#include "core/sim/CurveText.h"
#include "core/sim/Measure.h"
#include "Require.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<sim::CurvePoint> points;
    std::string error;
    if (!sim::ParseZma(std::string_view(reinterpret_cast<const char*>(data), size), points, error)) {
        Require(points.empty() && !error.empty());
        return 0;
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
        Require(std::isfinite(points[i].f) && points[i].magnitude > 0 && std::abs(points[i].phase) <= 90);
        Require(i == 0 || points[i].f > points[i - 1].f);
    }
    for (const bool closedBox : {false, true}) {
        sim::MeasureInput input;
        input.free = points;
        // The same sweep a little lower or higher serves as the loaded one.
        input.loaded = points;
        for (sim::CurvePoint& p : input.loaded)
            p.f *= closedBox ? 1.3 : 0.8;
        input.closedBox = closedBox;
        input.addedMass = 10;
        input.boxVolume = 20;
        input.Sd = 200;
        sim::MeasuredDriver m;
        if (!sim::MeasureDriver(input, m, error)) {
            Require(!error.empty());
            continue;
        }
        for (const double value : {m.fs, m.Qts, m.Qes, m.Qms, m.Re, m.Vas, m.Bl, m.Mms, m.Cms, m.fitRms})
            Require(std::isfinite(value) && value >= 0);
    }
    return 0;
}
