#pragma once

#include "acc_bench.h"

// The list page: the bytes of a stand-in item list answer decoded through the
// project's JSON reader and records into an AccDataTable, laid out and painted
// offscreen; against a QTableView over a plain QAbstractTableModel fed from
// the same bytes parsed into plain strings. With 200 and with 10,000 rows.
QList<AccBenchRow> accBenchListPage(const AccBenchOptions &options);
