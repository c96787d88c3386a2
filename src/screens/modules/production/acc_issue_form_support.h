#pragma once

#include "core/acc_async.h"
#include "core/acc_json.h"
#include "data/repositories/acc_repositories.h"
#include "data/repositories/acc_written_record.h"
#include "domain/mappers/acc_dto_mappers.h"
#include "l10n/acc_locale.h"
#include "models/acc_stock_line_draft.h"
#include "widgets/acc_host.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

// What the stock issue forms (manufacturing, waste) share without widgets:
// reading their set-up, storing a draft, the stock of the chosen warehouse
// and a few readings of the service's maps.

// The map of the draft a request answers.
template <typename Draft>
QCoro::Task<AccJsonObject> accIssueDraftMap(QCoro::Task<Draft> request)
{
    const Draft draft = co_await std::move(request);
    co_return draft.toJson();
}

// What a stock issue form is opened with.
struct AccIssueFormOptions
{
    // The stored draft to open; none for a new one.
    std::optional<qint64> draftId;
    // A stored issue's map, shown at once (the operations history).
    AccJson initialRecord;
    // Shown without editing, saving or posting.
    bool viewOnly = false;
    // Where questions, texts, dialogs and the preview go: the page, or a
    // test's script. Without one nothing is asked (no), told or opened.
    AccHost *host = nullptr;
    // Closes the form; the host may destroy the state from inside it.
    std::function<void()> onClose;
    // The brand on the printed issue.
    QString restaurantName;
};

// A number of the service as a real; none when missing or unreadable.
std::optional<double> accIssueReal(const AccJsonObject &object, const char *key);

// What a stock issue form holds that its draft stores, to tell whether it
// changed since it was opened or stored: the warehouse's id, the trimmed
// date and notes, and each line's item and quantity (the lines' names follow
// the language and count for nothing).
AccJsonObject accIssueFieldsOf(const std::optional<AccJsonObject> &warehouse, const QString &date,
                               const QString &notes, const QList<std::pair<qint64, double>> &lines);

template <typename Line>
AccJsonObject accIssueFields(const std::optional<AccJsonObject> &warehouse, const QString &date, const QString &notes,
                             const QList<Line> &lines)
{
    QList<std::pair<qint64, double>> figures;
    for (const Line &line : lines)
        figures.append({line.itemId(), line.qty()});
    return accIssueFieldsOf(warehouse, date, notes, figures);
}

// "code — name" of a warehouse map, the name in the current language (as
// the lists show it), a missing part as empty text.
QString accIssueWarehouseLabel(const AccJsonObject &warehouse);

// The code and the name a loaded draft's line shows: its "sku", else the
// item's; with `locale` the loaded item's name in that language, else its
// "name", else the item's, else "—". `item` is the loaded item of the line's
// id, null when none is.
struct AccIssueLineNames
{
    QString sku;
    QString name;
};
AccIssueLineNames accIssueLineNames(const AccJsonObject &line, const AccJsonObject *item,
                                    std::optional<AccLocale> locale);

// A text of the form set to `value`; whether it changed.
bool accIssueSetText(QString *text, const QString &value);

// A selection among `count` lines set to `index` (none when out of range);
// whether it changed.
bool accIssueSelect(std::optional<int> *selection, std::optional<int> index, qsizetype count);

// The line dialog of an issue form over `host`, titled `titleKey` (the
// document's line): a new line, or `edit` changed; none when it was closed.
QCoro::Task<std::optional<AccStockLineDraft>> accIssueAskLine(AccHost *host, AccRepositories repositories,
                                                                 QHash<qint64, double> available,
                                                                 std::optional<AccStockLineDraft> edit,
                                                                 QList<AccJsonObject> items, QString titleKey);

// The record whose "id" reads as `id`; null when none does.
const AccJsonObject *accIssueRecordById(const QList<AccJsonObject> &records, qint64 id);

// Makes `warehouse` (chosen, or read from a draft) the one in `chosen`: the
// set-up's record of its id, else the map itself; none when null.
void accIssueTakeWarehouse(std::optional<AccJsonObject> *chosen, const QList<AccJsonObject> &warehouses,
                           const AccJsonObject *warehouse);

// What a form reads before it shows: the warehouses, then (when there are
// some) the first 200 active items, then (when there are some too) the
// stored draft, when `readDraft` is given. Either list empty: the form
// cannot be used.
struct AccIssueSetup
{
    QList<AccJsonObject> warehouses;
    QList<AccJsonObject> items;
    std::optional<AccJsonObject> draft;

    bool usable() const { return !warehouses.isEmpty() && !items.isEmpty(); }
};
using AccIssueDraftRead = std::function<QCoro::Task<AccJsonObject>()>;
QCoro::Task<AccIssueSetup> accReadIssueSetup(AccRepositories repositories, AccIssueDraftRead readDraft);

// The set-up of a form as it loads: the spinner while it is read, its
// failure (the service's text, or `noSetupKey` when a list is empty), the
// warehouses and items once read. Reads are numbered: only the latest one
// applies.
//
//   m_setup = new AccIssueSetupReader(repositories, QStringLiteral("wasteIssue.noSetup"), this);
//   connect(m_setup, &AccIssueSetupReader::changed, this, &State::changed);
//   connect(m_setup, &AccIssueSetupReader::loaded, this, [this](const std::optional<AccJsonObject> &draft) { ... });
//   m_setup->read(readDraft);
class AccIssueSetupReader : public QObject
{
    Q_OBJECT

public:
    AccIssueSetupReader(AccRepositories repositories, QString noSetupKey, QObject *parent);

    bool loading() const { return m_loading; }
    // Why the form cannot show, in the current language; none when it can.
    std::optional<QString> errorText() const;
    const QList<AccJsonObject> &warehouses() const { return m_warehouses; }
    const QList<AccJsonObject> &items() const { return m_items; }

    // Reads the set-up (and the draft, with `readDraft`). `shown`: what is
    // shown stays meanwhile (a record handed over), without the spinner.
    void read(AccIssueDraftRead readDraft, bool shown = false);
    // Nothing is read: the form shows what it holds.
    void skip();

Q_SIGNALS:
    // The spinner or the failure may have changed.
    void changed();
    // A read ended well: the lists are in place, and the draft read with them.
    void loaded(const std::optional<AccJsonObject> &draft);

private:
    AccRepositories m_repositories;
    QString m_noSetupKey;
    QList<AccJsonObject> m_warehouses;
    QList<AccJsonObject> m_items;
    bool m_loading = true;
    bool m_noSetup = false;
    std::optional<QString> m_failure;
    AccLoadTicket m_loads;
};

// The draft map a create or an update answered. The answer to a create
// (`created`) without an id of 1 or more is a failure: a later save would
// create the draft a second time.
QCoro::Task<AccJson> accStoreIssueDraft(QCoro::Task<AccJsonObject> request, bool created);

// The last write of an issue form: the draft made, changed or posted.
enum class AccIssueSent { nothing, create, update, post };

// How to read the drafts again after a write lost its answer: all of them,
// or the stored one (none: gone).
struct AccIssueDraftReads
{
    std::function<QCoro::Task<QList<AccJsonObject>>()> list;
    std::function<QCoro::Task<std::optional<AccJsonObject>>(qint64 id)> read;
};

// A write of an issue draft whose answer was lost, settled: a new draft
// among the drafts read again (accIssueDraftMatch, made by `actor`), a
// changed one by its record (`id`), a post by its status.
QCoro::Task<AccWrittenRecord> accSettleIssueDraft(AccIssueSent sent, std::optional<qint64> id, AccJsonObject body,
                                                  QString actor, AccIssueDraftReads reads);

// The stock on hand of the chosen warehouse, item id to quantity. Loads are
// numbered: only the answer for the warehouse asked last applies. A failed
// read leaves nothing available and hands its text on, so that the stock
// test stays strict and the user learns why.
//
//   m_stock = new AccIssueStock(repositories, this);
//   connect(m_stock, &AccIssueStock::loaded, this, [this](const std::optional<QString> &failure) { ... });
//   m_stock->reload(warehouseId);
class AccIssueStock : public QObject
{
    Q_OBJECT

public:
    AccIssueStock(AccRepositories repositories, QObject *parent);

    const QHash<qint64, double> &quantities() const { return m_quantities; }
    bool loading() const { return m_loading; }

    // Reads the stock of `warehouse` (its "id"); none empties it at once
    // (loaded is told without a failure).
    void reload(const std::optional<AccJsonObject> &warehouse);
    // Drops the answers of the reads in flight.
    void voidAll();

Q_SIGNALS:
    // A read ended (the quantities set), or the stock was emptied; its
    // failure's text when it failed.
    void loaded(const std::optional<QString> &failure);

private:
    AccRepositories m_repositories;
    QHash<qint64, double> m_quantities;
    bool m_loading = false;
    AccLoadTicket m_loads;
};

// The valuation of an item's statistics: the first above 0 of
// "unit_valuation", "avg_purchase_price_month", "last_purchase_price",
// "avg_cost"; none when none is.
std::optional<double> accIssueValuationOf(const AccJsonObject &stats);

// Reads the valuation of `itemId` (in `warehouseId` when given, as of
// `dateText` when it holds a date) for `owner`; none when it cannot be read,
// without a word (the line shows "—").
QCoro::Task<std::optional<double>> accIssueReadValuation(QObject *owner, AccRepositories repositories, qint64 itemId,
                                                         std::optional<qint64> warehouseId, QString dateText);
