#pragma once

#include "printing/acc_statement_printer.h"

// Prints the account statement of one supplier.
//
//   co_await AccSupplierPrinter::printStatement(this, QStringLiteral("USD"), locale,
//                                               api.createdByName().value_or(QString()), statement.json(),
//                                               restaurantName);
//
// A statement without a "supplier" object fails before the preview opens
// (AccFormatException). The job is named "supplier-" and the supplier's id.
using AccSupplierPrinter = AccStatementPrinter<AccStatementKind::supplier>;
