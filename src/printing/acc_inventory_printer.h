#pragma once

#include "core/acc_json.h"
#include "l10n/acc_locale.h"
#include "printing/acc_preview_job.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

class QWidget;

// What the stock-on-hand list was made with.
struct AccInventoryPrintOptions
{
    // The chosen warehouse's name, or the page's "all warehouses" text.
    QString warehouseName = {};
    bool lowStockOnly = false;
    // The trimmed search text; none when it was empty.
    std::optional<QString> search = std::nullopt;
    // No warehouse was chosen: the table gets a warehouse column.
    bool allWarehouses = false;
};

// Prints the stock on hand on A4 landscape pages: the list report frame
// (brand, title, time of printing, user, page numbers) with the filter line
// "Warehouse: name" (then the low-stock mark and the search when set); one
// row per stock line (number, SKU, name, the warehouse when all warehouses
// are listed, unit, quantity, minimum, low-stock mark) under a heading row
// that stands once; after the table the line count and the total quantity.
// A quantity under its minimum prints in red with a red mark beside it.
// Missing values print as a dash; an unreadable quantity as 0.
//
//   co_await AccInventoryPrinter::printReport(this, locale, options,
//                                             api.createdByName().value_or(QString()), restaurantName, rows);
class AccInventoryPrinter
{
public:
    // Opens the print preview of the list; the job is named "inventory-" and
    // the time of the call ("yyyyMMdd-HHmm"). Completes when the preview closes.
    static QCoro::Task<> printReport(QWidget *context, AccLocale locale, AccInventoryPrintOptions options,
                                     QString createdByName, QString restaurantName, QList<AccJsonObject> rows);
    // The job printReport hands the preview.
    static AccPreviewJob job(AccLocale locale, const AccInventoryPrintOptions &options, const QString &createdByName,
                             const QString &restaurantName, const QList<AccJsonObject> &rows);
    // The report's title in `locale` ("Inventory report").
    static QString title(AccLocale locale);
};
