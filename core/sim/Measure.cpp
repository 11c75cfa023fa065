#include "core/sim/Measure.h"

#include "core/NumberText.h"
#include "core/sim/LeastSquares.h"
#include "core/sim/SmallSignal.h"
#include "core/sim/SweepShape.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>

namespace sim {

namespace {

constexpr double pi = std::numbers::pi;
constexpr std::complex<double> j{0, 1};
// The model holds up to a few times the resonance; above, the cone breaks up.
constexpr double bandTop = 10;

using curves::CurvePoint;

std::complex<double> Complex(const CurvePoint& p) { return std::polar(p.magnitude, p.phase * pi / 180); }

std::string LineOf(const CurvePoint& p) { return p.line > 0 ? "line " + std::to_string(p.line) + ": " : ""; }

std::string Ohm(double value) { return FixedText(value, 0, 2) + " ohm"; }
std::string Hz(double value) { return FixedText(value, 0, 2) + " Hz"; }

// The motional part of one sweep: its resonance, Q values, and for a box the compliance
// ratio that shares the creep between suspension and air.
struct Motion {
    double fs = 0, Qms = 0, Qes = 0;
    double alpha = 0;
};

struct Model {
    double Re = 0;
    LossyCoil coil;
    double creep = 0;
    double fref = 0; ///< the free-air resonance, where the creep's compliance is Cms
};

std::complex<double> ModelImpedance(double f, const Model& m, const Motion& motion)
{
    const double y = f / motion.fs;
    const std::complex<double> kappa = 1.0 - m.creep * (std::log10(f / m.fref) + j * (pi / 2 / std::numbers::ln10));
    // The suspension's stiffness 1 / (Cms kappa) beside the box air's alpha / Cms.
    const std::complex<double> stiffness = (1.0 / kappa + motion.alpha) / (1 + motion.alpha);
    const double Res = m.Re * motion.Qms / motion.Qes;
    return m.Re + LossyCoilImpedance(f, m.coil) + Res / (1.0 + j * motion.Qms * (y - stiffness / y));
}

// Where y, linear in log f between two points, reaches target.
double Crossing(double fa, double ya, double fb, double yb, double target)
{
    return fa * std::pow(fb / fa, (target - ya) / (yb - ya));
}

// The classic first guess of a resonance: fs at the peak, r0 = Zmax / Re, f1 and f2 where
// |Z| = Re sqrt(r0), Qms = fs sqrt(r0) / (f2 - f1), Qes = Qms / (r0 - 1).
Motion FirstGuess(const std::vector<CurvePoint>& s, std::size_t peak, double Re)
{
    Motion m{s[peak].f, 5, 0.5, 0};
    const double r0 = s[peak].magnitude / Re;
    if (!(r0 > 1.05))
        return m;
    const double level = Re * std::sqrt(r0);
    std::optional<double> f1, f2;
    for (std::size_t k = peak; k-- > 0 && !f1;)
        if (s[k].magnitude < level)
            f1 = Crossing(s[k].f, s[k].magnitude, s[k + 1].f, s[k + 1].magnitude, level);
    for (std::size_t k = peak + 1; k < s.size() && !f2; ++k)
        if (s[k].magnitude < level)
            f2 = Crossing(s[k - 1].f, s[k - 1].magnitude, s[k].f, s[k].magnitude, level);
    if (f1 && f2 && *f2 > *f1) {
        m.Qms = std::clamp(s[peak].f * std::sqrt(r0) / (*f2 - *f1), 0.3, 100.0);
        m.Qes = std::clamp(m.Qms / (r0 - 1), 0.02, 20.0);
    }
    return m;
}

void AddResiduals(const CurvePoint& p, std::complex<double> model, bool hasPhase, std::vector<double>& r)
{
    if (hasPhase) {
        const std::complex<double> e = (model - Complex(p)) / p.magnitude;
        r.push_back(e.real());
        r.push_back(e.imag());
    } else {
        r.push_back(std::log(std::abs(model) / p.magnitude));
    }
}

bool Finite(const std::vector<double>& values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

struct FreeFit {
    Model model;
    Motion motion;
    double score = std::numeric_limits<double>::infinity();
};

// One candidate model of the free-air sweep: a coil model, with or without creep.
FreeFit FitFree(const std::vector<CurvePoint>& points, bool hasPhase, const std::optional<double>& givenRe,
                double Re0, const Motion& guess, CoilModel coilModel, bool plain, bool creep)
{
    // The coil's first guess from the top of the band, the classic motional part taken off.
    const CurvePoint& top = points.back();
    const double w = 2 * pi * top.f;
    Model start{Re0, {}, 0, guess.fs};
    std::complex<double> ZL = hasPhase ? Complex(top) - ModelImpedance(top.f, start, guess) : 0.0;
    if (!hasPhase) {
        const double rest = top.magnitude * top.magnitude - std::norm(ModelImpedance(top.f, start, guess));
        ZL = {0, std::sqrt(std::max(rest, 0.0)) + 0.01};
    }
    const double X = std::max(ZL.imag(), 1e-3 * Re0);
    const double R = std::max(ZL.real(), 0.05 * X);

    std::vector<double> p;
    if (!givenRe)
        p.push_back(std::log(Re0));
    p.insert(p.end(), {std::log(guess.fs), std::log(guess.Qms), std::log(guess.Qes)});
    if (creep)
        p.push_back(0.05);
    const std::size_t coilAt = p.size();
    if (plain)
        p.push_back(std::log(X / w));
    else if (coilModel == CoilModel::lr2)
        p.insert(p.end(), {std::log(0.5 * X / w), std::log(X / w), std::log(std::max(4 * R, 0.1))});
    else
        p.insert(p.end(), {std::log(R / std::pow(w, 0.7)), 0.7, std::log(X / std::pow(w, 0.7)), 0.7});

    const auto unpack = [&](const std::vector<double>& q, Model& m, Motion& motion) {
        std::size_t i = 0;
        m.Re = givenRe ? *givenRe : std::exp(q[i++]);
        motion = {std::exp(q[i]), std::exp(q[i + 1]), std::exp(q[i + 2]), 0};
        i += 3;
        m.creep = creep ? std::clamp(q[i++], 0.0, 0.5) : 0;
        m.fref = motion.fs;
        i = coilAt;
        m.coil.model = coilModel;
        if (plain) {
            m.coil.Le = std::exp(q[i]);
        } else if (coilModel == CoilModel::lr2) {
            m.coil.Le = std::exp(q[i]);
            m.coil.L2 = std::exp(q[i + 1]);
            m.coil.R2 = std::exp(q[i + 2]);
        } else {
            m.coil.Kr = std::exp(q[i]);
            m.coil.Xr = std::clamp(q[i + 1], 0.0, 1.5);
            m.coil.Ki = std::exp(q[i + 2]);
            m.coil.Xi = std::clamp(q[i + 3], 0.0, 1.5);
        }
    };
    const Residuals residuals = [&](const std::vector<double>& q, std::vector<double>& r) {
        if (!Finite(q))
            return false;
        Model m;
        Motion motion;
        unpack(q, m, motion);
        r.clear();
        for (const CurvePoint& pt : points)
            AddResiduals(pt, ModelImpedance(pt.f, m, motion), hasPhase, r);
        return Finite(r);
    };
    const double sum = LeastSquares(residuals, p, 100);
    FreeFit fit;
    if (!std::isfinite(sum))
        return fit;
    unpack(p, fit.model, fit.motion);
    const double n = double(points.size() * (hasPhase ? 2 : 1));
    fit.score = n * std::log(std::max(sum, 1e-300) / n) + double(p.size()) * std::log(n);
    return fit;
}

// The loaded sweep with the free-air sweep's coil and creep: its own resonance and Qs, and
// its own Re, as the coil's temperature moves it from one sweep to the next.
bool FitLoaded(const std::vector<CurvePoint>& points, bool hasPhase, Model& model, const Motion& free, bool box,
               Motion& motion)
{
    std::vector<double> p{std::log(motion.fs), std::log(motion.Qms), std::log(motion.Qes), std::log(model.Re)};
    const double freeRe = model.Re;
    const auto unpack = [&](const std::vector<double>& q, Motion& m, Model& mm) {
        m = {std::exp(q[0]), std::exp(q[1]), std::exp(q[2]), 0};
        mm.Re = std::exp(q[3]);
        // In the box, the air's stiffness alpha / Cms beside the suspension's (Qec, which
        // grows with Re, taken at the free-air sweep's Re).
        if (box)
            m.alpha = std::max(0.0, m.fs * m.Qes * (freeRe / mm.Re) / (free.fs * free.Qes) - 1);
    };
    const Residuals residuals = [&](const std::vector<double>& q, std::vector<double>& r) {
        if (!Finite(q))
            return false;
        Motion m;
        Model mm = model;
        unpack(q, m, mm);
        r.clear();
        for (const CurvePoint& pt : points)
            AddResiduals(pt, ModelImpedance(pt.f, mm, m), hasPhase, r);
        return Finite(r);
    };
    if (!std::isfinite(LeastSquares(residuals, p, 100)))
        return false;
    unpack(p, motion, model);
    return true;
}

SweepFit Quality(const std::vector<CurvePoint>& points, bool hasPhase, const Model& model, const Motion& motion)
{
    SweepFit q;
    double sum = 0;
    for (const CurvePoint& p : points) {
        const std::complex<double> z = ModelImpedance(p.f, model, motion);
        const double e = hasPhase ? std::abs(z - Complex(p)) / p.magnitude : std::abs(std::abs(z) / p.magnitude - 1);
        sum += e * e;
        if (e > q.max) {
            q.max = e;
            q.maxAt = p.f;
        }
    }
    q.rms = std::sqrt(sum / double(points.size()));
    q.low = points.front().f;
    q.high = points.back().f;
    return q;
}

// The mechanical Q the peak shows: the fit's Qms0 with the creep's loss at fs beside Rms.
double PeakQms(double Qms0, double creep)
{
    const std::complex<double> kappa = 1.0 - creep * (j * (pi / 2 / std::numbers::ln10));
    return Qms0 / (1 + Qms0 * (1.0 / kappa).imag());
}

bool Plausible(const MeasureInput& in, std::string& error)
{
    const auto refuse = [&](const char* option, const std::string& why) {
        error = std::string(option) + ": " + why;
        return false;
    };
    if (!(in.Sd > 0 && in.Sd <= maxSd))
        return refuse("--sd", "the cone area must lie above 0 and at most " + ShortestText(maxSd)
                                  + " cm2, more than any driver's cone");
    if (!in.closedBox && !(in.addedMass > 0 && in.addedMass <= maxAddedMass))
        return refuse("--added-mass", "the added mass must lie above 0 and at most " + ShortestText(maxAddedMass)
                                          + " g, ten times the moving mass of the largest woofers");
    if (in.closedBox && !(in.boxVolume > 0 && in.boxVolume <= maxBoxVolume))
        return refuse("--box-volume", "the test box must hold above 0 and at most " + ShortestText(maxBoxVolume) + " l");
    if (in.Re && !(*in.Re > 0 && std::isfinite(*in.Re)))
        return refuse("--re", "Re must be a resistance above 0 ohm");
    for (const MeasureSweep* s : {&in.free, &in.loaded})
        if (s->points.size() < 3) {
            error = std::string(s == &in.free ? "free-air" : "loaded") + " sweep: fewer than three points";
            return false;
        }
    return true;
}

} // namespace

bool MeasureDriver(const MeasureInput& input, MeasuredDriver& out, std::string& error)
{
    out = MeasuredDriver{};
    if (!Plausible(input, error))
        return false;
    const std::vector<CurvePoint>& free = input.free.points;
    std::size_t peak = 0;
    if (!FindPeak(free, peak, error)) {
        error = "free-air sweep: " + error;
        return false;
    }
    // The least |Z| below the resonance bounds Re: the coil and the motional part only add.
    const auto lowest = std::min_element(free.begin(), free.begin() + std::ptrdiff_t(peak), [](const auto& a, const auto& b) {
        return a.magnitude < b.magnitude;
    });
    out.lowestBelowResonance = lowest->magnitude;
    out.lowestBelowResonanceAt = lowest->f;
    if (input.Re && *input.Re >= lowest->magnitude) {
        error = "--re: Re " + Ohm(*input.Re) + " lies above the free-air sweep's least |Z| below its resonance, "
            + Ohm(lowest->magnitude) + " at " + Hz(lowest->f)
            + (lowest->line > 0 ? " (line " + std::to_string(lowest->line) + ")" : "")
            + ": the coil's DC resistance cannot exceed it";
        return false;
    }
    // The resistive part at the bottom of the sweep is the first Re; without a phase, the
    // least |Z| below the resonance.
    double Re0 = input.Re ? *input.Re : 0;
    if (!input.Re) {
        Re0 = lowest->magnitude;
        if (input.free.hasPhase)
            for (auto p = free.begin(); p != free.begin() + std::ptrdiff_t(peak); ++p)
                Re0 = std::min(Re0, std::max(Complex(*p).real(), 0.5 * lowest->magnitude));
        Re0 *= 0.98;
    }
    const Motion guess = FirstGuess(free, peak, Re0);
    if (guess.fs < lowestResonance / 2) {
        error = "free-air sweep: " + LineOf(free[peak]) + "its resonance lies at " + Hz(guess.fs) + ", below "
            + ShortestText(lowestResonance) + " Hz, where no loudspeaker resonates: are the frequencies in kHz? "
              "Name the unit in a header line (Freq(kHz)) or give them in Hz";
        return false;
    }
    const std::vector<CurvePoint> points = FitPoints(free, bandTop * guess.fs);
    if (points.size() < 12) {
        error = "free-air sweep: " + std::to_string(points.size()) + " points up to ten times the resonance ("
            + Hz(bandTop * guess.fs) + "), too few to fit the driver's model";
        return false;
    }
    std::optional<double> fixedRe = input.Re;
    out.ReSource = input.Re ? MeasuredDriver::ReFrom::given : MeasuredDriver::ReFrom::fit;
    if (!fixedRe && input.free.hasPhase) {
        if (const std::optional<double> low = LowEndRe(free, guess.fs, out.lowEndTop);
            // Re lies below every |Z| of the sweep but the noise of its least one.
            low && *low < 1.02 * lowest->magnitude && *low > 0.7 * lowest->magnitude) {
            fixedRe = low;
            out.ReSource = MeasuredDriver::ReFrom::lowEnd;
        }
    }
    FreeFit best;
    const struct {
        CoilModel model;
        bool plain;
    } coils[] = {{CoilModel::lr2, true}, {CoilModel::lr2, false}, {CoilModel::wright, false}};
    for (const auto& coil : coils)
        for (const bool creep : {false, true}) {
            FreeFit fit = FitFree(points, input.free.hasPhase, fixedRe, fixedRe ? *fixedRe : Re0, guess, coil.model,
                                  coil.plain, creep);
            if (fit.score < best.score)
                best = fit;
        }
    if (!std::isfinite(best.score) || !(best.model.Re > 0) || !(best.motion.Qes > 0)) {
        error = "free-air sweep: the driver's model does not fit it";
        return false;
    }
    const Model& model = best.model;
    const Motion& motion = best.motion;
    if (motion.fs < lowestResonance) {
        error = "free-air sweep: its resonance lies at " + Hz(motion.fs) + ", below " + ShortestText(lowestResonance)
            + " Hz, where no loudspeaker resonates: are the frequencies in kHz? Name the unit in a header line "
              "(Freq(kHz)) or give them in Hz";
        return false;
    }
    out.Re = model.Re;
    out.ReGiven = input.Re.has_value();
    out.coil = model.coil;
    out.creep = model.creep;
    out.fs = motion.fs;
    out.Qms = PeakQms(motion.Qms, model.creep);
    out.Qes = motion.Qes;
    out.Qts = QtsFromQ(out.Qes, out.Qms);
    out.freeFit = Quality(points, input.free.hasPhase, model, motion);
    if (model.coil.model == CoilModel::lr2) {
        out.Le = model.coil.Le * 1e3;
    } else if (model.coil.Xi > 0 && model.coil.Xi <= 1) {
        out.n = model.coil.Xi;
        out.K = model.coil.Ki / std::sin(model.coil.Xi * pi / 2);
    }

    const std::vector<CurvePoint>& loadedSweep = input.loaded.points;
    std::size_t loadedPeak = 0;
    if (!FindPeak(loadedSweep, loadedPeak, error)) {
        error = "loaded sweep: " + error;
        return false;
    }
    Motion loaded = FirstGuess(loadedSweep, loadedPeak, model.Re);
    const std::vector<CurvePoint> loadedPoints = FitPoints(loadedSweep, bandTop * std::max(loaded.fs, motion.fs));
    Model loadedModel = model;
    if (loadedPoints.size() < 12
        || !FitLoaded(loadedPoints, input.loaded.hasPhase, loadedModel, motion, input.closedBox, loaded)) {
        error = "loaded sweep: the driver's model does not fit it";
        return false;
    }
    out.loadedFs = loaded.fs;
    out.loadedQms = PeakQms(loaded.Qms, model.creep);
    out.loadedQes = loaded.Qes;
    out.loadedFit = Quality(loadedPoints, input.loaded.hasPhase, loadedModel, loaded);
    out.loadedRe = loadedModel.Re;

    const double omega = 2 * pi * motion.fs;
    // Qes and Qec grow with Re: the loaded sweep's Qes' taken at the free-air sweep's Re.
    loaded.Qes *= model.Re / loadedModel.Re;
    if (input.closedBox) {
        const double ratio = loaded.fs * loaded.Qes / (motion.fs * motion.Qes);
        if (!(ratio > 1.02)) {
            error = "loaded sweep: its resonance lies at " + Hz(loaded.fs)
                + ", not above the free-air one: is it the sweep in the box?";
            return false;
        }
        const double alpha = ratio - 1;
        out.Vas = input.boxVolume * alpha;
        out.Cms = out.Vas / VasFromCompliance(input.Sd, 1);
        out.Mms = 1 / (omega * omega * out.Cms * 1e-3) * 1e3;
        const double added = loaded.Qes / (motion.Qes * loaded.Qms) - 1 / motion.Qms;
        // (Both Qs the fit's own, without the creep, which the box does not change.)
        // The box's loss Ra = Rmc - Rms as core/sim/Absorption.h takes it, 1 / Qmc' = 1 / Qmc + 1 / Qa:
        // Qa = 2 pi fc Mms / Ra, with Rmc - Rms = 2 pi fs Mms (Qec / (Qes Qmc') - 1 / Qms).
        if (added > 1e-9 / motion.Qms)
            out.Qa = (loaded.fs / motion.fs) / added;
    } else {
        const double ratio = motion.fs / loaded.fs;
        if (!(ratio > 1.01)) {
            error = "loaded sweep: its resonance lies at " + Hz(loaded.fs)
                + ", not below the free-air one: is it the sweep with the mass?";
            return false;
        }
        out.Mms = input.addedMass / (ratio * ratio - 1);
        out.Cms = 1 / (omega * omega * out.Mms * 1e-3) * 1e3;
        out.Vas = VasFromCompliance(input.Sd, out.Cms);
    }
    out.Bl = std::sqrt(omega * out.Mms * 1e-3 * model.Re / motion.Qes);
    for (const double value : {out.Vas, out.Mms, out.Cms, out.Bl, out.Qts, out.Re}) {
        if (!std::isfinite(value) || !(value > 0)) {
            error = "loaded sweep: its resonance gives no finite Vas, Mms, Cms and Bl";
            return false;
        }
    }
    return true;
}

} // namespace sim
