/*
 * Holds what the transfer form shows and runs the steps that load, test, edit and store it. A
 * set-up load fills the warehouses and items and, for a stored transfer, its fields and lines;
 * each change of source then starts a stock read whose answer is written into the lines and
 * switches the stock test on. Set-up and stock reads are numbered separately, so a late answer is
 * dropped instead of overwriting newer data. Edits pass through setters that announce themselves
 * by signals, and saving runs one ordered list of checks before a body is built and sent. The sent
 * body is kept so that a lost answer can be settled afterwards.
 */
#include "screens/modules/inventory/acc_transfer_form_state.h"

#include "core/acc_async.h"
#include "core/acc_json_coercion.h"
#include "core/acc_lost_answers.h"
#include "core/acc_settled.h"
#include "data/repositories/acc_record_matches.h"
#include "domain/mappers/acc_dto_mappers.h"
#include "domain/repositories/acc_inventory_repository.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "screens/modules/inventory/acc_transfer_reading.h"
#include "screens/shared/acc_line_names.h"
#include "screens/shared/acc_transfer_add_line_dialog.h"
#include "screens/shared/acc_warehouse_stock.h"
#include "services/acc_api.h"
#include "utils/acc_clock.h"
#include "utils/acc_date_input.h"
#include "utils/acc_dates.h"
#include "widgets/acc_form_lines.h"

#include <QPointer>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <utility>

AccTransferFormState::AccTransferFormState(AccRepositories repositories, Options options, QObject *parent)
    : QObject(parent), m_repositories(std::move(repositories)), m_options(std::move(options))
{
    m_referenceNo = generateReferenceNo();
    // Texts are indexed by the value of Text, so the array needs a slot for each value of that
    // enum. They are written directly here because nothing can be connected to textChanged yet.
    m_texts[int(Text::date)] = todayIso();
    m_viewOnly = m_options.viewOnly;
    // The lines show their items' names in the language of the moment.
    accOnLocaleChanged(this, [this] {
        if (accRenameLines(m_lines, items(), accLanguage()))
            Q_EMIT changed();
    });
    // A write whose answer was lost may have moved the source's stock: the
    // lines are tested against it read again.
    connect(AccLostAnswers::instance(), &AccLostAnswers::writeLost, this, [this] {
        if (!m_viewOnly && fromWarehouse())
            reloadAvailableQty();
    });
}

AccTransferFormState::~AccTransferFormState() = default;

// ---- start -------------------------------------------------------------------------

void AccTransferFormState::loadSetup()
{
    // Taking a new number makes the answer of an earlier load stale. Both callbacks below test it
    // before they touch anything, so after a quick retry only the latest load ends the loading
    // state.
    const quint64 load = m_setupLoads.next();
    // A stock answer still on its way belongs to the form as it was before this load. Since it
    // will now be dropped, its callback cannot clear m_stockLoading, which is why the stock flags
    // are reset by hand below.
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
        this,
        [repositories = m_repositories, id = m_options.transferId] { return accReadTransferSetup(repositories, id); },
        [this, load](AccTransferSetup setup) {
            if (!m_setupLoads.isCurrent(load))
                return;
            if (!setup.usable()) {
                // The key is kept instead of its text, so loadError() gives it in the language of
                // the moment.
                m_loadErrorKey = QStringLiteral("transfers.noSetup");
                m_loading = false;
                Q_EMIT changed();
                return;
            }
            // applyLoadedTransfer ends the loading state and emits changed itself, so this branch
            // returns before the lines meant for a new transfer.
            if (setup.transfer)
                return applyLoadedTransfer(*setup.transfer, std::move(setup.items), std::move(setup.warehouses));
            m_warehouses = std::move(setup.warehouses);
            m_items = std::move(setup.items);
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
    // The lists are stored first because the two warehouses and the lines below are looked up in
    // them.
    m_warehouses = std::move(warehouses);
    m_items = std::move(items);
    m_from = accTransferWarehouse(m_warehouses, transfer, "from_warehouse", "fromWarehouse");
    m_to = accTransferWarehouse(m_warehouses, transfer, "to_warehouse", "toWarehouse");
    // This id decides in save() between updating and creating. Without the fallback to the
    // requested id, a transfer whose answer carries no readable id would be stored again as a new
    // one.
    m_editingTransferId = asInt(transfer, "id");
    if (!m_editingTransferId)
        m_editingTransferId = m_options.transferId;
    m_referenceNo = accTransferText(transfer, "reference_no").value_or(generateReferenceNo());
    // A date stored with its time fills the field with its date.
    const AccJson *date = accJsonFind(transfer, "transfer_date");
    // A missing or null date becomes today. writeText announces the text alone, which leaves the
    // single changed() at the end to draw the finished form once.
    writeText(Text::date, date && !date->is_null() ? formatApiDateOnly(*date, todayIso()) : todayIso());
    writeText(Text::notes, accTransferText(transfer, "notes").value_or(QString()));
    // Anything but a draft is shown, never changed.
    const std::optional<QString> status = accTransferText(transfer, "status");
    // A missing or blank status counts as a draft. The comparison is exact, so "posted" makes the
    // form view-only and so does "Draft". The flag is only ever raised here, which keeps a form
    // opened read-only that way even for a draft.
    if (status && !status->trimmed().isEmpty() && *status != u"draft")
        m_viewOnly = true;
    m_availableQtyByItemId.clear();
    m_lines = accTransferLines(mapList(transfer, "lines"), m_items, m_availableQtyByItemId, accLanguage());
    m_selectedLineIndex.reset();
    m_loading = false;
    Q_EMIT changed();
    // The stock of the source follows; the lines are tested once it came.
    reloadAvailableQty();
}

// ---- state -------------------------------------------------------------------------

std::optional<QString> AccTransferFormState::loadError() const
{
    // loadSetup clears both errors and each failed load sets one of them, so the order of these
    // two tests hides nothing. A failure's own text stays in the language it came in.
    if (m_loadErrorKey)
        return accT(*m_loadErrorKey);
    return m_loadErrorText;
}

void AccTransferFormState::setText(Text which, const QString &value)
{
    // An equal text ends here, so a field that is handed its own text back starts no new round of
    // signals.
    if (m_texts[int(which)] == value)
        return;
    writeText(which, value);
    // The notes show in their field and nothing else follows them: no
    // redraw, so the lines table keeps its row and scroll.
    if (which == Text::notes)
        return;
    // The visible lines are worked out from the stored search text, so this test has to follow
    // writeText.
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

// The pointer reaches into m_from and is good only until the source is set again. Don't keep it
// across a change or a wait.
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
    // Switched off before the changed() below, or the redraw would test the lines against the
    // stock of the former source.
    m_stockCheckActive = false;
    const AccJsonObject *to = toWarehouse();
    // Keeps source and destination apart when the source moves: the destination gives way here,
    // whereas setToWarehouse refuses the new value.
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
        // Nothing changed in the state, but a view that already shows the refused choice needs the
        // redraw to return to the kept destination.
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
    // Without a source there is nothing to read. The number taken above already voids an answer
    // under way for the former source. The lines fall to 0 available, yet none exceeds because the
    // stock test stays off.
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
        this, [repositories = m_repositories, id = *warehouseId] { return accReadTransferStock(repositories, id); },
        [this, load](const QHash<qint64, double> &stock) {
            if (!m_stockLoads.isCurrent(load))
                return;
            m_stockLoading = false;
            m_availableQtyByItemId = stock;
            // Must be set before hasStockWarnings() is asked, which gives false while the test is
            // off.
            m_stockCheckActive = true;
            applyAvailableQtyToLines();
            Q_EMIT changed();
            // Told after any successful read that leaves a line exceeding, whether a new source, a
            // retry, a loaded transfer or a lost write started it.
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
    for (AccStockLineDraft &line : m_lines) {
        // The line is rebuilt with all but its available quantity kept. An item missing from the
        // stock answer gets 0, so a line of 1 piece of it exceeds once the test is on.
        line = AccStockLineDraft(line.itemId(), line.sku(), line.name(), line.qty(),
                                    m_availableQtyByItemId.value(line.itemId(), 0));
    }
}

double AccTransferFormState::lineAvailable(const AccStockLineDraft &line) const
{
    if (line.availableQty())
        return *line.availableQty();
    return m_availableQtyByItemId.value(line.itemId(), 0);
}

bool AccTransferFormState::lineExceedsAvailable(const AccStockLineDraft &line) const
{
    if (!m_stockCheckActive)
        return false;
    // Unlike lineAvailable, which falls back to 0 for display, an item with no known quantity is
    // left untested here: it may show 0 and still not exceed.
    std::optional<double> available = line.availableQty();
    if (!available && m_availableQtyByItemId.contains(line.itemId()))
        available = m_availableQtyByItemId.value(line.itemId());
    if (!available)
        return false;
    // The tolerance absorbs rounding in the doubles. With 5 available, 5.00005 passes because the
    // limit is 5.0001, while 5.001 exceeds.
    return line.qty() > *available + qtyTolerance;
}

bool AccTransferFormState::hasStockWarnings() const
{
    return m_stockCheckActive && std::any_of(m_lines.begin(), m_lines.end(), [this](const AccStockLineDraft &line) {
               return lineExceedsAvailable(line);
           });
}

double AccTransferFormState::totalQty() const
{
    double total = 0;
    for (const AccStockLineDraft &line : m_lines)
        total += line.qty();
    return total;
}

bool AccTransferFormState::hasChanges() const
{
    return !m_lines.isEmpty() || m_editingTransferId;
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
    // With 3 lines, 0 to 2 are kept while -1 and 3 become no highlight. Call this after any change
    // to the number of lines.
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

bool AccTransferFormState::applyLineFromDialog(const AccStockLineDraft &line,
                                               const std::optional<AccStockLineDraft> &edit,
                                               std::optional<int> editIndex)
{
    const auto holdsItem = [&](int index) { return m_lines.at(index).itemId() == line.itemId(); };
    // An item may stand on one line only, so a new line is refused as soon as its item is found.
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
    // The index given by the caller wins over the highlight. The search below runs only when there
    // is neither, and -1 is left standing if it finds nothing.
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

std::optional<QString> AccTransferFormState::addLineProblem() const
{
    if (!fromWarehouse() || !toWarehouse())
        return accT(QStringLiteral("transfers.selectWarehousesFirst"));
    return std::nullopt;
}

QCoro::Task<> AccTransferFormState::openAddLine(std::optional<int> editIndex)
{
    if (m_viewOnly || m_loading)
        co_return;
    if (const std::optional<QString> problem = addLineProblem()) {
        tell(*problem);
        co_return;
    }
    std::optional<AccStockLineDraft> edit;
    if (editIndex) {
        if (*editIndex < 0 || *editIndex >= m_lines.size())
            co_return;
        // A copy, because the list may change while the dialog is open.
        edit = m_lines.at(*editIndex);
    }
    // The state can be destroyed while the dialog is awaited. After the wait, self must be tested
    // before any member is used, and view-only is tested again because a load may have raised it
    // meanwhile.
    QPointer<AccTransferFormState> self(this);
    std::function<QCoro::Task<std::optional<AccStockLineDraft>>(QWidget *)> dialog =
        [api = &m_repositories.api(), available = m_availableQtyByItemId, edit, items = m_items](QWidget *over) {
            return showAccTransferAddLineDialog(over, *api, available, edit, items);
        };
    QCoro::Task<std::optional<AccStockLineDraft>> asking = accOpenOver(host(), std::move(dialog));
    const std::optional<AccStockLineDraft> line = co_await std::move(asking);
    if (self && line && !m_viewOnly)
        applyLineFromDialog(*line, edit, editIndex);
}

void AccTransferFormState::removeLine(int index, const AccStockLineDraft &line)
{
    // The caller names the line as well as its index, since the list can change while the user is
    // being asked. If another line now stands at that index, nothing is removed.
    if (m_viewOnly || index < 0 || index >= m_lines.size() || !(m_lines.at(index) == line))
        return;
    m_lines.removeAt(index);
    syncSelectedLineIndex();
    Q_EMIT changed();
}

// ---- storing ---------------------------------------------------------------------------

std::optional<QString> AccTransferFormState::problemOf(QString *date) const
{
    if (m_referenceNo.trimmed().isEmpty())
        return accT(QStringLiteral("transfers.refRequired"));
    // A calendar date, sent as yyyy-MM-dd.
    const std::optional<QString> normalized = normalizeIsoDateText(text(Text::date));
    // A blank date has its own message, so it is tested before the result of the normalizing.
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
    // The setters keep the two apart, but a loaded transfer fills both directly, so equality is
    // tested here too.
    if (accWholeNumber(accJsonFind(*from, "id")) == accWholeNumber(accJsonFind(*to, "id")))
        return accT(QStringLiteral("transfers.sameWarehouse"));
    if (m_lines.isEmpty())
        return accT(QStringLiteral("transfers.noLines"));
    // The stock of the source could not be read: the lines cannot be tested.
    if (m_stockError)
        return m_stockError;
    // Gives false while the stock test is off, as it is after a failed read. The stock error
    // therefore has to be tested before this.
    if (hasStockWarnings())
        return accT(QStringLiteral("transfers.qtyExceedsAvailable"));
    return std::nullopt;
}

std::optional<QString> AccTransferFormState::saveProblem() const
{
    // Only the problem is wanted here; the normalized date is thrown away and the field stays as
    // typed.
    QString date;
    return problemOf(&date);
}

AccJsonObject AccTransferFormState::requestBody(const QString &date) const
{
    const AccJsonObject *from = fromWarehouse();
    const AccJsonObject *to = toWarehouse();
    AccJsonObject body;
    body.emplace("reference_no", m_referenceNo.trimmed().toStdString());
    // A missing warehouse would go out as 0. save() never gets that far, because problemOf refuses
    // a form without both.
    body.emplace("from_warehouse_id", from ? accWholeNumber(accJsonFind(*from, "id")) : 0);
    body.emplace("to_warehouse_id", to ? accWholeNumber(accJsonFind(*to, "id")) : 0);
    body.emplace("transfer_date", date.toStdString());
    const QString notes = text(Text::notes).trimmed();
    body.emplace("notes", notes.isEmpty() ? AccJson() : AccJson(notes.toStdString()));
    AccJson lines = AccJson::array();
    for (const AccStockLineDraft &line : m_lines)
        lines.push_back(AccJsonObject{{"item_id", line.itemId()}, {"qty", line.qty()}});
    body.emplace("lines", std::move(lines));
    return body;
}

QCoro::Task<> AccTransferFormState::save()
{
    QString date;
    // Thrown inside the coroutine, so the problem reaches whoever awaits the task, the same way a
    // failed request does.
    if (const std::optional<QString> problem = problemOf(&date))
        throw std::runtime_error(problem->toStdString());
    // Written through writeText so the field follows by textChanged without a full redraw.
    writeText(Text::date, date);
    AccJsonObject body = requestBody(date);
    // Only a creation carries "post"; false keeps the new transfer a draft.
    if (!m_editingTransferId)
        body.emplace("post", false);
    // Copied before the body is moved into the request, and before sending, so that settleLost has
    // it to compare with when no answer comes.
    m_sent.emplace(body);
    if (m_editingTransferId) {
        co_await m_repositories.inventory().updateTransfer(*m_editingTransferId, std::move(body));
        co_return;
    }
    co_await m_repositories.inventory().createTransfer(std::move(body));
}

QCoro::Task<AccWrittenRecord> AccTransferFormState::settleLost() const
{
    AccInventoryRepository &inventory = m_repositories.inventory();
    // A lost creation left no id to read by, so the transfer is looked for in the list, with the
    // user's name as a further input. A changed transfer has its id and is read directly.
    if (!m_editingTransferId) {
        const QString actor = m_repositories.api().createdByName().value_or(QString());
        QCoro::Task<AccWrittenRecord> finding =
            accSettleCreated(accRowsRead(inventory.listTransfers()), accTransferMatch(), accSent(m_sent), actor);
        co_return co_await std::move(finding);
    }
    // Turns the transfer read back into JSON, the form in which the sent body is held.
    const auto json = [](const TransferEntity &transfer) { return toDto(transfer).toJson(); };
    QCoro::Task<AccWrittenRecord> changing = accSettleChanged(
        accRecordOrGone(inventory.getTransfer(*m_editingTransferId), json), accTransferMatch(), accSent(m_sent));
    co_return co_await std::move(changing);
}

AccHost *AccTransferFormState::host() const
{
    // There is a host in every case, so tell() and openAddLine need no null test.
    return m_options.host ? m_options.host : &accSilentHost();
}

void AccTransferFormState::tell(const QString &text) const
{
    host()->tell(text);
}

QString AccTransferFormState::generateReferenceNo()
{
    // The quotes keep the prefix literal. 5 March 2024 at 14:07:09 gives TRF-2024-0305-140709.
    return AccClock::now().toString(QStringLiteral("'TRF-'yyyy-MMdd-HHmmss"));
}

