#pragma once
// The designs of an engine graph worked out for their drivers, and the table of them.

#include "cli/plot/EngineRequest.h"
#include "core/DriverExtras.h"
#include "core/SpeakerRecord.h"

#include <complex>
#include <optional>
#include <string>
#include <vector>

struct EngineResult {
    std::string label;      ///< UTF-8
    std::string driverName; ///< UTF-8
    sim::Design design;     ///< with the driver's values and the drive in watts
    bool freeAir = false;   ///< the driver in no box: its points hold the frequencies alone
    std::vector<sim::Point> points;
    sim::Cutoffs cutoffs;
    double ventLength = 0;  ///< cm, of each vent; vented boxes only
    double rearVentLength = 0; ///< cm, of each rear vent; 6th-order bandpass boxes only
    bool startingDesign = false; ///< a bandpass box whose chambers the program chose
    double ventResonance = 0; ///< Hz, the first pipe resonance of each vent
    std::vector<std::string> missing; ///< driver values whose limit is left out
    std::optional<sim::AirConditions> conditions; ///< as the command line gave them
    bool noVentArea = false;
    double driveOhm = 0;          ///< the impedance a drive in watts is into: Znom, or Re
    double driveW = 0;            ///< the drive in watts into driveOhm
    bool driveIntoRe = false;
    bool electricalFull = false;  ///< the voice coil's impedance in the response          ///< a vented box without --sb: no vent speed, no vent limit
    std::vector<std::complex<double>> impedance; ///< ohm at each point, when asked for
};

/// The engine's driver from a database record.
sim::Driver EngineDriver(const SpeakerRecord& record);

/// Works one design out for the driver record (and its extended values, which the voice
/// coil in the response needs); false with the problem in words when the driver lacks a
/// value the design needs.
bool RunDesign(const EngineDesign& request, const SpeakerRecord& record,
               const std::vector<double>& frequencies, EngineResult& result, std::string& error,
               const DriverExtras* extras = nullptr);

/// --dvc only for a driver its entry of extended values marks as having two voice coils,
/// and the impedance of such a driver only with its coils' wiring (its Re and Le are each
/// coil's); false with the problem in words.
bool CoilsAgree(const EngineDesign& design, const SpeakerRecord& record, const DriverExtras* extras, bool impedance,
                std::string& error);

/// Adds the impedance at the driver's terminals in the design's box, from the record and
/// the driver's entry of extended values; false naming what is missing.
bool AddImpedance(const SpeakerRecord& record, const DriverExtras& extras, EngineResult& result,
                  std::string& error);

/// |Z| and its phase for every design: a "#" line per design, then
/// design,f_Hz,impedance_ohm,phase_deg.
std::string ImpedanceCsv(const std::vector<EngineResult>& results);

/// The design's response as a crossover program reads it (.frd): frequency, SPL at 1 m at
/// the drive, phase of the whole response in degrees.
std::string ResponseFrd(const EngineResult& result);
/// The design's impedance (.zma): frequency, |Z| in ohm, phase in degrees.
std::string ImpedanceZma(const EngineResult& result);

/// Every quantity of every design as comma-separated text: one "#" line per design naming
/// its box, its drive and its cutoffs, a header, one row per design and frequency, the
/// numbers unrounded, an empty cell where a value does not exist.
std::string EngineCsv(const std::vector<EngineResult>& results);
