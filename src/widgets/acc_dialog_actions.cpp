/*
 * Builds a footer row whose two buttons pass their clicks to replaceable callbacks. A callback
 * also decides whether its button is enabled, so the constructor hands both to the setters. The
 * busy state is separate: it swaps the confirm text for a spinner and leaves the button enabled,
 * so a caller that wants no second click clears the callback as well.
 */
#include "widgets/acc_dialog_actions.h"

#include "theme/acc_spinner.h"
#include "widgets/acc_form_kit.h"

#include <QColor>
#include <QHBoxLayout>
#include <QPushButton>

namespace {

constexpr int spinnerDiameter = 16;

} // namespace

AccDialogActions::AccDialogActions(const QString &cancelLabel, const QString &confirmLabel,
                                   std::function<void()> onCancel, std::function<void()> onConfirm, QWidget *parent)
    : QWidget(parent)
{
    m_cancel = new QPushButton(cancelLabel, this);
    m_cancel->setObjectName(QStringLiteral("accDialogCancel"));
    AccFormKit::compactButtonStyle(m_cancel, false);
    m_confirmLabel = confirmLabel;
    m_confirm = new QPushButton(confirmLabel, this);
    m_confirm->setObjectName(QStringLiteral("accDialogConfirm"));
    AccFormKit::compactButtonStyle(m_confirm, true);
    m_confirmSpinner = new AccSpinner(m_confirm, true);
    m_confirmSpinner->setObjectName(QStringLiteral("accDialogConfirmSpinner"));
    m_confirmSpinner->setDiameter(spinnerDiameter, 2);
    m_confirmSpinner->setColor(Qt::white);
    m_confirmSpinner->hide();
    // A layout inside the button keeps the spinner in the middle at whatever width the button has.
    auto *centre = new QHBoxLayout(m_confirm);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->addWidget(m_confirmSpinner, 0, Qt::AlignCenter);
    // Enter in a field of the dialog must not press a button by itself.
    m_cancel->setAutoDefault(false);
    m_confirm->setAutoDefault(false);
    // The member is read at the click, so a callback set later takes effect without a new
    // connection.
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
    m_confirmLabel = confirmLabel;
    // While busy the button must stay without text; the new label waits in m_confirmLabel until
    // setConfirmBusy(false) shows it.
    if (!m_confirmBusy)
        m_confirm->setText(confirmLabel);
}

void AccDialogActions::setConfirmBusy(bool busy)
{
    // A repeated true would measure the button with its text already gone and lose the width kept
    // for it.
    if (m_confirmBusy == busy)
        return;
    m_confirmBusy = busy;
    if (busy) {
        // The width of the label it replaces, so that nothing moves.
        m_confirm->setMinimumWidth(m_confirm->sizeHint().width());
        m_confirm->setText(QString());
    } else {
        // Gives the width back to the label, which may have changed in the meantime.
        m_confirm->setMinimumWidth(0);
        m_confirm->setText(m_confirmLabel);
    }
    m_confirmSpinner->setVisible(busy);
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
