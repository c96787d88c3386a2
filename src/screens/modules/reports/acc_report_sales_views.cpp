// The daily, sales and item sales views of the reports page.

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
#include "theme/acc_text.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_content_card.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_stat_chip.h"

#include <QLabel>

#include <algorithm>

namespace {

using CellKind = AccReportCellKind;

// Shared by the debt and pending figures of the daily and sales views, so a debt chip and the
// amounts in its table have the same colour.
constexpr QRgb kDebtAmber = 0xFFF59E0B;
// Used for hospitality in both views that show it, and also for the euro income chip of the daily
// report.
constexpr QRgb kPurple = 0xFF7C3AED;

// The columns of a currency amount and its count, as every detail table
// of the daily report ends.
QList<AccReportColumn> amountAndCount(std::string key, QRgb color, qreal width = 120)
{
    // The key is taken by value and moved into the amount column, the one place that needs it. The
    // columns take 56 + 120 + 56 = 232 in width by default, or 222 with the 110 that the cash
    // receipts pass. The count column carries 1 as its fallback, so a row stands for at least one
    // entry.
    return {
        {.headerKey = QStringLiteral("reports.colCurrency"), .width = 56, .cell = CellKind::currency},
        {.headerKey = QStringLiteral("reports.colAmount"), .width = width, .cell = CellKind::money, .key = std::move(key),
         .weight = 900, .color = color},
        {.headerKey = QStringLiteral("reports.colCount"), .width = 56, .cell = CellKind::count, .key = "entry_count",
         .fallback = QStringLiteral("1")},
    };
}

QList<AccReportColumn> debtAccountColumns()
{
    // The first list is spelled out as a QList because a bare braced list cannot be an operand of
    // the plus. The daily report and the sales report both use these columns, so a change here
    // shows in two tables.
    return QList<AccReportColumn>{{.headerKey = QStringLiteral("reports.colDebtAccount"), .width = 160,
                                   .key = "debt_account_name", .weight = 700}}
           + amountAndCount("amount", kDebtAmber);
}

// One compact tinted chip of the daily summary.
AccStatChip *dailyStatChip(QRgb color, char16_t glyph, const QString &text, const QString &value)
{
    return accReportChip(text, value, color, glyph, true);
}

// The summary chips of the daily report, in their fixed order.
QList<AccStatChip *> dailySummaryChips(const AccJsonObject &payroll, const AccJsonObject &sales,
                                       const AccJsonObject &totals)
{
    // Both lambdas below hold this list by reference and append to it, so the order of the calls
    // is the order of the chips on the page.
    QList<AccStatChip *> chips;
    // A single figure, shown above 0; `symbol`: the fixed currency it is written in.
    const auto single = [&chips](const AccJson &value, const char *key, QRgb color, char16_t glyph,
                                 const QString &symbol = QString()) {
        // Leaves the list untouched for a figure that is not above 0, so a quiet day gives a short
        // row of chips and not a row of zeros.
        if (!accReportHasPositiveAmount(value))
            return;
        const QString figure = accReportFmt(value);
        // A figure of 5 with the dollar symbol is shown as 5, a blank and the symbol; without a
        // symbol the figure stands alone. The explicit QString gives both branches of the
        // conditional the same type, even where the plus yields a string builder expression.
        chips << dailyStatChip(color, glyph, accLabel(key), symbol.isEmpty() ? figure : QString(figure + QLatin1Char(' ') + symbol));
    };
    // Takes a list of amounts per currency and may add several chips under one label. Negative
    // amounts are left out unless the caller asks for them.
    const auto perCurrency = [&chips](const AccJson &list, const char *key, QRgb color, char16_t glyph,
                                      bool allowNegative = false) {
        chips << accReportCurrencyTotalChips(list, color, glyph, accLabel(key), allowNegative, true);
    };
    // The figure can come from either of two fields, income_iqd or income, and is written with the
    // dinar symbol in both cases.
    single(accReportEither(totals, "income_iqd", "income"), "reports.income", 0xFF10B981, AccIcons::trendingUp,
           QStringLiteral("د.ع"));
    single(accReportValue(totals, "income_usd"), "reports.incomeUsd", 0xFF2563EB, AccIcons::attachMoney,
           QStringLiteral("$"));
    single(accReportValue(totals, "income_eur"), "reports.incomeEur", kPurple, AccIcons::euro, QStringLiteral("€"));
    single(accReportValue(totals, "income_pending"), "reports.incomePending", kDebtAmber, AccIcons::pendingActions);
    // A debt figure of the totals counts even when it is 0.
    const AccJson &debt = accReportValue(totals, "debt_sales");
    // The test is for null and not for 0. With debt_sales at 0 and debt_total at 40 the 0 is
    // taken, and single then adds no chip; the 40 is used only when debt_sales is null.
    single(debt.is_null() ? accReportValue(sales, "debt_total") : debt, "reports.debtSales", kDebtAmber,
           AccIcons::creditCard);
    single(accReportValue(sales, "hospitality_value"), "reports.hospitalitySales", kPurple, AccIcons::localBar);
    single(accReportValue(totals, "sales_grand_total"), "reports.salesGrandTotal", 0xFF0F766E, AccIcons::summarize);
    perCurrency(accReportValue(totals, "purchases_by_currency"), "reports.purchasesCash", 0xFF3B82F6,
                AccIcons::shoppingCart);
    perCurrency(accReportValue(totals, "expenses_by_currency"), "reports.expensesTotal", AccColors::primary, AccIcons::payments);
    perCurrency(accReportValue(payroll, "payments_by_currency"), "reports.payrollPayments", 0xFF92400E,
                AccIcons::groups);
    perCurrency(accReportValue(payroll, "advances_by_currency"), "reports.payrollAdvances", 0xFFB45309,
                AccIcons::accountBalanceWallet);
    // The one call that allows negative amounts, since a day can close with more spent than
    // earned.
    perCurrency(accReportValue(totals, "net_by_currency"), "reports.netResult", 0xFF15803D, AccIcons::accountBalance,
                true);
    return chips;
}

// The cash balance per currency: its title, its note and the table.
QList<QWidget *> cashBalanceSection(const QList<AccJsonObject> &rows)
{
    // An empty list of widgets leaves out the title and the note as well, so no heading stands
    // over a missing table.
    if (rows.isEmpty())
        return {};
    // Three lists joined in reading order: the currency, the movements and the closing balance.
    // The movement columns come from a shared helper, so a change to them there also changes this
    // table.
    const QList<AccReportColumn> columns =
        QList<AccReportColumn>{{.headerKey = QStringLiteral("reports.colCurrency"), .width = 80, .cell = CellKind::custom,
                                .text = [](const AccJsonObject &row, AccLocale) {
                                    // The cell shows a dash when the row yields no currency, so
                                    // the amounts beside it are not left without any mark.
                                    const QString currency = accReportCurrencySuffix(row);
                                    return currency.isEmpty() ? accDash : currency;
                                }}}
        + accReportCashMovementColumns()
        + QList<AccReportColumn>{{.headerKey = QStringLiteral("reports.cashClosing"), .width = 110, .cell = CellKind::cash,
                                  .key = "closing_balance", .otherKey = "computed_closing", .weight = 900,
                                  .color = AccColors::primary}};
    AccDataTable *table = accReportTable(columns, rows, false);
    // The visible title is a separate widget above the card, so the table needs the same text as
    // its own name for screen readers.
    table->setAccessibleName(accLabel("reports.cashClosing"));
    auto *card = new AccContentCard(nullptr, table);
    // Without padding the table reaches the edges of its card.
    card->setPadding(QMargins());
    return {accReportTitle(accLabel("reports.cashClosing")), accReportNote(accLabel("reports.cashClosingHint"), 12, 8), card};
}

} // namespace

// Picks the text that names an expense, in a fixed order: the flag, then reason or type_name, then
// payee. The result is never empty, as blank text ends as the dash.
QString accReportExpenseReason(const AccJsonObject &row)
{
    const QString uncategorized = accLabel("reports.expenseUncategorized");
    // The flag is tested first and wins over any reason text the row may still carry.
    if (asBool(row, "is_uncategorized"))
        return uncategorized;
    const AccJson &reason = accReportEither(row, "reason", "type_name");
    // The payee is used only when the field before it is null. A reason that is present but blank
    // does not fall through to the payee and is shown as the dash.
    const AccJson &text = reason.is_null() ? accReportValue(row, "payee") : reason;
    const QString shown = asString(text).value_or(QString()).trimmed();
    // Compared after trimming, so blanks around the marker do not matter. The marker is an
    // internal value and is replaced by the translated label; a reason such as Rent with blanks
    // around it comes out as plain Rent.
    if (shown == QLatin1String("__uncategorized_expense__"))
        return uncategorized;
    return shown.isEmpty() ? accDash : shown;
}

// Assembles the daily page from one report object. The chips are drawn from totals, sales and
// payroll, and the tables from the row lists, so the two are read separately and nothing is summed
// up here. The sections run from debts over hospitality, purchases, expenses, payroll and cash
// receipts to the cash balance.
QWidget *accDailyReportView(const AccReportViewInput &input)
{
    const AccJsonObject &report = input.report;
    const AccJsonObject totals = accReportObject(report, "totals");
    const AccJsonObject sales = accReportObject(report, "sales");
    const AccJsonObject payroll = accReportObject(report, "payroll");
    const AccJsonObject cash = accReportObject(report, "cash");
    // Kept in a variable because the list is needed twice: for the table itself and for the check
    // that decides on its hint.
    const QList<AccJsonObject> expenses = mapList(report, "expense_rows");

    QList<QWidget *> body = accReportBodyAfterHead();
    body << accReportNote(accLabel("reports.incomeVsCashHint"), 12, 8);
    accReportAppendSection(body, accReportDetail(mapList(report, "debt_rows"), debtAccountColumns(), "reports.dailyDebtDetail",
                                        accLabel("reports.debtSalesHint")));
    accReportAppendSection(
        body, accReportDetail(mapList(report, "hospitality_rows"),
                              {
                         {.headerKey = QStringLiteral("reports.colDate"), .width = 90, .key = "order_date"},
                         {.headerKey = QStringLiteral("reports.colTime"), .width = 88, .cell = CellKind::time,
                          .key = "order_time"},
                         {.headerKey = QStringLiteral("reports.colOrder"), .width = 100, .key = "order_label",
                          .weight = 700},
                         {.headerKey = QStringLiteral("reports.colTableNote"), .width = 180, .cell = CellKind::trimmed,
                          .key = "table_note", .otherKey = "notes"},
                         {.headerKey = QStringLiteral("reports.colCurrency"), .width = 56, .cell = CellKind::currency},
                         {.headerKey = QStringLiteral("reports.colAmount"), .width = 120, .cell = CellKind::money,
                          .key = "amount", .weight = 900, .color = kPurple},
                     },
                     "reports.dailyHospitalityDetail", accLabel("reports.hospitalitySalesHint")));
    // Purchase rows keep their amount in total, unlike the other tables built with amountAndCount,
    // which read amount.
    accReportAppendSection(
        body, accReportDetail(mapList(report, "purchase_rows"),
                              QList<AccReportColumn>{{.headerKey = QStringLiteral("reports.colSupplier"), .width = 160,
                                                      .key = "supplier_name", .weight = 700}}
                         + amountAndCount("total", 0xFF3B82F6),
                     "reports.dailyPurchasesDetail", accLabel("reports.purchasesPaymentsHint")));
    // One flagged row is enough to bring up the hint. An empty list gives false, and the section
    // then gets an empty hint.
    const bool uncategorized = std::any_of(expenses.cbegin(), expenses.cend(), [](const AccJsonObject &row) {
        return asBool(row, "is_uncategorized");
    });
    accReportAppendSection(
        body, accReportDetail(expenses,
                              QList<AccReportColumn>{{.headerKey = QStringLiteral("reports.colReason"), .width = 220,
                                                      .cell = CellKind::custom, .weight = 700,
                                                      .text = [](const AccJsonObject &row, AccLocale) {
                                                 // Goes through accReportExpenseReason, so the cell
                                                 // follows the same order of fields as any other
                                                 // caller of that function. The locale argument is
                                                 // not needed.
                                                 return accReportExpenseReason(row);
                                             }}}
                         + amountAndCount("amount", AccColors::primary),
                     "reports.dailyExpensesDetail",
                     uncategorized ? accLabel("reports.expenseUncategorizedHint") : QString()));
    // The entry type column gets both a code field and a label field, together with the function
    // that maps a payroll code to its label key.
    accReportAppendSection(
        body, accReportDetail(mapList(report, "payroll_rows"),
                              QList<AccReportColumn>{{.headerKey = QStringLiteral("reports.colStaff"), .width = 140,
                                                      .key = "staff_name", .weight = 800},
                                                     accReportCodeColumn(QStringLiteral("reports.colEntryType"), 80,
                                                                         "entry_type", "entry_type_label",
                                                                         &accPayrollEntryKey)}
                         + amountAndCount("amount", 0xFF92400E),
                     "reports.dailyPayrollDetail"));
    // The rows come from the cash object and not from the report itself. The leading columns
    // already take 88 + 88 + 180 = 356, and with the narrower amount the whole table comes to 578.
    accReportAppendSection(
        body, accReportDetail(mapList(cash, "receipt_rows"),
                              QList<AccReportColumn>{{.headerKey = QStringLiteral("reports.colDate"), .width = 88,
                                                      .key = "voucher_date"},
                                                     {.headerKey = QStringLiteral("reports.colShiftDate"), .width = 88,
                                                      .key = "shift_date"},
                                                     {.headerKey = QStringLiteral("reports.colSource"), .width = 180,
                                                      .key = "source_label", .weight = 700}}
                         + amountAndCount("amount", 0xFF10B981, 110),
                     "reports.dailyCashReceiptsDetail", accLabel("reports.cashReceiptsHint")));
    // Comes last and also reads from the cash object. With no currencies to show, the empty list
    // adds nothing to the body.
    accReportAppendSection(body, cashBalanceSection(mapList(cash, "by_currency")));
    return accReportSectionedView(report, dailySummaryChips(payroll, sales, totals), body);
}

// Shows either a single message or the full page of chips, drawer balances, top items and debts
// per account. The decision is made before any chip is created, so the early return leaves no
// widgets behind.
QWidget *accSalesReportView(const AccReportViewInput &input)
{
    const AccJsonObject &report = input.report;
    const AccJsonObject summary = accReportObject(report, "summary");
    // Only an explicit false counts as unavailable.
    const AccJson &available = accReportValue(summary, "available");
    // All three conditions must hold. The type test comes first, so a null or a text never reaches
    // the conversion to bool. With available at false but 3 completed orders the normal page is
    // built, because there are figures worth showing.
    const bool unavailable = available.is_boolean() && !available.get<bool>()
                             && accReportNumber(accReportValue(summary, "completed_orders")) == 0
                             && accReportNumber(accReportValue(summary, "debt_orders")) == 0;
    if (unavailable) {
        AccTextStyle style = AccText::body;
        style.color = 0xFF6B7280;
        QLabel *text = accStyledLabel(accLabel("reports.salesUnavailable"), style);
        // The object name lets a style sheet or a findChild call tell this message from the normal
        // view.
        text->setObjectName(QStringLiteral("accReportUnavailable"));
        text->setAlignment(Qt::AlignCenter);
        return text;
    }
    const AccJsonObject posting = accReportObject(report, "posting");
    QList<AccStatChip *> chips;
    // Two sources for the same figure: the summary value is the stand-by for the posting one read
    // on the next line.
    const AccJson &postedSummary = accReportEither(summary, "posted_total", "completed_total");
    const AccJson &posted = accReportValue(posting, "posted_total");
    // Posting wins whenever it is not null, even at 0: a posted_total of 0 there against 90 in the
    // summary shows 0. This chip has no test for a positive amount, so the row has at least one
    // chip.
    chips << accReportChip(accLabel("reports.income"), accReportFmt(posted.is_null() ? postedSummary : posted), 0xFF10B981,
                           AccIcons::payments);
    const AccJson &pendingPosting = accReportValue(posting, "pending_total");
    // Same order of sources as for the posted total, but the chip appears only for an amount above
    // 0.
    const AccJson &pending = pendingPosting.is_null() ? accReportValue(summary, "pending_total") : pendingPosting;
    if (accReportHasPositiveAmount(pending))
        chips << accReportChip(accLabel("reports.incomePending"), accReportFmt(pending), kDebtAmber,
                               AccReportGlyphs::hourglassEmpty);
    // An order count and not an amount of money, hence the count text in place of the amount
    // format.
    const AccJson &completed = accReportValue(summary, "completed_orders");
    if (accReportHasPositiveAmount(completed))
        chips << accReportChip(accLabel("reports.completedOrders"), accReportCountText(completed), 0xFF3B82F6,
                               AccIcons::receiptLong);
    const AccJson &debt = accReportValue(summary, "debt_total");
    if (accReportHasPositiveAmount(debt))
        chips << accReportChip(accLabel("reports.debtTotal"), accReportFmt(debt), kDebtAmber, AccIcons::creditCard);
    const AccJson &hospitality = accReportValue(summary, "hospitality_value");
    if (accReportHasPositiveAmount(hospitality))
        chips << accReportChip(accLabel("reports.hospitalitySales"), accReportFmt(hospitality), kPurple,
                               AccIcons::localBar);

    QList<QWidget *> body = accReportBodyAfterHead();
    const AccJsonObject drawer = accReportObject(summary, "cash_drawer");
    QList<AccStatChip *> balances;
    // One entry per currency of the drawer, in the order in which the chips appear. Another
    // currency needs just one more line here, as the loop handles them all alike.
    const struct
    {
        const char *key;
        const char *symbol;
        char16_t glyph;
        QRgb color;
    } drawerBalances[] = {
        {"balance_iqd", "د.ع", AccIcons::accountBalanceWallet, AccColors::primary},
        {"balance_usd", "$", AccIcons::attachMoney, 0xFF15803D},
        {"balance_eur", "€", AccIcons::euro, 0xFF6366F1},
    };
    for (const auto &balance : drawerBalances) {
        // A currency with a balance of 0 gets no chip. Balances of 500, 0 and 20 for the three
        // entries give two chips, the first and the third.
        const AccJson &value = accReportValue(drawer, balance.key);
        if (accReportHasPositiveAmount(value))
            balances << accReportChip(QString::fromUtf8(balance.symbol), accReportFmt(value), balance.color,
                                      balance.glyph);
    }
    // Title, gaps and chips are added together or not at all, so an empty drawer leaves no heading
    // behind.
    if (!balances.isEmpty())
        body << accReportGap(8) << accReportTitle(accLabel("reports.cashClosing")) << accReportGap(8)
             << accReportStatRow(balances);

    const QList<AccJsonObject> topItems = mapList(report, "top_items");
    // The item name column has no key, because its cell kind finds the name in the row by itself.
    accReportAppendSection(
        body, accReportDetail(topItems,
                              {
                         {.headerKey = QStringLiteral("reports.colItemName"), .width = 180, .cell = CellKind::itemName},
                         {.headerKey = QStringLiteral("reports.colQty"), .width = 80, .cell = CellKind::count,
                          .key = "qty_sold"},
                         {.headerKey = QStringLiteral("reports.colRevenue"), .width = 120, .align = AccAlign::end,
                          .cell = CellKind::number, .key = "revenue", .weight = 900, .color = AccColors::primary},
                     },
                     "reports.salesTopItems"));
    // Uses the same columns and the same hint as the debt table of the daily report, but reads
    // debt_by_account and has its own title.
    accReportAppendSection(body, accReportDetail(mapList(report, "debt_by_account"), debtAccountColumns(),
                                        "reports.salesDebtByAccount", accLabel("reports.debtSalesHint")));
    return accReportSectionedView(report, chips, body);
}

QWidget *accItemSalesReportView(const AccReportViewInput &input)
{
    const AccJsonObject &report = input.report;
    const AccJsonObject summary = accReportObject(report, "summary");
    QList<AccStatChip *> chips;
    // Each chip is added only for a total above 0, so a report without sales shows the table with
    // no chips over it.
    const AccJson &qty = accReportValue(summary, "qty_total");
    if (accReportHasPositiveAmount(qty))
        chips << accReportChip(accLabel("reports.colQty"), accReportFmt(qty), 0xFF3B82F6, AccReportGlyphs::numbers);
    const AccJson &revenue = accReportValue(summary, "revenue_total");
    if (accReportHasPositiveAmount(revenue))
        chips << accReportChip(accLabel("reports.colRevenue"), accReportFmt(revenue), AccColors::primary, AccIcons::payments);

    // The columns are built in steps because the second one is optional. Row number first, then
    // the station if wanted, then the fixed rest.
    QList<AccReportColumn> columns = {
        {.headerKey = QStringLiteral("common.rowNum"), .width = 36, .cell = CellKind::rowNumber},
    };
    // The station of each row only while every station is shown.
    if (!input.filters.station())
        columns << AccReportColumn{.headerKey = QStringLiteral("reports.colPrintStation"), .width = 90,
                                   .key = "station_label", .otherKey = "station", .weight = 600};
    // Must follow the station test to keep the station between row number and item name. The
    // widths add up to 36 + 90 + 180 + 80 + 110 = 496 with the station and to 406 without it.
    columns << AccReportColumn{.headerKey = QStringLiteral("reports.colItemName"), .width = 180, .cell = CellKind::itemName}
            << AccReportColumn{.headerKey = QStringLiteral("reports.colQty"), .width = 80, .align = AccAlign::center,
                               .cell = CellKind::number, .key = "qty_sold"}
            << AccReportColumn{.headerKey = QStringLiteral("reports.colRevenue"), .width = 110,
                               .align = AccAlign::end, .cell = CellKind::number, .key = "revenue", .weight = 900,
                               .color = AccColors::primary};
    // A flat view with one table and no sections, so no list of body widgets is needed as in the
    // two views before.
    return accReportFlatView(report, chips, accReportTable(columns, mapList(report, "items"), true), true);
}
