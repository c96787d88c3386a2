/*
 * Stacks two elided labels in a column and hands texts and colours straight to them, so the labels
 * themselves hold all that the field shows. The getters read back from the labels, and a new
 * colour builds a whole new value style with the size and weight the constructor used.
 */
#include "widgets/acc_meta_field.h"

#include "widgets/acc_elided_label.h"
#include "widgets/acc_form_kit.h"

#include <QVBoxLayout>

namespace {

constexpr qreal labelSize = 10;
constexpr qreal valueSize = 13;
constexpr int gap = 4;

} // namespace

AccMetaField::AccMetaField(const QString &label, const QString &value, std::optional<QRgb> valueColor,
                           QWidget *parent)
    : QWidget(parent)
    , m_label(new AccElidedLabel(AccFormKit::labelStyle(labelSize), this))
    , m_value(new AccElidedLabel(AccFormKit::valueStyle(valueColor, valueSize, 800), this))
{
    m_label->setText(label);
    m_value->setText(value);
    // As wide as its texts ask (cut with "…" when given less).
    m_label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_value->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(gap);
    column->addWidget(m_label);
    column->addWidget(m_value);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QString AccMetaField::label() const
{
    return m_label->text();
}

void AccMetaField::setLabel(const QString &label)
{
    m_label->setText(label);
}

QString AccMetaField::value() const
{
    return m_value->text();
}

void AccMetaField::setValue(const QString &value)
{
    m_value->setText(value);
}

QRgb AccMetaField::valueColor() const
{
    // This is the colour the style ended up with, so a field set with none still reports the one
    // valueStyle() chose for it.
    return m_value->style().color;
}

void AccMetaField::setValueColor(std::optional<QRgb> color)
{
    m_value->setStyle(AccFormKit::valueStyle(color, valueSize, 800));
}
