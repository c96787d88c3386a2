/*
 * Holds the current language of the run and carries it to the translator behind accT(), the layout
 * direction, Qt's own texts, the failure wording and the stored preference. instance() builds the
 * controller from that preference on first use. From then on setLocale() switches the language,
 * updating its own state before it tells listeners.
 */
#include "l10n/acc_locale_controller.h"

#include "core/acc_failure_words.h"
#include "core/acc_settings.h"
#include "l10n/acc_l10n.h"

#include <QGuiApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

// Only stores the language; the application is untouched until applyToApplication() runs, which
// instance() calls right after construction.
AccLocaleController::AccLocaleController(AccLocale locale, QObject *parent)
    : QObject(parent), m_locale(locale), m_l10n(locale)
{
}

AccLocaleController::~AccLocaleController()
{
    // The translator must leave the application before the unique_ptr frees it. A controller owned
    // by the application object is destroyed along with it, when instance() can already be null.
    if (m_qtTranslator && QCoreApplication::instance())
        QCoreApplication::removeTranslator(m_qtTranslator.get());
}

namespace {

// The label of each failure the program words itself.
QString failureKey(AccFailureWords::Word word)
{
    using Word = AccFailureWords::Word;
    switch (word) {
    case Word::sessionEnded:
        return QStringLiteral("common.sessionEnded");
    case Word::outcomeUnknown:
        return QStringLiteral("common.outcomeUnknown");
    case Word::handshake:
        return QStringLiteral("network.handshake");
    case Word::unreachable:
        return QStringLiteral("network.unreachable");
    case Word::timeout:
        return QStringLiteral("network.timeout");
    case Word::blocked:
        return QStringLiteral("network.blocked");
    case Word::serviceError:
        return QStringLiteral("network.serverError");
    case Word::refused:
        return QStringLiteral("network.refused");
    case Word::unexpectedAnswer:
        return QStringLiteral("network.unexpectedAnswer");
    case Word::invalidAnswer:
        return QStringLiteral("network.invalidAnswer");
    case Word::unknownError:
        return QStringLiteral("network.unknownError");
    case Word::error:
        return QStringLiteral("network.error");
    case Word::exportInvalid:
        return QStringLiteral("network.exportInvalid");
    }
    return {};
}

} // namespace

AccLocaleController *AccLocaleController::instance()
{
    // Owned by the application object when there is one, so that it goes with it.
    static QPointer<AccLocaleController> current;
    // The QPointer turns null when the application object deletes its child, so a later call
    // builds a new controller instead of using a dangling one.
    if (!current) {
        current = new AccLocaleController(storedLocale(), QCoreApplication::instance());
        current->applyToApplication();
        // The failures the program words itself read in the language shown.
        AccFailureWords::setWording([](AccFailureWords::Word word) {
            // The label is looked up at each call, so this one registration also serves after a
            // change of language. A key without a text comes back as itself, and a null string is
            // returned in its place.
            const QString key = failureKey(word);
            const QString text = accT(key);
            return text == key ? QString() : text;
        });
    }
    return current;
}

AccLocale AccLocaleController::storedLocale()
{
    const auto settings = AccSettings::open();
    return AccLocale::fromCode(settings->value(preferenceKey()).toString());
}

void AccLocaleController::setLocale(AccLocale locale)
{
    if (locale == m_locale)
        return;
    m_locale = locale;
    // accT() reads this translator, so it must be replaced before changed() is emitted, or
    // listeners would re-label themselves in the old language.
    m_l10n = AccL10n(locale);
    applyToApplication();
    Q_EMIT changed(locale);
    const auto settings = AccSettings::open();
    settings->setValue(preferenceKey(), locale.code());
    settings->sync();
}

void AccLocaleController::applyToApplication()
{
    if (!QCoreApplication::instance())
        return;
    // Layout direction belongs to QGuiApplication; a plain QCoreApplication skips this step but
    // still gets the translator below.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::setLayoutDirection(m_locale.textDirection());

    // Qt's own texts: Kurdish shares the Arabic translation, so a switch
    // between the two keeps the installed one.
    const QLocale qtLocale = m_locale.materialLocale();
    // Without an installed translator the language alone does not end the call, so a load that
    // failed earlier is tried again.
    if (m_qtTranslator && m_qtLanguage == qtLocale.language())
        return;
    if (m_qtTranslator) {
        QCoreApplication::removeTranslator(m_qtTranslator.get());
        m_qtTranslator.reset();
    }
    m_qtLanguage = qtLocale.language();
    auto translator = std::make_unique<QTranslator>();
    // The translator is kept only when both loading and installing succeed; otherwise it is freed
    // here and none stays installed.
    if (translator->load(qtLocale, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        && QCoreApplication::installTranslator(translator.get()))
        m_qtTranslator = std::move(translator);
}

AccLocale accLanguage()
{
    return AccLocaleController::instance()->locale();
}
