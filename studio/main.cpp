// zunda-studio: the design engine of Zunda in a window of its own.

#include "cli/front/Front.h"
#include "cli/front/QtFront.h"
#include "studio/DriverStore.h"
#include "studio/StudioTranslation.h"
#include "studio/StudioWindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>

#include <iostream>

int main(int argc, char** argv)
{
    // The command line is read before any window exists, so that --help and a usage error
    // need no screen.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    const QCommandLineOption db(QStringLiteral("db"), {}, QStringLiteral("FILE"), QStringLiteral("data.z20"));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("V"), QStringLiteral("version")});
    parser.addOptions({db, help, version});
    if (!parser.parse(arguments)) {
        std::cerr << front::UsageText("zunda-studio", parser.errorText().toStdString());
        return front::exitUsage;
    }
    if (const auto twice = front::RepeatedOption(parser, {&db, &help, &version})) {
        std::cerr << front::UsageText("zunda-studio", *twice);
        return front::exitUsage;
    }
    if (parser.positionalArguments().size() > 1) {
        std::cerr << front::UsageText("zunda-studio", "at most one project");
        return front::exitUsage;
    }
    if (parser.isSet(help)) {
        std::cout << "Usage: zunda-studio [--db FILE] [PROJECT]\n"
                     "The design engine of Zunda in a window: drivers, boxes and their graphs.\n\n"
                     "  --db FILE      the driver database (default ./data.z20)\n"
                     "  -h, --help     show this help and exit\n"
                     "  -V, --version  show the version and exit\n";
        return front::exitDone;
    }
    if (parser.isSet(version)) {
        std::cout << front::VersionText("zunda-studio");
        return front::exitDone;
    }
    DriverStore store;
    std::string error;
    if (!store.Open(parser.value(db).toStdString(), error)) {
        std::cerr << "zunda-studio: " << error << "\n";
        return front::exitFailed;
    }

    // Qt's remarks about the platform are nothing the user can act on.
    front::QuietQtMessages("zunda-studio");
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("zunda"));
    QCoreApplication::setApplicationName(QStringLiteral("zunda-studio"));
    QCoreApplication::setApplicationVersion(QString::fromUtf8(front::Version().data(), qsizetype(front::Version().size())));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Zunda Studio"));
    QGuiApplication::setDesktopFileName(QStringLiteral("cz.zunda.ZundaStudio"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/cz.zunda.ZundaStudio.svg")));
    StudioTranslators translators;
    translators.Install(QLocale());
    StudioWindow window(store);
    if (!parser.positionalArguments().isEmpty()) {
        QString problem;
        if (!window.OpenProject(parser.positionalArguments().front(), problem)) {
            std::cerr << "zunda-studio: " << problem.toStdString() << "\n";
            return front::exitFailed;
        }
    }
    window.show();
    return app.exec();
}
