#include "widgets/acc_stat_chip.h"

#include "theme/acc_colors.h"
#include "theme/acc_icons.h"
#include "theme/acc_text.h"
#include "widgets/acc_elided_label.h"

#include <QHBoxLayout>
#include <QLayoutItem>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int iconSide = 18;

} // namespace

// The icon's place in the row: 18 by 18, centred across the row's height.
// While the icon is not shown it takes no room and no spacing, as a hidden
// widget would.
class AccStatChip::IconPlace : public QLayoutItem
{
public:
    IconPlace() : QLayoutItem(Qt::AlignVCenter) {}

    bool shown = false;

    QSize sizeHint() const override { return shown ? QSize(iconSide, iconSide) : QSize(0, 0); }
    QSize minimumSize() const override { return sizeHint(); }
    // Centred across the row: any height, like a widget aligned in it.
    QSize maximumSize() const override { return QSize(shown ? iconSide : 0, QLAYOUTSIZE_MAX); }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool isEmpty() const override { return !shown; }
    QRect geometry() const override { return m_rect; }
    void setGeometry(const QRect &rect) override
    {
        // Where an 18 by 18 widget in the same place would stand: at the
        // start of its cell, centred down it.
        const int height = std::min(rect.height(), iconSide);
        m_rect = QRect(rect.x(), rect.y() + (rect.height() - height) / 2, iconSide, iconSide);
    }

private:
    QRect m_rect;
};

AccStatChip::AccStatChip(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("accStatChip"));
    auto *row = new QHBoxLayout(this);
    row->setSpacing(8);
    m_iconPlace = new IconPlace;
    row->addItem(m_iconPlace);
    m_column = new QVBoxLayout;
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(2);
    m_label = new AccElidedLabel(AccText::label, this);
    m_label->setMaxLines(2);
    m_value = new AccElidedLabel(AccText::label, this);
    // The chip is as wide as its texts: they count in its size, and are cut
    // only where the chip has less room.
    for (AccElidedLabel *text : {m_label, m_value}) {
        QSizePolicy policy = text->sizePolicy();
        policy.setHorizontalPolicy(QSizePolicy::Preferred);
        text->setSizePolicy(policy);
    }
    m_column->addWidget(m_label);
    m_column->addWidget(m_value);
    row->addLayout(m_column, 1);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    rebuild();
}

void AccStatChip::setLabel(const QString &label)
{
    m_label->setText(label);
    textChanged();
}

void AccStatChip::setValue(const QString &value)
{
    m_value->setText(value);
    textChanged();
}

void AccStatChip::textChanged()
{
    // The column's sizes come from its texts.
    m_column->invalidate();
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

QRect AccStatChip::iconRect() const
{
    return m_iconPlace->geometry();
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
    m_iconPlace->shown = showsIcon();
    if (m_glyph)
        m_icon = accIconPixmap(m_glyph, AccColors::color(m_color), iconSide);
    AccTextStyle caption = AccText::label;
    caption.size = m_compact ? 8 : 10;
    m_label->setStyle(caption);
    m_value->setStyle(AccTextStyle{m_compact ? 11.0 : 14.0, 900, m_tinted ? m_color : AccColors::text, 0});
    // The compact column is exactly compactColumnWidth wide: so are both texts.
    for (AccElidedLabel *text : {m_label, m_value}) {
        if (m_compact)
            text->setFixedWidth(compactColumnWidth);
        else
            text->setMaximumWidth(QWIDGETSIZE_MAX), text->setMinimumWidth(0);
    }
    setMinimumWidth(m_compact ? compactMinWidth : 0);
    m_column->invalidate();
    layout()->invalidate();
    updateGeometry();
    update();
}

void AccStatChip::paintEvent(QPaintEvent *)
{
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal radius = m_compact ? 8 : 10;
        painter.setBrush(
            AccColors::color(m_tinted ? AccColors::withOpacity(m_color, 0.08) : AccColors::surface));
        painter.setPen(QPen(AccColors::color(m_tinted ? AccColors::withOpacity(m_color, 0.2) : AccColors::border), 1));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    }
    // The icon on the card, where the row keeps its place.
    if (showsIcon() && !m_icon.isNull())
        accPaintIconPixmap(this, iconRect(), m_icon);
}
