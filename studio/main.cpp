// zunda-studio: the design engine of Zunda in a window of its own.

#include "cli/front/CommandLine.h"
#include "cli/front/Front.h"
#include "cli/front/QtMessages.h"
#include "studio/DriverStore.h"
#include "studio/StudioTranslation.h"
#include "studio/StudioWindow.h"

#include <QApplication>
#include <QIcon>

#include <iostream>
#include <string>
#include <vector>

// Turns the command line into a running window in stages, each of which can end the program with
// its own exit code. Usage errors, help and version are settled first, then the driver database is
// opened, and only then are the Qt application, the translations and the window built. A project
// named on the command line is loaded last, before the window shows.
int main(int argc, char** argv)
{
    // The command line is read before any window exists, so that --help and a usage error
    // need no screen.
    front::CommandLine parser;
    const front::Option db({"db"}, "FILE", "data.z20");
    const front::Option help({"h", "help"});
    const front::Option version({"V", "version"});
    for (const front::Option* option : {&db, &help, &version})
        parser.Add(*option);
    if (!parser.Parse(std::vector<std::string>(argv, argv + argc))) {
        std::cerr << front::UsageText("zunda-studio", parser.ErrorText());
        return front::exitUsage;
    }
    if (const auto twice = front::RepeatedOption(parser)) {
        std::cerr << front::UsageText("zunda-studio", *twice);
        return front::exitUsage;
    }
    // Tested ahead of help, so "--help a b" is a usage error and prints no help.
    if (parser.PositionalArguments().size() > 1) {
        std::cerr << front::UsageText("zunda-studio", "at most one project");
        return front::exitUsage;
    }
    if (parser.IsSet(help)) {
        std::cout << "Usage: zunda-studio [--db FILE] [PROJECT]\n"
                     "The design engine of Zunda in a window: drivers, boxes and their graphs.\n\n"
                     "  --db FILE      the driver database (default ./data.z20)\n"
                     "  -h, --help     show this help and exit\n"
                     "  -V, --version  show the version and exit\n";
        return front::exitDone;
    }
    if (parser.IsSet(version)) {
        std::cout << front::VersionText("zunda-studio");
        return front::exitDone;
    }
    DriverStore store;
    std::string error;
    // Without --db this is data.z20 in the working directory. A database that fails to open is
    // reported before Qt needs a screen.
    if (!store.Open(parser.Value(db), error)) {
        std::cerr << "zunda-studio: " << error << "\n";
        return front::exitFailed;
    }

    // Qt's remarks about the platform are nothing the user can act on.
    front::QuietQtMessages("zunda-studio");
    QApplication app(argc, argv);
    // Set before the window is built, because a default-constructed QSettings finds its storage by
    // these names.
    QCoreApplication::setOrganizationName(QStringLiteral("zunda"));
    QCoreApplication::setApplicationName(QStringLiteral("zunda-studio"));
    QCoreApplication::setApplicationVersion(QString::fromUtf8(front::Version().data(), qsizetype(front::Version().size())));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Zunda Studio"));
    QGuiApplication::setDesktopFileName(QStringLiteral("cz.zunda.ZundaStudio"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/cz.zunda.ZundaStudio.svg")));
    StudioTranslators translators;
    // Must precede the window, or texts translated while it is constructed would stay
    // untranslated.
    translators.Install(QLocale());
    // The window keeps a reference to the store, so the store is declared earlier and destroyed
    // later.
    StudioWindow window(store);
    if (!parser.PositionalArguments().empty()) {
        QString problem;
        if (!window.OpenProject(QString::fromStdString(parser.PositionalArguments().front()), problem)) {
            std::cerr << "zunda-studio: " << problem.toStdString() << "\n";
            return front::exitFailed;
        }
    }
    window.show();
    return app.exec();
}
