/*
 * Prints stock item records as a table with one row per item and a count below it. job() first
 * turns each JSON map into a RowData of finished texts, status word included, and cleans the
 * search. The callback it hands over keeps copies of these, and buildDocument() later sets them
 * into the shared list report frame. printReport() opens the preview on that job. As the labels
 * are found by position, Label and kLabels must keep the same order.
 */
#include "printing/acc_items_printer.h"

#include "core/acc_json_coercion.h"
#include "l10n/acc_localized_name.h"
#include "printing/acc_list_report_frame.h"
#include "printing/acc_pdf_fonts.h"
#include "printing/acc_pdf_numbers.h"
#include "printing/acc_pdf_table.h"
#include "printing/acc_pdf_text.h"
#include "printing/acc_printer_labels.h"
#include "utils/acc_number_format.h"

#include <array>
#include <cmath>

namespace {

// count closes the list and gives its length; a new label goes before it, and its text to the same
// position in kLabels.
enum class Label { title, search, metaUser, metaPage, colNo, colSku, colName, colUnit, colBarcode, colMinStock,
                   colStatus, active, inactive, footerRows, count };

using Labels = AccPrinterLabels<Label>;

// Some texts belong to other screens: the search label and the row count come from the inventory,
// "inactive" from the debt accounts. A new wording there changes this report too.
const Labels::Table kLabels("items", {{
    accPrintedLabel("printed.items.title"),
    accScreenLabel("inventory.search"),
    AccPrinterWords::user,
    AccPrinterWords::page,
    AccPrinterWords::rowNo,
    accScreenLabel("items.colSku"),
    accScreenLabel("items.colName"),
    accScreenLabel("items.colUnit"),
    accScreenLabel("items.colBarcode"),
    accPrintedLabel("printed.colMinStock"),
    accScreenLabel("common.status"),
    accScreenLabel("common.active"),
    accScreenLabel("debt_accounts.statusInactive"),
    accScreenLabel("inventory.footerRows"),
}});

// One printed row, read from an item map.
struct RowData
{
    QString sku;
    QString name;
    QString unit;
    QString barcode;
    QString minStock;
    // Already a word in the document's language, which is why from() needs the labels.
    QString status;

    // Expects the item map itself, not a stock row with an item inside. Missing texts become
    // dashes here, and empty ones later in cellText().
    static RowData from(const AccJsonObject &item, AccLocale locale, const Labels &labels)
    {
        RowData row;
        row.sku = asString(item, "sku").value_or(accDash);
        row.name = AccLocalizedName::resolve(item, locale);
        // A unit prints as its code and its localized name, such as "KG — Kilogram"; the plain
        // dash is for an item with no unit object.
        if (const AccJsonObject *unit = asMap(item, "unit"))
            row.unit = asString(*unit, "code").value_or(QString()) + QStringLiteral(" — ")
                       + AccLocalizedName::resolve(*unit, locale);
        else
            row.unit = accDash;
        row.barcode = asString(item, "barcode").value_or(accDash);
        const std::optional<double> minimum = asDouble(item, "min_stock");
        // A value can be present and still be NaN or infinite, so it must also be finite to be
        // printed; otherwise the cell shows a dash.
        row.minStock = minimum && std::isfinite(*minimum) ? AccPdfNumbers::upTo2(*minimum) : accDash;
        const AccJson *active = accJsonFind(item, "is_active");
        // Only a JSON false makes an item inactive. A missing flag, null, the number 0 or the text
        // "false" all count as active, and the type is checked before the value is read as a
        // boolean.
        row.status = labels(active && active->is_boolean() && !active->get<bool>() ? Label::inactive : Label::active);
        return row;
    }
};

// Created inside buildDocument(), so the fonts are asked for when a document is built, not when
// the program starts.
struct Styles
{
    AccPdfStyle regular8{AccPdfFonts::regular(), 8};
    AccPdfStyle bold8{AccPdfFonts::bold(), 8};
};

// A cell text: an empty one prints as a dash.
QString cellText(const QString &text)
{
    return text.isEmpty() ? accDash : text;
}

// Relies on job() for a search that is either absent or trimmed and not blank. With no rows the
// table has its heading alone and the count reads 0.
AccPdfDocument buildDocument(const QList<RowData> &rows, const Labels &labels, const std::optional<QString> &search,
                             const QString &user, const QString &restaurant)
{
    const Styles styles;
    // An empty filter line makes the frame leave the line out. Its side follows the typed text,
    // but its reading direction follows the label: an Arabic search on an English list stands at
    // the right and still begins with "Search:".
    AccPdfDocument document = accListReportDocument({
        .restaurantName = restaurant,
        .title = labels(Label::title),
        .createdByName = user,
        .userLabel = labels(Label::metaUser),
        .pageLabel = labels(Label::metaPage),
        .filterLine = search ? labels(Label::search) + QStringLiteral(": ") + *search : QString(),
        .filterTag = QStringLiteral("search"),
        .filterAlign = search && AccPdfText::containsArabic(*search) ? AccPdfAlign::right : AccPdfAlign::left,
        .filterDirection = AccPdfText::directionFor(labels(Label::search)),
    });

    using Column = AccPdfColumn;
    // Seven columns; the headings and the cells of each row below follow the same order and must
    // change together with it.
    AccPdfTable table({Column::fitted(22, AccPdfAlign::center), Column::relative(0.9, AccPdfAlign::center),
                       Column::relative(2.0, AccPdfAlign::right), Column::relative(1.0, AccPdfAlign::right),
                       Column::relative(1.0, AccPdfAlign::center), Column::relative(0.7, AccPdfAlign::right),
                       Column::relative(0.7, AccPdfAlign::center)});
    table.setBorder(0.4).setHeaderFill(0xFFE8E8E8).setHeaderPadding(4, 5).setCellPadding(4);
    table.setHeader({labels(Label::colNo), labels(Label::colSku), labels(Label::colName), labels(Label::colUnit),
                     labels(Label::colBarcode), labels(Label::colMinStock), labels(Label::colStatus)},
                    styles.bold8);
    int number = 0;
    for (const RowData &row : rows) {
        // The number is raised before it is printed, so the first row is 1. Numbers are set left
        // to right, while the other cells go through the general text call.
        table.addRow({AccPdfText::ltr(QString::number(++number), styles.regular8),
                      AccPdfText::text(cellText(row.sku), styles.bold8),
                      AccPdfText::text(cellText(row.name), styles.regular8),
                      AccPdfText::text(cellText(row.unit), styles.regular8),
                      AccPdfText::text(cellText(row.barcode), styles.regular8),
                      AccPdfText::ltr(cellText(row.minStock), styles.regular8),
                      AccPdfText::text(cellText(row.status), styles.regular8)});
    }
    document.add(table.setTag(QStringLiteral("items")));
    document.add(AccPdf::gap(10));
    // The count at the right end: "Item count: 12".
    document.add(accListReportSummary({{labels(Label::footerRows), QString::number(rows.size())}}, styles.bold8,
                                      styles.regular8)
                     .tag(QStringLiteral("count")));
    return document;
}

} // namespace

// Does all reading of JSON up front, so the later callback works on texts alone.
AccPreviewJob AccItemsPrinter::job(AccLocale locale, const AccItemsPrintOptions &options, const QString &createdByName,
                                   const QString &restaurantName, const QList<AccJsonObject> &items)
{
    const Labels labels(kLabels, locale);
    QList<RowData> rows;
    for (const AccJsonObject &item : items)
        rows << RowData::from(item, locale, labels);
    // Blank and absent searches become one case here: "  oil " is kept as "oil", while spaces
    // alone leave no search and so no line on the page.
    std::optional<QString> search;
    if (options.search && !options.search->trimmed().isEmpty())
        search = options.search->trimmed();

    // Captured by value, since the preview asks for the document after these locals are gone.
    return accListReportJob(QStringLiteral("items"), labels(Label::title),
                            [rows, labels, search, createdByName, restaurantName] {
                                return buildDocument(rows, labels, search, createdByName, restaurantName);
                            });
}

// Parameters are values so that they live in the coroutine until the preview closes; the widget is
// a plain pointer and is not owned.
QCoro::Task<> AccItemsPrinter::printReport(QWidget *context, AccLocale locale, AccItemsPrintOptions options,
                                           QString createdByName, QString restaurantName, QList<AccJsonObject> items)
{
    co_await AccPreviewJob::open(context, job(locale, options, createdByName, restaurantName, items));
}
