// Any bytes as an impedance sweep: the reader either fails with a message free of control
// characters and gives no point, or gives points with finite values, rising frequencies,
// |Z| above 0 and phases within +-90 degrees. The measurement on them, in either method,
// either fails with a message or gives finite values. The same bytes as a response either
// fail or give finite points.

#include "core/curves/CurveText.h"
#include "core/sim/Measure.h"
#include "Require.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    curves::Curve response;
    std::string error;
    if (curves::ReadCurve(text, curves::CurveKind::response, response, error))
        for (const curves::CurvePoint& p : response.points)
            Require(std::isfinite(p.f) && std::isfinite(p.magnitude) && std::isfinite(p.phase));
    curves::Curve curve;
    if (!curves::ReadCurve(text, curves::CurveKind::impedance, curve, error)) {
        Require(curve.points.empty() && !error.empty());
        for (const char c : error)
            Require(static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F);
        return 0;
    }
    const std::vector<curves::CurvePoint>& points = curve.points;
    for (std::size_t i = 0; i < points.size(); ++i) {
        Require(std::isfinite(points[i].f) && points[i].magnitude > 0 && std::abs(points[i].phase) <= 90);
        Require(i == 0 || points[i].f > points[i - 1].f);
    }
    for (const bool closedBox : {false, true}) {
        sim::MeasureInput input;
        input.free = {points, curve.hasPhase};
        // The same sweep a little lower or higher serves as the loaded one.
        input.loaded = input.free;
        for (curves::CurvePoint& p : input.loaded.points)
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
        for (const double value : {m.fs, m.Qts, m.Qes, m.Qms, m.Re, m.Vas, m.Bl, m.Mms, m.Cms, m.freeFit.rms})
            Require(std::isfinite(value) && value >= 0);
    }
    return 0;
}
