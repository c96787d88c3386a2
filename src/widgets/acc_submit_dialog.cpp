/*
 * Carries a form dialog from the press of Save to the values its caller awaits. The hooks given to
 * AccDialogSave share m_sending: refuse fills it from checkedValues(), task and settle read it,
 * and then copies it to m_submitted before accepting the dialog. accOpenSubmitDialog() waits for
 * the dialog's end and reads submitted() from it.
 */
#include "widgets/acc_submit_dialog.h"

#include "widgets/acc_action.h"
#include "widgets/acc_dialog_end.h"
#include "widgets/acc_dialog_save.h"

#include <QCoroSignal>
#include <QPointer>

#include <utility>

AccSubmitDialog::AccSubmitDialog(QWidget *parent, char16_t icon, qreal width, qreal maxHeight, Submit submit)
    : AccDialogShell(parent, QString(), icon, nullptr, nullptr, {}, width, false, maxHeight),
      m_submit(std::move(submit))
{
}

void AccSubmitDialog::setForm(QWidget *form, const QString &saveKey)
{
    m_form = form;
    setBody(form);
    m_save = new AccDialogSave(
        this, {.labelKey = saveKey,
               // A check that keeps the dialog open shows why itself.
               .refuse = [this]() -> std::optional<QString> {
                   // Cleared first, so that a refused press leaves no values of an earlier one
                   // behind.
                   m_sending.reset();
                   if (std::optional<AccJsonObject> values = checkedValues())
                       m_sending.emplace(std::move(*values));
                   // No text lets the save go on; an empty text refuses it without a message.
                   return m_sending ? std::nullopt : std::optional<QString>(QString());
               },
               .task = [this] { return m_submit(*m_sending); },
               .settle = [this] { return accSettleBody(m_settle, *m_sending); },
               .then = [this] {
                   m_submitted.reset();
                   if (m_sending)
                       m_submitted.emplace(*m_sending);
                   accept();
               }});
}

AccDialogActions *AccSubmitDialog::actionsRow() const
{
    return m_save ? m_save->actionsRow() : nullptr;
}

bool AccSubmitDialog::isSaving() const
{
    return m_save && m_save->busy();
}

void AccSubmitDialog::save()
{
    if (m_save)
        m_save->trigger();
}

QCoro::Task<std::optional<AccJsonObject>> accOpenSubmitDialog(AccSubmitDialog *dialog, QWidget *focus)
{
    const QPointer<AccSubmitDialog> guard(dialog);
    AccDialogEnd end(dialog);
    dialog->open();
    if (focus)
        focus->setFocus();
    const int result = co_await qCoro(&end, &AccDialogEnd::ended);
    if (!guard)
        co_return std::nullopt;
    // Copied out while the dialog still exists, and only after an accepted end, so a cancelled
    // dialog gives none.
    std::optional<AccJsonObject> sent = result == QDialog::Accepted ? guard->submitted() : std::nullopt;
    guard->deleteLater();
    co_return sent;
}
