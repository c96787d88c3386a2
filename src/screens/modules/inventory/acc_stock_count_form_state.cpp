#include "screens/modules/inventory/acc_stock_count_form_state.h"

#include "core/acc_api_exception.h"
#include "core/acc_json_coercion.h"
#include "domain/mappers/acc_dto_mappers.h"
#include "domain/repositories/acc_inventory_repository.h"
#include "domain/usecases/acc_use_cases.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "l10n/acc_localized_name.h"
#include "models/acc_manufacturing_issue_draft.h"
#include "printing/acc_stock_count_printer.h"
#include "screens/modules/inventory/acc_stock_count_print_options_dialog.h"
#include "screens/shared/acc_line_names.h"
#include "services/acc_api.h"
#include "utils/acc_clock.h"
#include "utils/acc_date_input.h"
#include "utils/acc_dates.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_action.h"
#include "widgets/acc_form_lines.h"

#include <QPointer>

#include <cmath>
#include <utility>

namespace {

QCoro::Task<> storeCount(AccRepositories repositories, std::optional<qint64> id, AccJsonObject body)
{
    if (id)
        co_await repositories.inventory().updateStockCount(*id, std::move(body));
    else
        co_await repositories.inventory().createStockCount(std::move(body));
}

QList<AccJsonObject> recordsOf(const auto &entities)
{
    QList<AccJsonObject> records;
    records.reserve(entities.size());
    for (const auto &entity : entities)
        records.append(toDto(entity).toJson());
    return records;
}

// A whole number of the service: an integer as itself, another number
// truncated, a text read as a whole number; 0 for anything else.
qint64 wholeOrZero(const AccJson *value)
{
    return value ? asInt(*value).value_or(0) : 0;
}

const AccJsonObject *findById(const QList<AccJsonObject> &records, qint64 id)
{
    for (const AccJsonObject &record : records) {
        if (wholeOrZero(accJsonFind(record, "id")) == id)
            return &record;
    }
    return nullptr;
}

// The first present text of `key` in the given objects (null ones skipped).
std::optional<QString> firstText(std::initializer_list<const AccJsonObject *> objects, const char *key)
{
    for (const AccJsonObject *object : objects) {
        if (!object)
            continue;
        if (std::optional<QString> text = asString(*object, key))
            return text;
    }
    return std::nullopt;
}

// Puts `value` in `target` (a JSON object cannot be assigned over another).
void replaceWith(std::optional<AccJsonObject> &target, std::optional<AccJsonObject> value)
{
    target.reset();
    if (value)
        target.emplace(std::move(*value));
}

template <typename T>
double sumOf(const QList<AccStockCountLineDraft> &lines, T value)
{
    double total = 0;
    for (const AccStockCountLineDraft &line : lines)
        total += value(line);
    return total;
}

} // namespace

AccStockCountFormState::AccStockCountFormState(AccRepositories repositories, Options options, QObject *parent)
    : QObject(parent)
    , m_repositories(std::move(repositories))
    , m_options(std::move(options))
{
    m_referenceNo = generateReferenceNo();
    m_dateText = todayIso();
    if (const AccJsonObject *record = asMap(m_options.initialRecord)) {
        applyCountJson(*record, false);
        m_loading = false;
    }
    // The lines show their items' names in the language of the moment.
    accOnLocaleChanged(this, [this] {
        if (accRenameLines(m_lines, m_items, accLanguage()))
            Q_EMIT changed();
    });
}

AccStockCountFormState::~AccStockCountFormState() = default;

QString AccStockCountFormState::generateReferenceNo()
{
    const QDateTime now = AccClock::now();
    return QStringLiteral("CNT-%1-%2-%3")
        .arg(now.date().year())
        .arg(now.toString(QStringLiteral("MMdd")), now.toString(QStringLiteral("HHmmss")));
}

// ---- loading -------------------------------------------------------------------------

struct AccStockCountFormState::Setup
{
    QList<WarehouseEntity> warehouses;
    QList<ItemEntity> items;
    std::optional<StockCountsSetupEntity> counts;
};

QCoro::Task<AccStockCountFormState::Setup> AccStockCountFormState::readSetup(AccRepositories repositories)
{
    QCoro::Task<QList<WarehouseEntity>> warehouses = repositories.inventory().listWarehouses();
    QCoro::Task<QList<ItemEntity>> items = repositories.inventory().listItems(true);
    QCoro::Task<StockCountsSetupEntity> counts = repositories.inventory().getStockCountsSetup();
    Setup setup;
    setup.warehouses = co_await std::move(warehouses);
    setup.items = co_await std::move(items);
    setup.counts.emplace(co_await std::move(counts));
    co_return setup;
}

void AccStockCountFormState::loadSetup()
{
    const quint64 load = m_loads.next();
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
    accRun(
        this, [repositories = m_repositories] { return readSetup(repositories); },
        [this, load, failed](const Setup &setup) {
            if (m_loads.isCurrent(load))
                applySetup(load, setup.warehouses, setup.items, *setup.counts, failed);
        },
        failed);
}

void AccStockCountFormState::applySetup(quint64 load, const QList<WarehouseEntity> &warehouseRows,
                                        const QList<ItemEntity> &itemRows, const StockCountsSetupEntity &setup,
                                        const std::function<void(const QString &)> &failed)
{
    const AccJsonObject *initial = asMap(m_options.initialRecord);
    QList<AccJsonObject> warehouses = recordsOf(warehouseRows);
    QList<AccJsonObject> items = recordsOf(itemRows);
    if (warehouses.isEmpty() || items.isEmpty()) {
        m_loading = false;
        m_errorKey = QStringLiteral("stockCounts.noSetup");
        Q_EMIT changed();
        return;
    }
    m_warehouses = std::move(warehouses);
    m_items = std::move(items);
    m_openingAvailable = setup.openingCountAvailable();
    const bool isNew = !m_options.countId && !initial;
    if (m_openingAvailable && isNew)
        m_countType = QString::fromLatin1(opening);
    else if (!m_openingAvailable)
        m_countType = QString::fromLatin1(periodic);

    // The stock of the warehouse, then whether the shortage went out already.
    const auto thenShortageFlag = [self = QPointer<AccStockCountFormState>(this), load] {
        if (self && self->m_loads.isCurrent(load))
            self->refreshShortageSentFlag();
    };
    if (initial) {
        // Now the warehouse and the items can be matched and the names
        // shown in the current language.
        applyCountJson(*initial, true);
        m_loading = false;
        Q_EMIT changed();
        reloadSystemQty(false, thenShortageFlag);
        return;
    }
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
            applyCountJson(toDto(count).toJson(), true);
            m_loading = false;
            Q_EMIT changed();
            // The lines keep the system quantities stored with them.
            reloadSystemQty(false, thenShortageFlag);
        },
        failed);
}

std::optional<QString> AccStockCountFormState::errorText() const
{
    if (m_errorKey)
        return accT(*m_errorKey);
    return m_errorText;
}

void AccStockCountFormState::applyCountJson(const AccJsonObject &count, bool refineLocale)
{
    std::optional<AccLocale> locale;
    if (refineLocale)
        locale = accLanguage();
    const AccJsonObject *warehouse = asMap(count, "warehouse");
    const QList<AccJsonObject> lineMaps = mapList(count, "lines");

    m_countType = asString(count, "count_type").value_or(QString::fromLatin1(periodic));
    m_isOpeningCount = m_countType == QLatin1String(opening);
    const std::optional<QString> status = asString(count, "status");
    m_posted = status && status->trimmed() != QLatin1String("draft");

    const qint64 id = m_options.countId ? *m_options.countId : wholeOrZero(accJsonFind(count, "id"));
    if (id >= 1)
        m_countId = id;
    if (const std::optional<QString> reference = asString(count, "reference_no"))
        m_referenceNo = *reference;
    const AccJson *date = accJsonFind(count, "count_date");
    const QString dateText = date && !date->is_null() ? formatApiDateOnly(*date, QString()) : QString();
    m_dateText = dateText.isEmpty() ? todayIso() : dateText;
    m_notesText = asString(count, "notes").value_or(QString());
    replaceWith(m_selectedWarehouse, findWarehouse(warehouse));

    m_lines.clear();
    for (const AccJsonObject &lineMap : lineMaps) {
        const AccJsonObject *item = asMap(lineMap, "item");
        const qint64 itemId = wholeOrZero(item ? accJsonFind(*item, "id") : accJsonFind(lineMap, "item_id"));
        const AccJsonObject *known = findById(m_items, itemId);
        const QString sku = item ? asString(*item, "sku").value_or(QString())
                                 : (known ? asString(*known, "sku").value_or(QString()) : QString());
        QString name;
        if (locale && item)
            name = AccLocalizedName::resolve(*item, *locale);
        else if (locale && known)
            name = AccLocalizedName::resolve(*known, *locale);
        else
            name = firstText({item, known, &lineMap}, "name").value_or(accDash);
        m_lines.append(AccStockCountLineDraft::fromApiLine(lineMap, itemId, name, sku));
    }
    syncSelectedLineIndex();
}

std::optional<AccJsonObject> AccStockCountFormState::findWarehouse(const AccJsonObject *warehouse) const
{
    if (!warehouse)
        return std::nullopt;
    if (const AccJsonObject *listed = findById(m_warehouses, wholeOrZero(accJsonFind(*warehouse, "id"))))
        return *listed;
    return *warehouse;
}

// ---- header --------------------------------------------------------------------------

void AccStockCountFormState::chooseCountType(const QString &type)
{
    if (viewOnly() || m_saving || type == m_countType)
        return;
    if (type == QLatin1String(opening) && !m_openingAvailable) {
        tell(accT(QStringLiteral("stockCounts.openingUsed")));
        Q_EMIT changed();
        return;
    }
    if (type != QLatin1String(opening) && type != QLatin1String(periodic))
        return;
    m_countType = type;
    Q_EMIT changed();
}

void AccStockCountFormState::setDateText(const QString &text)
{
    if (m_dateText == text)
        return;
    m_dateText = text;
    Q_EMIT changed();
}

void AccStockCountFormState::setNotesText(const QString &text)
{
    if (m_notesText == text)
        return;
    m_notesText = text;
    Q_EMIT changed();
}

std::optional<qint64> AccStockCountFormState::selectedWarehouseId() const
{
    if (!m_selectedWarehouse)
        return std::nullopt;
    const AccJson *id = accJsonFind(*m_selectedWarehouse, "id");
    return id ? asInt(*id) : std::nullopt;
}

void AccStockCountFormState::setWarehouse(const std::optional<AccJsonObject> &warehouse)
{
    if (m_options.viewOnly || m_posted)
        return;
    // The listed warehouse with that id, else the map as it came.
    replaceWith(m_selectedWarehouse, warehouse ? findWarehouse(&*warehouse) : std::nullopt);
    m_selectedLineIndex.reset();
    Q_EMIT changed();
    reloadSystemQty(!viewOnly());
}

void AccStockCountFormState::reloadSystemQty(bool applyToLines, std::function<void()> then)
{
    // Each request is numbered: only the answer for the warehouse still
    // selected is applied.
    const quint64 load = m_systemQtyLoads.next();
    const std::optional<qint64> warehouseId = selectedWarehouseId();
    if (!warehouseId) {
        m_systemQtyLoading = false;
        m_systemQtyByItemId.clear();
        if (applyToLines)
            applySystemQtyToLines();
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
            return repositories.useCases().getInventoryList().execute(id);
        },
        [this, load, applyToLines, then](const QList<InventoryStockEntity> &rows) {
            if (m_systemQtyLoads.isCurrent(load)) {
                QHash<qint64, double> quantities;
                for (const AccJsonObject &row : recordsOf(rows)) {
                    const AccJson *item = accJsonFind(row, "item");
                    const qint64 itemId = item && item->is_object() ? wholeOrZero(accJsonFind(*asMap(*item), "id"))
                                                                    : wholeOrZero(accJsonFind(row, "item_id"));
                    if (itemId == 0)
                        continue;
                    const AccJson *qty = accJsonFind(row, "qty");
                    quantities.insert(itemId, qty ? asDouble(*qty).value_or(0) : 0);
                }
                m_systemQtyLoading = false;
                m_systemQtyByItemId = std::move(quantities);
                if (applyToLines)
                    applySystemQtyToLines();
                Q_EMIT changed();
            }
            if (then)
                then();
        },
        [this, load, then](const QString &text) {
            if (m_systemQtyLoads.isCurrent(load)) {
                // The quantities held stay: a failed request never reads as empty stock.
                m_systemQtyLoading = false;
                tell(text);
                Q_EMIT changed();
            }
            if (then)
                then();
        });
}

void AccStockCountFormState::applySystemQtyToLines()
{
    for (AccStockCountLineDraft &line : m_lines) {
        line = AccStockCountLineDraft(line.itemId(), line.sku(), line.name(), m_systemQtyByItemId.value(line.itemId(), 0),
                                      line.countedQty(), line.firstPurchasePrice(), line.lastPurchasePrice(),
                                      line.lastPurchaseQty(), line.avgPurchasePriceMonth(), line.unitValuation(),
                                      line.hasStoredValuation());
    }
}

// ---- lines ---------------------------------------------------------------------------

void AccStockCountFormState::setLineSearch(const QString &text)
{
    if (m_lineSearch == text)
        return;
    m_lineSearch = text;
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

std::optional<int> AccStockCountFormState::mergeTargetFor(const AccStockCountLineDraft &line,
                                                          std::optional<int> editIndex) const
{
    for (int i = 0; i < m_lines.size(); ++i) {
        if (m_lines.at(i).itemId() == line.itemId())
            return editIndex && *editIndex == i ? std::nullopt : std::optional<int>(i);
    }
    return std::nullopt;
}

void AccStockCountFormState::placeLine(const AccStockCountLineDraft &line, std::optional<int> editIndex)
{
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
    if (target < 0 || target >= m_lines.size())
        return;
    m_lines[target] = m_lines.at(target).mergedWith(line);
    int merged = target;
    if (editIndex && *editIndex >= 0 && *editIndex < m_lines.size() && *editIndex != target) {
        m_lines.removeAt(*editIndex);
        // The merged line moved up when the edited line stood before it.
        if (*editIndex < target)
            --merged;
    }
    m_selectedLineIndex = merged;
    syncSelectedLineIndex();
    Q_EMIT changed();
}

void AccStockCountFormState::removeLineAt(int index)
{
    if (index < 0 || index >= m_lines.size() || m_saving)
        return;
    m_lines.removeAt(index);
    if (m_selectedLineIndex && *m_selectedLineIndex > index)
        m_selectedLineIndex = *m_selectedLineIndex - 1;
    else if (m_selectedLineIndex == index)
        m_selectedLineIndex.reset();
    syncSelectedLineIndex();
    Q_EMIT changed();
}

bool AccStockCountFormState::hasSurplusLines() const
{
    return std::any_of(m_lines.begin(), m_lines.end(), [](const AccStockCountLineDraft &line) { return line.isSurplus(); });
}

bool AccStockCountFormState::hasShortageLines() const
{
    return std::any_of(m_lines.begin(), m_lines.end(),
                       [](const AccStockCountLineDraft &line) { return line.isShortage(); });
}

QList<AccStockCountLineDraft> AccStockCountFormState::shortageLines() const
{
    QList<AccStockCountLineDraft> shortage;
    for (const AccStockCountLineDraft &line : m_lines) {
        if (line.isShortage())
            shortage.append(line);
    }
    return shortage;
}

double AccStockCountFormState::totalVariance() const
{
    return sumOf(m_lines, [](const AccStockCountLineDraft &line) { return line.variance(); });
}

double AccStockCountFormState::totalSystemValue() const
{
    return sumOf(m_lines, [](const AccStockCountLineDraft &line) { return line.systemValue(); });
}

double AccStockCountFormState::totalCountedValue() const
{
    return sumOf(m_lines, [](const AccStockCountLineDraft &line) { return line.countedValue(); });
}

double AccStockCountFormState::totalVarianceValue() const
{
    return sumOf(m_lines, [](const AccStockCountLineDraft &line) { return line.varianceValue(); });
}

// ---- actions -------------------------------------------------------------------------

AccJsonObject AccStockCountFormState::saveBody() const
{
    AccJson lines = AccJson::array();
    for (const AccStockCountLineDraft &line : m_lines)
        lines.push_back(line.toSaveJson());
    const QString notes = m_notesText.trimmed();
    AccJsonObject body;
    body["reference_no"] = m_referenceNo.trimmed().toStdString();
    body["count_type"] = m_countType.toStdString();
    body["warehouse_id"] = selectedWarehouseId().value_or(0);
    body["count_date"] = normalizeIsoDateText(m_dateText.trimmed()).value_or(m_dateText.trimmed()).toStdString();
    body["notes"] = notes.isEmpty() ? AccJson() : AccJson(notes.toStdString());
    body["lines"] = std::move(lines);
    if (!m_countId)
        body["post"] = false;
    return body;
}

AccJsonObject AccStockCountFormState::shortageBody() const
{
    AccJson lines = AccJson::array();
    for (const AccStockCountLineDraft &line : shortageLines())
        lines.push_back(line.toShortageJson());
    const QString date = m_dateText.trimmed();
    const QString reference = m_referenceNo.trimmed();
    AccJsonObject body;
    body["warehouse_id"] = selectedWarehouseId().value_or(0);
    body["issue_date"] = (date.isEmpty() ? todayIso() : normalizeIsoDateText(date).value_or(date)).toStdString();
    if (!reference.isEmpty())
        body["source_ref"] = reference.toStdString();
    body["lines"] = std::move(lines);
    return body;
}

QCoro::Task<bool> AccStockCountFormState::save()
{
    if (m_saving || viewOnly())
        co_return false;
    // The checks, in order; the first problem is shown and nothing is sent.
    std::optional<QString> problem;
    const std::optional<QString> date = normalizeIsoDateText(m_dateText.trimmed());
    if (m_referenceNo.trimmed().isEmpty())
        problem = QStringLiteral("stockCounts.refRequired");
    else if (m_dateText.trimmed().isEmpty())
        problem = QStringLiteral("stockCounts.dateRequired");
    else if (!date)
        problem = accDateInvalidKey();
    else if (!selectedWarehouseId())
        problem = QStringLiteral("stockCounts.warehouseRequired");
    else if (m_lines.isEmpty())
        problem = QStringLiteral("stockCounts.noLines");
    if (problem) {
        tell(accT(*problem));
        co_return false;
    }
    // The date goes out, and stays in the field, as yyyy-MM-dd.
    setDateText(*date);

    QPointer<AccStockCountFormState> self(this);
    setSaving(true);
    bool saved = false;
    const auto start = [repositories = m_repositories, body = saveBody(), id = m_countId] {
        return storeCount(repositories, id, body);
    };
    const auto stored = [&saved] { saved = true; };
    const auto failed = [this](const QString &text) {
        setSaving(false);
        tell(text);
    };
    QCoro::Task<> saving = accRun(this, start, stored, failed);
    co_await std::move(saving);
    if (!self || !saved)
        co_return false;
    tell(accT(QStringLiteral("common.saved")));
    setSaving(false);
    // The host may destroy the form from inside these.
    const std::function<void()> onSaved = m_options.onSaved;
    const std::function<void()> onClose = m_options.onClose;
    if (onSaved)
        onSaved();
    if (self && onClose)
        onClose();
    co_return true;
}

QCoro::Task<> AccStockCountFormState::handleBack()
{
    if (m_saving)
        co_return;
    if (viewOnly() || (m_lines.isEmpty() && !m_countId)) {
        if (m_options.onClose)
            m_options.onClose();
        co_return;
    }
    co_await save();
}

QCoro::Task<> AccStockCountFormState::sendShortageToManufacturing()
{
    if (m_options.viewOnly || m_saving || m_sendingShortage)
        co_return;
    if (!selectedWarehouseId()) {
        tell(accT(QStringLiteral("stockCounts.warehouseRequired")));
        co_return;
    }
    if (m_shortageSent) {
        tell(accT(QStringLiteral("stockCounts.shortageAlreadySent")));
        co_return;
    }
    const QList<AccStockCountLineDraft> shortage = shortageLines();
    if (shortage.isEmpty()) {
        tell(accT(QStringLiteral("stockCounts.noShortage")));
        co_return;
    }
    QPointer<AccStockCountFormState> self(this);
    const AccLabelParams counted = {{QStringLiteral("count"), int(shortage.size())}};
    const AccQuestion question{.title = accT(QStringLiteral("stockCounts.sendShortageTitle")),
                               .text = accTn(QStringLiteral("stockCounts.sendShortageConfirm"), shortage.size(), counted),
                               .choices = {accT(QStringLiteral("common.cancel")),
                                           accT(QStringLiteral("stockCounts.sendShortage"))}};
    QCoro::Task<bool> asking = accConfirmed(host(), question);
    const bool yes = co_await std::move(asking);
    if (!self || !yes || m_sendingShortage)
        co_return;

    m_sendingShortage = true;
    Q_EMIT changed();
    // The busy flag clears, then the draft the service named opens.
    const auto finished = [this](std::optional<qint64> draftId) {
        m_sendingShortage = false;
        Q_EMIT changed();
        if (draftId && *draftId > 0 && m_options.openManufacturingIssue)
            m_options.openManufacturingIssue(*draftId);
    };
    accRun(
        this,
        [repositories = m_repositories, body = shortageBody()] {
            return repositories.api().importManufacturingShortage(body);
        },
        [this, finished](const AccManufacturingIssueDraftResponse &reply) {
            m_shortageSent = true;
            tell(reply.message().value_or(accT(QStringLiteral("stockCounts.shortageSent"))));
            finished(asInt(reply.draft.toJson(), "id"));
        },
        [this, finished](std::exception_ptr failure) {
            if (const std::optional<AccApiException> refusal = accApiRefusal(failure)) {
                // The service already made a draft of this count's shortage.
                const QString message = refusal->message();
                if (message.contains(QStringLiteral("مسبقاً")) || message.toLower().contains(QStringLiteral("already")))
                    m_shortageSent = true;
                tell(message);
            } else {
                tell(accErrorText(failure));
            }
            finished(std::nullopt);
        });
}

void AccStockCountFormState::refreshShortageSentFlag()
{
    if (m_referenceNo.trimmed().isEmpty())
        return;
    accRun(
        this, [repositories = m_repositories] { return repositories.api().listManufacturingIssueDrafts(); },
        [this](const QList<AccManufacturingIssueDraft> &drafts) {
            // The reference may have changed meanwhile (a stored count applied).
            const QString now = m_referenceNo.trimmed();
            m_shortageSent = std::any_of(drafts.begin(), drafts.end(), [&now](const AccManufacturingIssueDraft &draft) {
                return asString(draft.toJson(), "source_ref").value_or(QString()).trimmed() == now;
            });
            Q_EMIT changed();
        },
        [](const QString &) {
            // Not knowing leaves the flag as it was.
        });
}

void AccStockCountFormState::printCount()
{
    if (!m_countId || m_printing || m_saving)
        return;
    m_printing = true;
    Q_EMIT changed();
    // The lines to print are asked first; what is printed is the count as
    // stored, not unsaved edits.
    const auto print = accAskFetchThen(
        this,
        [this] {
            std::function<QCoro::Task<std::optional<AccStockCountPrintFilter>>(QWidget *)> dialog =
                [](QWidget *over) { return showAccStockCountPrintOptionsDialog(over); };
            return accOpenOver(host(), std::move(dialog));
        },
        [repositories = m_repositories](qint64 id) { return repositories.inventory().getStockCount(id); },
        [this](StockCountEntity count, AccStockCountPrintFilter filter) {
            AccHost::Job job = [json = toDto(count).toJson(), filter, locale = accLanguage(),
                                createdBy = m_repositories.api().createdByName(),
                                name = m_options.restaurantName](QWidget *over) {
                return AccStockCountPrinter::printCount(over, json, filter, locale, createdBy, name);
            };
            return host()->open(std::move(job));
        });
    const auto finished = [this] {
        m_printing = false;
        Q_EMIT changed();
    };
    accRun(
        this, [print, id = *m_countId] { return print(id); }, finished,
        [this, finished](const QString &text) {
            tell(text);
            finished();
        });
}

// ---- busy flags ----------------------------------------------------------------------

void AccStockCountFormState::setSaving(bool saving)
{
    if (m_saving == saving)
        return;
    m_saving = saving;
    Q_EMIT changed();
}

AccHost *AccStockCountFormState::host() const
{
    return m_options.host ? m_options.host : &accSilentHost();
}

void AccStockCountFormState::tell(const QString &text)
{
    host()->tell(text);
}
