/*
 * Turns a stock transfer held as JSON into a right-to-left A4 document and opens its preview. The
 * job method first reads the transfer into plain values, throwing AccFormatException on a shape it
 * cannot print, and then stores a builder that holds copies of those values; the layout runs only
 * when that builder is called. Dashes for absent text are put in partly while reading and partly
 * while laying out, so a change to the handling of blanks has to look at both stages.
 */
#include "printing/acc_transfer_printer.h"

#include "core/acc_json_coercion.h"
#include "core/acc_transport_exception.h"
#include "l10n/acc_localized_name.h"
#include "printing/acc_pdf_fonts.h"
#include "printing/acc_pdf_numbers.h"
#include "printing/acc_pdf_table.h"
#include "printing/acc_pdf_text.h"
#include "printing/acc_printer_labels.h"
#include "utils/acc_clock.h"
#include "utils/acc_dates.h"
#include "utils/acc_number_format.h"

#include <array>

namespace {

// The order is a contract: each text in kLabels stands at its label's position, so adding,
// removing or moving a value here needs the same change there. Keeping count last makes its value
// the number of texts.
enum class Label { title, statusDraft, statusPosted, notes, footerTotalQty, footerLines, colQty, colName, colSku,
                   colNo, fieldStatus, fieldFrom, fieldRef, fieldCreatedBy, fieldTo, fieldDate, metaPage, metaUser,
                   count };

using Labels = AccPrinterLabels<Label>;

const Labels::Table kLabels("transfer", {{
    accPrintedLabel("printed.transfer.title"),
    accScreenLabel("transfers.statusDraft"),
    accScreenLabel("transfers.statusPosted"),
    accScreenLabel("movements.colNotes"),
    AccPrinterWords::totalQty,
    AccPrinterWords::lineCount,
    accScreenLabel("transfers.colQty"),
    AccPrinterWords::itemName,
    accScreenLabel("inventory.colSku"),
    AccPrinterWords::rowNo,
    accScreenLabel("transfers.colStatus"),
    accScreenLabel("transfers.colFrom"),
    accScreenLabel("transfers.colRef"),
    accScreenLabel("transfers.colCreatedBy"),
    accScreenLabel("transfers.colTo"),
    accScreenLabel("transfers.colDate"),
    AccPrinterWords::page,
    AccPrinterWords::user,
}});

// Made inside buildDocument rather than as a static, so the fonts are asked for only when a
// document is laid out.
struct Styles
{
    AccPdfStyle regular7{AccPdfFonts::regular(), 7};
    AccPdfStyle regular8{AccPdfFonts::regular(), 8};
    AccPdfStyle bold8{AccPdfFonts::bold(), 8};
    AccPdfStyle bold10{AccPdfFonts::bold(), 10};
    AccPdfStyle bold12{AccPdfFonts::bold(), 12};
};

// One printed line.
struct LineData
{
    QString sku;
    QString name;
    double qty = 0;
};

// What the document prints, read from the transfer map once.
struct TransferData
{
    QString reference;
    QString date;
    QString from;
    QString to;
    QString createdBy;
    // Already the printed label in the document's language, not the transfer's own status code.
    QString status;
    // Trimmed; empty means that the document has no notes section.
    QString notes;
    QList<LineData> lines;
    // Sum of the unrounded quantities: three lines of 0.334 total 1.002, and only the shown figure
    // is formatted.
    double totalQty = 0;
};

// Being noreturn, it lets callers use the checked pointer straight after the call. The argument
// completes the sentence: "line" gives "its line is not an object."
[[noreturn]] void unreadable(const QString &what)
{
    throw AccFormatException(QStringLiteral("The transfer cannot be printed: its %1 is not an object.").arg(what));
}

// The object under `key`, else under `otherKey` when the first is missing or
// not an object; null for neither. A value that is neither an object nor null
// cannot be printed.
const AccJsonObject *objectOf(const AccJsonObject &map, const char *key, const char *otherKey)
{
    for (const char *name : {key, otherKey}) {
        const AccJson *value = accJsonFind(map, name);
        if (!value || value->is_null())
            continue;
        if (const AccJsonObject *object = asMap(*value))
            return object;
        // A wrong first value fails at once only when the other key is absent. With
        // "from_warehouse" holding 5 and no "fromWarehouse", the error names "from_warehouse";
        // with an object under "fromWarehouse", that object is used. Comparing pointers is enough
        // here, as name is a copy of one of the two parameters.
        if (name == otherKey || !accJsonFind(map, otherKey))
            unreadable(QString::fromLatin1(name));
    }
    return nullptr;
}

// A value as text: a text as itself, a number as written; none for a
// missing or null value.
std::optional<QString> textOf(const AccJsonObject &map, const char *key)
{
    const AccJson *value = accJsonFind(map, key);
    if (!value || value->is_null())
        return std::nullopt;
    if (value->is_string())
        return QString::fromStdString(value->get<std::string>());
    // Whatever is not a text comes out as its JSON form, so true reads "true".
    return QString::fromStdString(value->dump());
}

// Code "W1" and name "Main" give "W1 — Main"; a blank code leaves the name alone, just as the
// resolver returned it.
QString warehouseLabel(const AccJsonObject *warehouse, AccLocale locale)
{
    if (!warehouse)
        return accDash;
    const QString code = textOf(*warehouse, "code").value_or(QString()).trimmed();
    const QString name = AccLocalizedName::resolve(*warehouse, locale);
    if (code.isEmpty())
        return name;
    // A name equal to the dash counts as no name; otherwise a warehouse with only a code would
    // read "W1 — —".
    if (!name.isEmpty() && name != accDash)
        return code + QStringLiteral(" — ") + name;
    return code;
}

QString fmtQty(double qty)
{
    return AccPdfNumbers::upTo2(qty);
}

// Stops at the first part of a wrong shape, so the caller gets either complete data or an
// exception. Missing parts are no fault: a transfer without lines gives an empty list and a total
// of 0.
TransferData readTransfer(const AccJsonObject &transfer, const Labels &labels)
{
    TransferData data;
    const AccLocale locale = labels.locale();
    data.reference = textOf(transfer, "reference_no").value_or(accDash);
    const AccJson *date = accJsonFind(transfer, "transfer_date");
    data.date = formatApiDateOnly(date ? *date : AccJson());
    data.from = warehouseLabel(objectOf(transfer, "from_warehouse", "fromWarehouse"), locale);
    data.to = warehouseLabel(objectOf(transfer, "to_warehouse", "toWarehouse"), locale);
    data.createdBy = textOf(transfer, "created_by_name").value_or(accDash);
    // Only the exact text "posted" prints as posted; a missing or different status prints as a
    // draft.
    data.status = labels(asString(transfer, "status") == u"posted" ? Label::statusPosted : Label::statusDraft);
    data.notes = textOf(transfer, "notes").value_or(QString()).trimmed();
    const AccJson *lines = accJsonFind(transfer, "lines");
    if (lines && !lines->is_null() && !lines->is_array())
        throw AccFormatException(QStringLiteral("The transfer cannot be printed: its lines are not a list."));
    // The conditional mixes an existing list with a temporary one, so its result is a copy that
    // lives until the loop ends. Pointers taken into it, line and item, must not be kept longer;
    // the row therefore copies its texts.
    for (const AccJson &value : lines && lines->is_array() ? *lines : AccJson::array()) {
        const AccJsonObject *line = asMap(value);
        if (!line)
            unreadable(QStringLiteral("line"));
        const AccJson *itemValue = accJsonFind(*line, "item");
        const AccJsonObject *item = itemValue ? asMap(*itemValue) : nullptr;
        // A missing or null item is accepted: the row prints dashes for SKU and name, and its
        // quantity still enters the total. Any other value that is not an object fails the whole
        // transfer.
        if (itemValue && !itemValue->is_null() && !item)
            unreadable(QStringLiteral("line's item"));
        LineData row;
        row.sku = item ? textOf(*item, "sku").value_or(accDash) : accDash;
        row.name = item ? AccLocalizedName::resolve(*item, locale) : accDash;
        // A quantity that does not read as a number counts as 0, and the line is still printed.
        row.qty = asDouble(*line, "qty").value_or(0);
        data.totalQty += row.qty;
        data.lines << row;
    }
    return data;
}

// A value of the information grid: "—" when blank, Arabic script in its own
// direction, anything else left to right.
AccPdfElement gridValue(const QString &value, const AccPdfStyle &style)
{
    // Trimming serves only the test; a value with some text prints with its own spaces.
    const QString shown = value.trimmed().isEmpty() ? accDash : value;
    // On a right-to-left page, Latin text laid out in the page's direction would have its closing
    // punctuation moved: "Main St." would show the full stop at its left.
    return AccPdfText::containsArabic(shown) ? AccPdfText::text(shown, style, AccPdfAlign::right)
                                             : AccPdfText::ltr(shown, style, AccPdfAlign::right);
}

AccPdfDocument buildDocument(const TransferData &data, const Labels &labels, const QString &user,
                             const QString &brand)
{
    const Styles styles;
    // The clock is read once per build, so date and time belong to the same instant and every page
    // carries the same stamp. Building again gives a new stamp.
    const QDateTime now = AccClock::now();
    const QString date = now.toString(QStringLiteral("yyyy-MM-dd"));
    const QString time = now.toString(QStringLiteral("HH:mm:ss"));

    AccPdfDocument document(AccPdfPageFormat::a4Portrait(QMarginsF(28, 20, 28, 24)));
    // Right to left in every language: rows begin at the right edge.
    document.setDirection(Qt::RightToLeft);
    document.setTitle(labels(Label::title));
    // Header and footer capture by copy because the document is returned from here: references to
    // styles, date or time would dangle once this function ends.
    document.setHeader([=](int, int) {
        const AccPdfElement brandAndTitle =
            AccPdf::column({AccPdfText::text(brand, styles.bold10, AccPdfAlign::right), AccPdf::gap(4),
                            AccPdfText::text(labels(Label::title), styles.bold12, AccPdfAlign::right)})
                .crossAlign(AccPdfAlign::right)
                .expanded();
        const AccPdfElement meta =
            AccPdf::column({AccPdfText::ltr(date + QStringLiteral("  ") + time, styles.regular7, AccPdfAlign::left),
                            AccPdfText::labelValueInline(labels(Label::metaUser), styles.regular7, user)})
                .crossAlign(AccPdfAlign::left);
        return AccPdf::column({AccPdf::row({brandAndTitle, meta}).crossAlign(AccPdfAlign::top), AccPdf::gap(10),
                               AccPdf::rule(0.5, 0xFF000000), AccPdf::gap(8)});
    });
    document.setFooter([=](int page, int pages) {
        return AccPdf::column({AccPdf::gap(6),
                               AccPdfText::text(labels(Label::metaPage) + QStringLiteral(" ") + QString::number(page)
                                                    + QStringLiteral(" / ") + QString::number(pages),
                                                styles.regular7, AccPdfAlign::center)});
    });

    // The information grid: two columns, each entry flush right with its
    // label at the right of its value.
    const auto entry = [&](Label label, const QString &value) {
        return AccPdf::row({AccPdfText::text(labels(label) + QStringLiteral(":"), styles.bold8, AccPdfAlign::right),
                            AccPdf::gap(6), gridValue(value, styles.regular8)})
            .padding(QMarginsF(0, 0, 0, 6));
    };
    // Entries pair across the two columns by position: reference beside date, source beside
    // destination, status beside author. An entry added to one column shifts the pairs below it
    // unless the other column gets one too.
    const AccPdfElement rightColumn =
        AccPdf::column({entry(Label::fieldRef, data.reference), entry(Label::fieldFrom, data.from),
                        entry(Label::fieldStatus, data.status)})
            .crossAlign(AccPdfAlign::right)
            .expanded();
    const AccPdfElement leftColumn =
        AccPdf::column({entry(Label::fieldDate, data.date), entry(Label::fieldTo, data.to),
                        entry(Label::fieldCreatedBy, data.createdBy)})
            .crossAlign(AccPdfAlign::right)
            .expanded();
    document.add(AccPdf::row({rightColumn, AccPdf::gap(36), leftColumn}).crossAlign(AccPdfAlign::top).tag(
        QStringLiteral("info")));
    document.add(AccPdf::gap(12));

    // The lines, "#" at the left edge in every language.
    using Column = AccPdfColumn;
    // Columns are listed from the left edge, and the heading and each row must give their four
    // cells in this same order. The name has the largest relative weight, 2.4 of 4.4.
    AccPdfTable table({Column::fitted(28, AccPdfAlign::center), Column::relative(1.1, AccPdfAlign::center),
                       Column::relative(2.4, AccPdfAlign::right), Column::relative(0.9, AccPdfAlign::right)});
    table.setBorder(0.5).setHeaderFill(0xFFE8E8E8).setHeaderPadding(4, 5).setCellPadding(4);
    table.setHeader({labels(Label::colNo), labels(Label::colSku), labels(Label::colName), labels(Label::colQty)},
                    styles.bold8);
    // Reading replaces only a missing SKU with the dash; a SKU present as an empty text gets its
    // dash here.
    const auto cell = [](const QString &text) { return text.isEmpty() ? accDash : text; };
    int number = 0;
    for (const LineData &line : data.lines) {
        // Numbering starts at 1 and follows the order of the transfer's list. Figures are set left
        // to right so that a minus sign stays before its digits.
        table.addRow({AccPdfText::ltr(QString::number(++number), styles.regular8, AccPdfAlign::center),
                      AccPdfText::ltr(cell(line.sku), styles.regular8, AccPdfAlign::center),
                      AccPdfText::text(cell(line.name), styles.regular8, AccPdfAlign::right),
                      AccPdfText::ltr(fmtQty(line.qty), styles.bold8, AccPdfAlign::right)});
    }
    document.add(table.setTag(QStringLiteral("lines")));

    // The totals at the left edge, the pairs placed right to left; each pair
    // reads label, colon, figure in its label's direction ("Lines: 2",
    // "عدد السطور: 2").
    document.add(AccPdf::gap(10));
    // The spacer comes first and so takes the free width at the right, which pushes both pairs to
    // the left edge.
    document.add(
        AccPdf::row({AccPdf::spacer(),
                     AccPdfText::labelValueInline(labels(Label::footerLines), styles.bold8,
                                                  QString::number(data.lines.size()), styles.regular8),
                     AccPdf::gap(16),
                     AccPdfText::labelValueInline(labels(Label::footerTotalQty), styles.bold8, fmtQty(data.totalQty),
                                                  styles.regular8)})
            .tag(QStringLiteral("totals")));
    if (!data.notes.isEmpty()) {
        document.add(AccPdf::gap(10));
        document.add(AccPdfText::text(labels(Label::notes) + QStringLiteral(": ") + data.notes, styles.regular8,
                                      AccPdfAlign::right)
                         .tag(QStringLiteral("notes")));
    }
    return document;
}

} // namespace

// The transfer is read here and not in the builder, so one that cannot be printed throws to the
// caller before there is a job to preview.
AccPreviewJob AccTransferPrinter::job(AccLocale locale, const QString &createdByName, const QString &restaurantName,
                                      const AccJsonObject &transfer)
{
    const Labels labels(kLabels, locale);
    const TransferData data = readTransfer(transfer, labels);
    const QString user = createdByName.trimmed().isEmpty() ? accDash : createdByName.trimmed();
    const QString brand =
        restaurantName.trimmed().isEmpty() ? QStringLiteral("KORVANE") : restaurantName.trimmed().toUpper();
    AccPreviewJob job;
    // Read again because data.reference may already hold the dash, which would otherwise become
    // the job's name. A blank reference falls back to "transfer".
    const QString reference = textOf(transfer, "reference_no").value_or(QString()).trimmed();
    job.name = reference.isEmpty() ? QStringLiteral("transfer") : reference;
    job.title = labels(Label::title);
    // The builder owns copies, so it can run after the caller's transfer and strings are gone.
    job.document = [data, labels, user, brand] { return buildDocument(data, labels, user, brand); };
    return job;
}

// The texts and the transfer are taken by value, so they live in the coroutine's own frame while
// it is suspended in the preview.
QCoro::Task<> AccTransferPrinter::printTransfer(QWidget *context, AccLocale locale, QString createdByName,
                                                QString restaurantName, AccJsonObject transfer)
{
    co_await AccPreviewJob::open(context, job(locale, createdByName, restaurantName, transfer));
}
