/*
 * Holds the data of one waste issue draft and runs its tasks: reading, checking, saving, exporting
 * and printing. loadSetup starts the reads; when they end, applySetup fills the fields through
 * applyDraft and asks for the stock, which applyStock then writes into the lines. Changes to the
 * draft are announced by one signal, from which the form redraws. save keeps what it sent, so that
 * settleSave can later find out whether it was stored. Tasks that wait hold a guarded pointer to
 * this object, since the form can be closed meanwhile.
 */
#include "screens/modules/production/acc_waste_issue_form_state.h"

#include "core/acc_json_coercion.h"
#include "core/acc_settled.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "models/acc_waste_issue_draft.h"
#include "printing/acc_waste_issue_printer.h"
#include "screens/shared/acc_line_names.h"
#include "screens/shared/acc_warehouse_stock.h"
#include "services/acc_api.h"
#include "services/api/acc_excel_api.h"
#include "utils/acc_date_input.h"
#include "utils/acc_dates.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_excel_helper.h"

#include <QPointer>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace {

// The type of a new draft, and the fallback when a draft carries no type or the setter gets an
// empty one.
const QString kDamage = QStringLiteral("damage");

qint64 idOf(const AccJson *value)
{
    return accWholeNumber(value);
}

} // namespace

// The base class is initialised before the members, so it reads the options while they are still
// whole; only then are they moved into m_options.
AccWasteIssueFormState::AccWasteIssueFormState(AccRepositories repositories, Options options, QObject *parent)
    : AccIssueFormCore(std::move(repositories), options, QStringLiteral("wasteIssue.noSetup"), parent),
      m_options(std::move(options)), m_wasteType(kDamage)
{
    connect(m_setup, &AccIssueSetupReader::loaded, this, &AccWasteIssueFormState::applySetup);
    connect(m_stock, &AccIssueStock::loaded, this, &AccWasteIssueFormState::applyStock);
    // The lines show their items' names in the language of the moment.
    accOnLocaleChanged(this, [this] {
        // Announced only when a name really changed, so a switch of language without effect on the
        // lines causes no redraw.
        if (accRenameLines(m_lines, items(), accLanguage()))
            Q_EMIT changed();
    });
    // A record handed over is shown at once, before any set-up is read. The names come without a
    // language here; applySetup applies the same record again with one.
    if (const AccJsonObject *record = asMap(m_options.initialRecord)) {
        applyDraft(*record, false);
        m_setup->skip();
    }
}

AccWasteIssueFormState::~AccWasteIssueFormState() = default;

// ---- start ---------------------------------------------------------------------------

void AccWasteIssueFormState::loadSetup()
{
    const AccJsonObject *record = asMap(m_options.initialRecord);
    // Stock asked for earlier is voided first; applySetup asks for it anew once the set-up is
    // there.
    m_stock->voidAll();
    // The stored draft is read with the set-up: one that cannot be read
    // shows the failure with a retry, never an empty new draft. A record
    // handed over stays shown meanwhile.
    AccIssueDraftRead readDraft;
    // A read is made only for a stored draft known by its id alone. The lambda copies the
    // repositories and the id, so it does not depend on this object.
    if (m_options.draftId && !record) {
        readDraft = [repositories = m_repositories, id = *m_options.draftId] {
            return accIssueDraftMap(repositories.api().getWasteIssueDraft(id));
        };
    }
    m_setup->read(readDraft, record != nullptr);
}

// Runs when the set-up has been read. A record handed over wins over a draft read from the
// service; with neither, the form is a new draft and keeps its starting values.
void AccWasteIssueFormState::applySetup(const std::optional<AccJsonObject> &draft)
{
    if (const AccJsonObject *shown = asMap(m_options.initialRecord))
        applyDraft(*shown, true);
    else if (draft)
        applyDraft(*draft, true);
    Q_EMIT changed();
    // The lines are announced before this call, so they show without waiting for the stock;
    // applyStock completes them.
    reloadAvailableQty();
}

// Replaces the fields and lines with those of the draft, then takes the result as the baseline for
// hasChanges. It emits nothing itself; applySetup does that after it.
void AccWasteIssueFormState::applyDraft(const AccJsonObject &draft, bool refineLocale)
{
    const std::optional<AccLocale> locale = refineLocale ? std::optional<AccLocale>(accLanguage()) : std::nullopt;
    // The id from the options goes before the one in the record. A value below 1 is not taken, so
    // such a draft still counts as new and would be created on save.
    const qint64 id = m_options.draftId.value_or(idOf(accJsonFind(draft, "id")));
    if (id >= 1)
        m_draftId = id;

    const AccJson *date = accJsonFind(draft, "issue_date");
    m_dateText = formatApiDateOnly(date ? *date : AccJson(), todayIso());
    m_notesText = asString(draft, "notes").value_or(QString());
    m_wasteType = asString(draft, "waste_type").value_or(kDamage);
    // A draft without a warehouse object leaves the current warehouse as it is.
    if (const AccJsonObject *warehouse = asMap(draft, "warehouse"))
        accIssueTakeWarehouse(&m_warehouse, warehouses(), warehouse);

    m_lines.clear();
    for (const AccJsonObject &line : mapList(draft, "lines")) {
        const qint64 itemId = idOf(accJsonFind(line, "item_id"));
        // Only a positive valuation is kept, so an item without one is told apart from an item
        // with a price. The map is keyed by item, so a later line of the same item replaces the
        // earlier figure.
        const double valuation = accIssueReal(line, "unit_valuation").value_or(0);
        if (valuation > 0)
            m_unitValuations.insert(itemId, valuation);
        const AccIssueLineNames names = accIssueLineNames(line, accIssueRecordById(items(), itemId), locale);
        // The available quantity stays unset until the stock is read; lineExceedsAvailable then
        // falls back to the stock map.
        m_lines.append(
            AccStockLineDraft(itemId, names.sku, names.name, accIssueReal(line, "qty").value_or(0), std::nullopt));
    }
    // The old index pointed into the lines just replaced.
    m_selectedLine.reset();
    m_createdByName = asString(draft, "created_by_name");
    // Has to come last, since it records the fields as they stand after all the assignments above.
    m_openedFields.emplace(storedFields());
}

// The fields hasChanges compares. A new field that is saved must be added here as well as in
// buildPayload, or an edit to it alone goes unnoticed.
AccJsonObject AccWasteIssueFormState::storedFields() const
{
    AccJsonObject fields = accIssueFields(m_warehouse, m_dateText, m_notesText, m_lines);
    fields.emplace("waste_type", m_wasteType.toStdString());
    return fields;
}

// ---- state -----------------------------------------------------------------------------

void AccWasteIssueFormState::setWasteType(const QString &type)
{
    // The fallback is applied before the comparison: an empty type on a "loss" draft sets
    // "damage", while on a "damage" draft it changes nothing and emits nothing.
    const QString chosen = type.isEmpty() ? kDamage : type;
    if (m_options.viewOnly || m_wasteType == chosen)
        return;
    m_wasteType = chosen;
    Q_EMIT changed();
}

void AccWasteIssueFormState::setWarehouse(const std::optional<AccJsonObject> &warehouse)
{
    if (!viewOnly())
        takeWarehouse(warehouse);
}

QString AccWasteIssueFormState::warehouseText() const
{
    return m_warehouse ? accIssueWarehouseLabel(*m_warehouse) : accDash;
}

void AccWasteIssueFormState::applyStock(const std::optional<QString> &failure)
{
    if (failure) {
        // Nothing counts as available now; the lines keep their figures.
        Q_EMIT changed();
        // The message follows the signal, so the form is already redrawn when the text appears.
        tell(*failure);
        return;
    }
    // A successful read sets a figure on every line, 0 for an item the stock does not list. If it
    // holds only item 7, a line of item 9 gets 0 and will fail validation for any real quantity.
    const QHash<qint64, double> &available = m_stock->quantities();
    for (AccStockLineDraft &line : m_lines)
        line = AccStockLineDraft(line.itemId(), line.sku(), line.name(), line.qty(), available.value(line.itemId(), 0));
    Q_EMIT changed();
}

// Takes the line's own available figure, then the stock map, then 0. The tolerance lets a quantity
// equal to the stock pass even when floating point leaves it a hair above.
bool AccWasteIssueFormState::lineExceedsAvailable(const AccStockLineDraft &line) const
{
    const double available = line.availableQty().value_or(availableQtyByItemId().value(line.itemId(), 0));
    return line.qty() > available + qtyTolerance;
}

double AccWasteIssueFormState::totalQty() const
{
    double total = 0;
    for (const AccStockLineDraft &line : m_lines)
        total += line.qty();
    return total;
}

// Empty for an item whose draft line had no positive valuation, which can also be one just added
// in the dialog.
std::optional<double> AccWasteIssueFormState::unitValuation(qint64 itemId) const
{
    const auto found = m_unitValuations.constFind(itemId);
    return found == m_unitValuations.cend() ? std::nullopt : std::optional<double>(*found);
}

// An item without a valuation adds nothing: 2 pieces at 3.5 and 4 pieces without a price make 7.
double AccWasteIssueFormState::totalValue() const
{
    double total = 0;
    for (const AccStockLineDraft &line : m_lines)
        total += line.qty() * unitValuation(line.itemId()).value_or(0);
    return total;
}

// ---- lines -------------------------------------------------------------------------------

QCoro::Task<> AccWasteIssueFormState::openAddLine(std::optional<int> editIndex)
{
    if (m_options.viewOnly || m_addingLine || !ready())
        co_return;
    if (!m_warehouse) {
        tell(accT(QStringLiteral("wasteIssue.warehouseRequired")));
        co_return;
    }
    std::optional<AccStockLineDraft> edit;
    if (editIndex) {
        // The index comes from the table, so it is checked against the lines as they are now.
        if (*editIndex < 0 || *editIndex >= m_lines.size())
            co_return;
        // The selection is what tells putLine which line an edit replaces, so it must be set
        // before the dialog opens.
        setSelectedLineIndex(editIndex);
        edit.emplace(m_lines.at(*editIndex));
    }
    // The dialog is open: no second one, and Add line rests.
    m_addingLine = true;
    Q_EMIT changed();
    // The form can be destroyed while the dialog is open; after the wait no member may be touched
    // before this pointer is checked.
    const QPointer<AccWasteIssueFormState> self(this);
    QCoro::Task<std::optional<AccStockLineDraft>> asking =
        accIssueAskLine(host(), m_repositories, availableQtyByItemId(), edit, items(),
                        QStringLiteral("wasteIssue.lineTitle"));
    const std::optional<AccStockLineDraft> line = co_await std::move(asking);
    if (!self)
        co_return;
    m_addingLine = false;
    // putLine emits when it stores the line. A cancelled or refused line needs the signal from
    // here, or Add line would stay disabled.
    if (!line || !putLine(*line, edit.has_value()))
        Q_EMIT changed();
}

// Stores the line from the dialog and returns whether the list changed. It emits only when it
// returns true, which openAddLine relies on.
bool AccWasteIssueFormState::putLine(const AccStockLineDraft &line, bool edit)
{
    if (m_options.viewOnly)
        return false;
    // Only a new line is compared with the items already held; an edited one would match its own
    // entry.
    if (!edit) {
        const bool held = std::any_of(m_lines.cbegin(), m_lines.cend(), [&line](const AccStockLineDraft &other) {
            return other.itemId() == line.itemId();
        });
        if (held) {
            tell(accT(QStringLiteral("wasteIssue.itemDuplicate")));
            return false;
        }
    }
    // An edit replaces the selected line. Without a valid selection the line is added at the end,
    // so the input is not lost.
    if (edit && m_selectedLine && *m_selectedLine < m_lines.size())
        m_lines[*m_selectedLine] = line;
    else
        m_lines.append(line);
    if (m_selectedLine && *m_selectedLine >= m_lines.size())
        m_selectedLine.reset();
    Q_EMIT changed();
    return true;
}

void AccWasteIssueFormState::deleteLine(int index)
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

std::optional<QString> AccWasteIssueFormState::validationProblem(QString *date) const
{
    // yyyy-MM-dd, or the eight digits yyyyMMdd, making a calendar date.
    const std::optional<QString> normalized = normalizeIsoOrCompactDateText(m_dateText.trimmed());
    // The first problem found is returned, in the order date, warehouse, lines, quantities. The
    // caller's date is written only once the text has proved valid.
    if (!normalized)
        return accT(accDateInvalidKey());
    *date = *normalized;
    if (!m_warehouse)
        return accT(QStringLiteral("wasteIssue.warehouseRequired"));
    if (m_lines.isEmpty())
        return accT(QStringLiteral("wasteIssue.noLines"));
    for (const AccStockLineDraft &line : m_lines) {
        if (lineExceedsAvailable(line))
            return accT(QStringLiteral("transfers.qtyExceedsAvailable"));
    }
    return std::nullopt;
}

// Expects the date as validationProblem normalized it, not the text as typed. The 0 for a missing
// warehouse is not reached from save, which validates first.
AccJsonObject AccWasteIssueFormState::buildPayload(const QString &date) const
{
    AccJsonObject body;
    body.emplace("warehouse_id", m_warehouse ? idOf(accJsonFind(*m_warehouse, "id")) : 0);
    body.emplace("issue_date", date.toStdString());
    body.emplace("waste_type", m_wasteType.toStdString());
    const QString notes = m_notesText.trimmed();
    // Blank notes are sent as an empty JSON value, not as an empty string.
    body.emplace("notes", notes.isEmpty() ? AccJson() : AccJson(notes.toStdString()));
    AccJson lines = AccJson::array();
    for (const AccStockLineDraft &line : m_lines)
        lines.push_back(line.toJson());
    body.emplace("lines", std::move(lines));
    return body;
}

std::optional<QString> AccWasteIssueFormState::saveProblem() const
{
    QString date;
    return validationProblem(&date);
}

// Validates, sends the draft and returns its id. A problem is thrown as an exception carrying the
// text for the user, and reaches the caller when it awaits the task.
QCoro::Task<qint64> AccWasteIssueFormState::save()
{
    QString date;
    if (const std::optional<QString> problem = validationProblem(&date))
        throw std::runtime_error(problem->toStdString());
    // The id and the body are copied before the wait, so edits made meanwhile change neither what
    // is sent nor whether it is a create or an update.
    const std::optional<qint64> id = m_draftId;
    const AccJsonObject body = buildPayload(date);
    const QPointer<AccWasteIssueFormState> self(this);
    // Recorded before the request starts, so settleSave has something to compare even if no answer
    // ever comes.
    m_sent.emplace(body);
    m_sentNew = !id;
    QCoro::Task<AccJson> storing =
        id ? accStoreIssueDraft(accIssueDraftMap(m_repositories.api().updateWasteIssueDraft(*id, body)), false)
           : accStoreIssueDraft(accIssueDraftMap(m_repositories.api().createWasteIssueDraft(body)), true);
    const AccJson draft = co_await std::move(storing);
    // An update keeps its id; a create takes the one in the answer. Keeping it in m_draftId makes
    // the next save an update instead of a second draft.
    const qint64 stored = id.value_or(idOf(accJsonFind(draft, "id")));
    if (self) {
        m_draftId = stored;
        Q_EMIT changed();
    }
    co_return stored;
}

// Finds out what became of a save by comparing what was sent with what the service now holds. It
// needs a save() before it, which sets m_sent and m_sentNew.
QCoro::Task<AccWrittenRecord> AccWasteIssueFormState::settleSave()
{
    const QPointer<AccWasteIssueFormState> self(this);
    AccApi *api = &m_repositories.api();
    const AccIssueDraftReads reads{
        .list = [api] { return accRowsRead(api->listWasteIssueDrafts()); },
        .read = [api](qint64 id) {
            return accRecordOrGone(api->getWasteIssueDraft(id),
                                   [](const AccWasteIssueDraft &draft) { return draft.toJson(); });
        }};
    const AccIssueSent sent = m_sentNew ? AccIssueSent::create : AccIssueSent::update;
    const QString actor = api->createdByName().value_or(QString());
    QCoro::Task<AccWrittenRecord> settling = accSettleIssueDraft(sent, m_draftId, accSent(m_sent), actor, reads);
    // The pointer is tested first in the condition below, because m_sentNew is itself a member of
    // an object that may be gone.
    AccWrittenRecord found = co_await std::move(settling);
    // A draft found made is the form's draft now: a later save changes it.
    if (self && m_sentNew && found.record) {
        m_draftId = asInt(*found.record, "id");
        Q_EMIT changed();
    }
    co_return found;
}

// A new draft without lines counts as unchanged, even with notes typed. A stored one is compared
// by value with its opened state, so changing "damage" to "loss" and back leaves nothing to store.
bool AccWasteIssueFormState::hasChanges() const
{
    if (m_lines.isEmpty() && !m_draftId)
        return false;
    // A stored draft only looked at has nothing to store.
    return !(m_draftId && m_openedFields && *m_openedFields == storedFields());
}

// The export is asked for by id alone, so the draft must be stored first and the file holds the
// stored draft, not edits still in the form.
std::optional<QString> AccWasteIssueFormState::exportProblem() const
{
    if (m_draftId)
        return std::nullopt;
    return accT(QStringLiteral("wasteIssue.exportSaveFirst"));
}

QCoro::Task<> AccWasteIssueFormState::exportExcel()
{
    if (!m_draftId)
        co_return;
    QPointer<AccWasteIssueFormState> self(this);
    // Messages from the export are dropped once the form is gone.
    const auto told = [self](const QString &text) {
        if (self)
            self->tell(text);
    };
    // The job captures copies and the guarded callback, not this object, so it can outlive the
    // form. Draft 42 gets the file name waste-issue-42.
    AccHost::Job job = [repositories = m_repositories, id = *m_draftId, told](QWidget *over) {
        return AccExcelHelper::saveExport(
            over, QStringLiteral("waste-issue-") + QString::number(id),
            [repositories, id] { return repositories.api().excel().exportWasteIssues(id); }, {}, told, {});
    };
    QCoro::Task<> exporting = host()->open(std::move(job));
    co_await std::move(exporting);
}

// Collects what is printed from the form as it stands, including edits not saved yet. An unsaved
// draft prints with an empty id.
AccStockIssuePrint AccWasteIssueFormState::printRecord() const
{
    AccStockIssuePrint issue;
    issue.id = m_draftId ? QString::number(*m_draftId) : QString();
    issue.date = formatApiDateOnly(m_dateText.trimmed());
    issue.wasteType = m_wasteType;
    issue.notes = m_notesText.trimmed();
    // View-only mode is what marks the issue as posted on paper.
    issue.posted = m_options.viewOnly;
    issue.warehouse = accStockIssueWarehouse(m_warehouse ? &*m_warehouse : nullptr, accLanguage());
    // The creator stored with the draft goes first, then the current user's name, then a dash.
    issue.createdBy = (m_createdByName ? m_createdByName : m_repositories.api().createdByName()).value_or(accDash);
    issue.totalValue = totalValue();
    for (const AccStockLineDraft &line : m_lines) {
        const std::optional<double> valuation = unitValuation(line.itemId());
        AccStockIssuePrintLine printed;
        printed.itemId = line.itemId();
        printed.sku = line.sku();
        printed.name = line.name();
        printed.qty = line.qty();
        // The unit price stays unset when there is none, while the value is still filled: 3 pieces
        // at 2.5 print 7.5, and without a price they print a value of 0.
        if (valuation && *valuation > 0)
            printed.unitValuation = valuation;
        printed.value = line.qty() * valuation.value_or(0);
        issue.lines << printed;
    }
    return issue;
}

// Unlike the export, printing asks only for lines, not for a stored draft.
std::optional<QString> AccWasteIssueFormState::printProblem() const
{
    if (!m_lines.isEmpty())
        return std::nullopt;
    return accT(QStringLiteral("wasteIssue.noLines"));
}

QCoro::Task<> AccWasteIssueFormState::print()
{
    if (m_lines.isEmpty())
        return accDone();
    // The record is built here, when the job is made, so later edits in the form do not reach the
    // printout.
    AccHost::Job job = [issue = printRecord(), locale = accLanguage(),
                        createdBy = m_repositories.api().createdByName(),
                        name = m_options.restaurantName](QWidget *over) {
        return AccWasteIssuePrinter::printIssue(over, issue, locale, createdBy, name);
    };
    return host()->open(std::move(job));
}

// ---- rules -------------------------------------------------------------------------------

QStringList AccWasteIssueFormState::wasteTypes()
{
    // The order is the order of the menu, and the codes are sent as waste_type unchanged. A type
    // outside this list is still shown and saved: the form adds an entry for it after these.
    return {kDamage, QStringLiteral("spoilage"), QStringLiteral("loss"), QStringLiteral("other")};
}
