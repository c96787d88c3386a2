/*
 * Reads the service's supplier, debt account, staff, expense and receipt answers into typed
 * records. The row getters look up their key in the record's own JSON at each call, so nothing is
 * cached. List answers go through recordsOf and save answers through objectUnder, so a missing
 * list or object gives an empty result instead of a failure. Staff and save answers also carry the
 * whole answer.
 */
#include "models/customer_models.h"

#include "core/acc_json_coercion.h"

#include <string_view>
#include <utility>

namespace {

// The objects of the list under `key` as records, in the service's order;
// elements that are not objects are dropped, a missing list gives none.
template<class Record>
QList<Record> recordsOf(const AccJsonObject &answer, std::string_view key)
{
    QList<Record> records;
    // mapList gives rows of its own, not references into the const answer, so each can be moved
    // into its record without a second copy.
    for (AccJsonObject &row : mapList(answer, key))
        records.append(Record(std::move(row)));
    return records;
}

// The object under the first of `keys` that holds one; an empty object when
// none does.
AccJsonObject objectUnder(const AccJsonObject &answer, std::initializer_list<std::string_view> keys)
{
    // Key order is priority, and a key that holds something else is passed over: with null under
    // "expense_category" and an object under "category", the second is returned. The result is a
    // copy, so it does not depend on the answer staying alive.
    for (std::string_view key : keys) {
        if (const AccJsonObject *object = asMap(answer, key))
            return *object;
    }
    return {};
}

} // namespace

// ---- single rows --------------------------------------------------------------

std::optional<qint64> AccSupplier::id() const { return asInt(json(), "id"); }
std::optional<QString> AccSupplier::name() const { return asString(json(), "name"); }
std::optional<QString> AccSupplier::phone() const { return asString(json(), "phone"); }
std::optional<double> AccSupplier::balance() const { return asDouble(json(), "balance"); }
bool AccSupplier::isActive() const { return asBool(json(), "is_active", true); }

std::optional<qint64> AccDebtAccount::id() const { return asInt(json(), "id"); }
std::optional<QString> AccDebtAccount::name() const { return asString(json(), "name"); }
std::optional<QString> AccDebtAccount::type() const { return asString(json(), "type"); }
std::optional<QString> AccDebtAccount::typeLabel() const { return asString(json(), "type_label"); }
std::optional<QString> AccDebtAccount::notes() const { return asString(json(), "notes"); }
std::optional<double> AccDebtAccount::balance() const { return asDouble(json(), "balance"); }

bool AccDebtAccount::isActive() const
{
    // Only a JSON false makes the account inactive; a missing key, null, 0 or the text "false"
    // leaves it active. The checks run left to right, so get<bool> is reached only when the value
    // is a boolean.
    const AccJson *value = accJsonFind(json(), "is_active");
    return !(value && value->is_boolean() && !value->get<bool>());
}

std::optional<qint64> AccStaffMember::id() const { return asInt(json(), "id"); }
std::optional<QString> AccStaffMember::name() const { return asString(json(), "name"); }
std::optional<QString> AccStaffMember::status() const { return asString(json(), "status"); }

std::optional<qint64> AccClassificationRecord::id() const { return asInt(json(), "id"); }
std::optional<QString> AccClassificationRecord::name() const { return asString(json(), "name"); }
std::optional<QString> AccClassificationRecord::nameAr() const { return asString(json(), "name_ar"); }
std::optional<QString> AccClassificationRecord::nameKu() const { return asString(json(), "name_ku"); }
bool AccClassificationRecord::isActive() const { return asBool(json(), "is_active", true); }

std::optional<qint64> AccExpenseType::categoryId() const { return asInt(json(), "category_id"); }
std::optional<qint64> AccReceiptType::categoryId() const { return asInt(json(), "category_id"); }

// ---- list answers -----------------------------------------------------------------

AccSuppliersListResult AccSuppliersListResult::fromJson(const AccJsonObject &answer)
{
    return {recordsOf<AccSupplier>(answer, "suppliers")};
}

AccDebtAccountsListResult AccDebtAccountsListResult::fromJson(const AccJsonObject &answer)
{
    // Filled member by member because the labels need a loop of their own; without an object under
    // "types" no label is added.
    AccDebtAccountsListResult result;
    result.accounts = recordsOf<AccDebtAccount>(answer, "accounts");
    if (const AccJsonObject *types = asMap(answer, "types")) {
        // When asString gives no value for a label, the text "null" is stored, so the type still
        // keeps its entry.
        for (const auto &[type, label] : *types)
            result.types.insert(QString::fromStdString(type), asString(label).value_or(QStringLiteral("null")));
    }
    return result;
}

AccStaffListResult AccStaffListResult::fromJson(const AccJsonObject &answer)
{
    // The whole answer is kept beside the rows, so keys other than "staff" stay readable.
    return {recordsOf<AccStaffMember>(answer, "staff"), AccJsonRecord(answer)};
}

AccExpenseTypesListResult AccExpenseTypesListResult::fromJson(const AccJsonObject &answer)
{
    return {recordsOf<AccExpenseType>(answer, "expense_types")};
}

AccExpenseCategoriesListResult AccExpenseCategoriesListResult::fromJson(const AccJsonObject &answer)
{
    return {recordsOf<AccExpenseCategory>(answer, "expense_categories")};
}

AccReceiptTypesListResult AccReceiptTypesListResult::fromJson(const AccJsonObject &answer)
{
    return {recordsOf<AccReceiptType>(answer, "receipt_types")};
}

AccReceiptCategoriesListResult AccReceiptCategoriesListResult::fromJson(const AccJsonObject &answer)
{
    return {recordsOf<AccReceiptCategory>(answer, "receipt_categories")};
}

// ---- answers to a save ------------------------------------------------------------

AccSupplierResponse AccSupplierResponse::fromJson(const AccJsonObject &answer)
{
    return {AccSupplier(objectUnder(answer, {"supplier"})), AccJsonRecord(answer)};
}

AccExpenseTypeResponse AccExpenseTypeResponse::fromJson(const AccJsonObject &answer)
{
    return {AccExpenseType(objectUnder(answer, {"expense_type"})), AccJsonRecord(answer)};
}

AccExpenseCategoryResponse AccExpenseCategoryResponse::fromJson(const AccJsonObject &answer)
{
    // The category may stand under either key; when both hold objects, "expense_category" wins.
    return {AccExpenseCategory(objectUnder(answer, {"expense_category", "category"})), AccJsonRecord(answer)};
}
