#include "screens/acc_session_sign_in_dialog.h"

#include "l10n/acc_l10n.h"
#include "screens/acc_login_form.h"
#include "theme/acc_card.h"
#include "theme/acc_icons.h"
#include "theme/acc_text.h"
#include "theme/acc_theme.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int signInMarkSize = 48;
constexpr int signInMarkRadius = 12;
constexpr int signInMarkIconSize = 28;
constexpr AccTextStyle signInTitleStyle{18, 800, AccColors::text, 0};
constexpr AccTextStyle messageStyle{13, 600, AccColors::mutedText, 0};

QLabel *signInCentredLabel(const char *name, const AccTextStyle &style, QWidget *parent)
{
    QLabel *label = accStyledLabel(QString(), style, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

} // namespace

AccSessionSignInDialog::AccSessionSignInDialog(const QString &loginId, QWidget *parent) : AccOverlayDialog(parent)
{
    setObjectName(QStringLiteral("sessionSignIn"));
    auto *outer = new QGridLayout(this);
    m_card = new AccCard(this);
    m_card->setObjectName(QStringLiteral("sessionSignInCard"));
    m_card->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    outer->addWidget(m_card, 0, 0, Qt::AlignCenter);

    auto *column = new QVBoxLayout(m_card);
    column->setContentsMargins(24, 24, 24, 20);
    column->setSpacing(0);
    auto *mark = new QLabel(m_card);
    mark->setPixmap(accAppMarkPixmap(signInMarkSize, signInMarkRadius, signInMarkIconSize));
    mark->setAlignment(Qt::AlignCenter);
    column->addWidget(mark);
    column->addSpacing(12);
    m_title = signInCentredLabel("sessionSignInTitle", signInTitleStyle, m_card);
    column->addWidget(m_title);
    column->addSpacing(6);
    m_message = signInCentredLabel("sessionSignInMessage", messageStyle, m_card);
    column->addWidget(m_message);
    column->addSpacing(20);

    m_form = new AccLoginForm(m_card);
    m_form->loginIdField()->setText(loginId);
    column->addWidget(m_form);
    column->addSpacing(10);
    m_cancel = new QPushButton(m_card);
    m_cancel->setObjectName(QStringLiteral("sessionSignInCancel"));
    accSetButtonKind(m_cancel, AccButtonKind::outlined);
    m_cancel->setCursor(Qt::PointingHandCursor);
    m_cancel->setAutoDefault(false);
    column->addWidget(m_cancel);

    connect(m_form, &AccLoginForm::submitted, this, [this] {
        Q_EMIT submitted(m_form->loginIdField()->text(), m_form->passwordField()->text());
    });
    connect(m_cancel, &QPushButton::clicked, this, &AccSessionSignInDialog::reject);
    accOnLocaleChanged(this, [this] { relabel(); });
    coverChanged();
}

void AccSessionSignInDialog::relabel()
{
    setWindowTitle(accT(QStringLiteral("shell.sessionEndedTitle")));
    m_title->setText(accT(QStringLiteral("shell.sessionEndedTitle")));
    m_message->setText(accT(QStringLiteral("common.sessionEnded")));
    m_cancel->setText(accT(QStringLiteral("common.cancel")));
}

void AccSessionSignInDialog::reject()
{
    if (m_form->isBusy())
        return;
    AccOverlayDialog::reject();
}

void AccSessionSignInDialog::coverChanged()
{
    if (!m_card)
        return;
    fitPanel(m_card, cardMaxWidth);
}

void AccSessionSignInDialog::showEvent(QShowEvent *event)
{
    AccOverlayDialog::showEvent(event);
    // The login is there: what is missing is the password.
    QLineEdit *next = m_form->loginIdField()->text().trimmed().isEmpty() ? m_form->loginIdField()
                                                                         : m_form->passwordField();
    next->setFocus(Qt::OtherFocusReason);
}
