/*
 * Reads and settles what the issue forms need from the service, without widgets. The set-up is
 * read in steps, warehouses, items, then the draft, and stops at the first empty list.
 * AccIssueSetupReader and AccIssueStock both take a numbered ticket for each read and drop an
 * answer whose ticket is no longer current, so a slow old answer cannot overwrite a newer one. The
 * other functions turn forms and service maps into comparable fields, labels, selections and
 * valuations, or find out what became of a write whose answer was lost.
 */
#include "screens/modules/production/acc_issue_form_support.h"

#include "core/acc_json_coercion.h"
#include "core/acc_transport_exception.h"
#include "data/repositories/acc_record_matches.h"
#include "domain/mappers/acc_dto_mappers.h"
#include "domain/repositories/acc_inventory_repository.h"
#include "domain/repositories/acc_purchases_repository.h"
#include "domain/value_objects/acc_json_snapshot.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "l10n/acc_localized_name.h"
#include "models/acc_queries.h"
#include "screens/shared/acc_transfer_add_line_dialog.h"
#include "screens/shared/acc_warehouse_stock.h"
#include "services/acc_api.h"
#include "utils/acc_date_input.h"
#include "utils/acc_number_format.h"

#include <utility>

// A missing number stays apart from a real 0; the caller picks its own default.
std::optional<double> accIssueReal(const AccJsonObject &object, const char *key)
{
    const AccJson *value = accJsonFind(object, key);
    return value ? asDouble(*value) : std::nullopt;
}

AccJsonObject accIssueFieldsOf(const std::optional<AccJsonObject> &warehouse, const QString &date,
                               const QString &notes, const QList<std::pair<qint64, double>> &lines)
{
    AccJson figures = AccJson::array();
    // Each line becomes a pair such as [7, 2.5]. The order of the lines is kept, so the same lines
    // in another order compare as a change.
    for (const auto &[itemId, qty] : lines)
        figures.push_back(AccJson::array({itemId, qty}));
    AccJsonObject fields;
    // No warehouse is stored as 0, so two forms without one compare equal.
    fields.emplace("warehouse_id", warehouse ? accWholeNumber(accJsonFind(*warehouse, "id")) : 0);
    fields.emplace("issue_date", date.trimmed().toStdString());
    fields.emplace("notes", notes.trimmed().toStdString());
    fields.emplace("lines", std::move(figures));
    return fields;
}

QString accIssueWarehouseLabel(const AccJsonObject &warehouse)
{
    const QString name = AccLocalizedName::resolve(warehouse, accLanguage());
    // The dash that stands for a missing name is dropped, so a warehouse with only the code W1
    // does not read "W1 — —".
    return asString(warehouse, "code").value_or(QString()) + QStringLiteral(" — ")
           + (name == accDash ? QString() : name);
}

// The first match wins. The pointer leads into `records` and holds only while that list lives
// unchanged.
const AccJsonObject *accIssueRecordById(const QList<AccJsonObject> &records, qint64 id)
{
    for (const AccJsonObject &record : records) {
        if (accWholeNumber(accJsonFind(record, "id")) == id)
            return &record;
    }
    return nullptr;
}

AccIssueLineNames accIssueLineNames(const AccJsonObject &line, const AccJsonObject *item,
                                    std::optional<AccLocale> locale)
{
    const std::optional<QString> sku = asString(line, "sku");
    const std::optional<QString> name = asString(line, "name");
    AccIssueLineNames names;
    names.sku = sku ? *sku : item ? asString(*item, "sku").value_or(QString()) : QString();
    // A locale counts only together with a loaded item; without the item, the line's stored name
    // is used even when a locale is given.
    if (item && locale)
        names.name = AccLocalizedName::resolve(*item, *locale);
    else if (name)
        names.name = *name;
    else if (item)
        names.name = asString(*item, "name").value_or(accDash);
    else
        names.name = accDash;
    return names;
}

bool accIssueSetText(QString *text, const QString &value)
{
    if (*text == value)
        return false;
    *text = value;
    return true;
}

bool accIssueSelect(std::optional<int> *selection, std::optional<int> index, qsizetype count)
{
    // Brought into range before the comparison: with 3 lines and nothing selected, index 3 becomes
    // none and counts as no change.
    if (index && (*index < 0 || *index >= count))
        index.reset();
    if (*selection == index)
        return false;
    *selection = index;
    return true;
}

QCoro::Task<std::optional<AccStockLineDraft>> accIssueAskLine(AccHost *host, AccRepositories repositories,
                                                                 QHash<qint64, double> available,
                                                                 std::optional<AccStockLineDraft> edit,
                                                                 QList<AccJsonObject> items, QString titleKey)
{
    // The dialog holds its own copies of what it shows, so it does not depend on the form's lists
    // staying as they are while it is open.
    std::function<QCoro::Task<std::optional<AccStockLineDraft>>(QWidget *)> dialog =
        [repositories, available, edit, items, titleKey](QWidget *over) {
            return showAccTransferAddLineDialog(over, repositories.api(), available, edit, items, titleKey);
        };
    QCoro::Task<std::optional<AccStockLineDraft>> asking = accOpenOver(host, std::move(dialog));
    co_return co_await std::move(asking);
}

void accIssueTakeWarehouse(std::optional<AccJsonObject> *chosen, const QList<AccJsonObject> &warehouses,
                           const AccJsonObject *warehouse)
{
    // Emptied first, so `warehouse` must not point into `chosen`.
    chosen->reset();
    if (!warehouse)
        return;
    const AccJsonObject *known =
        accIssueRecordById(warehouses, accWholeNumber(accJsonFind(*warehouse, "id")));
    // A copy is stored, so the choice stays valid when the set-up's list is replaced.
    chosen->emplace(known ? *known : *warehouse);
}

QCoro::Task<AccIssueSetup> accReadIssueSetup(AccRepositories repositories, AccIssueDraftRead readDraft)
{
    AccIssueSetup setup;
    QCoro::Task<QList<WarehouseEntity>> warehouses = repositories.inventory().listWarehouses();
    setup.warehouses = accEntityObjects(co_await std::move(warehouses));
    // An early return leaves the lists after it empty, which makes usable() false and spares the
    // remaining requests.
    if (setup.warehouses.isEmpty())
        co_return setup;
    QCoro::Task<QList<ItemEntity>> items = repositories.inventory().listItems();
    setup.items = accEntityObjects(co_await std::move(items));
    if (setup.items.isEmpty() || !readDraft)
        co_return setup;
    QCoro::Task<AccJsonObject> reading = readDraft();
    setup.draft.emplace(co_await std::move(reading));
    co_return setup;
}

// ---- the set-up ---------------------------------------------------------------------------

AccIssueSetupReader::AccIssueSetupReader(AccRepositories repositories, QString noSetupKey, QObject *parent)
    : QObject(parent), m_repositories(std::move(repositories)), m_noSetupKey(std::move(noSetupKey))
{
}

// An empty set-up goes before a failure text. Its key is translated at each call and so follows
// the language, while the failure stays in the words it arrived in.
std::optional<QString> AccIssueSetupReader::errorText() const
{
    if (m_noSetup)
        return accT(m_noSetupKey);
    return m_failure;
}

void AccIssueSetupReader::skip()
{
    // Reads in flight lose their tickets, so a late answer can neither replace the lists nor raise
    // an error.
    m_loads.voidAll();
    m_loading = false;
    Q_EMIT changed();
}

void AccIssueSetupReader::read(AccIssueDraftRead readDraft, bool shown)
{
    const quint64 load = m_loads.next();
    // With `shown`, loading stays false during the whole read, so the form counts as ready while
    // the answer is awaited.
    m_loading = !shown;
    m_noSetup = false;
    m_failure.reset();
    Q_EMIT changed();
    accRun(
        this, [repositories = m_repositories, readDraft] { return accReadIssueSetup(repositories, readDraft); },
        [this, load](const AccIssueSetup &setup) {
            // If a second read starts before the first has answered, the first stops here. It
            // leaves m_loading alone, because that now belongs to the second read.
            if (!m_loads.isCurrent(load))
                return;
            m_loading = false;
            if (!setup.usable()) {
                m_noSetup = true;
                Q_EMIT changed();
                return;
            }
            m_warehouses = setup.warehouses;
            m_items = setup.items;
            // The lists are set before this signal, so a listener can look up the draft's
            // warehouse and items in them. No changed follows a good read: whoever handles loaded
            // has to redraw.
            Q_EMIT loaded(setup.draft);
        },
        [this, load](const QString &text) {
            if (!m_loads.isCurrent(load))
                return;
            m_loading = false;
            m_failure = text;
            Q_EMIT changed();
        });
}

QCoro::Task<AccJson> accStoreIssueDraft(QCoro::Task<AccJsonObject> request, bool created)
{
    const AccJsonObject draft = co_await std::move(request);
    // Only a create is checked; an update was sent for a draft whose id is already known.
    if (created && accWholeNumber(accJsonFind(draft, "id")) < 1)
        throw AccFormatException(QStringLiteral("The service did not give the stored draft's id."));
    co_return AccJson(draft);
}

QCoro::Task<AccWrittenRecord> accSettleIssueDraft(AccIssueSent sent, std::optional<qint64> id, AccJsonObject body,
                                                  QString actor, AccIssueDraftReads reads)
{
    // A lost create has left no id to read by, so the draft is looked for in the list by its body
    // and actor.
    if (sent == AccIssueSent::create) {
        QCoro::Task<AccWrittenRecord> finding = accSettleCreated(reads.list(), accIssueDraftMatch(), body, actor);
        co_return co_await std::move(finding);
    }
    // Without an id there is no record to read, and with nothing sent there is nothing to confirm,
    // so the result stays unsure.
    if (!id || sent == AccIssueSent::nothing)
        co_return AccWrittenRecord{AccSettled::unsure()};
    if (sent == AccIssueSent::post) {
        QCoro::Task<AccWrittenRecord> posted = accSettlePosted(reads.read(*id));
        co_return co_await std::move(posted);
    }
    // Only an update gets this far; its stored record is compared with the body that was sent.
    QCoro::Task<AccWrittenRecord> changing = accSettleChanged(reads.read(*id), accIssueDraftMatch(), body);
    co_return co_await std::move(changing);
}

// ---- the stock of the chosen warehouse ------------------------------------------------------

AccIssueStock::AccIssueStock(AccRepositories repositories, QObject *parent)
    : QObject(parent), m_repositories(std::move(repositories))
{
}

void AccIssueStock::voidAll()
{
    m_loads.voidAll();
    // The dropped answers will no longer clear the flag, so it is cleared here. The quantities
    // stay as they are.
    m_loading = false;
}

void AccIssueStock::reload(const std::optional<AccJsonObject> &warehouse)
{
    // The ticket is taken even when no warehouse is given, so clearing the warehouse also drops a
    // read still in flight. Otherwise its answer would refill the emptied stock.
    const quint64 load = m_loads.next();
    const std::optional<qint64> warehouseId =
        warehouse ? std::optional<qint64>(accWholeNumber(accJsonFind(*warehouse, "id"))) : std::nullopt;
    if (!warehouseId) {
        m_loading = false;
        m_quantities.clear();
        Q_EMIT loaded(std::nullopt);
        return;
    }
    // The earlier quantities stay in place until the answer comes; loading() tells that they are
    // being replaced.
    m_loading = true;
    accRun(
        this,
        [repositories = m_repositories, id = *warehouseId] {
            return repositories.inventory().listInventory(id);
        },
        [this, load](const QList<InventoryStockEntity> &rows) {
            if (!m_loads.isCurrent(load))
                return;
            m_loading = false;
            m_quantities = accStockQuantities(accEntityObjects(rows));
            Q_EMIT loaded(std::nullopt);
        },
        [this, load](const QString &text) {
            if (!m_loads.isCurrent(load))
                return;
            m_loading = false;
            m_quantities.clear();
            Q_EMIT loaded(text);
        });
}

// ---- valuations -----------------------------------------------------------------------------

std::optional<double> accIssueValuationOf(const AccJsonObject &stats)
{
    for (const char *key : {"unit_valuation", "avg_purchase_price_month", "last_purchase_price", "avg_cost"}) {
        // Missing counts as 0 and is passed over like a stored 0. With a unit_valuation of 0, no
        // monthly average and a last_purchase_price of 1200, the result is 1200 and avg_cost is
        // not looked at.
        const double value = accIssueReal(stats, key).value_or(0);
        if (value > 0)
            return value;
    }
    return std::nullopt;
}

QCoro::Task<std::optional<double>> accIssueReadValuation(QObject *owner, AccRepositories repositories, qint64 itemId,
                                                         std::optional<qint64> warehouseId, QString dateText)
{
    AccPurchaseItemStatsQuery query{.itemId = itemId};
    query.warehouseId = warehouseId;
    // The as-of date only when the field holds a date.
    query.asOfDate = normalizeIsoOrCompactDateText(dateText);
    std::optional<double> valuation;
    const auto start = [repositories, query] { return repositories.purchases().getPurchaseItemStats(query); };
    // Writes into the local `valuation` by reference, which works because this coroutine waits for
    // the read to end before it returns.
    const auto read = [&valuation](const JsonSnapshot &stats) { valuation = accIssueValuationOf(stats.json()); };
    // A failure is swallowed on purpose: `valuation` then simply stays none.
    const auto failed = [](const QString &) {};
    QCoro::Task<> reading = accRun(owner, start, read, failed);
    co_await std::move(reading);
    co_return valuation;
}
