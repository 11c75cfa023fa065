#include "cli/box/BoxOptions.h"

#include "cli/front/Front.h"
#include "cli/front/QtFront.h"
#include "core/StrictNumber.h"

#include <QCommandLineParser>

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

std::optional<BoxFormat> FormatOf(const QString& path)
{
    const QString lower = path.toLower();
    struct Named {
        const char* extension;
        BoxFormat format;
    };
    static constexpr Named formats[] = {{".csv", BoxFormat::Csv}, {".svg", BoxFormat::Svg},
                                        {".pdf", BoxFormat::Pdf}, {".png", BoxFormat::Png},
                                        {".scad", BoxFormat::Scad}, {".dxf", BoxFormat::Dxf}};
    for (const Named& named : formats) {
        const QLatin1String extension(named.extension);
        if (lower.endsWith(extension) && lower.size() > extension.size())
            return named.format;
    }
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

QCommandLineOption Valued(const char* name, const char* value)
{
    return QCommandLineOption(QString::fromLatin1(name), {}, QString::fromLatin1(value));
}

/// The command line as Qt's parser reads it, with every option zunda-box takes.
struct CommandLine {
    QCommandLineParser parser;
    const QCommandLineOption db = Valued("db", "FILE"), driver = Valued("driver", "NAME"),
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
    const QCommandLineOption output{QStringList{QStringLiteral("o"), QStringLiteral("output")}, {},
                                    QStringLiteral("FILE")};
    const QCommandLineOption help{QStringList{QStringLiteral("h"), QStringLiteral("help")}};
    const QCommandLineOption version{QStringList{QStringLiteral("V"), QStringLiteral("version")}};
    const std::vector<const QCommandLineOption*> singles = {
        &db, &driver, &box, &vb, &fb, &sb, &ventDiameter, &slot, &vents, &ventWall, &wall, &ratio,
        &ratioOf, &width, &height, &depth, &cutout, &displacement, &margin, &bracing, &joinery,
        &ventEnds, &ventOn, &frontWall, &drivers, &driverOffset, &driverDepth, &kerf, &sheet, &layout,
        &vr, &vf, &fr, &rearSb, &rearVentDiameter, &rearVents, &prSd, &prCutout, &prs, &prOn};

    CommandLine()
    {
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        for (const QCommandLineOption* option : singles)
            parser.addOption(*option);
        parser.addOptions({output, help, version});
    }
};

/// Reads the arguments; Run when they are to be looked at further, otherwise help, version or
/// a usage error with its message.
BoxParse ReadArguments(const QStringList& arguments, CommandLine& line, std::string& message)
{
    QCommandLineParser& parser = line.parser;
    if (!parser.parse(arguments))
        return Usage(message, parser.errorText().toStdString());
    if (parser.isSet(line.help)) {
        message = helpText;
        return BoxParse::Help;
    }
    if (parser.isSet(line.version)) {
        message = front::VersionText("zunda-box");
        return BoxParse::Version;
    }
    std::vector<const QCommandLineOption*> withValues = line.singles;
    withValues.push_back(&line.output);
    if (const std::optional<std::string> twice = front::RepeatedOption(parser, withValues, {QStringLiteral("output")}))
        return Usage(message, *twice);
    if (!parser.positionalArguments().isEmpty())
        return Usage(message, "unexpected argument '" + parser.positionalArguments().front().toStdString() + "'");
    return BoxParse::Run;
}

/// The options that take a plain number: volumes, tuning, vent and carpentry sizes.
BoxParse ReadNumbers(const CommandLine& line, BoxRequest& request, std::string& message)
{
    const QCommandLineParser& parser = line.parser;
    // A number of an option: positive, or with zeroAllowed at least 0. The first problem
    // stops the reading; it is told once all are past.
    std::string problem;
    const auto number = [&](const QCommandLineOption& option, bool zeroAllowed,
                            const char* unit) -> std::optional<double> {
        if (!parser.isSet(option) || !problem.empty())
            return std::nullopt;
        const std::string text = parser.value(option).toStdString();
        const std::optional<double> value = Number(text);
        if (!value || *value < 0 || (*value == 0 && !zeroAllowed))
            problem = "--" + option.names().front().toStdString() + " takes "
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
    const QCommandLineParser& parser = line.parser;
    BoxInput& input = request.input;
    if (parser.isSet(line.db))
        request.db = parser.value(line.db).toStdString();
    if (parser.isSet(line.driver))
        request.driver = parser.value(line.driver).toStdString();
    if (parser.isSet(line.box)) {
        const QString kind = parser.value(line.box);
        if (kind == QLatin1String("closed"))
            request.kind = BoxKind::Closed;
        else if (kind == QLatin1String("vented"))
            request.kind = BoxKind::Vented;
        else if (kind == QLatin1String("bandpass4"))
            request.kind = BoxKind::Bandpass4;
        else if (kind == QLatin1String("bandpass6"))
            request.kind = BoxKind::Bandpass6;
        else if (kind == QLatin1String("passive-radiator"))
            request.kind = BoxKind::PassiveRadiator;
        else
            return Usage(message, "--box takes closed, vented, passive-radiator, bandpass4 or bandpass6, not '"
                                      + kind.toStdString() + "'");
    }
    if (parser.isSet(line.rearVents)) {
        const std::string text = parser.value(line.rearVents).toStdString();
        int count = 0;
        if (!ReadNumber(text, count) || count < 1)
            return Usage(message, "--rear-vents takes a whole number of 1 or more, not '" + text + "'");
        request.rearVents = count;
    }
    if (parser.isSet(line.prs)) {
        const std::string text = parser.value(line.prs).toStdString();
        int count = 0;
        if (!ReadNumber(text, count) || count < 1 || count > 16)
            return Usage(message, "--prs takes a whole number from 1 to 16, not '" + text + "'");
        input.radiators = count;
    }
    if (parser.isSet(line.prOn)) {
        const QString panel = parser.value(line.prOn);
        if (panel != QLatin1String("front") && panel != QLatin1String("back"))
            return Usage(message, "--pr-on takes front or back, not '" + panel.toStdString() + "'");
        input.radiatorOnBack = panel == QLatin1String("back");
    }
    if (parser.isSet(line.vents)) {
        const std::string text = parser.value(line.vents).toStdString();
        int count = 0;
        if (!ReadNumber(text, count) || count < 1)
            return Usage(message, "--vents takes a whole number of 1 or more, not '" + text + "'");
        request.vents = count;
    }
    if (parser.isSet(line.slot)) {
        std::array<double, 2> sizes{};
        if (!ParsePair(parser.value(line.slot).toStdString(), sizes))
            return Usage(message, "--slot takes WIDTHxHEIGHT in mm, two positive numbers, not '"
                                      + parser.value(line.slot).toStdString() + "'");
        request.slot = sizes;
    }
    if (parser.isSet(line.ratio) && !ParseRatio(parser.value(line.ratio).toStdString(), input.ratio))
        return Usage(message, "--ratio takes three positive numbers W:H:D, not '"
                                  + parser.value(line.ratio).toStdString() + "'");
    if (parser.isSet(line.ratioOf)) {
        const QString which = parser.value(line.ratioOf);
        if (which != QLatin1String("inner") && which != QLatin1String("outer"))
            return Usage(message, "--ratio-of takes inner or outer, not '" + which.toStdString() + "'");
        input.outerRatio = which == QLatin1String("outer");
    }
    if (parser.isSet(line.joinery)) {
        const QString rule = parser.value(line.joinery);
        if (rule == QLatin1String("front"))
            input.joinery = Joinery::FrontOver;
        else if (rule == QLatin1String("sides"))
            input.joinery = Joinery::SidesOver;
        else
            return Usage(message, "--joinery takes front or sides, not '" + rule.toStdString() + "'");
    }
    if (parser.isSet(line.bracing)) {
        std::string text = parser.value(line.bracing).toStdString();
        const bool share = !text.empty() && text.back() == '%';
        if (share)
            text.pop_back();
        const std::optional<double> value = Number(text);
        if (!value || *value < 0 || (share && *value >= 100))
            return Usage(message, "--bracing takes litres, or a share below 100 % such as 5%, not '"
                                      + parser.value(line.bracing).toStdString() + "'");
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
    const QCommandLineParser& parser = line.parser;
    BoxInput& input = request.input;
    if (parser.isSet(line.ventEnds)
        && !sim::VentEndsByName(parser.value(line.ventEnds).toStdString().c_str(), request.ventEnds))
        return Usage(message, "--vent-ends takes zunda, flanged, flanged-free or free, not '"
                                  + parser.value(line.ventEnds).toStdString() + "'");
    if (parser.isSet(line.ventOn)) {
        const QString panel = parser.value(line.ventOn);
        if (panel != QLatin1String("front") && panel != QLatin1String("back"))
            return Usage(message, "--vent-on takes front or back, not '" + panel.toStdString() + "'");
        input.vent.onBack = panel == QLatin1String("back");
    }
    if (parser.isSet(line.drivers)) {
        const std::string text = parser.value(line.drivers).toStdString();
        int count = 0;
        if (!ReadNumber(text, count) || count < 1 || count > 16)
            return Usage(message, "--drivers takes a whole number from 1 to 16, not '" + text + "'");
        input.drivers = count;
    }
    if (parser.isSet(line.driverOffset)) {
        const std::string text = parser.value(line.driverOffset).toStdString();
        const std::size_t colon = text.find(':');
        const std::optional<double> x = Number(text.substr(0, colon));
        const std::optional<double> y = colon == std::string::npos ? 0.0 : Number(text.substr(colon + 1));
        if (!x || !y || *y < 0)
            return Usage(message, "--driver-offset takes X or X:Y in mm, Y not below 0, not '" + text + "'");
        input.driverOffset = {*x, *y};
    }
    if (parser.isSet(line.sheet)) {
        std::array<double, 2> sizes{};
        if (!ParsePair(parser.value(line.sheet).toStdString(), sizes))
            return Usage(message, "--sheet takes WIDTHxHEIGHT in mm, two positive numbers, not '"
                                      + parser.value(line.sheet).toStdString() + "'");
        request.sheet = sizes;
    }
    if (parser.isSet(line.layout)) {
        const std::optional<BoxFormat> format = FormatOf(parser.value(line.layout));
        if (!request.sheet)
            return Usage(message, "--layout draws the sheets of --sheet: give --sheet WxH");
        if (!format || (*format != BoxFormat::Svg && *format != BoxFormat::Pdf && *format != BoxFormat::Png))
            return Usage(message, "--layout writes a drawing: name it .svg, .pdf or .png, not '"
                                      + parser.value(line.layout).toStdString() + "'");
        request.layout = BoxOutput{parser.value(line.layout).toStdString(), *format};
    }
    return BoxParse::Run;
}

/// What belongs to a vented box only, and the one way of giving the vent.
BoxParse CheckKind(const CommandLine& line, const BoxRequest& request, std::string& message)
{
    const QCommandLineParser& parser = line.parser;
    const bool bandpass = request.kind == BoxKind::Bandpass4 || request.kind == BoxKind::Bandpass6;
    for (const QCommandLineOption* chamber : {&line.vr, &line.vf})
        if (!bandpass && parser.isSet(*chamber))
            return Usage(message, "--" + chamber->names().front().toStdString()
                                      + " belongs to a bandpass box: add --box bandpass4 or bandpass6");
    for (const QCommandLineOption* rear : {&line.fr, &line.rearSb, &line.rearVentDiameter, &line.rearVents})
        if (request.kind != BoxKind::Bandpass6 && parser.isSet(*rear))
            return Usage(message, "--" + rear->names().front().toStdString()
                                      + " belongs to the rear chamber of a 6th-order bandpass box: add --box bandpass6");
    const bool radiator = request.kind == BoxKind::PassiveRadiator;
    for (const QCommandLineOption* option : {&line.prSd, &line.prCutout, &line.prs, &line.prOn})
        if (!radiator && parser.isSet(*option))
            return Usage(message, "--" + option->names().front().toStdString()
                                      + " belongs to a passive-radiator box: add --box passive-radiator");
    if (radiator) {
        if (parser.isSet(line.prSd) && parser.isSet(line.prCutout))
            return Usage(message, "give the radiator once: --pr-sd or --pr-cutout");
        if (!parser.isSet(line.prSd) && !parser.isSet(line.prCutout))
            return Usage(message, "a passive-radiator box needs the radiator: --pr-sd CM2 or --pr-cutout MM");
    }
    if (bandpass) {
        if (parser.isSet(line.vb))
            return Usage(message, "a bandpass box takes its chambers as --vr and --vf, not --vb");
        if (parser.isSet(line.ventOn))
            return Usage(message, "a bandpass box's front chamber vents through the front, its rear chamber's "
                                  "through the back: no --vent-on");
        const bool chambers = request.vr && request.vf && request.fb;
        const bool none = !request.vr && !request.vf && !request.fb;
        if (request.kind == BoxKind::Bandpass4 && !chambers && !(none && request.driver))
            return Usage(message, "a 4th-order bandpass box needs --vr, --vf and --fb (or, with --driver, none of "
                                  "them, for a starting design)");
        if (request.kind == BoxKind::Bandpass6 && !(chambers && request.fr))
            return Usage(message, "a 6th-order bandpass box needs --vr, --fr, --vf and --fb");
        if (parser.isSet(line.rearSb) && parser.isSet(line.rearVentDiameter))
            return Usage(message, "give the rear vent once: --rear-sb or --rear-vent-diameter");
    }
    if (request.kind == BoxKind::Closed || radiator) {
        for (const QCommandLineOption* vented : {&line.fb, &line.sb, &line.ventDiameter, &line.slot, &line.vents,
                                                 &line.ventWall, &line.ventEnds, &line.ventOn})
            if (parser.isSet(*vented))
                return Usage(message, "--" + vented->names().front().toStdString()
                                          + " belongs to a vented box: add --box vented");
        if (!request.vb)
            return Usage(message, std::string(radiator ? "a passive-radiator" : "a closed")
                                      + " box needs its net volume: --vb LITRES");
        return BoxParse::Run;
    }
    if (int(parser.isSet(line.sb)) + int(parser.isSet(line.ventDiameter)) + int(parser.isSet(line.slot)) > 1)
        return Usage(message, "give the vent once: --sb, --vent-diameter or --slot");
    if (request.slot && parser.isSet(line.vents) && request.vents != 1)
        return Usage(message, "--slot makes one slot vent; --vents counts round vents");
    if (request.slot && parser.isSet(line.ventWall))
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
    std::set<QString> seen;
    if (request.layout)
        seen.insert(QString::fromStdString(request.layout->path));
    for (const QString& path : line.parser.values(line.output)) {
        const std::optional<BoxFormat> format = FormatOf(path);
        if (!format)
            return Usage(message, "cannot tell what to write to '" + path.toStdString()
                                      + "': name it .csv, .svg, .pdf, .png, .scad or .dxf");
        if (!seen.insert(path).second)
            return Usage(message, "'" + path.toStdString() + "' named twice as output");
        request.outputs.push_back({path.toStdString(), *format});
    }
    return BoxParse::Run;
}

} // namespace

BoxParse ParseBoxOptions(const QStringList& arguments, BoxRequest& request, std::string& message)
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
