#pragma once
// The running program behind a picture: Zunda started in-process on a copy of the
// database, the design set through its own windows as a user would set it, and only the
// one graph opened.

#include "cli/plot/PlotTable.h"
#include "cli/store/Store.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class DesignWindow;
class ProgramHost;
namespace platform {
class Canvas;
}

/// What the design is to be, in the words of the command line.
struct PlotRequest {
    PlotGraph graph = PlotGraph::Closed;
    std::filesystem::path db = "data.z20";
    bool dbGiven = false;
    std::optional<std::string> driver; ///< UTF-8
    std::optional<std::string> vb;     ///< as typed into the enclosure window
    std::optional<std::string> sb;
    std::optional<int> position;       ///< of the bass-reflex graph's scroll bar
    bool use90dB = false;
};

class PlotSession {
public:
    PlotSession();
    ~PlotSession();
    PlotSession(const PlotSession&) = delete;
    PlotSession& operator=(const PlotSession&) = delete;

    /// Starts the program and sets the design; false with a message when the request
    /// cannot be drawn. Runs at most once.
    bool Start(const PlotRequest& request, std::string& error);
    /// Starts the program and chooses the request's driver, opening no graph: for pictures
    /// that the design engine draws. Runs at most once, instead of Start.
    bool StartWithoutGraph(const PlotRequest& request, std::string& error);
    /// Makes the driver of that name (UTF-8) the current one, as a user chooses it.
    bool ChooseDriver(const std::string& utf8, std::string& error);
    /// The driver Zunda holds now.
    SpeakerRecord CurrentDriver() const;

    DesignWindow& Graph() const { return *graph; }
    /// The graph's client canvas, painted.
    platform::Canvas& Canvas() const;
    /// The graph's client area as the window shows it, its controls on the canvas.
    std::unique_ptr<platform::Canvas> Picture() const;
    /// The design as the graph drew it.
    PlotDesign Design() const;
    /// What the user should hear of although the picture can be drawn, each a line that
    /// starts "warning: " or "note: ".
    const std::vector<std::string>& Remarks() const { return remarks; }

private:
    bool Launch(const PlotRequest& request, std::string& error);
    bool CopyDatabase(const PlotRequest& request, std::string& error);
    /// The text (UTF-8) of the first message box since boxesSeen, or empty.
    std::string NewBoxText() const;
    bool TypeBoxValues(const PlotRequest& request, std::string& error);
    bool OpenGraph(const PlotRequest& request, std::string& error);

    PlotGraph kind = PlotGraph::Closed;
    std::filesystem::path database; ///< the one named, whatever the working directory
    store::Store reading; ///< its store's shared lock, held while the copy is made and read
    std::unique_ptr<ProgramHost> host;
    DesignWindow* graph = nullptr;
    std::size_t boxesSeen = 0; ///< the program's boxes that have been told of
    std::vector<std::string> remarks;
};
