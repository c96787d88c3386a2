// The debt, waste, expenses by type, receipts by type and currency exchange
// views of the reports page.

#include "screens/modules/reports/acc_report_views.h"

#include "core/acc_json_coercion.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_service_codes.h"
#include "screens/modules/reports/acc_report_format.h"
#include "screens/modules/reports/acc_report_glyphs.h"
#include "screens/modules/reports/acc_report_view_parts.h"
#include "screens/modules/reports/acc_reports_state.h"
#include "theme/acc_colors.h"
#include "theme/acc_icons.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_stat_chip.h"

#include <QWidget>

namespace {

using CellKind = AccReportCellKind;

// The count chip of a flat view: the count as sent, 0 when absent.
AccStatChip *countChip(const AccJsonObject &report, QRgb color, char16_t glyph)
{
    return accReportChip(accLabel("reports.colCount"), accReportCountText(accReportValue(report, "count")), color, glyph);
}

// The chips of the expenses and receipts by type: the count, then the totals.
QList<AccStatChip *> countAndTotals(const AccJsonObject &report)
{
    QList<AccStatChip *> chips = {countChip(report, 0xFF6B7280, AccReportGlyphs::list)};
    // The totals come as a finished list and are appended whole, so the number of chips after the
    // count depends on by_currency and not on this function.
    chips << accReportCurrencyTotalChips(accReportValue(report, "by_currency"), AccColors::primary, AccIcons::payments,
                                         accLabel("reports.colAmount"));
    return chips;
}

// A template without a key. The views do not use it directly but go through dated, which names the
// field.
const AccReportColumn kDate{.headerKey = QStringLiteral("reports.colDate"), .width = 90};
// Built during static initialisation, before any report exists, so it may hold only what does not
// depend on one: a label key, two field names and the function that maps a code to its label key.
// Both tables of the waste view use it.
const AccReportColumn kWasteType =
    accReportCodeColumn(QStringLiteral("reports.colType"), 90, "waste_type", "waste_type_label", &accWasteTypeKey);

AccReportColumn dated(const char *key)
{
    // Works on a copy, so the shared template keeps its empty key and the next view starts again
    // from the same header and the width of 90.
    AccReportColumn column = kDate;
    column.key = key;
    return column;
}

// `_fmt` of the amount, a blank and the currency the pair names for it.
AccReportColumn exchangeAmount(const char *headerKey, const char *amountKey, const char *currencyKey, int weight)
{
    // The lambda captures the two key pointers and not the text behind them, and it is called
    // after this function has returned. Callers must pass strings that outlive the column, as the
    // literals of the currency exchange view do.
    return {.headerKey = QString::fromLatin1(headerKey), .width = 130, .align = AccAlign::end, .cell = CellKind::custom,
            .weight = weight,
            .text = [amountKey, currencyKey](const AccJsonObject &row, AccLocale) {
                // The currency is read from the row itself, since the two sides of a pair can
                // differ. A null one becomes empty text without going through asString, and so
                // does one that asString cannot turn into text.
                const AccJson &currency = accReportValue(row, currencyKey);
                const QString code = currency.is_null() ? QString() : asString(currency).value_or(QString());
                // Amount and code are isolated together as one left-to-right run, so they keep
                // their order inside right-to-left text. A row with 100 and USD reads as 100, a
                // blank and USD; without a code the amount and the blank remain.
                return accLtrIsolated(accReportFmt(accReportValue(row, amountKey)) + QLatin1Char(' ') + code);
            }};
}

} // namespace

// Builds the debt page from three parts of the report: totals per currency for the chips,
// by_account for the first table and rows for the second. The payments filter adds or drops the
// payment chips and the payment column together, while the net figures and the list of entries are
// taken as the report gives them.
QWidget *accDebtReportView(const AccReportViewInput &input)
{
    const AccJsonObject &report = input.report;
    // Read once and used for both the chips and the account columns, so the two cannot disagree
    // about whether payments are shown.
    const bool payments = input.filters.includePayments();
    QList<AccStatChip *> chips = accReportCurrencyTotalChips(accReportValue(report, "charges_by_currency"), 0xFFB45309,
                                                             AccIcons::trendingUp, accLabel("reports.chargesTotal"));
    if (payments)
        chips << accReportCurrencyTotalChips(accReportValue(report, "payments_by_currency"), 0xFF15803D,
                                             AccIcons::trendingDown, accLabel("reports.paymentsTotal"));
    // The closing true allows negative totals. Payments can exceed charges: 50 charged against 80
    // paid leaves a net of -30, which has to stay visible.
    chips << accReportCurrencyTotalChips(accReportValue(report, "net_by_currency"), AccColors::primary, AccIcons::accountBalance,
                                         accLabel("reports.netTotal"), true);

    QList<AccReportColumn> accounts = {
        {.headerKey = QStringLiteral("reports.colDebtAccount"), .width = 160, .key = "debt_account_name",
         .weight = 700},
        {.headerKey = QStringLiteral("reports.chargesTotal"), .width = 140, .cell = CellKind::breakdown,
         .key = "charges_by_currency", .otherKey = "charges"},
    };
    // Has to be appended before the net column, so that a row reads charges, payments, net from
    // start to end.
    if (payments)
        accounts << AccReportColumn{.headerKey = QStringLiteral("reports.paymentsTotal"), .width = 140,
                                    .cell = CellKind::breakdown, .key = "payments_by_currency", .otherKey = "payments"};
    // The net comes ready from the field net and is not worked out here from the two columns
    // before it.
    accounts << AccReportColumn{.headerKey = QStringLiteral("reports.netTotal"), .align = AccAlign::end,
                                .cell = CellKind::number, .key = "net", .weight = 800, .color = AccColors::primary};

    // The body is a flat list of widgets that starts with a gap below the chips. Sections are
    // appended in the order in which they appear on the page.
    QList<QWidget *> body = {accReportGap(8)};
    accReportAppendSection(body, accReportDetail(mapList(report, "by_account"), accounts, "reports.typeDebt"));
    // The single entries follow the sums per account. Their amount column uses the money cell,
    // while the net above is a plain number cell.
    accReportAppendSection(
        body, accReportDetail(mapList(report, "rows"),
                              {
                         dated("entry_date"),
                         {.headerKey = QStringLiteral("reports.colDebtAccount"), .width = 140,
                          .key = "debt_account_name", .weight = 400},
                         accReportCodeColumn(QStringLiteral("reports.colType"), 110, "entry_type", "entry_type_label",
                                             &accDebtEntryKey),
                         {.headerKey = QStringLiteral("reports.colNotes"), .width = 140, .cell = CellKind::trimmed,
                          .key = "notes"},
                         {.headerKey = QStringLiteral("reports.colAmount"), .cell = CellKind::money, .key = "amount"},
                     },
                     "reports.typeSummary"));
    return accReportSectionedView(report, chips, body);
}

// Shows waste either line by line or issue by issue, depending on what the report carries. The
// three chips are the same in both cases and are also shown for a figure of 0, as nothing here
// tests the amounts.
QWidget *accWasteReportView(const AccReportViewInput &input)
{
    const AccJsonObject &report = input.report;
    const QList<AccStatChip *> chips = {
        countChip(report, 0xFFDC2626, AccIcons::deleteBin),
        accReportChip(accLabel("reports.wasteQtyTotal"), accReportFmt(accReportValue(report, "qty_total")), 0xFFB45309,
                      AccReportGlyphs::scale),
        accReportChip(accLabel("reports.wasteValueTotal"), accReportFmt(accReportValue(report, "value_total")), AccColors::primary,
                      AccIcons::payments),
    };
    // Quantity and value columns without a key. Each branch below copies them and fills in its own
    // field names, so header, width and alignment stay the same in both tables.
    const AccReportColumn qty{.headerKey = QStringLiteral("reports.colQty"), .width = 80, .align = AccAlign::center,
                              .cell = CellKind::number};
    const AccReportColumn value{.headerKey = QStringLiteral("reports.colAmount"), .align = AccAlign::end,
                                .cell = CellKind::number, .weight = 800};
    QList<QWidget *> body = {accReportGap(8)};
    const QList<AccJsonObject> lines = mapList(report, "lines");
    // Lines win over rows, and the two are never shown together. A report with two lines and one
    // issue row gives a table of two rows; with an empty lines list the one issue is shown
    // instead.
    if (!lines.isEmpty()) {
        AccReportColumn lineQty = qty, lineValue = value;
        lineQty.key = "qty";
        lineValue.key = "line_value";
        accReportAppendSection(
            body, accReportDetail(lines,
                                  {dated("issue_date"),
                                   {.headerKey = QStringLiteral("reports.colStockItemName"), .width = 160,
                                    .cell = CellKind::itemName},
                                   kWasteType,
                                   {.headerKey = QStringLiteral("reports.colWarehouse"), .width = 110, .key = "warehouse_name"},
                                   lineQty, lineValue},
                         "reports.wasteItemDetails"));
    } else {
        // An issue row covers a whole issue, so it reads qty_total and value_total where a line
        // reads qty and line_value, and it shows a preview of the items in place of a single item
        // name.
        AccReportColumn issueQty = qty, issueValue = value;
        issueQty.key = "qty_total";
        issueValue.key = "value_total";
        accReportAppendSection(
            body, accReportDetail(mapList(report, "rows"),
                                  {dated("issue_date"), kWasteType,
                                   {.headerKey = QStringLiteral("reports.colWarehouse"), .width = 120, .key = "warehouse_name"},
                                   {.headerKey = QStringLiteral("reports.colItemsPreview"), .width = 160, .cell = CellKind::trimmed,
                           .key = "items_preview"},
                          issueQty, issueValue},
                         "reports.wasteItemDetails"));
    }
    return accReportSectionedView(report, chips, body);
}

QWidget *accExpensesByTypeReportView(const AccReportViewInput &input)
{
    const AccJsonObject &report = input.report;
    AccReportColumn date = dated("expense_date");
    // Names date as the second field of this column beside expense_date. The copy made by dated
    // can be changed freely, as the template is not touched.
    date.otherKey = "date";
    return accReportFlatView(
        report, countAndTotals(report),
        accReportTable({date,
                        {.headerKey = QStringLiteral("reports.colType"), .width = 140, .key = "type_name",
                         .otherKey = "reason"},
                        {.headerKey = QStringLiteral("reports.colPayee"), .width = 120, .key = "payee"},
                        {.headerKey = QStringLiteral("reports.colNotes"), .width = 140, .cell = CellKind::trimmed,
                         .key = "notes"},
                        {.headerKey = QStringLiteral("reports.colAmount"), .width = 110, .cell = CellKind::money,
                         .key = "amount", .weight = 800}},
                       mapList(report, "rows"), true));
}

QWidget *accReceiptsByTypeReportView(const AccReportViewInput &input)
{
    const AccJsonObject &report = input.report;
    // Same layout as the expenses view, but without a payee column. The notes get the width of 160
    // here instead of 140.
    return accReportFlatView(
        report, countAndTotals(report),
        accReportTable({dated("receipt_date"),
                        {.headerKey = QStringLiteral("reports.filterReceiptType"), .width = 140, .key = "type_name"},
                        {.headerKey = QStringLiteral("reports.colNotes"), .width = 160, .cell = CellKind::trimmed,
                         .key = "notes"},
                        {.headerKey = QStringLiteral("reports.colAmount"), .width = 110, .cell = CellKind::money,
                         .key = "amount", .weight = 800}},
                       mapList(report, "rows"), true));
}

QWidget *accCurrencyExchangeReportView(const AccReportViewInput &input)
{
    const AccJsonObject &report = input.report;
    // The count is the one chip here. Each pair holds two amounts with their own currencies, and
    // the table shows them side by side, with the heavier weight of 800 on the amount exchanged
    // into.
    return accReportFlatView(
        report, {countChip(report, AccColors::primary, AccIcons::currencyExchange)},
        accReportTable({dated("voucher_date"), exchangeAmount("reports.fromAmount", "from_amount", "from_currency", 600),
                        exchangeAmount("reports.toAmount", "to_amount", "to_currency", 800)},
                       mapList(report, "pairs"), true));
}
