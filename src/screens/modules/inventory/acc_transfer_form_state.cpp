#include "screens/modules/inventory/acc_transfer_form_state.h"

#include "core/acc_async.h"
#include "core/acc_json_coercion.h"
#include "domain/mappers/acc_dto_mappers.h"
#include "domain/repositories/acc_inventory_repository.h"
#include "domain/usecases/acc_use_cases.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "l10n/acc_localized_name.h"
#include "screens/shared/acc_line_names.h"
#include "screens/shared/acc_transfer_add_line_dialog.h"
#include "screens/shared/acc_warehouse_stock.h"
#include "services/acc_api.h"
#include "utils/acc_clock.h"
#include "utils/acc_date_input.h"
#include "utils/acc_dates.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_form_lines.h"

#include <QPointer>

#include <algorithm>
#include <utility>

namespace {

// The value of `key`, none when absent or null.
const AccJson *presentValue(const AccJsonObject &object, const char *key)
{
    const AccJson *value = accJsonFind(object, key);
    return value && !value->is_null() ? value : nullptr;
}

// A value of the service as text: a text as itself, a number as written;
// none for anything else.
std::optional<QString> textOf(const AccJson *value)
{
    if (!value || value->is_null())
        return std::nullopt;
    if (value->is_string())
        return QString::fromStdString(value->get<std::string>());
    if (value->is_number())
        return QString::fromStdString(value->dump());
    return std::nullopt;
}

// A number of the service as a real: a number as itself, a text read as a
// number; 0 for anything else.
double realOf(const AccJson *value)
{
    return value ? asDouble(*value).value_or(0) : 0;
}

QList<AccJsonObject> recordsOf(const auto &entities)
{
    QList<AccJsonObject> records;
    records.reserve(entities.size());
    for (const auto &entity : entities)
        records.append(toDto(entity).toJson());
    return records;
}

// The warehouse of a stored transfer as the form holds it: the loaded
// warehouse with its id, or a copy of the object itself when the list no
// longer holds it (so it is still shown and sent). Null for no object.
AccJson findWarehouse(const QList<AccJsonObject> &warehouses, const AccJsonObject *object)
{
    if (!object)
        return AccJson();
    const qint64 id = accWholeNumber(accJsonFind(*object, "id"));
    for (const AccJsonObject &warehouse : warehouses) {
        if (accWholeNumber(accJsonFind(warehouse, "id")) == id)
            return warehouse;
    }
    return *object;
}

const AccJsonObject *firstMap(const AccJsonObject &object, const char *key, const char *otherKey)
{
    const AccJsonObject *map = asMap(object, key);
    return map ? map : asMap(object, otherKey);
}

} // namespace

AccTransferFormState::AccTransferFormState(AccRepositories repositories, Options options, QObject *parent)
    : QObject(parent), m_repositories(std::move(repositories)), m_options(std::move(options))
{
    m_referenceNo = generateReferenceNo();
    m_texts[int(Text::date)] = todayIso();
    m_viewOnly = m_options.viewOnly;
    // The lines show their items' names in the language of the moment.
    accOnLocaleChanged(this, [this] {
        if (accRenameLines(m_lines, items(), accLanguage()))
            Q_EMIT changed();
    });
}

AccTransferFormState::~AccTransferFormState() = default;

// ---- start -------------------------------------------------------------------------

// What the form offers, and the stored transfer, read side by side.
struct AccTransferFormState::Setup
{
    QList<WarehouseEntity> warehouses;
    QList<ItemEntity> items;
    std::optional<TransferEntity> transfer;
};

QCoro::Task<AccTransferFormState::Setup> AccTransferFormState::readSetup(AccRepositories repositories,
                                                                         std::optional<qint64> transferId)
{
    QCoro::Task<QList<WarehouseEntity>> warehouses = repositories.inventory().listWarehouses();
    QCoro::Task<QList<ItemEntity>> items = repositories.inventory().listItems(true);
    std::optional<QCoro::Task<TransferEntity>> transfer;
    if (transferId)
        transfer.emplace(repositories.inventory().getTransfer(*transferId));
    Setup setup;
    setup.warehouses = co_await std::move(warehouses);
    setup.items = co_await std::move(items);
    // Without two warehouses and an item the transfer is not needed: its
    // read is left to end on its own.
    if (transfer && setup.warehouses.size() >= 2 && !setup.items.isEmpty())
        setup.transfer = co_await std::move(*transfer);
    co_return setup;
}

void AccTransferFormState::loadSetup()
{
    const quint64 load = m_setupLoads.next();
    m_stockLoads.voidAll();
    m_loading = true;
    m_loadErrorKey.reset();
    m_loadErrorText.reset();
    m_stockCheckActive = false;
    m_stockLoading = false;
    m_stockError.reset();
    Q_EMIT changed();
    // The reads end with the state (and so with the page that owns it).
    accRun(
        this, [repositories = m_repositories, id = m_options.transferId] { return readSetup(repositories, id); },
        [this, load](Setup setup) {
            if (!m_setupLoads.isCurrent(load))
                return;
            QList<AccJsonObject> warehouses = recordsOf(setup.warehouses);
            QList<AccJsonObject> items = recordsOf(setup.items);
            if (warehouses.size() < 2 || items.isEmpty()) {
                m_loadErrorKey = QStringLiteral("transfers.noSetup");
                m_loading = false;
                Q_EMIT changed();
                return;
            }
            if (setup.transfer)
                return applyLoadedTransfer(toDto(*setup.transfer).toJson(), std::move(items), std::move(warehouses));
            m_warehouses = std::move(warehouses);
            m_items = std::move(items);
            m_loading = false;
            Q_EMIT changed();
        },
        [this, load](const QString &text) {
            if (!m_setupLoads.isCurrent(load))
                return;
            m_loading = false;
            m_loadErrorText = text;
            Q_EMIT changed();
        });
}

void AccTransferFormState::applyLoadedTransfer(const AccJsonObject &transfer, QList<AccJsonObject> items,
                                               QList<AccJsonObject> warehouses)
{
    m_warehouses = std::move(warehouses);
    m_items = std::move(items);
    m_from = findWarehouse(m_warehouses, firstMap(transfer, "from_warehouse", "fromWarehouse"));
    m_to = findWarehouse(m_warehouses, firstMap(transfer, "to_warehouse", "toWarehouse"));
    m_editingTransferId = asInt(transfer, "id");
    if (!m_editingTransferId)
        m_editingTransferId = m_options.transferId;
    m_referenceNo = textOf(presentValue(transfer, "reference_no")).value_or(generateReferenceNo());
    // A date stored with its time fills the field with its date.
    const AccJson *date = presentValue(transfer, "transfer_date");
    writeText(Text::date, date ? formatApiDateOnly(*date, todayIso()) : todayIso());
    writeText(Text::notes, textOf(presentValue(transfer, "notes")).value_or(QString()));
    // Anything but a draft is shown, never changed.
    const std::optional<QString> status = textOf(presentValue(transfer, "status"));
    if (status && !status->trimmed().isEmpty() && *status != u"draft")
        m_viewOnly = true;
    m_availableQtyByItemId.clear();
    m_lines = parseTransferLines(mapList(transfer, "lines"), m_items, m_availableQtyByItemId, accLanguage());
    m_selectedLineIndex.reset();
    m_loading = false;
    Q_EMIT changed();
    // The stock of the source follows; the lines are tested once it came.
    reloadAvailableQty();
}

QList<AccTransferLineDraft> AccTransferFormState::parseTransferLines(const QList<AccJsonObject> &lineMaps,
                                                                     const QList<AccJsonObject> &items,
                                                                     const QHash<qint64, double> &availableQtyByItemId,
                                                                     AccLocale locale)
{
    QList<AccTransferLineDraft> lines;
    lines.reserve(lineMaps.size());
    for (const AccJsonObject &line : lineMaps) {
        const AccJsonObject *item = asMap(line, "item");
        const qint64 itemId = accWholeNumber(item ? accJsonFind(*item, "id") : accJsonFind(line, "item_id"));
        const AccJsonObject *loaded = nullptr;
        for (const AccJsonObject &candidate : items) {
            if (accWholeNumber(accJsonFind(candidate, "id")) == itemId) {
                loaded = &candidate;
                break;
            }
        }
        QString sku;
        QString name = accDash;
        if (item) {
            sku = asString(*item, "sku").value_or(QString());
            name = AccLocalizedName::resolve(*item, locale);
        } else if (loaded) {
            sku = asString(*loaded, "sku").value_or(QString());
            name = AccLocalizedName::resolve(*loaded, locale);
        }
        lines.append(AccTransferLineDraft(itemId, sku, name, realOf(accJsonFind(line, "qty")),
                                          availableQtyByItemId.value(itemId, 0)));
    }
    return lines;
}

// ---- state -------------------------------------------------------------------------

std::optional<QString> AccTransferFormState::loadError() const
{
    if (m_loadErrorKey)
        return accT(*m_loadErrorKey);
    return m_loadErrorText;
}

void AccTransferFormState::setText(Text which, const QString &value)
{
    if (m_texts[int(which)] == value)
        return;
    writeText(which, value);
    // The notes show in their field and nothing else follows them: no
    // redraw, so the lines table keeps its row and scroll.
    if (which == Text::notes)
        return;
    if (which == Text::lineSearch && m_selectedLineIndex && !selectedVisiblePosition())
        m_selectedLineIndex.reset();
    Q_EMIT changed();
}

void AccTransferFormState::writeText(Text which, const QString &value)
{
    if (m_texts[int(which)] == value)
        return;
    m_texts[int(which)] = value;
    Q_EMIT textChanged(which);
}

const AccJsonObject *AccTransferFormState::fromWarehouse() const
{
    return asMap(m_from);
}

const AccJsonObject *AccTransferFormState::toWarehouse() const
{
    return asMap(m_to);
}

void AccTransferFormState::setFromWarehouse(const AccJsonObject *warehouse)
{
    if (m_viewOnly)
        return;
    m_from = warehouse ? AccJson(*warehouse) : AccJson();
    m_selectedLineIndex.reset();
    m_stockCheckActive = false;
    const AccJsonObject *to = toWarehouse();
    if (warehouse && to && accWholeNumber(accJsonFind(*warehouse, "id")) == accWholeNumber(accJsonFind(*to, "id")))
        m_to = AccJson();
    Q_EMIT changed();
    reloadAvailableQty();
}

bool AccTransferFormState::setToWarehouse(const AccJsonObject *warehouse)
{
    if (m_viewOnly)
        return false;
    const AccJsonObject *from = fromWarehouse();
    if (warehouse && from && accWholeNumber(accJsonFind(*warehouse, "id")) == accWholeNumber(accJsonFind(*from, "id"))) {
        tell(accT(QStringLiteral("transfers.sameWarehouse")));
        Q_EMIT changed();
        return false;
    }
    m_to = warehouse ? AccJson(*warehouse) : AccJson();
    Q_EMIT changed();
    return true;
}

void AccTransferFormState::reloadAvailableQty()
{
    // Each request is numbered: only the answer for the warehouse that is
    // still the source is applied. Its read ends with the state.
    const quint64 load = m_stockLoads.next();
    m_stockCheckActive = false;
    m_stockError.reset();
    const AccJsonObject *from = fromWarehouse();
    const std::optional<qint64> warehouseId = from ? asInt(*from, "id") : std::nullopt;
    if (!warehouseId) {
        m_stockLoading = false;
        m_availableQtyByItemId.clear();
        applyAvailableQtyToLines();
        Q_EMIT changed();
        return;
    }
    m_stockLoading = true;
    Q_EMIT changed();
    accRun(
        this,
        [repositories = m_repositories, id = *warehouseId] {
            return repositories.useCases().getInventoryList().execute(id);
        },
        [this, load](const QList<InventoryStockEntity> &rows) {
            if (!m_stockLoads.isCurrent(load))
                return;
            m_stockLoading = false;
            m_availableQtyByItemId = accStockQuantities(recordsOf(rows));
            m_stockCheckActive = true;
            applyAvailableQtyToLines();
            Q_EMIT changed();
            if (hasStockWarnings())
                tell(accT(QStringLiteral("transfers.stockWarningOnWarehouseChange")));
        },
        [this, load](const QString &text) {
            if (!m_stockLoads.isCurrent(load))
                return;
            // The lines keep their quantities; the text stays with a retry.
            m_stockLoading = false;
            m_stockError = text;
            Q_EMIT changed();
        });
}

void AccTransferFormState::applyAvailableQtyToLines()
{
    for (AccTransferLineDraft &line : m_lines) {
        line = AccTransferLineDraft(line.itemId(), line.sku(), line.name(), line.qty(),
                                    m_availableQtyByItemId.value(line.itemId(), 0));
    }
}

double AccTransferFormState::lineAvailable(const AccTransferLineDraft &line) const
{
    if (line.availableQty())
        return *line.availableQty();
    return m_availableQtyByItemId.value(line.itemId(), 0);
}

bool AccTransferFormState::lineExceedsAvailable(const AccTransferLineDraft &line) const
{
    if (!m_stockCheckActive)
        return false;
    std::optional<double> available = line.availableQty();
    if (!available && m_availableQtyByItemId.contains(line.itemId()))
        available = m_availableQtyByItemId.value(line.itemId());
    if (!available)
        return false;
    return line.qty() > *available + qtyTolerance;
}

bool AccTransferFormState::hasStockWarnings() const
{
    return m_stockCheckActive && std::any_of(m_lines.begin(), m_lines.end(), [this](const AccTransferLineDraft &line) {
               return lineExceedsAvailable(line);
           });
}

double AccTransferFormState::totalQty() const
{
    double total = 0;
    for (const AccTransferLineDraft &line : m_lines)
        total += line.qty();
    return total;
}

// ---- lines ---------------------------------------------------------------------------

void AccTransferFormState::setSelectedLineIndex(std::optional<int> index)
{
    if (m_selectedLineIndex == index)
        return;
    m_selectedLineIndex = index;
    syncSelectedLineIndex();
    Q_EMIT changed();
}

void AccTransferFormState::syncSelectedLineIndex()
{
    if (m_selectedLineIndex && (*m_selectedLineIndex < 0 || *m_selectedLineIndex >= m_lines.size()))
        m_selectedLineIndex.reset();
}

QList<int> AccTransferFormState::visibleLineIndices() const
{
    return accLinesMatching(m_lines, text(Text::lineSearch));
}

std::optional<int> AccTransferFormState::selectedVisiblePosition() const
{
    return accVisiblePlace(visibleLineIndices(), m_selectedLineIndex);
}

void AccTransferFormState::moveSelection(int step)
{
    const QList<int> visible = visibleLineIndices();
    const int count = int(visible.size());
    if (count == 0 || step == 0)
        return;
    setSelectedLineIndex(visible.at(accSteppedPlace(selectedVisiblePosition(), count, step)));
}

bool AccTransferFormState::applyLineFromDialog(const AccTransferLineDraft &line,
                                               const std::optional<AccTransferLineDraft> &edit,
                                               std::optional<int> editIndex)
{
    const auto holdsItem = [&](int index) { return m_lines.at(index).itemId() == line.itemId(); };
    if (!edit) {
        for (int i = 0; i < m_lines.size(); ++i) {
            if (holdsItem(i)) {
                tell(accT(QStringLiteral("transfers.itemDuplicate")));
                return false;
            }
        }
        m_lines.append(line);
        m_selectedLineIndex = int(m_lines.size()) - 1;
        syncSelectedLineIndex();
        Q_EMIT changed();
        return true;
    }
    int index = editIndex.value_or(m_selectedLineIndex.value_or(-1));
    if (!editIndex && !m_selectedLineIndex) {
        for (int i = 0; i < m_lines.size(); ++i) {
            if (m_lines.at(i) == *edit || m_lines.at(i).itemId() == edit->itemId()) {
                index = i;
                break;
            }
        }
    }
    bool taken = index < 0 || index >= m_lines.size();
    for (int i = 0; !taken && i < m_lines.size(); ++i)
        taken = i != index && holdsItem(i);
    if (taken) {
        tell(accT(QStringLiteral("transfers.itemDuplicate")));
        return false;
    }
    m_lines[index] = line;
    m_selectedLineIndex = index;
    syncSelectedLineIndex();
    Q_EMIT changed();
    return true;
}

QCoro::Task<> AccTransferFormState::openAddLine(std::optional<int> editIndex)
{
    if (m_viewOnly || m_saving || m_asking || m_loading)
        co_return;
    if (!fromWarehouse() || !toWarehouse()) {
        tell(accT(QStringLiteral("transfers.selectWarehousesFirst")));
        co_return;
    }
    std::optional<AccTransferLineDraft> edit;
    if (editIndex) {
        if (*editIndex < 0 || *editIndex >= m_lines.size())
            co_return;
        edit = m_lines.at(*editIndex);
    }
    QPointer<AccTransferFormState> self(this);
    m_asking = true;
    std::function<QCoro::Task<std::optional<AccTransferLineDraft>>(QWidget *)> dialog =
        [api = &m_repositories.api(), available = m_availableQtyByItemId, edit, items = m_items](QWidget *over) {
            return showAccTransferAddLineDialog(over, *api, available, edit, items);
        };
    QCoro::Task<std::optional<AccTransferLineDraft>> asking = accOpenOver(host(), std::move(dialog));
    const std::optional<AccTransferLineDraft> line = co_await std::move(asking);
    if (!self)
        co_return;
    m_asking = false;
    if (line && !m_viewOnly)
        applyLineFromDialog(*line, edit, editIndex);
}

QCoro::Task<> AccTransferFormState::confirmRemoveLine(int index)
{
    if (m_viewOnly || m_saving || m_asking || index < 0 || index >= m_lines.size())
        co_return;
    QPointer<AccTransferFormState> self(this);
    const AccTransferLineDraft line = m_lines.at(index);
    m_asking = true;
    const AccLabelParams params{{QStringLiteral("name"), line.name()}};
    const QString remove = accT(QStringLiteral("common.delete"));
    const AccQuestion question{.title = remove,
                               .text = accT(QStringLiteral("transfers.deleteLineConfirm"), params),
                               .choices = {accT(QStringLiteral("common.cancel")), remove},
                               .destructive = true};
    QCoro::Task<bool> asking = accConfirmed(host(), question);
    const bool yes = co_await std::move(asking);
    if (!self)
        co_return;
    m_asking = false;
    if (!yes || m_saving || index >= m_lines.size() || !(m_lines.at(index) == line))
        co_return;
    m_lines.removeAt(index);
    syncSelectedLineIndex();
    Q_EMIT changed();
}

// ---- actions ---------------------------------------------------------------------------

std::optional<QString> AccTransferFormState::saveProblem(QString *date) const
{
    if (m_referenceNo.trimmed().isEmpty())
        return accT(QStringLiteral("transfers.refRequired"));
    // A calendar date, sent as yyyy-MM-dd.
    const std::optional<QString> normalized = normalizeIsoDateText(text(Text::date));
    if (text(Text::date).trimmed().isEmpty())
        return accT(QStringLiteral("transfers.dateRequired"));
    if (!normalized)
        return accT(accDateInvalidKey());
    *date = *normalized;
    const AccJsonObject *from = fromWarehouse();
    const AccJsonObject *to = toWarehouse();
    if (!from)
        return accT(QStringLiteral("transfers.fromRequired"));
    if (!to)
        return accT(QStringLiteral("transfers.toRequired"));
    if (accWholeNumber(accJsonFind(*from, "id")) == accWholeNumber(accJsonFind(*to, "id")))
        return accT(QStringLiteral("transfers.sameWarehouse"));
    if (m_lines.isEmpty())
        return accT(QStringLiteral("transfers.noLines"));
    // The stock of the source could not be read: the lines cannot be tested.
    if (m_stockError)
        return m_stockError;
    if (hasStockWarnings())
        return accT(QStringLiteral("transfers.qtyExceedsAvailable"));
    return std::nullopt;
}

AccJsonObject AccTransferFormState::requestBody(const QString &date) const
{
    const AccJsonObject *from = fromWarehouse();
    const AccJsonObject *to = toWarehouse();
    AccJsonObject body;
    body.emplace("reference_no", m_referenceNo.trimmed().toStdString());
    body.emplace("from_warehouse_id", from ? accWholeNumber(accJsonFind(*from, "id")) : 0);
    body.emplace("to_warehouse_id", to ? accWholeNumber(accJsonFind(*to, "id")) : 0);
    body.emplace("transfer_date", date.toStdString());
    const QString notes = text(Text::notes).trimmed();
    body.emplace("notes", notes.isEmpty() ? AccJson() : AccJson(notes.toStdString()));
    AccJson lines = AccJson::array();
    for (const AccTransferLineDraft &line : m_lines)
        lines.push_back(AccJsonObject{{"item_id", line.itemId()}, {"qty", line.qty()}});
    body.emplace("lines", std::move(lines));
    return body;
}

namespace {

QCoro::Task<> storeTransfer(AccRepositories repositories, std::optional<qint64> storedId, AccJsonObject body)
{
    if (storedId) {
        co_await repositories.inventory().updateTransfer(*storedId, std::move(body));
        co_return;
    }
    body.emplace("post", false);
    co_await repositories.useCases().transferStock().execute(std::move(body));
}

} // namespace

QCoro::Task<bool> AccTransferFormState::save()
{
    if (m_saving || m_viewOnly || m_loading || loadError())
        co_return false;
    QString date;
    if (const std::optional<QString> problem = saveProblem(&date)) {
        tell(*problem);
        co_return false;
    }
    writeText(Text::date, date);

    QPointer<AccTransferFormState> self(this);
    m_saving = true;
    Q_EMIT changed();
    bool saved = false;
    const auto start = [repositories = m_repositories, storedId = m_editingTransferId, body = requestBody(date)] {
        return storeTransfer(repositories, storedId, body);
    };
    const auto stored = [&saved] { saved = true; };
    // A failure keeps everything entered.
    const auto failed = [this](const QString &text) {
        m_saving = false;
        tell(text);
        Q_EMIT changed();
    };
    QCoro::Task<> saving = accRun(this, start, stored, failed);
    co_await std::move(saving);
    if (!self || !saved)
        co_return false;
    tell(accT(QStringLiteral("common.saved")));
    // Copies: the host may destroy the state from inside either callback.
    const std::function<void()> onSaved = m_options.onSaved;
    const std::function<void()> onClose = m_options.onClose;
    if (onSaved)
        onSaved();
    if (self && onClose)
        onClose();
    if (self) {
        m_saving = false;
        Q_EMIT changed();
    }
    co_return true;
}

QCoro::Task<> AccTransferFormState::handleBack()
{
    if (m_saving || m_asking)
        co_return;
    const bool ready = !m_loading && !loadError();
    if (!m_viewOnly && ready && (!m_lines.isEmpty() || m_editingTransferId)) {
        QCoro::Task<bool> saving = save();
        co_await std::move(saving);
        co_return;
    }
    if (m_options.onClose)
        m_options.onClose();
}

AccHost *AccTransferFormState::host() const
{
    return m_options.host ? m_options.host : &accSilentHost();
}

void AccTransferFormState::tell(const QString &text) const
{
    host()->tell(text);
}

// ---- rules -------------------------------------------------------------------------------

QString AccTransferFormState::generateReferenceNo()
{
    return AccClock::now().toString(QStringLiteral("'TRF-'yyyy-MMdd-HHmmss"));
}

