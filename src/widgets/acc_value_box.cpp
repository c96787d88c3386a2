/*
 * Shows a text in a decorated box at a compact field's height by putting an elided label in a row
 * layout. text() and setText() go straight to that label, so the box keeps no copy of its own.
 */
#include "widgets/acc_value_box.h"

#include "theme/acc_theme.h"
#include "widgets/acc_elided_label.h"

#include <QHBoxLayout>

AccValueBox::AccValueBox(const QString &text, const AccBoxDecoration &decoration, const AccTextStyle &style,
                         QWidget *parent)
    : AccDecoratedBox(decoration, parent)
{
    setFixedHeight(AccTheme::inlineFieldHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_label = new AccElidedLabel(style, this);
    m_label->setText(text);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(AccTheme::inlineFieldPaddingX, 0, AccTheme::inlineFieldPaddingX, 0);
    row->addWidget(m_label);
}

QString AccValueBox::text() const
{
    return m_label->text();
}

void AccValueBox::setText(const QString &text)
{
    m_label->setText(text);
}
