#include "core/sim/Design.h"

#include "core/BoxGeometry.h"
#include "core/sim/Absorption.h"
#include "core/sim/Air.h"
#include "core/sim/Bandpass.h"
#include "core/sim/BoxModel.h"
#include "core/sim/Boxes.h"
#include "core/sim/Filters.h"
#include "core/sim/PassiveRadiator.h"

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

/// The model of the design's box for its driver (the equivalent driver of an array).
BoxModel ModelOf(const Design& design)
{
    Driver d = design.driver;
    // The driver's compliance in the air of the box, and the box's own: Cab = Vb / ρc² is
    // that of Vb / ratio litres of the default air.
    const double stiffness = StiffnessRatio(design.air);
    d.Vas *= stiffness;
    const Box& box = design.box;
    BoxModel model;
    switch (box.kind) {
    case BoxKind::Closed: {
        const ClosedAlignment closed = ClosedBoxAlignment(d.fs, d.Qts, d.Vas, box.Vb);
        model.response = ClosedBoxResponse(closed.fc, QtcWithAbsorption(closed.Qtc, box.qa));
        model.cone = model.response;
        break;
    }
    case BoxKind::Vented:
        model.response = VentedBoxResponse(d.fs, d.Qts, d.Vas, box.Vb, box.fb, box.ql);
        model.cone = Cascade(model.response, VentedConeShare(box.fb, box.ql));
        model.vent = Cascade(model.response, VentedVentShare(box.fb));
        break;
    case BoxKind::PassiveRadiator:
        model = PassiveRadiatorModel(d.fs, d.Qts, d.Vas / box.Vb,
                                     RadiatorTuningOf(box.radiator, box.Vb / stiffness), box.ql);
        break;
    case BoxKind::Bandpass4:
    case BoxKind::Bandpass6: {
        Chamber rear{d.Vas / box.Vr, 0.0, box.ql};
        if (box.kind == BoxKind::Bandpass6)
            rear.fb = box.fr;
        model = BandpassModel(d.fs, d.Qts, rear, {d.Vas / box.Vb, box.fb, box.ql});
        break;
    }
    }
    return model;
}

double ResponseDb(const TransferFunction& h, double f)
{
    return 10.0 * std::log10(SquaredMagnitude(h, twoPi * f));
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

/// The peak of a bandpass response, pinned down between the samples beside the highest by
/// golden-section search in log f, and the −3 dB points on either side of it.
void BandpassCutoffs(const TransferFunction& h, const std::vector<double>& f, const std::vector<double>& level,
                     Cutoffs& cutoffs)
{
    if (level.empty())
        return;
    std::size_t top = 0;
    for (std::size_t i = 1; i < level.size(); ++i)
        if (level[i] > level[top])
            top = i;
    double lo = std::log(f[top == 0 ? 0 : top - 1]);
    double hi = std::log(f[top + 1 < f.size() ? top + 1 : top]);
    const double ratio = (std::sqrt(5.0) - 1.0) / 2.0;
    for (int i = 0; i < 200 && hi - lo > 1e-12; ++i) {
        const double a = hi - ratio * (hi - lo), b = lo + ratio * (hi - lo);
        if (ResponseDb(h, std::exp(a)) < ResponseDb(h, std::exp(b)))
            lo = a;
        else
            hi = b;
    }
    cutoffs.peak = std::exp(0.5 * (lo + hi));
    cutoffs.peakDb = std::max(ResponseDb(h, cutoffs.peak), level[top]);
    const double target = cutoffs.peakDb - 3.0;
    for (std::size_t i = top; i-- > 0;)
        if (level[i] <= target) {
            cutoffs.f3Low = Crossing(h, f[i], f[i + 1], target);
            break;
        }
    for (std::size_t i = top + 1; i < level.size(); ++i)
        if (level[i] <= target) {
            cutoffs.f3High = Crossing(h, f[i - 1], f[i], target);
            break;
        }
}

} // namespace

bool Known(double value) { return std::isfinite(value) && value > 0.0; }

bool IsBandpass(BoxKind kind) { return kind == BoxKind::Bandpass4 || kind == BoxKind::Bandpass6; }

bool HasVents(BoxKind kind) { return kind == BoxKind::Vented || IsBandpass(kind); }

const char* LimitName(Limit limit)
{
    switch (limit) {
    case Limit::Xmax: return "xmax";
    case Limit::Pmax: return "pmax";
    case Limit::Vent: return "vent";
    case Limit::RearVent: return "rear-vent";
    case Limit::RadiatorXmax: return "pr-xmax";
    case Limit::None: break;
    }
    return "";
}

TransferFunction SystemResponse(const Design& design)
{
    return Cascade(ModelOf(design).response, FilterResponse(design.filters));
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

double RearVentLength(const Box& box)
{
    return VentLength(box.ventEnds, box.rearVents, box.rearSb, box.fr, box.Vr);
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
    if (HasVents(design.box.kind) && Known(design.ventLimit))
        limits.push_back(Limit::Vent);
    if (design.box.kind == BoxKind::Bandpass6 && Known(design.ventLimit))
        limits.push_back(Limit::RearVent);
    if (design.box.kind == BoxKind::PassiveRadiator) {
        const PassiveRadiator& pr = design.box.radiator;
        if (Known(pr.Xmax) && Known(pr.Sd))
            limits.push_back(Limit::RadiatorXmax);
        else
            missing.push_back("radiator Xmax");
    }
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
    const TransferFunction filters = FilterResponse(design.filters);
    const BoxModel model = ModelOf(design);
    const TransferFunction total = Cascade(model.response, filters);
    std::vector<std::string> ignored;
    const std::vector<Limit> limits = AvailableLimits(design, ignored);
    const double passband = d.sensitivity + 10.0 * std::log10(design.powerW);
    // Pressure at the drive over the 97 dB that the excursion constant stands for.
    const double scale = std::pow(10.0, (passband - referenceLevel) / 20.0);
    // The volume velocity for a level goes as 1/ρ.
    const double constant = excursionConstant * (Air{}.rho / design.air.rho);
    const double sdM2 = d.Sd / 10000.0;
    const double ventAreaM2 = box.vents * box.Sb / 10000.0;
    const double rearVentAreaM2 = box.rearVents * box.rearSb / 10000.0;
    const double radiatorAreaM2 = box.radiator.count * box.radiator.Sd / 10000.0;

    std::vector<Point> points;
    points.reserve(frequencies.size());
    for (double f : frequencies) {
        Point p;
        p.f = f;
        const double w = twoPi * f;
        const std::complex<double> share = design.coilShare ? design.coilShare(f) : 1.0;
        const double magnitude = std::sqrt(SquaredMagnitude(total, w)) * std::abs(share);
        const double filterGain = std::sqrt(SquaredMagnitude(filters, w));
        p.response = Decibels(magnitude);
        p.groupDelay = 1000.0 * GroupDelay(total, w);
        if (design.coilShare) {
            // The coil's share is no polynomial (Leach's inductance is a power of jω): its
            // delay −dφ/dω by a central difference of 1e-4 in log f.
            const double step = 1e-4;
            const double up = f * std::exp(step), down = f * std::exp(-step);
            const double dphi = std::arg(design.coilShare(up) / design.coilShare(down));
            p.groupDelay += 1000.0 * -dphi / (twoPi * (up - down));
        }
        p.placement = Decibels(std::abs(PlacementAt(design.placement, design.air, f)));
        if (Known(d.sensitivity) && Known(design.powerW)) {
            p.spl = passband + p.response + p.placement;
            // RMS volume velocity in m³/s of a part whose flow is F on the response's
            // reference: Sd ω y with y from the constant.
            const double perUnit = scale * twoPi * constant * filterGain * std::abs(share) / f;
            const auto flow = [&](const TransferFunction& part) { return perUnit * std::sqrt(SquaredMagnitude(part, w)); };
            if (Known(d.Sd))
                p.excursion = std::numbers::sqrt2 * flow(model.cone) / (sdM2 * w) * 1000.0;
            if (model.vent && Known(ventAreaM2))
                p.ventSpeed = std::numbers::sqrt2 * flow(*model.vent) / ventAreaM2;
            if (model.rearVent && Known(rearVentAreaM2))
                p.rearVentSpeed = std::numbers::sqrt2 * flow(*model.rearVent) / rearVentAreaM2;
            if (model.radiator && Known(radiatorAreaM2))
                p.radiatorExcursion = std::numbers::sqrt2 * flow(*model.radiator) / (radiatorAreaM2 * w) * 1000.0;
        }
        // The drive at which each limit binds: excursion and air speed grow with √P, the
        // driver's own power is P |F|².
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
            case Limit::RearVent:
                power = design.powerW * std::pow(design.ventLimit / p.rearVentSpeed, 2.0);
                break;
            case Limit::RadiatorXmax:
                power = design.powerW * std::pow(box.radiator.Xmax / p.radiatorExcursion, 2.0);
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
            p.maxSpl = d.sensitivity + 10.0 * std::log10(p.maxPower) + p.response + p.placement;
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
    if (IsBandpass(design.box.kind)) {
        BandpassCutoffs(h, frequencies, level, cutoffs);
        return cutoffs;
    }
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
    // The samples between which the response crosses −3 dB, either way.
    std::vector<std::size_t> crossings;
    for (std::size_t i = 1; i < level.size(); ++i)
        if ((level[i] > -3.0) != (level[i - 1] > -3.0))
            crossings.push_back(i);
    if (crossings.size() < 2 || !std::isfinite(cutoffs.f3))
        return cutoffs;
    // The lowest sample from the lowest crossing up to f3, then the minimum between its
    // neighbours by golden-section search in log f.
    std::size_t lowest = crossings.front();
    for (std::size_t i = crossings.front(); i < level.size() && frequencies[i] < cutoffs.f3; ++i)
        if (level[i] < level[lowest])
            lowest = i;
    double a = std::log(frequencies[lowest > 0 ? lowest - 1 : 0]);
    double b = std::log(frequencies[std::min(lowest + 1, level.size() - 1)]);
    const double ratio = (std::sqrt(5.0) - 1.0) / 2.0;
    for (int i = 0; i < 200 && b - a > 1e-12; ++i) {
        const double c = b - ratio * (b - a), d = a + ratio * (b - a);
        if (ResponseDb(h, std::exp(c)) < ResponseDb(h, std::exp(d)))
            b = d;
        else
            a = c;
    }
    cutoffs.sagF = std::exp(0.5 * (a + b));
    cutoffs.sagDb = ResponseDb(h, cutoffs.sagF);
    return cutoffs;
}

} // namespace sim
