#include "cli/front/QtFront.h"

#include "cli/front/Front.h"

#include <QString>
#include <QtGlobal>

#include <iostream>
#include <map>

namespace front {

std::string LongName(const QCommandLineOption& option)
{
    QString longest;
    for (const QString& name : option.names())
        if (name.size() > longest.size())
            longest = name;
    return longest.toStdString();
}

std::optional<std::string> RepeatedOption(const QCommandLineParser& parser,
                                          const std::vector<const QCommandLineOption*>& options,
                                          const QStringList& repeatable)
{
    std::map<QString, const QCommandLineOption*> byName;
    for (const QCommandLineOption* option : options) {
        if (option->valueName().isEmpty())
            continue;
        bool adds = false;
        for (const QString& name : option->names())
            adds = adds || repeatable.contains(name);
        if (adds)
            continue;
        for (const QString& name : option->names())
            byName[name] = option;
    }
    // The names in the order of the command line, each as often as it was given.
    std::map<const QCommandLineOption*, int> seen;
    for (const QString& name : parser.optionNames()) {
        const auto found = byName.find(name);
        if (found != byName.end() && ++seen[found->second] == 2)
            return GivenTwice(LongName(*found->second));
    }
    return std::nullopt;
}

namespace {

const char* programName = "zunda";

void Quiet(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::cerr << programName << ": " << text.toStdString() << "\n";
}

} // namespace

void QuietQtMessages(const char* program)
{
    programName = program;
    qInstallMessageHandler(Quiet);
}

} // namespace front
