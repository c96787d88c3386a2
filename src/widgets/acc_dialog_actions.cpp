#include "widgets/acc_dialog_actions.h"

#include "widgets/acc_purchase_ui.h"

#include <QHBoxLayout>
#include <QPushButton>

AccDialogActions::AccDialogActions(const QString &cancelLabel, const QString &confirmLabel,
                                   std::function<void()> onCancel, std::function<void()> onConfirm, QWidget *parent)
    : QWidget(parent)
{
    m_cancel = new QPushButton(cancelLabel, this);
    m_cancel->setObjectName(QStringLiteral("accDialogCancel"));
    AccPurchaseUi::compactButtonStyle(m_cancel, false);
    m_confirm = new QPushButton(confirmLabel, this);
    m_confirm->setObjectName(QStringLiteral("accDialogConfirm"));
    AccPurchaseUi::compactButtonStyle(m_confirm, true);
    // Enter in a field of the dialog must not press a button by itself.
    m_cancel->setAutoDefault(false);
    m_confirm->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (m_onCancel)
            m_onCancel();
    });
    connect(m_confirm, &QPushButton::clicked, this, [this] {
        if (m_onConfirm)
            m_onConfirm();
    });
    setOnCancel(std::move(onCancel));
    setOnConfirm(std::move(onConfirm));

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addStretch(1);
    row->addWidget(m_cancel);
    row->addWidget(m_confirm);
}

void AccDialogActions::setLabels(const QString &cancelLabel, const QString &confirmLabel)
{
    m_cancel->setText(cancelLabel);
    m_confirm->setText(confirmLabel);
}

void AccDialogActions::setOnCancel(std::function<void()> onCancel)
{
    m_onCancel = std::move(onCancel);
    m_cancel->setEnabled(bool(m_onCancel));
}

void AccDialogActions::setOnConfirm(std::function<void()> onConfirm)
{
    m_onConfirm = std::move(onConfirm);
    m_confirm->setEnabled(bool(m_onConfirm));
}
