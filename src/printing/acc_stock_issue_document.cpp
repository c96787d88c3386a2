/*
 * Prints a stock issue in two stages joined by AccStockIssuePrint. accStockIssuePrint reads the
 * JSON and, instead of throwing, notes the first fault it meets. accStockIssueJob packs that
 * reading with a form, which supplies the title, the job name, extra entries and the table's
 * columns. When the job's document is built, dataOf throws the noted fault or adds up the lines,
 * and buildDocument lays out the page. Estimate marks travel with the figures from the JSON to the
 * cells and the total.
 */
#include "printing/acc_stock_issue_document.h"

#include "core/acc_json_coercion.h"
#include "core/acc_transport_exception.h"
#include "l10n/acc_locale.h"
#include "l10n/acc_localized_name.h"
#include "printing/acc_pdf_document.h"
#include "printing/acc_pdf_element.h"
#include "printing/acc_pdf_fonts.h"
#include "printing/acc_pdf_numbers.h"
#include "printing/acc_pdf_style.h"
#include "printing/acc_pdf_table.h"
#include "printing/acc_pdf_text.h"
#include "utils/acc_clock.h"
#include "utils/acc_dates.h"
#include "utils/acc_number_format.h"

#include <QDateTime>
#include <QList>
#include <QMarginsF>
#include <QStringList>

#include <array>
#include <string>
#include <utility>

namespace {

using Label = AccStockIssueLabel;
using Labels = AccStockIssueLabels;

// No entry names its label, so the order here has to follow the AccStockIssueLabel enumerators. An
// entry out of place prints wrong words and still compiles.
const Labels::Table kLabels("stock issue", {{
    AccPrinterWords::user,
    AccPrinterWords::page,
    accScreenLabel("stockCounts.colWarehouse"),
    accScreenLabel("stockCounts.colDate"),
    accScreenLabel("stockCounts.colStatus"),
    accScreenLabel("stockCounts.colCreatedBy"),
    accScreenLabel("stockCounts.statusDraft"),
    accScreenLabel("stockCounts.statusPosted"),
    AccPrinterWords::rowNo,
    accScreenLabel("inventory.colSku"),
    AccPrinterWords::itemName,
    accScreenLabel("transfers.colQty"),
    accScreenLabel("movements.colLineValue"),
    AccPrinterWords::lineCount,
    accScreenLabel("transfers.footerTotalQty"),
    accScreenLabel("manufacturingIssue.totalValue"),
    accScreenLabel("stockCounts.currencyIqd"),
    accScreenLabel("movements.colNotes"),
    accScreenLabel("manufacturingIssue.estimateNote"),
}});

// Before a figure the form estimated.
const QString kEstimateMark = QStringLiteral("\u2248 ");

constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kHeadingGrey = 0xFFE8E8E8;
// The number column's width, in points.
constexpr qreal kNumberWidth = 22;

// One instance is made per document and copied into the header and footer closures, which
// therefore do not depend on the builder's locals.
struct Styles
{
    AccPdfStyle regular7{AccPdfFonts::regular(), 7};
    AccPdfStyle regular8{AccPdfFonts::regular(), 8};
    AccPdfStyle bold8{AccPdfFonts::bold(), 8};
    AccPdfStyle bold10{AccPdfFonts::bold(), 10};
    AccPdfStyle bold12{AccPdfFonts::bold(), 12};
};

using LineData = AccStockIssuePrintLine;

// What the document prints, read from the issue.
struct IssueData
{
    // The texts are ready to print apart from blanks, which valueText turns into dashes.
    QString warehouse;
    QString date;
    QString status;
    QString createdBy;
    QString notes;
    QList<LineData> lines;
    // Added up from the lines in dataOf, whereas totalValue is taken over from the reading and may
    // be a total the issue itself states.
    double totalQty = 0;
    double totalValue = 0;
    bool totalEstimated = false;
    // A figure of the document is an estimate: the mark is explained.
    bool estimates = false;
};

// Whether the figure under `key` of `object` is marked as an estimate.
bool estimatedAt(const AccJsonObject &object, const char *key)
{
    // Only a JSON true counts: a missing mark, a 1 or the text "true" leaves the figure unmarked.
    // For "unit_valuation" the key looked up is "unit_valuation_estimated".
    const AccJson *mark = accJsonFind(object, accEstimatedKey(key));
    return mark && mark->is_boolean() && mark->get<bool>();
}

// The reading's fault: the first that stands.
void noteFault(AccStockIssuePrint &issue, const QString &fault)
{
    // The opening words are added here, so callers pass only the end of the sentence. Later faults
    // are dropped because dataOf throws a single message.
    if (issue.fault.isEmpty())
        issue.fault = QStringLiteral("The issue cannot be printed: ") + fault;
}

// A line's worth: its "line_value", else its quantity times its valuation.
double lineWorth(const AccJsonObject &line)
{
    // A quantity of 3 at a valuation of 250 is worth 750, and a missing factor makes it 0. A
    // stated "line_value" wins even when it is 0.
    return asDouble(line, "line_value")
        .value_or(asDouble(line, "qty").value_or(0) * asDouble(line, "unit_valuation").value_or(0));
}

// Reads one line into printable values. It reports no fault itself: what cannot be read becomes a
// dash, a zero or an absent figure.
LineData lineFrom(const AccJsonObject &line)
{
    LineData data;
    // Passes through a double, which holds whole numbers exactly up to 2^53; a missing id becomes
    // 0.
    data.itemId = qint64(asDouble(line, "item_id").value_or(0));
    data.sku = asString(line, "sku").value_or(accDash);
    data.name = asString(line, "name").value_or(accDash);
    // The system and counted quantities stay absent when missing, so their cells show a dash
    // instead of a 0 nobody counted.
    data.systemQty = asDouble(line, "system_qty");
    data.countedQty = asDouble(line, "counted_qty");
    data.qty = asDouble(line, "qty").value_or(0);
    const double valuation = asDouble(line, "unit_valuation").value_or(0);
    // A valuation of 0 or less counts as none and prints as a dash.
    if (valuation > 0)
        data.unitValuation = valuation;
    data.value = lineWorth(line);
    // Without a valuation there is nothing to mark. This one flag also marks the line's value in
    // cellOf, although it is read from the valuation alone.
    data.estimated = data.unitValuation && estimatedAt(line, "unit_valuation");
    return data;
}

// Turns the reading into what the page shows, in the language of the labels.
IssueData dataOf(const AccStockIssuePrint &issue, const Labels &labels)
{
    // Comes first so that a reading with a fault yields no partial document. It runs while the
    // document is being built, so the failure surfaces there and not when the job is made.
    if (!issue.fault.isEmpty())
        throw AccFormatException(issue.fault);
    IssueData data;
    data.warehouse = issue.warehouse;
    data.date = issue.date;
    data.status = labels(issue.posted ? Label::statusPosted : Label::statusDraft);
    data.createdBy = issue.createdBy;
    data.notes = issue.notes.trimmed();
    data.lines = issue.lines;
    // One estimated line is enough to set the flag for the explaining note.
    for (const LineData &line : issue.lines) {
        data.totalQty += line.qty;
        data.estimates = data.estimates || line.estimated;
    }
    // Not added up again here: accStockIssueValue has already chosen between the stated total and
    // the sum of the lines.
    data.totalValue = issue.totalValue;
    data.totalEstimated = issue.totalEstimated;
    data.estimates = data.estimates || data.totalEstimated;
    return data;
}

QString fmtQty(double value)
{
    return AccPdfNumbers::upTo2(value);
}

// An absent amount is a bare dash, even when marked as an estimate, since the mark belongs to a
// figure.
QString fmtMoney(std::optional<double> value, bool estimated = false)
{
    if (!value)
        return accDash;
    return (estimated ? kEstimateMark : QString()) + AccPdfNumbers::whole(*value);
}

// A text of the body: "—" when blank, Arabic script in its own direction,
// anything else left to right.
AccPdfElement valueText(const QString &text, const AccPdfStyle &style, AccPdfAlign align)
{
    // Trimming comes before the script test and the output, so stray blanks do not shift the text
    // from its edge.
    const QString shown = text.trimmed().isEmpty() ? accDash : text.trimmed();
    return AccPdfText::containsArabic(shown) ? AccPdfText::text(shown, style, align)
                                             : AccPdfText::ltr(shown, style, align);
}

// "Label: value" read in the label's language: the label and its colon, a
// space, then the value; from the right edge for a label in Arabic script,
// from the left otherwise. A flexible value takes the rest of the width.
AccPdfElement labelValue(const QString &label, const AccPdfStyle &labelStyle, const AccPdfElement &value,
                         qreal space)
{
    // The direction set on the row decides the side of the label, so the same list of parts serves
    // both kinds of languages.
    return AccPdf::row({AccPdfText::text(label + QStringLiteral(":"), labelStyle), AccPdf::gap(space), value})
        .direction(AccPdfText::directionFor(label));
}

// The width of a blank in a style, near enough for the fonts of the documents.
qreal blank(const AccPdfStyle &style)
{
    // Scales with the type size: 2.24 points at size 8, 1.96 at size 7.
    return style.size * 0.28;
}

// The entries one under another, each label with its value, at the edge
// where the labels' language begins.
AccPdfElement infoGrid(const QList<AccStockIssueEntry> &entries, const Styles &styles)
{
    QList<AccPdfElement> rows;
    for (const auto &[label, value] : entries) {
        // The value is aligned to the side where its label stands. Its box takes the whole
        // remaining width, so with the other alignment a short value would end up at the far edge,
        // away from its label.
        const AccPdfAlign start = AccPdfText::containsArabic(label) ? AccPdfAlign::right : AccPdfAlign::left;
        rows << labelValue(label, styles.bold8, AccPdf::box(valueText(value, styles.regular8, start)).expanded(), 6)
                    .padding(QMarginsF(0, 0, 0, 6));
    }
    return AccPdf::column(rows).tag(QStringLiteral("info"));
}

// Chooses the content by the kind of the cell, not by its position, so a form can list its columns
// in whatever order and selection it needs.
AccPdfElement cellOf(const LineData &line, int number, AccStockIssueCell cell, const Styles &styles)
{
    // The issued quantity is a plain number and arrives here as a present value, so it prints as a
    // figure even at 0. Only the two optional quantities can become a dash.
    const auto quantity = [&](std::optional<double> value, const AccPdfStyle &style) {
        return AccPdfText::ltr(value ? fmtQty(*value) : accDash, style, AccPdfAlign::right);
    };
    switch (cell) {
    case AccStockIssueCell::number:
        return AccPdfText::ltr(QString::number(number), styles.regular8, AccPdfAlign::center);
    case AccStockIssueCell::sku:
        return AccPdfText::ltr(line.sku.trimmed().isEmpty() ? accDash : line.sku, styles.regular8, AccPdfAlign::center);
    case AccStockIssueCell::name:
        return AccPdfText::text(line.name.trimmed().isEmpty() ? accDash : line.name, styles.regular8, AccPdfAlign::right);
    case AccStockIssueCell::systemQty:
        return quantity(line.systemQty, styles.regular8);
    case AccStockIssueCell::countedQty:
        return quantity(line.countedQty, styles.regular8);
    case AccStockIssueCell::qty:
        return quantity(line.qty, styles.bold8);
    case AccStockIssueCell::unitValuation:
        return AccPdfText::ltr(fmtMoney(line.unitValuation, line.estimated), styles.regular8, AccPdfAlign::right);
    case AccStockIssueCell::value:
        // A worth that is not above 0 prints as a dash, and the dash carries no estimate mark.
        return AccPdfText::ltr(fmtMoney(line.value > 0 ? std::optional(line.value) : std::nullopt, line.estimated),
                               styles.bold8, AccPdfAlign::right);
    }
    // Reached only for a value that no case names; the cell then stays empty.
    return AccPdfElement();
}

// One table over the whole width, its columns from the left edge in every
// language; the heading row stands once, at its top.
AccPdfElement linesTable(const QList<LineData> &lines, const QList<AccStockIssueColumn> &columns,
                         const Styles &styles)
{
    // Widths and headings come from the same pass over the columns, and the cells below follow the
    // same list, so the three cannot get out of step.
    QList<AccPdfColumn> widths;
    QStringList headings;
    for (const AccStockIssueColumn &column : columns) {
        // The number column has its fixed width, and a flex given for it is ignored.
        widths << (column.cell == AccStockIssueCell::number ? AccPdfColumn::fitted(kNumberWidth)
                                                            : AccPdfColumn::relative(column.flex));
        headings << column.heading;
    }
    AccPdfTable table(widths);
    table.setBorder(0.4, kBlack).setHeaderFill(kHeadingGrey).setHeaderPadding(4, 5).setCellPadding(4);
    table.setHeader(headings, styles.bold8);
    int number = 0;
    for (const LineData &line : lines) {
        // Numbers start at 1 and follow the order of the lines in the issue.
        ++number;
        QList<AccPdfCell> cells;
        for (const AccStockIssueColumn &column : columns)
            cells << cellOf(line, number, column.cell, styles);
        table.addRow(cells);
    }
    return table.setTag(QStringLiteral("lines"));
}

// At the left edge, read from the right: the line count, the total quantity
// and the total value in dinars.
AccPdfElement totalsLine(const IssueData &data, const Labels &labels, const Styles &styles)
{
    // The figures are in regular type; the bold style below is for the labels.
    const AccPdfStyle &style = styles.regular8;
    const QString iqd = labels(Label::iqd);
    // Taken from the label so that the currency follows the amount in reading order: to its left
    // for Arabic script, to its right otherwise.
    const Qt::LayoutDirection direction = AccPdfText::directionFor(labels(Label::footerTotalValue));
    const AccPdfElement money = AccPdf::row({AccPdfText::ltr(fmtMoney(data.totalValue, data.totalEstimated), style),
                                             AccPdf::gap(blank(style)), AccPdfText::text(iqd, style)})
                                    .direction(direction);
    const qreal space = blank(styles.bold8);
    // The spacer takes the free width at the start of the row, which is the right side in a
    // right-to-left document, and so pushes the totals to the left edge.
    return AccPdf::row({AccPdf::spacer(),
                        labelValue(labels(Label::footerLines), styles.bold8,
                                   AccPdfText::ltr(QString::number(data.lines.size()), style), space),
                        AccPdf::gap(16),
                        labelValue(labels(Label::footerTotalQty), styles.bold8,
                                   AccPdfText::ltr(fmtQty(data.totalQty), style), space),
                        AccPdf::gap(16), labelValue(labels(Label::footerTotalValue), styles.bold8, money, space)})
        .tag(QStringLiteral("totals"));
}

// Puts the page together from top to bottom: entries, lines, totals, then the note on estimates
// and the notes when there are such. The form and the data are only read.
AccPdfDocument buildDocument(const AccStockIssueForm &form, const IssueData &data, const Labels &labels,
                             const QString &user, const QString &brand)
{
    const Styles styles;
    // One reading of the clock: every page's header shows the same moment.
    const QDateTime now = AccClock::now();
    const QString printedAt =
        now.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("  ") + now.toString(QStringLiteral("HH:mm:ss"));

    AccPdfDocument document(AccPdfPageFormat::a4Portrait(QMarginsF(28, 20, 28, 24)));
    document.setDirection(Qt::RightToLeft);
    document.setTitle(form.title);
    // Looked up before the header is set, so that the closure copies one text and not the labels.
    const QString userLabel = labels(Label::metaUser);
    // Captures copies, because the document is returned with this closure and the arguments may be
    // gone when a page is drawn.
    document.setHeader([=](int, int) {
        // Expanded to take the free width, which keeps the time and the user at the left edge.
        const AccPdfElement brandAndTitle =
            AccPdf::column({AccPdfText::text(brand, styles.bold10, AccPdfAlign::right), AccPdf::gap(4),
                            AccPdfText::text(form.title, styles.bold12, AccPdfAlign::right)})
                .crossAlign(AccPdfAlign::right)
                .expanded();
        const AccPdfElement meta =
            AccPdf::column({AccPdfText::ltr(printedAt, styles.regular7, AccPdfAlign::left),
                            labelValue(userLabel, styles.regular7, valueText(user, styles.regular7, AccPdfAlign::left),
                                       blank(styles.regular7))
                                .tag(QStringLiteral("user"))})
                .crossAlign(AccPdfAlign::left);
        return AccPdf::column({AccPdf::row({brandAndTitle, meta}).crossAlign(AccPdfAlign::top), AccPdf::gap(10),
                               AccPdf::rule(0.5, kBlack, 16), AccPdf::gap(8)});
    });
    const QString pageLabel = labels(Label::metaPage);
    // The total of pages is passed in with the page, so the text reads like "2 / 5" after the
    // label.
    document.setFooter([=](int page, int pages) {
        const QString text = pageLabel + QStringLiteral(" ") + QString::number(page) + QStringLiteral(" / ")
                             + QString::number(pages);
        return AccPdf::column({AccPdf::gap(6), AccPdfText::text(text, styles.regular7, AccPdfAlign::center)});
    });

    // The form's own entries stand between the date and the status, in the form's order;
    // warehouse, date, status and author are common to all forms.
    QList<AccStockIssueEntry> entries{{labels(Label::fieldWarehouse), data.warehouse},
                                      {labels(Label::fieldDate), data.date}};
    entries << form.entries;
    entries << AccStockIssueEntry{labels(Label::fieldStatus), data.status}
            << AccStockIssueEntry{labels(Label::fieldCreatedBy), data.createdBy};
    document.add(infoGrid(entries, styles));
    document.add(AccPdf::gap(12));
    document.add(linesTable(data.lines, form.columns, styles));
    document.add(AccPdf::gap(10));
    document.add(totalsLine(data, labels, styles));
    // True as soon as one line or the total is an estimate, so the note can appear below a total
    // without a mark.
    if (data.estimates) {
        // What the mark before a figure means, at the totals' edge.
        const QString note = labels(Label::estimateNote);
        document.add(AccPdf::gap(4));
        document.add(AccPdfText::text(note, styles.regular7,
                                      AccPdfText::containsArabic(note) ? AccPdfAlign::right : AccPdfAlign::left)
                         .tag(QStringLiteral("estimate")));
    }
    // dataOf trimmed the notes, so notes made only of blanks add neither a gap nor a label.
    if (!data.notes.isEmpty()) {
        document.add(AccPdf::gap(10));
        // The side follows the label's script, not that of the notes, because the label decides
        // where the row begins.
        const AccPdfAlign start =
            AccPdfText::containsArabic(labels(Label::notes)) ? AccPdfAlign::right : AccPdfAlign::left;
        document.add(labelValue(labels(Label::notes), styles.regular8,
                                AccPdf::box(AccPdfText::text(data.notes, styles.regular8, start)).expanded(),
                                blank(styles.regular8))
                         .tag(QStringLiteral("notes")));
    }
    return document;
}

} // namespace

// The single place that forms the name of a mark's key: "total_value" gives
// "total_value_estimated".
std::string accEstimatedKey(const char *key)
{
    return std::string(key) + "_estimated";
}

// The worth of a whole issue. A stated "total_value" is returned as it is, even 0, and the lines
// are then not looked at.
double accStockIssueValue(const AccJsonObject &issue)
{
    if (const std::optional<double> total = asDouble(issue, "total_value"))
        return *total;
    double value = 0;
    // Without a stated total, a line of 2 at 500 and a line with a "line_value" of 300 give 1300.
    for (const AccJsonObject &line : mapList(issue, "lines"))
        value += lineWorth(line);
    return value;
}

// Gives callers the words the document itself uses, so headings a form takes from here match the
// rest of the page.
AccStockIssueLabels accStockIssueLabels(AccLocale locale)
{
    return Labels(kLabels, locale);
}

// Names a warehouse by code and name: "W1" and "Main" give "W1 — Main", and a code alone gives
// "W1". With neither, or without a warehouse, the result is a dash.
QString accStockIssueWarehouse(const AccJsonObject *warehouse, AccLocale locale)
{
    if (!warehouse)
        return accDash;
    QStringList parts;
    const QString code = asString(*warehouse, "code").value_or(QString()).trimmed();
    const QString name = AccLocalizedName::resolve(*warehouse, locale).trimmed();
    // A name that resolved to the dash counts as missing; joined as it is, it would give "W1 — —".
    for (const QString &part : {code, name == accDash ? QString() : name}) {
        if (!part.isEmpty())
            parts << part;
    }
    return parts.isEmpty() ? accDash : parts.join(QStringLiteral(" — "));
}

// Reads as much as it can and returns a reading in any case. A caller that uses it for something
// other than accStockIssueJob has to look at "fault" itself.
AccStockIssuePrint accStockIssuePrint(const AccJsonObject &issue, AccLocale locale)
{
    AccStockIssuePrint data;
    const AccJson *warehouse = accJsonFind(issue, "warehouse");
    // Null both for a missing warehouse and for one of the wrong type; the next test tells them
    // apart, and only the second is a fault.
    const AccJsonObject *place = warehouse ? asMap(*warehouse) : nullptr;
    if (warehouse && !warehouse->is_null() && !place)
        noteFault(data, QStringLiteral("its warehouse is not an object."));
    data.warehouse = accStockIssueWarehouse(place, locale);
    const AccJson *lines = accJsonFind(issue, "lines");
    // An absent or null list is an issue without lines and prints an empty table.
    if (lines && !lines->is_null() && !lines->is_array())
        noteFault(data, QStringLiteral("its lines are not a list."));
    data.id = asString(issue, "id").value_or(QString()).trimmed();
    const AccJson *date = accJsonFind(issue, "issue_date");
    data.date = date ? formatApiDateOnly(*date) : accDash;
    // A missing status compares unequal to "posted", so the issue then prints as a draft.
    data.posted = asString(issue, "status") == u"posted";
    data.createdBy = asString(issue, "created_by_name").value_or(accDash);
    data.notes = asString(issue, "notes").value_or(QString()).trimmed();
    data.sourceRef = asString(issue, "source_ref").value_or(QString()).trimmed();
    // Kept optional, so a missing type stays distinct from an empty one.
    data.wasteType = asString(issue, "waste_type");
    if (lines && lines->is_array()) {
        for (const AccJson &line : *lines) {
            // A bad entry is noted and skipped, and reading goes on. The document still fails
            // later, so a shortened table is not printed.
            if (const AccJsonObject *object = asMap(line))
                data.lines << lineFrom(*object);
            else
                noteFault(data, QStringLiteral("one of its lines is not an object."));
        }
    }
    data.totalValue = accStockIssueValue(issue);
    // The total's mark is the issue's own and is not derived from the marks of its lines.
    data.totalEstimated = estimatedAt(issue, "total_value");
    return data;
}

// Takes its arguments by value so that the form and the issue can be moved into the closure
// instead of copied again.
AccPreviewJob accStockIssueJob(AccStockIssueForm form, AccLocale locale, AccStockIssuePrint issue,
                               std::optional<QString> createdByName, QString restaurantName)
{
    const QString user = createdByName.value_or(QString()).trimmed();
    const QString brand = restaurantName.trimmed();
    AccPreviewJob job;
    // The name and the title are read before the form is moved away below.
    job.name = form.jobName;
    job.title = form.title;
    // The closure owns its data and holds the final user and brand texts, with the fallbacks
    // already applied. The labels are made anew from the locale at each run.
    job.document = [form = std::move(form), locale, issue = std::move(issue), user = user.isEmpty() ? accDash : user,
                    brand = brand.isEmpty() ? QStringLiteral("KORVANE") : brand.toUpper()] {
        const Labels labels(kLabels, locale);
        return buildDocument(form, dataOf(issue, labels), labels, user, brand);
    };
    return job;
}
