#include "printing/acc_payroll_printer.h"

#include "core/acc_json_coercion.h"
#include "core/acc_transport_exception.h"
#include "l10n/acc_service_codes.h"
#include "printing/acc_pdf_document.h"
#include "printing/acc_pdf_element.h"
#include "printing/acc_pdf_fonts.h"
#include "printing/acc_pdf_page_format.h"
#include "printing/acc_pdf_style.h"
#include "printing/acc_pdf_table.h"
#include "printing/acc_pdf_text.h"
#include "printing/acc_printed_value.h"
#include "printing/acc_printer_labels.h"
#include "printing/acc_statement_document.h"
#include "utils/acc_clock.h"
#include "utils/acc_number_format.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QMarginsF>
#include <QRgb>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <utility>

namespace {

// ---- labels ------------------------------------------------------------------------

enum class Label {
    monthlyTitle,
    staffTitle,
    metaUser,
    metaPage,
    colNo,
    colName,
    colJob,
    colSalary,
    colAdvances,
    colDeductions,
    colPayments,
    colRemaining,
    footerCount,
    colHire,
    transactions,
    noTx,
    colDate,
    colType,
    colAmount,
    colNotes,
    periodRange,
    periodTo,
    count
};

const AccPrinterLabels<Label>::Table kLabels("payroll", {{
    accPrintedLabel("printed.payroll.monthlyTitle"),
    accPrintedLabel("printed.payroll.staffTitle"),
    AccPrinterWords::user,
    AccPrinterWords::page,
    AccPrinterWords::rowNo,
    accScreenLabel("expense.colName"),
    accPrintedLabel("printed.payroll.colJob"),
    accPrintedLabel("printed.payroll.colSalary"),
    accPrintedLabel("printed.payroll.colAdvances"),
    accPrintedLabel("printed.payroll.colDeductions"),
    accScreenLabel("payroll.summaryPayments"),
    accScreenLabel("purchaseReversal.colRemaining"),
    accPrintedLabel("printed.payroll.footerCount"),
    accScreenLabel("payroll.colHireDate"),
    accPrintedLabel("printed.payroll.transactions"),
    accPrintedLabel("printed.payroll.noTx"),
    accScreenLabel("suppliers.fieldDate"),
    accScreenLabel("suppliers.colType"),
    accScreenLabel("suppliers.fieldAmount"),
    accScreenLabel("movements.colNotes"),
    accScreenLabel("suppliers.period"),
    accPrintedLabel("printed.periodTo"),
}});

// The transaction types the statement names; any other type prints as sent.
enum class TxType { advance, deduction, payment, count };

const std::array<const char *, std::size_t(TxType::count)> kTxTypeKeys = {"advance", "deduction", "payment"};
const AccPrinterLabels<TxType>::Table kTxTypes("payroll transaction types", {{
    accScreenLabel("payroll.txAdvance"),
    accScreenLabel("payroll.txDeduction"),
    accScreenLabel("payroll.txPayment"),
}});

// The preview's titles.
enum class Document { monthly, staff, count };

const AccPrinterLabels<Document>::Table kPreviewTitles("payroll preview titles", {{
    accPrintedLabel("printed.payroll.monthlyTitle"),
    accPrintedLabel("printed.payroll.previewStaff"),
}});

class Labels
{
public:
    explicit Labels(AccLocale locale) : m_texts(kLabels, locale), m_types(kTxTypes, locale), m_titles(kPreviewTitles, locale)
    {
    }

    QString operator()(Label label) const { return m_texts(label); }
    QString previewTitle(Document document) const { return m_titles(document); }
    // The name of a transaction type (the case counts); another type made
    // readable, as the screens show it.
    QString txType(const QString &type) const
    {
        for (std::size_t i = 0; i < kTxTypeKeys.size(); ++i) {
            if (type == QLatin1String(kTxTypeKeys[i]))
                return m_types(TxType(i));
        }
        return accReadableCode(type);
    }
    // "March 2025" in English, "3 / 2025" in the other languages (and for a
    // month that is not one of the twelve).
    QString monthYear(int year, int month) const
    {
        const QDate first(year, month, 1);
        if (m_texts.locale() == AccLocale::en && first.isValid())
            return QLocale(QLocale::English).toString(first, QStringLiteral("MMMM yyyy"));
        return QStringLiteral("%1 / %2").arg(month).arg(year);
    }

private:
    AccPrinterLabels<Label> m_texts;
    AccPrinterLabels<TxType> m_types;
    AccPrinterLabels<Document> m_titles;
};

// ---- reading the records -----------------------------------------------------------

const QString kIqd = QStringLiteral("IQD");

[[noreturn]] void unreadable(const QString &what)
{
    throw AccFormatException(QStringLiteral("The payroll document cannot be printed: %1.").arg(what));
}

const auto &present = accPresentValue;
const auto &printed = accPrintedValue;

// The value under `key` printed as text and trimmed, "—" when it is blank.
QString shown(const AccJsonObject &object, const char *key)
{
    const QString text = printed(present(object, key)).trimmed();
    return text.isEmpty() ? accDash : text;
}

// The value under `key` printed as text and trimmed; none when it is blank.
std::optional<QString> given(const AccJsonObject &object, const char *key)
{
    const QString text = printed(present(object, key)).trimmed();
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// A figure: a number, or a text that reads as one; anything else counts 0.
double figure(const AccJsonObject &object, const char *key)
{
    return asDouble(object, key).value_or(0.0);
}

// The object under `key`: empty when absent, a failure when it is no object.
AccJsonObject objectAt(const AccJsonObject &parent, const char *key, const QString &owner)
{
    const AccJson *value = present(parent, key);
    if (!value)
        return {};
    const AccJsonObject *object = asMap(*value);
    if (!object)
        unreadable(QStringLiteral("%1 \u201c%2\u201d is not an object").arg(owner, QLatin1String(key)));
    return *object;
}

// The currency code under `key`, in capitals; IQD when absent or blank.
QString currencyCode(const AccJsonObject &object, const char *key = "salary_currency")
{
    return given(object, key).value_or(kIqd).toUpper();
}

QString codeSymbol(const QString &code)
{
    const QString upper = code.toUpper();
    if (upper == QLatin1String("USD"))
        return QStringLiteral("$");
    if (upper == QLatin1String("EUR"))
        return QStringLiteral("€");
    return QStringLiteral("د.ع");
}

// The symbol a row (or the staff member) is paid in: its own
// "currency_symbol", else that of its salary currency.
QString rowSymbol(const AccJsonObject &row)
{
    return given(row, "currency_symbol").value_or(codeSymbol(currencyCode(row)));
}

// The five running sums of a payroll.
struct Figures
{
    double salary = 0;
    double advances = 0;
    double deductions = 0;
    double payments = 0;
    double remaining = 0;

    static Figures of(const AccJsonObject &summary)
    {
        return {figure(summary, "monthly_salary"), figure(summary, "advances"), figure(summary, "deductions"),
                figure(summary, "payments"), figure(summary, "remaining")};
    }
    void add(const Figures &other)
    {
        salary += other.salary;
        advances += other.advances;
        deductions += other.deductions;
        payments += other.payments;
        remaining += other.remaining;
    }
};

// One chip: its label, what follows the label (" ($)" on the lines of
// several currencies) and its amount.
struct Chip
{
    QString label;
    QString symbol;
    QString amount;
};
using ChipLine = QList<Chip>;

// The chips of the payroll sums, from the right: remaining, paid,
// deductions, advances and, on the monthly report, salaries.
ChipLine chipLine(const Labels &labels, const Figures &sums, const QString &symbol, bool withSalary,
                  const QString &labelSuffix = QString())
{
    ChipLine line{{labels(Label::colRemaining), labelSuffix, accStatementMoney(sums.remaining, symbol)},
                  {labels(Label::colPayments), labelSuffix, accStatementMoney(sums.payments, symbol)},
                  {labels(Label::colDeductions), labelSuffix, accStatementMoney(sums.deductions, symbol)},
                  {labels(Label::colAdvances), labelSuffix, accStatementMoney(sums.advances, symbol)}};
    if (withSalary)
        line.append({labels(Label::colSalary), labelSuffix, accStatementMoney(sums.salary, symbol)});
    return line;
}

// A piece of the subtitle: a text in the direction given, or in that of
// its script when none is.
struct SubtitlePiece
{
    QString text;
    std::optional<Qt::LayoutDirection> direction;
};

// What the header and the footer of every page show.
struct PageHeader
{
    QString brand;
    QString title;
    QString printedAt;
    QString userLabel;
    QString user;
    // The pieces of the subtitle, from its start in `subtitleDirection`:
    // dates and numbers stay left to right inside a right-to-left line.
    QList<SubtitlePiece> subtitle;
    Qt::LayoutDirection subtitleDirection = Qt::LeftToRight;
    QString pageLabel;
};

// The time of printing is read once, when the document is built.
PageHeader pageHeaderOf(const Labels &labels, Label title, const QString &userName, const QString &restaurantName)
{
    const QString brand = restaurantName.trimmed();
    const QString user = userName.trimmed();
    const QDateTime now = AccClock::now();
    return {brand.isEmpty() ? QStringLiteral("KORVANE") : brand.toUpper(),
            labels(title),
            now.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("  ") + now.toString(QStringLiteral("HH:mm:ss")),
            labels(Label::metaUser),
            user.isEmpty() ? accDash : user,
            {},
            Qt::LeftToRight,
            labels(Label::metaPage)};
}

// ---- the monthly report ------------------------------------------------------------

struct MonthlyPrint
{
    QString currencySymbol;
    AccLocale locale;
    int month = 1;
    QString userName;
    QString restaurantName;
    QList<AccJsonObject> rows;
    QString statusLabel;
    int year = 2000;
};

struct MonthlyRow
{
    QString name;
    QString job;
    // The symbol of the paid sums (the summary's own, else the row's) and of
    // the salary (always the row's).
    QString sumsSymbol;
    QString salarySymbol;
    Figures figures;
};

struct MonthlyData
{
    Labels labels;
    PageHeader header;
    QList<MonthlyRow> rows;
    QList<ChipLine> chipLines;
};

MonthlyData readMonthly(const MonthlyPrint &print)
{
    const Labels labels(print.locale);
    MonthlyData data{labels, pageHeaderOf(labels, Label::monthlyTitle, print.userName, print.restaurantName), {}, {}};
    // "March 2025  •  Active"; in the other languages "3 / 2025  •  …".
    const Qt::LayoutDirection direction = print.locale.textDirection();
    data.header.subtitleDirection = direction;
    data.header.subtitle = {{labels.monthYear(print.year, print.month), Qt::LeftToRight},
                            {QStringLiteral("  •  "), direction},
                            {print.statusLabel.trimmed(), std::nullopt}};

    // The sums per salary currency, in the order the currencies first
    // appear; nothing is converted by a rate.
    QList<std::pair<QString, Figures>> buckets;
    for (const AccJsonObject &row : print.rows) {
        const AccJsonObject summary = objectAt(row, "summary", QStringLiteral("a row's"));
        const Figures figures = Figures::of(summary);
        const QString code = currencyCode(row);
        auto bucket = std::find_if(buckets.begin(), buckets.end(), [&](const auto &b) { return b.first == code; });
        if (bucket == buckets.end())
            buckets.append({code, figures});
        else
            bucket->second.add(figures);
        const QString symbol = rowSymbol(row);
        data.rows.append({shown(row, "name"), shown(row, "job_title"), given(summary, "currency_symbol").value_or(symbol),
                          symbol, figures});
    }

    if (buckets.size() > 1) {
        for (const auto &[code, sums] : std::as_const(buckets)) {
            const QString symbol = codeSymbol(code);
            data.chipLines.append(chipLine(labels, sums, symbol, true, QStringLiteral(" (%1)").arg(symbol)));
        }
    } else {
        // One currency: the list's symbol for dinars (and for no rows at
        // all), the currency's own for another, so dollars never print as
        // dinars.
        const QString listSymbol =
            print.currencySymbol.trimmed().isEmpty() ? codeSymbol(kIqd) : print.currencySymbol.trimmed();
        const bool dinars = buckets.isEmpty() || buckets.first().first == kIqd;
        data.chipLines.append(chipLine(labels, buckets.isEmpty() ? Figures() : buckets.first().second,
                                       dinars ? listSymbol : codeSymbol(buckets.first().first), true));
    }
    return data;
}

// ---- the staff statement -----------------------------------------------------------

struct StaffPrint
{
    AccLocale locale;
    QString userName;
    AccJsonObject report;
    QString restaurantName;
};

struct TxRow
{
    QString notes;
    QString amount;
    QString type;
    QString date;
};

struct StaffData
{
    Labels labels;
    PageHeader header;
    QString name;
    std::optional<QString> job;
    QString salary;
    QString hireDate;
    ChipLine chips;
    QList<TxRow> transactions;
};

const AccJsonObject *staffOf(const AccJsonObject &report)
{
    const AccJson *staff = present(report, "staff");
    return staff ? asMap(*staff) : nullptr;
}

QList<AccJsonObject> transactionsOf(const AccJsonObject &report)
{
    const AccJson *list = present(report, "transactions");
    if (!list)
        return {};
    if (!list->is_array())
        unreadable(QStringLiteral("its transactions are not a list"));
    QList<AccJsonObject> transactions;
    for (const AccJson &element : *list) {
        const AccJsonObject *transaction = asMap(element);
        if (!transaction)
            unreadable(QStringLiteral("one of its transactions is not an object"));
        transactions.append(*transaction);
    }
    return transactions;
}

// The amount in the transaction's own currency; a currency other than the
// dinar with the rate it was entered at on a second line.
QString txAmount(const AccJsonObject &transaction)
{
    const QString code = currencyCode(transaction, "currency_code");
    QString text = accStatementMoney(figure(transaction, "amount"),
                                     given(transaction, "currency_symbol").value_or(codeSymbol(code)));
    const std::optional<QString> rate = given(transaction, "exchange_rate");
    if (code != kIqd && rate)
        text += QStringLiteral("\n@ ") + *rate;
    return text;
}

StaffData readStaff(const StaffPrint &print)
{
    const AccJsonObject *staffObject = staffOf(print.report);
    if (!staffObject)
        unreadable(QStringLiteral("it has no staff member"));
    const AccJsonObject staff = *staffObject;
    const Labels labels(print.locale);
    StaffData data{labels, pageHeaderOf(labels, Label::staffTitle, print.userName, print.restaurantName), {}, {}, {},
                   {}, {}, {}};
    const AccJsonObject summary = objectAt(print.report, "summary", QStringLiteral("the report's"));
    // "Period: 2025-03-01 to 2025-03-31".
    const Qt::LayoutDirection direction = AccPdfText::directionFor(labels(Label::periodRange));
    data.header.subtitleDirection = direction;
    data.header.subtitle = {{labels(Label::periodRange) + QStringLiteral(": "), direction},
                            {printed(present(summary, "from")), Qt::LeftToRight},
                            {QLatin1Char(' ') + labels(Label::periodTo) + QLatin1Char(' '), direction},
                            {printed(present(summary, "to")), Qt::LeftToRight}};

    const QString staffSymbol = rowSymbol(staff);
    data.name = shown(staff, "name");
    data.job = given(staff, "job_title");
    data.salary = accStatementMoney(figure(staff, "monthly_salary"), staffSymbol);
    data.hireDate = shown(staff, "hire_date");
    data.chips = chipLine(labels, Figures::of(summary), given(summary, "currency_symbol").value_or(staffSymbol), false);

    for (const AccJsonObject &transaction : transactionsOf(print.report)) {
        const std::optional<QString> type = given(transaction, "entry_type");
        data.transactions.append({shown(transaction, "notes"), txAmount(transaction),
                                  type ? labels.txType(*type) : accDash, shown(transaction, "entry_date")});
    }
    return data;
}

// ---- the pages ---------------------------------------------------------------------

struct Styles
{
    AccPdfStyle regular7{AccPdfFonts::regular(), 7};
    AccPdfStyle regular8{AccPdfFonts::regular(), 8};
    AccPdfStyle bold8{AccPdfFonts::bold(), 8};
    AccPdfStyle bold10{AccPdfFonts::bold(), 10};
    AccPdfStyle bold12{AccPdfFonts::bold(), 12};
};

constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kHeaderGrey = 0xFFE8E8E8;
const QMarginsF kMargins(24, 18, 24, 22);

// "Label: value" in the label's reading order: an Arabic-script label at the
// right of its value, a Latin one at the left. `suffix` follows the label in
// the label's direction whatever its own script ("Remaining (د.ع): ").
AccPdfElement labelled(const QString &label, const AccPdfStyle &labelStyle, const AccPdfElement &value,
                       const QString &suffix = QString())
{
    const Qt::LayoutDirection direction = AccPdfText::directionFor(label);
    return AccPdf::row(
               {AccPdfText::text(label + suffix + QStringLiteral(": "), labelStyle, std::nullopt, direction), value})
        .direction(direction);
}

// At the right the brand over the title, at the left the time of printing
// over the user; the subtitle under them and a rule.
AccPdfElement pageHeader(const PageHeader &header, const Styles &styles)
{
    const AccPdfElement brandAndTitle =
        AccPdf::column({AccPdfText::text(header.brand, styles.bold10, AccPdfAlign::right).tag(QStringLiteral("brand")),
                        AccPdf::gap(4),
                        AccPdfText::text(header.title, styles.bold12, AccPdfAlign::right).tag(QStringLiteral("title"))})
            .expanded();
    const AccPdfElement timeAndUser =
        AccPdf::column({AccPdfText::ltr(header.printedAt, styles.regular7).tag(QStringLiteral("printedAt")),
                        AccPdfText::labelValueInline(header.userLabel, styles.regular7, header.user)
                            .tag(QStringLiteral("user"))})
            .crossAlign(AccPdfAlign::left);
    QList<AccPdfElement> subtitle;
    for (const SubtitlePiece &piece : header.subtitle)
        subtitle << AccPdfText::text(piece.text, styles.regular7, std::nullopt, piece.direction);
    return AccPdf::column({AccPdf::row({brandAndTitle, timeAndUser}, 12).crossAlign(AccPdfAlign::top), AccPdf::gap(6),
                           AccPdf::box(AccPdf::row(subtitle).direction(header.subtitleDirection))
                               .align(AccPdfAlign::right)
                               .tag(QStringLiteral("subtitle")),
                           AccPdf::gap(8), AccPdf::rule(0.5, kBlack, 16), AccPdf::gap(6)});
}

AccPdfElement footer(const QString &pageLabel, int page, int pages, const Styles &styles)
{
    return AccPdf::column({AccPdf::gap(6), AccPdfText::text(QStringLiteral("%1 %2 / %3").arg(pageLabel).arg(page).arg(pages),
                                                            styles.regular7, AccPdfAlign::center)});
}

// A line of chips, running from the right and gathered at the left edge; it
// goes on in a second line when the width runs out. The amount stays left to
// right, so a minus stands before its figure in every language.
AccPdfElement summaryChips(const ChipLine &line, const Styles &styles)
{
    QList<AccPdfElement> chips;
    for (const Chip &chip : line) {
        chips << AccPdf::row({AccPdf::gap(8), labelled(chip.label, styles.bold8, AccPdfText::ltr(chip.amount, styles.bold8), chip.symbol)})
                     .direction(Qt::LeftToRight);
    }
    return AccPdf::wrap(chips, 4, 4).mainAlign(AccPdfAlign::left);
}

AccPdfTable payrollTable(QList<AccPdfColumn> columns, const QStringList &headings, const Styles &styles)
{
    AccPdfTable table(std::move(columns));
    table.setBorder(0.4, kBlack).setHeaderFill(kHeaderGrey).setHeaderPadding(4, 5).setCellPadding(4, 5);
    table.setHeader(headings, styles.bold8);
    return table;
}

// From the left edge: the paid sums, the salary, the job, the name and the
// row's number.
AccPdfElement monthlyTable(const MonthlyData &data, const Styles &styles)
{
    const Labels &labels = data.labels;
    AccPdfTable table = payrollTable(
        {AccPdfColumn::relative(0.9), AccPdfColumn::relative(0.85), AccPdfColumn::relative(0.85),
         AccPdfColumn::relative(0.85), AccPdfColumn::relative(0.9), AccPdfColumn::relative(1.1),
         AccPdfColumn::relative(1.6), AccPdfColumn::fitted(22)},
        {labels(Label::colRemaining), labels(Label::colPayments), labels(Label::colDeductions),
         labels(Label::colAdvances), labels(Label::colSalary), labels(Label::colJob), labels(Label::colName),
         labels(Label::colNo)},
        styles);
    const auto amount = [&](double value, const QString &symbol) -> AccPdfCell {
        return AccPdfText::ltr(accStatementMoney(value, symbol), styles.regular8, AccPdfAlign::right);
    };
    int number = 0;
    for (const MonthlyRow &row : data.rows) {
        const Figures &f = row.figures;
        table.addRow({amount(f.remaining, row.sumsSymbol), amount(f.payments, row.sumsSymbol),
                      amount(f.deductions, row.sumsSymbol), amount(f.advances, row.sumsSymbol),
                      amount(f.salary, row.salarySymbol), AccPdfText::text(row.job, styles.regular8, AccPdfAlign::right),
                      AccPdfText::text(row.name, styles.regular8, AccPdfAlign::right),
                      AccPdfText::ltr(QString::number(++number), styles.regular8, AccPdfAlign::center)});
    }
    return table.setTag(QStringLiteral("staff"));
}

AccPdfDocument pagedDocument(const AccPdfPageFormat &format, const PageHeader &header, const Styles &styles)
{
    AccPdfDocument document(format);
    document.setDirection(Qt::RightToLeft);
    document.setTitle(header.title);
    document.setHeader([header, styles](int, int) { return pageHeader(header, styles); });
    document.setFooter(
        [page = header.pageLabel, styles](int number, int count) { return footer(page, number, count, styles); });
    return document;
}

AccPdfDocument buildMonthly(const MonthlyPrint &print)
{
    const MonthlyData data = readMonthly(print);
    const Styles styles;
    AccPdfDocument document = pagedDocument(AccPdfPageFormat::a4Landscape(kMargins), data.header, styles);
    int number = 0;
    for (const ChipLine &line : data.chipLines) {
        document.add(summaryChips(line, styles).tag(QStringLiteral("chips-%1").arg(++number)));
        if (data.chipLines.size() > 1)
            document.add(AccPdf::gap(6));
    }
    document.add(AccPdf::gap(10));
    document.add(monthlyTable(data, styles));
    document.add(AccPdf::gap(8));
    document.add(AccPdf::box(labelled(data.labels(Label::footerCount), styles.bold8,
                                      AccPdfText::ltr(QString::number(data.rows.size()), styles.regular8)))
                     .align(AccPdfAlign::left)
                     .tag(QStringLiteral("count")));
    return document;
}

// Two columns laid out from the left: the salary and the hire date, then the
// name and the job. Each entry stands at its column's right edge.
AccPdfElement staffInfoGrid(const StaffData &data, const Styles &styles)
{
    const auto entry = [&](Label label, const QString &value, const QString &tag) {
        // A name or a job in Arabic script reads right to left; amounts,
        // dates and Latin names left to right.
        const AccPdfElement text = AccPdfText::containsArabic(value) && label != Label::colSalary
                                       ? AccPdfText::text(value, styles.regular8)
                                       : AccPdfText::ltr(value, styles.regular8);
        return AccPdf::column({AccPdf::box(labelled(data.labels(label), styles.bold8, text)).align(AccPdfAlign::right),
                               AccPdf::gap(6)})
            .tag(tag);
    };
    const AccPdfElement left = AccPdf::column({entry(Label::colSalary, data.salary, QStringLiteral("salary")),
                                               entry(Label::colHire, data.hireDate, QStringLiteral("hireDate"))});
    const AccPdfElement right =
        AccPdf::column({entry(Label::colName, data.name, QStringLiteral("name")),
                        data.job ? entry(Label::colJob, *data.job, QStringLiteral("job")) : AccPdfElement()});
    return AccPdf::row({left.expanded(), AccPdf::gap(36), right.expanded()})
        .crossAlign(AccPdfAlign::top)
        .direction(Qt::LeftToRight)
        .tag(QStringLiteral("info"));
}

// From the left edge: the notes, the amount, the type and the date.
AccPdfElement txTable(const StaffData &data, const Styles &styles)
{
    const Labels &labels = data.labels;
    AccPdfTable table = payrollTable(
        {AccPdfColumn::relative(2.0), AccPdfColumn::relative(0.8), AccPdfColumn::relative(1.0),
         AccPdfColumn::relative(0.9)},
        {labels(Label::colNotes), labels(Label::colAmount), labels(Label::colType), labels(Label::colDate)}, styles);
    for (const TxRow &row : data.transactions) {
        table.addRow({AccPdfText::text(row.notes, styles.regular8, AccPdfAlign::right),
                      AccPdfText::ltr(row.amount, styles.regular8, AccPdfAlign::right),
                      AccPdfText::text(row.type, styles.regular8, AccPdfAlign::right),
                      AccPdfText::text(row.date, styles.regular8, AccPdfAlign::right)});
    }
    return table.setTag(QStringLiteral("transactions"));
}

AccPdfDocument buildStaff(const StaffPrint &print)
{
    const StaffData data = readStaff(print);
    const Styles styles;
    AccPdfDocument document = pagedDocument(AccPdfPageFormat::a4Portrait(kMargins), data.header, styles);
    document.add(staffInfoGrid(data, styles));
    document.add(AccPdf::gap(10));
    document.add(summaryChips(data.chips, styles).tag(QStringLiteral("chips-1")));
    document.add(AccPdf::gap(10));
    document.add(AccPdfText::text(data.labels(Label::transactions), styles.bold8, AccPdfAlign::right)
                     .keepWithNext()
                     .tag(QStringLiteral("transactionsTitle")));
    document.add(AccPdf::gap(6));
    if (data.transactions.isEmpty()) {
        document.add(
            AccPdfText::text(data.labels(Label::noTx), styles.regular8, AccPdfAlign::center).tag(QStringLiteral("noTx")));
    } else {
        document.add(txTable(data, styles));
    }
    return document;
}

} // namespace

AccPreviewJob AccPayrollPrinter::monthlyJob(const QString &currencySymbol, AccLocale locale, int month,
                                            const QString &userName, const QString &restaurantName,
                                            const QList<AccJsonObject> &rows, const QString &statusLabel, int year)
{
    AccPreviewJob job;
    job.name = QStringLiteral("payroll-%1-%2").arg(year).arg(month, 2, 10, QLatin1Char('0'));
    job.title = Labels(locale).previewTitle(Document::monthly);
    job.landscape = true;
    job.document = [print = MonthlyPrint{currencySymbol, locale, month, userName, restaurantName, rows, statusLabel,
                                         year}] { return buildMonthly(print); };
    return job;
}

AccPreviewJob AccPayrollPrinter::staffJob(AccLocale locale, const QString &userName, const AccJsonObject &report,
                                          const QString &restaurantName)
{
    const AccJsonObject *staff = staffOf(report);
    if (!staff)
        unreadable(QStringLiteral("it has no staff member"));
    const std::optional<QString> id = given(*staff, "id");
    AccPreviewJob job;
    job.name = id ? QStringLiteral("payroll-staff-") + *id : QStringLiteral("payroll-staff");
    job.title = Labels(locale).previewTitle(Document::staff);
    job.landscape = false;
    job.document = [print = StaffPrint{locale, userName, report, restaurantName}] { return buildStaff(print); };
    return job;
}

QCoro::Task<> AccPayrollPrinter::printMonthlyReport(QWidget *context, QString currencySymbol, AccLocale locale,
                                                    int month, QString userName, QString restaurantName,
                                                    QList<AccJsonObject> rows, QString statusLabel, int year)
{
    AccPreviewJob job = monthlyJob(currencySymbol, locale, month, userName, restaurantName, rows, statusLabel, year);
    co_await AccPreviewJob::open(context, std::move(job));
}

QCoro::Task<> AccPayrollPrinter::printStaffReport(QWidget *context, AccLocale locale, QString userName,
                                                  AccJsonObject report, QString restaurantName)
{
    AccPreviewJob job = staffJob(locale, userName, report, restaurantName);
    co_await AccPreviewJob::open(context, std::move(job));
}
