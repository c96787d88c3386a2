#pragma once

#include "core/acc_json.h"
#include "l10n/acc_locale.h"
#include "printing/acc_pdf_document.h"
#include "printing/acc_pdf_element.h"
#include "printing/acc_pdf_fonts.h"
#include "printing/acc_preview_job.h"
#include "printing/acc_printer_labels.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <string_view>
#include <utility>

class QWidget;

// Prints the result of a report (the service's whole answer for one report
// kind) on A4 landscape pages, in the language given and in its direction:
// on every page the brand, the report's title, the time of printing, the
// user and the period line at the top and "Page k / n" at the foot; the
// body of the kind below. A body is made of summary chips ("Label: value"),
// titled sections and tables; a table that runs over a page break goes on
// under its heading row repeated, and leaves at least two rows on either
// side of the break. A kind the printer does not know prints its
// "unsupported" text under the generic title.
//
//   co_await AccReportsPrinter::printReport(this, includePayments, QStringLiteral("purchases"), locale,
//                                           api.createdByName(), report, restaurantName);
//
// Numbers print with English digits in every language. A missing value, null
// or a text that does not read as a number never stops a print: texts fall
// back to "—" (printed "-"), numbers to 0. What cannot be read fails the build
// with AccFormatException, which the preview shows: a list key that holds
// something else than a list, a row that is not an object, a "period" (or an
// object a body reads) that is neither an object nor null.
class AccReportsPrinter
{
public:
    class Labels;
    struct Column;

    // The two faces every report text is set in.
    struct Fonts
    {
        AccPdfFont regular;
        AccPdfFont bold;
    };

    // The cell texts of one row, in the order of the table's headers, given
    // the row and its index in its whole list (from 0).
    using RowBuilder = std::function<QStringList(const AccJsonObject &row, int index)>;
    // The text of one cell, given its row and the row's index in its whole
    // list (from 0).
    using Cell = std::function<QString(const AccJsonObject &row, int index)>;
    // The blocks of a report kind's body, from the report map (only the debt
    // body reads the include-payments flag).
    using Body = std::function<QList<AccPdfElement>(const Fonts &fonts, const Labels &labels,
                                                    const AccJsonObject &report, bool includePayments)>;

    // The fewest rows of a table on either side of a page break.
    static constexpr int rowsKeptAtBreak = 2;

    // Opens the print preview of the report: A4 landscape, titled by the
    // kind, named "<kind>-<period from>" ("<kind>-report" without a period
    // start). Completes when the preview closes.
    static QCoro::Task<> printReport(QWidget *context, bool includePayments, QString kind, AccLocale locale,
                                     std::optional<QString> userName, AccJsonObject report, QString restaurantName);
    // The job printReport hands the preview.
    static AccPreviewJob job(bool includePayments, const QString &kind, AccLocale locale,
                             const std::optional<QString> &userName, const AccJsonObject &report,
                             const QString &restaurantName);
    // The whole document, laid out on A4 landscape whatever page the printer
    // uses; its time of printing is read once, now.
    static AccPdfDocument buildDocument(bool includePayments, const QString &kind, AccLocale locale,
                                        const std::optional<QString> &userName, const AccJsonObject &report,
                                        const QString &restaurantName);
    // The body of a kind; empty for a kind the printer does not know.
    static Body bodyFor(const QString &kind);
    // The document without its body: the page, the header with the period
    // line of the report's "period" and the footer.
    static AccPdfDocument frame(const Labels &labels, const QString &kind, const AccJsonObject &report,
                                const std::optional<QString> &userName, const QString &restaurantName);

    // ---- the pieces of the bodies ------------------------------------------
    // A table of `rows`, tagged `tag`: a centred dash when there are none
    // (tagged "<tag>#empty"), else the heading row and the rows in columns
    // of equal width across the page, the first column at the reading start
    // (the right edge in a right-to-left document). Over a page break the
    // heading row stands again at the top of the next page, and at least
    // two rows stand on either side of the break.
    static QList<AccPdfElement> table(const Fonts &fonts, const Labels &labels, const QStringList &headers,
                                      const QList<AccJsonObject> &rows, const RowBuilder &build, const QString &tag);
    // The same, its headers and cells given by its columns.
    static QList<AccPdfElement> table(const Fonts &fonts, const Labels &labels, const QList<Column> &columns,
                                      const QList<AccJsonObject> &rows, const QString &tag);
    // A row of "label: value" pairs in the order given from the reading
    // start (the right edge in a right-to-left document), going on in a new
    // line when the width runs out; tagged "chips".
    static AccPdfElement summaryChips(const AccPdfFont &bold, const Labels &labels,
                                      const QList<std::pair<QString, QString>> &pairs);
    // A title at the reading start, 4 points, then the blocks.
    static QList<AccPdfElement> section(const AccPdfFont &bold, const Labels &labels, const QString &title,
                                        const QList<AccPdfElement> &blocks);

    // The objects of the list under `key`: none when it is missing or null.
    static QList<AccJsonObject> rows(const AccJsonObject &map, std::string_view key);
    // The object under `key`: empty when it is missing or null.
    static const AccJsonObject &object(const AccJsonObject &map, std::string_view key);
    // The value under `key`, or null.
    static const AccJson &value(const AccJsonObject &map, std::string_view key);

    // "#,##0.##" with English digits, halves away from zero; a text is read
    // as a number, and what does not read (null included) is 0.
    static QString fmt(const AccJson &value);
    // fmt, then a blank and the row's "currency_symbol" (else its
    // "currency_code"), trimmed, when it has one.
    static QString money(const AccJson &value, const AccJsonObject &row);
    // The value as text, trimmed; "—" for null or a blank text.
    static QString trimOrDash(const AccJson &value);
    // The document's direction: that of the language.
    static Qt::LayoutDirection pwDir(AccLocale locale);

    // The reason of a daily expense row: the fixed "مصروف بدون تصنيف" (in
    // every language) for an expense without a type ("is_uncategorized" true,
    // or the service's marker as its reason), else the first of "reason",
    // "type_name" and "payee" that is not null, trimmed; "—" when that is
    // blank or there is none.
    static QString expenseReason(const AccJsonObject &row);
};

// The printer's texts (labels of the label files), bound to the document's
// language.
class AccReportsPrinter::Labels
{
public:
    enum class Key {
        account, advances, amount, avgCost, byAccount, bySupplier, cashClosingSection, cashReceiptsSection,
        charges, closing, countLabel, currency, date, debtAccount, debtSales, debtSalesSection, details, entryType,
        expensesSection, expenseType, fromAmount, hospitality, hospitalitySection, incomeEur, incomeIqd,
        incomePending, incomePosted, incomeUsd, invoice, invoices, item, itemCount, itemsPreview, lineCount,
        lines, menuItem, metaPage, metaUser, net, no, notes, opening, order, payee, payments, paymentStatus, payroll,
        payrollSection, period, periodTo, purchasesSection, qty, reason, receipts, receiptType, reference,
        revenue, salesGrand, shiftDate, sku, source, staff, station, supplier, supplierPayments, tableNote, time,
        toAmount, topItems, total, unit, unsupported, warehouse, wasteType,
        // The figures the report views show per currency.
        creditCount, expensesTotal, invoiceCount, materialTotal, netResult, paidCount, purchasesCash,
        // The document titles, by kind.
        titleDaily, titleSales, titleItemSales, titlePurchases, titleMaterialQty, titleCash, titleHospitality,
        titleDebt, titleWaste, titleExpensesByType, titleReceiptsByType, titleCurrencyExchange, titleOther,
        count
    };
    using Table = AccPrinterLabels<Key>::Table;

    explicit Labels(AccLocale locale);

    AccLocale locale() const { return m_texts.locale(); }
    QString operator()(Key key) const { return m_texts(key); }

    // The document title of a report kind; the generic title for a kind
    // that is not one of the twelve.
    QString titleForKind(const QString &kind) const;
    // A row's name in the document's language from its name keys ("name",
    // "name_ar" …; "item_name" stands in for a missing "name"); "—" when it
    // has none.
    QString itemName(const AccJsonObject &row) const;
    // "Period: <from> to <to>", each value as text, "—" when missing or blank.
    QString periodLine(const AccJson &from, const AccJson &to) const;

    // Every text, row by row in the order of Key.
    static const Table &table();

private:
    AccPrinterLabels<Key> m_texts;
};

// A column of a report table: the label over it and the rule of its cells.
struct AccReportsPrinter::Column
{
    Labels::Key header;
    Cell cell;
};
