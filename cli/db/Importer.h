#pragma once
// Turns the drivers of import sources into records of the database: names fitted and
// made unique, missing sensitivity derived, and everything that changed reported.

#include "cli/db/SourceDriver.h"
#include "cli/store/SourceNames.h"
#include "core/SpeakerDatabase.h"

#include <ostream>
#include <string>
#include <utility>
#include <vector>

struct ImportCounts {
    int imported = 0;
    int added = 0;
    int updated = 0;
    int renamed = 0;
    int derived = 0;
    int incomplete = 0;
    int outOfRange = 0;
    int replaced = 0;
    int skippedNoName = 0;
};

/// Merges the drivers into the database, in source order: a driver whose name is already
/// there (as the driver window finds it, the last match) is updated, any other appended.
/// Writes one line to `notes` for every name changed, value derived, value missing or out
/// of range, and character replaced. `names`, if given, receives the stored and the source
/// name of every driver imported. Where placed is given, it receives each source driver
/// imported with the name (Windows-1250) it is stored under, in source order.
ImportCounts MergeDrivers(const std::vector<SourceDriver>& drivers, SpeakerDatabase& database,
                          std::ostream& notes, SourceNames* names = nullptr,
                          std::vector<std::pair<const SourceDriver*, std::string>>* placed = nullptr);

/// Sensitivity at 1 W and 1 m from fs (Hz), Vas (litres) and Qes, through the reference
/// efficiency 4 pi^2 fs^3 Vas / (c^3 Qes).
double SensitivityFrom(double fs, double Vas, double Qes);
