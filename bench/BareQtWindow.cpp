// The yardstick for start-up under a real X server: a bare Qt 6 main window with an MDI
// area and ten edits in one child window, and nothing else.
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("BareQtWindow"));
    auto* area = new QMdiArea;
    window.setCentralWidget(area);
    auto* form = new QWidget;
    for (int i = 0; i < 10; ++i)
        (new QLineEdit(form))->setGeometry(170, 10 + 30 * i, 120, 24);
    QMdiSubWindow* child = area->addSubWindow(form);
    child->resize(312, 402);
    window.setGeometry(10, 10, 850, 625);
    window.show();
    return app.exec();
}
