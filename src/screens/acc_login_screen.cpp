#include "screens/acc_login_screen.h"

#include "core/acc_async.h"
#include "data/repositories/acc_repositories.h"
#include "domain/repositories/acc_auth_repository.h"
#include "l10n/acc_locale_controller.h"
#include "screens/acc_language_button.h"
#include "screens/acc_login_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int languageButtonInset = 8;

} // namespace

LoginScreen::LoginScreen(AccApi &api, AccLocaleController &localeController, QWidget *parent)
    : QWidget(parent), m_api(api), m_localeController(localeController)
{
    setObjectName(QStringLiteral("loginScreen"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    layout->addWidget(m_scroll);

    auto *content = new QWidget(m_scroll->viewport());
    auto *contentLayout = new QVBoxLayout(content);
    // Room for the language button above the card and for the card's shadow.
    contentLayout->setContentsMargins(16, 56, 16, 24);
    contentLayout->addStretch(1);
    auto *row = new QHBoxLayout;
    row->addStretch(0);
    m_card = new AccLoginCard(AccLoginCard::Size::page, content);
    m_card->setObjectName(QStringLiteral("loginCard"));
    m_card->setMaximumWidth(cardMaxWidth);
    m_form = m_card->form();
    row->addWidget(m_card, 1);
    row->addStretch(0);
    contentLayout->addLayout(row);
    contentLayout->addStretch(1);
    m_scroll->setWidget(content);
    // The white of the page shows through the scroll area (which fills its
    // content with the theme's grey otherwise).
    content->setAutoFillBackground(false);

    m_languageButton = new AccLanguageButton(m_localeController, this);

    connect(m_form, &AccLoginForm::submitted, this, &LoginScreen::login);
    connect(&m_localeController, &AccLocaleController::changed, this, &LoginScreen::relabel);
    relabel();
    setFocusProxy(m_form);
}

LoginScreen::~LoginScreen() = default;

void LoginScreen::relabel()
{
    const AccL10n &l10n = m_localeController.l10n();
    m_card->titleLabel()->setText(l10n.t(QStringLiteral("app.title")));
    m_card->subtitleLabel()->setText(l10n.t(QStringLiteral("login.subtitle")));
}

QLineEdit *LoginScreen::loginIdField() const
{
    return m_form->loginIdField();
}

QLineEdit *LoginScreen::passwordField() const
{
    return m_form->passwordField();
}

QPushButton *LoginScreen::signInButton() const
{
    return m_form->signInButton();
}

QString LoginScreen::error() const
{
    return m_form->error();
}

QLabel *LoginScreen::errorLabel() const
{
    return m_form->errorLabel();
}

bool LoginScreen::isBusy() const
{
    return m_form->isBusy();
}

AccSpinner *LoginScreen::busySpinner() const
{
    return m_form->busySpinner();
}

void LoginScreen::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), Qt::white);
}

void LoginScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Near the top left corner in every language.
    m_languageButton->move(languageButtonInset, languageButtonInset);
    m_languageButton->raise();
}

void LoginScreen::login()
{
    if (m_form->isBusy())
        return;
    m_form->setBusy(true);
    m_form->setError(QString());
    // The sign-in is a write: it runs to its end even when the screen goes.
    const AccRepositories repositories = AccRepositories::load(m_api);
    accRun(
        this,
        [repositories, loginId = loginIdField()->text(), password = passwordField()->text()] {
            return repositories.auth().login(loginId, password);
        },
        [this, loginId = loginIdField()->text()](const SessionEntity &session) {
            if (session.failure()) {
                // An answer without a token (a portal's page, an empty or cut-off
                // body) signed nobody in: the shell would open with nothing working.
                m_form->setError(*session.failure());
                m_form->setBusy(false);
                return;
            }
            const QString &name = session.restaurant().name();
            // The receiver replaces this screen: nothing of it is touched afterwards.
            Q_EMIT signedIn(name.isEmpty() ? fallbackRestaurantName() : name, session.actor().permissions(), loginId);
        },
        [this](const QString &text) {
            m_form->setError(text);
            m_form->setBusy(false);
        });
}
