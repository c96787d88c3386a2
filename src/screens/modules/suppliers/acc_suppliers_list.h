#pragma once

#include "core/acc_json.h"
#include "models/customer_models.h"
#include "screens/modules/suppliers/acc_supplier_fields.h"

#include <QList>
#include <QRgb>
#include <QString>

#include <exception>
#include <optional>

// The rows of the suppliers page without widgets: every supplier of the last
// load in the service's order, the search text that narrows them, and the
// marked supplier.
//
// The mark is kept by the supplier's id, not by its place among the shown
// rows: typing a search moves the rows under it, and a reload may bring them
// in another order. When the search or a reload hides the marked supplier
// the mark is cleared, so no action ever runs on a supplier the user cannot
// see.
//
//   m_list.setSuppliers(loaded);                 // after each load
//   m_list.setSearch(m_searchField->text());     // on every change of the text
//   table->setRows(m_list.shown());
//   table->setSelectedRow(m_list.selectedRow());
//   m_list.tap(row);                             // a click on a row
class AccSuppliersList
{
public:
    // Every supplier of the last load.
    const QList<AccSupplier> &suppliers() const { return m_suppliers; }
    // Takes the suppliers of a load; the mark stays on its supplier when
    // that is still shown.
    void setSuppliers(QList<AccSupplier> suppliers);

    const QString &search() const { return m_search; }
    // Narrows the shown rows; a mark the new text hides is cleared.
    void setSearch(const QString &text);

    // The suppliers the search lets through, in the service's order; all of
    // them when the search is blank.
    const QList<AccSupplier> &shown() const { return m_shown; }

    std::optional<qint64> selectedId() const { return m_selectedId; }
    // The marked supplier's index among shown() (-1: none).
    int selectedRow() const;
    // The marked supplier, when one is.
    std::optional<AccSupplier> selected() const;
    // A click on a shown row: marks it, or clears the mark when it was the
    // marked one. A row without an id cannot be marked.
    void tap(int row);
    void clearSelection() { m_selectedId.reset(); }

    // Whether another loaded supplier (shown or not) than the one of
    // `excludeId` has `code`, both trimmed and compared in upper case. An
    // empty code is never a duplicate.
    bool isCodeDuplicate(const QString &code, std::optional<qint64> excludeId = std::nullopt) const;

    // Whether the search `text` lets `supplier` through: `text` trimmed and in
    // lower case occurs in its name, code, phone or address (each as text,
    // numbers written out, in lower case). A blank text lets every supplier
    // through.
    static bool matches(const AccSupplier &supplier, const QString &text);

private:
    void refilter();

    QList<AccSupplier> m_suppliers;
    QList<AccSupplier> m_shown;
    QString m_search;
    std::optional<qint64> m_selectedId;
};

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
