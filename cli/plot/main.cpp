// zunda-plot: one of Zunda's graphs as a file.

#include "cli/front/Front.h"
#include "cli/front/QtMessages.h"
#include "cli/plot/EngineCommand.h"
#include "cli/plot/PlotFiles.h"
#include "cli/plot/PlotOptions.h"
#include "cli/plot/PlotSession.h"
#include "cli/store/OutputGuard.h"
#include "files/File.h"

#include <iostream>

int main(int argc, char** argv)
{
    PlotOptions options;
    std::string message;
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    switch (ParsePlotOptions(arguments, options, message)) {
    case ParseOutcome::Help:
    case ParseOutcome::Version:
        std::cout << message;
        return front::exitDone;
    case ParseOutcome::UsageError:
        std::cerr << message;
        return front::exitUsage;
    case ParseOutcome::Run:
        break;
    }
    // The output is named from where the command was given; the program runs elsewhere.
    std::error_code ignored;
    if (options.output != "-")
        options.output = std::filesystem::absolute(options.output, ignored).string();

    // The picture never goes over the database it is drawn from, by any name.
    if (std::string refusal;
        options.output != "-" && !store::OutputAllowed(options.output, options.request.db.string(), refusal)) {
        std::cerr << "zunda-plot: " << refusal << "\n";
        return front::exitFailed;
    }
    front::QuietQtMessages("zunda-plot");
    if (options.engine)
        return RunEngineCommand(options);
    PlotSession session;
    std::string error;
    bool written = session.Start(options.request, error);
    for (const std::string& remark : session.Remarks())
        std::cerr << "zunda-plot: " << remark << "\n";
    if (written) {
        switch (options.format) {
        case PlotFormat::Png:
            written = WritePng(session, options.output, error);
            break;
        case PlotFormat::Svg:
        case PlotFormat::Pdf:
            written = WriteVectorPicture(session, options.format, options.output, error);
            break;
        case PlotFormat::Csv:
            written = WriteText(CsvTable(session.Design(), options.limits), options.output, error);
            break;
        case PlotFormat::Frd:
        case PlotFormat::Zma:
            // Refused with the command line: Zunda's windows draw no such curve.
            error = "a curve file holds a box of your own";
            written = false;
            break;
        }
    }
    if (!written) {
        std::cerr << "zunda-plot: " << error << "\n";
        return front::exitFailed;
    }
    return front::exitDone;
}
