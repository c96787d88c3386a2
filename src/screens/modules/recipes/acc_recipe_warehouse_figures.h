#pragma once

#include "core/acc_async.h"
#include "data/repositories/acc_repositories.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QtGlobal>

#include <optional>

// The figures of the recipe form's warehouse: the unit valuation of each
// ingredient item and the stock on hand. Each kind of reload is numbered and
// only the latest one applies, whatever order the answers come in, so a
// quick change of warehouse never shows the previous one's figures.
//
//   m_figures = new AccRecipeWarehouseFigures(repositories, this);
//   connect(m_figures, &AccRecipeWarehouseFigures::changed, this, &AccRecipeFormState::changed);
//   m_figures->reloadValuations(warehouseId, itemIds);
//   m_figures->reloadStock(warehouseId);
class AccRecipeWarehouseFigures : public QObject
{
    Q_OBJECT

public:
    AccRecipeWarehouseFigures(AccRepositories repositories, QObject *parent);

    const QHash<qint64, double> &valuations() const { return m_valuations; }
    const QHash<qint64, double> &stock() const { return m_stock; }
    bool valuationsLoading() const { return m_valuationsLoading; }
    bool stockLoading() const { return m_stockLoading; }

    // Valuations the stored lines came with; they stand until the
    // warehouse's own arrive.
    void keepValuations(const QHash<qint64, double> &values);
    // Reads the valuations of `itemIds` in the warehouse, all at once; a
    // failed reload keeps those there were. Without a warehouse they are
    // emptied.
    void reloadValuations(std::optional<qint64> warehouseId, QList<qint64> itemIds);
    // Reads the warehouse's stock; a failed reload (or no warehouse) leaves
    // none.
    void reloadStock(std::optional<qint64> warehouseId);
    // No reload in flight applies any more.
    void voidAll();

Q_SIGNALS:
    void changed();

private:
    AccRepositories m_repositories;
    QHash<qint64, double> m_valuations;
    QHash<qint64, double> m_stock;
    bool m_valuationsLoading = false;
    bool m_stockLoading = false;
    AccLoadTicket m_valuationLoads;
    AccLoadTicket m_stockLoads;
};
