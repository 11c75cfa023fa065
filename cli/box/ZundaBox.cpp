#include "cli/box/ZundaBox.h"

#include "cli/box/BoxDesign.h"
#include "cli/box/BoxDrawing.h"
#include "cli/box/BoxOptions.h"
#include "cli/box/CutList.h"
#include "cli/box/ScadModel.h"
#include "cli/db/ExtrasFile.h"
#include "cli/store/BoundedRead.h"
#include "cli/store/DriverLookup.h"
#include "cli/store/OutputGuard.h"
#include "cli/store/Store.h"
#include "core/DatabaseCodec.h"
#include "cli/front/Front.h"
#include "cli/front/QtFront.h"
#include "cli/db/NameRules.h"
#include "core/DriverExtras.h"
#include "core/NumberText.h"
#include "core/SpeakerDatabase.h"
#include "files/AtomicFile.h"
#include "files/File.h"
#include "text/CodePage.h"

#include <QByteArray>
#include <QGuiApplication>

#include <cstdlib>
#include <filesystem>
#include <cerrno>
#include <span>
#include <iostream>
#include <memory>

namespace {

using front::exitFailed;
using front::exitUsage;

// Fonts for the drawing need a GUI application, though no screen: one for this run unless
// the caller has its own. Offscreen by the application's own argument, as zunda-plot's,
// so that the environment of the process stays as it was; a platform the user names in
// QT_QPA_PLATFORM is Qt's to take.
std::unique_ptr<QGuiApplication> GuiApplication()
{
    static char name[] = "zunda-box";
    static char platform[] = "-platform";
    static char offscreen[] = "offscreen";
    static char* argv[] = {name, platform, offscreen, nullptr};
    static int argc = 3;
    if (QCoreApplication::instance())
        return nullptr;
    const char* named = std::getenv("QT_QPA_PLATFORM");
    if (named && *named)
        argc = 1;
    return std::make_unique<QGuiApplication>(argc, argv);
}

// The driver's cut-out and displacement from the companion file of extended driver values,
// where it has them and the command line does not; a missing file holds nothing.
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
    if (!request.displacementGiven && found[Extra::displacement]) {
        request.input.driverDisplacement = *found[Extra::displacement];
        used = true;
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
    std::string title = std::string(design.kind == BoxKind::Vented ? "Vented" : "Closed") + " box";
    if (!design.driverName.empty())
        title += " for " + design.driverName;
    title += ", " + FixedText(design.Vb, 0, 2) + " l net";
    if (design.kind == BoxKind::Vented)
        title += ", tuned to " + FixedText(design.fb, 0, 2) + " Hz";
    return title;
}

bool Render(const BoxOutput& output, const BoxDesign& design, const BoxPlan& plan, QByteArray& bytes,
            std::string& error)
{
    switch (output.format) {
    case BoxFormat::Csv:
        bytes = QByteArray::fromStdString(CutListCsv(plan));
        return true;
    case BoxFormat::Scad:
        bytes = QByteArray::fromStdString(ScadModel(plan, Title(design)));
        return true;
    case BoxFormat::Svg:
    case BoxFormat::Pdf:
    case BoxFormat::Png:
        return DrawingBytes(plan, Title(design), output.format, bytes, error);
    }
    return false;
}

} // namespace

int RunZundaBox(const QStringList& arguments, std::ostream& out, std::ostream& err)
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
        err << "zunda-box: no such box: " << error << "\n";
        return exitUsage;
    }

    // Nothing is ever written to the store, by any name.
    for (const BoxOutput& output : request.outputs)
        if (!store::OutputAllowed(output.path, request.db, error)) {
            err << "zunda-box: " << error << "\n";
            return exitFailed;
        }
    // Every file is made before the first is written, so that a failure to make one
    // leaves all of them as they were.
    std::vector<QByteArray> contents(request.outputs.size());
    std::unique_ptr<QGuiApplication> application;
    for (const BoxOutput& output : request.outputs)
        if (!application && output.format != BoxFormat::Csv && output.format != BoxFormat::Scad) {
            front::QuietQtMessages("zunda-box");
            application = GuiApplication();
        }
    for (std::size_t i = 0; i < request.outputs.size(); ++i)
        if (!Render(request.outputs[i], design, *plan, contents[i], error)) {
            err << "zunda-box: cannot write " << request.outputs[i].path << ": " << error << "\n";
            return exitFailed;
        }
    std::vector<std::string> syncWarnings;
    for (std::size_t i = 0; i < request.outputs.size(); ++i) {
        const std::string& path = request.outputs[i].path;
        const files::WholeFileResult result =
            files::ReplaceWholeFile(path, contents[i].constData(), std::size_t(contents[i].size()));
        if (!result.replaced) {
            err << "zunda-box: cannot write " << path << ": " << files::ErrorText(result.error);
            if (i > 0) {
                err << " (written before it:";
                for (std::size_t j = 0; j < i; ++j)
                    err << " " << request.outputs[j].path;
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
    for (const std::string& warning : plan->warnings)
        err << "zunda-box: warning: " << warning << "\n";
    out << CutListText(design, *plan);
    return front::exitDone;
}
