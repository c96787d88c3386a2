#include "screens/acc_language_button.h"

#include "l10n/acc_locale_controller.h"
#include "l10n/acc_strings_data.h"
#include "screens/acc_lang_dialog.h"
#include "theme/acc_colors.h"
#include "theme/acc_icons.h"
#include "widgets/acc_dialog_end.h"

#include <QCoroSignal>
#include <QPointer>

AccLanguageButton::AccLanguageButton(AccLocaleController &localeController, QWidget *parent)
    : QToolButton(parent), m_localeController(localeController)
{
    setObjectName(QStringLiteral("accLanguageButton"));
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    setIconSize(QSize(iconSize, iconSize));
    setIcon(accIcon(AccIcons::language, AccColors::color(AccColors::primary), iconSize));
    setFixedSize(iconSize + 18, iconSize + 18);
    connect(this, &QToolButton::clicked, this, &AccLanguageButton::pick);
    const auto relabel = [this] { setToolTip(m_localeController.l10n().t(QStringLiteral("lang.choose"))); };
    relabel();
    connect(&m_localeController, &AccLocaleController::changed, this, relabel);
}

void AccLanguageButton::pick()
{
    runPick();
}

QCoro::Task<> AccLanguageButton::runPick()
{
    QPointer<AccLanguageButton> self(this);
    try {
        // The labels of the other languages are read while the user
        // chooses, so that the change of language finds them read; a user
        // who never changes it never holds them in memory.
        AccStringsData::readAllInBackground();
        QPointer<LangDialog> dialog = new LangDialog(m_localeController.locale(), window());
        AccDialogEnd end(dialog);
        dialog->open();
        co_await qCoro(&end, &AccDialogEnd::ended);
        if (!dialog)
            co_return;
        const std::optional<AccLocale> choice = dialog->choice();
        dialog->deleteLater();
        if (choice && self)
            m_localeController.setLocale(*choice);
    } catch (...) {
        // Choosing a language has no failure to show: the language stays as it was.
    }
}
