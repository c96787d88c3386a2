/*
 * Runs the create-or-edit dialog of a stock item: it fills the widgets from an AccItemForm, reads
 * them back into one on Save, and turns the answer into a closed dialog, an error under a field or
 * a told text. AccDialogSave drives the steps: problem() may refuse, store() sends the body, and
 * failureText() words a failure. The body sent stays in m_sent so that a lost answer can be
 * settled against it. The watch shared with the caller is separate from the dialog's life, so a
 * save still running after Cancel can report its end. showAccItemFormDialog ties this together for
 * a page and returns once the dialog has ended.
 */
#include "screens/modules/inventory/acc_item_form_dialog.h"

#include "core/acc_api_exception.h"
#include "core/acc_async.h"
#include "core/acc_json_coercion.h"
#include "core/acc_settled.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "theme/acc_icons.h"
#include "widgets/acc_dialog_end.h"
#include "widgets/acc_dialog_save.h"
#include "widgets/acc_form_kit.h"
#include "widgets/acc_form_row.h"
#include "widgets/acc_kept_text.h"
#include "widgets/acc_labeled_field.h"
#include "widgets/acc_lookup_field.h"
#include "widgets/acc_lookup_resolvers.h"
#include "widgets/acc_number_edit.h"
#include "widgets/acc_picker_dialogs.h"
#include "widgets/acc_switch.h"

#include <QScopeGuard>
#include <QCoroSignal>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The id a chosen unit row carries: an integer as it is, another number
// truncated, anything else none.
std::optional<qint64> unitIdOf(const std::optional<AccJsonObject> &unit)
{
    // A missing row and a row without "id" both end as no unit. An id of 7 gives 7, 7.9 gives 7,
    // and the text "7" gives none.
    const AccJson *id = unit ? accJsonFind(*unit, "id") : nullptr;
    if (!id)
        return std::nullopt;
    if (id->is_number_integer())
        return id->get<qint64>();
    // The checks come before the cast because converting NaN, an infinity or a number outside
    // qint64 is undefined. Below 9.0e15 a double still holds whole numbers exactly.
    if (id->is_number_float() && std::isfinite(id->get<double>()) && std::abs(id->get<double>()) < 9.0e15)
        return qint64(std::trunc(id->get<double>()));
    return std::nullopt;
}

} // namespace

// The initialisers depend on the order in which the header declares the members: m_initial reads
// m_existing, and m_unitId reads m_initial. Moving those declarations would read members not yet
// built.
AccItemFormDialog::AccItemFormDialog(QWidget *parent, std::optional<AccJsonRecord> existing, QList<AccJsonObject> units,
                                     Save save, AccBodySettle settle)
    : AccDialogShell(parent, QString(), AccIcons::inventory2, nullptr, nullptr, {}, dialogWidth, false,
                     dialogMaxHeight)
    , m_existing(std::move(existing))
    , m_units(std::move(units))
    , m_save(std::move(save))
    , m_settle(std::move(settle))
    , m_initial(AccItemForm::of(m_existing))
    , m_unitId(m_initial.unitId)
{
    setObjectName(QStringLiteral("accItemFormDialog"));

    m_form = new QWidget;
    auto *column = new QVBoxLayout(m_form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(rowGap);
    // Builds one text field and stores both its pointers in the members passed by reference. The
    // label starts empty, since relabel() sets it later.
    const auto text = [](QLineEdit *&edit, AccLabeledField *&labeled, const QString &value) {
        edit = AccFormKit::inlineTextField();
        accShowKeptText(edit, value);
        labeled = AccFormKit::labeledField(QString(), edit);
        return labeled;
    };
    const auto row = [column](QWidget *first, QWidget *second) { column->addWidget(new AccFormRow(first, second)); };

    // A choice is kept as an id and shown by looking that id up in m_units again, so the field
    // shows a row from the dialog's own list. A row without a usable id clears the field. The
    // callback uses m_unit, so it must not run before this assignment is done.
    m_unit = new AccLookupField(
        AccItemForm::unitById(m_units, m_unitId), m_units,
        [this](const std::optional<AccJsonObject> &unit) {
            m_unitId = unit ? unitIdOf(unit) : std::nullopt;
            m_unit->setValue(AccItemForm::unitById(m_units, m_unitId));
        },
        [](const AccJsonObject &unit) { return accUnitDisplay(unit, accLanguage()); },
        [](const QList<AccJsonObject> &rows, const QString &typed) {
            return accResolveUnitByCodeOrName(rows, typed, accLanguage());
        },
        [this](QString query) { return showAccUnitPickerDialog(this, m_units, std::move(query)); });
    m_unitLabel = AccFormKit::labeledField(QString(), m_unit);
    row(text(m_sku, m_skuLabel, m_initial.sku), m_unitLabel);
    // textEdited fires for typing, not for setText, so a refused SKU keeps its error until the
    // user changes the text.
    connect(m_sku, &QLineEdit::textEdited, this, [this] {
        if (m_skuLabel->errorText())
            m_skuLabel->setErrorText(std::nullopt);
    });
    row(text(m_nameEn, m_nameEnLabel, m_initial.nameEn), text(m_nameAr, m_nameArLabel, m_initial.nameAr));
    row(text(m_nameKu, m_nameKuLabel, m_initial.nameKu), text(m_barcode, m_barcodeLabel, m_initial.barcode));

    AccNumberEdit *minStock = AccFormKit::inlineNumberField();
    m_minStock = minStock;
    // This text must be exactly what the form was filled with: while it is unchanged, body() sends
    // the stored number rather than one parsed from the text.
    m_minStock->setText(m_initial.minStock);
    m_minStock->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_minStockLabel = AccFormKit::labeledField(QString(), m_minStock);
    connect(m_minStock, &QLineEdit::textEdited, this, [this] {
        if (m_minStockLabel->errorText())
            m_minStockLabel->setErrorText(std::nullopt);
    });
    m_active = new AccSwitchRow(QString(), m_initial.active);
    // The switch's title names its state, so each toggle has to set the texts again.
    connect(m_active, &AccSwitchRow::toggled, this, [this] { relabel(); });
    m_activeLabel = AccFormKit::labeledField(QString(), m_active);
    row(m_minStockLabel, m_activeLabel);

    m_notes = new QPlainTextEdit;
    m_notes->setObjectName(QStringLiteral("accItemNotes"));
    accShowKeptText(m_notes, m_initial.notes);
    // Tab moves on to the next widget instead of putting a tab character into the notes.
    m_notes->setTabChangesFocus(true);
    // Room for two lines plus 18 pixels: a line spacing of 16 gives a height of 50.
    m_notes->setFixedHeight(QFontMetrics(m_notes->font()).lineSpacing() * 2 + 18);
    m_notesLabel = AccFormKit::labeledField(QString(), m_notes);
    column->addWidget(m_notesLabel);
    setBody(m_form);

    // The callbacks share state: store() fills m_sent, and settle reads it to compare the lost
    // save with what was really sent, not with a form read anew.
    m_saveAction = new AccDialogSave(this,
                                     {.refuse = [this] { return problem(); },
                                      .task = [this] { return store(); },
                                      .settle = [this] { return accSettleBody(m_settle, accSent(m_sent)); },
                                      .failureText = [this](std::exception_ptr failure) { return failureText(failure); }},
                                     {.cancelWhileSaving = true});
    // Must follow the creation of every widget, because relabel() uses the labels, the switch and
    // the fields without null checks.
    relabel();
    accOnLocaleChanged(this, [this] { relabel(); });
}

// Sets every translated text, so it serves the first showing, a change of language and a toggle of
// the switch alike.
void AccItemFormDialog::relabel()
{
    setTitle(accT(m_existing ? QStringLiteral("items.edit") : QStringLiteral("items.add")));
    m_skuLabel->setLabel(accT(QStringLiteral("items.fieldSku")));
    m_sku->setPlaceholderText(accT(QStringLiteral("items.fieldSkuHint")));
    m_unitLabel->setLabel(accT(QStringLiteral("items.fieldUnit")));
    m_unit->setHint(accT(QStringLiteral("items.unitLookupHint")));
    m_nameEnLabel->setLabel(accT(QStringLiteral("items.fieldNameEn")));
    m_nameArLabel->setLabel(accT(QStringLiteral("items.fieldNameAr")));
    m_nameKuLabel->setLabel(accT(QStringLiteral("items.fieldNameKu")));
    m_barcodeLabel->setLabel(accT(QStringLiteral("items.fieldBarcode")));
    m_minStockLabel->setLabel(accT(QStringLiteral("items.fieldMinStock")));
    m_activeLabel->setLabel(accT(QStringLiteral("items.fieldActive")));
    m_active->setTitle(accT(m_active->isChecked() ? QStringLiteral("common.active") : QStringLiteral("common.inactive")));
    m_notesLabel->setLabel(accT(QStringLiteral("items.fieldNotes")));
    // A shown minimum stock error is translated again, as its key is known. The SKU error is left
    // alone, since its text can be the service's own message.
    if (m_minStockLabel->errorText())
        m_minStockLabel->setErrorText(accT(QStringLiteral("items.minStockInvalid")));
}

AccDialogActions *AccItemFormDialog::actionsRow() const
{
    return m_saveAction->actionsRow();
}

bool AccItemFormDialog::isSaving() const
{
    return m_saveAction->busy();
}

std::optional<QString> AccItemFormDialog::skuError() const
{
    return m_skuLabel->errorText();
}

std::optional<QString> AccItemFormDialog::minStockError() const
{
    return m_minStockLabel->errorText();
}

AccItemForm AccItemFormDialog::form() const
{
    // Starts from m_initial rather than an empty form, to carry along the private record of the
    // filled minimum stock that body() compares with.
    AccItemForm form = m_initial;
    form.sku = accKeptText(m_sku);
    form.nameEn = accKeptText(m_nameEn);
    form.nameAr = accKeptText(m_nameAr);
    form.nameKu = accKeptText(m_nameKu);
    form.unitId = m_unitId;
    form.barcode = accKeptText(m_barcode);
    form.minStock = m_minStock->text();
    form.notes = accKeptText(m_notes);
    form.active = m_active->isChecked();
    return form;
}

void AccItemFormDialog::save()
{
    m_saveAction->trigger();
}

namespace {

// The save, telling `watch` when it has ended, whatever its answer and
// whether the dialog is still there.
QCoro::Task<> watchedSave(AccItemFormDialog::Save save, AccJsonObject body, std::shared_ptr<AccItemSaveWatch> watch)
{
    // Told before the save's answer or failure goes on to the dialog.
    const auto ended = qScopeGuard([watch] {
        // Cleared before the call, so that a listener reading the watch finds the save ended.
        // onEnded is empty unless the caller has set it, and calling an empty std::function would
        // throw.
        watch->running = false;
        if (watch->onEnded)
            watch->onEnded();
    });
    // `save` and `body` are parameters held by the coroutine itself, so they last until the answer
    // even if the dialog is destroyed first.
    co_await save(std::move(body));
}

} // namespace

// What keeps Save from sending: a missing SKU, name or unit (told), or an
// unreadable minimum stock (shown under its field, "" telling nothing more).
std::optional<QString> AccItemFormDialog::problem()
{
    const AccItemForm entered = form();
    if (std::optional<QString> problem = entered.problem(m_units))
        return problem;
    // Reached only when SKU, name and unit pass. With "abc" typed, the field shows the error and
    // takes the focus, and the empty text returned still stops the save, unlike nullopt.
    if (!entered.minStockReadable()) {
        m_minStockLabel->setErrorText(accT(QStringLiteral("items.minStockInvalid")));
        m_minStock->setFocus();
        return QString();
    }
    return std::nullopt;
}

QCoro::Task<> AccItemFormDialog::store()
{
    // Clears the refusal of an earlier attempt, so that an error seen afterwards belongs to this
    // save.
    m_skuLabel->setErrorText(std::nullopt);
    // The watch outlives the dialog: Cancel may close it before the answer.
    m_watch->running = true;
    // `running` is set before the task is made because a QCoro task starts at once: a save ending
    // without a wait clears the flag, and setting it afterwards would leave it true for good.
    m_sent.emplace(form().body());
    return watchedSave(m_save, accSent(m_sent), m_watch);
}

// A refused SKU shows under the SKU field (and nothing else is told); any
// other failure is told.
QString AccItemFormDialog::failureText(std::exception_ptr failure)
{
    // Only a refusal by the service can concern the SKU. For a failure of another kind there is no
    // refusal to read, and the general error text is used.
    const std::optional<AccApiException> refusal = accApiRefusal(failure);
    const QString text = refusal ? AccItemForm::saveErrorMessage(*refusal) : accErrorText(failure);
    if (refusal && AccItemForm::isSkuDuplicate(*refusal, text)) {
        m_skuLabel->setErrorText(text);
        return QString();
    }
    return text;
}

void AccItemFormDialog::cancel()
{
    m_saveAction->dismiss();
}

QCoro::Task<AccItemFormOutcome> showAccItemFormDialog(QWidget *context, std::optional<AccJsonRecord> existing,
                                                      QList<AccJsonObject> units, AccItemFormDialog::Save save,
                                                      AccBodySettle settle)
{
    // Noted before `existing` is moved into the dialog.
    const bool creating = !existing;
    // A QPointer, because the dialog can be destroyed together with its parent while this
    // coroutine waits.
    const QPointer<AccItemFormDialog> dialog(new AccItemFormDialog(context, std::move(existing), std::move(units),
                                                                   std::move(save), std::move(settle)));
    AccItemFormOutcome outcome;
    // Shares the dialog's own watch with the caller in place of the default one, so it stays
    // readable after the dialog is gone.
    outcome.save = dialog->saveWatch();
    // Connected to the dialog before it opens, so that its end is not missed.
    AccDialogEnd end(dialog);
    dialog->open();
    if (creating)
        dialog->skuField()->setFocus();
    const int result = co_await qCoro(&end, &AccDialogEnd::ended);
    // The dialog may already be gone here. deleteLater lets handlers still running in it finish
    // first.
    if (dialog)
        dialog->deleteLater();
    outcome.saved = result == QDialog::Accepted;
    co_return outcome;
}
