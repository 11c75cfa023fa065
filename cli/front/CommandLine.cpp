#include "cli/front/CommandLine.h"

#include "cli/front/Front.h"

#include <map>
#include <utility>

namespace front {

Option::Option(std::vector<std::string> names_, std::string valueName_, std::string defaultValue_)
    : names(std::move(names_)), valueName(std::move(valueName_)), defaultValue(std::move(defaultValue_))
{
}

namespace {

// The length of the character that starts at text[at]: a letter of "-hé" is a character,
// not a byte. A byte that starts no well-formed UTF-8 sequence is a character of its own.
std::size_t CharacterLength(std::string_view text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    if (at + length > text.size())
        return 1;
    for (std::size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[at + i]) >> 6) != 0x2)
            return 1;
    return length;
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

} // namespace

void CommandLine::Add(const Option& option) { options.push_back(option); }

int CommandLine::Find(std::string_view name) const
{
    for (std::size_t i = 0; i < options.size(); ++i)
        for (const std::string& known : options[i].names)
            if (known == name)
                return int(i);
    return -1;
}

void CommandLine::Given(int option, const std::string& name)
{
    set[std::size_t(option)] = true;
    given.push_back(name);
}

// "--NAME", "--NAME=VALUE" (or with one dash, where a name may be a word).
void CommandLine::ReadNamed(std::span<const std::string> arguments, std::size_t& at, std::size_t dashes)
{
    const std::string& argument = arguments[at];
    const std::string_view body = std::string_view(argument).substr(dashes);
    const std::size_t equals = body.find('=');
    const std::string name(body.substr(0, equals));
    const int option = Find(name);
    if (option < 0) {
        unknown.push_back(name);
        return;
    }
    Given(option, name);
    const bool inline_ = equals != std::string_view::npos;
    if (!options[std::size_t(option)].TakesValue()) {
        if (inline_)
            error = "Unexpected value after " + Quoted(std::string_view(argument).substr(0, dashes + equals)) + ".";
        return;
    }
    if (inline_)
        values[std::size_t(option)].emplace_back(body.substr(equals + 1));
    else if (at + 1 < arguments.size())
        values[std::size_t(option)].push_back(arguments[++at]);
    else
        error = "Missing value after " + Quoted(argument) + ".";
}

// "-hV": one letter an option. A letter that takes a value takes the rest of the argument
// (after an "=" right behind the letter), and the last letter, with nothing behind it, takes
// what follows the argument's first "=", or else the next argument. A flag right before an
// "=", or last with an "=" before it, is given a value it does not take, and the mistake is
// named by the argument up to its first "=".
void CommandLine::ReadLetters(std::span<const std::string> arguments, std::size_t& at)
{
    const std::string& argument = arguments[at];
    const std::size_t equals = argument.find('=');
    for (std::size_t from = 1; from < argument.size();) {
        const std::size_t next = from + CharacterLength(argument, from);
        const std::string letter = argument.substr(from, next - from);
        const int option = Find(letter);
        if (option < 0) {
            unknown.push_back(letter);
            from = next;
            continue;
        }
        Given(option, letter);
        const bool takesValue = options[std::size_t(option)].TakesValue();
        if (next < argument.size()) {
            const bool assigned = argument[next] == '=';
            if (takesValue)
                values[std::size_t(option)].push_back(argument.substr(assigned ? next + 1 : next));
            else if (assigned)
                error = "Unexpected value after " + Quoted(std::string_view(argument).substr(0, equals)) + ".";
            if (takesValue || assigned)
                return;
            from = next;
            continue;
        }
        if (!takesValue) {
            if (equals != std::string::npos)
                error = "Unexpected value after " + Quoted(std::string_view(argument).substr(0, equals)) + ".";
        } else if (equals != std::string::npos) {
            values[std::size_t(option)].push_back(argument.substr(equals + 1));
        } else if (at + 1 < arguments.size()) {
            values[std::size_t(option)].push_back(arguments[++at]);
        } else {
            error = "Missing value after " + Quoted(argument) + ".";
        }
        return;
    }
}

bool CommandLine::Parse(std::span<const std::string> arguments)
{
    values.assign(options.size(), {});
    set.assign(options.size(), false);
    given.clear();
    unknown.clear();
    positional.clear();
    error.clear();
    // After "--", or after the first plain argument when those end the options; "-" is a
    // plain argument that ends nothing.
    bool onlyArguments = false;
    for (std::size_t at = 1; at < arguments.size(); ++at) {
        const std::string& argument = arguments[at];
        if (onlyArguments) {
            positional.push_back(argument);
        } else if (argument == "-") {
            positional.push_back(argument);
        } else if (argument == "--") {
            onlyArguments = true;
        } else if (argument.starts_with("--")) {
            ReadNamed(arguments, at, 2);
        } else if (argument.starts_with('-')) {
            if (singleDash == SingleDash::Name)
                ReadNamed(arguments, at, 1);
            else
                ReadLetters(arguments, at);
        } else {
            positional.push_back(argument);
            onlyArguments = afterArgument == AfterArgument::Argument;
        }
    }
    if (error.empty() && unknown.size() == 1)
        error = "Unknown option " + Quoted(unknown.front()) + ".";
    if (error.empty() && unknown.size() > 1) {
        error = "Unknown options: ";
        for (std::size_t i = 0; i < unknown.size(); ++i)
            error += (i ? ", " : "") + unknown[i];
        error += ".";
    }
    return error.empty();
}

bool CommandLine::IsSet(std::string_view name) const
{
    const int option = Find(name);
    return option >= 0 && std::size_t(option) < set.size() && set[std::size_t(option)];
}

std::string CommandLine::Value(std::string_view name) const
{
    const std::vector<std::string> all = Values(name);
    return all.empty() ? std::string() : all.back();
}

std::vector<std::string> CommandLine::Values(std::string_view name) const
{
    const int option = Find(name);
    if (option < 0)
        return {};
    if (std::size_t(option) < values.size() && !values[std::size_t(option)].empty())
        return values[std::size_t(option)];
    const Option& declared = options[std::size_t(option)];
    if (declared.defaultValue.empty())
        return {};
    return {declared.defaultValue};
}

std::string LongName(const Option& option)
{
    std::string longest;
    for (const std::string& name : option.names)
        if (name.size() > longest.size())
            longest = name;
    return longest;
}

std::optional<std::string> RepeatedOption(const CommandLine& line, std::span<const std::string_view> repeatable)
{
    std::map<std::string, const Option*, std::less<>> byName;
    for (const Option& option : line.Options()) {
        if (!option.TakesValue())
            continue;
        bool adds = false;
        for (const std::string& name : option.names)
            for (std::string_view adding : repeatable)
                adds = adds || name == adding;
        if (adds)
            continue;
        for (const std::string& name : option.names)
            byName[name] = &option;
    }
    // The names in the order of the command line, each as often as it was given.
    std::map<const Option*, int> seen;
    for (const std::string& name : line.OptionNames()) {
        const auto found = byName.find(name);
        if (found != byName.end() && ++seen[found->second] == 2)
            return GivenTwice(LongName(*found->second));
    }
    return std::nullopt;
}

} // namespace front
