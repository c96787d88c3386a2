#pragma once

#include "models/acc_json_model.h"
#include "models/acc_pagination_meta.h"
#include "models/acc_tagged_record.h"

#include <QList>
#include <QString>

#include <optional>

// One expense (payment voucher). The pages read its other keys
// ("expense_no", "expense_date", "currency_code", "notes", "created_by_name")
// from json().
class AccExpense final : public AccJsonModel
{
public:
    using AccJsonModel::AccJsonModel;
    static AccExpense fromJson(const AccJson &value) { return AccExpense(value); }

    std::optional<qint64> id() const;
    std::optional<QString> status() const;
    std::optional<QString> date() const;
    std::optional<double> amount() const;
    std::optional<qint64> expenseTypeId() const;
};

// The whole answer of saving an expense; the saved expense is its "expense".
using AccExpenseResponse = AccTaggedRecord<struct AccExpenseResponseTag>;

// The answer of the expense list.
struct AccExpensesListResult
{
    QList<AccExpense> expenses;            // from "expenses"
    std::optional<AccPaginationMeta> meta; // "meta"; none when absent or not an object

    static AccExpensesListResult fromJson(AccJsonObject answer);
};
