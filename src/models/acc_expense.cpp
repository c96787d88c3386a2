/*
 * Reads the fields of one expense on demand from its JSON object, and builds typed rows from the
 * answer of the expense list.
 */
#include "models/acc_expense.h"

#include "core/acc_json_coercion.h"
#include "models/acc_record_reading.h"

#include <utility>

std::optional<qint64> AccExpense::id() const { return asInt(json(), "id"); }
std::optional<QString> AccExpense::status() const { return asString(json(), "status"); }
std::optional<QString> AccExpense::date() const { return asString(json(), "date"); }
// None means missing or unreadable, which differs from an amount of 0.
std::optional<double> AccExpense::amount() const { return asDouble(json(), "amount"); }
std::optional<qint64> AccExpense::expenseTypeId() const { return asInt(json(), "expense_type_id"); }

AccExpensesListResult AccExpensesListResult::fromJson(AccJsonObject answer)
{
    return {accRecordsAt<AccExpense>(std::move(answer), "expenses"), accPaginationMetaOf(answer)};
}
