/*
 * Turns one cash voucher record, expense or receipt, into a right-to-left A4 page and the job that
 * previews it. AccVoucherData::from reads the record first and settles each fallback, so the
 * layout helpers get texts that are ready to print. AccVoucherDocument::build reads the clock
 * once, lays out the form and the signatures, and hands the page band to a callback that is given
 * the page numbers. AccVoucherDocument::job keeps copies of its arguments and runs build on each
 * call of its document function, so a record that cannot be read throws there and not while the
 * job is made.
 */
#include "printing/acc_voucher_document.h"

#include "core/acc_json_coercion.h"
#include "core/acc_transport_exception.h"
#include "l10n/acc_localized_name.h"
#include "printing/acc_amount_words.h"
#include "printing/acc_pdf_fonts.h"
#include "printing/acc_pdf_numbers.h"
#include "printing/acc_pdf_text.h"
#include "printing/acc_printer_labels.h"
#include "utils/acc_clock.h"
#include "utils/acc_currency_names.h"
#include "utils/acc_dates.h"
#include "utils/acc_number_format.h"

#include <QDateTime>
#include <QList>
#include <QMarginsF>
#include <QRegularExpression>
#include <QStringList>

#include <optional>

namespace {

// ---- labels --------------------------------------------------------------------------

enum class Label {
    // The order of these names is the order of the rows in kLabels; a name added or moved here
    // needs the same change there, or texts print under the wrong label.
    titleExpense,
    titleReceipt,
    metaSystems,
    metaDate,
    metaTime,
    metaUser,
    metaPage,
    docNo,
    cash,
    amount,
    currency,
    accountNo,
    accountName,
    statement,
    signRecipient,
    signPayer,
    signCashier,
    signOrganizer,
    signGeneralManager,
    signFinanceManager,
    signAuditor,
    // Not a label: it stands last so that its value, 21, equals the number of names before it.
    count
};

using Labels = AccPrinterLabels<Label>;

// Rows are matched to Label by position alone, so the first row is titleExpense and the last
// signAuditor. Swapping two rows still compiles but swaps two printed texts.
const Labels::Table kLabels("voucher", {{
    accScreenLabel("expenses.formTitle"),
    accPrintedLabel("printed.voucher.titleReceipt"),
    accPrintedLabel("printed.voucher.metaSystems"),
    accScreenLabel("suppliers.fieldDate"),
    accScreenLabel("reports.colTime"),
    AccPrinterWords::user,
    AccPrinterWords::page,
    accPrintedLabel("printed.voucher.docNo"),
    accScreenLabel("expenses.modeCash"),
    accScreenLabel("suppliers.fieldAmount"),
    accScreenLabel("purchases.fieldCurrencyType"),
    accScreenLabel("expenses.fieldAccountNo"),
    accScreenLabel("expenses.fieldTypeName"),
    accPrintedLabel("printed.description"),
    accPrintedLabel("printed.voucher.signRecipient"),
    accPrintedLabel("printed.voucher.signPayer"),
    accPrintedLabel("printed.voucher.signCashier"),
    accPrintedLabel("printed.voucher.signOrganizer"),
    accPrintedLabel("printed.voucher.signGeneralManager"),
    accPrintedLabel("printed.voucher.signFinanceManager"),
    accPrintedLabel("printed.voucher.signAuditor"),
}});

// The cash box a voucher's money goes through: the dollar and the euro have
// their own, every other currency goes through the dinar's.
enum class CashBox { usd, eur, dinar, count };

// One row for each CashBox value before count, in the order of the enum: dollar, euro, dinar.
const AccPrinterLabels<CashBox>::Table kCashBoxes("voucher cash boxes", {{
    accPrintedLabel("printed.voucher.cashBoxUsd"),
    accPrintedLabel("printed.voucher.cashBoxEur"),
    accPrintedLabel("printed.voucher.cashBoxDinar"),
}});

// The first line of notes that holds the voucher's reference, not printed.
const QString kReferencePrefix = QStringLiteral("مرجع:");

// The record keys of each twin.
struct Keys
{
    // Keys are plain string literals, which live as long as the program, so a Keys value can be
    // copied and returned freely.
    const char *number;
    const char *date;
    // Unlike the other two, this key holds an object with a code and a name, not a text; from()
    // reads it through objectOrNull.
    const char *type;
};

Keys keysOf(AccVoucherKind kind)
{
    // The choice is two-way: whatever is not an expense is read with the receipt keys. A third
    // kind of voucher would need its own branch here and wherever kind is compared with expense.
    return kind == AccVoucherKind::expense ? Keys{"expense_no", "expense_date", "expense_type"}
                                           : Keys{"receipt_no", "receipt_date", "receipt_type"};
}

// ---- the record ----------------------------------------------------------------------

// The text of `key`, trimmed; empty when absent or null.
QString trimmedText(const AccJsonObject &object, const char *key)
{
    // Absent, null and blank texts all come out as an empty string, so callers test isEmpty()
    // alone to choose a fallback.
    return asString(object, key).value_or(QString()).trimmed();
}

// The object under `key`; null when absent or null. Any other value is a
// record the voucher cannot be printed from.
const AccJsonObject *objectOrNull(const AccJsonObject &record, const char *key)
{
    const AccJson *value = accJsonFind(record, key);
    // Absent and null mean the same here: the voucher names no such party, and from() goes on to
    // the next source of the account.
    if (!value || value->is_null())
        return nullptr;
    if (const AccJsonObject *object = asMap(*value))
        return object;
    // Names the key, such as "supplier", so that whoever reads the error knows which part of the
    // record is malformed.
    throw AccFormatException(QStringLiteral("The voucher cannot be printed: its %1 is not an object.")
                                 .arg(QString::fromLatin1(key)));
}

// "12 / 1": an account's id with its sub-account; empty without an id.
QString accountNumberOf(const AccJsonObject &account)
{
    const QString id = trimmedText(account, "id");
    // An empty id must not become " / 1": from() tests the account number for emptiness to print a
    // dash.
    return id.isEmpty() ? QString() : id + QStringLiteral(" / 1");
}

// The account's name before the brand, or the brand alone.
QString withBrand(const QString &name, const QString &brand)
{
    // Never empty as long as the brand is not: "Rent" with the brand "CAFE" gives "Rent / CAFE",
    // and an empty name gives "CAFE". valueText later cuts the result at the "/".
    return name.isEmpty() ? brand : name + QStringLiteral(" / ") + brand;
}

// The number, else the id; empty without either.
QString numberOf(const AccJsonObject &record, const char *numberKey)
{
    const QString number = trimmedText(record, numberKey);
    // A number of blanks counts as missing, since trimmedText has already emptied it.
    return number.isEmpty() ? trimmedText(record, "id") : number;
}

// The notes without the reference line the cash forms write first.
QString statementOf(const AccJsonObject &record)
{
    const QString notes = trimmedText(record, "notes");
    const qsizetype lineEnd = notes.indexOf(QLatin1Char('\n'));
    // Without a line break lineEnd is -1, and left(-1) returns the whole text, so notes of a
    // single line are tested in full.
    const QString firstLine = notes.left(lineEnd);
    if (!firstLine.startsWith(kReferencePrefix))
        return notes;
    // Notes that are only the reference line leave no description, and from() then prints a dash.
    // Otherwise the text after the first break is kept: a reference line, a break and "Paid in
    // full" gives "Paid in full".
    return lineEnd < 0 ? QString() : notes.mid(lineEnd + 1).trimmed();
}

// A date of the service as day-month-year; any other text unchanged.
QString docDateOf(const AccJson *value)
{
    const QString date = value ? formatApiDateOnly(*value, QString()) : QString();
    // Anchored at both ends, so that only a bare date is turned round and longer text passes
    // through unchanged. Static, so the pattern is built once and not for each voucher.
    static const QRegularExpression isoDate(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));
    const QRegularExpressionMatch match = isoDate.match(date);
    if (!match.hasMatch())
        return date;
    // The groups are year, month and day, joined in reverse: "2024-05-12" becomes "12-05-2024".
    return match.captured(3) + QLatin1Char('-') + match.captured(2) + QLatin1Char('-') + match.captured(1);
}

// Compares the code exactly, so it must arrive trimmed and in capitals, as from() prepares it;
// "usd" would land in the dinar box.
QString cashBoxOf(const QString &currencyCode, AccLocale locale)
{
    const AccPrinterLabels<CashBox> boxes(kCashBoxes, locale);
    if (currencyCode == QLatin1String("USD"))
        return boxes(CashBox::usd);
    if (currencyCode == QLatin1String("EUR"))
        return boxes(CashBox::eur);
    return boxes(CashBox::dinar);
}

// The amount in words as each language writes it on a voucher. Not a row of
// the voucher's label table: the Kurdish voucher prints the words bare, where
// the Kurdish invoice frames the same words ("printed.purchase.amountInWords").
QString framedWords(const QString &words, AccLocale locale)
{
    // No words, no frame: the result stays empty, so formBlock can print a dash and not a sentence
    // with a hole in it.
    if (words.isEmpty())
        return words;
    static constexpr AccPrinterText frame = accPrintedLabel("printed.voucher.amountInWords");
    // Each language's text carries the mark {words} where the amount belongs, so word order is
    // left to the label files.
    return frame.text(locale).replace(QStringLiteral("{words}"), words);
}

// ---- the page ------------------------------------------------------------------------

struct Styles
{
    // The digits in a name are the size, with 85 for 8.5 and 105 for 10.5.
    AccPdfStyle regular7{AccPdfFonts::regular(), 7};
    AccPdfStyle bold7{AccPdfFonts::bold(), 7};
    AccPdfStyle bold8{AccPdfFonts::bold(), 8};
    AccPdfStyle regular85{AccPdfFonts::regular(), 8.5};
    AccPdfStyle bold85{AccPdfFonts::bold(), 8.5};
    AccPdfStyle bold10{AccPdfFonts::bold(), 10};
    AccPdfStyle bold105{AccPdfFonts::bold(), 10.5};
    AccPdfStyle bold11{AccPdfFonts::bold(), 11};
};

// One thickness for the frames, the lines between rows and the lines between signature boxes, so
// that they look like one grid.
constexpr qreal kRule = 0.4;
// An opaque dark red, alpha first as QRgb stores it; formBlock uses it for the document number
// alone.
constexpr QRgb kNumberColour = 0xFFC00000;

// What the top band repeats on every page. build fills it once and the header callback keeps a
// copy, so all pages show the same second and the same user.
struct PrintStamp
{
    QString date;
    QString time;
    QString user;
    QString brand;
};

// A value as printed: a text in the direction of its script. A value holding
// "/" prints its trimmed pieces one after the other with " / " between them,
// each piece in its own direction, so an Arabic account name and a Latin
// brand each read the right way round; empty pieces are dropped. Nothing
// when no piece is left.
AccPdfElement valueText(const QString &value, const AccPdfStyle &style)
{
    // Direction is chosen from the characters of the text and not from the print language, so a
    // Latin name on an Arabic voucher still runs left to right.
    const auto piece = [&style](const QString &text) {
        return AccPdfText::containsArabic(text) ? AccPdfText::text(text, style, AccPdfAlign::right)
                                                : AccPdfText::ltr(text, style, AccPdfAlign::left);
    };
    // Blank text gives an empty element, which labelValue recognises and answers with the label
    // alone.
    if (!value.contains(QLatin1Char('/')))
        return value.trimmed().isEmpty() ? AccPdfElement() : piece(value.trimmed());
    // "Rent / / CAFE" splits into "Rent", a blank and "CAFE"; the blank is skipped, and the row
    // holds "Rent", "/" and "CAFE".
    QList<AccPdfElement> parts;
    for (const QString &raw : value.split(QLatin1Char('/'))) {
        const QString text = raw.trimmed();
        if (text.isEmpty())
            continue;
        // Added before a piece once another has been kept, so dropped pieces leave no slash at the
        // start, at the end or doubled.
        if (!parts.isEmpty())
            parts << AccPdfText::ltr(QStringLiteral("/"), style);
        parts << piece(text);
    }
    return parts.isEmpty() ? AccPdfElement() : AccPdf::row(parts, 3).crossAlign(AccPdfAlign::top);
}

// "Label: value" as a row in the label's direction, so that it reads label,
// colon, value in every language; set against the right edge of the room it
// is given. The label alone when there is no value.
AccPdfElement labelValue(const QString &label, const AccPdfStyle &labelStyle, const AccPdfElement &value,
                         qreal space = 3)
{
    QList<AccPdfElement> parts{AccPdfText::text(label + QLatin1Char(':'), labelStyle)};
    // The gap is added together with the value; a label without one ends at its colon.
    if (!value.isEmpty())
        parts << AccPdf::gap(space) << value;
    // The direction follows the label and not the value, so a Latin value cannot move the label to
    // the other side.
    return AccPdf::row(parts)
        .direction(AccPdfText::directionFor(label))
        .mainAlign(AccPdfAlign::right)
        .crossAlign(AccPdfAlign::top);
}

// A field of the form: the label in bold 8.5, the value in regular 8.5.
AccPdfElement labelValue(const QString &label, const QString &value, const Styles &styles,
                         std::optional<QRgb> colour = std::nullopt)
{
    // The colour applies to the value only; the label keeps the plain bold style.
    const AccPdfStyle style = colour ? styles.regular85.withColour(*colour) : styles.regular85;
    return labelValue(label, styles.bold85, valueText(value, style));
}

// The same padding as pairRow, so that the texts of all rows start at the same distance from the
// frame.
AccPdfElement cell(const AccPdfElement &content)
{
    return AccPdf::box(content).padding(6, 5);
}

// Two halves 32 points apart, the first at the right.
AccPdfElement pairRow(const AccPdfElement &right, const AccPdfElement &left)
{
    // Both halves are expanded to share the width left beside the gap, so short and long values do
    // not shift the middle.
    return AccPdf::row({right.expanded(), AccPdf::gap(32), left.expanded()}).crossAlign(AccPdfAlign::top).padding(6, 5);
}

// Two cells of equal width, the first at the right.
AccPdfElement twoCells(const AccPdfElement &right, const AccPdfElement &left)
{
    return AccPdf::row({cell(right).expanded(), cell(left).expanded()}).crossAlign(AccPdfAlign::top);
}

// Three signature boxes, the first at the right, each with its title at the
// top and room below for the signature.
AccPdfElement signatureRow(const Labels &labels, const Styles &styles, Label first, Label second, Label third)
{
    // The sides of the margins run left, top, right, bottom: 7 above the title and none below,
    // where the signature goes.
    const auto box = [&](Label label) {
        return AccPdfText::text(labels(label), styles.bold8, AccPdfAlign::center)
            .padding(QMarginsF(4, 7, 4, 0))
            .expanded();
    };
    // The height is fixed because the boxes hold nothing but their titles; sized by content, they
    // would leave no room to sign.
    return AccPdf::row({box(first), AccPdf::verticalRule(kRule), box(second), AccPdf::verticalRule(kRule),
                        box(third)})
        .crossAlign(AccPdfAlign::top)
        .height(90);
}

// Runs once for each page through the header callback of build, since the page number and the page
// count differ or are known only then.
AccPdfElement topBand(const Labels &labels, const Styles &styles, const PrintStamp &stamp, AccVoucherKind kind,
                      int page, int pages)
{
    // Takes a finished element and not a text, because these values must not go through valueText,
    // which would cut "1 / 3" at its slash.
    const auto meta = [&](Label label, const AccPdfElement &value) {
        return labelValue(labels(label), styles.regular7, value, 2).padding(QMarginsF(0, 0, 0, 1.5));
    };
    // Date, time and page figures are forced left to right, so that "1 / 3" does not read as "3 /
    // 1" on the right-to-left page.
    const auto figure = [&](const QString &text) { return AccPdfText::ltr(text, styles.regular7); };
    // The fixed width keeps the title in place whatever the length of the user name. A4 is 595
    // points wide; less 32 at each side, 138 here and 120 for the brand, about 273 are left for
    // the title.
    const AccPdfElement metaBlock =
        AccPdf::column({AccPdfText::text(labels(Label::metaSystems), styles.bold7, AccPdfAlign::right), AccPdf::gap(2),
                        meta(Label::metaDate, figure(stamp.date)), meta(Label::metaTime, figure(stamp.time)),
                        meta(Label::metaUser, AccPdfText::text(stamp.user, styles.regular7)),
                        meta(Label::metaPage, figure(QStringLiteral("%1 / %2").arg(page).arg(pages)))})
            .crossAlign(AccPdfAlign::right)
            .width(138)
            .tag(QStringLiteral("meta"));
    const Label title = kind == AccVoucherKind::expense ? Label::titleExpense : Label::titleReceipt;
    const AccPdfElement centre =
        AccPdf::column({AccPdfText::text(stamp.brand, styles.bold10, AccPdfAlign::center), AccPdf::gap(4),
                        AccPdfText::text(labels(title), styles.bold11, AccPdfAlign::center)})
            .expanded()
            .tag(QStringLiteral("title"));
    // The brand stands twice in the band, above the title and here at the far side, in a box of
    // fixed width like the meta block.
    const AccPdfElement sideBrand =
        AccPdf::box(AccPdfText::text(stamp.brand, styles.bold105, AccPdfAlign::left)).width(120).tag(
            QStringLiteral("brand"));
    return AccPdf::row({metaBlock, centre, sideBrand}).crossAlign(AccPdfAlign::top);
}

// Rows 1 to 6 in one frame that may go on over a page break inside the
// description.
AccPdfElement formBlock(const AccVoucherData &data, const Labels &labels, const Styles &styles)
{
    // One element set between the rows five times; the outer lines come from the border of the
    // whole column.
    const AccPdfElement hline = AccPdf::rule(kRule);
    // The number is the one coloured value of the form. Either value may be empty, and its label
    // then stands alone.
    const AccPdfElement dateAndNumber =
        pairRow(labelValue(labels(Label::metaDate), data.documentDate, styles).tag(QStringLiteral("docDate")),
                labelValue(labels(Label::docNo), data.documentNo, styles, kNumberColour).tag(QStringLiteral("docNo")));
    const AccPdfElement cash = cell(labelValue(labels(Label::cash), data.cashBoxLabel, styles).tag(QStringLiteral("cash")));
    const AccPdfElement amount =
        pairRow(labelValue(labels(Label::amount), data.amountText, styles).tag(QStringLiteral("amount")),
                labelValue(labels(Label::currency), data.currencyName, styles).tag(QStringLiteral("currency")));
    // The words have no label, as their frame already introduces them. The dash is put in here
    // because from() leaves amountInWords empty when there is nothing to say.
    const AccPdfElement words =
        cell(AccPdfText::text(data.amountInWords.isEmpty() ? accDash : data.amountInWords, styles.bold85,
                              AccPdfAlign::right)
                 .tag(QStringLiteral("words")));
    // The title often holds "name / brand" and the number "12 / 1"; both go through valueText,
    // which sets each side of the slash in its own direction.
    const AccPdfElement account =
        twoCells(labelValue(labels(Label::accountNo), data.accountNumber, styles).tag(QStringLiteral("accountNo")),
                 labelValue(labels(Label::accountName), data.accountTitle, styles).tag(QStringLiteral("accountName")));
    // The description is one text that breaks between its lines; it is not
    // cut at "/" as the other values are.
    const AccPdfElement statement =
        labelValue(labels(Label::statement), styles.bold85,
                   AccPdfText::text(data.statementText, styles.regular85).tag(QStringLiteral("statement")))
            .padding(6, 5)
            .minHeight(52)
            .breakable();
    // Both the last row and the column around it are marked breakable: the long description is
    // inside both. The other rows are not marked so.
    return AccPdf::column({dateAndNumber.tag(QStringLiteral("row1")), hline, cash.tag(QStringLiteral("row2")), hline,
                           amount.tag(QStringLiteral("row3")), hline, words.tag(QStringLiteral("row4")), hline,
                           account.tag(QStringLiteral("row5")), hline, statement.tag(QStringLiteral("row6"))})
        .border(kRule)
        .breakable()
        .tag(QStringLiteral("form"));
}

// Rows 7 and 8: the signature boxes, in a frame of their own.
AccPdfElement signatureBlock(const Labels &labels, const Styles &styles, AccVoucherKind kind)
{
    // The first signature belongs to the other party: whoever receives the money of an expense, or
    // pays the money of a receipt. The other five boxes are the same for both kinds.
    const Label receiver = kind == AccVoucherKind::expense ? Label::signRecipient : Label::signPayer;
    // Not marked breakable, unlike the form, as a signature box cut by a page break would be of no
    // use.
    return AccPdf::column({signatureRow(labels, styles, receiver, Label::signCashier, Label::signOrganizer)
                               .tag(QStringLiteral("row7")),
                           AccPdf::rule(kRule),
                           signatureRow(labels, styles, Label::signGeneralManager, Label::signFinanceManager,
                                        Label::signAuditor)
                               .tag(QStringLiteral("row8"))})
        .border(kRule)
        .tag(QStringLiteral("signatures"));
}

} // namespace

// ---- AccVoucherData ----------------------------------------------------------------------

AccVoucherData AccVoucherData::from(AccVoucherKind kind, const AccJsonObject &record, AccLocale locale,
                                    const QString &restaurantName)
{
    const Keys keys = keysOf(kind);
    // All three objects are checked before one is chosen, so a malformed supplier stops the
    // voucher even when the type would have supplied the account.
    const AccJsonObject *type = objectOrNull(record, keys.type);
    const AccJsonObject *debtAccount = objectOrNull(record, "debt_account");
    const AccJsonObject *supplier = objectOrNull(record, "supplier");

    // A record without an amount prints as 0, and the words are then left out by the test for
    // amount > 0 below.
    const AccJson *amountValue = accJsonFind(record, "amount");
    const double amount = amountValue ? AccPdfNumbers::read(*amountValue) : 0.0;
    // Capitals matter: cashBoxOf compares the code exactly. " usd " becomes "USD" and goes to the
    // dollar box; a blank code becomes "IQD" and goes to the dinar box.
    QString currencyCode = trimmedText(record, "currency_code").toUpper();
    if (currencyCode.isEmpty())
        currencyCode = QStringLiteral("IQD");
    const QString brand = AccVoucherDocument::brandName(restaurantName);

    const QString typeCode = type ? trimmedText(*type, "code") : QString();
    QString typeName = type ? AccLocalizedName::resolve(*type, locale).trimmed() : QString();
    // A dash from the name lookup means no name. Cleared, it lets withBrand print the brand alone
    // and not "— / CAFE".
    if (typeName == accDash)
        typeName.clear();
    const QString payee = trimmedText(record, "payee");
    const QString partyLabel = trimmedText(record, "party_label");

    QString accountNumber;
    QString accountName;
    // The first source that applies wins: a type with a code, then the debt account, then the
    // supplier, then the bare party. The type counts only through its code; with a name but no
    // code it is passed over.
    if (!typeCode.isEmpty()) {
        // For the code "EXP" and the name "Rent" the two cells read "EXP / 1" and "Rent / CAFE".
        accountNumber = typeCode + QStringLiteral(" / 1");
        accountName = withBrand(typeName, brand);
    } else if (debtAccount) {
        accountNumber = accountNumberOf(*debtAccount);
        const QString name = trimmedText(*debtAccount, "name");
        // A debt account without a name falls back on "party_label", whereas a supplier without
        // one falls back on "payee".
        accountName = withBrand(name.isEmpty() ? partyLabel : name, brand);
    } else if (!supplier) {
        // No account at all: the party itself fills the number cell and is repeated before the
        // brand. A receipt prefers "party_label" and takes "payee" when that is blank; an expense
        // uses "payee" alone.
        const QString party =
            kind == AccVoucherKind::receipt && !partyLabel.isEmpty() ? partyLabel : payee;
        accountNumber = party;
        accountName = withBrand(party, brand);
    } else {
        accountNumber = accountNumberOf(*supplier);
        const QString name = trimmedText(*supplier, "name");
        accountName = withBrand(name.isEmpty() ? payee : name, brand);
    }

    AccVoucherData data;
    data.documentNo = numberOf(record, keys.number);
    data.documentDate = docDateOf(accJsonFind(record, keys.date));
    data.cashBoxLabel = cashBoxOf(currencyCode, locale);
    data.amountText = AccPdfNumbers::money(amount, currencyCode);
    data.currencyName = AccCurrencyNames::localizedName(currencyCode, locale);
    // Stored words are printed as they stand, without the frame, since framedWords is applied only
    // to words made here.
    data.amountInWords = trimmedText(record, "amount_in_words");
    // Words are made for positive amounts only; zero and negative amounts leave the field empty,
    // and the form shows a dash.
    if (data.amountInWords.isEmpty() && amount > 0)
        data.amountInWords = framedWords(accAmountToWords(locale, currencyCode, amount), locale);
    data.accountNumber = accountNumber.isEmpty() ? accDash : accountNumber;
    // Needs no dash of its own: withBrand gives back at least the brand, and brandName never
    // returns an empty text.
    data.accountTitle = accountName;
    const QString statement = statementOf(record);
    data.statementText = statement.isEmpty() ? accDash : statement;
    return data;
}

// ---- AccVoucherDocument ------------------------------------------------------------------

QString AccVoucherDocument::brandName(const QString &restaurantName)
{
    const QString name = restaurantName.trimmed();
    return name.isEmpty() ? QStringLiteral("TALVEN") : name.toUpper();
}

// The given name wins over the one in the record, so the band can show a different person from the
// one who entered the voucher.
QString AccVoucherDocument::printUser(const QString &createdByName, const AccJsonObject &record)
{
    QString user = createdByName.trimmed();
    if (user.isEmpty())
        user = trimmedText(record, "created_by_name");
    return user.isEmpty() ? accDash : user;
}

QString AccVoucherDocument::title(AccVoucherKind kind, AccLocale locale)
{
    return Labels(kLabels, locale)(kind == AccVoucherKind::expense ? Label::titleExpense : Label::titleReceipt);
}

AccPdfDocument AccVoucherDocument::build(AccVoucherKind kind, const AccJsonObject &record, AccLocale locale,
                                         const QString &createdByName, const QString &restaurantName)
{
    const Labels labels(kLabels, locale);
    const Styles styles;
    // Read before anything is laid out, so a malformed record throws before a document exists.
    const AccVoucherData data = AccVoucherData::from(kind, record, locale, restaurantName);
    const QDateTime now = AccClock::now();
    // The date of printing runs year first, "2024-05-12", while the voucher's own date runs day
    // first, "12-05-2024".
    const PrintStamp stamp{now.toString(QStringLiteral("yyyy-MM-dd")), now.toString(QStringLiteral("HH:mm:ss")),
                           printUser(createdByName, record), brandName(restaurantName)};

    AccPdfDocument document(AccPdfPageFormat::a4Portrait(QMarginsF(32, 20, 32, 24)));
    document.setDirection(Qt::RightToLeft);
    document.setTitle(title(kind, locale));
    // Everything is captured by copy, because the document keeps the callback after build has
    // returned and its locals are gone.
    document.setHeader([labels, styles, stamp, kind](int page, int pages) {
        return AccPdf::column({topBand(labels, styles, stamp, kind, page, pages), AccPdf::gap(10)});
    });
    document.add(formBlock(data, labels, styles));
    // Takes up the free height between form and signatures, which pushes the signature block to
    // the foot of the page; the order of these three calls is the order on the page.
    document.add(AccPdf::spacer());
    document.add(signatureBlock(labels, styles, kind));
    return document;
}

AccPreviewJob AccVoucherDocument::job(AccVoucherKind kind, const AccJsonObject &record, AccLocale locale,
                                      const QString &createdByName, const QString &restaurantName)
{
    AccPreviewJob job;
    // Reads only the number or the id, not the type, supplier or debt account, so naming the job
    // does not meet their format errors.
    const QString number = numberOf(record, keysOf(kind).number);
    job.name = !number.isEmpty() ? number
               : kind == AccVoucherKind::expense ? QStringLiteral("expense")
                                                 : QStringLiteral("receipt");
    job.title = title(kind, locale);
    // Copies the record and the texts, as the preview may call this long after the caller's own
    // are gone. Each call reads the clock anew, so the time of printing is that of the latest
    // build.
    job.document = [kind, record, locale, createdByName, restaurantName] {
        return build(kind, record, locale, createdByName, restaurantName);
    };
    return job;
}
