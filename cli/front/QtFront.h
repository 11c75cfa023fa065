#pragma once
// The front's part in Qt's terms, for the programs that read their command line with Qt's
// parser and draw with Qt: the rule for an option given twice, and Qt's own messages.

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

namespace front {

/// The one rule for an option given more than once, the same in every program: an option
/// that takes a value may be given once, unless it is one of those that add up (repeatable,
/// by any of its names); a flag given twice is the flag given. The problem for the first
/// option given a second time on the command line, or nullopt.
std::optional<std::string> RepeatedOption(const QCommandLineParser& parser,
                                          const std::vector<const QCommandLineOption*>& options,
                                          const QStringList& repeatable = {});

/// The option's long name, the one the messages name it by.
std::string LongName(const QCommandLineOption& option);

/// Qt's own remarks (about the invisible screen it draws on, fonts it looked for) are nothing
/// the user can act on: only its critical and fatal messages are said, under the program's
/// name, on standard error.
void QuietQtMessages(const char* program);

} // namespace front
