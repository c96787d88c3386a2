#pragma once

#include "core/acc_json.h"
#include "l10n/acc_locale.h"
#include "printing/acc_preview_job.h"

#include <QCoroTask>
#include <QString>

class QWidget;

// Prints one stock transfer between two warehouses on A4 portrait, laid out
// right to left in every language: the brand, the title, the time of
// printing and the user at the top of every page; the reference, date,
// warehouses, status and author in two columns; the lines (number, SKU,
// item, quantity) under a heading row that stands once; the line count and
// the total quantity; the notes when there are any; "page / pages" at the
// foot. The caller fetches the whole transfer and hands over its map; the
// printer asks the service nothing. Every fixed text is a label of the label
// files, in the five languages.
//
//   co_await AccTransferPrinter::printTransfer(this, locale, api.createdByName().value_or(QString()),
//                                              restaurantName, transfer.toJson());
//
// A map the printer cannot read fails before the preview opens, with
// AccFormatException: "lines" that is not a list, a line that is not an
// object, an "item" or a warehouse that is neither an object nor null.
// Missing values print as a dash, 0 or nothing.
class AccTransferPrinter
{
public:
    // Opens the print preview; the job is named after "reference_no",
    // "transfer" without one. Completes when the preview closes.
    static QCoro::Task<> printTransfer(QWidget *context, AccLocale locale, QString createdByName,
                                       QString restaurantName, AccJsonObject transfer);
    // The job printTransfer hands the preview.
    static AccPreviewJob job(AccLocale locale, const QString &createdByName, const QString &restaurantName,
                             const AccJsonObject &transfer);
};
