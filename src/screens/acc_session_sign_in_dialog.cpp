/*
 * Puts the login card over the shell with the known login identifier filled in and a cancel button
 * added below the form. A submit from the form is passed on with both texts; the dialog neither
 * runs the sign-in nor closes itself then. The form's busy state, set from outside this code,
 * decides whether the dialog may be rejected.
 */
#include "screens/acc_session_sign_in_dialog.h"

#include "l10n/acc_l10n.h"
#include "screens/acc_login_card.h"
#include "screens/acc_login_form.h"
#include "theme/acc_theme.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

AccSessionSignInDialog::AccSessionSignInDialog(const QString &loginId, QWidget *parent) : AccOverlayDialog(parent)
{
    setObjectName(QStringLiteral("sessionSignIn"));
    auto *outer = new QGridLayout(this);
    m_card = new AccLoginCard(AccLoginCard::Size::overShell, this);
    m_card->setObjectName(QStringLiteral("sessionSignInCard"));
    // Maximum keeps the card from being stretched above the height its content asks for.
    m_card->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    outer->addWidget(m_card, 0, 0, Qt::AlignCenter);

    m_title = m_card->titleLabel();
    m_title->setObjectName(QStringLiteral("sessionSignInTitle"));
    m_message = m_card->subtitleLabel();
    m_message->setObjectName(QStringLiteral("sessionSignInMessage"));
    m_form = m_card->form();
    m_form->loginIdField()->setText(loginId);
    QVBoxLayout *column = m_card->column();
    column->addSpacing(10);
    m_cancel = new QPushButton(m_card);
    m_cancel->setObjectName(QStringLiteral("sessionSignInCancel"));
    accSetButtonKind(m_cancel, AccButtonKind::outlined);
    m_cancel->setCursor(Qt::PointingHandCursor);
    m_cancel->setAutoDefault(false);
    column->addWidget(m_cancel);

    // The texts are read at the moment of submitting and passed on as typed, without trimming.
    connect(m_form, &AccLoginForm::submitted, this, [this] {
        Q_EMIT submitted(m_form->loginIdField()->text(), m_form->passwordField()->text());
    });
    // Goes through this class's reject(), so the button obeys the same busy check as other ways of
    // rejecting the dialog.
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
    // A running sign-in keeps the dialog open, so its outcome can still be shown in the form.
    if (m_form->isBusy())
        return;
    AccOverlayDialog::reject();
}

void AccSessionSignInDialog::coverChanged()
{
    // A cover change can be handled only once the card exists; the constructor calls this again at
    // its end to fit the finished card.
    if (!m_card)
        return;
    fitPanel(m_card, cardMaxWidth);
}

void AccSessionSignInDialog::showEvent(QShowEvent *event)
{
    // Focus is chosen at each show, from the identifier's current text: "anna" leads to the
    // password, while an empty text or one of spaces only leads to the identifier.
    AccOverlayDialog::showEvent(event);
    // The login is there: what is missing is the password.
    QLineEdit *next = m_form->loginIdField()->text().trimmed().isEmpty() ? m_form->loginIdField()
                                                                         : m_form->passwordField();
    next->setFocus(Qt::OtherFocusReason);
}
