#include "studio/ProjectFiles.h"

#include "studio/Project.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>

namespace {

constexpr int maxRecent = 8;
const QString recentKey = QStringLiteral("recentProjects");

} // namespace

ProjectFiles::ProjectFiles(StudioDocument& document, QWidget& window)
    : QObject(&window), document(document), window(window)
{
}

bool ProjectFiles::Open(const QString& file, QString& error)
{
    std::vector<StudioDesign> designs;
    std::string problem;
    if (!ReadProject(file.toStdString(), designs, problem)) {
        error = QString::fromStdString(problem);
        return false;
    }
    path = file;
    document.Reset(std::move(designs));
    Remember(file);
    emit PathChanged();
    return true;
}

bool ProjectFiles::Save(const QString& file, QString& error)
{
    std::string problem;
    if (!WriteProject(file.toStdString(), document.Designs(), problem)) {
        error = QString::fromStdString(problem);
        return false;
    }
    path = file;
    document.MarkSaved();
    Remember(file);
    emit PathChanged();
    return true;
}

QStringList ProjectFiles::Recent() const
{
    return QSettings().value(recentKey).toStringList();
}

void ProjectFiles::Remember(const QString& file)
{
    QStringList recent = Recent();
    const QString absolute = QFileInfo(file).absoluteFilePath();
    recent.removeAll(absolute);
    recent.prepend(absolute);
    while (recent.size() > maxRecent)
        recent.removeLast();
    QSettings().setValue(recentKey, recent);
}

void ProjectFiles::FillRecent(QMenu& menu)
{
    menu.clear();
    const QStringList recent = Recent();
    int number = 1;
    for (const QString& file : recent) {
        // An ampersand of the path is shown, not taken for the item's letter.
        QAction* action = menu.addAction(QStringLiteral("&%1 %2").arg(number++).arg(QString(file).replace(
            QLatin1Char('&'), QStringLiteral("&&"))));
        connect(action, &QAction::triggered, this, [this, file] {
            if (!MaySpoil())
                return;
            QString error;
            if (!Open(file, error))
                Warn(tr("Open project"), error);
        });
    }
    if (recent.isEmpty())
        menu.addAction(tr("No recent projects"))->setEnabled(false);
}

bool ProjectFiles::MaySpoil()
{
    if (!document.Modified())
        return true;
    const QMessageBox::StandardButton answer = QMessageBox::question(
        &window, tr("Unsaved changes"), tr("The project has changes that are not saved. Save them?"),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (answer == QMessageBox::Save)
        return SaveAsked();
    return answer == QMessageBox::Discard;
}

void ProjectFiles::NewAsked()
{
    if (!MaySpoil())
        return;
    path.clear();
    document.Reset({});
    emit PathChanged();
}

void ProjectFiles::OpenAsked()
{
    if (!MaySpoil())
        return;
    const QString file = QFileDialog::getOpenFileName(&window, tr("Open project"), QString(),
                                                      tr("Zunda Studio projects (%1)").arg(QStringLiteral("*.zstudio")));
    if (file.isEmpty())
        return;
    QString error;
    if (!Open(file, error))
        Warn(tr("Open project"), error);
}

bool ProjectFiles::SaveAsked()
{
    if (path.isEmpty())
        return SaveAsAsked();
    QString error;
    if (Save(path, error))
        return true;
    Warn(tr("Save project"), error);
    return false;
}

bool ProjectFiles::SaveAsAsked()
{
    QString file = QFileDialog::getSaveFileName(&window, tr("Save project"), path,
                                                tr("Zunda Studio projects (%1)").arg(QStringLiteral("*.zstudio")));
    if (file.isEmpty())
        return false;
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".zstudio");
    QString error;
    if (Save(file, error))
        return true;
    Warn(tr("Save project"), error);
    return false;
}

void ProjectFiles::Warn(const QString& title, const QString& text)
{
    // A file's name or what a file said is shown as it is, never read as markup.
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, &window);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
