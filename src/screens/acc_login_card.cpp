/*
 * Stacks the mark, two centred labels and the sign-in form in one column, with measures taken from
 * the CardLook that matches the card's size. The labels start empty for the caller to fill, and
 * the form comes last, so a widget the caller appends to the column lands below it.
 */
#include "screens/acc_login_card.h"

#include "screens/acc_login_form.h"
#include "theme/acc_icons.h"
#include "theme/acc_text.h"

#include <QLabel>
#include <QMargins>
#include <QVBoxLayout>

namespace {

// lookOf() fills this by position, so reordering the fields means reordering the values of both
// looks.
struct CardLook
{
    int markSize;
    int markRadius;
    int markIconSize;
    QMargins margins;
    AccTextStyle title;
    int titleGap;    // below the mark
    int subtitleGap; // below the title
    int formGap;     // below the line under the title
};

const CardLook &lookOf(AccLoginCard::Size size)
{
    // Static, because the function returns a reference that must stay valid after the call.
    static const CardLook page{64, 16, 36, QMargins(24, 28, 24, 24), {22, 800, AccColors::text, 0}, 14, 2, 24};
    static const CardLook overShell{48, 12, 28, QMargins(24, 24, 24, 20), {18, 800, AccColors::text, 0}, 12, 6, 20};
    return size == AccLoginCard::Size::page ? page : overShell;
}

constexpr AccTextStyle subtitleStyle{13, 600, AccColors::mutedText, 0};

QLabel *centredLabel(const AccTextStyle &style, QWidget *parent)
{
    QLabel *label = accStyledLabel(QString(), style, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

} // namespace

AccLoginCard::AccLoginCard(Size size, QWidget *parent) : AccCard(parent)
{
    const CardLook &look = lookOf(size);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(look.margins);
    // Without spacing of the layout's own, the gaps are exactly those of the look.
    m_column->setSpacing(0);

    auto *mark = new QLabel(this);
    mark->setPixmap(accAppMarkPixmap(look.markSize, look.markRadius, look.markIconSize));
    mark->setAlignment(Qt::AlignCenter);
    m_column->addWidget(mark);
    m_column->addSpacing(look.titleGap);
    m_title = centredLabel(look.title, this);
    m_column->addWidget(m_title);
    m_column->addSpacing(look.subtitleGap);
    m_subtitle = centredLabel(subtitleStyle, this);
    m_column->addWidget(m_subtitle);
    m_column->addSpacing(look.formGap);

    m_form = new AccLoginForm(this);
    m_column->addWidget(m_form);
}
