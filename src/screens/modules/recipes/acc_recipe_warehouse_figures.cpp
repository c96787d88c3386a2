/*
 * Fetches unit valuations and stock for one warehouse in the background and announces each new
 * state through changed(). Each reload takes a number from its own ticket, and the callbacks carry
 * that number so that an outdated answer is dropped. The two kinds run independently, with
 * separate loading flags. Valuations are merged into those already held, while stock is replaced
 * as a whole.
 */
#include "screens/modules/recipes/acc_recipe_warehouse_figures.h"

#include "screens/modules/recipes/acc_recipe_answers.h"
#include "screens/shared/acc_warehouse_stock.h"

#include <QString>

#include <utility>

AccRecipeWarehouseFigures::AccRecipeWarehouseFigures(AccRepositories repositories, QObject *parent)
    : QObject(parent), m_repositories(std::move(repositories))
{
}

// Merges by item id: {1: 100, 2: 50} given {2: 60, 3: 10} becomes {1: 100, 2: 60, 3: 10}. It does
// not emit changed(), so a caller has to do that itself if listeners must know.
void AccRecipeWarehouseFigures::keepValuations(const QHash<qint64, double> &values)
{
    for (auto it = values.begin(); it != values.end(); ++it)
        m_valuations.insert(it.key(), it.value());
}

// Only the tickets are voided. The figures and the loading flags stay as they are, since a dropped
// answer returns before touching them.
void AccRecipeWarehouseFigures::voidAll()
{
    m_valuationLoads.voidAll();
    m_stockLoads.voidAll();
}

void AccRecipeWarehouseFigures::reloadValuations(std::optional<qint64> warehouseId, QList<qint64> itemIds)
{
    // The number is taken before the early return, so clearing the warehouse or passing no items
    // also outdates a request still under way.
    const quint64 load = m_valuationLoads.next();
    if (!warehouseId)
        m_valuations.clear();
    // A warehouse without items has nothing to ask for; the valuations already held are kept then,
    // unlike in the case without a warehouse.
    if (!warehouseId || itemIds.isEmpty()) {
        m_valuationsLoading = false;
        Q_EMIT changed();
        return;
    }
    // Set and announced before the request starts, so that listeners can show the loading state
    // while it runs.
    m_valuationsLoading = true;
    Q_EMIT changed();
    accRun(
        this,
        [this, repositories = m_repositories, itemIds, id = *warehouseId] {
            return accReadRecipeValuations(this, repositories, itemIds, id);
        },
        [this, load](const std::optional<QHash<qint64, double>> &values) {
            // If load 1 answers after load 2 began, it stops here and leaves the flag alone,
            // because load 2 is still running and will clear it.
            if (!m_valuationLoads.isCurrent(load))
                return;
            m_valuationsLoading = false;
            // A failed reload keeps the valuations there were.
            if (values)
                keepValuations(*values);
            Q_EMIT changed();
        },
        [this, load](const QString &) {
            if (!m_valuationLoads.isCurrent(load))
                return;
            m_valuationsLoading = false;
            Q_EMIT changed();
        });
}

// Follows the same numbering as reloadValuations, but on its own ticket, so reloading one kind
// does not cancel the other.
void AccRecipeWarehouseFigures::reloadStock(std::optional<qint64> warehouseId)
{
    const quint64 load = m_stockLoads.next();
    if (!warehouseId) {
        m_stockLoading = false;
        m_stock.clear();
        Q_EMIT changed();
        return;
    }
    m_stockLoading = true;
    Q_EMIT changed();
    accRun(
        this, [repositories = m_repositories, id = *warehouseId] { return accReadWarehouseStock(repositories, id); },
        [this, load](const QHash<qint64, double> &stock) {
            if (!m_stockLoads.isCurrent(load))
                return;
            m_stockLoading = false;
            // The whole table is replaced, so an item absent from the new warehouse's answer does
            // not keep the old warehouse's quantity.
            m_stock = stock;
            Q_EMIT changed();
        },
        [this, load](const QString &) {
            if (!m_stockLoads.isCurrent(load))
                return;
            // Only the line dialog's stock column reads it: shown as none.
            m_stockLoading = false;
            m_stock.clear();
            Q_EMIT changed();
        });
}
