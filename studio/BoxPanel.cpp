#include "studio/BoxPanel.h"

#include "studio/StudioExport.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QVBoxLayout>

BoxPanel::BoxPanel(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* split = new QSplitter(Qt::Vertical);
    report = new QPlainTextEdit;
    report->setReadOnly(true);
    report->setAccessibleName(tr("Box sizes, cut list and checks"));
    report->setFont(QFont(QStringLiteral("Liberation Mono")));
    picture = new QLabel;
    picture->setAlignment(Qt::AlignCenter);
    picture->setMinimumSize(fontMetrics().height() * 10, fontMetrics().height() * 10);
    picture->setAccessibleName(tr("Box drawing"));
    split->addWidget(report);
    split->addWidget(picture);
    // The drawing takes the larger share: the report scrolls, the drawing does not.
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 3);
    layout->addWidget(split);
}

void BoxPanel::ShowBox(const StudioDesign& design, const std::string& database)
{
    if (design.Setting("box") == std::optional<std::string>("free-air")) {
        drawing = QImage();
        report->setPlainText(tr("A driver in free air has no box to build."));
        ShowDrawing();
        return;
    }
    const QString png = scratch.filePath(QStringLiteral("box.png"));
    QStringList arguments = BoxArguments(design, database);
    arguments << QStringLiteral("-o") << png;
    std::string out, err;
    const int status = RunBox(arguments, out, err);
    drawing = status == 0 ? QImage(png) : QImage();
    report->setPlainText(QString::fromStdString(status == 0 ? out + err : err));
    ShowDrawing();
}

QString BoxPanel::Report() const
{
    return report->toPlainText();
}

void BoxPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ShowDrawing();
}

void BoxPanel::ShowDrawing()
{
    if (drawing.isNull()) {
        picture->setPixmap({});
        picture->setText(tr("No box"));
        return;
    }
    picture->setPixmap(QPixmap::fromImage(drawing.scaled(picture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}
