#pragma once
// The studio in the desktop's language: its own texts from the translations built into
// it, Qt's own (dialog buttons, the edit fields' menus) from Qt's translations.

#include <QLocale>
#include <QTranslator>

class StudioTranslators {
public:
    StudioTranslators() = default;
    /// Takes the translators off the application again.
    ~StudioTranslators();
    StudioTranslators(const StudioTranslators&) = delete;
    StudioTranslators& operator=(const StudioTranslators&) = delete;

    /// Installs the translators for the locale on the running application; false when the
    /// studio has no translation of its own for it (its English source texts then stay).
    bool Install(const QLocale& locale);
    /// The studio's own translation, for the tests that read it.
    const QTranslator& Own() const { return own; }

private:
    QTranslator qt;
    QTranslator own;
    bool qtInstalled = false, ownInstalled = false;
};
