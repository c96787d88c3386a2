#pragma once

#include "printing/acc_statement_printer.h"

// Prints the account statement of one debt account, the twin of the supplier
// statement. The party is the statement's "account", else "debt_account",
// else "supplier" (an empty party when that is not an object); its line is
// the name and the account's kind: its "type_label", else the name of its
// "type" (person, company, owner) in the document's language, else nothing
// (a type's key is never printed). The job is named "debt-" and the
// account's id, "debt-account" without one. The printer never fails on its
// party.
//
//   co_await AccDebtPrinter::printStatement(this, displayCurrency, locale, user, statement.json(), restaurantName);
using AccDebtPrinter = AccStatementPrinter<AccStatementKind::debtAccount>;
