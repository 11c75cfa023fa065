// The companions' command line read by our parser and by Qt's, which the programs read it
// with before: for every command line, the same error, the same options in the same order,
// the same values and the same plain arguments, in each of the three ways the programs read.
#include "cli/front/CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using front::CommandLine;

/// How a program reads its command line: zunda-db before its command, zunda-db's commands
/// and zunda-studio, zunda-plot and zunda-box.
struct Mode {
    const char* name;
    CommandLine::SingleDash singleDash;
    CommandLine::AfterArgument afterArgument;
};

constexpr Mode modes[] = {
    {"db before the command", CommandLine::SingleDash::Letters, CommandLine::AfterArgument::Argument},
    {"letters", CommandLine::SingleDash::Letters, CommandLine::AfterArgument::Option},
    {"names", CommandLine::SingleDash::Name, CommandLine::AfterArgument::Option},
};

// Values, flags, one-letter and long names, a default, as the programs declare them.
const std::vector<front::Option>& Declared()
{
    static const std::vector<front::Option> options = {
        {{"o", "output"}, "OUT"}, {{"h", "help"}}, {{"V", "version"}}, {{"db"}, "FILE", "data.z20"},
        {{"limits"}},             {{"x"}, "X"},    {{"highpass"}, "F"}, {{"é"}, "VALUE"},
    };
    return options;
}

/// A parser of our own with every option of the table declared.
CommandLine DeclaredLine()
{
    CommandLine line;
    for (const front::Option& option : Declared())
        line.Add(option);
    return line;
}

/// Everything a program can read of a parsed command line, in one text to compare.
template <typename Parser, typename Names, typename Text>
std::string Reading(const Parser& parser, bool parsed, const Names& optionNames, const Names& unknown,
                    const Names& positional, const std::string& error, Text text)
{
    std::ostringstream out;
    out << (parsed ? "parsed" : "refused") << " [" << error << "]\n  names:";
    for (const auto& name : optionNames)
        out << " <" << text(name) << ">";
    out << "\n  unknown:";
    for (const auto& name : unknown)
        out << " <" << text(name) << ">";
    out << "\n  arguments:";
    for (const auto& argument : positional)
        out << " <" << text(argument) << ">";
    for (const front::Option& option : Declared())
        for (const std::string& name : option.names) {
            out << "\n  " << name << (parser.IsSetBy(name) ? " set" : " unset") << " value <"
                << parser.ValueBy(name) << "> values:";
            for (const std::string& value : parser.ValuesBy(name))
                out << " <" << value << ">";
        }
    return out.str();
}

struct Ours {
    CommandLine line;
    bool IsSetBy(const std::string& name) const { return line.IsSet(name); }
    std::string ValueBy(const std::string& name) const { return line.Value(name); }
    std::vector<std::string> ValuesBy(const std::string& name) const { return line.Values(name); }
};

struct Qts {
    QCommandLineParser parser;
    bool IsSetBy(const std::string& name) const { return parser.isSet(QString::fromStdString(name)); }
    std::string ValueBy(const std::string& name) const { return parser.value(QString::fromStdString(name)).toStdString(); }
    std::vector<std::string> ValuesBy(const std::string& name) const
    {
        std::vector<std::string> all;
        for (const QString& value : parser.values(QString::fromStdString(name)))
            all.push_back(value.toStdString());
        return all;
    }
};

std::string OursReading(const Mode& mode, const std::vector<std::string>& arguments)
{
    Ours ours;
    ours.line.SetSingleDash(mode.singleDash);
    ours.line.SetAfterArgument(mode.afterArgument);
    for (const front::Option& option : Declared())
        ours.line.Add(option);
    const bool parsed = ours.line.Parse(arguments);
    return Reading(ours, parsed, ours.line.OptionNames(), ours.line.UnknownOptionNames(),
                   ours.line.PositionalArguments(), ours.line.ErrorText(), [](const std::string& s) { return s; });
}

std::string QtsReading(const Mode& mode, const std::vector<std::string>& arguments)
{
    Qts qts;
    if (mode.singleDash == CommandLine::SingleDash::Name)
        qts.parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    if (mode.afterArgument == CommandLine::AfterArgument::Argument)
        qts.parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    for (const front::Option& option : Declared()) {
        QStringList names;
        for (const std::string& name : option.names)
            names << QString::fromStdString(name);
        qts.parser.addOption(QCommandLineOption(names, QString(), QString::fromStdString(option.valueName),
                                                QString::fromStdString(option.defaultValue)));
    }
    QStringList list;
    for (const std::string& argument : arguments)
        list << QString::fromStdString(argument);
    const bool parsed = qts.parser.parse(list);
    return Reading(qts, parsed, qts.parser.optionNames(), qts.parser.unknownOptionNames(),
                   qts.parser.positionalArguments(), qts.parser.errorText().toStdString(),
                   [](const QString& s) { return s.toStdString(); });
}

std::string Shown(const std::vector<std::string>& arguments)
{
    std::string shown;
    for (const std::string& argument : arguments)
        shown += " '" + argument + "'";
    return shown;
}

// The ways of giving an option the programs meet, and the mistakes: each one alone and
// beside the others.
const std::vector<std::vector<std::string>> cases = {
    {},
    {"--db", "a"},           {"--db=a"},           {"--db="},             {"--db", ""},
    {"--db"},                {"--limits", "--db"}, {"--db", "--help"},    {"--db", "--", "x"},
    {"--db=a=b"},            {"-o", "f"},          {"-of"},               {"-o=f"},
    {"-o="},                 {"-o"},               {"-ho"},               {"-oh", "x"},
    {"-hV"},                 {"-hVq"},             {"-h=1"},              {"-hV=1"},
    {"-qh=1"},               {"-hq=1"},            {"-q=1"},              {"-=1"},
    {"-h-"},                 {"-"},                {""},                  {"--"},
    {"--", "-h", "--db"},    {"--", "--", "--"},   {"a", "--", "b", "--"}, {"a", "--db", "b", "c"},
    {"-h", "a", "--frob"},   {"--frob", "a"},      {"---x"},              {"--=x"},
    {"--frob"},              {"--a", "--b"},       {"--a", "--a", "-q"},  {"--frob=3"},
    {"--limits=1"},          {"--limits="},        {"--limits=1", "--frob"}, {"--frob", "--limits=1"},
    {"--limits=1", "-h=2"},  {"--limits=1", "--db"}, {"--frob", "--limits=1", "--db"},
    {"--db", "x", "--frob"}, {"-db", "x"},         {"-db=x"},             {"-db"},
    {"-output=3"},           {"-limits=4", "-frob"}, {"-x1", "-x=2", "--x", "3"},
    {"--o", "x"},            {"--ou", "x"},        {"--LIMITS"},          {"--db x"},
    {"-é", "v"},             {"-éé"},              {"--é=1"},
    {"--highpass", "1", "--highpass=2", "--highpass"},
    {"-h", "--h", "--help", "-V", "--version"},
};

const std::vector<std::string> alphabet = {
    "--db", "--db=a", "--db=", "-o", "-of", "-o=f", "--output", "--output=x", "-output", "-h",
    "-hV", "-hq", "-q", "--frob", "--frob=1", "--limits", "--limits=1", "-limits", "-x", "-x1",
    "--", "-", "", "word", "a=b", "---x", "--=x", "-=", "-h=1", "-ho", "-db", "-é", "--help",
    "-V", "--highpass=2", "--highpass", "-q=h", "-q=o", "-=h", "-hV=", "-x=", "-hx",
};

TEST(CommandLineTest, ReadsEveryCommandLineAsQtsParserDid)
{
    for (const Mode& mode : modes)
        for (std::vector<std::string> arguments : cases) {
            arguments.insert(arguments.begin(), "program");
            EXPECT_EQ(OursReading(mode, arguments), QtsReading(mode, arguments)) << mode.name << ":" << Shown(arguments);
        }
}

TEST(CommandLineTest, ReadsRandomCommandLinesAsQtsParserDid)
{
    std::mt19937 random(20270102);
    std::uniform_int_distribution<std::size_t> length(0, 6);
    std::uniform_int_distribution<std::size_t> token(0, alphabet.size() - 1);
    int differing = 0;
    for (int run = 0; run < 4000 && differing < 5; ++run) {
        std::vector<std::string> arguments = {"program"};
        for (std::size_t n = length(random); n > 0; --n)
            arguments.push_back(alphabet[token(random)]);
        for (const Mode& mode : modes) {
            const std::string ours = OursReading(mode, arguments);
            const std::string qts = QtsReading(mode, arguments);
            EXPECT_EQ(ours, qts) << mode.name << ":" << Shown(arguments);
            differing += ours != qts;
        }
    }
}

// Every run of letters, "=" and dashes behind one dash, up to four long, alone and with an
// argument behind it: where a value starts and which flag is given one it does not take.
TEST(CommandLineTest, ReadsEveryShortRunAsQtsParserDid)
{
    const std::string letters = "ho=Vq-";
    std::vector<std::string> runs = {""};
    for (std::size_t length = 1, from = 0; length <= 4; ++length) {
        const std::size_t to = runs.size();
        for (std::size_t i = from; i < to; ++i)
            for (char letter : letters)
                runs.push_back(runs[i] + letter);
        from = to;
    }
    int differing = 0;
    for (const std::string& run : runs)
        for (const std::vector<std::string>& arguments :
             {std::vector<std::string>{"program", "-" + run}, std::vector<std::string>{"program", "-" + run, "n"}})
            for (const Mode& mode : modes) {
                const std::string ours = OursReading(mode, arguments);
                const std::string qts = QtsReading(mode, arguments);
                if (differing < 5) {
                    EXPECT_EQ(ours, qts) << mode.name << ":" << Shown(arguments);
                }
                differing += ours != qts;
            }
    EXPECT_EQ(differing, 0);
}

// The words of each mistake, as the programs print them.
TEST(CommandLineTest, NamesEachMistakeInItsOwnWords)
{
    const struct {
        std::vector<std::string> arguments;
        const char* error;
    } rows[] = {
        {{"--frob"}, "Unknown option 'frob'."},
        {{"--a", "-q", "--b=1"}, "Unknown options: a, q, b."},
        {{"--frob", "--db"}, "Missing value after '--db'."},
        {{"-ho"}, "Missing value after '-ho'."},
        {{"--limits=1", "--frob"}, "Unexpected value after '--limits'."},
        {{"--limits=1", "-hV=2"}, "Unexpected value after '-hV'."},
        {{"--db", "a", "x"}, ""},
        // A letter beyond the first 65536 is one letter, named as given (Qt's parser split it
        // in two halves it named "?"), and bytes that are no UTF-8 are named as they came.
        {{"-h\xF0\x9F\x98\x80"}, "Unknown option '\xF0\x9F\x98\x80'."},
        {{"--caf\xE9", "-\xE9"}, "Unknown options: caf\xE9, \xE9."},
    };
    for (const auto& row : rows) {
        std::vector<std::string> arguments = row.arguments;
        arguments.insert(arguments.begin(), "program");
        CommandLine line = DeclaredLine();
        EXPECT_EQ(line.Parse(arguments), std::string(row.error).empty()) << Shown(arguments);
        EXPECT_EQ(line.ErrorText(), row.error) << Shown(arguments);
    }
}

// A value option may come once, whichever of its names gives it, unless it adds up.
TEST(CommandLineTest, AnOptionGivenTwiceIsFoundByAnyOfItsNames)
{
    const struct {
        std::vector<std::string> arguments;
        const char* problem; ///< empty: none
    } rows[] = {
        {{"-o", "a", "--output", "b"}, "--output given twice"},
        {{"--db=a", "-x", "1", "--db", "b"}, "--db given twice"},
        {{"-h", "--help", "-hh", "--limits", "--limits"}, ""},
        {{"--highpass=1", "--highpass=2", "-x", "1"}, ""},
        {{"-x1", "--highpass=1", "-x2", "-o", "a", "-oa"}, "--x given twice"},
    };
    const std::string_view adding[] = {"highpass"};
    for (const auto& row : rows) {
        std::vector<std::string> arguments = row.arguments;
        arguments.insert(arguments.begin(), "program");
        CommandLine line = DeclaredLine();
        ASSERT_TRUE(line.Parse(arguments)) << line.ErrorText();
        EXPECT_EQ(front::RepeatedOption(line, adding).value_or(""), row.problem) << Shown(arguments);
    }
}

} // namespace
