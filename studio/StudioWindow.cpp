#include "studio/StudioWindow.h"

#include "studio/BoxPanel.h"
#include "studio/DesignEditor.h"
#include "studio/DriverPanel.h"
#include "studio/PlotView.h"
#include "studio/ProjectFiles.h"
#include "studio/StudioExport.h"

#include "cli/store/OutputGuard.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QColorDialog>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

struct GraphTab {
    EngineGraph graph;
    const char* title;
};

// The engine's graphs in zunda-plot's order; the tab texts go through the translation.
constexpr GraphTab graphTabs[] = {
    {EngineGraph::Spl, QT_TRANSLATE_NOOP("StudioWindow", "&Response")},
    {EngineGraph::Excursion, QT_TRANSLATE_NOOP("StudioWindow", "E&xcursion")},
    {EngineGraph::VentSpeed, QT_TRANSLATE_NOOP("StudioWindow", "&Vent speed")},
    {EngineGraph::MaxSpl, QT_TRANSLATE_NOOP("StudioWindow", "&Max SPL")},
    {EngineGraph::MaxPower, QT_TRANSLATE_NOOP("StudioWindow", "Max &power")},
    {EngineGraph::GroupDelay, QT_TRANSLATE_NOOP("StudioWindow", "&Group delay")},
    {EngineGraph::Impedance, QT_TRANSLATE_NOOP("StudioWindow", "&Impedance")}};

struct NamedColour {
    const char* name;
    int place;
};
constexpr NamedColour namedColours[] = {
    {QT_TRANSLATE_NOOP("StudioWindow", "Red"), 0},     {QT_TRANSLATE_NOOP("StudioWindow", "Green"), 1},
    {QT_TRANSLATE_NOOP("StudioWindow", "Yellow"), 2},  {QT_TRANSLATE_NOOP("StudioWindow", "Cyan"), 3},
    {QT_TRANSLATE_NOOP("StudioWindow", "Magenta"), 4}, {QT_TRANSLATE_NOOP("StudioWindow", "White"), 5},
    {QT_TRANSLATE_NOOP("StudioWindow", "Orange"), 6},  {QT_TRANSLATE_NOOP("StudioWindow", "Blue"), 7}};

/// A warning whose text, a file's name or what a file said, is shown as it is, never read
/// as markup.
void Warn(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
const QString projectFilter = QStringLiteral("*.zstudio");

QPixmap Swatch(const QColor& colour, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(colour);
    return pixmap;
}

} // namespace

StudioWindow::StudioWindow(DriverStore& store, QWidget* parent) : QMainWindow(parent), store(store)
{
    setObjectName(QStringLiteral("StudioWindow"));
    files = new ProjectFiles(document, *this);
    connect(files, &ProjectFiles::PathChanged, this, &StudioWindow::UpdateTitle);
    CreatePanels();
    CreateActions();
    CreateMenus();
    connect(&document, &StudioDocument::DesignsChanged, this, [this] {
        Rework();
        ShowList();
        ShowCurrent();
        UpdateTitle();
    });
    connect(&document, &StudioDocument::CurrentChanged, this, [this] {
        ShowList();
        ShowCurrent();
    });
    connect(&document.Undo(), &QUndoStack::cleanChanged, this, &StudioWindow::UpdateTitle);
    Rework();
    ShowList();
    ShowCurrent();
    UpdateTitle();
    const int line = fontMetrics().height();
    resize(line * 90, line * 50);
    // Where the user left the window and its panels, as people expect of a desktop program.
    const QSettings settings;
    restoreGeometry(settings.value(QStringLiteral("window/geometry")).toByteArray());
    restoreState(settings.value(QStringLiteral("window/state")).toByteArray());
}

void StudioWindow::CreatePanels()
{
    auto* centre = new QWidget;
    auto* layout = new QVBoxLayout(centre);
    graphs = new QTabBar;
    graphs->setAccessibleName(tr("Graphs"));
    for (const GraphTab& tab : graphTabs)
        // Ctrl+1 to Ctrl+7 choose the tabs; their menu items keep the letters.
        graphs->addTab(tr(tab.title).remove(QLatin1Char('&')));
    layout->addWidget(graphs);
    plot = new PlotView;
    layout->addWidget(plot, 1);
    // Labels come from project files and the database: they are text, not markup.
    readout = new QLabel;
    readout->setTextFormat(Qt::PlainText);
    readout->setAccessibleName(tr("Cursor readout"));
    readout->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(readout);
    notes = new QLabel;
    notes->setTextFormat(Qt::PlainText);
    notes->setAccessibleName(tr("Notes on the designs"));
    notes->setWordWrap(true);
    layout->addWidget(notes);
    setCentralWidget(centre);
    connect(graphs, &QTabBar::currentChanged, this, [this](int index) {
        plot->SetGraph(graphTabs[index].graph);
        Redraw();
    });
    connect(plot, &PlotView::CursorMoved, readout, &QLabel::setText);

    drivers = new DriverPanel(store);
    auto* driverDock = new QDockWidget(tr("Driver"));
    driverDock->setObjectName(QStringLiteral("driverDock"));
    driverDock->setWidget(drivers);
    addDockWidget(Qt::LeftDockWidgetArea, driverDock);
    connect(drivers, &DriverPanel::DriverChosen, this, [this](const std::string& name) {
        StudioDesign d = document.Designs()[std::size_t(document.Current())];
        d.driver = name;
        document.Change(document.Current(), d);
    });
    connect(drivers, &DriverPanel::ExtrasChanged, this, [this] {
        workedFrom.clear();
        Rework();
    });
    connect(drivers, &DriverPanel::Said, this, &StudioWindow::Say);

    designList = new QListWidget;
    designList->setAccessibleName(tr("Designs"));
    auto* listDock = new QDockWidget(tr("Designs"));
    listDock->setObjectName(QStringLiteral("designDock"));
    auto* listBox = new QWidget;
    auto* listLayout = new QVBoxLayout(listBox);
    listLayout->setContentsMargins(0, 0, 0, 0);
    auto* listTools = new QToolBar;
    listTools->setObjectName(QStringLiteral("designTools"));
    listTools->setAccessibleName(tr("Design tools"));
    listLayout->addWidget(listTools);
    listLayout->addWidget(designList);
    listDock->setWidget(listBox);
    addDockWidget(Qt::LeftDockWidgetArea, listDock);
    connect(designList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            document.SetCurrent(row);
    });

    editor = new DesignEditor;
    auto* editorDock = new QDockWidget(tr("Design"));
    editorDock->setObjectName(QStringLiteral("editorDock"));
    // On a small screen the fields scroll rather than squeeze into each other.
    auto* editorScroll = new QScrollArea;
    editorScroll->setWidget(editor);
    editorScroll->setWidgetResizable(true);
    editorScroll->setFrameShape(QFrame::NoFrame);
    editorScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editorScroll->setMinimumWidth(editor->minimumSizeHint().width()
                                  + editorScroll->verticalScrollBar()->sizeHint().width());
    editorDock->setWidget(editorScroll);
    addDockWidget(Qt::RightDockWidgetArea, editorDock);
    connect(editor, &DesignEditor::Refused, this, &StudioWindow::Say);
    connect(editor, &DesignEditor::Edited, this,
            [this](const StudioDesign& after, int field) { document.Change(document.Current(), after, field); });

    box = new BoxPanel;
    auto* boxDock = new QDockWidget(tr("Box"));
    boxDock->setObjectName(QStringLiteral("boxDock"));
    boxDock->setWidget(box);
    addDockWidget(Qt::RightDockWidgetArea, boxDock);
    // zunda-box takes several frames to work a box out and draw it: it runs once the edits
    // pause, so that dragging a value keeps the graphs at the screen's pace.
    boxTimer = new QTimer(this);
    boxTimer->setSingleShot(true);
    boxTimer->setInterval(150);
    connect(boxTimer, &QTimer::timeout, this, [this] {
        box->ShowBox(document.Designs()[std::size_t(document.Current())], store.Database());
    });
}

QAction* StudioWindow::MakeAction(const char* name, const QString& text, const QKeySequence& key)
{
    auto* action = new QAction(text, this);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(key);
    addAction(action);
    return action;
}

void StudioWindow::CreateActions()
{
    connect(MakeAction("newProject", tr("&New project"), QKeySequence::New), &QAction::triggered, files,
            &ProjectFiles::NewAsked);
    connect(MakeAction("openProject", tr("&Open project…"), QKeySequence::Open), &QAction::triggered, files,
            &ProjectFiles::OpenAsked);
    connect(MakeAction("saveProject", tr("&Save project"), QKeySequence::Save), &QAction::triggered, files,
            &ProjectFiles::SaveAsked);
    connect(MakeAction("saveProjectAs", tr("Save project &as…"), QKeySequence(QStringLiteral("Ctrl+Shift+S"))),
            &QAction::triggered, files, &ProjectFiles::SaveAsAsked);
    connect(MakeAction("exportPicture", tr("Export &picture…"), QKeySequence(QStringLiteral("Ctrl+E"))), &QAction::triggered,
            this, [this] { ExportAsked(QStringLiteral("picture")); });
    connect(MakeAction("exportTable", tr("Export &table (CSV)…"), QKeySequence(QStringLiteral("Ctrl+Shift+E"))),
            &QAction::triggered, this, [this] { ExportAsked(QStringLiteral("table")); });
    connect(MakeAction("exportFrd", tr("Export &response (FRD)…"), QKeySequence(QStringLiteral("Ctrl+Shift+R"))),
            &QAction::triggered, this, [this] { ExportAsked(QStringLiteral("frd")); });
    connect(MakeAction("exportZma", tr("Export &impedance (ZMA)…"), QKeySequence(QStringLiteral("Ctrl+Shift+I"))),
            &QAction::triggered, this, [this] { ExportAsked(QStringLiteral("zma")); });
    connect(MakeAction("exportBox", tr("Export &box…"), QKeySequence(QStringLiteral("Ctrl+Shift+B"))), &QAction::triggered,
            this, [this] { ExportAsked(QStringLiteral("box")); });
    connect(MakeAction("rereadDatabase", tr("Read the &database again"), QKeySequence::Refresh),
            &QAction::triggered, this, [this] {
                // What zunda-db or Zunda wrote since: the drivers, their source names and
                // extended values.
                std::string error;
                if (!store.Open(store.Database(), error)) {
                    Warn(this, tr("Read the database again"), QString::fromStdString(error));
                    return;
                }
                drivers->Reload();
                workedFrom.clear();
                Rework();
                ShowCurrent();
                Say(tr("Read %1: %2 drivers.").arg(QString::fromStdString(store.Database())).arg(store.Drivers().size()));
            });
    connect(MakeAction("quit", tr("&Quit"), QKeySequence(QStringLiteral("Ctrl+Q"))), &QAction::triggered, this,
            &QWidget::close);

    QAction* undo = document.Undo().createUndoAction(this, tr("&Undo"));
    undo->setObjectName(QStringLiteral("undo"));
    undo->setShortcut(QKeySequence::Undo);
    addAction(undo);
    QAction* redo = document.Undo().createRedoAction(this, tr("&Redo"));
    redo->setObjectName(QStringLiteral("redo"));
    redo->setShortcuts({QKeySequence(QStringLiteral("Ctrl+Shift+Z")), QKeySequence(QStringLiteral("Ctrl+Y"))});
    addAction(redo);

    connect(MakeAction("addDesign", tr("&Add design"), QKeySequence(QStringLiteral("Ctrl+Shift+N"))), &QAction::triggered,
            this, [this] {
                if (!document.Add(NewDesign(int(document.Designs().size()))))
                    Say(tr("At most %1 designs.").arg(maxDesigns));
            });
    connect(MakeAction("duplicateDesign", tr("&Duplicate design"), QKeySequence(QStringLiteral("Ctrl+D"))),
            &QAction::triggered, this, [this] {
                if (!document.Duplicate(document.Current()))
                    Say(tr("At most %1 designs.").arg(maxDesigns));
            });
    connect(MakeAction("renameDesign", tr("Re&name design"), QKeySequence(QStringLiteral("F2"))), &QAction::triggered, this,
            [this] {
                editor->LabelField()->setFocus(Qt::ShortcutFocusReason);
                editor->LabelField()->selectAll();
            });
    connect(MakeAction("removeDesign", tr("Re&move design"), QKeySequence(QStringLiteral("Ctrl+Del"))), &QAction::triggered,
            this, [this] {
                if (!document.Remove(document.Current()))
                    Say(tr("The last design stays."));
            });
    connect(MakeAction("nextDesign", tr("Ne&xt design"), QKeySequence(QStringLiteral("Ctrl+PgDown"))), &QAction::triggered,
            this, [this] { document.SetCurrent(document.Current() + 1); });
    connect(MakeAction("previousDesign", tr("Pre&vious design"), QKeySequence(QStringLiteral("Ctrl+PgUp"))),
            &QAction::triggered, this, [this] { document.SetCurrent(document.Current() - 1); });
    connect(MakeAction("findDriver", tr("&Find driver"), QKeySequence::Find), &QAction::triggered, this, [this] {
        drivers->SearchField()->setFocus(Qt::ShortcutFocusReason);
        drivers->SearchField()->selectAll();
    });
    for (std::size_t i = 0; i < std::size(graphTabs); ++i) {
        const std::string name = "graph" + std::to_string(i + 1);
        QAction* action = MakeAction(name.c_str(), tr(graphTabs[i].title),
                                     QKeySequence(QStringLiteral("Ctrl+%1").arg(int(i) + 1)));
        connect(action, &QAction::triggered, this, [this, i] { graphs->setCurrentIndex(int(i)); });
    }
    connect(MakeAction("about", tr("&About Zunda Studio"), QKeySequence::HelpContents), &QAction::triggered, this,
            [this] {
                QMessageBox::about(this, tr("About Zunda Studio"),
                                   tr("Zunda Studio %1: the design engine of Zunda in a window.")
                                       .arg(QCoreApplication::applicationVersion()));
            });
}

void StudioWindow::CreateMenus()
{
    const auto act = [this](const char* name) { return findChild<QAction*>(QString::fromLatin1(name)); };
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->addActions({act("newProject"), act("openProject")});
    recentMenu = file->addMenu(tr("Recent pro&jects"));
    connect(recentMenu, &QMenu::aboutToShow, this, [this] { files->FillRecent(*recentMenu); });
    file->addActions({act("saveProject"), act("saveProjectAs")});
    file->addSeparator();
    file->addActions({act("exportPicture"), act("exportTable"), act("exportFrd"), act("exportZma"), act("exportBox")});
    file->addSeparator();
    file->addAction(act("rereadDatabase"));
    file->addSeparator();
    file->addAction(act("quit"));

    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    edit->addActions({act("undo"), act("redo")});

    QMenu* design = menuBar()->addMenu(tr("&Design"));
    design->addActions({act("addDesign"), act("duplicateDesign"), act("renameDesign"), act("removeDesign")});
    colourMenu = design->addMenu(tr("&Colour"));
    const int swatch = fontMetrics().height();
    for (const NamedColour& named : namedColours) {
        const std::string name = "colour" + std::to_string(named.place + 1);
        QAction* action = MakeAction(name.c_str(), tr(named.name),
                                     QKeySequence(QStringLiteral("Alt+Shift+%1").arg(named.place + 1)));
        action->setIcon(Swatch(PlaceColour(named.place), swatch));
        connect(action, &QAction::triggered, this, [this, named] { ChooseColour(PlaceColour(named.place)); });
        colourMenu->addAction(action);
    }
    QAction* other = MakeAction("colourOther", tr("&Other colour…"), QKeySequence(QStringLiteral("Alt+Shift+0")));
    connect(other, &QAction::triggered, this, [this] {
        const QColor colour = QColorDialog::getColor(document.Designs()[std::size_t(document.Current())].colour, this,
                                                     tr("Design colour"));
        if (colour.isValid())
            ChooseColour(colour);
    });
    colourMenu->addAction(other);
    design->addSeparator();
    design->addActions({act("nextDesign"), act("previousDesign"), act("findDriver")});

    QMenu* view = menuBar()->addMenu(tr("&Graph"));
    for (std::size_t i = 0; i < std::size(graphTabs); ++i)
        view->addAction(act(("graph" + std::to_string(i + 1)).c_str()));

    QMenu* help = menuBar()->addMenu(tr("&Help"));
    help->addAction(act("about"));

    auto* tools = findChild<QToolBar*>(QStringLiteral("designTools"));
    tools->addActions({act("addDesign"), act("duplicateDesign"), act("renameDesign"), act("removeDesign")});
    for (QAction* a : tools->actions())
        if (QWidget* button = tools->widgetForAction(a))
            button->setAccessibleName(a->text().remove(QLatin1Char('&')));
}

void StudioWindow::Rework()
{
    const std::vector<double> sweep = StudioSweep();
    const std::vector<StudioDesign>& designs = document.Designs();
    std::vector<WorkedDesign> next(designs.size());
    for (std::size_t i = 0; i < designs.size(); ++i) {
        // A design whose settings and driver stand is not worked out again.
        bool same = false;
        for (std::size_t j = 0; j < workedFrom.size() && !same; ++j)
            if (workedFrom[j].settings == designs[i].settings && workedFrom[j].driver == designs[i].driver
                && workedFrom[j].label == designs[i].label) {
                next[i] = worked[j];
                same = true;
            }
        if (!same)
            next[i] = WorkDesign(designs[i], store, sweep);
    }
    worked = std::move(next);
    workedFrom = designs;
    Redraw();
    boxTimer->start();
}

void StudioWindow::Redraw()
{
    const EngineGraph graph = plot->Graph();
    std::vector<PlotCurve> curves;
    QStringList said;
    for (std::size_t i = 0; i < worked.size(); ++i) {
        const QString label = QString::fromStdString(ShownLabel(document.Designs()[i]));
        if (document.Designs()[i].driver.empty()) {
            said << tr("%1: choose its driver.").arg(label);
            continue;
        }
        if (!worked[i].ok) {
            said << tr("%1: %2").arg(label, QString::fromStdString(worked[i].problem));
            continue;
        }
        if (graph != EngineGraph::Impedance && worked[i].result.freeAir)
            said << tr("%1: in free air, only the impedance is drawn.").arg(label);
        if (graph == EngineGraph::Impedance && worked[i].result.impedance.empty())
            said << tr("%1: %2").arg(label, QString::fromStdString(worked[i].impedanceProblem));
        if (auto curve = CurveOf(worked[i], graph, document.Designs()[i].colour))
            curves.push_back(std::move(*curve));
    }
    notes->setText(said.join(QLatin1Char('\n')));
    plot->SetCurves(std::move(curves));
}

void StudioWindow::ShowList()
{
    const QSignalBlocker blocker(designList);
    designList->clear();
    const int swatch = fontMetrics().height();
    for (const StudioDesign& d : document.Designs()) {
        const QString text = QString::fromStdString(ShownLabel(d));
        auto* item = new QListWidgetItem(QIcon(Swatch(d.colour, swatch)),
                                         d.driver.empty() ? tr("%1 (no driver)").arg(text) : text);
        designList->addItem(item);
    }
    designList->setCurrentRow(document.Current());
}

void StudioWindow::ShowCurrent()
{
    const StudioDesign& d = document.Designs()[std::size_t(document.Current())];
    editor->Show(d);
    drivers->ShowDriver(d.driver);
    boxTimer->start();
}

void StudioWindow::ChooseColour(const QColor& colour)
{
    StudioDesign d = document.Designs()[std::size_t(document.Current())];
    d.colour = colour;
    document.Change(document.Current(), d);
}

void StudioWindow::UpdateTitle()
{
    const QString name = files->Path().isEmpty() ? tr("New project") : QFileInfo(files->Path()).fileName();
    setWindowTitle(tr("%1[*] — Zunda Studio").arg(name));
    setWindowModified(document.Modified());
}

void StudioWindow::Say(const QString& text)
{
    statusBar()->showMessage(text, 10000);
}

bool StudioWindow::OpenProject(const QString& path, QString& error)
{
    return files->Open(path, error);
}

// A project or an export never goes over the database or a file kept beside it, by any
// name or link: the store's own guard, as the companions use it.
bool StudioWindow::OutputAllowed(const QString& path, QString& error) const
{
    std::string refusal;
    if (store::OutputAllowed(path.toStdString(), store.Database(), refusal))
        return true;
    error = QString::fromStdString(refusal);
    return false;
}

bool StudioWindow::SaveProject(const QString& path, QString& error)
{
    return OutputAllowed(path, error) && files->Save(path, error);
}

const QString& StudioWindow::ProjectPath() const
{
    return files->Path();
}

QStringList StudioWindow::RecentProjects() const
{
    return files->Recent();
}

bool StudioWindow::Export(const QString& kind, const QString& path, QString& error)
{
    if (!OutputAllowed(path, error))
        return false;
    std::string problem;
    const std::string where = path.toStdString();
    const WorkedDesign& current = worked[std::size_t(document.Current())];
    bool done = false;
    if (kind == QLatin1String("picture"))
        done = ExportPicture(worked, plot->Graph(), where, problem);
    else if (kind == QLatin1String("table"))
        done = ExportTable(worked, plot->Graph(), where, problem);
    else if (kind == QLatin1String("frd") || kind == QLatin1String("zma"))
        done = ExportCurve(current, kind == QLatin1String("zma"), where, problem);
    else if (kind == QLatin1String("box") && document.Designs()[std::size_t(document.Current())].Setting("box")
                                                    == std::optional<std::string>("free-air"))
        problem = tr("A driver in free air has no box to build.").toStdString();
    else if (kind == QLatin1String("box")) {
        QStringList arguments = BoxArguments(document.Designs()[std::size_t(document.Current())], store.Database());
        arguments << QStringLiteral("-o") << path;
        std::string out;
        done = RunBox(arguments, out, problem) == 0;
        if (problem.rfind("zunda-box: ", 0) == 0)
            problem = problem.substr(11);
        while (!problem.empty() && problem.back() == '\n')
            problem.pop_back();
    }
    if (!done)
        error = QString::fromStdString(problem);
    return done;
}

void StudioWindow::ExportAsked(const QString& kind)
{
    QString filter;
    // The writers choose the format by the name's extension; a name without one gets the
    // kind's first.
    QString extension;
    if (kind == QLatin1String("picture")) {
        filter = tr("Pictures (*.png *.svg *.pdf)");
        extension = QStringLiteral(".png");
    } else if (kind == QLatin1String("table")) {
        filter = tr("Tables (*.csv)");
        extension = QStringLiteral(".csv");
    } else if (kind == QLatin1String("frd")) {
        filter = tr("Response curves (*.frd)");
        extension = QStringLiteral(".frd");
    } else if (kind == QLatin1String("zma")) {
        filter = tr("Impedance curves (*.zma)");
        extension = QStringLiteral(".zma");
    } else {
        filter = tr("Box files (*.csv *.svg *.pdf *.png *.dxf *.scad)");
        extension = QStringLiteral(".svg");
    }
    QString path = QFileDialog::getSaveFileName(this, tr("Export"), QString(), filter);
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += extension;
    QString error;
    if (Export(kind, path, error))
        Say(tr("Written: %1").arg(path));
    else
        Warn(this, tr("Export"), error);
}

void StudioWindow::closeEvent(QCloseEvent* event)
{
    if (files->MaySpoil()) {
        QSettings settings;
        settings.setValue(QStringLiteral("window/geometry"), saveGeometry());
        settings.setValue(QStringLiteral("window/state"), saveState());
        event->accept();
    }
    else
        event->ignore();
}
