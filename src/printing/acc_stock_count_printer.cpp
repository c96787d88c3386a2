/*
 * Turns the JSON of a stock count into a preview job whose document is built on demand. job() only
 * copies its inputs into a closure. Running that closure calls readSheet, which checks the shapes,
 * applies the filter and gathers a Sheet of values, and then buildDocument, which lays the Sheet
 * out and adds up the lines it was given. The totals therefore cover the printed lines, not the
 * whole count. A malformed count throws while the closure runs, not when the job is made.
 */
#include "printing/acc_stock_count_printer.h"

#include "core/acc_json_coercion.h"
#include "l10n/acc_localized_name.h"
#include "printing/acc_pdf_fonts.h"
#include "printing/acc_pdf_numbers.h"
#include "printing/acc_pdf_table.h"
#include "printing/acc_pdf_text.h"
#include "printing/acc_printer_labels.h"
#include "utils/acc_clock.h"
#include "utils/acc_dates.h"
#include "utils/acc_json_display.h"
#include "utils/acc_number_format.h"

#include <array>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace {

// The position of each enumerator is the position of its words in kLabels. "count" stays last, so
// its value, 38, equals the number of labels before it.
enum class Label {
    title, filterLabel, filterAll, filterPositive, filterNegative, filterNonZero, metaUser, metaPage,
    fieldWarehouse, fieldStatus, fieldCreatedBy, fieldRef, fieldDate, fieldType, typeOpening, typePeriodic,
    statusDraft, statusPosted, colNo, colSku, colName, colSystem, colCounted, colVariance, colFirstPrice,
    colLastPrice, colAvgMonth, colCountedValue, colVarianceValue, footerLines, footerVariance, footerCountedValue,
    footerVarianceValue, summaryPositiveValue, summaryNegativeValue, docCountedValue, iqd, notes, count
};

using Labels = AccPrinterLabels<Label>;

// The entries follow the order of Label and carry no name of their own, so inserting or moving one
// without the other prints wrong words and still compiles. For example, typeOpening has the value
// 14 and is the fifteenth entry here.
const Labels::Table kLabels("stock count", {{
    accPrintedLabel("printed.stockCount.title"),
    accPrintedLabel("printed.stockCount.filterLabel"),
    accScreenLabel("stockCounts.printFilterAll"),
    accScreenLabel("stockCounts.printFilterPositive"),
    accScreenLabel("stockCounts.printFilterNegative"),
    accScreenLabel("stockCounts.printFilterNonZero"),
    AccPrinterWords::user,
    AccPrinterWords::page,
    accScreenLabel("stockCounts.colWarehouse"),
    accScreenLabel("stockCounts.colStatus"),
    accScreenLabel("stockCounts.colCreatedBy"),
    accPrintedLabel("printed.stockCount.fieldRef"),
    accScreenLabel("stockCounts.colDate"),
    accPrintedLabel("printed.stockCount.fieldType"),
    accPrintedLabel("printed.stockCount.typeOpening"),
    accPrintedLabel("printed.stockCount.typePeriodic"),
    accScreenLabel("stockCounts.statusDraft"),
    accScreenLabel("stockCounts.statusPosted"),
    AccPrinterWords::rowNo,
    accScreenLabel("inventory.colSku"),
    AccPrinterWords::itemName,
    accPrintedLabel("printed.stockCount.colSystem"),
    accScreenLabel("stockCounts.colCountedQty"),
    accScreenLabel("stockCounts.colVariance"),
    accPrintedLabel("printed.stockCount.colFirstPrice"),
    accPrintedLabel("printed.stockCount.colLastPrice"),
    accScreenLabel("stockCounts.colAvgMonthPrice"),
    accPrintedLabel("printed.stockCount.colCountedValue"),
    accPrintedLabel("printed.stockCount.colVarianceValue"),
    AccPrinterWords::lineCount,
    accPrintedLabel("printed.stockCount.footerVariance"),
    accScreenLabel("stockCounts.footerCountedValue"),
    accPrintedLabel("printed.stockCount.footerVarianceValue"),
    accPrintedLabel("printed.stockCount.summaryPositiveValue"),
    accPrintedLabel("printed.stockCount.summaryNegativeValue"),
    accPrintedLabel("printed.stockCount.docCountedValue"),
    accScreenLabel("stockCounts.currencyIqd"),
    accScreenLabel("movements.colNotes"),
}});

// Colours are 0xAARRGGBB; the leading FF makes them opaque.
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kGreen = 0xFF008000;
constexpr QRgb kRed = 0xFFC00000;

// One printed line.
struct LineData
{
    // An empty text counts as given here and becomes a dash only when the table row is built.
    QString sku;
    QString name;
    double systemQty = 0;
    double countedQty = 0;
    double variance = 0;
    // The prices stay optional so that an unknown price prints as a dash while a price of 0 prints
    // as a number. The quantities and values default to 0 because the totals add them up.
    std::optional<double> firstPrice;
    std::optional<double> lastPrice;
    std::optional<double> avgMonthPrice;
    double countedValue = 0;
    double varianceValue = 0;
};

// A number of the count: absent or unreadable is 0 (quantities, values).
double asQty(const AccJson &object, const char *key)
{
    // Falling back to 0 lets buildDocument add up every line without testing for a missing figure.
    return asDouble(object, key).value_or(0);
}

// A price of the count: absent or unreadable stays absent.
std::optional<double> asOptional(const AccJson &object, const char *key)
{
    // No fallback here: fmtMoney turns the absent value into a dash.
    return asDouble(object, key);
}

// The object under `key`, none when absent or null; a value that is not an
// object makes the sheet fail.
const AccJson *objectAt(const AccJson &parent, const char *key)
{
    // The pointer returned refers to a value inside the parent, so it is usable only while the
    // parent lives.
    const AccJson *value = accJsonFind(parent, key);
    if (!value || value->is_null())
        return nullptr;
    // A text or a number where an object belongs is an error in the answer. Treating it as absent
    // would print dashes and hide the error.
    if (!value->is_object())
        throw std::runtime_error(std::string("stock count: \"") + key + "\" is not an object");
    return value;
}

// Reads one entry of "lines" into plain values. A missing part is replaced by dashes or zeros,
// while a part of the wrong type throws and so fails the whole sheet.
LineData lineFrom(const AccJson &line, AccLocale locale)
{
    // Checked first because the lookups below expect an object.
    if (!line.is_object())
        throw std::runtime_error("stock count: a line is not an object");
    LineData data;
    if (const AccJson *item = objectAt(line, "item")) {
        data.sku = asString(*item, "sku").value_or(accDash);
        // objectAt has already established that the item is an object, which is what dereferencing
        // the result of asMap relies on.
        data.name = AccLocalizedName::resolve(*asMap(*item), locale);
    } else {
        data.sku = accDash;
        data.name = accDash;
    }
    data.systemQty = asQty(line, "system_qty");
    data.countedQty = asQty(line, "counted_qty");
    // Not recomputed from the two quantities: a line with 10 in the system and 8 counted but no
    // "variance" gets 0, not -2. Such a line then prints only under the filter that keeps all
    // lines.
    data.variance = asQty(line, "variance");
    // Without pricing the three prices stay absent and print as dashes, while both values stay 0
    // and add nothing to the totals.
    if (const AccJson *pricing = objectAt(line, "pricing")) {
        data.firstPrice = asOptional(*pricing, "first_purchase_price");
        data.lastPrice = asOptional(*pricing, "last_purchase_price");
        data.avgMonthPrice = asOptional(*pricing, "avg_purchase_price_month");
        data.countedValue = asQty(*pricing, "counted_value");
        data.varianceValue = asQty(*pricing, "variance_value");
    }
    return data;
}

// The colour of a variance or a variance value: none (black) below 0.0001.
QRgb varianceColor(double value)
{
    // The absolute value makes the band symmetric: 0.00005 and -0.00005 are both black, so
    // rounding noise is not shown as a gain or a loss.
    if (std::abs(value) < kAccStockCountVarianceTolerance)
        return kBlack;
    return value > 0 ? kGreen : kRed;
}

// The quantity cells and the total variance chip share this format, so a total reads like the
// figures above it.
QString fmtQty(double value)
{
    return AccPdfNumbers::upTo2(value);
}

// A dash stands for an absent amount and also for an infinite or NaN one, so a sum that overflows
// does not print as digits. Plain doubles convert to the optional, which lets the totals use the
// same function.
QString fmtMoney(std::optional<double> value)
{
    return value && std::isfinite(*value) ? AccPdfNumbers::whole(*value) : accDash;
}

// "all" leaves the switch and shares the last return with any value outside the enumerators. There
// is no default case, so a compiler can warn when a new filter has no words.
QString filterLabel(AccStockCountPrintFilter filter, const Labels &labels)
{
    switch (filter) {
    case AccStockCountPrintFilter::positive: return labels(Label::filterPositive);
    case AccStockCountPrintFilter::negative: return labels(Label::filterNegative);
    case AccStockCountPrintFilter::nonZero: return labels(Label::filterNonZero);
    case AccStockCountPrintFilter::all: break;
    }
    return labels(Label::filterAll);
}

// The names give the weight and the size, 75 standing for 7.5. The fonts are fetched when an
// instance is made, which happens once per document.
struct Styles
{
    AccPdfStyle regular7{AccPdfFonts::regular(), 7};
    AccPdfStyle regular75{AccPdfFonts::regular(), 7.5};
    AccPdfStyle bold75{AccPdfFonts::bold(), 7.5};
    AccPdfStyle bold10{AccPdfFonts::bold(), 10};
    AccPdfStyle bold12{AccPdfFonts::bold(), 12};
};

// Everything the sheet shows, read from the count once.
struct Sheet
{
    // Already in capitals and never empty: readSheet puts in a default for a blank name.
    QString brand;
    QString user;
    QString filter;
    // Pairs of label and value, printed from top to bottom in list order.
    QList<std::pair<QString, QString>> leftFields;
    QList<std::pair<QString, QString>> rightFields;
    // Only the lines the filter kept, in the order of the count.
    QList<LineData> lines;
    // The outer optional tells whether there was a summary at all, the inner one whether its total
    // could be read. No summary means no chip; a summary without a readable total means a chip
    // with a dash.
    std::optional<std::optional<double>> documentValue; // present with a summary
    QString notes;
};

// Does all the reading and checking before any layout starts, so buildDocument needs no JSON.
// Throws std::runtime_error for a part of the wrong type.
Sheet readSheet(const AccJsonObject &countObject, AccStockCountPrintFilter filter, const Labels &labels,
                AccLocale locale, const std::optional<QString> &createdByName, const QString &restaurantName)
{
    // objectAt takes an AccJson, hence this wrapped copy. The pointers below refer into it and
    // must not leave the function; the Sheet holds values only.
    const AccJson count(countObject);
    Sheet sheet;
    const AccJson *warehouse = objectAt(count, "warehouse");
    const AccJson *summary = objectAt(count, "summary");
    const AccJson *lines = accJsonFind(count, "lines");
    // An absent or null list gives an empty table with zero totals. Any other value that is not a
    // list fails here.
    if (lines && !lines->is_null() && !lines->is_array())
        throw std::runtime_error("stock count: \"lines\" is not a list");

    // The name given by the caller goes into the page header. The count's own "created_by_name" is
    // a separate value and goes into the info grid below.
    const QString user = createdByName.value_or(QString()).trimmed();
    sheet.user = user.isEmpty() ? accDash : user;
    const QString brand = restaurantName.trimmed();
    sheet.brand = brand.isEmpty() ? QStringLiteral("KORVANE") : brand.toUpper();
    sheet.filter = filterLabel(filter, labels);

    // As the screens name it: "CODE — name", the name in the document's language.
    const QString warehouseText = warehouse ? accReferenceText(warehouse->get_ref<const AccJsonObject &>(), locale)
                                            : accDash;
    const AccJson *date = accJsonFind(count, "count_date");
    // Both codes have a fallback: any status but "posted", even a missing one, prints as draft,
    // and any type but "opening" prints as periodic.
    const QString type = asString(count, "count_type").value_or(QString());
    const QString status = asString(count, "status").value_or(QString());
    sheet.leftFields = {
        {labels(Label::fieldWarehouse), warehouseText},
        {labels(Label::fieldStatus), labels(status == u"posted" ? Label::statusPosted : Label::statusDraft)},
        {labels(Label::fieldCreatedBy), asString(count, "created_by_name").value_or(accDash)}};
    sheet.rightFields = {
        {labels(Label::fieldRef), asString(count, "reference_no").value_or(accDash)},
        {labels(Label::fieldDate), date ? formatApiDateOnly(*date) : accDash},
        {labels(Label::fieldType), labels(type == u"opening" ? Label::typeOpening : Label::typePeriodic)}};

    // Each line is read before the filter sees it, so a malformed line fails the sheet even if its
    // variance would have left it out.
    if (lines && lines->is_array()) {
        for (const AccJson &line : *lines) {
            LineData data = lineFrom(line, locale);
            if (accStockCountPrintFilterKeeps(filter, data.variance))
                sheet.lines << std::move(data);
        }
    }
    // Assigning an absent total still engages the outer optional, which is how buildDocument
    // learns that a summary was there.
    if (summary)
        sheet.documentValue = asOptional(*summary, "total_counted_value");
    // The trimmed text only decides whether there are notes. Notes that are not blank keep their
    // own spacing as sent.
    sheet.notes = asString(count, "notes").value_or(QString()).trimmed().isEmpty()
                      ? QString()
                      : asString(count, "notes").value_or(QString());
    return sheet;
}

// One column of the info grid, laid out left to right: each value, 6 points,
// then its label and ":" at the column's right edge.
AccPdfElement infoColumn(const QList<std::pair<QString, QString>> &fields, const Styles &styles)
{
    QList<AccPdfElement> rows;
    for (const auto &[label, raw] : fields) {
        // Blank values are replaced here as well, because a key that is present with an empty text
        // passes the fallbacks of readSheet.
        const QString value = raw.trimmed().isEmpty() ? accDash : raw.trimmed();
        // A reference or a date is forced left to right, since the page's right-to-left direction
        // could otherwise reorder its parts around the hyphens.
        const AccPdfElement valueText =
            AccPdfText::containsArabic(value) ? AccPdfText::text(value, styles.regular75, AccPdfAlign::right)
                                              : AccPdfText::ltr(value, styles.regular75, AccPdfAlign::right);
        rows << AccPdf::row({AccPdf::box(valueText).expanded(), AccPdf::gap(6),
                             AccPdfText::text(label + QStringLiteral(":"), styles.bold75)});
    }
    return AccPdf::column(rows, 5);
}

// A summary chip: "label: value" (and the currency after a money value),
// read in the label's direction; the figure stays left to right, so a minus
// stays in front of its number in Arabic too. 8 points of space at its left.
AccPdfElement chip(const QString &label, const QString &value, const AccPdfStyle &style, int index,
                   const QString &currency = QString())
{
    // The colon reads in the label's direction too, so it stands against the
    // label with the blank before the value ("ارزش سند: 45,625").
    const Qt::LayoutDirection direction = AccPdfText::directionFor(label);
    // Label, colon and value are separate texts because each needs its own direction. Joined into
    // one string, the minus of a figure could move to its other side.
    QList<AccPdfElement> parts{AccPdfText::text(label, style),
                               AccPdfText::text(QStringLiteral(": "), style, std::nullopt, direction),
                               AccPdfText::ltr(value, style)};
    if (!currency.isEmpty())
        parts << AccPdfText::text(QStringLiteral(" ") + currency, style);
    // The outer row is fixed left to right so that the gap stays at the left whichever way the
    // inner row reads.
    return AccPdf::row({AccPdf::gap(8), AccPdf::row(parts).direction(direction)})
        .direction(Qt::LeftToRight)
        .tag(QStringLiteral("chip%1").arg(index));
}

// Lays out a Sheet that has already been read. The column widths, the headings and the cells of a
// row are three parallel lists of eleven entries; a new column needs a place at the same position
// in each.
AccPdfDocument buildDocument(const Sheet &sheet, const Labels &labels)
{
    const Styles styles;
    // The clock is read once, so the date and the time belong together even at midnight and each
    // page header shows the same moment.
    const QDateTime now = AccClock::now();
    const QString date = now.toString(QStringLiteral("yyyy-MM-dd"));
    const QString time = now.toString(QStringLiteral("HH:mm:ss"));

    // QMarginsF takes left, top, right, bottom: the foot has 22 points, the head 18.
    AccPdfDocument document(AccPdfPageFormat::a4Landscape(QMarginsF(24, 18, 24, 22)));
    document.setDirection(Qt::RightToLeft);
    document.setTitle(labels(Label::title));
    // Captures by value because the document keeps this closure and is returned, whereas the sheet
    // passed in is a temporary of the job's closure. The page numbers are not needed here.
    document.setHeader([=](int, int) {
        // Expanded so that it takes the free width and pushes the time and the user to the
        // opposite edge.
        const AccPdfElement start =
            AccPdf::column({AccPdfText::text(sheet.brand, styles.bold10), AccPdf::gap(4),
                            AccPdfText::text(labels(Label::title), styles.bold12), AccPdf::gap(2),
                            AccPdfText::text(labels(Label::filterLabel) + QStringLiteral(": ") + sheet.filter,
                                             styles.regular7)
                                .tag(QStringLiteral("filter"))})
                .crossAlign(AccPdfAlign::start)
                .expanded();
        const AccPdfElement end =
            AccPdf::column({AccPdfText::ltr(date + QStringLiteral("  ") + time, styles.regular7, AccPdfAlign::left),
                            AccPdfText::labelValueInline(labels(Label::metaUser), styles.regular7, sheet.user)})
                .crossAlign(AccPdfAlign::left);
        return AccPdf::column({AccPdf::row({start, end}).crossAlign(AccPdfAlign::top), AccPdf::gap(10),
                               AccPdf::rule(0.5, kBlack, 16), AccPdf::gap(8)});
    });
    document.setFooter([=](int page, int pages) {
        return AccPdf::column({AccPdf::gap(6),
                               AccPdfText::text(labels(Label::metaPage) + QStringLiteral(" ") + QString::number(page)
                                                    + QStringLiteral(" / ") + QString::number(pages),
                                                styles.regular7, AccPdfAlign::center)});
    });

    // The info grid: warehouse, status and author at the left; reference,
    // date and type at the right.
    document.add(AccPdf::row({infoColumn(sheet.leftFields, styles).expanded(), AccPdf::gap(36),
                              infoColumn(sheet.rightFields, styles).expanded()})
                     .crossAlign(AccPdfAlign::top)
                     .direction(Qt::LeftToRight)
                     .tag(QStringLiteral("info")));
    document.add(AccPdf::gap(10));

    using Column = AccPdfColumn;
    // The number column has a fixed 18 and the others divide the rest by weight. The weights add
    // up to 6.75, so the name, with 1.2, gets about 18 % of that rest.
    AccPdfTable table({Column::fitted(18, AccPdfAlign::center), Column::relative(0.7, AccPdfAlign::center),
                       Column::relative(1.2, AccPdfAlign::right), Column::relative(0.55, AccPdfAlign::right),
                       Column::relative(0.55, AccPdfAlign::right), Column::relative(0.55, AccPdfAlign::right),
                       Column::relative(0.6, AccPdfAlign::right), Column::relative(0.6, AccPdfAlign::right),
                       Column::relative(0.6, AccPdfAlign::right), Column::relative(0.7, AccPdfAlign::right),
                       Column::relative(0.7, AccPdfAlign::right)});
    table.setBorder(0.35).setHeaderFill(0xFFE8E8E8).setHeaderPadding(3, 4).setCellPadding(3);
    table.setHeader({labels(Label::colNo), labels(Label::colSku), labels(Label::colName), labels(Label::colSystem),
                     labels(Label::colCounted), labels(Label::colVariance), labels(Label::colFirstPrice),
                     labels(Label::colLastPrice), labels(Label::colAvgMonth), labels(Label::colCountedValue),
                     labels(Label::colVarianceValue)},
                    styles.bold75);
    // Covers texts that were sent but are empty; missing ones already hold a dash from lineFrom.
    const auto cell = [](const QString &text) { return text.isEmpty() ? accDash : text; };
    double totalVariance = 0;
    double totalCounted = 0;
    double totalVarianceValue = 0;
    double positive = 0;
    double negative = 0;
    int number = 0;
    // One pass both adds up the totals and writes the rows, so the chips below agree with the rows
    // above them.
    for (const LineData &line : sheet.lines) {
        totalVariance += line.variance;
        totalCounted += line.countedValue;
        totalVarianceValue += line.varianceValue;
        // Gains and losses are also kept apart: values of 500, -200 and 0 give a total of 300, a
        // positive sum of 500 and a negative sum of -200. The 0 goes to neither.
        if (line.varianceValue > 0)
            positive += line.varianceValue;
        else if (line.varianceValue < 0)
            negative += line.varianceValue;
        // Numbers are given after filtering, so they run from 1 without gaps and need not match a
        // line's position in the count.
        table.addRow({AccPdfText::ltr(QString::number(++number), styles.regular75),
                      AccPdfText::ltr(cell(line.sku), styles.regular75),
                      AccPdfText::text(cell(line.name), styles.regular75),
                      AccPdfText::ltr(fmtQty(line.systemQty), styles.regular75),
                      AccPdfText::ltr(fmtQty(line.countedQty), styles.bold75),
                      AccPdfText::ltr(fmtQty(line.variance), styles.bold75.withColour(varianceColor(line.variance))),
                      AccPdfText::ltr(fmtMoney(line.firstPrice), styles.regular75),
                      AccPdfText::ltr(fmtMoney(line.lastPrice), styles.regular75),
                      AccPdfText::ltr(fmtMoney(line.avgMonthPrice), styles.regular75),
                      AccPdfText::ltr(fmtMoney(line.countedValue), styles.bold75),
                      AccPdfText::ltr(fmtMoney(line.varianceValue),
                                      styles.regular75.withColour(varianceColor(line.varianceValue)))});
    }
    document.add(table.setTag(QStringLiteral("lines")));
    document.add(AccPdf::gap(8));

    const QString iqd = labels(Label::iqd);
    // The total variance is a net figure: lines of 5 and -5 give 0 in black although both rows are
    // coloured. The positive and negative sums have fixed colours, even at 0.
    QList<AccPdfElement> chips{
        chip(labels(Label::footerLines), QString::number(sheet.lines.size()), styles.bold75, 1),
        chip(labels(Label::footerVariance), fmtQty(totalVariance), styles.bold75.withColour(varianceColor(totalVariance)),
             2),
        chip(labels(Label::footerCountedValue), fmtMoney(totalCounted), styles.bold75, 3, iqd),
        chip(labels(Label::footerVarianceValue), fmtMoney(totalVarianceValue),
             styles.bold75.withColour(varianceColor(totalVarianceValue)), 4, iqd),
        chip(labels(Label::summaryPositiveValue), fmtMoney(positive), styles.bold75.withColour(kGreen), 5, iqd),
        chip(labels(Label::summaryNegativeValue), fmtMoney(negative), styles.bold75.withColour(kRed), 6, iqd)};
    // Tests the outer optional only; the inner one goes to fmtMoney, which prints a dash when it
    // is empty. This figure covers the whole count as sent, so under a filter it can differ from
    // the counted value in chip 3.
    if (sheet.documentValue)
        chips << chip(labels(Label::docCountedValue), fmtMoney(*sheet.documentValue), styles.bold75, 7, iqd);
    document.add(AccPdf::wrap(chips, 4, 4).mainAlign(AccPdfAlign::left).tag(QStringLiteral("chips")));
    // readSheet empties notes that are blank, so this test also leaves out the heading and the
    // gap.
    if (!sheet.notes.isEmpty()) {
        document.add(AccPdf::gap(8));
        document.add(AccPdfText::text(labels(Label::notes) + QStringLiteral(": ") + sheet.notes, styles.regular75)
                         .tag(QStringLiteral("notes")));
    }
    return document;
}

} // namespace

// Reads just the reference and the title at once, which the preview needs for its name; the rest
// of the count is first examined when the document is built.
AccPreviewJob AccStockCountPrinter::job(const AccJsonObject &count, AccStockCountPrintFilter filter, AccLocale locale,
                                        const std::optional<QString> &createdByName, const QString &restaurantName)
{
    const Labels labels(kLabels, locale);
    const std::optional<QString> reference = asString(count, "reference_no");
    AccPreviewJob job;
    job.name = reference ? *reference : QStringLiteral("stock-count");
    job.title = labels(Label::title);
    job.landscape = true;
    // Copies everything, so the closure can run after the caller's objects are gone. Each run
    // reads the copied count and the clock afresh, so a rebuilt document carries a new time of
    // printing.
    job.document = [count, filter, locale, createdByName, restaurantName, labels] {
        return buildDocument(readSheet(count, filter, labels, locale, createdByName, restaurantName), labels);
    };
    return job;
}

// The objects are taken by value because a coroutine keeps its parameters across a suspension only
// as copies; references could dangle. The context stays a plain pointer and is not owned here.
QCoro::Task<> AccStockCountPrinter::printCount(QWidget *context, AccJsonObject count, AccStockCountPrintFilter filter,
                                               AccLocale locale, std::optional<QString> createdByName,
                                               QString restaurantName)
{
    co_await AccPreviewJob::open(context, job(count, filter, locale, createdByName, restaurantName));
}
