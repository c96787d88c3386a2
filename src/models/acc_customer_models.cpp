/*
 * Turns the accounting service's JSON into typed records for suppliers, debt accounts, staff and
 * classifications. Each getter looks up its key in the record's own object and converts it on
 * every call, so nothing is cached. The list builders make one typed row per entry under a fixed
 * key, and the save builders pair the saved row with a copy of the whole answer. Results are
 * filled by position, so the order of values in the braces must match the order of the struct's
 * members.
 */
#include "models/acc_customer_models.h"

#include "core/acc_json_coercion.h"
#include "models/acc_record_reading.h"

// ---- single rows --------------------------------------------------------------

std::optional<qint64> AccSupplier::id() const { return asInt(json(), "id"); }
std::optional<QString> AccSupplier::name() const { return asString(json(), "name"); }
std::optional<QString> AccSupplier::phone() const { return asString(json(), "phone"); }
// None stands for a missing or unreadable balance, so callers can tell it from a balance of 0.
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
    // Looks at the raw value instead of using asBool(), because only a real JSON false may make
    // the account inactive. With "is_active": 0 the value is found but is not a boolean, so the
    // account stays active.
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

// Only types point to a category, so this getter is not in the base class they share with the
// categories.
std::optional<qint64> AccExpenseType::categoryId() const { return asInt(json(), "category_id"); }
std::optional<qint64> AccReceiptType::categoryId() const { return asInt(json(), "category_id"); }

// ---- list answers -----------------------------------------------------------------

AccSuppliersListResult AccSuppliersListResult::fromJson(const AccJsonObject &answer)
{
    return {accRecordsAt<AccSupplier>(answer, "suppliers")};
}

AccDebtAccountsListResult AccDebtAccountsListResult::fromJson(const AccJsonObject &answer)
{
    AccDebtAccountsListResult result;
    result.accounts = accRecordsAt<AccDebtAccount>(answer, "accounts");
    // When "types" is not an object the map stays empty, and the accounts already read are still
    // returned.
    if (const AccJsonObject *types = asMap(answer, "types")) {
        // A label that gives no text is stored as the word "null" and its type is kept: {"owner":
        // null} yields the entry owner with "null".
        for (const auto &[type, label] : *types)
            result.types.insert(QString::fromStdString(type), asString(label).value_or(QStringLiteral("null")));
    }
    return result;
}

AccStaffListResult AccStaffListResult::fromJson(const AccJsonObject &answer)
{
    // The copy of the whole answer keeps the keys beside the rows, which the rows themselves do
    // not hold.
    return {accRecordsAt<AccStaffMember>(answer, "staff"), AccJsonRecord(answer)};
}

AccExpenseTypesListResult AccExpenseTypesListResult::fromJson(const AccJsonObject &answer)
{
    return {accRecordsAt<AccExpenseType>(answer, "expense_types")};
}

AccExpenseCategoriesListResult AccExpenseCategoriesListResult::fromJson(const AccJsonObject &answer)
{
    return {accRecordsAt<AccExpenseCategory>(answer, "expense_categories")};
}

AccReceiptTypesListResult AccReceiptTypesListResult::fromJson(const AccJsonObject &answer)
{
    return {accRecordsAt<AccReceiptType>(answer, "receipt_types")};
}

AccReceiptCategoriesListResult AccReceiptCategoriesListResult::fromJson(const AccJsonObject &answer)
{
    return {accRecordsAt<AccReceiptCategory>(answer, "receipt_categories")};
}

// ---- answers to a save ------------------------------------------------------------

AccSupplierResponse AccSupplierResponse::fromJson(const AccJsonObject &answer)
{
    return {accRecordAt<AccSupplier>(answer, "supplier"), AccJsonRecord(answer)};
}

AccExpenseTypeResponse AccExpenseTypeResponse::fromJson(const AccJsonObject &answer)
{
    return {accRecordAt<AccExpenseType>(answer, "expense_type"), AccJsonRecord(answer)};
}

AccExpenseCategoryResponse AccExpenseCategoryResponse::fromJson(const AccJsonObject &answer)
{
    // Chooses by whether the value is an object, not by whether the key exists: with
    // "expense_category": null and an object under "category", the latter is read. If neither is
    // an object, the record comes out empty.
    const char *key = asMap(answer, "expense_category") ? "expense_category" : "category";
    return {accRecordAt<AccExpenseCategory>(answer, key), AccJsonRecord(answer)};
}
