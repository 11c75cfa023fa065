#include "core/sim/SweepShape.h"

#include "core/NumberText.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace sim {

using curves::CurvePoint;

namespace {

std::complex<double> Complex(const CurvePoint& p) { return std::polar(p.magnitude, p.phase * std::numbers::pi / 180); }

std::string LineOf(const CurvePoint& p) { return p.line > 0 ? "line " + std::to_string(p.line) + ": " : ""; }

std::string Ohm(double value) { return FixedText(value, 0, 2) + " ohm"; }

} // namespace

// The resonance of a sweep: the peak of |Z| that stands out most from the octaves on both
// sides of it, so a coil's rise at the top of the sweep (no peak inside the sweep) and a
// one-point spike (no width) are not taken for it. Its index, or an error.
bool FindPeak(const std::vector<CurvePoint>& s, std::size_t& peak, std::string& error)
{
    const std::size_t last = s.size() - 1;
    double best = 0;
    std::optional<std::size_t> narrow;
    for (std::size_t i = 1; i < last; ++i) {
        const double z = s[i].magnitude;
        double lowBelow = z, lowAbove = z;
        bool top = true;
        for (std::size_t k = 0; k <= last && top; ++k) {
            if (s[k].f >= s[i].f / 2 && s[k].f <= 2 * s[i].f && s[k].magnitude > z)
                top = false;
            if (k < i && s[k].f >= s[i].f / 8)
                lowBelow = std::min(lowBelow, s[k].magnitude);
            if (k > i && s[k].f <= 8 * s[i].f)
                lowAbove = std::min(lowAbove, s[k].magnitude);
        }
        if (!top)
            continue;
        const double standing = std::min(z / lowBelow, z / lowAbove);
        if (standing < 1.5)
            continue;
        // The points above the geometric mean of the peak and the sweep below it.
        const double level = std::sqrt(z * lowBelow);
        const bool wide = s[i - 1].magnitude > level || s[i + 1].magnitude > level;
        if (!wide) {
            if (!narrow || z > s[*narrow].magnitude)
                narrow = i;
            continue;
        }
        if (standing > best) {
            best = standing;
            peak = i;
        }
    }
    if (best > 0)
        return true;
    if (narrow) {
        error = LineOf(s[*narrow]) + "the peak of |Z| is too narrow to measure between the points of the sweep";
        return false;
    }
    const auto highest = std::max_element(s.begin(), s.end(), [](const auto& a, const auto& b) {
        return a.magnitude < b.magnitude;
    });
    const auto lowest = std::min_element(s.begin(), s.end(), [](const auto& a, const auto& b) {
        return a.magnitude < b.magnitude;
    });
    const std::size_t h = std::size_t(highest - s.begin());
    if (h == 0 || h == last)
        error = LineOf(*highest) + "no impedance peak: |Z| is largest at the " + (h == 0 ? "first" : "last")
            + " point of the sweep";
    else
        error = LineOf(*highest) + "no impedance peak: |Z| rises only to " + Ohm(highest->magnitude) + " against "
            + Ohm(lowest->magnitude) + " at its lowest";
    return false;
}

// The points a fit weighs: those in the band, thinned to at most 48 an octave so that a
// sweep in linear steps does not weigh its top octaves a hundred times its bottom one, and
// to at most 200 in all, which bounds the time a fit takes on any sweep.
std::vector<CurvePoint> FitPoints(const std::vector<CurvePoint>& s, double high)
{
    constexpr std::size_t most = 200;
    std::vector<CurvePoint> kept;
    for (const CurvePoint& p : s) {
        if (p.f > high * (1 + 1e-12))
            break;
        if (kept.empty() || std::log2(p.f / kept.back().f) >= 1.0 / 48)
            kept.push_back(p);
    }
    if (kept.size() <= most)
        return kept;
    std::vector<CurvePoint> fewer;
    for (std::size_t i = 0; i < most; ++i)
        fewer.push_back(kept[i * (kept.size() - 1) / (most - 1)]);
    return fewer;
}

// Re(Z) at 0 Hz from the bottom of a sweep with its phase, below a tenth of fs: a
// least-squares parabola in f through the resistive parts. Only where the sweep reaches a
// twentieth of fs with at least five points below the tenth.
std::optional<double> LowEndRe(const std::vector<CurvePoint>& s, double fs, double& top)
{
    double S[5] = {}, T[3] = {};
    int count = 0;
    for (const CurvePoint& p : s) {
        if (p.f > fs / 10)
            break;
        const double R = Complex(p).real();
        double power = 1;
        for (int k = 0; k < 5; ++k, power *= p.f) {
            S[k] += power;
            if (k < 3)
                T[k] += power * R;
        }
        ++count;
        top = p.f;
    }
    if (count < 5 || s.front().f > fs / 20)
        return std::nullopt;
    // The normal equations of a + b f + c f^2, by Cramer's rule.
    const auto det = [](double a, double b, double c, double d, double e, double f, double g, double h, double i) {
        return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    };
    const double D = det(S[0], S[1], S[2], S[1], S[2], S[3], S[2], S[3], S[4]);
    if (!(std::abs(D) > 0))
        return std::nullopt;
    const double a = det(T[0], S[1], S[2], T[1], S[2], S[3], T[2], S[3], S[4]) / D;
    return std::isfinite(a) && a > 0 ? std::optional<double>(a) : std::nullopt;
}

} // namespace sim
