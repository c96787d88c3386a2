#pragma once

#include "core/acc_json.h"
#include "l10n/acc_locale.h"
#include "models/acc_stock_count_print_filter.h"
#include "printing/acc_preview_job.h"

#include <QCoroTask>
#include <QString>

#include <optional>

class QWidget;

// Prints one stock count on A4 landscape pages, in the language given: the
// brand, the title, the print scope, the time of printing and the user at the
// top of every page; the count's warehouse, status, author, reference, date
// and type; one row per printed line (the filter keeps all lines, or those
// whose variance is positive, negative or not zero, beyond 0.0001) with its
// quantities, variance, prices and values; chips with the printed lines'
// count and totals (and the service's value of the whole count when it sends
// a summary); the notes; "page / pages" at the foot of every page. The
// variance is printed and filtered as the service sent it.
//
//   co_await AccStockCountPrinter::printCount(this, count, filter, locale,
//                                             api.createdByName(), restaurantName);
class AccStockCountPrinter
{
public:
    // Opens the print preview of the count, named after its "reference_no"
    // ("stock-count" without one). Completes when the preview closes.
    static QCoro::Task<> printCount(QWidget *context, AccJsonObject count, AccStockCountPrintFilter filter,
                                    AccLocale locale, std::optional<QString> createdByName, QString restaurantName);
    // The job printCount hands the preview. Building its document throws
    // when "warehouse", "summary", an "item" or a "pricing" is not an object,
    // "lines" is not a list or a line is not an object.
    static AccPreviewJob job(const AccJsonObject &count, AccStockCountPrintFilter filter, AccLocale locale,
                             const std::optional<QString> &createdByName, const QString &restaurantName);
};
