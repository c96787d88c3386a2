#pragma once

#include <QString>

#include <optional>

// The notes of a stored purchase carry the supplier's invoice number and a
// due date of its own as labelled lines ("<label>: value", the labels of
// "purchases.fieldSupplierInvoiceNo" and "purchases.fieldDueDate"), then the
// free notes.
struct AccPurchaseNotes
{
    std::optional<QString> supplierInvoiceNo;
    std::optional<QString> dueDate;
    // The other non-blank lines, joined by "\n"; none when there are none.
    std::optional<QString> notes;

    // Reads `stored`: a labelled line in any of the five languages fills its
    // field (the last one wins), so that notes saved in one language open
    // in any other.
    static AccPurchaseNotes read(const QString &stored);
    // The notes to store, labelled in the current language: the trimmed
    // supplier's invoice number, the trimmed due date when it is not blank
    // and differs from `invoiceDate`, and the trimmed free notes, each when
    // not blank; "" when there is none of them.
    static QString compose(const QString &supplierInvoiceNo, const QString &dueDate, const QString &invoiceDate,
                           const QString &notes);
};
