#pragma once
// The studio in the desktop's language: its own texts from the translations built into
// it, Qt's own (dialog buttons, the edit fields' menus) from Qt's translations.

#include <QLocale>

/// Installs the translators for the locale on the running application; false when the
/// studio has no translation for it (English, the source texts, stays).
bool InstallTranslations(const QLocale& locale);
