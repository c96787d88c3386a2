#pragma once

#include "core/acc_json.h"
#include "l10n/acc_locale.h"
#include "printing/acc_pdf_document.h"
#include "printing/acc_preview_job.h"

#include <QString>

// The account statement of one party, as the supplier and the debt statement
// printers print it (acc_supplier_printer.h, acc_debt_printer.h): A4
// landscape pages with the party and the period in the header, four summary
// figures (opening balance, total debit, total credit, closing balance) and
// the period's entries with their running balance, all in the display
// currency the user chose. The two statements differ only in their party,
// their title, the entry types they name and the job's name.
//
// Figures. A summary figure is its form in the display currency (its key and
// "_usd" or "_eur"), else its "_iqd" form, else its plain key; an entry's
// figure is the one the statement page shows for it
// (accStatementRowAmount). A figure held only in IQD prints with the IQD
// symbol, never under "$" or "€". The IQD symbol is the statement's
// "currency_symbol", else the party's, else "د.ع".
//
// The page reads right to left in every language (the header's title at the
// right, the summary from the closing balance at the right); the tables
// place their columns from the left: balance, credit, debit, description,
// type, date. The entries are printed in tables of at most 24 rows, the
// heading row on the first only; a brought-forward row of the opening
// balance heads them when the period has a start and the opening balance
// is more than 0.0001 either way. That row shows the balance in the display
// currency wherever the answer holds it: the summary's figure, else the
// balance of the answer's own "opening" entry (the one the statement page
// shows), else the IQD figure with the IQD symbol.
//
// What the statement cannot hold fails the document (AccFormatException): a
// "summary" that is not an object, "transactions" or "entries" that is not a
// list, an entry that is not an object, a plain figure that is not a number.
// The preview shows that failure's text.
enum class AccStatementKind { supplier, debtAccount };

struct AccStatementPrint
{
    AccStatementKind kind = AccStatementKind::supplier;
    AccLocale locale;
    // "IQD", "USD" or "EUR" in any case; any other code prints IQD.
    QString displayCode;
    QString userName;
    QString restaurantName;
    AccJsonObject statement;
};

// The preview job: the name "supplier-<id>" (or "debt-<id>", "debt-account"
// without an id), the preview title of the language and A4 landscape. A
// supplier statement without a "supplier" object throws AccFormatException.
AccPreviewJob accStatementJob(AccStatementPrint print);
// The document as printed now (its time of printing is the clock's).
AccPdfDocument accStatementDocument(const AccStatementPrint &print);
// An amount as a statement prints it: whole units with "," between
// thousands, "-" before a negative amount, a blank and the symbol
// ("1,235 د.ع").
QString accStatementMoney(double value, const QString &symbol);
