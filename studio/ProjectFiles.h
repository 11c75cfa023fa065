#pragma once
// The project behind the window: the file its designs belong to, opening and saving it,
// the question about unsaved changes, and the list of recent projects.

#include "studio/StudioDocument.h"

#include <QObject>
#include <QString>
#include <QStringList>

class QMenu;
class QWidget;

class ProjectFiles : public QObject {
    Q_OBJECT
public:
    /// The dialogs and questions are the window's.
    ProjectFiles(StudioDocument& document, QWidget& window);

    /// Opens a project in place of the designs; false, with the reason, leaving them.
    bool Open(const QString& path, QString& error);
    /// Saves the designs as a project there; false with the reason.
    bool Save(const QString& path, QString& error);
    /// The file the designs belong to; empty for a new project.
    const QString& Path() const { return path; }
    /// The recent projects, newest first.
    QStringList Recent() const;

    /// True when the designs may be replaced: nothing unsaved, or the user's answer says so
    /// (saved, or given up).
    bool MaySpoil();
    void NewAsked();
    void OpenAsked();
    bool SaveAsked();
    bool SaveAsAsked();
    /// The recent projects as the menu's actions.
    void FillRecent(QMenu& menu);

signals:
    /// The file the designs belong to changed.
    void PathChanged();

private:
    void Remember(const QString& path);
    void Warn(const QString& title, const QString& text);

    StudioDocument& document;
    QWidget& window;
    QString path;
};
