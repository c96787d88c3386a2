#pragma once

#include "core/acc_json.h"
#include "models/acc_customer_models.h"
#include "screens/modules/suppliers/acc_supplier_fields.h"

#include <QList>
#include <QRgb>
#include <QString>

#include <exception>
#include <optional>

// The rules of the suppliers page, without widgets.

// Whether the search `text` lets `supplier` through: `text` trimmed and in
// lower case occurs in its name, code, phone or address (each as text,
// numbers written out, in lower case, not trimmed). A blank text lets every
// supplier through.
bool accSupplierMatches(const AccSupplier &supplier, const QString &text);

// Whether a supplier of `suppliers` other than the one of `excludeId` has
// `code`, both trimmed and compared in upper case. An empty code is never
// taken.
bool accSupplierCodeTaken(const QList<AccSupplier> &suppliers, const QString &code,
                          std::optional<qint64> excludeId = std::nullopt);

// Whether a row's flag holds the JSON value true ("pay_on_purchase",
// "can_delete"): 1, "true" and "yes" do not count.
bool accSupplierFlag(const AccSupplier &supplier, std::string_view key);

// The body of a save: "name", then "code", "phone" and "address" only when
// they are not empty, "pay_on_purchase", and for a new supplier
// "currency_code" "IQD".
AccJsonObject accSupplierPayload(const AccSupplierFields &fields, bool isNew);

// The text shown when a save failed: for a refusal of the service whose
// message mentions the code ("code" in any case, or "رمز المورد") the
// duplicate-code label; else its message, trimmed, or the retry label when
// that is empty; for any other failure (a lost connection) its short text.
QString accSupplierSaveFailureText(std::exception_ptr failure);

// The delete button's block text: the row's trimmed "delete_block_reason",
// or the page's blocked label when that is empty.
QString accSupplierDeleteBlockText(const AccSupplier &supplier);

// The balance cell: "#,##0" with the minus sign U+2212 when negative, a blank
// and "currency_symbol" ("د.ع" when the row has none), read left to right;
// "—" without a balance. Red above 0, green below 0, the text colour at 0 and
// without a balance.
struct AccSupplierBalance
{
    QString text;
    QRgb color;
};
AccSupplierBalance accSupplierBalance(const AccSupplier &supplier);
