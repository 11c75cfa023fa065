#pragma once
// The companions' command line: options declared by their names, read from the arguments
// the way the programs have always read them, with the same words for every mistake.
//
// An argument "--NAME" or "--NAME=VALUE" is an option by a name of any length. A single dash
// starts either a run of one-letter options ("-hV", "-oFILE", "-o=FILE") or, for a program
// that asks for it, one option by a name of any length ("-db FILE"). "--" ends the options;
// "-" alone and an empty argument are plain arguments. An option that takes a value takes the
// text after "=", or else the next argument whatever it is, or else is missing its value.
//
// Every mistake is remembered, the reading goes on to the end, and the last one is the error;
// unknown options are the error only when there is no other, named all at once.
//
// The arguments are the bytes the system hands over: a file name that is no UTF-8 stays the
// name of its file, and a letter of "-hé" is the character, not its first byte.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace front {

/// An option of a program: its names without dashes ({"o", "output"}), the name of its value
/// (empty for a flag, which takes none) and what Value() gives when it is not on the command line.
struct Option {
    std::vector<std::string> names;
    std::string valueName;
    std::string defaultValue;

    Option(std::vector<std::string> names, std::string valueName = {}, std::string defaultValue = {});

    bool TakesValue() const { return !valueName.empty(); }
};

class CommandLine {
public:
    /// What a single dash with several letters behind it is.
    enum class SingleDash {
        Letters, ///< "-hV" is -h and -V
        Name,    ///< "-db" is the option db
    };
    /// What an option after the first plain argument is.
    enum class AfterArgument {
        Option,   ///< still an option: "list --sort fs"
        Argument, ///< a plain argument like the first: "COMMAND --its-own-option"
    };

    void SetSingleDash(SingleDash mode) { singleDash = mode; }
    void SetAfterArgument(AfterArgument mode) { afterArgument = mode; }
    void Add(const Option& option);

    /// Reads arguments, the program's name first. False on a mistake, which ErrorText() tells
    /// in a sentence with its full stop.
    bool Parse(std::span<const std::string> arguments);
    const std::string& ErrorText() const { return error; }

    /// Whether the option was given, by any of its names.
    bool IsSet(std::string_view name) const;
    bool IsSet(const Option& option) const { return IsSet(option.names.front()); }
    /// The last value given, or the option's default.
    std::string Value(std::string_view name) const;
    std::string Value(const Option& option) const { return Value(option.names.front()); }
    /// Every value given, in the order of the command line, or the default if none was.
    std::vector<std::string> Values(std::string_view name) const;
    std::vector<std::string> Values(const Option& option) const { return Values(option.names.front()); }

    /// The names of the options given, as they were given and in the order of the command
    /// line, once for each time.
    const std::vector<std::string>& OptionNames() const { return given; }
    const std::vector<std::string>& UnknownOptionNames() const { return unknown; }
    const std::vector<std::string>& PositionalArguments() const { return positional; }

    /// Every option added, in the order of adding.
    std::span<const Option> Options() const { return options; }

private:
    /// The option of a name, or -1.
    int Find(std::string_view name) const;
    void ReadNamed(std::span<const std::string> arguments, std::size_t& at, std::size_t dashes);
    void ReadLetters(std::span<const std::string> arguments, std::size_t& at);
    void Given(int option, const std::string& name);

    SingleDash singleDash = SingleDash::Letters;
    AfterArgument afterArgument = AfterArgument::Option;
    std::vector<Option> options;
    std::vector<std::vector<std::string>> values; ///< by option, as given
    std::vector<bool> set;                        ///< by option
    std::vector<std::string> given;
    std::vector<std::string> unknown;
    std::vector<std::string> positional;
    std::string error;
};

/// The option's long name, the one the messages name it by.
std::string LongName(const Option& option);

/// The one rule for an option given more than once, the same in every program: an option
/// that takes a value may be given once, unless it is one of those that add up (repeatable,
/// by any of its names); a flag given twice is the flag given. The problem for the first
/// option given a second time on the command line, or nullopt.
std::optional<std::string> RepeatedOption(const CommandLine& line, std::span<const std::string_view> repeatable = {});

} // namespace front
