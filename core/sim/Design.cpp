#include "core/sim/Design.h"

#include "core/sim/Boxes.h"
#include "core/sim/Filters.h"

#include <cmath>
#include <numbers>

namespace sim {

namespace {

constexpr double twoPi = 2.0 * std::numbers::pi;
/// Sd y f² of a piston that radiates 97 dB at 1 m into half space, in m³/s² (see the header).
constexpr double excursionConstant = 0.188;
constexpr double referenceLevel = 97.0;

double Decibels(double magnitude) { return 20.0 * std::log10(magnitude); }

TransferFunction FilterResponse(const Filters& filters)
{
    TransferFunction total;
    for (const HighPassFilter& hp : filters.highPasses)
        total = Cascade(total, HighPass(hp.f, hp.Q));
    if (filters.linkwitz) {
        const LinkwitzFilter& lt = *filters.linkwitz;
        total = Cascade(total, LinkwitzTransform(lt.f0, lt.q0, lt.fp, lt.qp));
    }
    return total;
}

TransferFunction BoxResponse(const Design& design)
{
    const Driver& d = design.driver;
    const Box& box = design.box;
    if (box.kind == BoxKind::Closed) {
        const ClosedAlignment closed = ClosedBoxAlignment(d.fs, d.Qts, d.Vas, box.Vb);
        return ClosedBoxResponse(closed.fc, closed.Qtc);
    }
    return VentedBoxResponse(d.fs, d.Qts, d.Vas, box.Vb, box.fb, box.ql);
}

double ResponseDb(const TransferFunction& h, double f)
{
    return Decibels(std::abs(Response(h, twoPi * f)));
}

/// Log f where the response crosses target between f1 and f2, by bisection.
double Crossing(const TransferFunction& h, double f1, double f2, double target)
{
    double lo = std::log(f1), hi = std::log(f2);
    const bool lowBelow = ResponseDb(h, f1) <= target;
    for (int i = 0; i < 100 && hi - lo > 1e-13; ++i) {
        const double mid = 0.5 * (lo + hi);
        if ((ResponseDb(h, std::exp(mid)) <= target) == lowBelow)
            lo = mid;
        else
            hi = mid;
    }
    return std::exp(0.5 * (lo + hi));
}

} // namespace

bool Known(double value) { return std::isfinite(value) && value > 0.0; }

const char* LimitName(Limit limit)
{
    switch (limit) {
    case Limit::Xmax: return "xmax";
    case Limit::Pmax: return "pmax";
    case Limit::Vent: return "vent";
    case Limit::None: break;
    }
    return "";
}

TransferFunction SystemResponse(const Design& design)
{
    return Cascade(BoxResponse(design), FilterResponse(design.filters));
}

std::vector<double> LogSweep(double f1, double f2, int n)
{
    std::vector<double> f;
    if (n < 1)
        return f;
    if (n == 1)
        return {f1};
    const double step = std::log(f2 / f1) / (n - 1);
    for (int i = 0; i < n; ++i)
        f.push_back(i == n - 1 ? f2 : f1 * std::exp(step * i));
    return f;
}

double VentLength(const Box& box)
{
    return VentLength(box.ventEnds, box.vents, box.Sb, box.fb, box.Vb);
}

double VentResonance(const Box& box)
{
    return VentPipeResonance(box.ventEnds, VentLength(box), box.Sb);
}

std::vector<Limit> AvailableLimits(const Design& design, std::vector<std::string>& missing)
{
    const Driver& d = design.driver;
    std::vector<Limit> limits;
    if (Known(d.Xmax) && Known(d.Sd))
        limits.push_back(Limit::Xmax);
    else
        missing.push_back(Known(d.Xmax) ? "Sd" : "Xmax");
    if (Known(d.Pmax))
        limits.push_back(Limit::Pmax);
    else
        missing.push_back("Pmax");
    if (design.box.kind == BoxKind::Vented && Known(design.ventLimit))
        limits.push_back(Limit::Vent);
    // Without a sensitivity no drive gives a known level, and no limit can be placed.
    if (!Known(d.sensitivity)) {
        missing.push_back("sensitivity");
        limits.clear();
    }
    return limits;
}

std::vector<Point> Simulate(const Design& design, const std::vector<double>& frequencies)
{
    const Driver& d = design.driver;
    const Box& box = design.box;
    const bool vented = box.kind == BoxKind::Vented;
    const TransferFunction filters = FilterResponse(design.filters);
    const TransferFunction total = Cascade(BoxResponse(design), filters);
    const TransferFunction cone = vented ? VentedConeShare(box.fb, box.ql) : TransferFunction{};
    const TransferFunction vent = vented ? VentedVentShare(box.fb) : TransferFunction{};
    std::vector<std::string> ignored;
    const std::vector<Limit> limits = AvailableLimits(design, ignored);
    const double passband = d.sensitivity + 10.0 * std::log10(design.powerW);
    // Pressure at the drive over the 97 dB that the excursion constant stands for.
    const double scale = std::pow(10.0, (passband - referenceLevel) / 20.0);
    const double sdM2 = d.Sd / 10000.0;
    const double ventAreaM2 = box.vents * box.Sb / 10000.0;

    std::vector<Point> points;
    points.reserve(frequencies.size());
    for (double f : frequencies) {
        Point p;
        p.f = f;
        const double w = twoPi * f;
        const std::complex<double> h = Response(total, w);
        p.response = Decibels(std::abs(h));
        p.groupDelay = 1000.0 * GroupDelay(total, w);
        if (Known(d.sensitivity) && Known(design.powerW)) {
            p.spl = passband + p.response;
            // RMS volume velocity radiated in all, in m³/s: Sd ω y with y from the constant.
            const double radiated = scale * twoPi * excursionConstant * std::abs(h) / f;
            const double coneFlow = vented ? radiated * std::abs(Response(cone, w)) : radiated;
            if (Known(d.Sd))
                p.excursion = std::numbers::sqrt2 * coneFlow / (sdM2 * w) * 1000.0;
            if (vented && Known(ventAreaM2))
                p.ventSpeed = std::numbers::sqrt2 * radiated * std::abs(Response(vent, w)) / ventAreaM2;
        }
        // The drive at which each limit binds: excursion and air speed grow with √P, the
        // driver's own power is P |F|².
        const double filterGain = std::abs(Response(filters, w));
        for (Limit limit : limits) {
            double power = notKnown;
            switch (limit) {
            case Limit::Xmax:
                power = design.powerW * std::pow(d.Xmax / p.excursion, 2.0);
                break;
            case Limit::Pmax:
                power = d.Pmax / (filterGain * filterGain);
                break;
            case Limit::Vent:
                power = design.powerW * std::pow(design.ventLimit / p.ventSpeed, 2.0);
                break;
            case Limit::None:
                break;
            }
            // A quantity that vanishes (the cone at the tuning) sets no limit there.
            if (std::isfinite(power) && power > 0.0 && !(power >= p.maxPower)) {
                p.maxPower = power;
                p.limit = limit;
            }
        }
        if (p.limit != Limit::None)
            p.maxSpl = d.sensitivity + 10.0 * std::log10(p.maxPower) + p.response;
        points.push_back(p);
    }
    return points;
}

Cutoffs FindCutoffs(const Design& design, const std::vector<double>& frequencies)
{
    const TransferFunction h = SystemResponse(design);
    std::vector<double> level;
    for (double f : frequencies)
        level.push_back(ResponseDb(h, f));
    Cutoffs cutoffs;
    const struct {
        double target;
        double Cutoffs::*field;
    } wanted[] = {{-3.0, &Cutoffs::f3}, {-6.0, &Cutoffs::f6}, {-10.0, &Cutoffs::f10}};
    for (const auto& w : wanted)
        for (std::size_t i = level.size(); i-- > 1;)
            if (level[i] > w.target && level[i - 1] <= w.target) {
                cutoffs.*w.field = Crossing(h, frequencies[i - 1], frequencies[i], w.target);
                break;
            }
    return cutoffs;
}

} // namespace sim
