#pragma once

#include "l10n/acc_l10n.h"
#include "l10n/acc_locale.h"

#include <QLocale>
#include <QObject>
#include <QString>

#include <memory>

class QTranslator;

// The current interface language of the run, remembered in the preferences
// under "acc_ui_locale". One instance lives for the whole run (instance());
// screens read texts through accT() and re-label through accOnLocaleChanged().
class AccLocaleController : public QObject
{
    Q_OBJECT

public:
    static QString preferenceKey() { return QStringLiteral("acc_ui_locale"); }

    explicit AccLocaleController(AccLocale locale, QObject *parent = nullptr);
    ~AccLocaleController() override;

    // The controller of the run. The first call creates it for the remembered
    // language and applies that language to the application (layout direction,
    // Qt's own texts); start-up calls it before the window is prepared.
    static AccLocaleController *instance();

    // The remembered language: Arabic when the preference is absent or unknown.
    static AccLocale storedLocale();

    AccLocale locale() const { return m_locale; }
    const AccL10n &l10n() const { return m_l10n; }

    // Makes `locale` current. The same language does nothing at all. Another
    // one, in this order: becomes current, sets the application's layout
    // direction and Qt's own texts, emits changed() once, and is written to the
    // preferences (a failed write only means it is not remembered).
    void setLocale(AccLocale locale);

    // Sets the application's layout direction and Qt's own translations for
    // the current language (nothing without an application object).
    void applyToApplication();

Q_SIGNALS:
    void changed(AccLocale locale);

private:
    AccLocale m_locale;
    AccL10n m_l10n;
    std::unique_ptr<QTranslator> m_qtTranslator;
    QLocale::Language m_qtLanguage = QLocale::AnyLanguage;
};

// The current interface language: the controller's locale() in one call, for
// code that formats or resolves a name in the language shown.
AccLocale accLanguage();
