/*
 * Holds stock counts, warehouse transfers and stock-on-hand rows as optional typed fields, with
 * the remaining keys of each row handed to the shared base. The constructors fill the entities and
 * const accessors read them; the accessors for optional fields and lists return references into
 * the entity, which must not be used after it is gone. The setup type stands for no single row: it
 * has no extra() and joins a list of counts with one flag.
 */
#pragma once

#include "domain/entities/acc_entity_with_extra.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <utility>

// One stock count. Its other keys ("count_date", "count_type", "warehouse",
// "lines" ...) stay in extra().
class StockCountEntity : public EntityWithExtra
{
public:
    // status and type have the same C++ type and sit side by side, so swapping them compiles
    // without a warning.
    StockCountEntity(std::optional<qint64> id, std::optional<QString> status,
                     std::optional<QString> type, AccJsonObject extra)
        : EntityWithExtra(std::move(extra))
        , m_id(id)
        , m_status(std::move(status))
        , m_type(std::move(type))
    {
    }

    const std::optional<qint64> &id() const { return m_id; }
    const std::optional<QString> &status() const { return m_status; }
    const std::optional<QString> &type() const { return m_type; }

private:
    std::optional<qint64> m_id;
    std::optional<QString> m_status;
    std::optional<QString> m_type;
};

// The stock counts, and whether an opening count may still be made.
class StockCountsSetupEntity
{
public:
    // The flag is a plain bool with no "unknown" state, so the caller has to settle on true or
    // false when the answer does not say.
    StockCountsSetupEntity(QList<StockCountEntity> counts, bool openingCountAvailable)
        : m_counts(std::move(counts))
        , m_openingCountAvailable(openingCountAvailable)
    {
    }

    const QList<StockCountEntity> &counts() const { return m_counts; }
    bool openingCountAvailable() const { return m_openingCountAvailable; }

private:
    QList<StockCountEntity> m_counts;
    bool m_openingCountAvailable;
};

// One transfer between warehouses.
class TransferEntity : public EntityWithExtra
{
public:
    TransferEntity(std::optional<qint64> id, std::optional<QString> status,
                   std::optional<QString> date, AccJsonObject extra)
        : EntityWithExtra(std::move(extra))
        , m_id(id)
        , m_status(std::move(status))
        , m_date(std::move(date))
    {
    }

    const std::optional<qint64> &id() const { return m_id; }
    const std::optional<QString> &status() const { return m_status; }
    const std::optional<QString> &date() const { return m_date; }

private:
    std::optional<qint64> m_id;
    std::optional<QString> m_status;
    std::optional<QString> m_date;
};

// One stock-on-hand row: an item in a warehouse. "item" and "warehouse"
// (objects) stay in extra().
class InventoryStockEntity : public EntityWithExtra
{
public:
    // The row has no typed id of its own; item and warehouse together tell which stock it
    // describes. Both are optional<qint64>, so keep their order.
    InventoryStockEntity(std::optional<qint64> itemId, std::optional<qint64> warehouseId,
                         std::optional<double> qty, AccJsonObject extra)
        : EntityWithExtra(std::move(extra))
        , m_itemId(itemId)
        , m_warehouseId(warehouseId)
        , m_qty(qty)
    {
    }

    const std::optional<qint64> &itemId() const { return m_itemId; }
    const std::optional<qint64> &warehouseId() const { return m_warehouseId; }
    // No value means the quantity is not known, which differs from a quantity of 0.
    const std::optional<double> &qty() const { return m_qty; }

private:
    std::optional<qint64> m_itemId;
    std::optional<qint64> m_warehouseId;
    std::optional<double> m_qty;
};
