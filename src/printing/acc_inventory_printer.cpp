/*
 * Turns stock rows, given as JSON maps, into a preview job that lays out a stock table when it is
 * asked for its document. job() reads each map into a RowData at once, so the callback it hands
 * over holds finished texts and figures and has no need of the JSON later. When the callback runs,
 * buildDocument() puts the filter line into the shared list report frame and adds the table and
 * the summary below it. printReport() builds that job and waits for the preview. Label and kLabels
 * are tied by position, and each text on the page depends on that order.
 */
#include "printing/acc_inventory_printer.h"

#include "core/acc_json_coercion.h"
#include "l10n/acc_localized_name.h"
#include "models/acc_inventory_stock.h"
#include "printing/acc_list_report_frame.h"
#include "printing/acc_pdf_fonts.h"
#include "printing/acc_pdf_numbers.h"
#include "printing/acc_pdf_table.h"
#include "printing/acc_pdf_text.h"
#include "printing/acc_printer_labels.h"
#include "utils/acc_json_display.h"
#include "utils/acc_number_format.h"

#include <array>

namespace {

// The entries of kLabels follow this order, so a new label goes to the same place in both. count
// stays last, where its value is the number of labels.
enum class Label { title, filterWarehouse, lowStockOnly, search, metaUser, metaPage, colNo, colSku, colName, colUnit,
                   colQty, colMinStock, colStatus, footerRows, footerTotalQty, lowMark, count };

using Labels = AccPrinterLabels<Label>;

// The second entry, "inventory.colWarehouse", serves twice: it opens the filter line and heads the
// warehouse column.
const Labels::Table kLabels("inventory", {{
    accScreenLabel("inventory.printTitle"),
    accScreenLabel("inventory.colWarehouse"),
    accScreenLabel("inventory.lowStockOnly"),
    accScreenLabel("inventory.search"),
    AccPrinterWords::user,
    AccPrinterWords::page,
    AccPrinterWords::rowNo,
    accScreenLabel("inventory.colSku"),
    AccPrinterWords::itemName,
    accScreenLabel("inventory.colUnit"),
    accScreenLabel("inventory.colQty"),
    accPrintedLabel("printed.colMinStock"),
    accScreenLabel("common.status"),
    accScreenLabel("inventory.footerRows"),
    AccPrinterWords::totalQty,
    accScreenLabel("inventory.lowStock"),
}});

// Opaque dark red, written alpha first: FF alpha, C0 (192) red, no green and no blue.
constexpr QRgb kRed = 0xFFC00000;

// A cell text: an empty one prints as a dash.
QString cellText(const QString &text)
{
    // value_or() in RowData::from() replaces a missing text only; one that is present but empty is
    // caught here.
    return text.isEmpty() ? accDash : text;
}

// One printed row, read from a stock row map.
struct RowData
{
    QString sku;
    QString name;
    QString warehouse;
    QString unit;
    // Kept as a number because buildDocument() adds it up. The minimum is only shown, so it is
    // stored as finished text.
    double qty = 0;
    QString minStock;
    bool low = false;

    // Each nested object is tested before it is read, so a row without an item or a warehouse
    // still prints, with dashes in the places that depend on them.
    static RowData from(const AccJsonObject &map, AccLocale locale)
    {
        const AccInventoryStock stock(map);
        const AccJsonObject *item = asMap(map, "item");
        const AccJsonObject *warehouse = asMap(map, "warehouse");
        // The unit hangs under the item, not under the stock row, so a row without an item has no
        // unit either.
        const AccJsonObject *unit = item ? asMap(*item, "unit") : nullptr;
        RowData row;
        row.sku = item ? asString(*item, "sku").value_or(accDash) : accDash;
        row.name = item ? AccLocalizedName::resolve(*item, locale) : accDash;
        // As the screens name it: "CODE — name", the name in the document's language.
        row.warehouse = warehouse ? accReferenceText(*warehouse, locale) : accDash;
        // The code comes first; the name is read only when the unit has no code. A unit with just
        // the name "Box" prints "Box", and one with neither prints a dash.
        std::optional<QString> unitText = unit ? asString(*unit, "code") : std::nullopt;
        if (unit && !unitText)
            unitText = asString(*unit, "name");
        row.unit = unitText.value_or(accDash);
        row.qty = stock.qtyOnHand();
        const std::optional<double> minimum = stock.minStock();
        // A missing minimum becomes a dash, which keeps it apart from a minimum of 0.
        row.minStock = minimum ? AccPdfNumbers::upTo2(*minimum) : accDash;
        row.low = stock.isLowStock();
        return row;
    }
};

// Columns, headings and cells are three separate lists matched by position: seven entries each, or
// eight with the warehouse. A change to one must be made in all three.
AccPdfDocument buildDocument(const QList<RowData> &rows, const Labels &labels, const AccInventoryPrintOptions &options,
                             const QString &user, const QString &restaurant)
{
    const AccPdfStyle regular8(AccPdfFonts::regular(), 8);
    const AccPdfStyle bold8(AccPdfFonts::bold(), 8);

    // The warehouse always comes first, so the line is never empty and its reading direction can
    // be taken from that label. With everything set it reads "Warehouse: Main  •  Low stock only
    // •  Search: oil".
    QStringList filters{labels(Label::filterWarehouse) + QStringLiteral(": ") + options.warehouseName};
    if (options.lowStockOnly)
        filters << labels(Label::lowStockOnly);
    // A search of spaces alone trims to nothing and adds no entry.
    const QString search = options.search.value_or(QString()).trimmed();
    if (!search.isEmpty())
        filters << labels(Label::search) + QStringLiteral(": ") + search;

    // No document direction is passed, so the page runs left to right in every language and only
    // the filter line follows its label.
    AccPdfDocument document = accListReportDocument({
        .restaurantName = restaurant,
        .title = labels(Label::title),
        .createdByName = user,
        .userLabel = labels(Label::metaUser),
        .pageLabel = labels(Label::metaPage),
        .filterLine = filters.join(QStringLiteral("  •  ")),
        .filterDirection = AccPdfText::directionFor(labels(Label::filterWarehouse)),
    });

    using Column = AccPdfColumn;
    // Asked again for each row below: the warehouse must enter columns, headings and cells at the
    // same place, after the name, or values would stand under the wrong heading.
    const bool withWarehouse = options.allWarehouses;
    // The relative weights add up to 5.35, or to 6.55 with the warehouse, so the name's 2.0 is
    // then a smaller part of the whole.
    QList<Column> columns{Column::fitted(22, AccPdfAlign::center), Column::relative(0.9, AccPdfAlign::center),
                          Column::relative(2.0, AccPdfAlign::right)};
    QStringList headings{labels(Label::colNo), labels(Label::colSku), labels(Label::colName)};
    if (withWarehouse) {
        columns << Column::relative(1.2, AccPdfAlign::right);
        headings << labels(Label::filterWarehouse);
    }
    columns << Column::relative(0.5, AccPdfAlign::center) << Column::relative(0.7, AccPdfAlign::right)
            << Column::relative(0.7, AccPdfAlign::right) << Column::relative(0.55, AccPdfAlign::center);
    headings << labels(Label::colUnit) << labels(Label::colQty) << labels(Label::colMinStock)
             << labels(Label::colStatus);

    AccPdfTable table(columns);
    table.setBorder(0.4).setHeaderFill(0xFFE8E8E8).setHeaderPadding(4, 5).setCellPadding(4);
    table.setHeader(headings, bold8);
    int number = 0;
    double total = 0;
    for (const RowData &row : rows) {
        // Adds the quantities as read, not their printed texts, so the sum is formatted once at
        // the end. Units are not told apart: 2 kg and 3 boxes add 5.
        total += row.qty;
        QList<AccPdfCell> cells{AccPdfText::ltr(QString::number(++number), regular8),
                                AccPdfText::text(cellText(row.sku), regular8),
                                AccPdfText::text(cellText(row.name), regular8)};
        if (withWarehouse)
            cells << AccPdfText::text(cellText(row.warehouse), regular8);
        // row.low drives both the colour of the quantity and the mark in the last cell, so the two
        // cannot disagree.
        cells << AccPdfText::text(cellText(row.unit), regular8)
              << AccPdfText::ltr(AccPdfNumbers::upTo2(row.qty), row.low ? bold8.withColour(kRed) : bold8)
              << AccPdfText::ltr(cellText(row.minStock), regular8)
              << AccPdfText::text(row.low ? labels(Label::lowMark) : accDash, regular8.withColour(kRed));
        table.addRow(cells);
    }
    // An empty list prints one row of dashes, one for each column. The summary counts rows, not
    // table lines, so it still says 0.
    if (rows.isEmpty()) {
        QList<AccPdfCell> dashes;
        for (qsizetype i = 0; i < columns.size(); ++i)
            dashes << AccPdfText::text(accDash, regular8);
        table.addRow(dashes);
    }
    document.add(table.setTag(QStringLiteral("stock")));
    document.add(AccPdf::gap(10));
    // At the right end: "Item count: 4   Total qty: 142".
    document.add(accListReportSummary({{labels(Label::footerRows), QString::number(rows.size())},
                                       {labels(Label::footerTotalQty), AccPdfNumbers::upTo2(total)}},
                                      bold8, regular8)
                     .tag(QStringLiteral("summary")));
    return document;
}

} // namespace

// Reads the same label as job() and the page header, so a caller that shows the title gets the
// printed wording.
QString AccInventoryPrinter::title(AccLocale locale)
{
    return Labels(kLabels, locale)(Label::title);
}

// The rows are read here, in the given locale, before any page is laid out; changing the maps
// afterwards does not change the report.
AccPreviewJob AccInventoryPrinter::job(AccLocale locale, const AccInventoryPrintOptions &options,
                                       const QString &createdByName, const QString &restaurantName,
                                       const QList<AccJsonObject> &rows)
{
    const Labels labels(kLabels, locale);
    QList<RowData> data;
    for (const AccJsonObject &row : rows)
        data << RowData::from(row, locale);

    // The callback runs after this function has returned, so it captures copies; references to the
    // parameters would dangle.
    return accListReportJob(QStringLiteral("inventory"), labels(Label::title),
                            [data, labels, options, createdByName, restaurantName] {
                                return buildDocument(data, labels, options, createdByName, restaurantName);
                            });
}

// The arguments are taken by value because a coroutine keeps its parameters while it is suspended,
// whereas a referenced temporary could be gone by then.
QCoro::Task<> AccInventoryPrinter::printReport(QWidget *context, AccLocale locale, AccInventoryPrintOptions options,
                                               QString createdByName, QString restaurantName,
                                               QList<AccJsonObject> rows)
{
    co_await AccPreviewJob::open(context, job(locale, options, createdByName, restaurantName, rows));
}
