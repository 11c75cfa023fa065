#include "platform/Application.h"

#include "platform/MdiFrame.h"
#include "platform/MessageBox.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QSessionManager>
#include <QTranslator>

namespace platform {

namespace {

Application* current = nullptr;
int quitCode = 0;
bool quitPosted = false;

} // namespace

struct Application::QtApp {
    std::unique_ptr<QApplication> app;
    QTranslator translator;
};

Application::Application(std::string name, int& argc, char** argv)
    : name(std::move(name)), qt(std::make_unique<QtApp>())
{
    current = this;
    quitPosted = false;
    quitCode = 0;
    if (!QApplication::instance())
        qt->app = std::make_unique<QApplication>(argc, argv);
    QCoreApplication::setApplicationName(QString::fromStdString(this->name));
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    // Qt's own texts (edit menus, dialogs) in Czech too.
    QString path = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (qt->translator.load(QStringLiteral("qtbase_cs"), path) ||
        qt->translator.load(QStringLiteral("qtbase_cs"), QStringLiteral(ZUNDA_QT_TRANSLATIONS)))
        QCoreApplication::installTranslator(&qt->translator);
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, qApp,
                     [this](QSessionManager& manager) {
                         if (mainWindow && !mainWindow->EndSessionQuery())
                             manager.cancel();
                     });
}

Application::~Application()
{
    delete mainWindow;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::removeTranslator(&qt->translator);
    if (current == this)
        current = nullptr;
}

bool Application::Start()
{
    mainWindow = InitMainWindow();
    if (!mainWindow)
        return false;
    if (!mainWindow->Create()) {
        MessageBox(nullptr, "Error code = -1. Continue?", "Application Error",
                   MB_ICONSTOP | MB_OK);
        delete mainWindow;
        mainWindow = nullptr;
        return false;
    }
    if (quitPosted)
        return true;
    mainWindow->Show();
    return true;
}

int Application::Run()
{
    if (!Start())
        return 1;
    if (!quitPosted)
        QApplication::exec();
    // A frame that ended the loop is deleted by its queued request; make sure it is.
    QCoreApplication::sendPostedEvents();
    delete mainWindow;
    mainWindow = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return quitCode;
}

void PostQuitMessage(int exitCode)
{
    if (quitPosted)
        return;
    quitPosted = true;
    quitCode = exitCode;
    QCoreApplication::exit(exitCode);
}

bool QuitPosted() { return quitPosted; }
int QuitCode() { return quitCode; }

Application* CurrentApplication() { return current; }

} // namespace platform
