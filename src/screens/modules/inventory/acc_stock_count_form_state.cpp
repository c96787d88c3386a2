/*
 * Holds one stock count while it is entered or shown, loads what the form offers, and turns the
 * count into the bodies sent to the service. Loading runs in steps: the set-up first, then the
 * stored count if there is one, then the warehouse's stock, then the check for a shortage already
 * sent. Two tickets number the form loads and the stock requests separately, so that a late answer
 * cannot overwrite newer state. Changes are announced through one signal, and a save must come
 * before its settling, which compares against the body kept from it.
 */
#include "screens/modules/inventory/acc_stock_count_form_state.h"

#include "core/acc_api_exception.h"
#include "core/acc_json_coercion.h"
#include "core/acc_lost_answers.h"
#include "core/acc_settled.h"
#include "data/repositories/acc_record_matches.h"
#include "domain/entities/acc_stock_entities.h"
#include "domain/mappers/acc_dto_mappers.h"
#include "domain/repositories/acc_inventory_repository.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "models/acc_queries.h"
#include "screens/modules/inventory/acc_stock_count_lines.h"
#include "screens/modules/inventory/acc_stock_count_printing.h"
#include "screens/shared/acc_line_names.h"
#include "screens/shared/acc_warehouse_stock.h"
#include "services/acc_api.h"
#include "utils/acc_date_input.h"
#include "utils/acc_dates.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_action.h"
#include "widgets/acc_form_lines.h"

#include <QPointer>

#include <stdexcept>
#include <utility>

namespace {

// Puts `value` in `target` (a JSON object cannot be assigned over another).
void replaceWith(std::optional<AccJsonObject> &target, std::optional<AccJsonObject> value)
{
    // Emptying first means that a missing value clears the target, and that a present one is built
    // in place.
    target.reset();
    if (value)
        target.emplace(std::move(*value));
}

} // namespace

AccStockCountFormState::AccStockCountFormState(AccRepositories repositories, Options options, QObject *parent)
    : QObject(parent)
    , m_repositories(std::move(repositories))
    , m_options(std::move(options))
{
    // The defaults go in before a given record is applied, so a record without a reference keeps
    // the fresh one.
    m_referenceNo = accNewStockCountReference();
    m_dateText = todayIso();
    // This first pass runs while the warehouse and item lists are still empty. It lets the form
    // show at once, and applySetup applies the same record again when the lists are there to match
    // against.
    if (const AccJsonObject *record = asMap(m_options.initialRecord)) {
        applyCountJson(*record, false);
        m_loading = false;
    }
    // The lines show their items' names in the language of the moment.
    accOnLocaleChanged(this, [this] {
        // The signal goes out only when the renaming reports a change, so a form without affected
        // lines is not redrawn.
        if (accRenameLines(m_lines, m_items, accLanguage()))
            Q_EMIT changed();
    });
    // A write whose answer was lost may have moved the warehouse's stock:
    // the system quantities are read again.
    connect(AccLostAnswers::instance(), &AccLostAnswers::writeLost, this, [this] {
        // View-only counts are left out because this reload overwrites the system quantities of
        // the lines, and a posted count has to keep those stored with it.
        if (!viewOnly() && selectedWarehouseId())
            reloadSystemQty(true);
    });
}

// ---- loading -------------------------------------------------------------------------

void AccStockCountFormState::loadSetup()
{
    // Taking a new number makes the answers of an earlier load outdated. If load 1 is still out
    // when a retry starts load 2, the answer of load 1 fails isCurrent and is dropped.
    const quint64 load = m_loads.next();
    // With an initial record the constructor has already filled the form, so it is not put back
    // into the loading state.
    if (!asMap(m_options.initialRecord)) {
        m_loading = true;
        m_errorKey.reset();
        m_errorText.reset();
        Q_EMIT changed();
    }
    // The three reads start together; the requests get a copy of the bundle,
    // and their answers count only while their load is the latest one.
    const auto failed = [this, load](const QString &text) {
        if (!m_loads.isCurrent(load))
            return;
        m_loading = false;
        m_errorText = text;
        Q_EMIT changed();
    };
    // The lambda captures the repositories by value, so the requests do not depend on this
    // object's member staying alive.
    accRun(
        this, [repositories = m_repositories] { return accReadStockCountSetup(repositories); },
        [this, load, failed](AccStockCountSetup setup) {
            if (m_loads.isCurrent(load))
                applySetup(load, std::move(setup), failed);
        },
        failed);
}

void AccStockCountFormState::applySetup(quint64 load, AccStockCountSetup setup,
                                        const std::function<void(const QString &)> &failed)
{
    const AccJsonObject *initial = asMap(m_options.initialRecord);
    // A count needs both a warehouse and an item, so one empty list is enough to stop. The return
    // comes before the lists are stored and before any stored count is fetched.
    if (setup.warehouses.isEmpty() || setup.items.isEmpty()) {
        m_loading = false;
        m_errorKey = QStringLiteral("stockCounts.noSetup");
        Q_EMIT changed();
        return;
    }
    m_warehouses = std::move(setup.warehouses);
    m_items = std::move(setup.items);
    m_openingAvailable = setup.openingAvailable;
    // A new count starts as an opening count while one is still allowed, and as a periodic count
    // otherwise. For a stored count or a given record this is provisional, since applyCountJson
    // takes the type from the record afterwards.
    const bool isNew = !m_options.countId && !initial;
    if (m_openingAvailable && isNew)
        m_countType = QString::fromLatin1(opening);
    else if (!m_openingAvailable)
        m_countType = QString::fromLatin1(periodic);

    // The stock of the warehouse, then whether the shortage went out already.
    const auto thenShortageFlag = [self = QPointer<AccStockCountFormState>(this), load] {
        // reloadSystemQty runs this continuation even when its own answer is outdated, so the form
        // load is checked here again. The guarded pointer covers the state having been destroyed
        // in between.
        if (self && self->m_loads.isCurrent(load))
            self->refreshShortageSentFlag();
    };
    if (initial) {
        // Now the warehouse and the items can be matched and the names
        // shown in the current language.
        applyCountJson(*initial, true);
        m_loading = false;
        Q_EMIT changed();
        // False keeps the system quantities that came with the record. The fetched stock fills
        // only the lookup by item.
        reloadSystemQty(false, thenShortageFlag);
        return;
    }
    // A new count has no warehouse chosen by this load, so there is no stock to fetch and the
    // shortage check follows directly.
    if (!m_options.countId) {
        m_loading = false;
        Q_EMIT changed();
        refreshShortageSentFlag();
        return;
    }

    // A stored count: the form stays loading until it is here, so that
    // it never shows as an empty new count.
    accRun(
        this, [repositories = m_repositories, id = *m_options.countId] { return repositories.inventory().getStockCount(id); },
        [this, load, thenShortageFlag](const StockCountEntity &count) {
            if (!m_loads.isCurrent(load))
                return;
            applyCountJson(accStockCountRecord(count), true);
            m_loading = false;
            Q_EMIT changed();
            // The lines keep the system quantities stored with them.
            reloadSystemQty(false, thenShortageFlag);
        },
        failed);
}

std::optional<QString> AccStockCountFormState::errorText() const
{
    // The key is translated on each call, so the text follows a change of language, whereas a
    // failure's text stays as it arrived. The key wins when both are set.
    if (m_errorKey)
        return accT(*m_errorKey);
    return m_errorText;
}

void AccStockCountFormState::applyCountJson(const AccJsonObject &count, bool refineLocale)
{
    // Without a locale the lines are read as the record gives them; the pass after the set-up
    // hands over the current language.
    std::optional<AccLocale> locale;
    if (refineLocale)
        locale = accLanguage();
    const AccJsonObject *warehouse = asMap(count, "warehouse");

    m_countType = asString(count, "count_type").value_or(QString::fromLatin1(periodic));
    // This remembers the type the record was stored with. It is set only here, so choosing another
    // type in the form does not alter it.
    m_isOpeningCount = m_countType == QLatin1String(opening);
    const std::optional<QString> status = asString(count, "status");
    // A missing status leaves the count editable. Spaces around the word are ignored but letter
    // case is not: " draft " is a draft, while "Draft" counts as posted.
    m_posted = status && status->trimmed() != QLatin1String("draft");

    // The id asked for in the options wins over the one in the record. An id below 1 is not taken,
    // so the count then still saves as a new one.
    const qint64 id = m_options.countId ? *m_options.countId : accWholeNumber(accJsonFind(count, "id"));
    if (id >= 1)
        m_countId = id;
    if (const std::optional<QString> reference = asString(count, "reference_no"))
        m_referenceNo = *reference;
    // A date that is absent, null or formatted to nothing falls back to today, so the field is not
    // left blank.
    const AccJson *date = accJsonFind(count, "count_date");
    const QString dateText = date && !date->is_null() ? formatApiDateOnly(*date, QString()) : QString();
    m_dateText = dateText.isEmpty() ? todayIso() : dateText;
    m_notesText = asString(count, "notes").value_or(QString());
    replaceWith(m_selectedWarehouse, accStockCountWarehouse(m_warehouses, warehouse));

    m_lines = accStockCountLines(count, m_items, locale);
    // The new lines may be fewer than the old ones, so a selection past the end has to go.
    syncSelectedLineIndex();
}

// ---- header --------------------------------------------------------------------------

void AccStockCountFormState::chooseCountType(const QString &type)
{
    if (viewOnly() || type == m_countType)
        return;
    // The signal is sent although the type stays the same, so that a selector already showing the
    // refused choice can be set back to the held type.
    if (type == QLatin1String(opening) && !m_openingAvailable) {
        host()->tell(accT(QStringLiteral("stockCounts.openingUsed")));
        Q_EMIT changed();
        return;
    }
    // Any text other than the two known types is ignored, which keeps m_countType fit for the body
    // of a save.
    if (type != QLatin1String(opening) && type != QLatin1String(periodic))
        return;
    m_countType = type;
    Q_EMIT changed();
}

void AccStockCountFormState::setDateText(const QString &text)
{
    // The exchange stores the new text and returns the old one, so setting an equal text sends no
    // signal.
    if (std::exchange(m_dateText, text) != text)
        Q_EMIT changed();
}

void AccStockCountFormState::setNotesText(const QString &text)
{
    // The field shows what was typed and nothing else follows the notes: no
    // redraw, so the lines table keeps its row and scroll.
    m_notesText = text;
}

std::optional<qint64> AccStockCountFormState::selectedWarehouseId() const
{
    if (!m_selectedWarehouse)
        return std::nullopt;
    // A warehouse map without a usable id counts as no warehouse, which is what saveProblem and
    // shortageProblem test for.
    const AccJson *id = accJsonFind(*m_selectedWarehouse, "id");
    return id ? asInt(*id) : std::nullopt;
}

void AccStockCountFormState::setWarehouse(const std::optional<AccJsonObject> &warehouse)
{
    if (m_options.viewOnly || m_posted)
        return;
    // The listed warehouse with that id, else the map as it came.
    replaceWith(m_selectedWarehouse, accStockCountWarehouse(m_warehouses, warehouse ? &*warehouse : nullptr));
    // The selection is cleared and the new warehouse announced before the request starts, so
    // listeners see the choice without waiting for the stock.
    m_selectedLineIndex.reset();
    Q_EMIT changed();
    reloadSystemQty(!viewOnly());
}

void AccStockCountFormState::reloadSystemQty(bool applyToLines, std::function<void()> then)
{
    // Each request is numbered: only the answer for the warehouse still
    // selected is applied.
    const quint64 load = m_systemQtyLoads.next();
    // The number was taken before this test on purpose: clearing the warehouse also outdates a
    // request still out for the previous one. If its rows arrive later, they are not applied.
    const std::optional<qint64> warehouseId = selectedWarehouseId();
    if (!warehouseId) {
        m_systemQtyLoading = false;
        m_systemQtyByItemId.clear();
        if (applyToLines)
            accSetSystemQuantities(m_lines, m_systemQtyByItemId);
        Q_EMIT changed();
        if (then)
            then();
        return;
    }
    m_systemQtyLoading = true;
    Q_EMIT changed();
    accRun(
        this,
        [repositories = m_repositories, id = *warehouseId] {
            return repositories.inventory().listInventory(id);
        },
        [this, load, applyToLines, then](const QList<InventoryStockEntity> &rows) {
            // Suppose warehouse 1 is chosen and then warehouse 2 before the first answer. Only the
            // second request is current, so the rows of warehouse 1 leave the quantities and the
            // loading flag alone, yet their continuation still runs.
            if (m_systemQtyLoads.isCurrent(load)) {
                QHash<qint64, double> quantities = accStockCountQuantities(rows);
                m_systemQtyLoading = false;
                m_systemQtyByItemId = std::move(quantities);
                if (applyToLines)
                    accSetSystemQuantities(m_lines, m_systemQtyByItemId);
                Q_EMIT changed();
            }
            if (then)
                then();
        },
        [this, load, then](const QString &text) {
            // The failure of an outdated request is not told to the user, and the loading flag
            // stays up for the newer request.
            if (m_systemQtyLoads.isCurrent(load)) {
                // The quantities held stay: a failed request never reads as empty stock.
                m_systemQtyLoading = false;
                host()->tell(text);
                Q_EMIT changed();
            }
            if (then)
                then();
        });
}

// ---- lines ---------------------------------------------------------------------------

void AccStockCountFormState::setLineSearch(const QString &text)
{
    if (m_lineSearch == text)
        return;
    m_lineSearch = text;
    // The new search has to be stored before this test, because visibleLineIndices reads it.
    // Clearing a hidden selection keeps keyboard actions from reaching a line nobody sees.
    if (m_selectedLineIndex && !visibleLineIndices().contains(*m_selectedLineIndex))
        m_selectedLineIndex.reset();
    Q_EMIT changed();
}

QList<int> AccStockCountFormState::visibleLineIndices() const
{
    return accLinesMatching(m_lines, m_lineSearch);
}

void AccStockCountFormState::setSelectedLineIndex(std::optional<int> index)
{
    // A position outside the lines clears the selection instead of being refused: with 3 lines,
    // both 3 and -1 become none.
    if (index && (*index < 0 || *index >= m_lines.size()))
        index.reset();
    if (m_selectedLineIndex == index)
        return;
    m_selectedLineIndex = index;
    Q_EMIT changed();
}

std::optional<int> AccStockCountFormState::selectedVisibleIndex() const
{
    return accVisiblePlace(visibleLineIndices(), m_selectedLineIndex);
}

void AccStockCountFormState::syncSelectedLineIndex()
{
    if (m_lines.isEmpty() || (m_selectedLineIndex && *m_selectedLineIndex >= m_lines.size()))
        m_selectedLineIndex.reset();
}

void AccStockCountFormState::placeLine(const AccStockCountLineDraft &line, std::optional<int> editIndex)
{
    // An edit position that no longer exists is treated as a new line, so what was entered is
    // appended and not lost.
    if (editIndex && *editIndex >= 0 && *editIndex < m_lines.size()) {
        m_lines[*editIndex] = line;
        m_selectedLineIndex = *editIndex;
    } else {
        m_lines.append(line);
    }
    syncSelectedLineIndex();
    Q_EMIT changed();
}

void AccStockCountFormState::mergeLine(int target, const AccStockCountLineDraft &line, std::optional<int> editIndex)
{
    const std::optional<int> merged = accMergeStockCountLine(m_lines, target, line, editIndex);
    // No result means nothing was merged, so the selection stays and no signal is sent.
    if (!merged)
        return;
    m_selectedLineIndex = merged;
    syncSelectedLineIndex();
    Q_EMIT changed();
}

void AccStockCountFormState::removeLineAt(int index)
{
    if (index < 0 || index >= m_lines.size())
        return;
    m_lines.removeAt(index);
    if (m_selectedLineIndex && *m_selectedLineIndex > index)
        m_selectedLineIndex = *m_selectedLineIndex - 1;
    else if (m_selectedLineIndex == index)
        m_selectedLineIndex.reset();
    syncSelectedLineIndex();
    Q_EMIT changed();
}

// ---- tasks ---------------------------------------------------------------------------

AccJsonObject AccStockCountFormState::saveBody() const
{
    const QString notes = m_notesText.trimmed();
    AccJsonObject body;
    body["reference_no"] = m_referenceNo.trimmed().toStdString();
    body["count_type"] = m_countType.toStdString();
    // The fallbacks here, 0 for the warehouse and the typed text for the date, keep the body
    // buildable at any time. save() does not send them, because saveProblem refuses both cases
    // first.
    body["warehouse_id"] = selectedWarehouseId().value_or(0);
    body["count_date"] = normalizeIsoDateText(m_dateText.trimmed()).value_or(m_dateText.trimmed()).toStdString();
    body["notes"] = notes.isEmpty() ? AccJson() : AccJson(notes.toStdString());
    body["lines"] = accStockCountSaveLines(m_lines);
    // Only the creation of a count carries this key; a change to a stored count leaves it out.
    if (!m_countId)
        body["post"] = false;
    return body;
}

AccJsonObject AccStockCountFormState::shortageBody() const
{
    const QString date = m_dateText.trimmed();
    const QString reference = m_referenceNo.trimmed();
    AccJsonObject body;
    body["warehouse_id"] = selectedWarehouseId().value_or(0);
    // An empty date becomes today, a readable one is normalized, and one that cannot be read goes
    // out as typed.
    body["issue_date"] = (date.isEmpty() ? todayIso() : normalizeIsoDateText(date).value_or(date)).toStdString();
    if (!reference.isEmpty())
        body["source_ref"] = reference.toStdString();
    body["lines"] = accStockCountShortageLines(m_lines);
    return body;
}

std::optional<QString> AccStockCountFormState::saveProblem() const
{
    // The chain stops at the first failing check, so the user gets one problem at a time. The
    // emptiness test precedes the calendar test so that a blank date gets its own text.
    std::optional<QString> problem;
    if (m_referenceNo.trimmed().isEmpty())
        problem = QStringLiteral("stockCounts.refRequired");
    else if (m_dateText.trimmed().isEmpty())
        problem = QStringLiteral("stockCounts.dateRequired");
    else if (!normalizeIsoDateText(m_dateText.trimmed()))
        problem = accDateInvalidKey();
    else if (!selectedWarehouseId())
        problem = QStringLiteral("stockCounts.warehouseRequired");
    else if (m_lines.isEmpty())
        problem = QStringLiteral("stockCounts.noLines");
    return problem ? std::optional<QString>(accT(*problem)) : std::nullopt;
}

QCoro::Task<> AccStockCountFormState::save()
{
    // In a coroutine this exception is held by the task and reaches the caller when it awaits the
    // result, as a failure of the service does.
    if (const std::optional<QString> problem = saveProblem())
        throw std::runtime_error(problem->toStdString());
    // The date goes out, and stays in the field, as yyyy-MM-dd.
    setDateText(normalizeIsoDateText(m_dateText.trimmed()).value_or(m_dateText));
    // The body is kept as sent so that settleSave can compare the service's records with it even
    // if the form has been edited since. It is built after the date is normalized.
    m_sent.emplace(saveBody());
    QCoro::Task<> storing = accStoreStockCount(m_repositories, m_countId, accSent(m_sent));
    co_await std::move(storing);
}

QCoro::Task<AccWrittenRecord> AccStockCountFormState::settleSave() const
{
    // Without an id there is no record to read back, so the search covers the single day of the
    // sent date, taken from the kept body and not from the field.
    if (!m_countId) {
        const QString date = asText(accSent(m_sent), "count_date");
        const QString actor = m_repositories.api().createdByName().value_or(QString());
        QCoro::Task<AccWrittenRecord> finding =
            accSettleCreated(accRowsRead(m_repositories.api().listStockCounts(AccPeriod{.from = date, .to = date})),
                             accStockCountMatch(), accSent(m_sent), actor);
        co_return co_await std::move(finding);
    }
    const auto json = [](const StockCountEntity &count) { return toDto(count).toJson(); };
    QCoro::Task<AccWrittenRecord> changing =
        accSettleChanged(accRecordOrGone(m_repositories.inventory().getStockCount(*m_countId), json),
                         accStockCountMatch(), accSent(m_sent));
    co_return co_await std::move(changing);
}

bool AccStockCountFormState::hasChanges() const
{
    // A stored count always counts as having changes, as edits are not tracked. In a new count,
    // header fields or notes alone do not count.
    return !m_lines.isEmpty() || m_countId.has_value();
}

std::optional<QString> AccStockCountFormState::shortageProblem() const
{
    if (!selectedWarehouseId())
        return accT(QStringLiteral("stockCounts.warehouseRequired"));
    if (m_shortageSent)
        return accT(QStringLiteral("stockCounts.shortageAlreadySent"));
    if (!hasShortageLines())
        return accT(QStringLiteral("stockCounts.noShortage"));
    return std::nullopt;
}

QCoro::Task<AccManufacturingIssueDraftResponse> AccStockCountFormState::sendShortage()
{
    // The form may be closed while the request is out, so the members are touched after the wait
    // only if the state still exists. The reply is returned either way.
    const QPointer<AccStockCountFormState> self(this);
    QCoro::Task<AccManufacturingIssueDraftResponse> sending =
        m_repositories.api().importManufacturingShortage(shortageBody());
    AccManufacturingIssueDraftResponse reply = co_await std::move(sending);
    if (self)
        m_shortageSent = true;
    co_return reply;
}

QString AccStockCountFormState::shortageFailureText(std::exception_ptr failure)
{
    const std::optional<AccApiException> refusal = accApiRefusal(failure);
    // Failures that are not a refusal by the service say nothing about an existing draft, so the
    // flag is left alone.
    if (!refusal)
        return accErrorText(failure);
    // The service already made a draft of this count's shortage.
    const QString message = refusal->message();
    if (message.contains(QStringLiteral("مسبقاً")) || message.toLower().contains(QStringLiteral("already")))
        m_shortageSent = true;
    return message;
}

QCoro::Task<AccWrittenRecord> AccStockCountFormState::settleShortage()
{
    const QPointer<AccStockCountFormState> self(this);
    QCoro::Task<AccWrittenRecord> finding =
        accSettleCreated(accRowsRead(m_repositories.api().listManufacturingIssueDrafts()), accShortageDraftMatch(),
                         shortageBody(), QString());
    AccWrittenRecord found = co_await std::move(finding);
    // Finding no draft leaves the flag unchanged, so the shortage can be sent again. The result
    // goes back to the caller in both cases.
    if (self && found.record) {
        m_shortageSent = true;
        Q_EMIT changed();
    }
    co_return found;
}

void AccStockCountFormState::refreshShortageSentFlag()
{
    // Drafts are matched by reference, so a blank one has nothing to look for and no request is
    // made.
    if (m_referenceNo.trimmed().isEmpty())
        return;
    accRun(
        this, [repositories = m_repositories] { return repositories.api().listManufacturingIssueDrafts(); },
        [this](const QList<AccManufacturingIssueDraft> &drafts) {
            // The reference may have changed meanwhile (a stored count applied).
            m_shortageSent = accShortageDraftOf(drafts, m_referenceNo);
            Q_EMIT changed();
        },
        [](const QString &) {
            // Not knowing leaves the flag as it was.
        });
}

QCoro::Task<> AccStockCountFormState::print()
{
    // An unstored count has no id to print from, so the caller gets a task it can await like any
    // other.
    if (!m_countId)
        return accDone();
    return accPrintStockCount(this, host(), m_repositories, *m_countId, m_options.restaurantName);
}

AccHost *AccStockCountFormState::host() const
{
    // Falling back to the silent host spares callers a null test before telling a text.
    return m_options.host ? m_options.host : &accSilentHost();
}
