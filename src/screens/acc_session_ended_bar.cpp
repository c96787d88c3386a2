/*
 * Builds a notice band: an icon, a message that takes the spare width and a sign-in button. The
 * band does no sign-in itself; it passes the click on as a signal and leaves the rest to whoever
 * is connected. Both texts are set in one locale callback.
 */
#include "screens/acc_session_ended_bar.h"

#include "l10n/acc_l10n.h"
#include "theme/acc_colors.h"
#include "theme/acc_icons.h"
#include "theme/acc_text.h"
#include "theme/acc_theme.h"
#include "widgets/acc_filled_box.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

AccSessionEndedBar::AccSessionEndedBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("sessionEndedBar"));
    // No outer margins, so the filled box reaches the edges of the band.
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *box = new AccFilledBox(AccColors::noticeFill, this, AccColors::noticeBorder);
    outer->addWidget(box);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(12, 8, 12, 9);
    row->setSpacing(10);
    row->addWidget(accIconLabel(AccIcons::info, AccColors::noticeAccent, 22, box), 0, Qt::AlignVCenter);
    m_message = accStyledLabel(QString(), AccTextStyle{13, 700, AccColors::text, 0}, box);
    m_message->setObjectName(QStringLiteral("sessionEndedMessage"));
    m_message->setWordWrap(true);
    // The stretch of 1 gives the message the width the icon and the button leave, and word wrap
    // lets it grow in height when that is narrow.
    row->addWidget(m_message, 1);
    m_signIn = new QPushButton(box);
    m_signIn->setObjectName(QStringLiteral("sessionEndedSignIn"));
    accSetButtonKind(m_signIn, AccButtonKind::filled);
    m_signIn->setCursor(Qt::PointingHandCursor);
    // Keeps Enter pressed in another field of a surrounding dialog from clicking this button.
    m_signIn->setAutoDefault(false);
    row->addWidget(m_signIn, 0, Qt::AlignVCenter);
    connect(m_signIn, &QPushButton::clicked, this, &AccSessionEndedBar::signInRequested);
    accOnLocaleChanged(this, [this] {
        m_message->setText(accT(QStringLiteral("common.sessionEnded")));
        m_signIn->setText(accT(QStringLiteral("login.button")));
    });
}
