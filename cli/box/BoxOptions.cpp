#include "cli/box/BoxOptions.h"

#include "cli/front/CommandLine.h"
#include "cli/front/Front.h"
#include "core/StrictNumber.h"

#include <cmath>
#include <set>

namespace {

const char* const helpText =
    "Usage: zunda-box [OPTION]... [-o FILE]...\n"
    "Turn a box design into panel sizes: the gross inner volume, inner and outer sizes,\n"
    "a cut list on standard output, and on request a CSV cut list, a drawing to scale and\n"
    "an OpenSCAD model.\n"
    "\n"
    "The design:\n"
    "  --db FILE              the driver database (default ./data.z20)\n"
    "  --driver NAME          the driver, found by name as Zunda finds it\n"
    "  --box KIND             closed, vented, passive-radiator, bandpass4 or bandpass6\n"
    "                         (default closed)\n"
    "  --vb LITRES            net box volume; a vented box for a driver may leave it to\n"
    "                         Zunda's bass-reflex design\n"
    "  --fb HZ                tuning of a vented box (default for a driver: as the\n"
    "                         enclosure window proposes it for the volume)\n"
    "  --sb CM2               area of each vent (default 24)\n"
    "  --vent-diameter CM     or the inner diameter of each round vent\n"
    "  --slot WxH             or one slot vent, its inner width and height in mm\n"
    "  --vents N              number of round vents (default 1)\n"
    "  --vent-wall MM         wall of a vent tube (default 3)\n"
    "  --vent-ends RULE       end corrections of the vent length: zunda (0.91 sqrt Sb, the\n"
    "                         default), flanged, flanged-free or free\n"
    "  --vent-on front|back   the panel the vent passes through (default front)\n"
    "A passive-radiator box of --vb litres:\n"
    "  --pr-sd CM2            the radiator's area: its cut-out the diameter of that circle\n"
    "  --pr-cutout MM         or the diameter of its cut-out\n"
    "  --prs N                number of radiators (default 1)\n"
    "  --pr-on front|back     where the radiators go (default front, below the drivers)\n"
    "A bandpass box, a divider with the drivers between its chambers:\n"
    "  --vr LITRES            net volume of the rear chamber, behind the divider\n"
    "  --vf LITRES            net volume of the front chamber, vented through the front\n"
    "                         (--fb, --sb, --vent-diameter, --slot, --vents its vents); for\n"
    "                         bandpass4 with a driver, none of --vr, --vf, --fb: a starting\n"
    "                         design\n"
    "  --fr HZ                tuning of bandpass6's rear chamber, vented through the back\n"
    "  --rear-sb CM2          area of each rear vent (default 24)\n"
    "  --rear-vent-diameter CM  or the inner diameter of each rear vent\n"
    "  --rear-vents N         number of rear vents (default 1)\n"
    "The carpentry:\n"
    "  --wall MM              board thickness (default 18)\n"
    "  --ratio W:H:D          proportions (default 1:1.618:0.618, the golden section)\n"
    "  --ratio-of inner|outer which sizes keep the proportions (default inner)\n"
    "  --width MM, --height MM, --depth MM\n"
    "                         fixed outer sizes, at most two; the rest is solved\n"
    "  --front-wall MM        a thicker or doubled front (default the wall)\n"
    "  --cutout MM            diameter of the driver's hole in the front\n"
    "  --drivers N            drivers on the front, in a column (default 1)\n"
    "  --driver-offset X[:Y]  the drivers' centre X mm right of the centre line, Y mm\n"
    "                         further down (default 0:0)\n"
    "  --driver-depth MM      the driver's mounting depth, checked against the inside\n"
    "                         (default the driver's depth_mm beside the database)\n"
    "  --driver-displacement LITRES\n"
    "                         what driver and magnet take inside the box (default 0)\n"
    "  --margin MM            board kept around a hole (default 20)\n"
    "  --bracing LITRES|P%    bracing as a volume, or as a share of the gross volume\n"
    "  --joinery front|sides  front: front and back cover every edge, sides between top\n"
    "                         and bottom (default); sides: the sides cover every edge\n"
    "  --kerf MM              saw kerf kept between parts on a sheet (default 0)\n"
    "  --sheet WxH            nest the boards on sheets of W x H mm, such as 2440x1220\n"
    "Files (repeatable, the kind by extension):\n"
    "  -o, --output FILE      *.csv cut list, *.svg | *.pdf | *.png drawing, *.scad model,\n"
    "                         *.dxf cut file\n"
    "  --layout FILE          *.svg | *.pdf | *.png drawing of the sheets (with --sheet)\n"
    "  -h, --help             show this help and exit\n"
    "  -V, --version          show the version and exit\n"
    "\n"
    "Exit status: 0 done, 1 failed or does not fit (nothing written), 2 usage error or no\n"
    "such box.\n";

BoxParse Usage(std::string& message, const std::string& problem)
{
    message = front::UsageText("zunda-box", problem);
    return BoxParse::UsageError;
}

std::optional<double> Number(const std::string& text)
{
    double value = 0;
    if (!ReadNumber(text, value))
        return std::nullopt;
    // -0 is 0: no size or volume is printed with a sign it does not have.
    return value + 0.0;
}

std::optional<BoxFormat> FormatOf(const std::string& path)
{
    struct Named {
        const char* extension;
        BoxFormat format;
    };
    static constexpr Named formats[] = {{".csv", BoxFormat::Csv}, {".svg", BoxFormat::Svg},
                                        {".pdf", BoxFormat::Pdf}, {".png", BoxFormat::Png},
                                        {".scad", BoxFormat::Scad}, {".dxf", BoxFormat::Dxf}};
    for (const Named& named : formats)
        if (front::HasExtension(path, named.extension))
            return named.format;
    return std::nullopt;
}

// Three positive numbers parted by colons.
bool ParseRatio(const std::string& text, std::array<double, 3>& ratio)
{
    std::size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        const std::size_t colon = text.find(':', start);
        if ((i < 2) != (colon != std::string::npos))
            return false;
        const std::optional<double> part = Number(text.substr(start, colon - start));
        if (!part || *part <= 0)
            return false;
        ratio[i] = *part;
        start = colon + 1;
    }
    return true;
}

// Width and height parted by an x (or a multiplication sign).
bool ParsePair(const std::string& text, std::array<double, 2>& slot)
{
    std::size_t at = text.find_first_of("xX");
    std::size_t skip = 1;
    if (at == std::string::npos) {
        at = text.find("\xC3\x97");
        skip = 2;
    }
    if (at == std::string::npos)
        return false;
    const std::optional<double> width = Number(text.substr(0, at));
    const std::optional<double> height = Number(text.substr(at + skip));
    if (!width || !height || *width <= 0 || *height <= 0)
        return false;
    slot = {*width, *height};
    return true;
}

} // namespace

namespace {

front::Option Valued(const char* name, const char* value) { return front::Option({name}, value); }

/// The command line with every option zunda-box takes; a single dash also starts a long name.
struct CommandLine {
    front::CommandLine parser;
    const front::Option db = Valued("db", "FILE"), driver = Valued("driver", "NAME"),
        box = Valued("box", "KIND"), vb = Valued("vb", "LITRES"), fb = Valued("fb", "HZ"),
        sb = Valued("sb", "CM2"), ventDiameter = Valued("vent-diameter", "CM"),
        slot = Valued("slot", "WxH"), vents = Valued("vents", "N"),
        ventWall = Valued("vent-wall", "MM"), wall = Valued("wall", "MM"),
        ratio = Valued("ratio", "W:H:D"), ratioOf = Valued("ratio-of", "WHICH"),
        width = Valued("width", "MM"), height = Valued("height", "MM"), depth = Valued("depth", "MM"),
        cutout = Valued("cutout", "MM"), displacement = Valued("driver-displacement", "LITRES"),
        margin = Valued("margin", "MM"), bracing = Valued("bracing", "AMOUNT"),
        joinery = Valued("joinery", "RULE"), ventEnds = Valued("vent-ends", "RULE"),
        ventOn = Valued("vent-on", "PANEL"), frontWall = Valued("front-wall", "MM"),
        drivers = Valued("drivers", "N"), driverOffset = Valued("driver-offset", "X:Y"),
        driverDepth = Valued("driver-depth", "MM"), kerf = Valued("kerf", "MM"),
        sheet = Valued("sheet", "WxH"), layout = Valued("layout", "FILE"), vr = Valued("vr", "LITRES"),
        vf = Valued("vf", "LITRES"), fr = Valued("fr", "HZ"), rearSb = Valued("rear-sb", "CM2"),
        rearVentDiameter = Valued("rear-vent-diameter", "CM"), rearVents = Valued("rear-vents", "N"),
        prSd = Valued("pr-sd", "CM2"), prCutout = Valued("pr-cutout", "MM"), prs = Valued("prs", "N"),
        prOn = Valued("pr-on", "PANEL");
    const front::Option output{{"o", "output"}, "FILE"};
    const front::Option help{{"h", "help"}};
    const front::Option version{{"V", "version"}};
    const std::vector<const front::Option*> singles = {
        &db, &driver, &box, &vb, &fb, &sb, &ventDiameter, &slot, &vents, &ventWall, &wall, &ratio,
        &ratioOf, &width, &height, &depth, &cutout, &displacement, &margin, &bracing, &joinery,
        &ventEnds, &ventOn, &frontWall, &drivers, &driverOffset, &driverDepth, &kerf, &sheet, &layout,
        &vr, &vf, &fr, &rearSb, &rearVentDiameter, &rearVents, &prSd, &prCutout, &prs, &prOn};

    CommandLine()
    {
        parser.SetSingleDash(front::CommandLine::SingleDash::Name);
        for (const front::Option* option : singles)
            parser.Add(*option);
        for (const front::Option* option : {&output, &help, &version})
            parser.Add(*option);
    }
};

/// Reads the arguments; Run when they are to be looked at further, otherwise help, version or
/// a usage error with its message.
BoxParse ReadArguments(const std::vector<std::string>& arguments, CommandLine& line, std::string& message)
{
    front::CommandLine& parser = line.parser;
    if (!parser.Parse(arguments))
        return Usage(message, parser.ErrorText());
    if (parser.IsSet(line.help)) {
        message = helpText;
        return BoxParse::Help;
    }
    if (parser.IsSet(line.version)) {
        message = front::VersionText("zunda-box");
        return BoxParse::Version;
    }
    static constexpr std::string_view adding[] = {"output"};
    if (const std::optional<std::string> twice = front::RepeatedOption(parser, adding))
        return Usage(message, *twice);
    if (!parser.PositionalArguments().empty())
        return Usage(message, "unexpected argument '" + parser.PositionalArguments().front() + "'");
    return BoxParse::Run;
}

/// The options that take a plain number: volumes, tuning, vent and carpentry sizes.
BoxParse ReadNumbers(const CommandLine& line, BoxRequest& request, std::string& message)
{
    const front::CommandLine& parser = line.parser;
    // A number of an option: positive, or with zeroAllowed at least 0. The first problem
    // stops the reading; it is told once all are past.
    std::string problem;
    const auto number = [&](const front::Option& option, bool zeroAllowed,
                            const char* unit) -> std::optional<double> {
        if (!parser.IsSet(option) || !problem.empty())
            return std::nullopt;
        const std::string text = parser.Value(option);
        const std::optional<double> value = Number(text);
        if (!value || *value < 0 || (*value == 0 && !zeroAllowed))
            problem = "--" + option.names.front() + " takes "
                + (zeroAllowed ? "zero or a positive number" : "a positive number") + " of " + unit
                + ", not '" + text + "'";
        return problem.empty() ? value : std::nullopt;
    };
    BoxInput& input = request.input;
    request.vb = number(line.vb, false, "litres");
    request.fb = number(line.fb, false, "Hz");
    request.vr = number(line.vr, false, "litres");
    request.vf = number(line.vf, false, "litres");
    request.fr = number(line.fr, false, "Hz");
    request.rearSb = number(line.rearSb, false, "cm2");
    request.rearVentDiameter = number(line.rearVentDiameter, false, "cm");
    request.prSd = number(line.prSd, false, "cm2");
    input.radiator = number(line.prCutout, false, "mm");
    request.sb = number(line.sb, false, "cm2");
    request.ventDiameter = number(line.ventDiameter, false, "cm");
    const std::optional<double> tubeWall = number(line.ventWall, true, "mm");
    if (const std::optional<double> value = number(line.wall, false, "mm"))
        input.wall = *value;
    input.outer = {number(line.width, false, "mm"), number(line.height, false, "mm"), number(line.depth, false, "mm")};
    input.cutout = number(line.cutout, false, "mm");
    if (const std::optional<double> value = number(line.displacement, true, "litres")) {
        input.driverDisplacement = *value;
        request.displacementGiven = true;
    }
    if (const std::optional<double> value = number(line.margin, true, "mm"))
        input.margin = *value;
    input.frontWall = number(line.frontWall, false, "mm");
    input.driverDepth = number(line.driverDepth, false, "mm");
    if (const std::optional<double> value = number(line.kerf, true, "mm"))
        request.kerf = *value;
    if (!problem.empty())
        return Usage(message, problem);
    if (tubeWall)
        input.vent.tubeWall = *tubeWall;
    return BoxParse::Run;
}

/// The options that take words or shaped values: database, driver, kind, counts, slot,
/// proportions, joinery and bracing.
BoxParse ReadWords(const CommandLine& line, BoxRequest& request, std::string& message)
{
    const front::CommandLine& parser = line.parser;
    BoxInput& input = request.input;
    if (parser.IsSet(line.db))
        request.db = parser.Value(line.db);
    if (parser.IsSet(line.driver))
        request.driver = parser.Value(line.driver);
    if (parser.IsSet(line.box)) {
        const std::string kind = parser.Value(line.box);
        if (kind == "closed")
            request.kind = BoxKind::Closed;
        else if (kind == "vented")
            request.kind = BoxKind::Vented;
        else if (kind == "bandpass4")
            request.kind = BoxKind::Bandpass4;
        else if (kind == "bandpass6")
            request.kind = BoxKind::Bandpass6;
        else if (kind == "passive-radiator")
            request.kind = BoxKind::PassiveRadiator;
        else
            return Usage(message, "--box takes closed, vented, passive-radiator, bandpass4 or bandpass6, not '"
                                      + kind + "'");
    }
    if (parser.IsSet(line.rearVents)) {
        const std::string text = parser.Value(line.rearVents);
        int count = 0;
        if (!ReadNumber(text, count) || count < 1)
            return Usage(message, "--rear-vents takes a whole number of 1 or more, not '" + text + "'");
        request.rearVents = count;
    }
    if (parser.IsSet(line.prs)) {
        const std::string text = parser.Value(line.prs);
        int count = 0;
        if (!ReadNumber(text, count) || count < 1 || count > 16)
            return Usage(message, "--prs takes a whole number from 1 to 16, not '" + text + "'");
        input.radiators = count;
    }
    if (parser.IsSet(line.prOn)) {
        const std::string panel = parser.Value(line.prOn);
        if (panel != "front" && panel != "back")
            return Usage(message, "--pr-on takes front or back, not '" + panel + "'");
        input.radiatorOnBack = panel == "back";
    }
    if (parser.IsSet(line.vents)) {
        const std::string text = parser.Value(line.vents);
        int count = 0;
        if (!ReadNumber(text, count) || count < 1)
            return Usage(message, "--vents takes a whole number of 1 or more, not '" + text + "'");
        request.vents = count;
    }
    if (parser.IsSet(line.slot)) {
        std::array<double, 2> sizes{};
        if (!ParsePair(parser.Value(line.slot), sizes))
            return Usage(message, "--slot takes WIDTHxHEIGHT in mm, two positive numbers, not '"
                                      + parser.Value(line.slot) + "'");
        request.slot = sizes;
    }
    if (parser.IsSet(line.ratio) && !ParseRatio(parser.Value(line.ratio), input.ratio))
        return Usage(message, "--ratio takes three positive numbers W:H:D, not '"
                                  + parser.Value(line.ratio) + "'");
    if (parser.IsSet(line.ratioOf)) {
        const std::string which = parser.Value(line.ratioOf);
        if (which != "inner" && which != "outer")
            return Usage(message, "--ratio-of takes inner or outer, not '" + which + "'");
        input.outerRatio = which == "outer";
    }
    if (parser.IsSet(line.joinery)) {
        const std::string rule = parser.Value(line.joinery);
        if (rule == "front")
            input.joinery = Joinery::FrontOver;
        else if (rule == "sides")
            input.joinery = Joinery::SidesOver;
        else
            return Usage(message, "--joinery takes front or sides, not '" + rule + "'");
    }
    if (parser.IsSet(line.bracing)) {
        std::string text = parser.Value(line.bracing);
        const bool share = !text.empty() && text.back() == '%';
        if (share)
            text.pop_back();
        const std::optional<double> value = Number(text);
        if (!value || *value < 0 || (share && *value >= 100))
            return Usage(message, "--bracing takes litres, or a share below 100 % such as 5%, not '"
                                      + parser.Value(line.bracing) + "'");
        if (share)
            input.bracingShare = *value / 100;
        else
            input.bracing = *value;
    }
    if (input.outer[0] && input.outer[1] && input.outer[2])
        return Usage(message, "give at most two of --width, --height and --depth: the third follows from the volume");
    return BoxParse::Run;
}

/// Where the vent and the drivers go, and the sheets the boards are cut from.
BoxParse ReadPlacement(const CommandLine& line, BoxRequest& request, std::string& message)
{
    const front::CommandLine& parser = line.parser;
    BoxInput& input = request.input;
    if (parser.IsSet(line.ventEnds)
        && !sim::VentEndsByName(parser.Value(line.ventEnds).c_str(), request.ventEnds))
        return Usage(message, "--vent-ends takes zunda, flanged, flanged-free or free, not '"
                                  + parser.Value(line.ventEnds) + "'");
    if (parser.IsSet(line.ventOn)) {
        const std::string panel = parser.Value(line.ventOn);
        if (panel != "front" && panel != "back")
            return Usage(message, "--vent-on takes front or back, not '" + panel + "'");
        input.vent.onBack = panel == "back";
    }
    if (parser.IsSet(line.drivers)) {
        const std::string text = parser.Value(line.drivers);
        int count = 0;
        if (!ReadNumber(text, count) || count < 1 || count > 16)
            return Usage(message, "--drivers takes a whole number from 1 to 16, not '" + text + "'");
        input.drivers = count;
    }
    if (parser.IsSet(line.driverOffset)) {
        const std::string text = parser.Value(line.driverOffset);
        const std::size_t colon = text.find(':');
        const std::optional<double> x = Number(text.substr(0, colon));
        const std::optional<double> y = colon == std::string::npos ? 0.0 : Number(text.substr(colon + 1));
        if (!x || !y || *y < 0)
            return Usage(message, "--driver-offset takes X or X:Y in mm, Y not below 0, not '" + text + "'");
        input.driverOffset = {*x, *y};
    }
    if (parser.IsSet(line.sheet)) {
        std::array<double, 2> sizes{};
        if (!ParsePair(parser.Value(line.sheet), sizes))
            return Usage(message, "--sheet takes WIDTHxHEIGHT in mm, two positive numbers, not '"
                                      + parser.Value(line.sheet) + "'");
        request.sheet = sizes;
    }
    if (parser.IsSet(line.layout)) {
        const std::optional<BoxFormat> format = FormatOf(parser.Value(line.layout));
        if (!request.sheet)
            return Usage(message, "--layout draws the sheets of --sheet: give --sheet WxH");
        if (!format || (*format != BoxFormat::Svg && *format != BoxFormat::Pdf && *format != BoxFormat::Png))
            return Usage(message, "--layout writes a drawing: name it .svg, .pdf or .png, not '"
                                      + parser.Value(line.layout) + "'");
        request.layout = BoxOutput{parser.Value(line.layout), *format};
    }
    return BoxParse::Run;
}

/// What belongs to a vented box only, and the one way of giving the vent.
BoxParse CheckKind(const CommandLine& line, const BoxRequest& request, std::string& message)
{
    const front::CommandLine& parser = line.parser;
    const bool bandpass = request.kind == BoxKind::Bandpass4 || request.kind == BoxKind::Bandpass6;
    for (const front::Option* chamber : {&line.vr, &line.vf})
        if (!bandpass && parser.IsSet(*chamber))
            return Usage(message, "--" + chamber->names.front()
                                      + " belongs to a bandpass box: add --box bandpass4 or bandpass6");
    for (const front::Option* rear : {&line.fr, &line.rearSb, &line.rearVentDiameter, &line.rearVents})
        if (request.kind != BoxKind::Bandpass6 && parser.IsSet(*rear))
            return Usage(message, "--" + rear->names.front()
                                      + " belongs to the rear chamber of a 6th-order bandpass box: add --box bandpass6");
    const bool radiator = request.kind == BoxKind::PassiveRadiator;
    for (const front::Option* option : {&line.prSd, &line.prCutout, &line.prs, &line.prOn})
        if (!radiator && parser.IsSet(*option))
            return Usage(message, "--" + option->names.front()
                                      + " belongs to a passive-radiator box: add --box passive-radiator");
    if (radiator) {
        if (parser.IsSet(line.prSd) && parser.IsSet(line.prCutout))
            return Usage(message, "give the radiator once: --pr-sd or --pr-cutout");
        if (!parser.IsSet(line.prSd) && !parser.IsSet(line.prCutout))
            return Usage(message, "a passive-radiator box needs the radiator: --pr-sd CM2 or --pr-cutout MM");
    }
    if (bandpass) {
        if (parser.IsSet(line.vb))
            return Usage(message, "a bandpass box takes its chambers as --vr and --vf, not --vb");
        if (parser.IsSet(line.ventOn))
            return Usage(message, "a bandpass box's front chamber vents through the front, its rear chamber's "
                                  "through the back: no --vent-on");
        const bool chambers = request.vr && request.vf && request.fb;
        const bool none = !request.vr && !request.vf && !request.fb;
        if (request.kind == BoxKind::Bandpass4 && !chambers && !(none && request.driver))
            return Usage(message, "a 4th-order bandpass box needs --vr, --vf and --fb (or, with --driver, none of "
                                  "them, for a starting design)");
        if (request.kind == BoxKind::Bandpass6 && !(chambers && request.fr))
            return Usage(message, "a 6th-order bandpass box needs --vr, --fr, --vf and --fb");
        if (parser.IsSet(line.rearSb) && parser.IsSet(line.rearVentDiameter))
            return Usage(message, "give the rear vent once: --rear-sb or --rear-vent-diameter");
    }
    if (request.kind == BoxKind::Closed || radiator) {
        for (const front::Option* vented : {&line.fb, &line.sb, &line.ventDiameter, &line.slot, &line.vents,
                                                 &line.ventWall, &line.ventEnds, &line.ventOn})
            if (parser.IsSet(*vented))
                return Usage(message, "--" + vented->names.front()
                                          + " belongs to a vented box: add --box vented");
        if (!request.vb)
            return Usage(message, std::string(radiator ? "a passive-radiator" : "a closed")
                                      + " box needs its net volume: --vb LITRES");
        return BoxParse::Run;
    }
    if (int(parser.IsSet(line.sb)) + int(parser.IsSet(line.ventDiameter)) + int(parser.IsSet(line.slot)) > 1)
        return Usage(message, "give the vent once: --sb, --vent-diameter or --slot");
    if (request.slot && parser.IsSet(line.vents) && request.vents != 1)
        return Usage(message, "--slot makes one slot vent; --vents counts round vents");
    if (request.slot && parser.IsSet(line.ventWall))
        return Usage(message, "--vent-wall belongs to round vents; a slot is walled with board");
    if (bandpass)
        return BoxParse::Run;
    if (!request.driver && (!request.vb || !request.fb))
        return Usage(message, "a vented box without --driver needs --vb and --fb");
    if (!request.vb && request.fb)
        return Usage(message, "--fb needs --vb: without a volume the bass-reflex design sets both");
    return BoxParse::Run;
}

/// The files to write, each once, each of a kind its name tells.
BoxParse ReadOutputs(const CommandLine& line, BoxRequest& request, std::string& message)
{
    std::set<std::string> seen;
    if (request.layout)
        seen.insert(request.layout->path);
    for (const std::string& path : line.parser.Values(line.output)) {
        const std::optional<BoxFormat> format = FormatOf(path);
        if (!format)
            return Usage(message, "cannot tell what to write to '" + path
                                      + "': name it .csv, .svg, .pdf, .png, .scad or .dxf");
        if (!seen.insert(path).second)
            return Usage(message, "'" + path + "' named twice as output");
        request.outputs.push_back({path, *format});
    }
    return BoxParse::Run;
}

} // namespace

BoxParse ParseBoxOptions(const std::vector<std::string>& arguments, BoxRequest& request, std::string& message)
{
    CommandLine line;
    if (const BoxParse read = ReadArguments(arguments, line, message); read != BoxParse::Run)
        return read;
    for (BoxParse (*step)(const CommandLine&, BoxRequest&, std::string&) : {ReadNumbers, ReadWords, ReadPlacement})
        if (const BoxParse read = step(line, request, message); read != BoxParse::Run)
            return read;
    if (const BoxParse checked = CheckKind(line, request, message); checked != BoxParse::Run)
        return checked;
    return ReadOutputs(line, request, message);
}
