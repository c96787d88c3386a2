#include "widgets/acc_labeled_field.h"

#include "theme/acc_colors.h"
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

void AccLabeledField::setErrorText(const std::optional<QString> &text)
{
    if (!m_error) {
        if (!text)
            return;
        m_error = accStyledLabel(QString(), AccTextStyle{10, 600, AccColors::error, 1.2}, this);
        m_error->setObjectName(QStringLiteral("accFieldError"));
        m_error->setWordWrap(true);
        static_cast<QVBoxLayout *>(layout())->addWidget(m_error);
    }
    m_error->setText(text.value_or(QString()));
    m_error->setVisible(text.has_value());
}

std::optional<QString> AccLabeledField::errorText() const
{
    if (!m_error || m_error->isHidden())
        return std::nullopt;
    return m_error->text();
}
