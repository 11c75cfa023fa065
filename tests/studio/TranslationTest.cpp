// The studio speaks Czech under a Czech locale: every text of its own translated, none left
// out of the shipped translation, Qt's own buttons Czech too.

#include "StudioFixture.h"

#include "studio/StudioTranslation.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QXmlStreamReader>

#include <map>

namespace {

/// Asks the studio's Czech translation first and notes every text of the studio's own
/// classes it has no translation for.
class RecordingTranslator : public QTranslator {
public:
    explicit RecordingTranslator(const QTranslator& czech) : czech(czech) {}
    QString translate(const char* context, const char* source, const char* disambiguation, int n) const override
    {
        const QString found = czech.translate(context, source, disambiguation, n);
        static const QSet<QString> ours = {"BoxPanel",     "DesignEditor",   "DriverPanel", "PlotView",
                                           "ProjectFiles", "StudioDocument", "StudioWindow"};
        if (found.isEmpty() && ours.contains(QString::fromLatin1(context)))
            missing.insert(QString::fromLatin1(context) + QStringLiteral(": ") + QString::fromUtf8(source));
        return found;
    }
    bool isEmpty() const override { return false; }
    mutable QSet<QString> missing;

private:
    const QTranslator& czech;
};

/// The translation file's texts: context and source to the translation, empty where the
/// translation is unfinished.
std::map<std::pair<QString, QString>, QString> Messages(const QString& path)
{
    std::map<std::pair<QString, QString>, QString> messages;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QXmlStreamReader xml(&file);
    QString context, source, translation;
    bool unfinished = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name"))
            context = xml.readElementText();
        else if (xml.name() == QLatin1String("source"))
            source = xml.readElementText();
        else if (xml.name() == QLatin1String("translation")) {
            unfinished = xml.attributes().value(QLatin1String("type")) == QLatin1String("unfinished");
            translation = xml.readElementText();
            messages[{context, source}] = unfinished ? QString() : translation;
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return messages;
}

QSet<QString> Placeholders(const QString& text)
{
    QSet<QString> found;
    const QRegularExpression placeholder(QStringLiteral("%\\d"));
    for (auto it = placeholder.globalMatch(text); it.hasNext();)
        found.insert(it.next().captured());
    return found;
}

} // namespace

TEST_F(StudioTest, UnderCzechEveryTextOfTheWindowIsTranslated)
{
    StudioTranslators czech;
    ASSERT_TRUE(czech.Install(QLocale(QLocale::Czech, QLocale::CzechRepublic)));
    RecordingTranslator recorder(czech.Own());
    QCoreApplication::installTranslator(&recorder);
    {
        auto w = OpenWindow();
        for (QMenu* menu : w->menuBar()->findChildren<QMenu*>())
            emit menu->aboutToShow();
        for (int tab = 0; tab < w->Graphs()->count(); ++tab)
            w->Graphs()->setCurrentIndex(tab);
        Action(*w, "addDesign")->trigger();
        for (int i = 0; i < 10; ++i)
            Action(*w, "duplicateDesign")->trigger();
        for (int i = 0; i < 10; ++i)
            Action(*w, "removeDesign")->trigger();
        EXPECT_EQ(w->menuBar()->actions().front()->text(), QStringLiteral("&Soubor"));
        EXPECT_EQ(w->Graphs()->tabText(0), QStringLiteral("Kmitočtová charakteristika"));

        // The question at close has Qt's own buttons, in Czech too.
        QString save, cancel;
        QTimer::singleShot(50, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            save = box->button(QMessageBox::Save)->text();
            cancel = box->button(QMessageBox::Cancel)->text();
            QTest::mouseClick(box->button(QMessageBox::Discard), Qt::LeftButton);
        });
        w->close();
        EXPECT_EQ(cancel, QStringLiteral("Zrušit"));
        EXPECT_FALSE(save.isEmpty());
        EXPECT_NE(save, QStringLiteral("Save"));
    }
    QCoreApplication::removeTranslator(&recorder);
    EXPECT_TRUE(recorder.missing.isEmpty()) << QStringList(recorder.missing.values()).join(QLatin1Char('\n')).toStdString();
}

TEST(StudioTranslation, EveryTextOfTheSourcesHasItsCzechTranslationShipped)
{
    // lupdate reads the sources as they are now; every text it finds must be translated,
    // with the same placeholders, in the file the program is built with.
    QTemporaryDir scratch;
    const QString fresh = scratch.filePath(QStringLiteral("fresh_cs.ts"));
    QProcess lupdate;
    lupdate.start(QStringLiteral(ZUNDA_LUPDATE), {QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"),
                                                   QStringLiteral(STUDIO_SOURCES), QStringLiteral("-ts"), fresh});
    ASSERT_TRUE(lupdate.waitForFinished(60000));
    ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().toStdString();
    const auto found = Messages(fresh);
    const auto shipped = Messages(QStringLiteral(STUDIO_TS));
    EXPECT_GT(found.size(), 100u);
    for (const auto& [key, ignored] : found) {
        const auto at = shipped.find(key);
        ASSERT_TRUE(at != shipped.end()) << key.first.toStdString() << ": " << key.second.toStdString();
        EXPECT_FALSE(at->second.isEmpty()) << key.first.toStdString() << ": " << key.second.toStdString();
        EXPECT_EQ(Placeholders(at->second), Placeholders(key.second)) << key.second.toStdString();
    }
}
