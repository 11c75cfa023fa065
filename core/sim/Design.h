#pragma once
// The design engine: what a driver does in a box of the user's own, driven at a stated
// level through optional filters, frequency by frequency. Plain values in, plain values
// out; no global.
//
// Units and conventions:
// - frequencies in Hz; volumes in litres; areas in cm²; lengths in mm unless named _cm.
// - Drive: `powerW` watts into the driver's nominal impedance Znom (a voltage V is
//   P = V²/Znom). The driver's sensitivity S is its SPL at 1 m for 1 W, so the passband
//   level is S + 10 log10(P). (Watts into Re are a voltage √(P Re), the caller's to turn
//   into watts into Znom.)
// - SPL in dB re 20 µPa at 1 m, in half space as the program's own graphs, moved by the
//   design's placement (Placement.h) and, where the coil is in the response, by Z0/Z.
// - Excursion and vent speed are peak values of a sine (√2 × RMS). The cone's excursion
//   follows from its volume velocity with the constant of the program's excursion curves:
//   a piston of Sd m² moving y m RMS at f Hz radiates 1.416 Pa (97 dB) at 1 m when
//   y = 0.188 / (Sd f²), 0.188 standing for 1.416 / (2π · 1.2 kg/m³); in the design's
//   own air it is 0.188 ρ0 / ρ (Air.h).
// - Filters stand in front of the driver: a drive of P watts means P watts where the
//   filters pass the signal unchanged; at f the driver takes P |F(f)|².

#include "core/sim/Air.h"
#include "core/sim/Placement.h"
#include "core/sim/PassiveRadiator.h"
#include "core/sim/TransferFunction.h"
#include "core/sim/Vent.h"

#include <complex>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace sim {

inline constexpr double notKnown = std::numeric_limits<double>::quiet_NaN();

/// The driver values the engine uses; a value that is 0, negative or not finite counts as
/// missing.
struct Driver {
    double fs = 0;          ///< Hz
    double Qts = 0;
    double Vas = 0;         ///< litres
    double Pmax = 0;        ///< W
    double sensitivity = 0; ///< dB SPL at 1 m for 1 W
    double Znom = 0;        ///< ohm
    double Sd = 0;          ///< cm²
    double Xmax = 0;        ///< mm, peak
};

/// Bandpass boxes: the 4th order has a closed rear chamber and a vented front one, the
/// 6th order both vented; only the vents radiate.
enum class BoxKind { Closed, Vented, PassiveRadiator, Bandpass4, Bandpass6 };

struct Box {
    BoxKind kind = BoxKind::Closed;
    double Vb = 0;          ///< litres, net; the front chamber of a bandpass box
    double fb = 0;          ///< Hz, the (front) vents' tuning
    double Sb = 0;          ///< cm², the area of each (front) vent
    int vents = 1;
    double ql = std::numeric_limits<double>::infinity(); ///< leakage Q; infinity: no loss
    double Vr = 0;          ///< litres, net, the rear chamber of a bandpass box
    double fr = 0;          ///< Hz, the rear chamber's tuning (6th order)
    double rearSb = 0;      ///< cm², the area of each rear vent
    int rearVents = 1;
    PassiveRadiator radiator = {}; ///< passive-radiator boxes only
    double qa = std::numeric_limits<double>::infinity(); ///< closed box: absorption Q; infinity: none
    VentEnds ventEnds = VentEnds::Zunda; ///< the end corrections of every vent length
};

/// Several drivers as one; see DriverArray.h.
enum class Wiring { Parallel, Series };
struct DriverArray {
    int count = 1;        ///< drivers, or isobaric pairs, in the one chamber
    Wiring wiring = Wiring::Parallel;
    bool isobaric = false;
    /// Each driver's two voice coils wired together; the driver's Znom and the coil's Re and
    /// Le are then each coil's.
    bool dualCoil = false;
    Wiring coilWiring = Wiring::Parallel;
};

/// True for the boxes whose output is their vents' alone.
bool IsBandpass(BoxKind kind);
/// True for the boxes with vents (vented and bandpass).
bool HasVents(BoxKind kind);

struct HighPassFilter {
    double f = 0;           ///< Hz
    double Q = 0.70710678118654752;
};

struct LinkwitzFilter {
    double f0 = 0, q0 = 0, fp = 0, qp = 0;
};

struct Filters {
    std::vector<HighPassFilter> highPasses;
    std::optional<LinkwitzFilter> linkwitz;
};

/// What binds the most a driver can do at one frequency.
enum class Limit { None, Xmax, Pmax, Vent, RearVent, RadiatorXmax };

struct Design {
    Driver driver;
    Box box;
    Filters filters;
    double powerW = 1.0;
    double ventLimit = 17.0; ///< m/s, peak air speed in the vent
    Air air;                 ///< the excursion constant is 0.188 × ρ0 / ρ; Vas counts as ρc² / (ρ0 c0²) × Vas
    Placement placement;     ///< adds to the levels only, never to the cone's motion
    /// The voice coil in the response (Electrical.h): Z0(f) / Z(f) multiplies the response
    /// and every flow; empty, the drive is across Re alone, as in Small's boxes.
    std::function<std::complex<double>(double f)> coilShare;
    /// How many drivers and how wired. The engine's functions take `driver` as the array's
    /// equivalent (ArrayDriver); this says what it stands for.
    DriverArray drivers;
};

/// One frequency of a design.
struct Point {
    double f = 0;             ///< Hz
    double response = 0;      ///< dB, the whole response relative to the passband (L); for
                              ///< a bandpass box, to the driver's own passband level
                              ///< (sensitivity), which its peak may pass
    double placement = 0;     ///< dB, the gain of the box's place against half space
    double spl = notKnown;    ///< dB at the design's drive, placement included; missing without a sensitivity
    double excursion = notKnown; ///< mm peak at the drive; missing without Sd
    double ventSpeed = notKnown; ///< m/s peak at the drive; boxes with vents only, the front's
    double rearVentSpeed = notKnown; ///< m/s peak; 6th-order bandpass boxes only
    double radiatorExcursion = notKnown; ///< mm peak of each passive radiator
    double groupDelay = 0;    ///< ms
    double maxPower = notKnown; ///< W of drive at which the first limit binds
    double maxSpl = notKnown; ///< dB at that drive, placement included
    Limit limit = Limit::None;
};

/// The frequencies at which the response is 3, 6 and 10 dB under the passband; NaN where
/// the range holds none. A bandpass box has no flat passband: its peak instead, and the
/// −3 dB points below and above it relative to the peak. Where the response crosses −3 dB
/// more than once, f3 is still the highest crossing, and the sag is the lowest level
/// between the lowest crossing and f3 (sagDb, in dB, at sagF Hz): what a plain f3 would hide.
struct Cutoffs {
    double f3 = notKnown, f6 = notKnown, f10 = notKnown;
    double peak = notKnown, peakDb = notKnown; ///< Hz, dB; bandpass boxes
    double f3Low = notKnown, f3High = notKnown; ///< Hz; bandpass boxes
    double sagDb = notKnown, sagF = notKnown;
};

/// The whole response: box and filters, 1 in the passband.
TransferFunction SystemResponse(const Design& design);

/// n frequencies from f1 to f2, evenly spaced in log f, both ends included.
std::vector<double> LogSweep(double f1, double f2, int n);

/// Every quantity of the design at each frequency.
std::vector<Point> Simulate(const Design& design, const std::vector<double>& frequencies);

/// f3, f6, f10: walking down from the top of the sweep, the first place where the response
/// falls to −3, −6, −10 dB, found between two samples and then pinned down by bisection in
/// log f on the transfer function itself. For a bandpass box instead its peak (pinned down
/// by golden-section search) and the −3 dB points on either side of it.
Cutoffs FindCutoffs(const Design& design, const std::vector<double>& frequencies);

/// Vent length in cm of each of the design's vents for its end condition, on each vent's
/// share of the box (the same length zunda-box cuts).
double VentLength(const Box& box);
/// The same for each of a 6th-order bandpass box's rear vents (on the rear chamber).
double RearVentLength(const Box& box);

/// The first pipe resonance in Hz of each of the design's vents (sim::VentPipeResonance).
double VentResonance(const Box& box);

/// The drive limits that can bind: Xmax needs Xmax and Sd, Pmax needs Pmax, the vent a
/// vented box. Those missing are named in `missing` ("Xmax", "Pmax"), for the user.
std::vector<Limit> AvailableLimits(const Design& design, std::vector<std::string>& missing);

/// "xmax", "pmax", "vent", "rear-vent", "pr-xmax", or "" for none.
const char* LimitName(Limit limit);

/// True for a positive finite number.
bool Known(double value);

} // namespace sim
