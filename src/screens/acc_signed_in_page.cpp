/*
 * Shows the restaurant's name with a language button and a sign-out button, and runs the sign-out
 * as a coroutine. signOut() disables the button and starts runSignOut(), which ends by emitting
 * signedOut() whether or not the service call succeeded.
 */
#include "screens/acc_signed_in_page.h"

#include "data/repositories/acc_repositories.h"
#include "l10n/acc_l10n.h"
#include "screens/acc_language_button.h"
#include "theme/acc_icons.h"
#include "theme/acc_text.h"
#include "theme/acc_theme.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

AccSignedInPage::AccSignedInPage(AccApi &api, AccLocaleController &localeController, QString restaurantName,
                                 QStringList permissions, QWidget *parent)
    : QWidget(parent), m_api(api), m_restaurantName(std::move(restaurantName)), m_permissions(std::move(permissions))
{
    setObjectName(QStringLiteral("accSignedInPage"));
    // A plain child widget does not fill its background by itself; without this the palette colour
    // set below would not show.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, AccColors::color(AccColors::scaffold));
    setPalette(palette);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 12, 20, 20);
    auto *bar = new QHBoxLayout;
    // Service text, shown as it is.
    m_name = accStyledLabel(m_restaurantName, AccText::pageTitle, this);
    m_name->setObjectName(QStringLiteral("restaurantName"));
    bar->addWidget(m_name, 1);
    bar->addWidget(new AccLanguageButton(localeController, this));
    m_signOut = new QPushButton(this);
    m_signOut->setObjectName(QStringLiteral("signOut"));
    bar->addWidget(m_signOut);
    layout->addLayout(bar);
    layout->addStretch(1);

    connect(m_signOut, &QPushButton::clicked, this, &AccSignedInPage::signOut);
    accOnLocaleChanged(this, [this] {
        m_signOut->setText(accT(QStringLiteral("common.logout")));
        m_signOut->setIcon(accIcon(AccIcons::logout, AccColors::color(AccColors::text), 18,
                                   QGuiApplication::isRightToLeft()));
    });
}

void AccSignedInPage::signOut()
{
    // Blocks a second click while the request runs; the button is not enabled again here.
    m_signOut->setEnabled(false);
    // The returned task is not awaited: a QCoro task starts at once and carries on by itself.
    runSignOut();
}

QCoro::Task<> AccSignedInPage::runSignOut()
{
    // The page may be deleted while the coroutine is suspended, so it is watched through a guarded
    // pointer and checked before the signal is emitted.
    QPointer<AccSignedInPage> self(this);
    try {
        const AccRepositories repositories = AccRepositories::load(m_api);
        co_await repositories.auth().logout();
    } catch (...) {
        // Signing out clears the session locally whatever the service says.
    }
    if (self)
        Q_EMIT self->signedOut();
}
