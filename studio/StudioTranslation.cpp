#include "studio/StudioTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>

StudioTranslators::~StudioTranslators()
{
    if (ownInstalled)
        QCoreApplication::removeTranslator(&own);
    if (qtInstalled)
        QCoreApplication::removeTranslator(&qt);
}

bool StudioTranslators::Install(const QLocale& locale)
{
    if (!qtInstalled && qt.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                                QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        qtInstalled = QCoreApplication::installTranslator(&qt);
    if (!ownInstalled && own.load(locale, QStringLiteral("zunda-studio"), QStringLiteral("_"), QStringLiteral(":/i18n")))
        ownInstalled = QCoreApplication::installTranslator(&own);
    return ownInstalled;
}
