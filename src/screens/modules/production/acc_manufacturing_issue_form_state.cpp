/*
 * Holds one manufacturing issue draft for the form, checks it and exchanges it with the service.
 * loadSetup starts the reading and applySetup receives it; applyDraft then replaces the form's
 * contents, after which stock and missing valuations are read. A save sends the whole draft and
 * applies the answer the same way, which also gives a new draft its id; post needs that id, so a
 * save must come first. m_openedFields is the baseline for unsaved changes, and m_lastSent with
 * m_sent let settleLost look into a lost answer. Code that resumes after a wait checks that the
 * object still exists before using its members.
 */
#include "screens/modules/production/acc_manufacturing_issue_form_state.h"

#include "core/acc_async.h"
#include "core/acc_json_coercion.h"
#include "core/acc_settled.h"
#include "core/acc_transport_exception.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "l10n/acc_service_codes.h"
#include "models/acc_manufacturing_issue_draft.h"
#include "printing/acc_manufacturing_issue_printer.h"
#include "printing/acc_stock_issue_document.h"
#include "screens/modules/production/acc_issue_form_support.h"
#include "screens/shared/acc_line_names.h"
#include "screens/shared/acc_transfer_add_line_dialog.h"
#include "screens/shared/acc_warehouse_stock.h"
#include "services/acc_api.h"
#include "utils/acc_date_input.h"
#include "utils/acc_dates.h"
#include "utils/acc_number_format.h"

#include <QPointer>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

// The base is initialised before m_options, so it reads the options before they are moved from.
AccManufacturingIssueFormState::AccManufacturingIssueFormState(AccRepositories repositories, Options options,
                                                               QObject *parent)
    : AccIssueFormCore(std::move(repositories), options, QStringLiteral("manufacturingIssue.noSetup"), parent),
      m_options(std::move(options))
{
    connect(m_setup, &AccIssueSetupReader::loaded, this, &AccManufacturingIssueFormState::applySetup);
    // The lines show their items' names in the language of the moment.
    accOnLocaleChanged(this, [this] {
        // Names change only for lines whose item gives another one; without a difference nothing
        // is emitted and the form is not drawn again.
        if (accRenameLines(m_lines, items(), accLanguage()))
            Q_EMIT changed();
    });
    connect(m_stock, &AccIssueStock::loaded, this, [this](const std::optional<QString> &failure) {
        // A failure leaves nothing available: no line passes the stock test,
        // and the user is told why.
        Q_EMIT changed();
        if (failure)
            tell(*failure);
    });
    // The baseline of a new draft, taken after the base has set its starting values, so that an
    // untouched form has no changes. applyDraft replaces it.
    m_openedFields = accIssueFields(m_warehouse, m_dateText, m_notesText, m_lines);
    if (const AccJsonObject *record = asMap(m_options.initialRecord)) {
        // A record handed over fills the form at once, without the stock and valuation reads that
        // applySetup would add. Without a locale the names are not asked for in the current
        // language.
        applyDraft(*record, false);
        m_setup->skip();
    }
}

AccManufacturingIssueFormState::~AccManufacturingIssueFormState() = default;

// ---- start ---------------------------------------------------------------------------

void AccManufacturingIssueFormState::loadSetup()
{
    if (m_options.viewOnly) {
        // The record it was handed is all the view shows.
        m_setup->skip();
        return;
    }
    // Stock figures of an earlier load are dropped before the new reading, so lines are not tested
    // against old quantities.
    m_stock->voidAll();
    AccIssueDraftRead readDraft;
    if (m_options.draftId) {
        // The lambda holds its own copies of the repositories and the id, so it does not depend on
        // this object. For a new draft readDraft stays empty and only the setup is read.
        readDraft = [repositories = m_repositories, id = *m_options.draftId] {
            return accIssueDraftMap(repositories.api().getManufacturingIssueDraft(id));
        };
    }
    m_setup->read(readDraft);
}

void AccManufacturingIssueFormState::applySetup(const std::optional<AccJsonObject> &draft)
{
    // No draft means a new form or a reading without one: the form is redrawn and keeps its
    // contents.
    if (!draft) {
        Q_EMIT changed();
        return;
    }
    // The draft goes first because the two reads need its warehouse and lines. The change is
    // signalled before they start, so the lines show without waiting for stock or valuations.
    applyDraft(*draft, true);
    Q_EMIT changed();
    reloadAvailableQty();
    fillMissingValuations();
}

// Replaces the form's contents with a draft from the service and makes it the new baseline, so
// edits not in it are lost. The argument must not refer to m_lastDraft, which is destroyed before
// the draft is copied.
void AccManufacturingIssueFormState::applyDraft(const AccJsonObject &draft, bool refineLocale)
{
    const std::optional<AccLocale> locale = refineLocale ? std::optional<AccLocale>(accLanguage()) : std::nullopt;
    // An id given in the options wins over the draft's own. With none given and a created draft of
    // id 42, m_ownId becomes 42 and the next save updates it; an id below 1 leaves m_ownId as it
    // was.
    const qint64 id = m_options.draftId.value_or(idOf(accJsonFind(draft, "id")));
    if (id >= 1)
        m_ownId = id;
    m_lastDraft.reset();
    m_lastDraft.emplace(draft);
    // Kept for totalValue, which falls back on it while the lines themselves have no worth.
    m_serviceTotalValue = accIssueReal(draft, "total_value").value_or(0);

    const AccJson *date = accJsonFind(draft, "issue_date");
    m_dateText = formatApiDateOnly(date ? *date : AccJson(), todayIso());

    m_hiddenNote.reset();
    m_notesText = asString(draft, "notes").value_or(QString()).trimmed();
    // The dereference is covered: the test is false for empty text, and text that is not empty can
    // only have come from this "notes" value.
    if (isAutoShortageNote(m_notesText)) {
        // Kept as the service sent it, so that a save does not erase it.
        m_hiddenNote.emplace(*accJsonFind(draft, "notes"));
        m_notesText.clear();
    }

    // A draft without a warehouse object leaves the chosen warehouse in place.
    if (const AccJsonObject *warehouse = asMap(draft, "warehouse"))
        accIssueTakeWarehouse(&m_warehouse, warehouses(), warehouse);

    m_lines.clear();
    for (const AccJsonObject &line : mapList(draft, "lines")) {
        const qint64 itemId = idOf(accJsonFind(line, "item_id"));
        const AccIssueLineNames names = accIssueLineNames(line, accIssueRecordById(items(), itemId), locale);
        // A missing quantity becomes 0, which validationProblem refuses later. The system and
        // counted quantities stay empty instead, so the table can show a dash and not a false 0.
        m_lines.append(AccManufacturingIssueLineDraft(
            itemId, names.sku, names.name,
            accIssueReal(line, "qty").value_or(0), accIssueReal(line, "system_qty"), accIssueReal(line, "counted_qty"),
            accIssueReal(line, "unit_valuation")));
    }
    // The old index could point at a different line now that the list is rebuilt.
    m_selectedLine.reset();
    m_openedFields = accIssueFields(m_warehouse, m_dateText, m_notesText, m_lines);
}

// ---- state -----------------------------------------------------------------------------

std::optional<qint64> AccManufacturingIssueFormState::draftId() const
{
    // The id taken from a draft comes first, the one the form was opened with second. Having
    // either makes the next save an update.
    return m_ownId ? m_ownId : m_options.draftId;
}

bool AccManufacturingIssueFormState::hasChanges() const
{
    // Compares with the last applied draft, so undoing an edit by hand counts as no change again.
    // A view-only form reports none.
    return !m_options.viewOnly && accIssueFields(m_warehouse, m_dateText, m_notesText, m_lines) != m_openedFields;
}

void AccManufacturingIssueFormState::setWarehouse(const std::optional<AccJsonObject> &warehouse)
{
    // A stored draft keeps its warehouse; a choice that arrives after the first save is ignored.
    if (!viewOnly() && createMode())
        takeWarehouse(warehouse);
}

QString AccManufacturingIssueFormState::warehouseText() const
{
    // Prefers the warehouse held by the form, then the one in the last draft, so the name still
    // shows when the form could not take it over.
    if (m_warehouse)
        return accIssueWarehouseLabel(*m_warehouse);
    if (const AccJsonObject *warehouse = m_lastDraft ? asMap(*m_lastDraft, "warehouse") : nullptr)
        return accIssueWarehouseLabel(*warehouse);
    return accDash;
}

QString AccManufacturingIssueFormState::sourceText() const
{
    return accIssueSourceText(m_lastDraft ? asString(*m_lastDraft, "source_ref") : std::nullopt);
}

bool AccManufacturingIssueFormState::lineExceedsAvailable(const AccManufacturingIssueLineDraft &line) const
{
    // An item without a stock figure counts as 0 available, so with failed or unfinished stock
    // reading its lines do not pass. The tolerance absorbs rounding: with 5 available, a quantity
    // of 5 passes.
    return line.qty() > availableQtyByItemId().value(line.itemId(), 0) + qtyTolerance;
}

double AccManufacturingIssueFormState::totalQty() const
{
    double total = 0;
    for (const AccManufacturingIssueLineDraft &line : m_lines)
        total += line.qty();
    return total;
}

double AccManufacturingIssueFormState::totalValue() const
{
    // The lines decide as soon as their sum is above 0: worth 200 and 300 they give 500, whatever
    // the service said. If they sum to 0 and the service sent 1500, the total is 1500.
    double total = 0;
    for (const AccManufacturingIssueLineDraft &line : m_lines)
        total += line.lineValue();
    return total > 0 ? total : m_serviceTotalValue;
}

bool AccManufacturingIssueFormState::valueEstimated() const
{
    // One estimated line is enough to mark the total, since its figure is part of the sum.
    return std::any_of(m_lines.begin(), m_lines.end(),
                       [](const AccManufacturingIssueLineDraft &line) { return line.valuationEstimated(); });
}

// ---- valuations ----------------------------------------------------------------------

QCoro::Task<std::optional<double>> AccManufacturingIssueFormState::fetchValuation(qint64 itemId)
{
    // Without a warehouse an empty id is passed on. The date is the field's text as it stands,
    // possibly not yet checked.
    const std::optional<qint64> warehouseId =
        m_warehouse ? std::optional<qint64>(idOf(accJsonFind(*m_warehouse, "id"))) : std::nullopt;
    return accIssueReadValuation(this, m_repositories, itemId, warehouseId, m_dateText);
}

QCoro::Task<> AccManufacturingIssueFormState::fillMissingValuations()
{
    // m_filling keeps a second run from starting while the first still waits, which would ask for
    // the same items again.
    if (m_options.viewOnly || !m_warehouse || m_filling)
        co_return;
    // Positions are collected before the first wait, so each missing line is asked for once, even
    // if no valuation comes back for it.
    QList<int> missing;
    for (int i = 0; i < m_lines.size(); ++i) {
        if (!m_lines.at(i).hasValuation())
            missing.append(i);
    }
    if (missing.isEmpty())
        co_return;
    QPointer<AccManufacturingIssueFormState> self(this);
    m_filling = true;
    for (const int position : std::as_const(missing)) {
        if (position >= m_lines.size())
            break;
        const AccManufacturingIssueLineDraft asked = m_lines.at(position);
        QCoro::Task<std::optional<double>> reading = fetchValuation(asked.itemId());
        const std::optional<double> valuation = co_await std::move(reading);
        if (!self)
            co_return;
        // A line changed meanwhile keeps what it has.
        if (valuation && position < m_lines.size() && m_lines.at(position) == asked) {
            // Marked as an estimate, since it was read by the form and not stored with the draft.
            m_lines[position] = asked.withValuation(valuation, true);
            Q_EMIT changed();
        }
    }
    m_filling = false;
    Q_EMIT changed();
}

// ---- lines -------------------------------------------------------------------------------

QCoro::Task<> AccManufacturingIssueFormState::openAddLine(std::optional<int> editIndex)
{
    // A second call during the dialog or a valuation read is dropped, so two line dialogs cannot
    // be open at once.
    if (m_options.viewOnly || m_addingLine || !ready())
        co_return;
    if (!m_warehouse) {
        tell(accT(QStringLiteral("manufacturingIssue.warehouseRequired")));
        co_return;
    }
    std::optional<AccStockLineDraft> edit;
    if (editIndex) {
        if (*editIndex < 0 || *editIndex >= m_lines.size())
            co_return;
        const AccManufacturingIssueLineDraft &line = m_lines.at(*editIndex);
        const QHash<qint64, double> &stock = availableQtyByItemId();
        // An item without a stock figure gives the dialog an empty value rather than 0, so that
        // "not known" is not presented as "none left".
        const std::optional<double> available =
            stock.contains(line.itemId()) ? std::optional<double>(stock.value(line.itemId())) : std::nullopt;
        // The dialog works on its own copy; the line in m_lines stays as it is until putLine
        // replaces it, so a cancelled dialog changes nothing.
        edit.emplace(line.itemId(), line.sku(), line.name(), line.qty(), available);
    }
    QPointer<AccManufacturingIssueFormState> self(this);
    m_addingLine = true;
    Q_EMIT changed();
    QCoro::Task<std::optional<AccStockLineDraft>> asking =
        accIssueAskLine(host(), m_repositories, availableQtyByItemId(), edit, items(),
                        QStringLiteral("manufacturingIssue.lineTitle"));
    const std::optional<AccStockLineDraft> line = co_await std::move(asking);
    if (!self)
        co_return;
    // Cleared before the result is looked at, so that the add button comes back after a cancelled
    // dialog too.
    m_addingLine = false;
    Q_EMIT changed();
    if (!line || m_options.viewOnly)
        co_return;
    QCoro::Task<bool> putting = putLine(*line, editIndex);
    co_await std::move(putting);
}

// Adds a line, or replaces the one at editIndex, and returns true only when m_lines was changed. A
// new item already in the list is refused, before the valuation is read and once more after it.
QCoro::Task<bool> AccManufacturingIssueFormState::putLine(AccStockLineDraft line, std::optional<int> editIndex)
{
    const auto held = [this](qint64 itemId) {
        return std::any_of(m_lines.begin(), m_lines.end(),
                           [itemId](const AccManufacturingIssueLineDraft &line) { return line.itemId() == itemId; });
    };
    std::optional<AccManufacturingIssueLineDraft> edited;
    if (editIndex) {
        if (*editIndex < 0 || *editIndex >= m_lines.size())
            co_return false;
        edited.emplace(m_lines.at(*editIndex));
    } else if (held(line.itemId())) {
        tell(accT(QStringLiteral("manufacturingIssue.itemDuplicate")));
        co_return false;
    }

    std::optional<double> valuation;
    // A valuation read here is an estimate until a save stores it.
    bool estimated = true;
    // An edited line keeps its valuation and whether that was an estimate, so changing only a
    // quantity costs no request and does not turn a stored figure into an estimate.
    if (edited && edited->hasValuation()) {
        valuation = edited->unitValuation();
        estimated = edited->valuationEstimated();
    } else {
        QPointer<AccManufacturingIssueFormState> self(this);
        // Set again because this is another wait: the line is not in the list yet, and adding must
        // stay blocked until it is.
        m_addingLine = true;
        Q_EMIT changed();
        QCoro::Task<std::optional<double>> reading = fetchValuation(line.itemId());
        valuation = co_await std::move(reading);
        if (!self)
            co_return false;
        m_addingLine = false;
    }

    // The dialog's line has no system or counted quantity, so these are carried over from the
    // edited line; a new line has none.
    const AccManufacturingIssueLineDraft made(line.itemId(), line.sku(), line.name(), line.qty(),
                                              edited ? edited->systemQty() : std::nullopt,
                                              edited ? edited->countedQty() : std::nullopt, valuation, estimated);
    // The comparison covers both a shorter list and another line at this position. In either case
    // the edit is dropped rather than written over the wrong line.
    if (edited) {
        // The edited line may have gone while the valuation was read.
        if (*editIndex >= m_lines.size() || !(m_lines.at(*editIndex) == *edited)) {
            Q_EMIT changed();
            co_return false;
        }
        m_lines[*editIndex] = made;
    } else {
        // Tested again because the lines may have been replaced while the valuation was read, for
        // example by applyDraft.
        if (held(line.itemId())) {
            tell(accT(QStringLiteral("manufacturingIssue.itemDuplicate")));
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

void AccManufacturingIssueFormState::deleteSelectedLine()
{
    // The selection is cleared after the removal, or it would pass silently to the line that moves
    // up into its place.
    if (m_options.viewOnly || !m_selectedLine || *m_selectedLine >= m_lines.size())
        return;
    m_lines.removeAt(*m_selectedLine);
    m_selectedLine.reset();
    Q_EMIT changed();
}

// ---- actions -----------------------------------------------------------------------------

std::optional<QString> AccManufacturingIssueFormState::validationProblem(QString *date) const
{
    // Returns the first problem found, in the order date, warehouse, lines, quantities, stock. The
    // normalized date is written as soon as it is valid, so it may be set even when a later check
    // fails.
    const std::optional<QString> normalized = normalizeIsoOrCompactDateText(m_dateText);
    if (m_dateText.trimmed().isEmpty())
        return accT(QStringLiteral("movements.dateRequired"));
    if (!normalized)
        return accT(accDateInvalidKey());
    *date = *normalized;
    if (!m_warehouse)
        return accT(QStringLiteral("manufacturingIssue.warehouseRequired"));
    if (m_lines.isEmpty())
        return accT(QStringLiteral("manufacturingIssue.noLines"));
    for (const AccManufacturingIssueLineDraft &line : m_lines) {
        // Written as a negation so that a quantity that is not a number is refused as well.
        if (!(line.qty() > 0))
            return accT(QStringLiteral("movements.qtyRequired"));
    }
    for (const AccManufacturingIssueLineDraft &line : m_lines) {
        if (lineExceedsAvailable(line))
            return accT(QStringLiteral("transfers.qtyExceedsAvailable"));
    }
    return std::nullopt;
}

AccJsonObject AccManufacturingIssueFormState::buildPayload(const QString &date) const
{
    AccJsonObject body;
    body.emplace("warehouse_id", m_warehouse ? idOf(accJsonFind(*m_warehouse, "id")) : 0);
    body.emplace("issue_date", date.toStdString());
    // Typed notes win. Otherwise a hidden note goes back exactly as it came, and without either an
    // explicit null is sent, so that notes the user cleared are not just left out of the request.
    const QString notes = m_notesText.trimmed();
    if (!notes.isEmpty())
        body.emplace("notes", notes.toStdString());
    else if (m_hiddenNote)
        body.emplace("notes", AccJson(*m_hiddenNote));
    else
        body.emplace("notes", AccJson());
    AccJson lines = AccJson::array();
    for (const AccManufacturingIssueLineDraft &line : m_lines)
        lines.push_back(line.toPayload());
    body.emplace("lines", std::move(lines));
    return body;
}

std::optional<QString> AccManufacturingIssueFormState::saveProblem() const
{
    QString date;
    return validationProblem(&date);
}

QCoro::Task<> AccManufacturingIssueFormState::save()
{
    QString date;
    // The checks belong here too, because posting calls save() without asking saveProblem first.
    // The exception reaches whoever awaits the task.
    if (const std::optional<QString> problem = validationProblem(&date))
        throw std::runtime_error(problem->toStdString());
    m_dateText = date;
    const std::optional<qint64> id = draftId();
    // The body is complete before the wait, so what the user types meanwhile is not part of this
    // request.
    const AccJsonObject body = buildPayload(date);
    const QPointer<AccManufacturingIssueFormState> self(this);
    // Recorded before the request starts: if its answer is lost, settleLost needs to know what was
    // sent and whether it was to create or to update.
    m_sent.emplace(body);
    m_lastSent = id ? AccIssueSent::update : AccIssueSent::create;
    QCoro::Task<AccJson> storing =
        id ? accStoreIssueDraft(accIssueDraftMap(m_repositories.api().updateManufacturingIssueDraft(*id, body)), false)
           : accStoreIssueDraft(accIssueDraftMap(m_repositories.api().createManufacturingIssueDraft(body)), true);
    const AccJson draft = co_await std::move(storing);
    if (!self)
        co_return;
    // The answer replaces the form's contents, including the id of a new draft. An answer that is
    // not an object leaves the form as it is, with its changes still unsaved.
    if (const AccJsonObject *object = asMap(draft))
        applyDraft(*object, true);
    Q_EMIT changed();
}

QCoro::Task<QString> AccManufacturingIssueFormState::post()
{
    const std::optional<qint64> id = draftId();
    // Reached when a save succeeded but its answer gave no usable id; there is nothing to post
    // then.
    if (!id)
        throw AccFormatException(QStringLiteral("The service did not give the stored draft's id."));
    m_lastSent = AccIssueSent::post;
    QCoro::Task<AccManufacturingIssuePostResult> posting = m_repositories.api().postManufacturingIssueDraft(*id);
    const AccManufacturingIssuePostResult result = co_await std::move(posting);
    // Only a missing message is replaced by the standard text; an empty one is returned as it is.
    // No member is used after the wait, so no guarded pointer is needed here.
    co_return result.message().value_or(accT(QStringLiteral("manufacturingIssue.postSuccess")));
}

QCoro::Task<AccWrittenRecord> AccManufacturingIssueFormState::settleLost()
{
    const QPointer<AccManufacturingIssueFormState> self(this);
    AccApi *api = &m_repositories.api();
    // The reads hold the service pointer and not this object, so they can go on after the form has
    // closed; the service itself must outlive them.
    const AccIssueDraftReads reads{
        .list = [api] { return accRowsRead(api->listManufacturingIssueDrafts()); },
        .read = [api](qint64 id) {
            return accRecordOrGone(api->getManufacturingIssueDraft(id),
                                   [](const AccManufacturingIssueDraft &draft) { return draft.toJson(); });
        }};
    const QString actor = api->createdByName().value_or(QString());
    QCoro::Task<AccWrittenRecord> settling = accSettleIssueDraft(m_lastSent, draftId(), accSent(m_sent), actor, reads);
    AccWrittenRecord found = co_await std::move(settling);
    // A draft found made is the form's draft now: a later save changes it.
    if (self && m_lastSent == AccIssueSent::create && found.record) {
        applyDraft(*found.record, true);
        Q_EMIT changed();
    }
    co_return found;
}

QCoro::Task<AccWrittenRecord> AccManufacturingIssueFormState::settleDelete() const
{
    const std::optional<qint64> id = draftId();
    // A draft without an id cannot be looked up, so the outcome stays open.
    if (!id)
        co_return AccWrittenRecord{AccSettled::unsure()};
    const auto json = [](const AccManufacturingIssueDraft &draft) { return draft.toJson(); };
    // Judges a delete by reading the draft again, as its own answer did not arrive.
    QCoro::Task<AccWrittenRecord> deleted =
        accSettleDeleted(accRecordOrGone(m_repositories.api().getManufacturingIssueDraft(*id), json));
    co_return co_await std::move(deleted);
}

QCoro::Task<> AccManufacturingIssueFormState::deleteDraft()
{
    const std::optional<qint64> id = draftId();
    // An unstored draft has nothing to delete at the service, so the task simply finishes.
    if (!id)
        co_return;
    QCoro::Task<> deleting = m_repositories.api().deleteManufacturingIssueDraft(*id);
    co_await std::move(deleting);
}

AccStockIssuePrint AccManufacturingIssueFormState::printRecord() const
{
    const AccLocale locale = accLanguage();
    // A stored draft is printed from the service's last answer, not from the fields. Only a draft
    // never stored is put together from the form below.
    if (m_lastDraft)
        return withEstimates(accStockIssuePrint(*m_lastDraft, locale));
    AccStockIssuePrint issue;
    // The text goes through the date formatter because a new draft may be printed before any check
    // has normalized it.
    issue.date = formatApiDateOnly(m_dateText.trimmed());
    issue.notes = m_notesText.trimmed();
    issue.warehouse = accStockIssueWarehouse(m_warehouse ? &*m_warehouse : nullptr, locale);
    issue.sourceRef = QStringLiteral("manual");
    issue.createdBy = m_repositories.api().createdByName().value_or(accDash);
    issue.totalValue = totalValue();
    issue.totalEstimated = valueEstimated();
    for (const AccManufacturingIssueLineDraft &line : m_lines) {
        AccStockIssuePrintLine printed;
        printed.itemId = line.itemId();
        printed.sku = line.sku();
        printed.name = line.name();
        printed.systemQty = line.systemQty();
        printed.countedQty = line.countedQty();
        printed.qty = line.qty();
        // Without a valuation both figures stay unset in the form's data. With one, 3 pieces at
        // 250 give a value of 750.
        if (line.hasValuation()) {
            printed.unitValuation = line.unitValuation();
            printed.value = line.qty() * *line.unitValuation();
        }
        printed.estimated = line.valuationEstimated();
        issue.lines << printed;
    }
    return issue;
}

AccStockIssuePrint AccManufacturingIssueFormState::withEstimates(AccStockIssuePrint issue) const
{
    // The stored lines that lack a valuation take the form's estimate of
    // their item, marked; the total takes their worth beside the stored one.
    QHash<qint64, double> estimates;
    for (const AccManufacturingIssueLineDraft &line : m_lines) {
        // If an item has several estimated lines, the first one's figure is used for all its
        // stored lines.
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
    // With a stored total of 1000 and one line of 4 pieces estimated at 50, 200 is added and the
    // total prints as 1200, marked. If nothing was added, the stored total stays unmarked.
    if (added > 0) {
        issue.totalValue += added;
        issue.totalEstimated = true;
    }
    return issue;
}

QCoro::Task<> AccManufacturingIssueFormState::print()
{
    // The job owns copies of the record, language and names, taken now. What it prints does not
    // change if the form is edited, or the language switched, while the job is open.
    AccHost::Job job = [issue = printRecord(), locale = accLanguage(), createdBy = m_repositories.api().createdByName(),
                        name = m_options.restaurantName](QWidget *over) {
        return AccManufacturingIssuePrinter::printIssue(over, issue, locale, createdBy, name);
    };
    return host()->open(std::move(job));
}

// ---- rules -------------------------------------------------------------------------------

bool AccManufacturingIssueFormState::isAutoShortageNote(const QString &notes)
{
    // applyDraft relies on this answer for empty text, since it then reads a "notes" value that
    // must exist.
    if (notes.isEmpty())
        return false;
    // The phrase may stand anywhere in the note. Only the Latin one is compared in lower case,
    // because the other two are in a script without capitals.
    return notes.contains(QStringLiteral("عجز من جرد")) || notes.contains(QStringLiteral("کەمی لە ژماردنی"))
           || notes.toLower().contains(QStringLiteral("shortage from count"));
}

qint64 AccManufacturingIssueFormState::idOf(const AccJson *value)
{
    return accWholeNumber(value);
}
