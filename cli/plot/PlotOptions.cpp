#include "cli/plot/PlotOptions.h"

#include "cli/front/CommandLine.h"
#include "cli/front/Front.h"
#include "cli/plot/EngineGraphs.h"
#include "core/StrictNumber.h"

#include <algorithm>

namespace {

const char* const helpText =
    "Usage: zunda-plot [OPTION]... GRAPH -o OUT\n"
    "Draw one of Zunda's graphs into a file, for the design Zunda shows when it starts,\n"
    "or a graph of the design engine for a box of your own.\n"
    "\n"
    "GRAPH: alignment | closed | reflex | port              (Zunda's windows)\n"
    "       @ENGINE_GRAPHS@\n"
    "                                                       (your box: needs --box)\n"
    "OUT:   *.png | *.svg | *.pdf | *.csv, by extension; - writes CSV to standard output;\n"
    "       for a box of your own also *.frd (its response) and *.zma (its impedance)\n"
    "\n"
    "  --db FILE          the driver database (default ./data.z20)\n"
    "  --driver NAME      the driver, found by name as Zunda finds it\n"
    "                     (default: the alphabetically first)\n"
    "  --vb LITRES        box volume, as typed into the enclosure window\n"
    "  --sb CM2           vent area, as typed into the enclosure window\n"
    "  --position 0..100  the bass-reflex graph's scroll bar\n"
    "                     (default: where it stands when the graph opens)\n"
    "  --90db             tick \" 90 dB/1m\": 90 dB as the passband level\n"
    "  --limits           CSV of closed and reflex: add the highest levels at Xmax and\n"
    "                     at Pmax and, for reflex, the air speed in the vent\n"
    "\n"
    "Your own box (the graphs spl ... group-delay):\n"
    "  --box closed|vented|passive-radiator|bandpass4|bandpass6\n"
    "                         the kind of box; free-air: the driver in no box\n"
    "                         (impedance only)\n"
    "  --vb LITRES            net box volume\n"
    "  --fb HZ                tuning of a vented box\n"
    "  --sb CM2               area of each vent, or --vent-diameter CM\n"
    "  --vents N              number of vents (default 1)\n"
    "  --ql Q                 leakage losses of a vented box (default inf: none)\n"
    "  --qa Q                 absorption losses of a closed box (default inf: none)\n"
    "  --power W              drive into the nominal impedance (default 1),\n"
    "  --voltage V            or instead as a voltage, P = V^2 / Znom\n"
    "  --drive-into znom|re   what a drive in watts is into (default znom; re: a\n"
    "                         voltage of sqrt(P Re), as WinISD takes it)\n"
    "  --electrical ideal|full  full: the voice coil's impedance (Re, Le or K and n\n"
    "                         beside the database) in the response (default ideal)\n"
    "  --highpass F[:Q]       second-order high-pass in front (Q 1/sqrt 2); repeatable\n"
    "  --lt F0:Q0:FP:QP       Linkwitz transform in front\n"
    "  --vent-limit M_S       peak air speed that limits the output (default 17)\n"
    "  --vent-ends RULE       end corrections of the vent length: zunda (0.91 sqrt Sb,\n"
    "                         the default), flanged, flanged-free or free\n"
    "  --space full|half|quarter|eighth\n"
    "                         what the box radiates into (default half: the\n"
    "                         sensitivity's own)\n"
    "  --room LxWxH           a room in metres: +12 dB/octave below its lowest mode\n"
    "  --cabin L              a car's cabin L metres long: the same below c/(2L)\n"
    "  --baffle WxH           the front in mm of a box standing free: its baffle step\n"
    "  --baffle-driver X:Y    the driver's centre on it, mm from the left and top edges:\n"
    "                         the edges' diffraction in place of the step's shelf\n"
    "  --temperature C, --pressure KPA, --humidity PERCENT\n"
    "                         the air (20, 101.325, 50 for those not given; none\n"
    "                         given: 1.199 kg/m3 and 343.2 m/s, as Zunda's windows)\n"
    "  passive radiator (--box passive-radiator, --vb, --ql):\n"
    "  --pr-sd CM2            the radiator's area\n"
    "  --pr-mms G             its moving mass with its air load\n"
    "  --pr-cms MM/N          its compliance, or --pr-fs HZ its free resonance\n"
    "  --pr-qms Q             its mechanical Q (default inf: no loss)\n"
    "  --pr-xmax MM           its peak excursion, a limit of the output\n"
    "  --prs N                number of radiators (default 1)\n"
    "  --pr-added-mass G      mass added to each radiator\n"
    "  bandpass (--box bandpass4: rear chamber closed; bandpass6: both vented):\n"
    "  --vr LITRES            rear chamber; its vents (bandpass6) --fr HZ, --rear-sb CM2\n"
    "                         or --rear-vent-diameter CM, --rear-vents N\n"
    "  --vf LITRES            front chamber, its vents --fb, --sb, --vents; bandpass4\n"
    "                         without --vr, --vf and --fb: a starting design\n"
    "  several drivers:\n"
    "  --drivers N            N drivers in the one chamber (default 1)\n"
    "  --wiring parallel|series  how they are wired (default parallel)\n"
    "  --isobaric             each of them an isobaric pair\n"
    "  --dvc parallel|series  a driver with two voice coils (coils=2 beside the\n"
    "                         database), its coils so wired\n"
    "  --range F1:F2          frequencies in Hz (default 10:1000)\n"
    "  --points N             log-spaced frequencies (default 200)\n"
    "  --label TEXT           the design's name in the legend and the CSV\n"
    "  --design K=V,K=V...    one more design in the same picture, from the settings\n"
    "                         above (box, vb, fb, sb, vent-diameter, vents, ql, qa,\n"
    "                         power, voltage, drive-into, electrical, highpass, lt,\n"
    "                         vent-limit, space, room, cabin, baffle, baffle-driver,\n"
    "                         temperature, pressure, humidity, vent-ends, driver,\n"
    "                         label, the radiator's, chambers' and drivers' keys,\n"
    "                         isobaric=yes|no); what it does not say it takes from\n"
    "                         the command line; repeatable\n"
    "\n"
    "  -o, --output OUT   the file to write\n"
    "  -h, --help         show this help and exit\n"
    "  -V, --version      show the version and exit\n"
    "\n"
    "Exit status: 0 written, 1 failed (nothing written), 2 usage error.\n";

// The help, with the names of the engine graphs from their table.
std::string HelpText()
{
    std::string text = helpText;
    const std::string_view marker = "@ENGINE_GRAPHS@";
    text.replace(text.find(marker), marker.size(), EngineGraphNames(" | ", " | "));
    return text;
}

bool ParseGraph(const std::string& name, PlotGraph& graph)
{
    struct Named {
        const char* name;
        PlotGraph graph;
    };
    static constexpr Named graphs[] = {{"alignment", PlotGraph::Alignment},
                                       {"closed", PlotGraph::Closed},
                                       {"reflex", PlotGraph::Reflex},
                                       {"port", PlotGraph::Port}};
    for (const Named& named : graphs)
        if (name == named.name) {
            graph = named.graph;
            return true;
        }
    return false;
}

bool ParseFormat(const std::string& output, PlotFormat& format)
{
    if (output == "-") {
        format = PlotFormat::Csv;
        return true;
    }
    struct Named {
        const char* extension;
        PlotFormat format;
    };
    static constexpr Named formats[] = {{".png", PlotFormat::Png},
                                        {".svg", PlotFormat::Svg},
                                        {".pdf", PlotFormat::Pdf},
                                        {".csv", PlotFormat::Csv},
                                        {".frd", PlotFormat::Frd},
                                        {".zma", PlotFormat::Zma}};
    for (const Named& named : formats)
        if (front::HasExtension(output, named.extension)) {
            format = named.format;
            return true;
        }
    return false;
}

ParseOutcome Usage(std::string& message, const std::string& problem)
{
    message = front::UsageText("zunda-plot", problem);
    return ParseOutcome::UsageError;
}

} // namespace

namespace {

/// The options that only the graphs of the design engine take.
const char* const engineOnlyOptions[] = {"box", "fb", "vent-diameter", "vents", "ql", "power",
                                         "voltage", "highpass", "lt", "vent-limit", "label",
                                         "range", "points", "design", "temperature", "pressure",
                                         "humidity", "space", "room", "cabin", "baffle", "baffle-driver", "qa",
                                         "electrical", "drive-into", "vent-ends",
                                         // the other boxes and several drivers
                                         "pr-sd", "pr-mms", "pr-cms", "pr-fs", "pr-qms", "pr-xmax",
                                         "prs", "pr-added-mass", "vr", "vf", "fr", "rear-sb",
                                         "rear-vent-diameter", "rear-vents", "drivers", "wiring", "dvc"};

ParseOutcome ReadEngine(const front::CommandLine& parser, EngineRequest& engine, std::string& message)
{
    std::string problem;
    EngineDesign main;
    const bool mainIsDesign = parser.IsSet("box");
    // The options in the order of the command line, so that --power and --voltage given
    // both count by the last.
    for (const std::string& key : parser.OptionNames()) {
        if (!IsDesignSetting(key))
            continue;
        // Every high-pass below, in order; the driver is the command line's for all designs
        // that name none.
        if (key == "highpass" || key == "driver")
            continue;
        // --isobaric is said without a value; in --design it is isobaric=yes.
        const std::string value = key == "isobaric" ? "yes" : parser.Value(key);
        if (!ApplyDesignSetting(key, value, main, problem))
            return Usage(message, problem);
    }
    for (const std::string& hp : parser.Values("highpass"))
        if (!ApplyDesignSetting("highpass", hp, main, problem))
            return Usage(message, problem);
    if (mainIsDesign) {
        if (!CheckDesign(main, problem))
            return Usage(message, problem);
        engine.designs.push_back(main);
    }
    for (const std::string& text : parser.Values("design")) {
        EngineDesign design = main;
        design.label.clear();
        if (!ApplyDesignText(text, design, problem))
            return Usage(message, problem);
        if (!mainIsDesign && std::find(design.given.begin(), design.given.end(), "box") == design.given.end())
            return Usage(message, "--design '" + text + "' names no box (box=closed, vented, passive-radiator, bandpass4 or bandpass6)");
        if (!CheckDesign(design, problem))
            return Usage(message, "--design '" + text + "': " + problem);
        engine.designs.push_back(design);
    }
    if (engine.designs.empty())
        return Usage(message, "no box given (--box closed|vented|passive-radiator|bandpass4|bandpass6, --vb LITRES)");
    if (engine.designs.size() > 8)
        return Usage(message, "at most 8 designs fit one picture");
    if (!CheckFreeAir(engine, problem))
        return Usage(message, problem);
    if (parser.IsSet("range") && !ParseRange(parser.Value("range"), engine.f1, engine.f2, problem))
        return Usage(message, problem);
    if (parser.IsSet("points")) {
        const std::string text = parser.Value("points");
        int value = 0;
        if (!ReadNumber(text, value) || value < 2 || value > 100000)
            return Usage(message, "--points takes a whole number from 2 to 100000, not '" + text + "'");
        engine.points = value;
    }
    return ParseOutcome::Run;
}

} // namespace

namespace {

/// The command line with every option zunda-plot takes; a single dash also starts a long name.
struct CommandLine {
    front::CommandLine parser;
    const front::Option db{{"db"}, "FILE"};
    const front::Option driver{{"driver"}, "NAME"};
    const front::Option vb{{"vb"}, "LITRES"};
    const front::Option sb{{"sb"}, "CM2"};
    const front::Option position{{"position"}, "0..100"};
    const front::Option use90dB{{"90db"}};
    const front::Option limits{{"limits"}};
    const front::Option output{{"o", "output"}, "OUT"};
    const front::Option help{{"h", "help"}};
    const front::Option version{{"V", "version"}};
    std::vector<front::Option> engineOptions;

    CommandLine()
    {
        parser.SetSingleDash(front::CommandLine::SingleDash::Name);
        for (const front::Option* option : {&db, &driver, &vb, &sb, &position, &use90dB, &limits, &output, &help, &version})
            parser.Add(*option);
        for (const char* name : engineOnlyOptions)
            engineOptions.push_back(front::Option({name}, "VALUE"));
        engineOptions.push_back(front::Option({"isobaric"}));
        for (const front::Option& option : engineOptions)
            parser.Add(option);
    }
};

/// Reads the arguments; Run when they are to be looked at further, otherwise help, version or
/// a usage error with its message.
ParseOutcome ReadArguments(const std::vector<std::string>& arguments, CommandLine& line, std::string& message)
{
    front::CommandLine& parser = line.parser;
    std::vector<std::string> list{"zunda-plot"};
    list.insert(list.end(), arguments.begin(), arguments.end());
    if (!parser.Parse(list))
        return Usage(message, parser.ErrorText());
    if (parser.IsSet(line.help)) {
        message = HelpText();
        return ParseOutcome::Help;
    }
    if (parser.IsSet(line.version)) {
        message = front::VersionText("zunda-plot");
        return ParseOutcome::Version;
    }
    static constexpr std::string_view adding[] = {"highpass", "design"};
    if (const std::optional<std::string> twice = front::RepeatedOption(parser, adding))
        return Usage(message, *twice);
    return ParseOutcome::Run;
}

/// The graph, the output and its format, and the database and driver every graph takes.
ParseOutcome ReadGraphAndOutput(const CommandLine& line, PlotOptions& options, EngineGraph& engineGraph,
                                bool& engine, std::string& message)
{
    const front::CommandLine& parser = line.parser;
    const std::vector<std::string>& positional = parser.PositionalArguments();
    if (positional.size() != 1)
        return Usage(message, positional.empty() ? "no GRAPH given" : "more than one GRAPH given");
    PlotRequest& request = options.request;
    engine = ParseEngineGraph(positional.front(), engineGraph);
    if (!engine && !ParseGraph(positional.front(), request.graph))
        return Usage(message, "unknown GRAPH '" + positional.front()
                                  + "' (alignment, closed, reflex, port, " + EngineGraphNames(", ", " or ") + ")");
    if (!parser.IsSet(line.output))
        return Usage(message, "no output given (-o OUT)");
    options.output = parser.Value(line.output);
    if (!ParseFormat(options.output, options.format))
        return Usage(message, "cannot tell the format of '" + options.output
                                  + "': name it .png, .svg, .pdf, .csv, .frd or .zma, or - for CSV");
    if (parser.IsSet(line.db)) {
        request.db = parser.Value(line.db);
        request.dbGiven = true;
    }
    if (parser.IsSet(line.driver))
        request.driver = parser.Value(line.driver);
    return ParseOutcome::Run;
}

/// A graph of the design engine: its designs, and none of the windows' own options.
ParseOutcome ReadEngineGraph(const CommandLine& line, EngineGraph engineGraph, PlotOptions& options,
                             std::string& message)
{
    const front::CommandLine& parser = line.parser;
    for (const front::Option* zundas : {&line.position, &line.use90dB, &line.limits})
        if (parser.IsSet(*zundas))
            return Usage(message, "--" + zundas->names.back()
                                      + " belongs to Zunda's own graphs (closed, reflex)");
    options.engine.emplace();
    options.engine->graph = engineGraph;
    const ParseOutcome outcome = ReadEngine(parser, *options.engine, message);
    if (outcome == ParseOutcome::Run && (options.format == PlotFormat::Frd || options.format == PlotFormat::Zma)
        && options.engine->designs.size() != 1)
        return Usage(message, "a ." + std::string(options.format == PlotFormat::Frd ? "frd" : "zma")
                                  + " file holds one design, not " + std::to_string(options.engine->designs.size()));
    return outcome;
}

/// One of Zunda's windows: its design as typed into the windows, and none of the engine's options.
ParseOutcome ReadWindowGraph(const CommandLine& line, PlotOptions& options, std::string& message)
{
    const front::CommandLine& parser = line.parser;
    PlotRequest& request = options.request;
    if (options.format == PlotFormat::Frd || options.format == PlotFormat::Zma)
        return Usage(message, "a .frd or .zma file holds a curve of a box of your own (spl, impedance "
                              "and the other graphs with --box), not one of Zunda's windows");
    for (const front::Option& option : line.engineOptions)
        if (parser.IsSet(option))
            return Usage(message, "--" + option.names.front()
                                      + " belongs to the graphs of a box of your own ("
                                      + EngineGraphNames(", ", ", ", false) + ")");
    if (parser.IsSet(line.vb) && request.graph == PlotGraph::Reflex)
        return Usage(message, "the reflex graph designs its own box and takes no --vb; for a box "
                              "of your own draw spl (or another engine graph) with --box vented --vb "
                              "LITRES --fb HZ");
    if (parser.IsSet(line.vb))
        request.vb = parser.Value(line.vb);
    if (parser.IsSet(line.sb))
        request.sb = parser.Value(line.sb);
    request.use90dB = parser.IsSet(line.use90dB);
    if (parser.IsSet(line.position)) {
        if (request.graph != PlotGraph::Reflex)
            return Usage(message, "--position belongs to the reflex graph");
        const std::string text = parser.Value(line.position);
        int value = -1;
        if (!ReadNumber(text, value) || value < 0 || value > 100)
            return Usage(message, "--position takes a whole number from 0 to 100, not '" + text + "'");
        request.position = value;
    }
    options.limits = parser.IsSet(line.limits);
    if (options.limits) {
        if (request.graph != PlotGraph::Closed && request.graph != PlotGraph::Reflex)
            return Usage(message, "--limits belongs to the closed and reflex graphs");
        if (options.format != PlotFormat::Csv)
            return Usage(message, "--limits adds CSV columns: write .csv or -");
    }
    return ParseOutcome::Run;
}

} // namespace

ParseOutcome ParsePlotOptions(const std::vector<std::string>& arguments, PlotOptions& options,
                              std::string& message)
{
    CommandLine line;
    if (const ParseOutcome read = ReadArguments(arguments, line, message); read != ParseOutcome::Run)
        return read;
    EngineGraph engineGraph = EngineGraph::Spl;
    bool engine = false;
    if (const ParseOutcome read = ReadGraphAndOutput(line, options, engineGraph, engine, message);
        read != ParseOutcome::Run)
        return read;
    return engine ? ReadEngineGraph(line, engineGraph, options, message) : ReadWindowGraph(line, options, message);
}
