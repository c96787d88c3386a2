#pragma once

#include "core/acc_json.h"
#include "l10n/acc_locale.h"
#include "printing/acc_preview_job.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

class QWidget;

// What the items list was made with: the trimmed search, none when blank.
struct AccItemsPrintOptions
{
    std::optional<QString> search = std::nullopt;
};

// Prints a list of stock items (the item master data, not stock on hand) on
// A4 landscape pages: the brand, the title, the time of printing and the user
// at the top of every page with the search line when there was a search; one
// row per item (number, SKU, name, unit, barcode, minimum stock, status)
// under a heading row that stands once; the item count after the table;
// "page / pages" at the foot of every page. Missing values print as a dash.
//
//   co_await AccItemsPrinter::printReport(this, locale, AccItemsPrintOptions{search},
//                                         api.createdByName().value_or(QString()), restaurantName, rows);
class AccItemsPrinter
{
public:
    // Opens the print preview of the list; the job is named "items-" and the
    // time of the call ("yyyyMMdd-HHmm"). Completes when the preview closes.
    static QCoro::Task<> printReport(QWidget *context, AccLocale locale, AccItemsPrintOptions options,
                                     QString createdByName, QString restaurantName, QList<AccJsonObject> items);
    // The job printReport hands the preview.
    static AccPreviewJob job(AccLocale locale, const AccItemsPrintOptions &options, const QString &createdByName,
                             const QString &restaurantName, const QList<AccJsonObject> &items);
};
