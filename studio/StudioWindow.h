#pragma once
// The studio's main window: the driver chooser and the list of designs on the left, the
// graphs in the middle, the editor of the selected design and its box on the right.

#include "studio/DesignCurves.h"
#include "studio/DriverStore.h"
#include "studio/StudioDocument.h"

#include <QMainWindow>

#include <vector>

class BoxPanel;
class DesignEditor;
class DriverPanel;
class PlotView;
class ProjectFiles;
class QLabel;
class QListWidget;
class QMenu;
class QTabBar;
class QTimer;

class StudioWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit StudioWindow(DriverStore& store, QWidget* parent = nullptr);

    /// Opens a project in place of the designs; false, with the reason, leaving them.
    bool OpenProject(const QString& path, QString& error);
    /// Saves the designs as a project there; false with the reason.
    bool SaveProject(const QString& path, QString& error);
    /// Writes an export there: "picture", "table", "frd", "zma" or "box" (by extension).
    bool Export(const QString& kind, const QString& path, QString& error);

    StudioDocument& Document() { return document; }
    PlotView* Plot() const { return plot; }
    QTabBar* Graphs() const { return graphs; }
    DriverPanel* Drivers() const { return drivers; }
    DesignEditor* Editor() const { return editor; }
    QListWidget* DesignList() const { return designList; }
    BoxPanel* Box() const { return box; }
    QLabel* Readout() const { return readout; }
    /// The engine's results of every design, as drawn.
    const std::vector<WorkedDesign>& Worked() const { return worked; }
    /// The project file the designs belong to; empty for a new one.
    const QString& ProjectPath() const;
    /// The recent projects, newest first.
    QStringList RecentProjects() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    /// False, with the reason, for a path that names a file of the store.
    bool OutputAllowed(const QString& path, QString& error) const;
    void CreateActions();
    void CreateMenus();
    void CreatePanels();
    QAction* MakeAction(const char* name, const QString& text, const QKeySequence& key);

    void Rework();
    void Redraw();
    void ShowCurrent();
    void ShowList();
    void UpdateTitle();
    void Say(const QString& text);

    void ExportAsked(const QString& kind);
    void ChooseColour(const QColor& colour);

    DriverStore& store;
    StudioDocument document;
    std::vector<WorkedDesign> worked;
    std::vector<StudioDesign> workedFrom; ///< the designs worked is of
    ProjectFiles* files = nullptr;

    PlotView* plot = nullptr;
    QTabBar* graphs = nullptr;
    DriverPanel* drivers = nullptr;
    DesignEditor* editor = nullptr;
    QListWidget* designList = nullptr;
    BoxPanel* box = nullptr;
    QLabel* readout = nullptr;
    QLabel* notes = nullptr;
    QMenu* recentMenu = nullptr;
    QMenu* colourMenu = nullptr;
    QTimer* boxTimer = nullptr;
};
