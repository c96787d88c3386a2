#include "screens/login_screen.h"

#include "core/acc_async.h"
#include "data/repositories/acc_repositories.h"
#include "domain/repositories/acc_auth_repository.h"
#include "l10n/acc_locale_controller.h"
#include "screens/acc_language_button.h"
#include "theme/acc_card.h"
#include "theme/acc_icons.h"
#include "theme/acc_spinner.h"
#include "theme/acc_text.h"
#include "theme/acc_theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int markSize = 64;
constexpr int markRadius = 16;
constexpr int markIconSize = 36;
constexpr int languageButtonInset = 8;
constexpr AccTextStyle titleStyle{22, 800, AccColors::text, 0};
constexpr AccTextStyle subtitleStyle{13, 600, AccColors::mutedText, 0};
constexpr AccTextStyle fieldStyle{16, 400, AccColors::text, 0};
constexpr AccTextStyle errorStyle{12, 600, AccColors::error, 0};

QLabel *centredLabel(const AccTextStyle &style, QWidget *parent)
{
    QLabel *label = accStyledLabel(QString(), style, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

QLineEdit *inputField(QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setFont(fieldStyle.font());
    return field;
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
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    layout->addWidget(m_scroll);

    auto *content = new QWidget(m_scroll);
    auto *contentLayout = new QVBoxLayout(content);
    // Room for the language button above the card and for the card's shadow.
    contentLayout->setContentsMargins(16, 56, 16, 24);
    contentLayout->addStretch(1);
    auto *row = new QHBoxLayout;
    row->addStretch(0);
    row->addWidget(buildCard(), 1);
    row->addStretch(0);
    contentLayout->addLayout(row);
    contentLayout->addStretch(1);
    m_scroll->setWidget(content);
    // The white of the page shows through the scroll area (which fills its
    // content with the theme's grey otherwise).
    content->setAutoFillBackground(false);

    m_languageButton = new AccLanguageButton(m_localeController, this);

    connect(m_loginId, &QLineEdit::returnPressed, this, [this] { m_password->setFocus(Qt::TabFocusReason); });
    connect(m_password, &QLineEdit::returnPressed, this, &LoginScreen::login);
    connect(m_button, &QPushButton::clicked, this, &LoginScreen::login);
    connect(&m_localeController, &AccLocaleController::changed, this, &LoginScreen::relabel);
    relabel();
    alignPassword();
    setFocusProxy(m_loginId);
}

LoginScreen::~LoginScreen() = default;

QWidget *LoginScreen::buildCard()
{
    m_card = new AccCard;
    m_card->setObjectName(QStringLiteral("loginCard"));
    m_card->setMaximumWidth(cardMaxWidth);
    auto *layout = new QVBoxLayout(m_card);
    layout->setContentsMargins(24, 28, 24, 24);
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

    m_loginIdLabel = accStyledLabel(QString(), AccText::label, m_card);
    layout->addWidget(m_loginIdLabel);
    layout->addSpacing(6);
    m_loginId = inputField(m_card);
    m_loginId->setObjectName(QStringLiteral("loginId"));
    // Addresses and staff names are typed left to right in every language,
    // and start at the left edge (an Arabic hint or name too).
    m_loginId->setLayoutDirection(Qt::LeftToRight);
    m_loginId->setAlignment(Qt::AlignLeft | Qt::AlignVCenter | Qt::AlignAbsolute);
    layout->addWidget(m_loginId);
    layout->addSpacing(14);

    m_passwordLabel = accStyledLabel(QString(), AccText::label, m_card);
    layout->addWidget(m_passwordLabel);
    layout->addSpacing(6);
    m_password = inputField(m_card);
    m_password->setObjectName(QStringLiteral("password"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 8226; }"));
    layout->addWidget(m_password);

    m_errorLabel = centredLabel(errorStyle, m_card);
    m_errorLabel->setObjectName(QStringLiteral("loginError"));
    m_errorLabel->setContentsMargins(0, 12, 0, 0);
    m_errorLabel->hide();
    layout->addWidget(m_errorLabel);
    layout->addSpacing(20);

    m_button = new QPushButton(m_card);
    m_button->setObjectName(QStringLiteral("signIn"));
    accSetButtonKind(m_button, AccButtonKind::filled);
    m_button->setCursor(Qt::PointingHandCursor);
    // Taller than the theme's buttons (the style sheet counts the content
    // only, without the padding of 10 above and below); while busy it stays
    // red behind its white spinner.
    m_button->setStyleSheet(QStringLiteral("QPushButton { min-height: %1px; max-height: %1px; }"
                                           "QPushButton:disabled { background-color: %2; }")
                                .arg(buttonHeight - 20)
                                .arg(AccColors::css(AccColors::primary)));
    auto *buttonLayout = new QHBoxLayout(m_button);
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    m_spinner = new AccSpinner(m_button, true);
    m_spinner->setColor(Qt::white);
    m_spinner->hide();
    buttonLayout->addWidget(m_spinner, 0, Qt::AlignCenter);
    layout->addWidget(m_button);
    return m_card;
}

void LoginScreen::relabel()
{
    const AccL10n &l10n = m_localeController.l10n();
    m_title->setText(l10n.t(QStringLiteral("app.title")));
    m_subtitle->setText(l10n.t(QStringLiteral("login.subtitle")));
    m_loginIdLabel->setText(l10n.t(QStringLiteral("login.loginId")));
    m_loginId->setPlaceholderText(l10n.t(QStringLiteral("login.loginIdHint")));
    m_passwordLabel->setText(l10n.t(QStringLiteral("login.password")));
    m_button->setText(m_busy ? QString() : l10n.t(QStringLiteral("login.button")));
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

void LoginScreen::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange)
        alignPassword();
}

// A field aligns its text by the text's own direction, so a password of Latin
// letters would start at the left in Arabic too: its dots start at the edge
// where the language starts its lines instead.
void LoginScreen::alignPassword()
{
    const Qt::Alignment side = layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    m_password->setAlignment(side | Qt::AlignVCenter | Qt::AlignAbsolute);
}

void LoginScreen::login()
{
    if (m_busy)
        return;
    setBusy(true);
    setError(QString());
    // The sign-in is a write: it runs to its end even when the screen goes.
    const AccRepositories repositories = AccRepositories::load(m_api);
    accRun(
        this,
        [repositories, loginId = m_loginId->text(), password = m_password->text()] {
            return repositories.auth().login(loginId, password);
        },
        [this](const SessionEntity &session) {
            if (session.failure()) {
                // An answer without a token (a portal's page, an empty or cut-off
                // body) signed nobody in: the shell would open with nothing working.
                setError(*session.failure());
                setBusy(false);
                return;
            }
            const QString &name = session.restaurant().name();
            // The receiver replaces this screen: nothing of it is touched afterwards.
            Q_EMIT signedIn(name.isEmpty() ? fallbackRestaurantName() : name, session.actor().permissions());
        },
        [this](const QString &text) {
            setError(text);
            setBusy(false);
        });
}

void LoginScreen::setBusy(bool busy)
{
    m_busy = busy;
    m_button->setEnabled(!busy);
    m_button->setText(busy ? QString() : m_localeController.l10n().t(QStringLiteral("login.button")));
    m_spinner->setVisible(busy);
}

void LoginScreen::setError(const QString &error)
{
    m_error = error;
    m_errorLabel->setText(error);
    m_errorLabel->setVisible(!error.isEmpty());
}
