#pragma once

#include "core/acc_json.h"
#include "l10n/acc_locale.h"
#include "printing/acc_preview_job.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

class QWidget;

// A line a return gives back: the invoice's line as the service sent it (its
// "item" and "unit_cost") and the quantity returned.
struct AccPurchaseReturnLine
{
    AccJsonObject invoiceLine;
    double qty = 0;
};

// What the return of a purchase prints over the invoice: its date (the
// service's "yyyy-MM-dd"), the lines it gives back and its notes (blank
// notes print the invoice's own).
struct AccPurchaseReturn
{
    QString date;
    QList<AccPurchaseReturnLine> lines;
    std::optional<QString> notes;
};

// Prints a stored purchase invoice, or the return of one, on A4 portrait in
// the invoice's own currency (nothing is converted). The caller fetches the
// purchase and hands over its map; the printer asks the service nothing.
//
//   co_await AccPurchasePrinter::printInvoice(this, locale, api.createdByName().value_or(QString()),
//                                             purchase.toJson(), restaurantName);
//
// The page is laid out for right-to-left reading in every language: a label
// stands at the right of its value, the first column of fields is the right
// one and the line number is the table's right-most column. The top band
// (the time of printing, the user, "page / pages", the brand and the title)
// stands on every page; the details stand once, above the lines; the totals,
// the amount in words and the signatures follow the last line, the
// signatures at the foot of the last page. Every fixed text is a label of the
// label files, in the five languages.
//
// A record the printer cannot read fails before the preview opens, with
// AccFormatException: a "warehouse" or "supplier", a printed line's "item" or
// an item's "unit" that is neither an object nor null. Every other missing or
// malformed value prints as a dash, 0 or an empty row.
class AccPurchasePrinter
{
public:
    // The purchase invoice: its number ("invoice_no", else the id), date,
    // lines with a quantity above 0, the stored totals. The job is named
    // after "invoice_no", "purchase" without one.
    static QCoro::Task<> printInvoice(QWidget *context, AccLocale locale, QString createdByName,
                                      AccJsonObject purchase, QString restaurantName);
    // The return of `purchase`: each returned line prints its quantity,
    // priced from its invoice line's own "unit_cost", and takes its share of
    // the invoice's discount. The number is "RET-" and the invoice's number.
    // The job's name ends in "-return".
    static QCoro::Task<> printReturnInvoice(QWidget *context, AccLocale locale, QString createdByName,
                                            AccJsonObject purchase, QString restaurantName, AccPurchaseReturn given);

    // The jobs the entries hand the preview.
    static AccPreviewJob invoiceJob(AccLocale locale, const QString &createdByName, const AccJsonObject &purchase,
                                  const QString &restaurantName);
    static AccPreviewJob returnJob(AccLocale locale, const QString &createdByName, const AccJsonObject &purchase,
                                 const QString &restaurantName, const AccPurchaseReturn &given);
};
