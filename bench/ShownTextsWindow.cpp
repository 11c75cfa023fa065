// The second yardstick for start-up under a real X server: the bare window of
// BareQtWindow.cpp with what Zunda's first screen shows before it maps, in Qt's own widgets
// and nothing of Zunda's: the menu, the driver window's title, the list with its one driver,
// the count, the ten field values, the two buttons and the check box, in the controls' font.
// What Zunda takes beyond this window is its own work (the database, the text conversion,
// the window layer, the icons); what this one takes beyond the bare window is Qt laying out
// the texts. The labels beside the fields are painted after the window maps, in both.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QWidget>

namespace {

// Zunda's own texts (resources/Texts.h), here in UTF-8: converting them from Windows-1250 is
// part of Zunda's own work, which this window leaves out.
QString Shown(const char* utf8) { return QString::fromUtf8(utf8); }

// The values window-timing.sh's one-driver database shows, as the driver window writes them.
constexpr const char* fieldTexts[10] = {"BENCH 12", " 22.00", " 0.34", "203.0", "100.0",
                                        " 90.0", " 6.70", " 8.0", "  490", " 5.0"};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("ShownTextsWindow"));

    QMenuBar* bar = window.menuBar();
    QMenu* object = bar->addMenu(Shown("Objekt"));
    object->addAction(Shown("Reproduktor"));
    object->addAction(Shown("Ozvučnice"));
    QMenu* graphs = bar->addMenu(Shown("Grafy závislostí..."));
    for (const char* item : {"frez na Vb (uzavř.box)", "p[1m] na freq (uzavř.box)",
                             "p[1m] na freq (bassreflex)", "délky nátrubku na fb (bassreflex) "})
        graphs->addAction(Shown(item));
    bar->addAction(Shown("O aplikaci"));
    bar->addAction(Shown("Konec"));

    auto* area = new QMdiArea;
    window.setCentralWidget(area);
    auto* form = new QWidget;
    // The controls' font: Liberation Sans in one colour, without kerning, at the pixel size
    // that gives the 16-pixel character cell of the driver window's controls.
    QFont controls(QStringLiteral("Liberation Sans"));
    controls.setStyleStrategy(QFont::NoAntialias);
    controls.setKerning(false);
    controls.setPixelSize(14);

    auto* list = new QComboBox(form);
    list->setFont(controls);
    list->addItem(QString::fromLatin1(fieldTexts[0]));
    list->setGeometry(10, 7, 140, 24);
    auto* count = new QLabel(Shown("Počet položek: ") + QStringLiteral("1"), form);
    count->setFont(controls);
    count->setGeometry(158, 10, 140, 24);
    for (int i = 0; i < 10; ++i) {
        auto* field = new QLineEdit(form);
        field->setFont(controls);
        field->setGeometry(170, 40 + 30 * i, i == 0 ? 120 : 80, 24);
        field->setText(QString::fromLatin1(fieldTexts[i]));
    }
    auto* store = new QPushButton(Shown("Uložit do databáze"), form);
    store->setFont(controls);
    store->setGeometry(8, 338, 208, 32);
    auto* remove = new QPushButton(Shown("Vyjmout"), form);
    remove->setFont(controls);
    remove->setGeometry(216, 338, 80, 32);
    auto* use90dB = new QCheckBox(Shown(" 90 dB/1m"), form);
    use90dB->setFont(controls);
    use90dB->setGeometry(80, 190, 82, 24);

    QMdiSubWindow* child = area->addSubWindow(form);
    child->resize(312, 402);
    child->setWindowTitle(Shown("Parametry reproduktoru"));
    window.setGeometry(10, 10, 850, 625);
    window.show();
    return app.exec();
}
