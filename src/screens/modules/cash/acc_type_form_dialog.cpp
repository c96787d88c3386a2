/*
 * Builds the form for a type or a category and keeps one AccTypeForm in step with its widgets.
 * Text and switch signals lead to refresh(), which copies the widgets into m_form and then updates
 * the duplicate text and the Save button; the category reaches m_form through its own callback. A
 * save builds its body from m_form and keeps it in m_sent, so that settling a lost answer works
 * with the same body. showAccTypeFormDialog() takes one dialog from opening to deletion and turns
 * its end into a bool.
 */
#include "screens/modules/cash/acc_type_form_dialog.h"

#include "core/acc_api_exception.h"
#include "core/acc_async.h"
#include "core/acc_json_coercion.h"
#include "core/acc_settled.h"
#include "l10n/acc_l10n.h"
#include "screens/modules/cash/acc_type_category_field.h"
#include "screens/modules/cash/acc_types_side.h"
#include "theme/acc_icons.h"
#include "widgets/acc_dialog_end.h"
#include "widgets/acc_dialog_save.h"
#include "widgets/acc_form_kit.h"
#include "widgets/acc_form_row.h"
#include "widgets/acc_labeled_field.h"
#include "widgets/acc_switch.h"

#include <QCoroSignal>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include <exception>
#include <optional>

// Both list pointers must be non-null, `categories` for a category as well, since it is
// dereferenced whatever the kind. `m_id` and `m_form` are derived from `m_existing`, not from the
// moved-out parameter, so `m_existing` has to stay declared before them.
AccTypeFormDialog::AccTypeFormDialog(QWidget *parent, const AccTypesSide &side, Kind kind,
                                     std::optional<AccJsonObject> existing, const QList<AccJsonObject> *rows,
                                     const QList<AccJsonObject> *categories, Save save, AccBodySettle settle)
    : AccDialogShell(parent, QString(), kind == Kind::type ? AccIcons::payments : AccIcons::folder, nullptr, nullptr,
                     {}, kind == Kind::type ? typeWidth : categoryWidth, false, dialogMaxHeight)
    , m_side(&side)
    , m_kind(kind)
    , m_existing(std::move(existing))
    , m_id(m_existing ? asInt(*m_existing, "id") : std::nullopt)
    , m_rows(rows)
    , m_save(std::move(save))
    , m_settle(std::move(settle))
    , m_form(AccTypeForm::of(m_existing, *categories, kind == Kind::type))
{
    setObjectName(QStringLiteral("accTypeFormDialog"));
    m_body = new QWidget;
    auto *column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The gap goes above a widget and the first gets none: four category fields and the switch
    // take 3 × 12 + 8 = 44 of spacing.
    const auto add = [column](QWidget *widget, int gap) {
        if (column->count() > 0)
            column->addSpacing(gap);
        column->addWidget(widget);
    };

    QWidget *code = textField(m_code, m_codeLabel, m_form.code);
    m_code->setInputMethodHints(Qt::ImhPreferUppercase | Qt::ImhNoPredictiveText);
    QWidget *nameEn = textField(m_nameEn, m_nameEnLabel, m_form.nameEn);
    QWidget *nameAr = textField(m_nameAr, m_nameArLabel, m_form.nameAr);
    QWidget *nameKu = textField(m_nameKu, m_nameKuLabel, m_form.nameKu);
    m_active = new AccSwitchRow(QString(), m_form.active);
    connect(m_active, &AccSwitchRow::toggled, this, [this] { refresh(); });

    if (kind == Kind::type) {
        // refresh() does not read the category from its field, so the choice must be stored in
        // m_form here before refresh() runs.
        m_category = new AccTypeCategoryField(side, *categories, m_form.category,
                                              [this](const std::optional<AccJsonObject> &category) {
                                                  m_form.category.reset();
                                                  if (category)
                                                      m_form.category.emplace(*category);
                                                  m_category->setChosen(category);
                                                  refresh();
                                              });
        // Only a type gets this label; relabel() and refresh() take a non-null m_activeLabel as
        // the sign of a type.
        m_activeLabel = AccFormKit::labeledField(QString(), m_active);
        add(new AccFormRow(code, m_category), fieldGap);
        add(new AccFormRow(nameEn, nameAr), fieldGap);
        add(new AccFormRow(nameKu, m_activeLabel), fieldGap);
    } else {
        for (QWidget *field : {code, nameEn, nameAr, nameKu})
            add(field, fieldGap);
        add(m_active, switchGap);
    }
    setBody(m_body);

    m_saveAction = new AccDialogSave(
        this, {.enabled = [this] { return canSave(); },
               .task = [this] {
                   // The body is kept before m_save runs, because settle reads it from m_sent
                   // later.
                   m_sent.emplace(m_kind == Kind::type ? m_form.typeBody(m_existing) : m_form.categoryBody(m_existing));
                   return m_save(accSent(m_sent));
               },
               .settle = [this] { return accSettleBody(m_settle, accSent(m_sent)); },
               .failureText = [this](std::exception_ptr failure) {
                   const std::optional<AccApiException> refusal = accApiRefusal(failure);
                   return refusal ? accTypeSaveErrorMessage(*m_side, *refusal, m_kind == Kind::category)
                                  : accErrorText(failure);
               }});
    relabel();
    refresh();
    accOnLocaleChanged(this, [this] { relabel(); });
}

// Sets both members through the references and returns the labelled wrapper for the layout. The
// text goes in before the signal is connected, so filling the field runs no refresh().
QWidget *AccTypeFormDialog::textField(QLineEdit *&edit, AccLabeledField *&labeled, const QString &text)
{
    edit = AccFormKit::inlineTextField();
    edit->setText(text);
    connect(edit, &QLineEdit::textChanged, this, [this] { refresh(); });
    labeled = AccFormKit::labeledField(QString(), edit);
    return labeled;
}

// Ends in refresh() because the duplicate text and a type's switch caption also depend on the
// language and are set only there.
void AccTypeFormDialog::relabel()
{
    const bool type = m_kind == Kind::type;
    setTitle(m_side->label(m_existing ? (type ? u"editType" : u"editCategory") : (type ? u"addType" : u"addCategory")));
    m_codeLabel->setLabel(m_side->label(u"fieldCode"));
    m_code->setPlaceholderText(m_side->label(u"fieldCodeHint"));
    m_nameEnLabel->setLabel(m_side->label(u"fieldNameEn"));
    m_nameArLabel->setLabel(m_side->label(u"fieldNameAr"));
    m_nameKuLabel->setLabel(m_side->label(u"fieldNameKu"));
    if (m_activeLabel)
        m_activeLabel->setLabel(m_side->label(u"fieldActiveType"));
    else
        m_active->setTitle(m_side->label(u"fieldActiveCategory"));
    refresh();
}

AccDialogActions *AccTypeFormDialog::actionsRow() const
{
    return m_saveAction->actionsRow();
}

// Reads m_form.code, not the widget, so the answer is as fresh as the last refresh(); the rows are
// read through the pointer each time.
bool AccTypeFormDialog::isCodeTaken() const
{
    return accTypeCodeTaken(*m_rows, m_form.code, m_id);
}

bool AccTypeFormDialog::canSave() const
{
    return m_form.canSave(isCodeTaken(), m_kind == Kind::type);
}

// Takes what the fields hold, then redraws what depends on it: the duplicate
// text, the switch's caption and whether Save may run.
void AccTypeFormDialog::refresh()
{
    // m_saveAction is created after the input widgets, so once it is set the fields read below
    // exist; an earlier call does nothing.
    if (!m_saveAction)
        return;
    // The form is filled first: isCodeTaken() and the Save button's enabled test read m_form, and
    // would otherwise judge the input as it was before this change.
    m_form.code = m_code->text();
    m_form.nameEn = m_nameEn->text();
    m_form.nameAr = m_nameAr->text();
    m_form.nameKu = m_nameKu->text();
    m_form.active = m_active->isChecked();
    const bool type = m_kind == Kind::type;
    m_codeLabel->setErrorText(isCodeTaken() ? std::optional<QString>(m_side->label(type ? u"codeDuplicateType"
                                                                                          : u"codeDuplicateCategory"))
                                            : std::nullopt);
    if (m_activeLabel)
        m_active->setTitle(accT(m_form.active ? QStringLiteral("common.active") : QStringLiteral("common.inactive")));
    m_saveAction->refresh();
}

bool AccTypeFormDialog::isSaving() const
{
    return m_saveAction->busy();
}

void AccTypeFormDialog::save()
{
    m_saveAction->trigger();
}

QCoro::Task<bool> showAccTypeFormDialog(QWidget *context, const AccTypesSide *side, AccTypeFormDialog::Kind kind,
                                        std::optional<AccJsonObject> existing, const QList<AccJsonObject> *rows,
                                        const QList<AccJsonObject> *categories, AccTypeFormDialog::Save save,
                                        AccBodySettle settle)
{
    // Read before `existing` is moved into the dialog; a new row starts with the focus in its code
    // field.
    const bool creating = !existing;
    const QPointer<AccTypeFormDialog> dialog(new AccTypeFormDialog(context, *side, kind, std::move(existing), rows,
                                                                   categories, std::move(save), std::move(settle)));
    AccDialogEnd end(dialog);
    dialog->open();
    if (creating)
        dialog->codeField()->setFocus();
    const int result = co_await qCoro(&end, &AccDialogEnd::ended);
    // The dialog may have been destroyed with its window during the wait; the QPointer is then
    // null and nothing is left to delete.
    if (dialog)
        dialog->deleteLater();
    co_return result == QDialog::Accepted;
}
