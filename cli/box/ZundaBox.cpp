#include "cli/box/ZundaBox.h"

#include "cli/box/BoxDesign.h"
#include "cli/box/BoxDrawing.h"
#include "cli/box/BoxOptions.h"
#include "cli/box/CutList.h"
#include "cli/box/DxfFile.h"
#include "cli/box/ScadModel.h"
#include "cli/db/ExtrasFile.h"
#include "cli/store/BoundedRead.h"
#include "cli/store/DriverLookup.h"
#include "cli/store/OutputGuard.h"
#include "cli/store/Store.h"
#include "core/DatabaseCodec.h"
#include "cli/front/Front.h"
#include "cli/front/QtMessages.h"
#include "cli/db/NameRules.h"
#include "core/BoxSheets.h"
#include "core/DriverExtras.h"
#include "core/NumberText.h"
#include "core/SpeakerDatabase.h"
#include "files/AtomicFile.h"
#include "files/File.h"
#include "text/CodePage.h"

#include <filesystem>
#include <cerrno>
#include <span>
#include <iostream>
#include <memory>
#include <optional>

namespace {

using front::exitFailed;
using front::exitUsage;

// The driver's cut-out, displacement and mounting depth from the companion file of extended
// driver values, where it has them and the command line does not; a missing file holds
// nothing. from names the file only for the volume the driver takes, which the cut list
// states; a depth from the file is named where it does not fit.
bool ReadExtras(BoxRequest& request, const store::Store& set, const SpeakerRecord& driver, std::string& from,
                std::string& error)
{
    ExtrasFile extras;
    if (!ParseExtrasFile(set.Extras(), extras, error)) {
        error = "cannot read " + store::ClippedMessage(error);
        return false;
    }
    // The last entry of a name counts, as the last driver of a name does.
    const int index = extras.Find(driver.NameView());
    if (index < 0)
        return true;
    const DriverExtras& found = extras.entries[std::size_t(index)];
    bool used = false;
    if (!request.input.cutout && found[Extra::cutout]) {
        request.input.cutout = *found[Extra::cutout];
        used = true;
    }
    // The file holds one driver's displacement; every driver on the front takes its own.
    if (!request.displacementGiven && found[Extra::displacement]) {
        request.input.driverDisplacement = *found[Extra::displacement] * request.input.drivers;
        used = true;
    }
    if (!request.input.driverDepth && found[Extra::depth]) {
        request.input.driverDepth = *found[Extra::depth];
        request.input.driverDepthFrom = std::string(ExtraKey(Extra::depth)) + " in " + set.Extras().path;
    }
    if (used)
        from = set.Extras().path;
    return true;
}

// The driver by the one lookup of every companion, in the store read under its shared lock.
bool FindDriver(const BoxRequest& request, const store::Store& set, SpeakerRecord& driver, std::string& name,
                std::string& error)
{
    const store::StoredFile& stored = set.Database();
    if (!stored.existed) {
        error = "cannot open " + request.db + ": " + files::ErrorText(ENOENT);
        return false;
    }
    SpeakerDatabase database;
    AppendRecords(std::span(reinterpret_cast<const std::uint8_t*>(stored.bytes.data()), stored.bytes.size()), database);
    SourceNames names;
    if (set.Names().existed && !ParseSourceNames(set.Names().path, set.Names().bytes, names, error))
        return false;
    bool replaced = false;
    const int found = store::FindDriver(database, names, *request.driver, ToAnsiReplacing(*request.driver, replaced));
    if (found < 0) {
        error = "no driver named \"" + *request.driver + "\" in " + request.db;
        return false;
    }
    driver = database.At(found)->record;
    name = codepage::AnsiToUtf8(driver.Name());
    return true;
}

std::string Title(const BoxDesign& design)
{
    std::string title = BoxKindTitle(design.kind);
    if (!design.driverName.empty())
        title += " for " + design.driverName;
    if (design.kind == BoxKind::Bandpass4 || design.kind == BoxKind::Bandpass6) {
        title += ", rear " + FixedText(design.Vr, 0, 2) + " l" + (design.fr > 0 ? " tuned to " + FixedText(design.fr, 0, 2) + " Hz" : "")
            + ", front " + FixedText(design.Vb, 0, 2) + " l tuned to " + FixedText(design.fb, 0, 2) + " Hz (net)";
        return title;
    }
    title += ", " + FixedText(design.Vb, 0, 2) + " l net";
    if (design.kind == BoxKind::Vented)
        title += ", tuned to " + FixedText(design.fb, 0, 2) + " Hz";
    return title;
}

bool Render(const BoxOutput& output, const BoxDesign& design, const BoxPlan& plan, std::string& bytes,
            std::string& error)
{
    switch (output.format) {
    case BoxFormat::Dxf:
        return DxfBytes(plan, bytes, error);
    case BoxFormat::Csv:
        bytes = CutListCsv(plan);
        return true;
    case BoxFormat::Scad:
        bytes = ScadModel(plan, Title(design));
        return true;
    case BoxFormat::Svg:
    case BoxFormat::Pdf:
    case BoxFormat::Png:
        return DrawingBytes(plan, Title(design), output.format, bytes, error);
    }
    return false;
}

} // namespace

int RunZundaBox(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err)
{
    BoxRequest request;
    std::string message;
    switch (ParseBoxOptions(arguments, request, message)) {
    case BoxParse::Help:
    case BoxParse::Version:
        out << message;
        return front::exitDone;
    case BoxParse::UsageError:
        err << message;
        return exitUsage;
    case BoxParse::Run:
        break;
    }

    std::string error;
    std::optional<SpeakerRecord> driver;
    std::string driverName;
    std::string extrasFrom;
    if (request.driver) {
        SpeakerRecord record;
        store::Store set;
        if (!set.OpenRead(request.db, error) || !FindDriver(request, set, record, driverName, error)
            || !ReadExtras(request, set, record, extrasFrom, error)) {
            err << "zunda-box: " << error << "\n";
            return exitFailed;
        }
        driver = record;
    }
    BoxDesign design;
    BoxInput input;
    if (!DesignBox(request, driver, driverName, design, input, error)) {
        err << "zunda-box: " << error << "\n";
        return exitFailed;
    }
    design.extrasFrom = extrasFrom;
    const std::optional<BoxPlan> plan = PlanBox(input, error);
    if (!plan) {
        // Sizes in mm everywhere else make a vent diameter in cm easy to mistake.
        if (request.ventDiameter && *request.ventDiameter >= 30)
            error += " (--vent-diameter is in cm: " + FixedText(*request.ventDiameter, 0, 1) + " cm is "
                + FixedText(10 * *request.ventDiameter, 0, 0) + " mm)";
        err << "zunda-box: no such box: " << error << "\n";
        return exitUsage;
    }
    // A box that cannot be built is not drawn: what does not fit, and what would.
    if (!plan->misfits.empty()) {
        static const char* const sizeOptions[3] = {"--width", "--height", "--depth"};
        for (const Misfit& misfit : plan->misfits) {
            err << "zunda-box: does not fit: " << misfit.reason;
            if (misfit.axis >= 0) {
                err << "; make " << sizeOptions[misfit.axis] << " at least " << FixedText(misfit.outerAtLeast, 0, 0);
                // At most two sizes are given; the third follows from the volume.
                const int a = (misfit.axis + 1) % 3, b = (misfit.axis + 2) % 3;
                if (!input.outer[std::size_t(misfit.axis)] && input.outer[std::size_t(a)] && input.outer[std::size_t(b)])
                    err << " and leave " << sizeOptions[std::min(a, b)] << " or " << sizeOptions[std::max(a, b)] << " free";
            }
            if (!misfit.otherwise.empty())
                err << (misfit.axis >= 0 ? ", " : "; ") << misfit.otherwise;
            // The volume stays, so a larger size takes from the others: say where the one
            // named leaves something else short.
            if (misfit.axis >= 0 && (input.outer[std::size_t(misfit.axis)] || !input.outer[std::size_t((misfit.axis + 1) % 3)]
                                     || !input.outer[std::size_t((misfit.axis + 2) % 3)])) {
                BoxInput larger = input;
                larger.outer[std::size_t(misfit.axis)] = misfit.outerAtLeast;
                std::string ignored;
                const std::optional<BoxPlan> then = PlanBox(larger, ignored);
                if (then && !then->misfits.empty())
                    err << " (at that size " << then->misfits.front().reason << ")";
            }
            err << "\n";
        }
        return exitFailed;
    }
    std::optional<SheetPlan> sheets;
    if (request.sheet) {
        const std::optional<std::vector<BoardSheet>> nested =
            NestBoards(plan->cutList, (*request.sheet)[0], (*request.sheet)[1], request.kerf, error);
        if (!nested) {
            err << "zunda-box: does not fit: " << error << "\n";
            return exitFailed;
        }
        sheets = SheetPlan{*request.sheet, request.kerf, *nested};
    }
    std::vector<std::string> warnings;
    // Near a quarter of its first pipe resonance the vent stops acting as one lumped mass,
    // and the resonance shows in the response.
    if (plan->vent.kind != VentKind::None && design.ventResonance < 4 * design.fb)
        warnings.push_back("the vent's first pipe resonance, " + FixedText(design.ventResonance, 0, 0)
                           + " Hz, is below four times the tuning (" + FixedText(4 * design.fb, 0, 0)
                           + " Hz): a vent of smaller area, which is shorter, moves it up");
    if (design.kind == BoxKind::Bandpass6 && design.rearVentResonance < 4 * design.fr)
        warnings.push_back("the rear vent's first pipe resonance, " + FixedText(design.rearVentResonance, 0, 0)
                           + " Hz, is below four times its tuning (" + FixedText(4 * design.fr, 0, 0)
                           + " Hz): a rear vent of smaller area, which is shorter, moves it up");
    std::vector<BoxOutput> outputs = request.outputs;
    if (request.layout)
        outputs.push_back(*request.layout);

    // Nothing is ever written to the store, by any name.
    for (const BoxOutput& output : request.outputs)
        if (!store::OutputAllowed(output.path, request.db, error)) {
            err << "zunda-box: " << error << "\n";
            return exitFailed;
        }
    // Every file is made before the first is written, so that a failure to make one
    // leaves all of them as they were.
    std::vector<std::string> contents(outputs.size());
    // Fonts for the drawings need Qt's GUI: one for this run unless the caller has its own.
    std::optional<DrawingGui> gui;
    for (const BoxOutput& output : outputs)
        if (!gui && output.format != BoxFormat::Csv && output.format != BoxFormat::Scad
            && output.format != BoxFormat::Dxf) {
            front::QuietQtMessages("zunda-box");
            gui.emplace();
        }
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const bool drawn = request.layout && i + 1 == outputs.size()
            ? LayoutBytes(*sheets, Title(design), outputs[i].format, contents[i], error)
            : Render(outputs[i], design, *plan, contents[i], error);
        if (!drawn) {
            err << "zunda-box: cannot write " << outputs[i].path << ": " << error << "\n";
            return exitFailed;
        }
    }
    std::vector<std::string> syncWarnings;
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const std::string& path = outputs[i].path;
        const files::WholeFileResult result =
            files::ReplaceWholeFile(path, contents[i].data(), contents[i].size());
        if (!result.replaced) {
            err << "zunda-box: cannot write " << path << ": " << files::ErrorText(result.error);
            if (i > 0) {
                err << " (written before it:";
                for (std::size_t j = 0; j < i; ++j)
                    err << " " << outputs[j].path;
                err << ")";
            }
            err << "\n";
            return exitFailed;
        }
        if (!result.synced)
            syncWarnings.push_back(front::SyncFailedText(path, files::ErrorText(result.error)));
    }
    for (const std::string& warning : syncWarnings)
        err << "zunda-box: " << warning << "\n";
    for (const std::string& warning : warnings)
        err << "zunda-box: warning: " << warning << "\n";
    out << CutListText(design, *plan, sheets);
    return front::exitDone;
}
