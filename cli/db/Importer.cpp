#include "cli/db/Importer.h"

#include "cli/db/Fields.h"
#include "cli/db/NameRules.h"
#include "core/sim/SmallSignal.h"
#include "text/CodePage.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <unordered_set>

namespace {

struct Prepared {
    const SourceDriver* source;
    std::string fullName; ///< UTF-8, as the source writes it
    std::string name;     ///< Windows-1250, fitted
    bool replaced = false;
    bool shortened = false;
};

std::string Utf8(std::string_view ansi) { return codepage::AnsiToUtf8(ansi); }

// Names taken, told apart as the driver window tells them apart, so that a clash is found
// without walking every name taken.
struct AsDriverNames {
    std::size_t operator()(const std::string& name) const { return NameFingerprint(name); }
    bool operator()(const std::string& a, const std::string& b) const { return SpeakerNamesMatch(a, b); }
};
using NamesTaken = std::unordered_set<std::string, AsDriverNames, AsDriverNames>;

// Names as written come first; a shortened name, or a second driver of the same name,
// then takes the next free "~N". The result depends only on the sources, so importing
// them again finds every driver under the same name.
void AssignNames(std::vector<Prepared>& prepared, std::ostream& notes, ImportCounts& counts)
{
    NamesTaken taken;
    std::vector<bool> done(prepared.size());
    for (std::size_t i = 0; i < prepared.size(); ++i)
        done[i] = !prepared[i].shortened && taken.insert(prepared[i].name).second;
    for (std::size_t i = 0; i < prepared.size(); ++i) {
        if (done[i])
            continue;
        Prepared& p = prepared[i];
        const std::string base = p.name;
        for (int number = 2; taken.count(p.name) != 0; ++number)
            p.name = NumberedName(base, number);
        taken.insert(p.name);
        ++counts.renamed;
        notes << p.source->where << ": \"" << p.fullName << "\" stored as \"" << Utf8(p.name) << "\" ("
              << (p.shortened ? "longer than 19 bytes" : "name already taken by an earlier driver")
              << (base != p.name && p.shortened ? ", and the shortened name already taken" : "") << ")\n";
    }
}

// The missing sensitivity, where the source gives what it follows from.
std::optional<double> DerivedSensitivity(const SourceDriver& source)
{
    const auto& v = source.values;
    const auto fs = v[std::size_t(Param::fs)];
    const auto Vas = v[std::size_t(Param::Vas)];
    std::optional<double> Qes = source.Qes;
    const auto Qts = v[std::size_t(Param::Qts)];
    // 1/Qts = 1/Qes + 1/Qms
    if (!Qes && Qts && source.Qms && *source.Qms > *Qts)
        Qes = *Qts * *source.Qms / (*source.Qms - *Qts);
    if (!fs || !Vas || !Qes || *fs <= 0 || *Vas <= 0 || *Qes <= 0)
        return std::nullopt;
    return SensitivityFrom(*fs, *Vas, *Qes);
}

// The range as the driver window takes values, both ends excluded.
std::string Range(Param param)
{
    const ParamFormat& format = FormatOf(param);
    return ShortestText(format.lower) + " < " + std::string(HeaderOf(param)) + " < " + ShortestText(format.upper);
}

// The record for a source driver. Updating a stored driver keeps its values where the
// source has none: they are the user's, not invented.
SpeakerRecord RecordOf(const Prepared& p, const SpeakerRecord* stored, std::ostream& notes,
                       ImportCounts& counts)
{
    const SourceDriver& source = *p.source;
    const std::string shown = Utf8(p.name);
    SpeakerRecord record;
    record.SetName(p.name);
    std::string missing;
    bool outside = false;
    for (Param param : allParams) {
        std::optional<float> value = source.values[std::size_t(param)];
        if (!value && param == Param::sensitivity) {
            if (const std::optional<double> derived = DerivedSensitivity(source)) {
                value = float(*derived);
                ++counts.derived;
                notes << source.where << ": " << shown << ": sensitivity " << ShortestText(*value)
                      << " dB derived from fs, Vas and Qes (" << sim::levelOfUnitEfficiencyText
                      << " dB + 10 log10 eta0, 1 W into Re)\n";
            }
        }
        if (!value && stored && ParamField(*stored, param) != 0)
            value = ParamField(*stored, param);
        if (!value) {
            missing += (missing.empty() ? "" : ", ") + std::string(HeaderOf(param));
            continue;
        }
        ParamField(record, param) = *value;
        if (!InParamRange(param, *value)) {
            outside = true;
            notes << source.where << ": " << shown << ": " << HeaderOf(param) << " " << ShortestText(*value)
                  << " is outside " << Range(param) << " (kept as it is)\n";
        }
    }
    if (!missing.empty()) {
        ++counts.incomplete;
        notes << source.where << ": " << shown << ": incomplete, no " << missing << " (stored as 0)\n";
    }
    if (outside)
        ++counts.outOfRange;
    return record;
}

} // namespace

double SensitivityFrom(double fs, double Vas, double Qes)
{
    // The one sensitivity every command derives: 112.16 dB + 10 log10(eta0).
    return sim::SensitivityFromSmallSignal(fs, Vas, Qes);
}

ImportCounts MergeDrivers(const std::vector<SourceDriver>& drivers, SpeakerDatabase& database,
                          std::ostream& notes, SourceNames* names,
                          std::vector<std::pair<const SourceDriver*, std::string>>* placed)
{
    ImportCounts counts;
    std::vector<Prepared> prepared;
    for (const SourceDriver& source : drivers) {
        Prepared p;
        p.source = &source;
        // A line break or a tab inside a name would break every table it is shown in.
        bool vendorBlanked = false;
        bool modelBlanked = false;
        const std::string vendorText = BlankControls(source.vendor, vendorBlanked);
        const std::string modelText = BlankControls(source.model, modelBlanked);
        const std::string_view vendorUtf8 = TrimBlanks(vendorText);
        const std::string_view modelUtf8 = TrimBlanks(modelText);
        p.fullName = vendorUtf8.empty() ? std::string(modelUtf8)
            : modelUtf8.empty()         ? std::string(vendorUtf8)
                                        : std::string(vendorUtf8) + " " + std::string(modelUtf8);
        if (p.fullName.empty()) {
            ++counts.skippedNoName;
            notes << source.where << ": skipped, the driver has no name\n";
            continue;
        }
        bool vendorReplaced = false;
        bool modelReplaced = false;
        bool vendorMapped = false;
        bool modelMapped = false;
        const std::string vendor = ToAnsiReplacing(vendorUtf8, vendorReplaced, &vendorMapped);
        const std::string model = ToAnsiReplacing(modelUtf8, modelReplaced, &modelMapped);
        p.replaced = vendorReplaced || modelReplaced || vendorMapped || modelMapped
            || vendorBlanked || modelBlanked;
        p.name = FitName(vendor, model);
        p.shortened = p.name.size() < (vendor.empty() || model.empty() ? vendor.size() + model.size()
                                                                       : vendor.size() + 1 + model.size());
        if (vendorBlanked || modelBlanked)
            notes << source.where << ": \"" << p.fullName << "\": control characters replaced by blanks\n";
        if (vendorReplaced || modelReplaced) {
            notes << source.where << ": \"" << p.fullName << "\": characters without a Windows-1250 form "
                  << "replaced by '?'\n";
        } else if (vendorMapped || modelMapped) {
            notes << source.where << ": \"" << p.fullName << "\": characters without a Windows-1250 form "
                  << "written in their closest form, \""
                  << Utf8(vendor.empty() || model.empty() ? vendor + model : vendor + " " + model) << "\"\n";
        }
        if (p.replaced)
            ++counts.replaced;
        prepared.push_back(std::move(p));
    }
    AssignNames(prepared, notes, counts);
    for (const Prepared& p : prepared) {
        if (names)
            names->push_back({p.name, p.fullName});
        const int found = FindLastMatch(database, p.name);
        const SpeakerRecord record = RecordOf(p, found >= 0 ? &database.At(found)->record : nullptr, notes, counts);
        ++counts.imported;
        if (placed)
            placed->emplace_back(p.source, p.name);
        if (found >= 0) {
            database.Replace(found, SpeakerItem(record));
            ++counts.updated;
        } else {
            database.Append(SpeakerItem(record));
            ++counts.added;
        }
    }
    return counts;
}
