// Draws zunda-studio's window offscreen into a PNG, for the README: the database and the
// project it is given, the graph of that index, the window's size in pixels.
// Usage: studio_screenshot DATABASE PROJECT GRAPH WIDTH HEIGHT OUTPUT.png

#include "studio/DriverStore.h"
#include "studio/StudioTranslation.h"
#include "studio/StudioWindow.h"

#include <QApplication>
#include <QPixmap>
#include <QTabBar>
#include <QTest>

#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 7) {
        std::cerr << "usage: studio_screenshot DATABASE PROJECT GRAPH WIDTH HEIGHT OUTPUT.png\n";
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    StudioTranslators translators;
    translators.Install(QLocale());
    DriverStore store;
    std::string error;
    if (!store.Open(argv[1], error)) {
        std::cerr << error << "\n";
        return 1;
    }
    StudioWindow window(store);
    QString problem;
    if (!window.OpenProject(QString::fromLocal8Bit(argv[2]), problem)) {
        std::cerr << problem.toStdString() << "\n";
        return 1;
    }
    window.Graphs()->setCurrentIndex(QString::fromLocal8Bit(argv[3]).toInt());
    window.resize(QString::fromLocal8Bit(argv[4]).toInt(), QString::fromLocal8Bit(argv[5]).toInt());
    window.show();
    QTest::qWait(200);
    return window.grab().save(QString::fromLocal8Bit(argv[6])) ? 0 : 1;
}
