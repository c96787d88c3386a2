#include "widgets/acc_submit_dialog.h"

#include "core/acc_async.h"
#include "theme/acc_snack_bar.h"
#include "widgets/acc_dialog_actions.h"
#include "widgets/acc_dialog_end.h"
#include "widgets/acc_dialog_saving.h"
#include "widgets/acc_form_kit.h"

#include <QCoroSignal>
#include <QPointer>

AccSubmitDialog::AccSubmitDialog(QWidget *parent, char16_t icon, qreal width, qreal maxHeight, Submit submit)
    : AccDialogShell(parent, QString(), icon, nullptr, nullptr, {}, width, false, maxHeight),
      m_submit(std::move(submit))
{
}

void AccSubmitDialog::setForm(QWidget *form)
{
    m_form = form;
    setBody(form);
    m_actionsRow = AccFormKit::dialogActions(QString(), QString(), [this] { dismiss(); }, [this] { save(); });
    setActions(m_actionsRow);
    setOnClose([this] { dismiss(); });
}

void AccSubmitDialog::save()
{
    if (m_saving)
        return;
    std::optional<AccJsonObject> values = checkedValues();
    if (!values)
        return;
    setSaving(true);
    accRun(
        this, [submit = m_submit, values = *values] { return submit(values); },
        [this, values = *values] {
            m_saving = false;
            m_submitted.emplace(values);
            accept();
        },
        [this](const QString &text) {
            setSaving(false);
            showAccSnackBar(this, text);
        });
}

void AccSubmitDialog::setSaving(bool saving)
{
    m_saving = saving;
    accSetDialogSaving(this, m_form, m_actionsRow, saving, [this] { save(); }, [this] { dismiss(); });
}

void AccSubmitDialog::dismiss()
{
    if (!m_saving)
        accDismissDialog(this);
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
    std::optional<AccJsonObject> sent = result == QDialog::Accepted ? guard->submitted() : std::nullopt;
    guard->deleteLater();
    co_return sent;
}
