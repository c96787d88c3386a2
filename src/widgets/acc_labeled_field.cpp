#include "widgets/acc_labeled_field.h"

#include "widgets/acc_purchase_ui.h"

#include <QLabel>
#include <QVBoxLayout>

AccLabeledField::AccLabeledField(const QString &label, QWidget *field, bool compact, QWidget *parent)
    : QWidget(parent), m_field(field)
{
    m_label = accStyledLabel(label, AccPurchaseUi::labelStyle(compact ? 9 : 10), this);
    m_label->setWordWrap(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(compact ? 3 : 4);
    column->addWidget(m_label);
    if (field)
        column->addWidget(field);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QString AccLabeledField::label() const
{
    return m_label->text();
}

void AccLabeledField::setLabel(const QString &label)
{
    m_label->setText(label);
}
