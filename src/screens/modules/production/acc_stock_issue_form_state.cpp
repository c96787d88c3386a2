/*
 * Holds one stock issue draft while it is typed, checked, stored, posted, printed or exported,
 * with m_kind deciding where the kinds of issue differ. Data comes in by two routes that meet in
 * applyDraft: a record handed over in the options, and the draft read with the set-up. Warehouse
 * quantities follow separately through applyStock, and missing valuations are read one by one
 * after that start. Edits change the members and emit changed, from which a view redraws. A save
 * passes validationProblem, then buildPayload, and notes what it sent, so that settleLost can
 * later find out what became of a write whose answer was lost.
 */
#include "screens/modules/production/acc_stock_issue_form_state.h"

#include "core/acc_async.h"
#include "core/acc_json_coercion.h"
#include "core/acc_settled.h"
#include "core/acc_transport_exception.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "l10n/acc_service_codes.h"
#include "screens/shared/acc_line_names.h"
#include "screens/shared/acc_warehouse_stock.h"
#include "services/acc_api.h"
#include "utils/acc_date_input.h"
#include "utils/acc_dates.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_excel_helper.h"

#include <QPointer>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace acc_stock_issue_form_state {

// Stands in wherever no waste type is given: a new form, a stored draft without one, and an empty
// choice in setWasteType.
const QString kDamage = QStringLiteral("damage");

// Draft, line, item and warehouse ids are read through this one conversion, so they compare alike.
qint64 idOf(const AccJson *value)
{
    return accWholeNumber(value);
}

} // namespace acc_stock_issue_form_state

using acc_stock_issue_form_state::idOf;
using acc_stock_issue_form_state::kDamage;

// The two readers are children of this object and report through signals, so the constructor only
// wires them; loadSetup starts the reading.
AccStockIssueFormState::AccStockIssueFormState(AccStockIssueKind kind, AccRepositories repositories, Options options,
                                               QObject *parent)
    : QObject(parent), m_kind(accStockIssueKind(kind)), m_repositories(std::move(repositories)),
      m_dateText(todayIso()), m_options(std::move(options))
{
    m_setup = new AccIssueSetupReader(m_repositories, m_kind.key("noSetup"), this);
    connect(m_setup, &AccIssueSetupReader::changed, this, &AccStockIssueFormState::changed);
    m_stock = new AccIssueStock(m_repositories, this);
    if (m_kind.wasteType)
        m_wasteType = kDamage;
    connect(m_setup, &AccIssueSetupReader::loaded, this, &AccStockIssueFormState::applySetup);
    connect(m_stock, &AccIssueStock::loaded, this, &AccStockIssueFormState::applyStock);
    // The lines show their items' names in the language of the moment.
    accOnLocaleChanged(this, [this] {
        // Redraws only when accRenameLines reports a change, so a language switch that alters no
        // line costs nothing.
        if (accRenameLines(m_lines, items(), accLanguage()))
            Q_EMIT changed();
    });
    // A form that asks before dropping its changes counts them from how it
    // started.
    if (m_kind.storeOnLeave.isEmpty())
        m_openedFields.emplace(storedFields());
    // A record handed over fills the form before anything is read. No locale is passed because the
    // items that could refine the line names are not loaded yet; applySetup applies the record
    // again with one for kinds that read the set-up behind it.
    if (const AccJsonObject *record = asMap(m_options.initialRecord)) {
        applyDraft(*record, false);
        m_setup->skip();
    }
}

AccStockIssueFormState::~AccStockIssueFormState() = default;

QString AccStockIssueFormState::text(const char *name) const
{
    // Each kind has its own wording, so the short name is turned into that kind's key before it is
    // translated.
    return accT(m_kind.key(name));
}

// ---- the form as typed -------------------------------------------------------------

void AccStockIssueFormState::setDateText(const QString &text)
{
    if (accIssueSetText(&m_dateText, text))
        Q_EMIT changed();
}

void AccStockIssueFormState::setNotesText(const QString &text)
{
    // The field already shows what was typed, and nothing else follows the
    // notes: no redraw, so the lines table keeps its row and scroll.
    accIssueSetText(&m_notesText, text);
}

// Asks for the quantities of the warehouse held now; they arrive through applyStock. Call it after
// m_warehouse is set, as takeWarehouse does, or the figures are those of the previous one.
void AccStockIssueFormState::reloadAvailableQty()
{
    m_stock->reload(m_warehouse);
    Q_EMIT changed();
}

void AccStockIssueFormState::tapLine(int index)
{
    if (m_options.viewOnly || index < 0 || index >= lineCount())
        return;
    setSelectedLineIndex(m_selectedLine == index ? std::nullopt : std::optional<int>(index));
}

void AccStockIssueFormState::setSelectedLineIndex(std::optional<int> index)
{
    if (accIssueSelect(&m_selectedLine, index, lineCount()))
        Q_EMIT changed();
}

// The lines stay when the warehouse changes, but the selection is dropped and the quantities are
// asked for again, since those on hand belonged to the old warehouse.
void AccStockIssueFormState::takeWarehouse(const std::optional<AccJsonObject> &warehouse)
{
    accIssueTakeWarehouse(&m_warehouse, warehouses(), warehouse ? &*warehouse : nullptr);
    m_selectedLine.reset();
    Q_EMIT changed();
    reloadAvailableQty();
}

// Never returns null: without a host in the options the silent one answers, so callers use the
// result without a check.
AccHost *AccStockIssueFormState::host() const
{
    return m_options.host ? m_options.host : &accSilentHost();
}

void AccStockIssueFormState::tell(const QString &text) const
{
    host()->tell(text);
}

// ---- start ---------------------------------------------------------------------------

void AccStockIssueFormState::loadSetup()
{
    // The record counts here only for kinds that read the set-up behind it. It then stays on
    // screen during the read, and the draft is not fetched a second time.
    const AccJsonObject *record = m_kind.readsSetupBehindRecord ? asMap(m_options.initialRecord) : nullptr;
    if (m_options.viewOnly && !m_kind.readsSetupBehindRecord) {
        // The record it was handed is all the view shows.
        m_setup->skip();
        return;
    }
    m_stock->voidAll();
    // The stored draft is read with the set-up: one that cannot be read
    // shows the failure with a retry, never an empty new draft. A record
    // handed over stays shown meanwhile.
    AccIssueDraftRead readDraft;
    // The reader holds its own copies of the repositories and the id, so it does not reach back
    // into this object when it runs.
    if (m_options.draftId && !record) {
        readDraft = [read = m_kind.endpoints.read, repositories = m_repositories, id = *m_options.draftId] {
            return read(repositories.api(), id);
        };
    }
    m_setup->read(readDraft, record != nullptr);
}

// The record handed over wins over a draft that was read. Applying it again is not wasted: the
// warehouses and items are loaded now, so the warehouse and the line names can be matched against
// them.
void AccStockIssueFormState::applySetup(const std::optional<AccJsonObject> &draft)
{
    const AccJsonObject *shown = m_kind.readsSetupBehindRecord ? asMap(m_options.initialRecord) : nullptr;
    if (shown)
        applyDraft(*shown, true);
    else if (draft)
        applyDraft(*draft, true);
    Q_EMIT changed();
    reloadAvailableQty();
    // Started and not awaited: the form is usable while the valuations come in, each one redrawing
    // it.
    if (m_kind.valuesLines)
        fillMissingValuations();
}

// Replaces what the form holds with the given draft, for the first showing, the set-up's arrival,
// a save's answer and a settled create alike. With refineLocale the line names are made for the
// current language; without it no locale is passed on.
void AccStockIssueFormState::applyDraft(const AccJsonObject &draft, bool refineLocale)
{
    const std::optional<AccLocale> locale = refineLocale ? std::optional<AccLocale>(accLanguage()) : std::nullopt;
    // The id from the options wins over the draft's own. An id below 1 counts as none and leaves
    // m_ownId as it was.
    const qint64 id = m_options.draftId.value_or(idOf(accJsonFind(draft, "id")));
    if (id >= 1)
        m_ownId = id;
    if (m_kind.keepsLastDraft) {
        m_lastDraft.reset();
        m_lastDraft.emplace(draft);
    }
    // Kept apart from the lines because totalValue falls back on it when they give no worth of
    // their own.
    m_serviceTotalValue = accIssueReal(draft, "total_value").value_or(0);

    const AccJson *date = accJsonFind(draft, "issue_date");
    // A draft without a usable date takes today's as its fallback.
    m_dateText = formatApiDateOnly(date ? *date : AccJson(), todayIso());

    m_notesText = asString(draft, "notes").value_or(QString());
    m_hiddenNote.reset();
    if (m_kind.hidesShortageNote) {
        m_notesText = m_notesText.trimmed();
        // The automatic note is taken out of the notes field but held in m_hiddenNote, so the user
        // sees an empty field and buildPayload can still send it. A match means the text is not
        // empty, so the lookup of "notes" finds a value.
        if (isAutoShortageNote(m_notesText)) {
            // Kept as the service sent it, so that a save does not erase it.
            m_hiddenNote.emplace(*accJsonFind(draft, "notes"));
            m_notesText.clear();
        }
    }
    if (m_kind.wasteType)
        m_wasteType = asString(draft, "waste_type").value_or(kDamage);
    // A draft without a warehouse object leaves the current choice in place.
    if (const AccJsonObject *warehouse = asMap(draft, "warehouse"))
        accIssueTakeWarehouse(&m_warehouse, warehouses(), warehouse);

    m_lines.clear();
    for (const AccJsonObject &line : mapList(draft, "lines")) {
        const qint64 itemId = idOf(accJsonFind(line, "item_id"));
        const AccIssueLineNames names = accIssueLineNames(line, accIssueRecordById(items(), itemId), locale);
        const double qty = accIssueReal(line, "qty").value_or(0);
        // Kinds that value lines keep the figures on the line, where a missing valuation stays
        // distinct from zero and can be filled in later.
        if (m_kind.valuesLines) {
            m_lines.append(AccStockIssueLineDraft(itemId, names.sku, names.name, qty, accIssueReal(line, "system_qty"),
                                                  accIssueReal(line, "counted_qty"),
                                                  accIssueReal(line, "unit_valuation")));
            continue;
        }
        // For the other kinds the valuation is kept per item, not per line: two lines of one item
        // at 2.5 and then 3 leave 3 for both. Zero or missing is not recorded, so it is not taken
        // for a price.
        const double valuation = accIssueReal(line, "unit_valuation").value_or(0);
        if (valuation > 0)
            m_unitValuations.insert(itemId, valuation);
        m_lines.append(AccStockIssueLineDraft(itemId, names.sku, names.name, qty));
    }
    m_selectedLine.reset();
    m_createdByName = asString(draft, "created_by_name");
    // Must come last: this snapshot is what hasChanges compares with, and one taken before the
    // lines were read would make an untouched draft look edited.
    m_openedFields.emplace(storedFields());
}

// Takes the outcome of a stock read, whether it was started by the set-up, a new warehouse or a
// plain reload.
void AccStockIssueFormState::applyStock(const std::optional<QString> &failure)
{
    if (failure) {
        // Nothing counts as available now: no line passes the stock test,
        // and the user is told why. The lines keep their figures.
        Q_EMIT changed();
        tell(*failure);
        return;
    }
    if (m_kind.linesCarryStock) {
        // Each line gets its own copy of the quantity. An item the warehouse does not list gets 0,
        // which makes a line with a real quantity exceed what is available.
        const QHash<qint64, double> &available = m_stock->quantities();
        for (AccStockIssueLineDraft &line : m_lines)
            line = line.withAvailable(available.value(line.itemId(), 0));
    }
    Q_EMIT changed();
}

// A picture of the form for comparison only, taken at the start and again in hasChanges. A new
// field that users can edit must be added here, or leaving the form would not notice its change;
// the body sent to the service is built in buildPayload.
AccJsonObject AccStockIssueFormState::storedFields() const
{
    AccJsonObject fields = accIssueFields(m_warehouse, m_dateText, m_notesText, m_lines);
    if (m_kind.wasteType)
        fields.emplace("waste_type", m_wasteType.toStdString());
    return fields;
}

// ---- state -----------------------------------------------------------------------------

std::optional<qint64> AccStockIssueFormState::draftId() const
{
    // Until the draft has been applied, m_ownId is empty. Only kinds with knowsIdBeforeRead then
    // answer with the id from the options; for the others the form still counts as not stored.
    if (m_ownId || !m_kind.knowsIdBeforeRead)
        return m_ownId;
    return m_options.draftId;
}

// Answers one of two questions. For kinds that ask before leaving: does the form differ from how
// it opened? For kinds that store on leaving: is there anything to store? There a new form without
// lines has nothing, even if notes were typed, while a new form with lines does.
bool AccStockIssueFormState::hasChanges() const
{
    if (m_kind.storeOnLeave.isEmpty())
        return !m_options.viewOnly && storedFields() != m_openedFields;
    if (m_lines.isEmpty() && !draftId())
        return false;
    // A stored draft only looked at has nothing to store.
    return !(draftId() && m_openedFields && *m_openedFields == storedFields());
}

// For kinds with warehouseFixedOnceStored the choice is open only while the draft is new; a call
// after that is ignored without a message.
void AccStockIssueFormState::setWarehouse(const std::optional<AccJsonObject> &warehouse)
{
    if (!viewOnly() && (createMode() || !m_kind.warehouseFixedOnceStored))
        takeWarehouse(warehouse);
}

QString AccStockIssueFormState::warehouseText() const
{
    // The chosen warehouse comes first; the one named in the last stored draft serves when none is
    // held, and a dash when neither is known.
    if (m_warehouse)
        return accIssueWarehouseLabel(*m_warehouse);
    if (const AccJsonObject *warehouse = m_lastDraft ? asMap(*m_lastDraft, "warehouse") : nullptr)
        return accIssueWarehouseLabel(*warehouse);
    return accDash;
}

QString AccStockIssueFormState::sourceText() const
{
    return accIssueSourceText(m_lastDraft ? asString(*m_lastDraft, "source_ref") : std::nullopt);
}

void AccStockIssueFormState::setWasteType(const QString &type)
{
    // Choosing the type already set returns before the signal, so a selector that is set during a
    // redraw does not start another one.
    const QString chosen = type.isEmpty() ? kDamage : type;
    if (m_options.viewOnly || m_wasteType == chosen)
        return;
    m_wasteType = chosen;
    Q_EMIT changed();
}

// The line's own quantity is used when the kind carries it, else the warehouse's figure for the
// item, and 0 when neither is known. With 10 available a quantity of 10 passes; the tolerance
// keeps rounding in the last decimals from failing it.
bool AccStockIssueFormState::lineExceedsAvailable(const AccStockIssueLineDraft &line) const
{
    const std::optional<double> own = m_kind.linesCarryStock ? line.availableQty() : std::nullopt;
    return line.qty() > own.value_or(availableQtyByItemId().value(line.itemId(), 0)) + qtyTolerance;
}

double AccStockIssueFormState::totalQty() const
{
    double total = 0;
    for (const AccStockIssueLineDraft &line : m_lines)
        total += line.qty();
    return total;
}

// Hides where the kind keeps its valuations, on the line or per item. An empty result means
// unknown, which totalValue counts as 0 and printRecord leaves blank.
std::optional<double> AccStockIssueFormState::lineValuation(const AccStockIssueLineDraft &line) const
{
    if (m_kind.valuesLines)
        return line.unitValuation();
    const auto found = m_unitValuations.constFind(line.itemId());
    return found == m_unitValuations.cend() ? std::nullopt : std::optional<double>(*found);
}

// Lines without a valuation add nothing: 2 at 5 plus 3 with none gives 10. When a kind that values
// lines reaches no worth above 0, the service's stored total is shown; the other kinds show their
// sum, even if it is 0.
double AccStockIssueFormState::totalValue() const
{
    double total = 0;
    for (const AccStockIssueLineDraft &line : m_lines)
        total += line.qty() * lineValuation(line).value_or(0);
    return total > 0 || !m_kind.valuesLines ? total : m_serviceTotalValue;
}

// One estimated line is enough to mark the whole total as an estimate.
bool AccStockIssueFormState::valueEstimated() const
{
    return std::any_of(m_lines.begin(), m_lines.end(),
                       [](const AccStockIssueLineDraft &line) { return line.valuationEstimated(); });
}

// ---- valuations ----------------------------------------------------------------------

QCoro::Task<std::optional<double>> AccStockIssueFormState::fetchValuation(qint64 itemId)
{
    // Warehouse and date are taken as they stand at the call, so a change made while the read is
    // under way does not affect it.
    const std::optional<qint64> warehouseId =
        m_warehouse ? std::optional<qint64>(idOf(accJsonFind(*m_warehouse, "id"))) : std::nullopt;
    return accIssueReadValuation(this, m_repositories, itemId, warehouseId, m_dateText);
}

QCoro::Task<> AccStockIssueFormState::fillMissingValuations()
{
    // m_filling keeps a second run from asking for the same items while one is waiting. Without a
    // warehouse there is nothing to value against, and a view-only form keeps its stored figures.
    if (m_options.viewOnly || !m_warehouse || m_filling)
        co_return;
    QList<int> missing;
    for (int i = 0; i < m_lines.size(); ++i) {
        if (!m_lines.at(i).hasValuation())
            missing.append(i);
    }
    if (missing.isEmpty())
        co_return;
    QPointer<AccStockIssueFormState> self(this);
    m_filling = true;
    for (const int position : std::as_const(missing)) {
        // Lines can be deleted during a wait. The positions rise, so the first one past the end
        // finishes the loop: with 1 and 4 missing and the list cut to 3 lines, 4 stops it.
        if (position >= m_lines.size())
            break;
        // A copy, not a reference: the list may change during the wait, and the comparison below
        // needs the line as it was when asked.
        const AccStockIssueLineDraft asked = m_lines.at(position);
        QCoro::Task<std::optional<double>> reading = fetchValuation(asked.itemId());
        const std::optional<double> valuation = co_await std::move(reading);
        // The form may have been closed and destroyed during the wait, so no member may be touched
        // before this check. The same test follows the other waits that go on to change the form.
        if (!self)
            co_return;
        // A line changed meanwhile keeps what it has.
        if (valuation && position < m_lines.size() && m_lines.at(position) == asked) {
            // Marked as an estimate, which valueEstimated and the printed record pass on.
            m_lines[position] = asked.withValuation(valuation, true);
            Q_EMIT changed();
        }
    }
    m_filling = false;
    Q_EMIT changed();
}

// ---- lines -------------------------------------------------------------------------------

QCoro::Task<> AccStockIssueFormState::openAddLine(std::optional<int> editIndex)
{
    // One dialog at a time: m_addingLine also stays set while putLine reads a valuation, so a new
    // dialog cannot open in that gap.
    if (m_options.viewOnly || m_addingLine || !ready())
        co_return;
    if (!m_warehouse) {
        tell(text("warehouseRequired"));
        co_return;
    }
    std::optional<AccStockLineDraft> edit;
    if (editIndex) {
        if (*editIndex < 0 || *editIndex >= m_lines.size())
            co_return;
        setSelectedLineIndex(editIndex);
        const AccStockIssueLineDraft &line = m_lines.at(*editIndex);
        // Stays empty when no figure is known, so the dialog can tell an unknown quantity from a
        // quantity of 0.
        std::optional<double> available = m_kind.linesCarryStock ? line.availableQty() : std::nullopt;
        if (!m_kind.linesCarryStock && availableQtyByItemId().contains(line.itemId()))
            available = availableQtyByItemId().value(line.itemId());
        edit.emplace(line.itemId(), line.sku(), line.name(), line.qty(), available);
    }
    // The dialog is open: no second one, and Add line rests.
    const QPointer<AccStockIssueFormState> self(this);
    m_addingLine = true;
    Q_EMIT changed();
    QCoro::Task<std::optional<AccStockLineDraft>> asking =
        accIssueAskLine(host(), m_repositories, availableQtyByItemId(), edit, items(), m_kind.key("lineTitle"));
    const std::optional<AccStockLineDraft> line = co_await std::move(asking);
    if (!self)
        co_return;
    // Released before putLine runs, which sets the flag again for itself if it has to read a
    // valuation.
    m_addingLine = false;
    Q_EMIT changed();
    if (!line)
        co_return;
    QCoro::Task<bool> putting = putLine(*line, editIndex);
    co_await std::move(putting);
}

// Adds or replaces one line and answers whether it did. The line is taken by value because the
// coroutine can outlive the caller's copy while it waits.
QCoro::Task<bool> AccStockIssueFormState::putLine(AccStockLineDraft line, std::optional<int> editIndex)
{
    if (m_options.viewOnly)
        co_return false;
    const auto held = [this](qint64 itemId) {
        return std::any_of(m_lines.begin(), m_lines.end(),
                           [itemId](const AccStockIssueLineDraft &line) { return line.itemId() == itemId; });
    };
    std::optional<AccStockIssueLineDraft> edited;
    // An edit index that no longer fits the list is refused by kinds that value lines; for the
    // others the line is appended at the end.
    if (editIndex && *editIndex >= 0 && *editIndex < m_lines.size())
        edited.emplace(m_lines.at(*editIndex));
    else if (editIndex && m_kind.valuesLines)
        co_return false;
    // An edit may put an item another line holds; a new line may not.
    if (!editIndex && held(line.itemId())) {
        tell(text("itemDuplicate"));
        co_return false;
    }

    // The finished line for kinds that do not value lines: no count figures and no valuation, but
    // the available quantity from the dialog.
    AccStockIssueLineDraft made(line.itemId(), line.sku(), line.name(), line.qty(), std::nullopt, std::nullopt,
                                std::nullopt, false, line.availableQty());
    if (m_kind.valuesLines) {
        std::optional<double> valuation;
        // A valuation read here is an estimate until a save stores it.
        bool estimated = true;
        if (edited && edited->hasValuation()) {
            valuation = edited->unitValuation();
            estimated = edited->valuationEstimated();
        } else {
            // Only this branch waits. The flag makes Add line rest meanwhile, and the signal lets
            // the view show it.
            QPointer<AccStockIssueFormState> self(this);
            m_addingLine = true;
            Q_EMIT changed();
            QCoro::Task<std::optional<double>> reading = fetchValuation(line.itemId());
            valuation = co_await std::move(reading);
            if (!self)
                co_return false;
            m_addingLine = false;
        }
        // The system and counted quantities come from the line being edited, since the dialog does
        // not know them and they would otherwise be lost.
        made = AccStockIssueLineDraft(line.itemId(), line.sku(), line.name(), line.qty(),
                                      edited ? edited->systemQty() : std::nullopt,
                                      edited ? edited->countedQty() : std::nullopt, valuation, estimated);
    }

    // What was checked may have changed while the valuation was read.
    if (edited) {
        if (*editIndex >= m_lines.size() || !(m_lines.at(*editIndex) == *edited)) {
            Q_EMIT changed();
            co_return false;
        }
        m_lines[*editIndex] = made;
    } else {
        // Asked a second time because another call may have added the same item during the wait.
        if (!editIndex && held(line.itemId())) {
            tell(text("itemDuplicate"));
            Q_EMIT changed();
            co_return false;
        }
        m_lines.append(made);
    }
    if (m_selectedLine && *m_selectedLine >= m_lines.size())
        m_selectedLine.reset();
    Q_EMIT changed();
    co_return true;
}

void AccStockIssueFormState::deleteLine(int index)
{
    if (m_options.viewOnly || index < 0 || index >= m_lines.size())
        return;
    m_lines.removeAt(index);
    if (m_selectedLine == index)
        m_selectedLine.reset();
    else if (m_selectedLine && *m_selectedLine > index)
        m_selectedLine = *m_selectedLine - 1;
    Q_EMIT changed();
}

// ---- tasks -----------------------------------------------------------------------------

std::optional<QString> AccStockIssueFormState::validationProblem(QString *date) const
{
    // The checks stop at the first problem, from the date to the warehouse to the lines, so the
    // user is told one thing at a time. The date parameter is written only once the typed text has
    // been read as a date.
    if (m_kind.tellsMissingDate && m_dateText.trimmed().isEmpty())
        return accT(QStringLiteral("movements.dateRequired"));
    // yyyy-MM-dd, or the eight digits yyyyMMdd, making a calendar date.
    const std::optional<QString> normalized = normalizeIsoOrCompactDateText(m_dateText);
    if (!normalized)
        return accT(accDateInvalidKey());
    *date = *normalized;
    if (!m_warehouse)
        return text("warehouseRequired");
    if (m_lines.isEmpty())
        return text("noLines");
    if (m_kind.requiresPositiveQty) {
        for (const AccStockIssueLineDraft &line : m_lines) {
            // Written as a negated comparison so that a quantity that is not a number is refused
            // along with zero and negative ones.
            if (!(line.qty() > 0))
                return accT(QStringLiteral("movements.qtyRequired"));
        }
    }
    for (const AccStockIssueLineDraft &line : m_lines) {
        if (lineExceedsAvailable(line))
            return accT(QStringLiteral("transfers.qtyExceedsAvailable"));
    }
    return std::nullopt;
}

// Expects values that have passed validationProblem and the date it produced, not the text as
// typed.
AccJsonObject AccStockIssueFormState::buildPayload(const QString &date) const
{
    AccJsonObject body;
    body.emplace("warehouse_id", m_warehouse ? idOf(accJsonFind(*m_warehouse, "id")) : 0);
    body.emplace("issue_date", date.toStdString());
    if (m_kind.wasteType)
        body.emplace("waste_type", m_wasteType.toStdString());
    // Notes typed by the user win, then the hidden automatic note, then an explicit null. Typing a
    // note over a hidden one therefore replaces it on the service, while leaving the field empty
    // preserves it.
    const QString notes = m_notesText.trimmed();
    if (!notes.isEmpty())
        body.emplace("notes", notes.toStdString());
    else if (m_hiddenNote)
        body.emplace("notes", AccJson(*m_hiddenNote));
    else
        body.emplace("notes", AccJson());
    AccJson lines = AccJson::array();
    for (const AccStockIssueLineDraft &line : m_lines) {
        // Kinds that value lines send the line's own form; the others send the plain stock line,
        // without the available quantity.
        if (m_kind.valuesLines)
            lines.push_back(line.toPayload());
        else
            lines.push_back(AccStockLineDraft(line.itemId(), line.sku(), line.name(), line.qty(), std::nullopt).toJson());
    }
    body.emplace("lines", std::move(lines));
    return body;
}

// Runs the same checks as save without sending anything, so a caller can show the problem first.
std::optional<QString> AccStockIssueFormState::saveProblem() const
{
    QString date;
    return validationProblem(&date);
}

// Creates or updates the draft and returns its id. A problem with the form is thrown with its text
// as the message and reaches the caller at its co_await.
QCoro::Task<qint64> AccStockIssueFormState::save()
{
    QString date;
    if (const std::optional<QString> problem = validationProblem(&date))
        throw std::runtime_error(problem->toStdString());
    if (m_kind.appliesSaveAnswer)
        m_dateText = date;
    const std::optional<qint64> id = draftId();
    const AccJsonObject body = buildPayload(date);
    const QPointer<AccStockIssueFormState> self(this);
    // Noted before the request goes out: if the answer is lost, settleLost needs the body and the
    // kind of write to recognise the draft.
    m_sent.emplace(body);
    m_lastSent = id ? AccIssueSent::update : AccIssueSent::create;
    AccApi &api = m_repositories.api();
    QCoro::Task<AccJson> storing = id ? accStoreIssueDraft(m_kind.endpoints.update(api, *id, body), false)
                                      : accStoreIssueDraft(m_kind.endpoints.create(api, body), true);
    const AccJson draft = co_await std::move(storing);
    const qint64 stored = id.value_or(idOf(accJsonFind(draft, "id")));
    // The draft is stored even if the form is gone, so the id is still returned, without touching
    // a member.
    if (!self)
        co_return stored;
    // Applying the answer also renews the snapshot, so the form counts as unchanged again. Kinds
    // that do not apply it take only the id, which turns the next save into an update.
    const AccJsonObject *object = asMap(draft);
    if (m_kind.appliesSaveAnswer && object)
        applyDraft(*object, true);
    else if (!m_kind.appliesSaveAnswer)
        m_ownId = stored;
    Q_EMIT changed();
    co_return stored;
}

// Posts what the service has stored, not what is typed; a caller with edits has to await save
// first. Without a stored id it throws before anything is sent.
QCoro::Task<QString> AccStockIssueFormState::post()
{
    const std::optional<qint64> id = draftId();
    if (!id)
        throw AccFormatException(QStringLiteral("The service did not give the stored draft's id."));
    m_lastSent = AccIssueSent::post;
    QCoro::Task<std::optional<QString>> posting = m_kind.endpoints.post(m_repositories.api(), *id);
    const std::optional<QString> message = co_await std::move(posting);
    co_return message.value_or(text("postSuccess"));
}

QCoro::Task<AccWrittenRecord> AccStockIssueFormState::settleLost()
{
    const QPointer<AccStockIssueFormState> self(this);
    AccApi *api = &m_repositories.api();
    const AccStockIssueEndpoints &endpoints = m_kind.endpoints;
    // Two ways to look again: through the list, for a create whose id never arrived, and by id for
    // a draft already known.
    const AccIssueDraftReads reads{.list = [api, &endpoints] { return endpoints.list(*api); },
                                   .read = [api, &endpoints](qint64 id) { return endpoints.readAgain(*api, id); }};
    const QString actor = api->createdByName().value_or(QString());
    QCoro::Task<AccWrittenRecord> settling = accSettleIssueDraft(m_lastSent, draftId(), accSent(m_sent), actor, reads);
    AccWrittenRecord found = co_await std::move(settling);
    // A draft found made is the form's draft now: a later save changes it.
    if (self && m_lastSent == AccIssueSent::create && found.record) {
        // Takes the found draft over in the same way as save does with its answer, so a repeated
        // save does not create a second one.
        if (m_kind.appliesSaveAnswer)
            applyDraft(*found.record, true);
        else
            m_ownId = asInt(*found.record, "id");
        Q_EMIT changed();
    }
    co_return found;
}

QCoro::Task<AccWrittenRecord> AccStockIssueFormState::settleDelete() const
{
    // Without an id there is nothing to look up, so the answer is unsure rather than deleted.
    // Otherwise a fresh read of the draft decides.
    const std::optional<qint64> id = draftId();
    if (!id)
        co_return AccWrittenRecord{AccSettled::unsure()};
    QCoro::Task<AccWrittenRecord> deleted = accSettleDeleted(m_kind.endpoints.readAgain(m_repositories.api(), *id));
    co_return co_await std::move(deleted);
}

// Does nothing for a draft that was never stored. The lines and the id stay in this object
// afterwards, so closing the form is left to the caller.
QCoro::Task<> AccStockIssueFormState::deleteDraft()
{
    const std::optional<qint64> id = draftId();
    if (!id)
        co_return;
    QCoro::Task<> deleting = m_kind.endpoints.remove(m_repositories.api(), *id);
    co_await std::move(deleting);
}

std::optional<QString> AccStockIssueFormState::exportProblem() const
{
    // The workbook is asked for by id alone, so a draft has to be stored first and edits not yet
    // saved are not in it.
    if (draftId())
        return std::nullopt;
    return text("exportSaveFirst");
}

QCoro::Task<> AccStockIssueFormState::exportExcel()
{
    const std::optional<qint64> id = draftId();
    if (!id)
        co_return;
    QPointer<AccStockIssueFormState> self(this);
    // Holds a guarded pointer because the export can finish after the form is closed; its message
    // is then dropped.
    const auto told = [self](const QString &text) {
        if (self)
            self->tell(text);
    };
    // The job owns copies of what it needs. The file name is the kind's stem followed by the id,
    // so draft 12 ends in 12.
    AccHost::Job job = [repositories = m_repositories, id = *id, endpoints = &m_kind.endpoints, told](QWidget *over) {
        return AccExcelHelper::saveExport(
            over, endpoints->exportStem + QString::number(id),
            [repositories, id, endpoints] { return endpoints->exportWorkbook(repositories.api(), id); }, {}, told, {});
    };
    QCoro::Task<> exporting = host()->open(std::move(job));
    co_await std::move(exporting);
}

AccStockIssuePrint AccStockIssueFormState::printRecord() const
{
    const AccLocale locale = accLanguage();
    // Once a stored draft is held, that is what gets printed, with estimates added; edits not yet
    // saved do not appear. The rest of the method builds the record from the form.
    if (m_lastDraft)
        return withEstimates(accStockIssuePrint(*m_lastDraft, locale));
    AccStockIssuePrint issue;
    issue.date = formatApiDateOnly(m_dateText.trimmed());
    issue.notes = m_notesText.trimmed();
    issue.warehouse = accStockIssueWarehouse(m_warehouse ? &*m_warehouse : nullptr, locale);
    if (m_kind.keepsLastDraft) {
        // Not stored yet: a draft typed by hand.
        issue.sourceRef = QStringLiteral("manual");
    } else {
        issue.id = draftId() ? QString::number(*draftId()) : QString();
        issue.posted = m_options.viewOnly;
    }
    if (m_kind.wasteType)
        issue.wasteType = m_wasteType;
    // The name stored with the draft comes first, then the one the service connection gives, then
    // a dash.
    issue.createdBy = (m_createdByName ? m_createdByName : m_repositories.api().createdByName()).value_or(accDash);
    issue.totalValue = totalValue();
    issue.totalEstimated = valueEstimated();
    for (const AccStockIssueLineDraft &line : m_lines) {
        const std::optional<double> valuation = lineValuation(line);
        AccStockIssuePrintLine printed;
        printed.itemId = line.itemId();
        printed.sku = line.sku();
        printed.name = line.name();
        printed.systemQty = line.systemQty();
        printed.countedQty = line.countedQty();
        printed.qty = line.qty();
        // A valuation that is missing or 0 sets neither price nor value, so the line is not
        // printed as if it were worth nothing.
        if (valuation && *valuation > 0) {
            printed.unitValuation = valuation;
            printed.value = line.qty() * *valuation;
        }
        printed.estimated = line.valuationEstimated();
        issue.lines << printed;
    }
    return issue;
}

// Works on its own copy of the record, so the stored draft stays as the service sent it. With a
// stored total of 100, a line of 3 without a valuation and an estimate of 2.5 add 7.5, giving
// 107.5 marked as estimated.
AccStockIssuePrint AccStockIssueFormState::withEstimates(AccStockIssuePrint issue) const
{
    // The stored lines that lack a valuation take the form's estimate of
    // their item, marked; the total takes their worth beside the stored one.
    QHash<qint64, double> estimates;
    for (const AccStockIssueLineDraft &line : m_lines) {
        if (line.valuationEstimated() && !estimates.contains(line.itemId()))
            estimates.insert(line.itemId(), *line.unitValuation());
    }
    double added = 0;
    for (AccStockIssuePrintLine &line : issue.lines) {
        // A stored valuation is never replaced by an estimate.
        if (line.unitValuation)
            continue;
        const auto estimate = estimates.constFind(line.itemId);
        if (estimate == estimates.cend())
            continue;
        line.unitValuation = *estimate;
        line.estimated = true;
        line.value = line.qty * *estimate;
        added += line.value;
    }
    // Estimates that add no worth leave the total and its mark as they were.
    if (added > 0) {
        issue.totalValue += added;
        issue.totalEstimated = true;
    }
    return issue;
}

std::optional<QString> AccStockIssueFormState::printProblem() const
{
    if (!m_kind.printNeedsLines || !m_lines.isEmpty())
        return std::nullopt;
    return text("noLines");
}

QCoro::Task<> AccStockIssueFormState::print()
{
    // Returns quietly; a caller that wants to tell the user why asks printProblem first.
    if (printProblem())
        return accDone();
    // The record, language and names are captured at the call, so edits made while the print job
    // is open do not change it.
    AccHost::Job job = [print = m_kind.endpoints.print, issue = printRecord(), locale = accLanguage(),
                        createdBy = m_repositories.api().createdByName(),
                        name = m_options.restaurantName](QWidget *over) {
        return print(over, issue, locale, createdBy, name);
    };
    return host()->open(std::move(job));
}

// ---- rules -------------------------------------------------------------------------------

bool AccStockIssueFormState::isAutoShortageNote(const QString &notes)
{
    if (notes.isEmpty())
        return false;
    // The phrase is looked for in Arabic, Kurdish and English, because the note keeps the language
    // it was written in. It may stand anywhere in the text, and the English one matches in either
    // case.
    return notes.contains(QStringLiteral("عجز من جرد")) || notes.contains(QStringLiteral("کەمی لە ژماردنی"))
           || notes.toLower().contains(QStringLiteral("shortage from count"));
}

QStringList AccStockIssueFormState::wasteTypes()
{
    // These are the values sent as waste_type, not labels, so they must not be translated. The
    // default comes first.
    return {kDamage, QStringLiteral("spoilage"), QStringLiteral("loss"), QStringLiteral("other")};
}
