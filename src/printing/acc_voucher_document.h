#pragma once

#include "core/acc_json.h"
#include "l10n/acc_locale.h"
#include "printing/acc_pdf_document.h"
#include "printing/acc_preview_job.h"

#include <QString>

// The two cash vouchers: an expense prints as a payment order, a receipt as
// a receipt voucher. They share one page and one reading of the record and
// differ only in their keys, their title, the person who signs first and
// whom the money is with when the record names no account.
enum class AccVoucherKind { expense, receipt };

// What a voucher prints, read from the record each time the document is
// built. Every field is text, as printed:
//
//   documentNo      "expense_no" ("receipt_no"), else the id; may be empty
//   documentDate    the date as day-month-year ("12-05-2024"); may be empty
//   cashBoxLabel    the cash box the money goes through (dollar, euro, dinar)
//   amountText      the amount as "#,##0.00", in the voucher's own currency;
//                   dinars with a third decimal when it is not 0, the fils
//                   their words state
//   currencyName    the currency's name in the print language
//   amountInWords   the stored words, else the amount in words; may be empty
//   accountNumber   "EXP / 1", "12 / 1", the party; "—" when empty
//   accountTitle    the account's name, " / " and the brand, or the brand
//   statementText   the description without its reference line; "—" when empty
struct AccVoucherData
{
    QString documentNo;
    QString documentDate;
    QString cashBoxLabel;
    QString amountText;
    QString currencyName;
    QString amountInWords;
    QString accountNumber;
    QString accountTitle;
    QString statementText;

    // Throws AccFormatException when the record's type ("expense_type" or
    // "receipt_type"), "supplier" or "debt_account" is neither an object nor
    // null. Every other missing or malformed value prints as described above.
    static AccVoucherData from(AccVoucherKind kind, const AccJsonObject &record, AccLocale locale,
                               const QString &restaurantName);
};

// The voucher page, A4 portrait, laid out right to left in every language:
// the top band (time of printing, user, "page / pages", brand and title) at
// the head of every page; a frame of rows (date and number, cash box, amount
// and currency, the amount in words, account, description); and the two rows
// of signature boxes at the foot. A description too long for one page goes
// on over the break, its frame closed and opened again, and the signatures
// follow on the last page.
class AccVoucherDocument
{
public:
    // The restaurant's name trimmed and in capitals; "TALVEN" when blank.
    static QString brandName(const QString &restaurantName);
    // `createdByName`, else the record's "created_by_name", trimmed; "—"
    // when both are blank.
    static QString printUser(const QString &createdByName, const AccJsonObject &record);
    // The title in the print language.
    static QString title(AccVoucherKind kind, AccLocale locale);

    // The document of `record` as built now: the time of printing is read
    // once, here. Throws what AccVoucherData::from throws.
    static AccPdfDocument build(AccVoucherKind kind, const AccJsonObject &record, AccLocale locale,
                                const QString &createdByName, const QString &restaurantName);
    // The preview's job: named after "expense_no" ("receipt_no"), else the
    // id, else "expense" ("receipt"), titled as the voucher; its document is
    // built on each call, so a record that cannot be printed fails there and
    // the preview shows why.
    static AccPreviewJob job(AccVoucherKind kind, const AccJsonObject &record, AccLocale locale,
                             const QString &createdByName, const QString &restaurantName);
};
