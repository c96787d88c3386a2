/*
 * Builds the sign-in page and runs the sign-in. The constructor centres a card in a scroll area,
 * floats the language button above it and connects the form's submitted signal to login(). That
 * method locks the form, sends the typed texts through accRun and ends either in signedIn, or in a
 * failure text with the form unlocked again. The fields, the busy state and the failure text
 * belong to the embedded form, to which the accessors here forward. buildCard() creates that form
 * and the two labels, so it has to run before the connections, relabel() and any accessor.
 */
#include "screens/login_screen.h"

#include "core/acc_async.h"
#include "data/repositories/acc_repositories.h"
#include "domain/repositories/acc_auth_repository.h"
#include "l10n/acc_locale_controller.h"
#include "screens/acc_language_button.h"
#include "theme/acc_card.h"
#include "theme/acc_icons.h"
#include "theme/acc_text.h"
#include "theme/acc_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int markSize = 64;
constexpr int markRadius = 16;
constexpr int markIconSize = 36;
constexpr int languageButtonInset = 8;
constexpr AccTextStyle titleStyle{22, 800, AccColors::text, 0};
constexpr AccTextStyle subtitleStyle{13, 600, AccColors::mutedText, 0};

// The label starts empty, as relabel() supplies its text. Word wrap lets a long translation grow
// downwards instead of widening the card.
QLabel *centredLabel(const AccTextStyle &style, QWidget *parent)
{
    QLabel *label = accStyledLabel(QString(), style, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

} // namespace

LoginScreen::LoginScreen(AccApi &api, AccLocaleController &localeController, QWidget *parent)
    : QWidget(parent), m_api(api), m_localeController(localeController)
{
    setObjectName(QStringLiteral("loginScreen"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the size of the viewport, which gives the stretches below room to centre
    // the card; a window too low for the content scrolls instead.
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
    // The card takes all the width until it reaches cardMaxWidth, and the side stretches share the
    // rest. In a content 800 wide, the margins leave 768, the card takes 520 and each side gets
    // 124.
    row->addStretch(0);
    row->addWidget(buildCard(content), 1);
    row->addStretch(0);
    contentLayout->addLayout(row);
    contentLayout->addStretch(1);
    // QScrollArea::setWidget() itself turns on the background fill of its widget, so the fill can
    // be switched off only after this call.
    m_scroll->setWidget(content);
    // The white of the page shows through the scroll area (which fills its
    // content with the theme's grey otherwise).
    content->setAutoFillBackground(false);

    // A child of the screen and not of the scrolled content, so it stays in place while the card
    // scrolls.
    m_languageButton = new AccLanguageButton(m_localeController, this);

    connect(m_form, &AccLoginForm::submitted, this, &LoginScreen::login);
    connect(&m_localeController, &AccLocaleController::changed, this, &LoginScreen::relabel);
    relabel();
    setFocusProxy(m_form);
}

LoginScreen::~LoginScreen() = default;

QWidget *LoginScreen::buildCard(QWidget *parent)
{
    m_card = new AccCard(parent);
    m_card->setObjectName(QStringLiteral("loginCard"));
    m_card->setMaximumWidth(cardMaxWidth);
    auto *layout = new QVBoxLayout(m_card);
    layout->setContentsMargins(24, 28, 24, 24);
    // No automatic spacing: the gaps are the explicit addSpacing() calls.
    layout->setSpacing(0);

    auto *mark = new QLabel(m_card);
    mark->setPixmap(accAppMarkPixmap(markSize, markRadius, markIconSize));
    mark->setAlignment(Qt::AlignCenter);
    layout->addWidget(mark);
    layout->addSpacing(14);
    m_title = centredLabel(titleStyle, m_card);
    layout->addWidget(m_title);
    layout->addSpacing(2);
    m_subtitle = centredLabel(subtitleStyle, m_card);
    layout->addWidget(m_subtitle);
    layout->addSpacing(24);

    m_form = new AccLoginForm(m_card);
    layout->addWidget(m_form);
    return m_card;
}

void LoginScreen::relabel()
{
    const AccL10n &l10n = m_localeController.l10n();
    m_title->setText(l10n.t(QStringLiteral("app.title")));
    m_subtitle->setText(l10n.t(QStringLiteral("login.subtitle")));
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
    // The scroll area covers the whole screen, so the button must lie above it to be seen and
    // clicked.
    m_languageButton->raise();
}

// The busy flag is set before the request starts, so a second call returns at once. Both failure
// paths clear it; success leaves it set, because the receiver of signedIn replaces the screen.
void LoginScreen::login()
{
    if (m_form->isBusy())
        return;
    m_form->setBusy(true);
    m_form->setError(QString());
    // The sign-in is a write: it runs to its end even when the screen goes.
    const AccRepositories repositories = AccRepositories::load(m_api);
    // The texts are copied when accRun is called, so later typing changes neither the request nor
    // the identifier passed on with signedIn. The task captures no `this` and so needs nothing of
    // the screen while it runs.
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
            // The typed texts are left alone, so the user can correct them and submit again.
            m_form->setError(text);
            m_form->setBusy(false);
        });
}
