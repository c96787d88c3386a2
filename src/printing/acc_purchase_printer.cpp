/*
 * Turns a purchase record, or a purchase with the quantities given back, into an A4 document in
 * one language and hands it to the print preview as a job. fromPurchase and fromReturn read the
 * JSON into an InvoiceData, both through build, which filters and sums the lines and settles the
 * net total before putting it into words. makeJob moves that data into a closure, and
 * buildDocument runs from there whenever the preview wants the document, so layout does not go
 * back to the JSON. Reading is done before the preview opens, so a record that cannot be read
 * fails first.
 */
#include "printing/acc_purchase_printer.h"

#include "core/acc_json_coercion.h"
#include "core/acc_transport_exception.h"
#include "l10n/acc_localized_name.h"
#include "printing/acc_amount_words.h"
#include "printing/acc_pdf_fonts.h"
#include "printing/acc_pdf_numbers.h"
#include "printing/acc_pdf_table.h"
#include "printing/acc_pdf_text.h"
#include "printing/acc_printer_labels.h"
#include "utils/acc_clock.h"
#include "utils/acc_currency_names.h"
#include "utils/acc_dates.h"
#include "utils/acc_json_display.h"
#include "utils/acc_number_format.h"
#include "utils/acc_return_discount.h"

#include <array>
#include <cmath>
#include <utility>

namespace {

// ---- labels ------------------------------------------------------------------------

enum class Label {
    // The order here must be the order of the rows in kLabels, because a row is found by the
    // enum's number. The compiler checks how many rows there are, not their order: with the rows
    // of colQty and colUnitPrice swapped, the quantities would stand under the price heading.
    title,
    returnTitle,
    metaDate,
    metaTime,
    metaUser,
    metaPage,
    originalInvoice,
    docNo,
    docDate,
    supplier,
    notes,
    currency,
    exchangeRate,
    warehouse,
    colNo,
    colSku,
    colDesc,
    colUnit,
    colQty,
    colUnitPrice,
    colLineTotal,
    gifts,
    discountValue,
    totalQty,
    itemCount,
    netPrice,
    netTotal,
    receiver,
    preparedBy,
    amountInWords,
    count
};

// Has to stay at namespace scope: the Labels objects copied into preview jobs hold a pointer to
// this table, and a job's document may be built long after the printer function made it.
const AccPrinterLabelTable<Label> kLabels("purchase", {{
    accScreenLabel("purchases.formHeader"),
    accPrintedLabel("printed.purchase.returnTitle"),
    accScreenLabel("purchases.colDate"),
    accScreenLabel("reports.colTime"),
    AccPrinterWords::user,
    accPrintedLabel("printed.metaPage"),
    accPrintedLabel("printed.purchase.originalInvoice"),
    accPrintedLabel("printed.purchase.docNo"),
    accPrintedLabel("printed.purchase.docDate"),
    accScreenLabel("purchases.fieldSupplier"),
    accScreenLabel("purchases.fieldNotes"),
    accScreenLabel("purchases.fieldCurrencyType"),
    accScreenLabel("purchases.fieldExchangeRate"),
    accPrintedLabel("printed.purchase.warehouse"),
    accScreenLabel("purchases.colSeq"),
    accScreenLabel("purchases.colItemCode"),
    accScreenLabel("purchases.colItemDesc"),
    accScreenLabel("inventory.colUnit"),
    accScreenLabel("purchases.colQty"),
    accScreenLabel("purchases.colUnitPrice"),
    accPrintedLabel("printed.purchase.colLineTotal"),
    accPrintedLabel("printed.purchase.gifts"),
    accPrintedLabel("printed.purchase.discountValue"),
    accPrintedLabel("printed.purchase.totalQty"),
    accPrintedLabel("printed.purchase.itemCount"),
    accPrintedLabel("printed.purchase.netPrice"),
    accPrintedLabel("printed.purchase.netTotal"),
    accPrintedLabel("printed.purchase.receiver"),
    accPrintedLabel("printed.purchase.preparedBy"),
    accPrintedLabel("printed.purchase.amountInWords"),
}});

// The printer's texts in one language, for a purchase invoice or its return.
class Labels
{
public:
    Labels(AccLocale locale, bool isReturn) : m_labels(kLabels, locale), m_isReturn(isReturn) {}

    AccLocale locale() const { return m_labels.locale(); }
    QString operator()(Label label) const
    {
        // Only the title differs between the two documents. On a return, the page heading, the
        // document's title and the job's title all ask for Label::title and so get returnTitle
        // without testing for a return themselves.
        return m_labels(label == Label::title && m_isReturn ? Label::returnTitle : label);
    }

private:
    AccPrinterLabels<Label> m_labels;
    bool m_isReturn;
};

// ---- the invoice record --------------------------------------------------------------

struct LineRow
{
    QString sku;
    QString description;
    QString unitLabel;
    double qty = 0;
    double unitCost = 0;
    double lineTotal = 0;
};

// What the document prints, read once from the purchase before the preview
// opens.
struct InvoiceData
{
    QString documentNo;
    QString sourceInvoiceNo; // the returned invoice's number; empty on an invoice
    QString documentDate;
    QString warehouseLabel;
    QString supplierName;
    QString notesText;
    QString currencyCode;
    QString currencyName;
    QString exchangeRateText;
    // Sum of the totals of the rows kept in lineRows. On a return it is also what the discount
    // share and the net total are worked out from.
    double linesTotal = 0;
    double discountAmount = 0;
    // On an invoice, the record's own total; on a return, linesTotal less discountAmount. The
    // amount in words is made from this same figure.
    double netTotalAmount = 0;
    double totalQuantity = 0;
    // Counts the rows that are printed, so lines dropped for having no positive quantity are not
    // in it.
    int printedLineCount = 0;
    QString amountInWords;
    QList<LineRow> lineRows;
    // Not set by build: invoiceJob and returnJob fill it in before the data is moved into the job.
    QString printUser;
};

double num(const AccJson *value)
{
    // An absent value counts as 0, so a missing discount or unit cost takes part in the sums
    // without a test at each call.
    return value ? AccPdfNumbers::read(*value) : 0.0;
}

double num(const AccJsonObject &object, const char *key)
{
    return num(accJsonFind(object, key));
}

// The text of `key`; empty when absent or null.
QString textOf(const AccJsonObject &object, const char *key)
{
    return asString(object, key).value_or(QString());
}

// The object under `key`; null when absent or null. Any other value is a
// record the printer cannot read.
const AccJsonObject *objectOrNull(const AccJsonObject &object, const char *key, const char *what)
{
    const AccJson *value = accJsonFind(object, key);
    // An absent object is an ordinary case that callers print as a dash or an empty cell. A value
    // of another type, such as a text under "supplier", throws instead, which stops the job from
    // being made rather than printing an invoice with the supplier left out.
    if (!value || value->is_null())
        return nullptr;
    if (const AccJsonObject *found = asMap(*value))
        return found;
    throw AccFormatException(QStringLiteral("The purchase cannot be printed: its %1 is not an object.")
                                 .arg(QString::fromLatin1(what)));
}

// A date as the invoice prints it: day, month and year ("12-05-2024"), the
// service's text unchanged when it is not such a date, "—" without one.
QString fmtDocDate(const QString &date)
{
    if (date.isEmpty())
        return accDash;
    // Only the number of parts is tested. "2024-05-12" splits into three and comes out as
    // "12-05-2024", while "2024/05/12" is a single part and is returned as it came.
    const QStringList parts = date.split(QLatin1Char('-'));
    if (parts.size() != 3)
        return date;
    return parts[2] + QLatin1Char('-') + parts[1] + QLatin1Char('-') + parts[0];
}

QString fmtDocDate(const AccJson *value)
{
    // An absent value becomes an empty text, which the overload above prints as a dash.
    return fmtDocDate(value ? formatApiDateOnly(*value, QString()) : QString());
}

// "KG — Kilogram": the unit's code and name; the code alone without a name;
// the name without a code ("" when it has none either).
QString unitLabelOf(const AccJsonObject &unit, AccLocale locale)
{
    const QString code = textOf(unit, "code").trimmed();
    const QString name = AccLocalizedName::resolve(unit, locale);
    // A resolved name that is just the dash counts as no name; otherwise a unit with only the code
    // "KG" would print as "KG — —".
    const bool named = !name.isEmpty() && name != accDash;
    if (!code.isEmpty())
        return named ? code + QStringLiteral(" — ") + name : code;
    return named ? name : QString();
}

// "invoice_no", else "id", as text; empty without either.
QString numberOf(const AccJsonObject &purchase)
{
    if (const std::optional<QString> invoiceNo = asString(purchase, "invoice_no"))
        return *invoiceNo;
    return textOf(purchase, "id");
}

// The parts common to an invoice and its return. `sourceLines` are the
// returned lines of a return (their totals are always recomputed); none on
// an invoice.
void build(InvoiceData &data, const AccJsonObject &purchase, AccLocale locale,
           const std::optional<AccJson> &sourceLines, const QString &notes)
{
    // As the screens name it: "CODE — name", the name in the document's language.
    const AccJsonObject *warehouse = objectOrNull(purchase, "warehouse", "warehouse");
    data.warehouseLabel = warehouse ? accReferenceText(*warehouse, locale) : accDash;
    const AccJsonObject *supplier = objectOrNull(purchase, "supplier", "supplier");
    const std::optional<QString> supplierName = supplier ? asString(*supplier, "name") : std::nullopt;
    data.supplierName = supplierName.value_or(accDash);

    // One upper-case code serves the currency's name, the formatting of every amount and the
    // amount in words, so these cannot disagree. A record without a code is taken to be in IQD.
    const QString code = asString(purchase, "currency_code").value_or(QStringLiteral("IQD")).toUpper();
    data.currencyCode = code;
    data.currencyName = AccCurrencyNames::localizedName(code, locale);
    double rate = num(purchase, "exchange_rate");
    // Written as a negated test so that NaN is caught along with zero, negative and absent rates;
    // all of them print as a rate of 1.
    if (!(rate > 0))
        rate = 1;
    data.exchangeRateText = AccPdfNumbers::format(rate, 6, 6, false);

    // The presence of sourceLines, not its content, decides between the two documents here and
    // below. When given, it replaces the purchase's own lines altogether, and an empty array is
    // still a return, one without rows.
    const AccJson *lines = sourceLines ? &*sourceLines : accJsonFind(purchase, "lines");
    if (lines && lines->is_array()) {
        for (const AccJson &element : *lines) {
            const AccJsonObject *line = asMap(element);
            if (!line)
                continue;
            LineRow row;
            row.qty = num(*line, "qty");
            // Drops lines with a zero, negative or unreadable (NaN) quantity before anything is
            // added up, so the totals, the item count and the printed rows all cover the same
            // lines. On a return this removes the invoice lines of which nothing is given back.
            if (!(row.qty > 0))
                continue;
            row.unitCost = num(*line, "unit_cost");
            const AccJson *lineTotal = accJsonFind(*line, "line_total");
            // The line_total in a returned line was copied from the invoice and belongs to the
            // full quantity. If 10 pieces at 5 were bought (50) and 2 come back, qty is 2 and the
            // row must show 2 × 5 = 10, not 50. An invoice keeps its stored total and multiplies
            // only when there is none.
            row.lineTotal = !lineTotal || sourceLines ? row.qty * row.unitCost : num(lineTotal);
            // A line without an item is still printed and summed; its code, description and unit
            // cells stay empty.
            if (const AccJsonObject *item = objectOrNull(*line, "item", "line's item")) {
                row.sku = textOf(*item, "sku");
                row.description = AccLocalizedName::resolve(*item, locale);
                if (const AccJsonObject *unit = objectOrNull(*item, "unit", "item's unit"))
                    row.unitLabel = unitLabelOf(*unit, locale);
            }
            data.linesTotal += row.lineTotal;
            data.totalQuantity += row.qty;
            data.lineRows.append(row);
        }
    }

    const double subtotal = num(purchase, "subtotal");
    const double discount = num(purchase, "discount");
    // Needs the loop above to have finished, since the share depends on linesTotal. The share is
    // both printed as the discount and taken off the total: returned lines of 10 with a share of 1
    // give a net total of 9.
    if (sourceLines) {
        const double share = accReturnDiscountShare(discount, data.linesTotal, subtotal);
        data.discountAmount = share;
        data.netTotalAmount = data.linesTotal - share;
    } else {
        // An invoice prints the discount and total stored in the record and does not recompute
        // them from the rows.
        data.discountAmount = discount;
        data.netTotalAmount = num(purchase, "total");
    }
    // Blank notes become the dash, which buildDocument later recognizes in order to leave the
    // notes row out.
    data.notesText = notes.trimmed().isEmpty() ? accDash : notes.trimmed();
    data.printedLineCount = int(data.lineRows.size());
    // Comes after both branches above, because the words must state the final net total.
    data.amountInWords = accAmountToWords(locale, code, data.netTotalAmount);
}

QString printUserOf(const QString &createdByName, const AccJsonObject &purchase)
{
    // The name passed by the caller wins, then the one in the record, then a dash. Both are
    // trimmed first, so a name of spaces does not hide the next choice.
    QString user = createdByName.trimmed();
    if (user.isEmpty())
        user = textOf(purchase, "created_by_name").trimmed();
    return user.isEmpty() ? accDash : user;
}

InvoiceData fromPurchase(const AccJsonObject &purchase, AccLocale locale)
{
    InvoiceData data;
    data.documentDate = fmtDocDate(accJsonFind(purchase, "invoice_date"));
    data.documentNo = numberOf(purchase);
    build(data, purchase, locale, std::nullopt, textOf(purchase, "notes"));
    return data;
}

InvoiceData fromReturn(AccLocale locale, const AccJsonObject &purchase, const AccPurchaseReturn &given)
{
    InvoiceData data;
    data.sourceInvoiceNo = numberOf(purchase);
    data.documentDate = fmtDocDate(formatApiDateOnly(given.date, QString()));
    // Derived from the invoice's number: a return of invoice "1042" is "RET-1042". Without a
    // number it is a dash, and the row naming the original invoice is left out as well.
    data.documentNo = data.sourceInvoiceNo.isEmpty() ? accDash : QStringLiteral("RET-") + data.sourceInvoiceNo;
    // Each invoice line with the quantity it gives back.
    AccJson lines = AccJson::array();
    for (const AccPurchaseReturnLine &line : given.lines) {
        // Works on a copy, so the caller's lines stay as they are. Only the quantity is replaced;
        // unit cost and item carry over from the invoice, and so does the old line_total, which
        // build ignores for a return.
        AccJsonObject returned = line.invoiceLine;
        returned["qty"] = line.qty;
        lines.push_back(std::move(returned));
    }
    // Notes written for the return take precedence; when they are absent or blank, the purchase's
    // notes are printed.
    const QString notes =
        given.notes && !given.notes->trimmed().isEmpty() ? *given.notes : textOf(purchase, "notes");
    build(data, purchase, locale, std::move(lines), notes);
    return data;
}

// ---- the document --------------------------------------------------------------------

// A quantity: a whole number plainly (1500), else "#,##0.##" (1,234.5).
QString fmtQty(double qty)
{
    // Format 'f' with no decimals is needed for whole numbers: the default format would write
    // 1000000 as "1e+06".
    return qty == std::floor(qty) ? QString::number(qty, 'f', 0) : AccPdfNumbers::upTo2(qty);
}

struct Styles
{
    // The number in a style's name is its size without the decimal point: 65 is 6.5 and 105 is
    // 10.5, while bold9 is simply 9.
    AccPdfStyle regular65{AccPdfFonts::regular(), 6.5};
    AccPdfStyle bold65{AccPdfFonts::bold(), 6.5};
    AccPdfStyle regular75{AccPdfFonts::regular(), 7.5};
    AccPdfStyle bold75{AccPdfFonts::bold(), 7.5};
    AccPdfStyle bold85{AccPdfFonts::bold(), 8.5};
    AccPdfStyle bold9{AccPdfFonts::bold(), 9};
    AccPdfStyle bold105{AccPdfFonts::bold(), 10.5};
};

struct Field
{
    // A fixed name put on the row's element. Unlike the label, it is the same in every language.
    QString tag;
    QString label;
    QString value;
};

// A field read from the right: the label and its colon, then its value
// filling the rest of the row, right-aligned. The label stands level with the
// first line of a value that wraps or holds several lines.
AccPdfElement kvField(const Field &field, const Styles &styles)
{
    // A blank value prints as a dash, so no label stands without anything beside it.
    const QString value = field.value.trimmed().isEmpty() ? accDash : field.value;
    return AccPdf::row({AccPdfText::text(value, styles.regular75, AccPdfAlign::right).expanded(), AccPdf::gap(6),
                        AccPdfText::text(field.label + QStringLiteral(":"), styles.bold75, AccPdfAlign::right)})
        .crossAlign(AccPdfAlign::top)
        .padding(QMarginsF(0, 0, 0, 3))
        .tag(field.tag);
}

AccPdfElement twoColumnFields(const QList<Field> &left, const QList<Field> &right, const Styles &styles)
{
    const auto column = [&styles](const QList<Field> &fields) {
        QList<AccPdfElement> rows;
        for (const Field &field : fields)
            rows << kvField(field, styles);
        return AccPdf::column(rows).expanded();
    };
    // The two columns stack their rows independently and may differ in length, as in the details
    // block with three rows on one side and up to five on the other. Aligning at the top keeps
    // their first rows level.
    return AccPdf::row({column(left), AccPdf::gap(24), column(right)}).crossAlign(AccPdfAlign::top);
}

struct PrintTime
{
    // The time of printing, already formatted; the document's own date is in
    // InvoiceData::documentDate.
    QString date;
    QString time;
};

AccPdfElement topBand(const Labels &labels, const Styles &styles, const PrintTime &printed, const QString &user,
                      const QString &brand, int page, int pages)
{
    // Runs for each page, as only the page number changes; on the second of five pages the last
    // line reads "2 / 5".
    const auto meta = [&](Label label, const QString &value) {
        return AccPdfText::labelValueInline(labels(label), styles.regular65, value).padding(QMarginsF(0, 0, 0, 1));
    };
    const AccPdfElement metaLines =
        AccPdf::column({meta(Label::metaDate, printed.date), meta(Label::metaTime, printed.time),
                        meta(Label::metaUser, user),
                        meta(Label::metaPage, QStringLiteral("%1 / %2").arg(page).arg(pages))})
            .tag(QStringLiteral("meta"));
    const AccPdfElement centre =
        AccPdf::column({AccPdfText::text(brand, styles.bold9, AccPdfAlign::center), AccPdf::gap(4),
                        AccPdfText::text(labels(Label::title), styles.bold105, AccPdfAlign::center)})
            .expanded()
            .tag(QStringLiteral("title"));
    const AccPdfElement sideBrand = AccPdfText::text(brand, styles.bold9, AccPdfAlign::right);
    return AccPdf::row({metaLines, centre, sideBrand}).crossAlign(AccPdfAlign::top);
}

AccPdfElement linesTable(const InvoiceData &data, const Labels &labels, const Styles &styles)
{
    using Column = AccPdfColumn;
    // Columns, header labels and the cells of each row are three separate lists that must keep the
    // same order and length, seven entries each. They run from the line total to the row number,
    // so the number is at the right edge, where a right-to-left reader starts. Moving a column
    // means changing all three.
    AccPdfTable table({Column::relative(1.0, AccPdfAlign::center), Column::relative(0.9, AccPdfAlign::center),
                       Column::relative(0.6, AccPdfAlign::center), Column::relative(0.55, AccPdfAlign::center),
                       Column::relative(2.1, AccPdfAlign::right), Column::relative(1.0, AccPdfAlign::center),
                       Column::fitted(18, AccPdfAlign::center)});
    table.setBorder(0.5).setHeaderFill(0xFFD9D9D9).setHeaderPadding(QMarginsF(3, 4, 3, 4)).setCellPadding(3);
    table.setHeader({labels(Label::colLineTotal), labels(Label::colUnitPrice), labels(Label::colQty),
                     labels(Label::colUnit), labels(Label::colDesc), labels(Label::colSku), labels(Label::colNo)},
                    styles.bold65);
    const AccPdfStyle &regular = styles.regular65;
    // Numbers the printed rows, not the lines of the record: if the second of three lines was
    // dropped for having no quantity, the remaining two are numbered 1 and 2 without a gap.
    int number = 0;
    for (const LineRow &row : data.lineRows) {
        table.addRow({AccPdfText::ltr(AccPdfNumbers::money(row.lineTotal, data.currencyCode), styles.bold65,
                                      AccPdfAlign::center),
                      AccPdfText::ltr(AccPdfNumbers::money(row.unitCost, data.currencyCode), regular,
                                      AccPdfAlign::center),
                      AccPdfText::ltr(fmtQty(row.qty), regular, AccPdfAlign::center),
                      AccPdfText::text(row.unitLabel, regular, AccPdfAlign::center),
                      AccPdfText::text(row.description, regular, AccPdfAlign::right),
                      AccPdfText::text(row.sku, regular, AccPdfAlign::center),
                      AccPdfText::ltr(QString::number(++number), regular, AccPdfAlign::center)});
    }
    // With no rows to print, one row of blank cells keeps a body under the header. The 7 in the
    // loop is the number of columns above and must change with them.
    if (data.lineRows.isEmpty()) {
        QList<AccPdfCell> empty;
        for (int i = 0; i < 7; ++i)
            empty << AccPdfText::text(QString(), regular);
        table.addRow(empty);
    }
    return table.setTag(QStringLiteral("lines"));
}

AccPdfElement signatures(const Labels &labels, const Styles &styles)
{
    const auto slot = [&](Label label) {
        // The gap above the rule is the room left for the signature itself; the label goes beneath
        // the rule.
        return AccPdf::column({AccPdf::gap(24), AccPdf::rule(0.5), AccPdf::gap(5),
                               AccPdfText::text(labels(label) + QStringLiteral(":"), styles.bold75,
                                                AccPdfAlign::center)})
            .expanded();
    };
    return AccPdf::row({slot(Label::receiver), AccPdf::gap(48), slot(Label::preparedBy)})
        .tag(QStringLiteral("signatures"));
}

AccPdfDocument buildDocument(const InvoiceData &data, const Labels &labels, const QString &restaurantName)
{
    const Styles styles;
    // The clock is read once per build, so date and time belong to the same instant and every page
    // shows the same pair, even if laying out runs past a second or midnight.
    const QDateTime now = AccClock::now();
    const PrintTime printed{now.toString(QStringLiteral("yyyy-MM-dd")), now.toString(QStringLiteral("HH:mm:ss"))};

    AccPdfDocument document(AccPdfPageFormat::a4Portrait(QMarginsF(32, 20, 32, 24)));
    document.setTitle(labels(Label::title));
    // Captures by copy, which for the reference `data` copies the whole InvoiceData, because the
    // document keeps this function and can call it after buildDocument has returned. The money
    // helper below may hold a reference, as it is used only within this call.
    document.setHeader([=](int page, int pages) {
        return AccPdf::column({topBand(labels, styles, printed, data.printUser, restaurantName, page, pages),
                               AccPdf::gap(8)});
    });

    // Dinars to the fils the amount in words states, on every figure of
    // the invoice alike.
    const auto money = [&data](double amount) { return AccPdfNumbers::money(amount, data.currencyCode); };
    // Holds three to five rows: the original invoice's number and the notes are added only when
    // there are any, while number, date and supplier are always there.
    QList<Field> right;
    if (!data.sourceInvoiceNo.isEmpty())
        right << Field{QStringLiteral("originalInvoice"), labels(Label::originalInvoice), data.sourceInvoiceNo};
    right << Field{QStringLiteral("docNo"), labels(Label::docNo), data.documentNo}
          << Field{QStringLiteral("docDate"), labels(Label::docDate), data.documentDate}
          << Field{QStringLiteral("supplier"), labels(Label::supplier), data.supplierName};
    // A due date or a code in right-to-left notes keeps its order on paper.
    if (data.notesText != accDash)
        right << Field{QStringLiteral("notes"), labels(Label::notes), accIsolateLtrRuns(data.notesText)};
    document.add(twoColumnFields({{QStringLiteral("currency"), labels(Label::currency), data.currencyName},
                                  {QStringLiteral("exchangeRate"), labels(Label::exchangeRate), data.exchangeRateText},
                                  {QStringLiteral("warehouse"), labels(Label::warehouse), data.warehouseLabel}},
                                 right, styles)
                     .tag(QStringLiteral("details")));
    document.add(AccPdf::gap(6));
    document.add(linesTable(data, labels, styles));
    document.add(AccPdf::gap(3));
    document.add(twoColumnFields({{QStringLiteral("gifts"), labels(Label::gifts), money(0)},
                                  {QStringLiteral("discountValue"), labels(Label::discountValue),
                                   money(data.discountAmount)},
                                  {QStringLiteral("totalQty"), labels(Label::totalQty), fmtQty(data.totalQuantity)},
                                  {QStringLiteral("itemCount"), labels(Label::itemCount),
                                   QString::number(data.printedLineCount)}},
                                 {{QStringLiteral("linesTotal"), labels(Label::colLineTotal), money(data.linesTotal)},
                                  {QStringLiteral("netPrice"), labels(Label::netPrice), money(0)},
                                  {QStringLiteral("netTotal"), labels(Label::netTotal), money(data.netTotalAmount)}},
                                 styles)
                     .tag(QStringLiteral("totals")));
    document.add(AccPdf::gap(8));
    // The line is left out when the amount could not be put into words. Otherwise the label is a
    // sentence with the mark {words} where the amount goes, so each translation has to keep that
    // mark for the amount to appear.
    if (!data.amountInWords.isEmpty()) {
        // Framed as each language writes it on an invoice.
        const QString words = labels(Label::amountInWords).replace(QStringLiteral("{words}"), data.amountInWords);
        document.add(AccPdfText::text(words, styles.bold85, AccPdfAlign::center).tag(QStringLiteral("words")));
    }
    document.add(AccPdf::spacer());
    document.add(signatures(labels, styles));
    return document;
}

AccPreviewJob makeJob(InvoiceData data, Labels labels, const AccJsonObject &purchase, const QString &restaurantName,
                    const QString &fileNameSuffix)
{
    AccPreviewJob job;
    // Used for the file name only, and unlike numberOf it does not fall back to the id. A return
    // of "1042" is named "1042-return"; without an invoice number the name is "purchase-return".
    const std::optional<QString> invoiceNo = asString(purchase, "invoice_no");
    job.name = invoiceNo.value_or(QStringLiteral("purchase")) + fileNameSuffix;
    job.title = labels(Label::title);
    // The closure owns copies of all it needs, so the job does not depend on the caller's record.
    // It leaves its data unchanged, and repeated builds differ only in the time of printing.
    job.document = [data = std::move(data), labels, restaurantName] {
        return buildDocument(data, labels, restaurantName);
    };
    return job;
}

} // namespace

AccPreviewJob AccPurchasePrinter::invoiceJob(AccLocale locale, const QString &createdByName,
                                           const AccJsonObject &purchase, const QString &restaurantName)
{
    // The record is read here and not in the job's closure, so an AccFormatException reaches
    // whoever asks for the job.
    InvoiceData data = fromPurchase(purchase, locale);
    data.printUser = printUserOf(createdByName, purchase);
    return makeJob(std::move(data), Labels(locale, false), purchase, restaurantName, QString());
}

AccPreviewJob AccPurchasePrinter::returnJob(AccLocale locale, const QString &createdByName,
                                          const AccJsonObject &purchase, const QString &restaurantName,
                                          const AccPurchaseReturn &given)
{
    // The choice of return is made twice and both must agree: fromReturn computes the figures from
    // the returned lines, while the true given to Labels only switches the title.
    InvoiceData data = fromReturn(locale, purchase, given);
    data.printUser = printUserOf(createdByName, purchase);
    return makeJob(std::move(data), Labels(locale, true), purchase, restaurantName, QStringLiteral("-return"));
}

QCoro::Task<> AccPurchasePrinter::printInvoice(QWidget *context, AccLocale locale, QString createdByName,
                                               AccJsonObject purchase, QString restaurantName)
{
    // The job is complete before open is called, so a record that cannot be read fails this task
    // with no preview shown. The parameters are taken by value because the coroutine stays
    // suspended while the preview is open and must not rely on the caller's objects.
    co_await AccPreviewJob::open(context, invoiceJob(locale, createdByName, purchase, restaurantName));
}

QCoro::Task<> AccPurchasePrinter::printReturnInvoice(QWidget *context, AccLocale locale, QString createdByName,
                                                     AccJsonObject purchase, QString restaurantName,
                                                     AccPurchaseReturn given)
{
    // Fails and waits in the same way as printInvoice; `given` is by value for the same reason.
    co_await AccPreviewJob::open(context, returnJob(locale, createdByName, purchase, restaurantName, given));
}
