/*
 * Builds the dialog for a unit or warehouse and runs its Save. Fields are filled once from the
 * existing record; pressing Save reads them back through form(), checks them with problem() and
 * hands the resulting body to the caller's save function. AccDialogSave drives these steps through
 * the callbacks given in the constructor. showAccUnitFormDialog wraps it all in a coroutine that
 * opens the dialog, waits for its end and reports whether it was accepted.
 */
#include "screens/modules/inventory/acc_unit_form_dialog.h"

#include "core/acc_api_exception.h"
#include "core/acc_async.h"
#include "core/acc_json_coercion.h"
#include "core/acc_settled.h"
#include "l10n/acc_l10n.h"
#include "screens/modules/inventory/acc_units_state.h"
#include "widgets/acc_dialog_end.h"
#include "widgets/acc_dialog_save.h"
#include "widgets/acc_form_kit.h"
#include "widgets/acc_kept_text.h"
#include "widgets/acc_labeled_field.h"
#include "widgets/acc_switch.h"

#include <QCoroSignal>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include <exception>
#include <optional>

AccUnitFormDialog::AccUnitFormDialog(QWidget *parent, const AccUnitsState &state,
                                     std::optional<AccJsonRecord> existing, Save save, AccBodySettle settle)
    : AccDialogShell(parent, QString(), state.kind().icon(), nullptr, nullptr, {}, dialogWidth, false,
                     state.kind().dialogMaxHeight())
    , m_state(&state)
    , m_existing(std::move(existing))
    , m_save(std::move(save))
    , m_settle(std::move(settle))
{
    setObjectName(QStringLiteral("accUnitFormDialog"));
    const AccUnitForm initial = AccUnitForm::of(m_existing);

    m_form = new QWidget;
    auto *column = new QVBoxLayout(m_form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Creates one labelled row and stores both widgets in the members passed by reference. Labels
    // start empty because relabel() sets them. The gap goes before each row but the first, so
    // leaving out the department leaves no stray space.
    const auto field = [&](QLineEdit *&edit, AccLabeledField *&labeled, const QString &text) {
        edit = AccFormKit::inlineTextField();
        accShowKeptText(edit, text);
        labeled = AccFormKit::labeledField(QString(), edit);
        if (column->count() > 0)
            column->addSpacing(fieldGap);
        column->addWidget(labeled);
    };
    field(m_code, m_codeLabel, initial.code);
    // These hints only steer on-screen keyboards and input methods; the capitals are enforced in
    // AccUnitForm::body.
    m_code->setInputMethodHints(Qt::ImhPreferUppercase | Qt::ImhNoPredictiveText);
    field(m_nameEn, m_nameEnLabel, initial.nameEn);
    field(m_nameAr, m_nameArLabel, initial.nameAr);
    field(m_nameKu, m_nameKuLabel, initial.nameKu);
    // For kinds without departments both pointers stay null, which relabel() and form() test
    // before use.
    if (state.kind().hasDepartment())
        field(m_department, m_departmentLabel, initial.department);
    m_active = new AccSwitchRow(QString(), initial.active);
    column->addSpacing(switchGap);
    column->addWidget(m_active);
    setBody(m_form);

    m_saveAction = new AccDialogSave(
        this, {.refuse = [this] { return problem(); },
               .task = [this] {
                   // The body is built from the fields as Save starts and kept in m_sent, so that
                   // a later settle works with what was sent and not with a body built anew.
                   m_sent.emplace(form().body(m_state->kind(), m_existing));
                   return m_save(accSent(m_sent));
               },
               .settle = [this] { return accSettleBody(m_settle, accSent(m_sent)); },
               .failureText = [state = m_state](std::exception_ptr failure) {
                   // A refusal by the service gets the state's own wording; other failures, such
                   // as a lost connection, fall back to the general error text.
                   const std::optional<AccApiException> refusal = accApiRefusal(failure);
                   return refusal ? state->saveErrorMessage(*refusal) : accErrorText(failure);
               }});
    // Must follow the creation of the fields and the switch, whose labels it sets. It runs once
    // here and again on each language change, leaving typed input alone.
    relabel();
    accOnLocaleChanged(this, [this] { relabel(); });
}

void AccUnitFormDialog::relabel()
{
    const AccUnitsKind &kind = m_state->kind();
    setTitle(kind.label(m_existing ? u"edit" : u"add"));
    m_codeLabel->setLabel(kind.label(u"fieldCode"));
    m_code->setPlaceholderText(kind.label(u"fieldCodeHint"));
    m_nameEnLabel->setLabel(kind.label(u"fieldNameEn"));
    m_nameArLabel->setLabel(kind.label(u"fieldNameAr"));
    m_nameKuLabel->setLabel(kind.label(u"fieldNameKu"));
    if (m_departmentLabel)
        m_departmentLabel->setLabel(kind.label(u"fieldDepartment"));
    m_active->setTitle(kind.label(u"fieldActive"));
}

AccUnitForm AccUnitFormDialog::form() const
{
    AccUnitForm form;
    // The code and the names are read with accKeptText, the counterpart of the accShowKeptText
    // that filled them; keep the two paired.
    form.code = accKeptText(m_code);
    form.nameEn = accKeptText(m_nameEn);
    form.nameAr = accKeptText(m_nameAr);
    form.nameKu = accKeptText(m_nameKu);
    form.department = m_department ? m_department->text() : QString();
    form.active = m_active->isChecked();
    return form;
}

AccDialogActions *AccUnitFormDialog::actionsRow() const
{
    return m_saveAction->actionsRow();
}

bool AccUnitFormDialog::isSaving() const
{
    return m_saveAction->busy();
}

void AccUnitFormDialog::save()
{
    m_saveAction->trigger();
}

std::optional<QString> AccUnitFormDialog::problem() const
{
    // The edited row's id goes along so that its own code need not count as a duplicate. A new row
    // has none.
    const std::optional<qint64> id = m_existing ? asInt(m_existing->json(), "id") : std::nullopt;
    const AccUnitsState *state = m_state;
    return form().problem(
        state->kind(), [state](const QString &code, std::optional<qint64> rowId) {
            // The code arrives here already trimmed and in capitals from AccUnitForm::problem.
            return state->isCodeDuplicate(code, rowId);
        }, id);
}

QCoro::Task<bool> showAccUnitFormDialog(QWidget *context, const AccUnitsState *state,
                                        std::optional<AccJsonRecord> existing, AccUnitFormDialog::Save save,
                                        AccBodySettle settle)
{
    const bool creating = !existing;
    // The dialog can be destroyed with its parent window during the wait below. QPointer then
    // turns null, which the test before deleteLater relies on.
    const QPointer<AccUnitFormDialog> dialog(
        new AccUnitFormDialog(context, *state, std::move(existing), std::move(save), std::move(settle)));
    // Created before open(), so it is already watching the dialog when it appears.
    AccDialogEnd end(dialog);
    dialog->open();
    // A new row starts at its code; for an edited one the focus stays where open() puts it.
    if (creating)
        dialog->codeField()->setFocus();
    const int result = co_await qCoro(&end, &AccDialogEnd::ended);
    // Deletion is deferred because this coroutine may be resumed from within the dialog's own
    // signal handling, where an immediate delete would destroy an object still in use.
    if (dialog)
        dialog->deleteLater();
    co_return result == QDialog::Accepted;
}
