// zunda-studio: the design engine of Zunda in a window of its own.

#include "zunda-studio/DriverStore.h"
#include "zunda-studio/StudioTranslation.h"
#include "zunda-studio/StudioWindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QMessageBox>

#include <iostream>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("zunda"));
    QCoreApplication::setApplicationName(QStringLiteral("zunda-studio"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZUNDA_VERSION));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Zunda Studio"));
    QGuiApplication::setDesktopFileName(QStringLiteral("cz.zunda.ZundaStudio"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/cz.zunda.ZundaStudio.svg")));
    StudioTranslators translators;
    translators.Install(QLocale());

    QCommandLineParser parser;
    const QCommandLineOption db(QStringLiteral("db"), QStringLiteral("The driver database (default ./data.z20)."),
                                QStringLiteral("FILE"), QStringLiteral("data.z20"));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version(QStringList{QStringLiteral("V"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and exit."));
    parser.addOptions({db, help, version});
    parser.addPositionalArgument(QStringLiteral("project"), QStringLiteral("A project to open."), QStringLiteral("[PROJECT]"));
    if (!parser.parse(QCoreApplication::arguments()) || parser.positionalArguments().size() > 1) {
        std::cerr << "zunda-studio: "
                  << (parser.errorText().isEmpty() ? std::string("at most one project") : parser.errorText().toStdString())
                  << "\nTry 'zunda-studio --help'.\n";
        return 2;
    }
    if (parser.isSet(help)) {
        std::cout << "Usage: zunda-studio [--db FILE] [PROJECT]\n"
                     "The design engine of Zunda in a window: drivers, boxes and their graphs.\n\n"
                     "  --db FILE      the driver database (default ./data.z20)\n"
                     "  -h, --help     show this help and exit\n"
                     "  -V, --version  show the version and exit\n";
        return 0;
    }
    if (parser.isSet(version)) {
        std::cout << "zunda-studio " << ZUNDA_VERSION << "\n";
        return 0;
    }
    DriverStore store;
    std::string error;
    if (!store.Open(parser.value(db).toStdString(), error)) {
        std::cerr << "zunda-studio: " << error << "\n";
        return 1;
    }
    StudioWindow window(store);
    if (!parser.positionalArguments().isEmpty()) {
        QString problem;
        if (!window.OpenProject(parser.positionalArguments().front(), problem)) {
            std::cerr << "zunda-studio: " << problem.toStdString() << "\n";
            return 1;
        }
    }
    window.show();
    return app.exec();
}
