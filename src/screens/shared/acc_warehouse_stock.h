#pragma once

#include "core/acc_json.h"
#include "data/repositories/acc_repositories.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QtGlobal>

// A warehouse's stock as the stock documents (transfers, manufacturing and
// waste issues, recipes) test their lines against it.

// An id or a count of the service as a whole number: an int unchanged,
// another number truncated, a text read as a number and truncated; 0 for
// anything else (none, null, a number beyond the 64-bit range).
qint64 accWholeNumber(const AccJson *value);

// The item id to quantity map of a warehouse's stock rows: the id of a row's
// "item" object, else its "item_id"; rows without one skipped; a later row
// of an item replaces an earlier one.
QHash<qint64, double> accStockQuantities(const QList<AccJsonObject> &stockRows);

// The stock of one warehouse (accStockQuantities of its rows), read through
// the inventory list use case: all rows, unpaged.
//
//   accRun(this, [repos = m_repositories, id] { return accReadWarehouseStock(repos, id); },
//          [this](const QHash<qint64, double> &stock) { ... }, ...);
QCoro::Task<QHash<qint64, double>> accReadWarehouseStock(AccRepositories repositories, qint64 warehouseId);
