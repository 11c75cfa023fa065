#include "cli/plot/PlotSession.h"

#include "cli/db/NameRules.h"
#include "cli/store/DriverLookup.h"
#include "cli/store/SourceNames.h"

#include "core/DatabaseCodec.h"
#include "core/NumberText.h"
#include "enclosure/EnclosureWindow.h"
#include "files/File.h"
#include "files/ReadFile.h"
#include "graphs/BassReflexResponseGraph.h"
#include "platform/ClientPicture.h"
#include "platform/MessageBox.h"
#include "platform/MessageLoop.h"
#include "resources/ProgramResources.h"
#include "shell/ProgramHost.h"
#include "speaker/SpeakerWindow.h"
#include "text/CodePage.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int paintTimeoutMs = 10000;

std::int16_t Command(PlotGraph graph)
{
    switch (graph) {
    case PlotGraph::Alignment: return cmAlignmentGraph;
    case PlotGraph::Closed: return cmClosedResponse;
    case PlotGraph::Reflex: return cmReflexResponse;
    case PlotGraph::Port: return cmPortLength;
    }
    return 0;
}

// The copy and its directory, for a signal that ends the program while it is made: until
// the program behind the picture handles the signals itself, they remove both first.
char copyDirectory[4096];
char copyFile[4096];

void RemoveCopyAndEnd(int number)
{
    if (copyFile[0])
        unlink(copyFile);
    if (copyDirectory[0])
        rmdir(copyDirectory);
    signal(number, SIG_DFL);
    raise(number);
}

void Remember(char (&into)[4096], const std::string& path)
{
    const std::size_t length = std::min(path.size(), sizeof into - 1);
    std::memcpy(into, path.data(), length);
    into[length] = '\0';
}

} // namespace

PlotSession::PlotSession() = default;

// The program ends without its exit question: the copy it read is thrown away whole.
PlotSession::~PlotSession() = default;

std::string PlotSession::NewBoxText() const
{
    return host && host->boxes.size() > boxesSeen ? codepage::AnsiToUtf8(host->boxes[boxesSeen].text)
                                                  : std::string();
}

// The program behind the picture reads its own copy, so that nothing it does can touch the
// user's file. The copy is of a regular file only (a FIFO would hang, a device never end),
// that Zunda's own size rule lets it hold, and of no more bytes than it had when opened; a
// copy that could not be written whole is an error, never a shorter database.
bool PlotSession::CopyDatabase(const PlotRequest& request, std::string& error)
{
    std::error_code failed;
    // Kept for the names the import keeps beside it, whatever the working directory.
    database = std::filesystem::absolute(request.db, failed);
    const std::string name = request.db.string();
    // The copy is of one whole commit of the store: nobody writes it meanwhile, and what a
    // crash cut short is finished first.
    if (!reading.LockRead(name, error))
        return false;
    const std::unique_ptr<files::ReadFile> in = files::ReadFile::Open(name);
    const int openError = errno;
    // Without a file Zunda starts with its example driver; a file named on the command
    // line must be there.
    if (!in && (request.dbGiven || openError != ENOENT)) {
        error = "cannot read the database " + name + ": "
            + (openError == EINVAL ? std::string("it is not a regular file") : files::ErrorText(openError));
        return false;
    }
    if (in && !DatabaseFits(in->Size(), files::MemoryAvailable())) {
        error = "the database " + name + " is too large to load, as it is for Zunda";
        return false;
    }
    struct sigaction removing {};
    removing.sa_handler = RemoveCopyAndEnd;
    sigemptyset(&removing.sa_mask);
    sigset_t ends, before;
    sigemptyset(&ends);
    for (const int number : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&ends, number);
    // The names are set while no end signal can come between.
    sigprocmask(SIG_BLOCK, &ends, &before);
    host = std::make_unique<ProgramHost>("zunda-plot", "zunda-plot");
    if (host->HasScratch()) {
        Remember(copyDirectory, host->Dir().string());
        Remember(copyFile, (host->Dir() / "data.z20").string());
        for (const int number : {SIGINT, SIGTERM, SIGHUP})
            sigaction(number, &removing, nullptr);
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
    const std::string& tmp = host->TemporaryRoot();
    if (!host->HasScratch()) {
        error = "cannot make a temporary directory in " + tmp + ": " + files::ErrorText(host->ScratchError());
        return false;
    }
    if (!in)
        return true;
    const std::string copy = (host->Dir() / "data.z20").string();
    const int out = open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    bool copied = out >= 0;
    int failure = errno;
    std::vector<char> block(blockBytes);
    for (std::uint64_t left = in->Size(); copied && left > 0;) {
        const long got = in->Read(block.data(), std::size_t(std::min<std::uint64_t>(left, block.size())));
        if (got <= 0) {
            // A file cut short while it was read is read as far as it goes.
            copied = got == 0;
            failure = in->LastError();
            break;
        }
        for (long done = 0; copied && done < got;) {
            const ssize_t put = write(out, block.data() + done, std::size_t(got - done));
            copied = put > 0 || (put < 0 && errno == EINTR);
            failure = put == 0 ? ENOSPC : errno;
            done += put > 0 ? put : 0;
        }
        left -= std::uint64_t(got);
    }
    if (out >= 0 && close(out) != 0 && copied) {
        copied = false;
        failure = errno;
    }
    if (!copied)
        error = "cannot copy the database " + name + " to " + tmp + ": " + files::ErrorText(failure);
    return copied;
}

bool PlotSession::Launch(const PlotRequest& request, std::string& error)
{
    if (host)
        return false;
    kind = request.graph;
    if (!CopyDatabase(request, error))
        return false;
    // Nothing is written back: every question is answered so that nothing is kept.
    host->yesNoAnswer = platform::IDNO;
    if (!host->Start() || platform::QuitPosted()) {
        const std::string boxText = NewBoxText();
        error = "cannot read the database " + request.db.string()
            + (boxText.empty() ? std::string() : " (Zunda: " + boxText + ")");
        return false;
    }
    // Zunda tells of a missing or empty database, then starts with its example driver.
    if (!NewBoxText().empty())
        remarks.push_back("warning: no driver in " + request.db.string() + ": drawing with Zunda's example driver");
    boxesSeen = host->boxes.size();
    return true;
}

bool PlotSession::StartWithoutGraph(const PlotRequest& request, std::string& error)
{
    if (!Launch(request, error))
        return false;
    if (!host->Find<SpeakerWindow>()) {
        error = "the driver window cannot be opened";
        return false;
    }
    return !request.driver || ChooseDriver(*request.driver, error);
}

SpeakerRecord PlotSession::CurrentDriver() const { return designState.speaker; }

bool PlotSession::Start(const PlotRequest& request, std::string& error)
{
    if (!Launch(request, error))
        return false;
    if (request.driver && !ChooseDriver(*request.driver, error))
        return false;
    auto* speaker = host->Find<SpeakerWindow>();
    if (!speaker) {
        error = "the driver window cannot be opened";
        return false;
    }
    if (request.use90dB)
        speaker->SetUse90dB(true);
    if (!TypeBoxValues(request, error) || !OpenGraph(request, error))
        return false;
    if (const std::string boxText = NewBoxText(); !boxText.empty()) {
        error = "Zunda reports: " + boxText;
        return false;
    }
    // Nothing asked the driver window to compute the box: the graph shows the design the
    // program starts with, as the window would.
    if (!request.driver && !request.vb && !request.use90dB && kind != PlotGraph::Reflex) {
        const std::string name = codepage::AnsiToUtf8(designState.speaker.Name());
        remarks.push_back("note: drawing the design Zunda shows at start (Vb " + NumberText(designState.box.Vb)
                          + " l, fc " + NumberText(designState.box.fc) + " Hz, Qtc "
                          + NumberText(designState.box.Qtc) + "), not computed from \"" + name
                          + "\"; --driver \"" + name + "\" computes the box for that driver");
    }
    // A damaged record (a zero, a negative number, not a number) leaves the graph empty.
    if (CurveLines(Design()).empty()) {
        error = "driver \"" + codepage::AnsiToUtf8(designState.speaker.Name())
            + "\" gives this graph no curves: a value it needs is not a positive number";
        return false;
    }
    return true;
}

bool PlotSession::ChooseDriver(const std::string& utf8, std::string& error)
{
    auto* speaker = host->Find<SpeakerWindow>();
    // The import may have stored the driver under a shorter name than its source's.
    SourceNames kept;
    std::string unread;
    if (!ReadSourceNames(database.string(), kept, unread))
        kept.clear();
    bool replaced = false;
    const int found = store::FindDriver(speaker->database, kept, utf8, ToAnsiReplacing(utf8, replaced));
    if (found < 0 || !speaker->ChooseDriver(std::string(speaker->database.At(found)->record.NameView()))) {
        error = "no driver named \"" + utf8 + "\" in the database";
        return false;
    }
    return true;
}

bool PlotSession::TypeBoxValues(const PlotRequest& request, std::string& error)
{
    if (!request.vb && !request.sb)
        return true;
    host->Choose(cmEnclosure);
    auto* enclosure = host->Find<EnclosureWindow>();
    if (!enclosure) {
        error = "the enclosure window cannot be opened";
        return false;
    }
    using Field = EnclosureWindow::BoxField;
    struct Entry {
        const std::optional<std::string>& text;
        Field field;
        const char* option;
    };
    const Entry entries[] = {{request.vb, Field::Vb, "--vb"}, {request.sb, Field::Sb, "--sb"}};
    for (const Entry& entry : entries) {
        if (!entry.text)
            continue;
        bool representable = true;
        const std::string given = codepage::Utf8ToAnsi(*entry.text, &representable);
        if (given.size() > EnclosureWindow::readLength)
            remarks.push_back(std::string("warning: ") + entry.option + " " + *entry.text
                              + ": the enclosure window reads "
                              + std::to_string(EnclosureWindow::readLength) + " characters, \""
                              + codepage::AnsiToUtf8(given.substr(0, EnclosureWindow::readLength)) + "\"");
        if (!enclosure->TypeInto(entry.field, given) || !representable) {
            error = std::string(entry.option) + " " + *entry.text
                + ": the enclosure window does not take this value ("
                + EnclosureWindow::RangeText(entry.field) + ")";
            return false;
        }
    }
    host->Close(*enclosure);
    return true;
}

bool PlotSession::OpenGraph(const PlotRequest& request, std::string& error)
{
    if (kind == PlotGraph::Reflex && !SuitsBassReflex(designState.speaker.Qts)) {
        const float Qts = designState.speaker.Qts;
        // A damaged record may hold no number at all; the reason must still say which.
        const std::string value = std::isnan(Qts) ? "that is not a number"
            : std::isinf(Qts)                     ? std::string("infinite")
                                                  : NumberText(Qts);
        error = "driver \"" + codepage::AnsiToUtf8(designState.speaker.Name()) + "\" has Qts " + value
            + ": Zunda designs a bass-reflex box only for a Qts of at most 0.6";
        return false;
    }
    graph = host->Choose(Command(kind));
    if (!graph || !ProgramHost::WaitForPaint(*graph, paintTimeoutMs)) {
        error = "the graph window cannot be opened";
        return false;
    }
    if (kind == PlotGraph::Reflex && request.position) {
        static_cast<BassReflexResponseGraph&>(*graph).DragFactorTo(*request.position);
        ProgramHost::WaitForPaint(*graph, paintTimeoutMs);
    }
    return true;
}

platform::Canvas& PlotSession::Canvas() const { return *graph->ClientCanvas(); }

std::unique_ptr<platform::Canvas> PlotSession::Picture() const
{
    return platform::ClientPicture(*graph);
}

PlotDesign PlotSession::Design() const
{
    PlotDesign design;
    design.graph = kind;
    design.driver = designState.speaker;
    design.box = designState.box;
    design.reference = ReferenceSensitivity(designState);
    if (auto* reflex = dynamic_cast<BassReflexResponseGraph*>(graph)) {
        design.k = reflex->alignmentFactor;
        design.fdol = reflex->fdol;
    }
    return design;
}
