#pragma once

#include "data/repositories/acc_repositories.h"

#include <QCoroTask>
#include <QHash>
#include <QtGlobal>

// The stock of one warehouse as a form tests its lines against it: item id
// to quantity on hand, read through the inventory list use case (all rows,
// unpaged). Rows without an item are skipped; a later row of an item
// replaces an earlier one.
//
//   accRun(this, [repos = m_repositories, id] { return accReadWarehouseStock(repos, id); },
//          [this](const QHash<qint64, double> &stock) { ... }, ...);
QCoro::Task<QHash<qint64, double>> accReadWarehouseStock(AccRepositories repositories, qint64 warehouseId);
