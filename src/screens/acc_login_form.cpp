#include "screens/acc_login_form.h"

#include "l10n/acc_l10n.h"
#include "theme/acc_spinner.h"
#include "theme/acc_text.h"
#include "theme/acc_theme.h"
#include "widgets/acc_accessibility.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr AccTextStyle fieldStyle{16, 400, AccColors::text, 0};
constexpr AccTextStyle errorStyle{12, 600, AccColors::error, 0};

QLineEdit *inputField(const char *name, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setFont(fieldStyle.font());
    return field;
}

} // namespace

AccLoginForm::AccLoginForm(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_loginIdLabel = accStyledLabel(QString(), AccText::label, this);
    layout->addWidget(m_loginIdLabel);
    layout->addSpacing(6);
    m_loginId = inputField("loginId", this);
    // Addresses and staff names are typed left to right in every language,
    // and start at the left edge (an Arabic hint or name too).
    m_loginId->setLayoutDirection(Qt::LeftToRight);
    m_loginId->setAlignment(Qt::AlignLeft | Qt::AlignVCenter | Qt::AlignAbsolute);
    layout->addWidget(m_loginId);
    layout->addSpacing(14);

    m_passwordLabel = accStyledLabel(QString(), AccText::label, this);
    layout->addWidget(m_passwordLabel);
    layout->addSpacing(6);
    m_password = inputField("password", this);
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 8226; }"));
    layout->addWidget(m_password);

    m_errorLabel = accStyledLabel(QString(), errorStyle, this);
    m_errorLabel->setObjectName(QStringLiteral("loginError"));
    m_errorLabel->setAlignment(Qt::AlignCenter);
    m_errorLabel->setWordWrap(true);
    m_errorLabel->setContentsMargins(0, 12, 0, 0);
    m_errorLabel->hide();
    // Read out by a screen reader as it appears.
    accSetAccessibleRole(m_errorLabel, QAccessible::AlertMessage);
    layout->addWidget(m_errorLabel);
    layout->addSpacing(20);

    m_button = new QPushButton(this);
    m_button->setObjectName(QStringLiteral("signIn"));
    accSetButtonKind(m_button, AccButtonKind::filled);
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setAutoDefault(false);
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

    connect(m_loginId, &QLineEdit::returnPressed, this, [this] { m_password->setFocus(Qt::TabFocusReason); });
    const auto submit = [this] {
        if (!m_busy)
            Q_EMIT submitted();
    };
    connect(m_password, &QLineEdit::returnPressed, this, submit);
    connect(m_button, &QPushButton::clicked, this, submit);
    accOnLocaleChanged(this, [this] { relabel(); });
    alignPassword();
    setFocusProxy(m_loginId);
}

void AccLoginForm::relabel()
{
    m_loginIdLabel->setText(accT(QStringLiteral("login.loginId")));
    m_loginId->setPlaceholderText(accT(QStringLiteral("login.loginIdHint")));
    m_passwordLabel->setText(accT(QStringLiteral("login.password")));
    accNameByLabel(m_loginIdLabel, m_loginId);
    accNameByLabel(m_passwordLabel, m_password);
    m_button->setText(m_busy ? QString() : accT(QStringLiteral("login.button")));
}

void AccLoginForm::setBusy(bool busy)
{
    m_busy = busy;
    m_button->setEnabled(!busy);
    m_spinner->setVisible(busy);
    relabel();
}

void AccLoginForm::setError(const QString &error)
{
    m_error = error;
    m_errorLabel->setText(error);
    m_errorLabel->setVisible(!error.isEmpty());
    accAnnounce(m_errorLabel);
}

void AccLoginForm::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange)
        alignPassword();
}

// A field aligns its text by the text's own direction, so a password of Latin
// letters would start at the left in Arabic too: its dots start at the edge
// where the language starts its lines instead.
void AccLoginForm::alignPassword()
{
    const Qt::Alignment side = layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    m_password->setAlignment(side | Qt::AlignVCenter | Qt::AlignAbsolute);
}
