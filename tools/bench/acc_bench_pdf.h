#pragma once

#include "acc_bench.h"

// The PDF: a 50-page report (the shape of the printed lists: header, chips,
// summary boxes, a long table, totals, signatures, "Page k / N") built through
// the project's PDF layer, from the elements to the bytes; against QPainter
// on a QPdfWriter drawing the same texts and rules directly at the places the
// layer found for them.
QList<AccBenchRow> accBenchPdf(const AccBenchOptions &options);
