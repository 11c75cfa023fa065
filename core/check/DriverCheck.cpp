#include "core/check/DriverCheck.h"

#include "core/NumberText.h"
#include "core/sim/SmallSignal.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace check {

namespace {

bool Known(const std::optional<double>& value) { return value && std::isfinite(*value) && *value > 0; }

struct Range {
    double low, value, high;
};

Range Printed(double value)
{
    const double half = HalfUnit(value);
    return {value - half, value, value + half};
}

// The least and the most of f over the corners of its inputs' ranges, and f of the values.
Relation Derive(std::string_view quantity, std::string_view unit, std::string_view formula, double stated,
                const std::vector<Range>& inputs, const std::function<double(const std::vector<double>&)>& f)
{
    Relation r{quantity, unit, formula};
    const Range s = Printed(stated);
    r.stated = stated;
    r.statedLow = s.low;
    r.statedHigh = s.high;
    std::vector<double> at;
    for (const Range& in : inputs)
        at.push_back(in.value);
    r.derived = f(at);
    r.derivedLow = r.derived;
    r.derivedHigh = r.derived;
    for (unsigned corner = 0; corner < (1u << inputs.size()); ++corner) {
        for (std::size_t i = 0; i < inputs.size(); ++i)
            at[i] = (corner >> i & 1) ? inputs[i].high : inputs[i].low;
        const double value = f(at);
        r.derivedLow = std::min(r.derivedLow, value);
        r.derivedHigh = std::max(r.derivedHigh, value);
    }
    return r;
}

} // namespace

double HalfUnit(double value)
{
    // The digits of the float's shortest text: mantissa decimals and exponent.
    const bool fits = std::abs(value) <= std::numeric_limits<float>::max();
    const std::string text = fits ? ShortestText(float(value)) : ShortestText(value);
    const std::size_t e = text.find_first_of("eE");
    const std::string mantissa = text.substr(0, e);
    const std::size_t point = mantissa.find('.');
    const int decimals = point == std::string::npos ? 0 : int(mantissa.size() - point - 1);
    const int exponent = e == std::string::npos ? 0 : std::stoi(text.substr(e + 1));
    return 0.5 * std::pow(10.0, exponent - decimals);
}

std::vector<Relation> DriverRelations(const DriverValues& d)
{
    using V = const std::vector<double>&;
    std::vector<Relation> relations;
    if (Known(d.Qts) && Known(d.Qes) && Known(d.Qms))
        relations.push_back(Derive("Qts", "", "Qes Qms / (Qes + Qms)", *d.Qts, {Printed(*d.Qes), Printed(*d.Qms)},
                                   [](V v) { return sim::QtsFromQ(v[0], v[1]); }));
    if (Known(d.fs) && Known(d.Mms) && Known(d.Cms))
        relations.push_back(Derive("fs", "Hz", "1 / (2 pi sqrt(Mms Cms))", *d.fs, {Printed(*d.Mms), Printed(*d.Cms)},
                                   [](V v) { return sim::FsFromMechanics(v[0], v[1]); }));
    if (Known(d.Vas) && Known(d.Sd) && Known(d.Cms))
        relations.push_back(Derive("Vas", "l", "rho c^2 Sd^2 Cms", *d.Vas, {Printed(*d.Sd), Printed(*d.Cms)},
                                   [](V v) { return sim::VasFromCompliance(v[0], v[1]); }));
    if (Known(d.Qes) && Known(d.fs) && Known(d.Mms) && Known(d.Re) && Known(d.Bl))
        relations.push_back(Derive("Qes", "", "2 pi fs Mms Re / Bl^2", *d.Qes,
                                   {Printed(*d.fs), Printed(*d.Mms), Printed(*d.Re), Printed(*d.Bl)},
                                   [](V v) { return sim::QesFromMotor(v[0], v[1], v[2], v[3]); }));
    if (Known(d.sensitivity) && Known(d.fs) && Known(d.Vas) && Known(d.Qes)) {
        static const std::string formula = std::string(sim::levelOfUnitEfficiencyText)
            + " dB + 10 log10(4 pi^2 fs^3 Vas / (c^3 Qes)), 1 W into Re, half space, 1 m";
        relations.push_back(Derive("sensitivity", "dB", formula, *d.sensitivity,
                                   {Printed(*d.fs), Printed(*d.Vas), Printed(*d.Qes)},
                                   [](V v) { return sim::SensitivityFromSmallSignal(v[0], v[1], v[2]); }));
    }
    return relations;
}

double Miss(const Relation& r)
{
    const bool decibels = r.unit == "dB";
    if (r.statedLow > r.derivedHigh)
        return decibels ? r.statedLow - r.derivedHigh : r.statedLow / r.derivedHigh - 1;
    if (r.statedHigh < r.derivedLow)
        return decibels ? r.statedHigh - r.derivedLow : r.statedHigh / r.derivedLow - 1;
    return 0;
}

double ToleranceInDecibels(double tolerance) { return 20 * std::log10(1 + tolerance); }

bool Contradicts(const Relation& r, double tolerance)
{
    const double limit = r.unit == "dB" ? ToleranceInDecibels(tolerance) : tolerance;
    return std::abs(Miss(r)) > limit;
}

} // namespace check
