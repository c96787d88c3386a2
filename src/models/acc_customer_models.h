#pragma once

// Records of the parties and classifications of the accounting service:
// suppliers, debt accounts, staff, and the expense and receipt types with
// their categories.
//
// Single rows and whole answers that the pages read by key are AccJsonModel
// records (a private copy of the object, read through the coercions). List
// answers and the answers to a save are plain results holding typed rows and,
// where the pages need it, a copy of the whole answer (`raw`).
//
// Nothing here fails: a missing or malformed list gives no rows, a missing
// saved row gives an empty record, and getters give none (or their stated
// fallback) for keys that are missing or unreadable.

#include "models/acc_json_model.h"
#include "models/acc_json_record.h"
#include "models/acc_text_map.h"

#include <QList>
#include <QString>

#include <optional>

// ---- single rows --------------------------------------------------------------

// One supplier. The pages also read "code", "address", "pay_on_purchase",
// "currency_symbol", "can_delete" and "delete_block_reason" from json().
class AccSupplier final : public AccJsonModel
{
public:
    using AccJsonModel::AccJsonModel;
    static AccSupplier fromJson(const AccJson &value) { return AccSupplier(value); }

    std::optional<qint64> id() const;
    std::optional<QString> name() const;
    std::optional<QString> phone() const;
    std::optional<double> balance() const;
    bool isActive() const; // "is_active", true when missing or unreadable
};

// One debt account ("type" is "person", "company" or "owner"). The pages also
// read "can_delete" and "delete_block_reason".
class AccDebtAccount final : public AccJsonModel
{
public:
    using AccJsonModel::AccJsonModel;
    static AccDebtAccount fromJson(const AccJson &value) { return AccDebtAccount(value); }

    std::optional<qint64> id() const;
    std::optional<QString> name() const;
    std::optional<QString> type() const;
    std::optional<QString> typeLabel() const; // "type_label"
    std::optional<QString> notes() const;
    std::optional<double> balance() const;
    // Active unless "is_active" is the JSON boolean false: missing, null, 0 and
    // "0" all read as active.
    bool isActive() const;
};

// One row of the payroll register. The pages also read "job_title",
// "hire_date", "monthly_salary", "salary_currency", "currency_symbol",
// "employment_status" and "summary".
class AccStaffMember final : public AccJsonModel
{
public:
    using AccJsonModel::AccJsonModel;
    static AccStaffMember fromJson(const AccJson &value) { return AccStaffMember(value); }

    std::optional<qint64> id() const;
    std::optional<QString> name() const;
    std::optional<QString> status() const;
};

// What expense and receipt types and categories have in common. The pages
// also read "code", "sort_order", "can_delete" and "delete_block_reason".
class AccClassificationRecord : public AccJsonModel
{
public:
    using AccJsonModel::AccJsonModel;

    std::optional<qint64> id() const;
    std::optional<QString> name() const;
    std::optional<QString> nameAr() const; // "name_ar"
    std::optional<QString> nameKu() const; // "name_ku"
    bool isActive() const;                 // "is_active", true when missing or unreadable
};

// An expense type; the pages also read "category" (its category's row).
class AccExpenseType final : public AccClassificationRecord
{
public:
    using AccClassificationRecord::AccClassificationRecord;
    static AccExpenseType fromJson(const AccJson &value) { return AccExpenseType(value); }

    std::optional<qint64> categoryId() const; // "category_id"
};

class AccExpenseCategory final : public AccClassificationRecord
{
public:
    using AccClassificationRecord::AccClassificationRecord;
    static AccExpenseCategory fromJson(const AccJson &value) { return AccExpenseCategory(value); }
};

// A receipt type; the pages also read "category" (its category's row).
class AccReceiptType final : public AccClassificationRecord
{
public:
    using AccClassificationRecord::AccClassificationRecord;
    static AccReceiptType fromJson(const AccJson &value) { return AccReceiptType(value); }

    std::optional<qint64> categoryId() const; // "category_id"
};

class AccReceiptCategory final : public AccClassificationRecord
{
public:
    using AccClassificationRecord::AccClassificationRecord;
    static AccReceiptCategory fromJson(const AccJson &value) { return AccReceiptCategory(value); }
};

// ---- whole answers read by key ----------------------------------------------------

// A supplier's statement: "supplier", "currency_symbol", "summary" and
// "transactions" (else "entries"), read by the statement page and printer.
class AccSupplierStatementResult final : public AccJsonModel
{
public:
    using AccJsonModel::AccJsonModel;
    static AccSupplierStatementResult fromJson(const AccJson &value) { return AccSupplierStatementResult(value); }
};

// A debt account's statement, laid out as the supplier's, with the party under
// "account".
class AccDebtAccountStatementResult final : public AccJsonModel
{
public:
    using AccJsonModel::AccJsonModel;
    static AccDebtAccountStatementResult fromJson(const AccJson &value)
    {
        return AccDebtAccountStatementResult(value);
    }
};

// The answer to creating, changing or deleting a debt account.
class AccDebtAccountResponse final : public AccJsonModel
{
public:
    using AccJsonModel::AccJsonModel;
    static AccDebtAccountResponse fromJson(const AccJson &value) { return AccDebtAccountResponse(value); }
};

// The answer to any change of a staff member.
class AccStaffWriteResult final : public AccJsonModel
{
public:
    using AccJsonModel::AccJsonModel;
    static AccStaffWriteResult fromJson(const AccJson &value) { return AccStaffWriteResult(value); }
};

// One staff member's month: "staff", "transactions", "currency_symbol",
// "currencies".
class AccStaffDetailResult final : public AccJsonModel
{
public:
    using AccJsonModel::AccJsonModel;
    static AccStaffDetailResult fromJson(const AccJson &value) { return AccStaffDetailResult(value); }
};

// One staff member's statement for a period: "staff", "summary",
// "transactions", "currency_symbol".
class AccStaffReportResult final : public AccJsonModel
{
public:
    using AccJsonModel::AccJsonModel;
    static AccStaffReportResult fromJson(const AccJson &value) { return AccStaffReportResult(value); }
};

// ---- list answers -----------------------------------------------------------------

struct AccSuppliersListResult
{
    QList<AccSupplier> suppliers; // "suppliers"

    static AccSuppliersListResult fromJson(const AccJsonObject &answer);
};

struct AccDebtAccountsListResult
{
    QList<AccDebtAccount> accounts; // "accounts"
    // The service's label of each account type, by type, in the service's
    // order ("types"); empty unless "types" is an object. Values are taken in
    // their text form, so a null label reads "null".
    AccTextMap types;

    static AccDebtAccountsListResult fromJson(const AccJsonObject &answer);
};

struct AccStaffListResult
{
    QList<AccStaffMember> staff; // "staff"
    AccJsonRecord raw;           // the whole answer ("currency_symbol", "currencies" ...)

    static AccStaffListResult fromJson(const AccJsonObject &answer);
    AccJsonObject toJson() const { return raw.toJson(); }
};

struct AccExpenseTypesListResult
{
    QList<AccExpenseType> expenseTypes; // "expense_types"

    static AccExpenseTypesListResult fromJson(const AccJsonObject &answer);
};

struct AccExpenseCategoriesListResult
{
    QList<AccExpenseCategory> expenseCategories; // "expense_categories"

    static AccExpenseCategoriesListResult fromJson(const AccJsonObject &answer);
};

struct AccReceiptTypesListResult
{
    QList<AccReceiptType> receiptTypes; // "receipt_types"

    static AccReceiptTypesListResult fromJson(const AccJsonObject &answer);
};

struct AccReceiptCategoriesListResult
{
    QList<AccReceiptCategory> receiptCategories; // "receipt_categories"

    static AccReceiptCategoriesListResult fromJson(const AccJsonObject &answer);
};

// ---- answers to a save ------------------------------------------------------------

struct AccSupplierResponse
{
    AccSupplier supplier; // "supplier", an empty record when it is not an object
    AccJsonRecord raw; // the whole answer

    static AccSupplierResponse fromJson(const AccJsonObject &answer);
    AccJsonObject toJson() const { return raw.toJson(); }
};

struct AccExpenseTypeResponse
{
    AccExpenseType expenseType; // "expense_type", else an empty record
    AccJsonRecord raw; // the whole answer

    static AccExpenseTypeResponse fromJson(const AccJsonObject &answer);
    AccJsonObject toJson() const { return raw.toJson(); }
};

struct AccExpenseCategoryResponse
{
    AccExpenseCategory category; // "expense_category", else "category", else an empty record
    AccJsonRecord raw; // the whole answer

    static AccExpenseCategoryResponse fromJson(const AccJsonObject &answer);
    AccJsonObject toJson() const { return raw.toJson(); }
};

// The saved type stands under "receipt_type" of `raw`.
struct AccReceiptTypeResponse
{
    AccJsonRecord raw; // the whole answer

    static AccReceiptTypeResponse fromJson(const AccJsonObject &answer) { return {AccJsonRecord(answer)}; }
    AccJsonObject toJson() const { return raw.toJson(); }
};

// The saved category stands under "receipt_category" (else "category") of `raw`.
struct AccReceiptCategoryResponse
{
    AccJsonRecord raw; // the whole answer

    static AccReceiptCategoryResponse fromJson(const AccJsonObject &answer) { return {AccJsonRecord(answer)}; }
    AccJsonObject toJson() const { return raw.toJson(); }
};
