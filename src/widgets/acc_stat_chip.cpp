#include "widgets/acc_stat_chip.h"

#include "theme/acc_colors.h"
#include "theme/acc_icons.h"
#include "theme/acc_text.h"
#include "widgets/acc_elided_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

AccStatChip::AccStatChip(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("accStatChip"));
    auto *row = new QHBoxLayout(this);
    row->setSpacing(8);
    m_icon = new QLabel(this);
    m_icon->setFixedSize(18, 18);
    row->addWidget(m_icon, 0, Qt::AlignVCenter);
    m_column = new QWidget(this);
    auto *column = new QVBoxLayout(m_column);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    m_label = new AccElidedLabel(AccText::label, m_column);
    m_label->setMaxLines(2);
    m_value = new AccElidedLabel(AccText::label, m_column);
    // The chip is as wide as its texts: they count in its size, and are cut
    // only where the chip has less room.
    for (AccElidedLabel *text : {m_label, m_value}) {
        QSizePolicy policy = text->sizePolicy();
        policy.setHorizontalPolicy(QSizePolicy::Preferred);
        text->setSizePolicy(policy);
    }
    column->addWidget(m_label);
    column->addWidget(m_value);
    row->addWidget(m_column, 1);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    rebuild();
}

void AccStatChip::setLabel(const QString &label)
{
    m_label->setText(label);
    updateGeometry();
}

void AccStatChip::setValue(const QString &value)
{
    m_value->setText(value);
    updateGeometry();
}

QString AccStatChip::label() const
{
    return m_label->text();
}

QString AccStatChip::value() const
{
    return m_value->text();
}

bool AccStatChip::showsIcon() const
{
    return !m_icon->isHidden();
}

void AccStatChip::setTinted(bool tinted)
{
    m_tinted = tinted;
    rebuild();
}

void AccStatChip::setIcon(char16_t glyph)
{
    m_glyph = glyph;
    rebuild();
}

void AccStatChip::setColor(QRgb color)
{
    m_color = color;
    rebuild();
}

void AccStatChip::setCompact(bool compact)
{
    m_compact = compact;
    rebuild();
}

void AccStatChip::rebuild()
{
    layout()->setContentsMargins(m_compact ? QMargins(8, 6, 8, 6) : QMargins(14, 10, 14, 10));
    m_icon->setVisible(!m_compact && m_glyph != 0);
    if (m_glyph)
        m_icon->setPixmap(accIconPixmap(m_glyph, AccColors::color(m_color), 18));
    AccTextStyle caption = AccText::label;
    caption.size = m_compact ? 8 : 10;
    m_label->setStyle(caption);
    m_value->setStyle(AccTextStyle{m_compact ? 11.0 : 14.0, 900, m_tinted ? m_color : AccColors::text, 0});
    if (m_compact)
        m_column->setFixedWidth(compactColumnWidth);
    else
        m_column->setMaximumWidth(QWIDGETSIZE_MAX), m_column->setMinimumWidth(0);
    setMinimumWidth(m_compact ? compactMinWidth : 0);
    updateGeometry();
    update();
}

void AccStatChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal radius = m_compact ? 8 : 10;
    painter.setBrush(AccColors::color(m_tinted ? AccColors::withOpacity(m_color, 0.08) : AccColors::surface));
    painter.setPen(QPen(AccColors::color(m_tinted ? AccColors::withOpacity(m_color, 0.2) : AccColors::border), 1));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}
