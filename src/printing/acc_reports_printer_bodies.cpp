/*
 * Turns a report's parsed JSON answer into the list of PDF elements that make up its printed body.
 * bodyFor picks a builder by the report's slug; the builder reads figures and row lists from the
 * answer, describes its columns, and joins chips, sections and tables into one list. Column cells
 * are closures: the small factories create them up front, and they run later, row by row, when
 * AccReportsPrinter::table lays out the rows. Whatever a closure captures by reference or as a
 * view therefore has to live until that table is built. Apart from constants and the lookup in
 * bodyFor, no state is kept between reports.
 */
#include "printing/acc_reports_printer.h"

#include "core/acc_json_coercion.h"
#include "l10n/acc_service_codes.h"
#include "printing/acc_pdf_text.h"
#include "utils/acc_iqd_round.h"
#include "utils/acc_number_format.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <string_view>
#include <utility>

// The bodies of the twelve report kinds. Each is summary chips, titled
// sections and tables, and each table is a list of columns: the label over
// the column and the rule that gives a row's cell. A cell keeps the
// fallback of its own column: a dash, a count of "1" or "0", or nothing.

namespace {

using Key = AccReportsPrinter::Labels::Key;
using Labels = AccReportsPrinter::Labels;
using Fonts = AccReportsPrinter::Fonts;
using Column = AccReportsPrinter::Column;
using Cell = AccReportsPrinter::Cell;
using Keys = QList<std::string_view>;
using Blocks = QList<AccPdfElement>;

// An expense the service could not put under a type: the same text in every
// language, as the service's own records carry it.
const QString kUncategorizedExpense = QStringLiteral("مصروف بدون تصنيف");

// The first of `keys` that is present and not null; null when none is.
const AccJson &firstOf(const AccJsonObject &map, const Keys &keys)
{
    // The function returns a reference, so the "nothing found" result needs an object that
    // outlives the call.
    static const AccJson null;
    for (const std::string_view key : keys) {
        // Only null is skipped. A 0 or an empty string counts as found and ends the search, so the
        // order of the keys is an order of preference: {"total", "amount"} on a row with total 0
        // and amount 50 gives the 0.
        const AccJson &value = AccReportsPrinter::value(map, key);
        if (!value.is_null())
            return value;
    }
    return null;
}

// ---- cell rules --------------------------------------------------------------

// The value as text, or `fallback` when it is missing or null.
Cell textOr(Keys keys, QString fallback)
{
    // Keys and fallback are captured by copy, because the parameters are gone by the time the cell
    // runs. The row index is ignored here, but every cell rule has to accept it to fit the Cell
    // signature.
    return [keys, fallback](const AccJsonObject &row, int) {
        return asString(firstOf(row, keys)).value_or(fallback);
    };
}

// A code the service sends under `codeKey` (its own label under `labelKey`)
// as the screens show it, in the document's language (accCodeText).
Cell codeText(const Labels &labels, const char *codeKey, const char *labelKey,
              std::optional<QString> (*known)(const QString &code))
{
    // The language is copied out of the labels, while codeKey and labelKey stay bare pointers, so
    // callers must pass string literals or other text that outlives the cell.
    return [language = labels.locale(), codeKey, labelKey, known](const AccJsonObject &row, int) {
        const QString code = asString(AccReportsPrinter::value(row, codeKey)).value_or(QString());
        // accCodeText receives three candidates: the raw code, the result of the lookup `known`
        // for it, and the service's own label. A missing code or label arrives as an empty string,
        // not as a dash.
        return accCodeText(code, known(code), asString(AccReportsPrinter::value(row, labelKey)).value_or(QString()),
                           language);
    };
}

// A figure without a currency mark, used where the table names the currency elsewhere or not at
// all; money() is the variant that reads the mark from the row.
Cell number(Keys keys)
{
    return [keys](const AccJsonObject &row, int) { return AccReportsPrinter::fmt(firstOf(row, keys)); };
}

// The amount with the row's currency mark.
Cell money(Keys keys)
{
    return [keys](const AccJsonObject &row, int) { return AccReportsPrinter::money(firstOf(row, keys), row); };
}

// Used for free text such as notes, where the formatting helper decides what counts as blank;
// textOr by contrast falls back just when there is no value to turn into text.
Cell trimOrDash(Keys keys)
{
    return [keys](const AccJsonObject &row, int) { return AccReportsPrinter::trimOrDash(firstOf(row, keys)); };
}

// The non-zero totals of the row's per-currency list under `listKey`, each
// with its currency, joined by " · "; the figure under `fallbackKey` when
// the list holds none.
Cell breakdown(std::string_view listKey, std::string_view fallbackKey)
{
    // Both keys are captured as views, so they must refer to storage that outlives the cell; the
    // callers pass literals.
    return [listKey, fallbackKey](const AccJsonObject &row, int) {
        QStringList parts;
        for (const AccJsonObject &entry : mapList(AccReportsPrinter::value(row, listKey))) {
            const AccJson &total = AccReportsPrinter::value(entry, "total");
            // The test is made on the formatted text, so a total that would print as "0" is left
            // out as well. Negative totals stay. With totals 5000, 0 and -20 the cell holds two
            // parts, the first and the third.
            if (AccReportsPrinter::fmt(total) != u"0")
                parts << AccReportsPrinter::money(total, entry);
        }
        // An empty or missing list, or one whose totals all print as "0", falls back to the row's
        // single figure, which is printed without a currency mark.
        return parts.isEmpty() ? AccReportsPrinter::fmt(AccReportsPrinter::value(row, fallbackKey))
                               : parts.join(QStringLiteral(" \u00B7 "));
    };
}

// The symbol is preferred to the code, and a row with neither shows the dash.
Cell currency()
{
    return textOr({"currency_symbol", "currency_code"}, accDash);
}

// A cash account's balance, rounded as the cash pages show it: IQD to the
// nearest 250, other currencies to two decimals.
Cell cashBalance(Keys keys)
{
    return [keys](const AccJsonObject &row, int) {
        // The whole row is passed along with the balance because the rounding depends on the row's
        // currency. The result is wrapped in AccJson again so that it goes through the same
        // formatting as other figures.
        return AccReportsPrinter::fmt(AccJson(AccIqdRound::roundCashBalance(row, firstOf(row, keys))));
    };
}

Cell rowNumber()
{
    // The index counts from 0, the printed number from 1, so the row at index 0 shows "1".
    return [](const AccJsonObject &, int index) { return QString::number(index + 1); };
}

Cell itemName(const Labels &labels)
{
    // The labels are captured by reference, unlike in codeText, so this cell must not be kept
    // longer than the Labels object it was made from.
    return [&labels](const AccJsonObject &row, int) { return labels.itemName(row); };
}

// "12.5 USD": the amount, a blank and its currency as sent (nothing after the
// blank without one).
Cell amountIn(std::string_view amount, std::string_view currencyKey)
{
    // The currency key is a parameter because a row can hold two amounts in different currencies.
    // With from_amount 100 and from_currency "USD", the cell reads "100 USD".
    return [amount, currencyKey](const AccJsonObject &row, int) {
        return AccReportsPrinter::fmt(AccReportsPrinter::value(row, amount)) + u' '
               + asString(AccReportsPrinter::value(row, currencyKey)).value_or(QString());
    };
}

// ---- building blocks -----------------------------------------------------------

// A summary chip: its caption and its figure.
using Chip = std::pair<QString, QString>;

AccPdfElement chips(const Fonts &fonts, const Labels &labels, const QList<Chip> &list)
{
    return AccReportsPrinter::summaryChips(fonts.bold, labels, list);
}

// Resolves the caption keys through the labels before building the row; builders with captions
// made at run time, such as those from addTotals, collect ready Chip texts and call chips()
// directly.
AccPdfElement keyedChips(const Fonts &fonts, const Labels &labels, const QList<std::pair<Key, QString>> &list)
{
    QList<Chip> named;
    for (const auto &[label, value] : list)
        named.append({labels(label), value});
    return chips(fonts, labels, named);
}

// A count as sent, "0" without one.
QString countText(const AccJsonObject &map, std::string_view key)
{
    // The count goes through asString and not through the number formatting that fmtOf applies.
    return asString(AccReportsPrinter::value(map, key)).value_or(QStringLiteral("0"));
}

QString fmtOf(const AccJsonObject &map, const Keys &keys)
{
    return AccReportsPrinter::fmt(firstOf(map, keys));
}

// Zero is judged on text that AccReportsPrinter::fmt has produced, not on the raw number, so the
// chip filters agree with what the reader would see printed.
bool isZero(const QString &figure)
{
    return figure == u"0";
}

// The row's currency symbol, else its code, trimmed; "" without either.
QString currencyOf(const AccJsonObject &row)
{
    const QString symbol = asString(AccReportsPrinter::value(row, "currency_symbol")).value_or(QString()).trimmed();
    // Trimming comes before the test, so a symbol made of blanks counts as missing and the code is
    // used instead.
    return symbol.isEmpty() ? asString(AccReportsPrinter::value(row, "currency_code")).value_or(QString()).trimmed()
                            : symbol;
}

// A money figure as the report views show it: the answer's single figure
// under `keys` when it carries one, else one chip per total of the
// per-currency list `perCurrency` above 0 (any but 0 with `allowNegative`),
// in the list's order; one chip carries the caption alone, several name
// their currency after it. Totals in different currencies are never added.
void addTotals(QList<Chip> &list, const QString &caption, const AccJsonObject &map, const Keys &keys,
               const AccJson &perCurrency, bool allowNegative = false)
{
    // A single figure wins over the list even when it is 0 or negative, and it is added without a
    // currency mark. Callers that want a zero figure hidden have to test for it first, as the
    // daily report does.
    if (!firstOf(map, keys).is_null()) {
        list.append({caption, fmtOf(map, keys)});
        return;
    }
    // The entries are filtered into a list of their own first, because the captions depend on how
    // many remain, which is not known while the list is still being read.
    QList<AccJsonObject> kept;
    for (const AccJsonObject &entry : mapList(perCurrency)) {
        const QString figure = AccReportsPrinter::fmt(AccReportsPrinter::value(entry, "total"));
        // The minus sign is looked for in the formatted text. A net result may fall below 0 and
        // passes allowNegative; the other totals drop negative entries.
        if (!isZero(figure) && (allowNegative || !figure.startsWith(u'-')))
            kept.append(entry);
    }
    // as_const keeps the range-for from detaching, and so copying, the Qt list.
    for (const AccJsonObject &entry : std::as_const(kept)) {
        const QString currency = currencyOf(entry);
        // With totals 5000 in IQD, 0 in USD and 20 in EUR, two entries remain, so both captions
        // get their currency in brackets. With the EUR entry at 0 as well, one chip is left under
        // the plain caption. An entry without symbol or code keeps the plain caption in either
        // case. When no entry remains, no chip is added.
        list.append({kept.size() == 1 || currency.isEmpty() ? caption : caption + QStringLiteral(" (") + currency + u')',
                     AccReportsPrinter::money(AccReportsPrinter::value(entry, "total"), entry)});
    }
}

// The report's "count", then its "total" (else its totals by currency) under `totalLabel`.
QList<Chip> countAndTotal(const Labels &labels, const AccJsonObject &report, Key totalLabel = Key::total)
{
    // The count chip is added even at 0, unlike those from addCount, so the row always has at
    // least this chip.
    QList<Chip> list{{labels(Key::countLabel), countText(report, "count")}};
    addTotals(list, labels(totalLabel), report, {"total"}, AccReportsPrinter::value(report, "by_currency"));
    return list;
}

// A count chip shown only above 0, as the views show it.
void addCount(QList<Chip> &list, const QString &caption, const AccJsonObject &map, std::string_view key)
{
    // The formatted figure decides whether the chip appears, but the chip shows the count as it
    // was sent.
    const QString figure = fmtOf(map, {key});
    if (!isZero(figure) && !figure.startsWith(u'-'))
        list.append({caption, countText(map, key)});
}

// The table of the list under `key` of `map`, tagged with the key.
Blocks table(const Fonts &fonts, const Labels &labels, const QList<Column> &columns, const AccJsonObject &map,
             std::string_view key)
{
    // The key is a view that carries its own length and need not end in a null character, so the
    // tag is built from pointer and size.
    return AccReportsPrinter::table(fonts, labels, columns, AccReportsPrinter::rows(map, key),
                                    QString::fromUtf8(key.data(), qsizetype(key.size())));
}

// Takes a label key, so builders name a title without resolving its text themselves.
Blocks section(const Fonts &fonts, const Labels &labels, Key title, const Blocks &blocks)
{
    return AccReportsPrinter::section(fonts.bold, labels, labels(title), blocks);
}

// The chips, 10 points, then the sections 8 points apart.
Blocks body(const AccPdfElement &chipRow, const QList<Blocks> &sections)
{
    Blocks blocks{chipRow, AccPdf::gap(10)};
    for (qsizetype i = 0; i < sections.size(); ++i) {
        // The gap goes before each section but the first, so nothing trails the last one. Three
        // sections give: chips, 10, first, 8, second, 8, third.
        if (i > 0)
            blocks << AccPdf::gap(8);
        blocks << sections.at(i);
    }
    return blocks;
}

// The credit sales table of the daily and the sales reports.
QList<Column> creditSalesColumns()
{
    // Both reports send these rows with the same fields but under different keys: "debt_rows" in
    // the daily report, "debt_by_account" in the sales report. A row without an entry count stands
    // for one entry.
    return {{Key::debtAccount, textOr({"debt_account_name"}, accDash)},
            {Key::currency, currency()},
            {Key::amount, money({"amount"})},
            {Key::countLabel, textOr({"entry_count"}, QStringLiteral("1"))}};
}

// ---- sales and cash ------------------------------------------------------------

Blocks daily(const Fonts &fonts, const Labels &labels, const AccJsonObject &report, bool)
{
    // The daily answer spreads its figures over four nested objects, while most of its row lists
    // sit at the top level of the report.
    const AccJsonObject &totals = AccReportsPrinter::object(report, "totals");
    const AccJsonObject &sales = AccReportsPrinter::object(report, "sales");
    const AccJsonObject &payrollTotals = AccReportsPrinter::object(report, "payroll");
    const AccJsonObject &cash = AccReportsPrinter::object(report, "cash");

    // The figures in the order of the report view, each shown when it is not 0.
    QList<Chip> list;
    // For figures that have no list by currency: the formatted value is added as it is, or skipped
    // when it prints as "0".
    const auto single = [&](Key label, const AccJsonObject &map, const Keys &keys) {
        const QString value = fmtOf(map, keys);
        if (!isZero(value))
            list.append({labels(label), value});
    };
    const auto perCurrency = [&](Key label, const AccJsonObject &map, const Keys &keys, const AccJson &byCurrency,
                                 bool allowNegative = false) {
        // A single figure of 0 ends the matter here. Without this test addTotals would accept the
        // 0, since it is not null, and print a zero chip. When the single figure is missing,
        // control goes on to the list by currency.
        if (!firstOf(map, keys).is_null() && isZero(fmtOf(map, keys)))
            return;
        addTotals(list, labels(label), map, keys, byCurrency, allowNegative);
    };
    // The income figures with their currency's sign, as the amounts beside them.
    const auto income = [&](Key label, const Keys &keys, const char *code, const char *symbol) {
        // The value stays raw until the last step, because money() formats it and adds the sign in
        // one go; the zero test formats it separately.
        const AccJson &value = firstOf(totals, keys);
        if (!isZero(AccReportsPrinter::fmt(value))) {
            // The totals object holds the incomes in separate fields without a currency, so a
            // small stand-alone currency row is made up for money() to read the sign from.
            const AccJsonObject currency{{"currency_code", code}, {"currency_symbol", symbol}};
            list.append({labels(label), AccReportsPrinter::money(value, currency)});
        }
    };
    // The IQD income is also accepted under the plain key "income" when "income_iqd" is missing or
    // null.
    income(Key::incomeIqd, {"income_iqd", "income"}, "IQD", "د.ع");
    income(Key::incomeUsd, {"income_usd"}, "USD", "$");
    income(Key::incomeEur, {"income_eur"}, "EUR", "€");
    single(Key::incomePending, totals, {"income_pending"});
    // The object is chosen before the keys are tried: the totals when they carry "debt_sales",
    // else the sales object, where "debt_total" is the second choice. With no debt_sales in the
    // totals and a debt_total of 40 in sales, the chip shows 40.
    single(Key::debtSales, firstOf(totals, {"debt_sales"}).is_null() ? sales : totals, {"debt_sales", "debt_total"});
    single(Key::hospitality, sales, {"hospitality_value"});
    single(Key::salesGrand, totals, {"sales_grand_total"});
    perCurrency(Key::purchasesCash, totals, {"purchases_total"}, AccReportsPrinter::value(totals, "purchases_by_currency"));
    perCurrency(Key::expensesTotal, totals, {"expenses_total"}, AccReportsPrinter::value(totals, "expenses_by_currency"));
    // For payroll and advances the single figure comes from the totals, but the list by currency
    // comes from the separate payroll object.
    perCurrency(Key::payroll, totals, {"payroll_payments"}, AccReportsPrinter::value(payrollTotals, "payments_by_currency"));
    perCurrency(Key::advances, totals, {"payroll_advances"}, AccReportsPrinter::value(payrollTotals, "advances_by_currency"));
    // The net result is the one figure here allowed below 0, so a day that lost money still shows
    // its chip.
    perCurrency(Key::netResult, totals, {"net_total"}, AccReportsPrinter::value(totals, "net_by_currency"), true);

    const QList<Column> hospitality = {{Key::date, textOr({"order_date"}, accDash)},
                                       {Key::time, textOr({"order_time"}, accDash)},
                                       {Key::order, textOr({"order_label"}, accDash)},
                                       {Key::tableNote, trimOrDash({"table_note", "notes"})},
                                       {Key::currency, currency()},
                                       {Key::amount, money({"amount"})}};
    // Supplier payment rows carry their sum under "total", where the other row lists of this
    // report use "amount".
    const QList<Column> supplierPayments = {{Key::supplier, textOr({"supplier_name"}, accDash)},
                                            {Key::currency, currency()},
                                            {Key::amount, money({"total"})},
                                            {Key::countLabel, textOr({"entry_count"}, QStringLiteral("1"))}};
    const QList<Column> expenses = {
        {Key::reason, [](const AccJsonObject &row, int) { return AccReportsPrinter::expenseReason(row); }},
        {Key::currency, currency()},
        {Key::amount, money({"amount"})},
        {Key::countLabel, textOr({"entry_count"}, QStringLiteral("1"))}};
    const QList<Column> payroll = {{Key::staff, textOr({"staff_name"}, accDash)},
                                   {Key::entryType, codeText(labels, "entry_type", "entry_type_label", &accPayrollEntryKey)},
                                   {Key::currency, currency()},
                                   {Key::amount, money({"amount"})},
                                   {Key::countLabel, textOr({"entry_count"}, QStringLiteral("1"))}};
    const QList<Column> receipts = {{Key::date, textOr({"voucher_date"}, accDash)},
                                    {Key::shiftDate, textOr({"shift_date"}, accDash)},
                                    {Key::source, textOr({"source_label"}, accDash)},
                                    {Key::currency, currency()},
                                    {Key::amount, money({"amount"})},
                                    {Key::countLabel, textOr({"entry_count"}, QStringLiteral("1"))}};
    // Opening and closing go through the cash rounding, while receipts and payments are printed
    // unrounded by it. On a row where the rounding changes a balance, opening plus receipts minus
    // payments may therefore differ slightly from the printed closing.
    const QList<Column> balances = {{Key::currency, currency()},
                                    {Key::opening, cashBalance({"previous_balance", "opening_balance"})},
                                    {Key::receipts, number({"receipts"})},
                                    {Key::payments, number({"payments"})},
                                    {Key::closing, cashBalance({"closing_balance", "computed_closing"})}};

    // The order of this list is the order on paper. The last two tables read from the nested cash
    // object, not from the report itself.
    return body(chips(fonts, labels, list),
                {section(fonts, labels, Key::debtSalesSection,
                         table(fonts, labels, creditSalesColumns(), report, "debt_rows")),
                 section(fonts, labels, Key::hospitalitySection,
                         table(fonts, labels, hospitality, report, "hospitality_rows")),
                 section(fonts, labels, Key::purchasesSection,
                         table(fonts, labels, supplierPayments, report, "purchase_rows")),
                 section(fonts, labels, Key::expensesSection, table(fonts, labels, expenses, report, "expense_rows")),
                 section(fonts, labels, Key::payrollSection, table(fonts, labels, payroll, report, "payroll_rows")),
                 section(fonts, labels, Key::cashReceiptsSection, table(fonts, labels, receipts, cash, "receipt_rows")),
                 section(fonts, labels, Key::cashClosingSection, table(fonts, labels, balances, cash, "by_currency"))});
}

Blocks sales(const Fonts &fonts, const Labels &labels, const AccJsonObject &report, bool)
{
    const AccJsonObject &summary = AccReportsPrinter::object(report, "summary");
    const AccJsonObject &posting = AccReportsPrinter::object(report, "posting");
    // A figure of the posting, else of the summary.
    const auto postedOr = [&](std::string_view postingKey, const Keys &summaryKeys) {
        // The posting takes precedence whenever it sends a value, including 0: with a posted_total
        // of 0 in the posting and 500 in the summary, the chip shows 0. The summary is consulted
        // when the posting's value is missing or null.
        const AccJson &posted = AccReportsPrinter::value(posting, postingKey);
        return AccReportsPrinter::fmt(posted.is_null() ? firstOf(summary, summaryKeys) : posted);
    };
    const AccPdfElement chipRow =
        keyedChips(fonts, labels,
              {{Key::incomePosted, postedOr("posted_total", {"posted_total", "completed_total"})},
               {Key::incomePending, postedOr("pending_total", {"pending_total"})},
               {Key::debtSales, fmtOf(summary, {"debt_total"})},
               {Key::hospitality, fmtOf(summary, {"hospitality_value"})}});
    // Revenue is a bare figure, as these rows are printed without a currency column.
    const QList<Column> topItems = {
        {Key::menuItem, itemName(labels)}, {Key::qty, number({"qty_sold"})}, {Key::revenue, number({"revenue"})}};
    return body(chipRow, {section(fonts, labels, Key::topItems, table(fonts, labels, topItems, report, "top_items")),
                          section(fonts, labels, Key::debtSalesSection,
                                  table(fonts, labels, creditSalesColumns(), report, "debt_by_account"))});
}

// Has one table, so it is placed straight under the chips without a section title. The quantity
// and revenue chips come from the summary object, not from adding up the rows.
Blocks itemSales(const Fonts &fonts, const Labels &labels, const AccJsonObject &report, bool)
{
    const AccJsonObject &summary = AccReportsPrinter::object(report, "summary");
    const QList<Column> items = {{Key::no, rowNumber()},
                                 {Key::menuItem, itemName(labels)},
                                 {Key::station, textOr({"station_label", "station"}, QString())},
                                 {Key::qty, number({"qty_sold"})},
                                 {Key::revenue, number({"revenue"})}};
    return body(keyedChips(fonts, labels,
                      {{Key::qty, fmtOf(summary, {"qty_total"})}, {Key::revenue, fmtOf(summary, {"revenue_total"})}}),
                {table(fonts, labels, items, report, "items")});
}

Blocks hospitality(const Fonts &fonts, const Labels &labels, const AccJsonObject &report, bool)
{
    // The currency shows through the mark that money() puts on the amount, since this table has no
    // currency column, unlike the hospitality table of the daily report.
    const QList<Column> orders = {{Key::no, rowNumber()},
                                  {Key::date, textOr({"order_date"}, accDash)},
                                  {Key::order, textOr({"order_label"}, accDash)},
                                  {Key::tableNote, trimOrDash({"table_note", "notes"})},
                                  {Key::amount, money({"amount"})}};
    return body(chips(fonts, labels, countAndTotal(labels, report)), {table(fonts, labels, orders, report, "rows")});
}

Blocks cash(const Fonts &fonts, const Labels &labels, const AccJsonObject &report, bool)
{
    // The closing balance as the service reports it, with no stand-in.
    const QList<Column> accounts = {{Key::account, itemName(labels)},
                                    {Key::currency, currency()},
                                    {Key::opening, cashBalance({"previous_balance", "opening_balance"})},
                                    {Key::receipts, number({"receipts"})},
                                    {Key::payments, number({"payments"})},
                                    {Key::closing, cashBalance({"closing_balance"})}};
    return table(fonts, labels, accounts, report, "accounts");
}

Blocks currencyExchange(const Fonts &fonts, const Labels &labels, const AccJsonObject &report, bool)
{
    // One row spans two currencies, so money(), which takes a single currency from the row, does
    // not fit; each side names its own currency field.
    const QList<Column> pairs = {{Key::date, textOr({"voucher_date"}, accDash)},
                                 {Key::reference, textOr({"reference"}, accDash)},
                                 {Key::fromAmount, amountIn("from_amount", "from_currency")},
                                 {Key::toAmount, amountIn("to_amount", "to_currency")},
                                 {Key::notes, trimOrDash({"notes"})}};
    return body(keyedChips(fonts, labels, {{Key::countLabel, countText(report, "count")}}),
                {table(fonts, labels, pairs, report, "pairs")});
}

// ---- purchasing, stock, debt, expenses and receipts ----------------------------

Blocks purchases(const Fonts &fonts, const Labels &labels, const AccJsonObject &report, bool)
{
    // The payment status is printed from the label the service sends, without the code lookup that
    // codeText does, so its language is the service's choice.
    const QList<Column> invoices = {{Key::date, textOr({"invoice_date"}, accDash)},
                                    {Key::invoice, textOr({"invoice_no"}, accDash)},
                                    {Key::supplier, textOr({"supplier_name"}, accDash)},
                                    {Key::paymentStatus, textOr({"payment_status_label"}, accDash)},
                                    {Key::lines, textOr({"lines_count"}, QStringLiteral("0"))},
                                    {Key::amount, money({"total"})},
                                    {Key::currency, currency()}};
    // These rows may name the supplier under "label" and the sum under "amount"; the more specific
    // keys are tried first. A missing count reads "0" here, but "1" in the supplier payments
    // below.
    const QList<Column> bySupplier = {{Key::supplier, textOr({"supplier_name", "label"}, accDash)},
                                      {Key::amount, money({"total", "amount"})},
                                      {Key::currency, currency()},
                                      {Key::countLabel, textOr({"count"}, QStringLiteral("0"))}};
    const QList<Column> payments = {{Key::supplier, textOr({"supplier_name"}, accDash)},
                                    {Key::amount, money({"total"})},
                                    {Key::currency, currency()},
                                    {Key::countLabel, textOr({"entry_count"}, QStringLiteral("1"))}};
    // The totals first, then the counts, as the view shows them.
    QList<Chip> list;
    addTotals(list, labels(Key::total), report, {"total"}, AccReportsPrinter::value(report, "by_currency"));
    list.append({labels(Key::countLabel), countText(report, "count")});
    // The paid and credit counts disappear at 0, while the overall count above them is shown
    // regardless.
    addCount(list, labels(Key::paidCount), report, "paid_count");
    addCount(list, labels(Key::creditCount), report, "credit_count");
    return body(chips(fonts, labels, list),
                {section(fonts, labels, Key::invoices, table(fonts, labels, invoices, report, "rows")),
                 section(fonts, labels, Key::bySupplier, table(fonts, labels, bySupplier, report, "by_supplier")),
                 section(fonts, labels, Key::supplierPayments,
                         table(fonts, labels, payments, report, "supplier_payment_rows"))});
}

Blocks materialQuantities(const Fonts &fonts, const Labels &labels, const AccJsonObject &report, bool)
{
    // Missing sku, unit and currency leave the cell empty instead of showing a dash. The amount is
    // printed without a mark, because the last column gives its currency code.
    const QList<Column> items = {{Key::no, rowNumber()},
                                 {Key::sku, textOr({"sku"}, QString())},
                                 {Key::item, itemName(labels)},
                                 {Key::unit, textOr({"unit_name"}, QString())},
                                 {Key::qty, number({"qty_total", "qty"})},
                                 {Key::avgCost, number({"avg_unit_cost"})},
                                 {Key::amount, number({"amount_total", "amount"})},
                                 {Key::currency, textOr({"currency_code"}, QString())}};
    QList<Chip> list{{labels(Key::itemCount), countText(report, "item_count")},
                     {labels(Key::lineCount), countText(report, "line_count")}};
    // The invoice count is added between the fixed counts and the totals, so its place in the row
    // stays the same when it is shown.
    addCount(list, labels(Key::invoiceCount), report, "invoice_count");
    addTotals(list, labels(Key::materialTotal), report, {"total"}, AccReportsPrinter::value(report, "by_currency"));
    return body(chips(fonts, labels, list),
                {table(fonts, labels, items, report, "items")});
}

Blocks waste(const Fonts &fonts, const Labels &labels, const AccJsonObject &report, bool)
{
    const AccPdfElement chipRow = chips(fonts, labels,
                                        {{labels(Key::countLabel), countText(report, "count")},
                                         {labels(Key::qty), fmtOf(report, {"qty_total"})},
                                         {labels(Key::total), fmtOf(report, {"value_total"})}});
    // The issue lines when there are any, else the issue documents.
    const QList<AccJsonObject> lines = AccReportsPrinter::rows(report, "lines");
    if (!lines.isEmpty()) {
        const QList<Column> columns = {{Key::date, textOr({"issue_date"}, accDash)},
                                       {Key::item, itemName(labels)},
                                       {Key::wasteType, codeText(labels, "waste_type", "waste_type_label", &accWasteTypeKey)},
                                       {Key::warehouse, textOr({"warehouse_name"}, accDash)},
                                       {Key::qty, number({"qty"})},
                                       {Key::amount, number({"line_value"})}};
        // The lines are already in hand, so the row-list overload is called directly, with the tag
        // that the local table() would have derived from the key.
        return body(chipRow, {AccReportsPrinter::table(fonts, labels, columns, lines, QStringLiteral("lines"))});
    }
    const QList<Column> documents = {{Key::date, textOr({"issue_date"}, accDash)},
                                     {Key::wasteType, codeText(labels, "waste_type", "waste_type_label", &accWasteTypeKey)},
                                     {Key::warehouse, textOr({"warehouse_name"}, accDash)},
                                     {Key::itemsPreview, trimOrDash({"items_preview"})},
                                     {Key::qty, number({"qty_total"})},
                                     {Key::amount, number({"value_total"})}};
    return body(chipRow, {table(fonts, labels, documents, report, "rows")});
}

// includePayments controls the payments chip and the payments column together. Chips and columns
// are added step by step so that payments, when wanted, fall between charges and net in both
// places; the details table is the same either way.
Blocks debt(const Fonts &fonts, const Labels &labels, const AccJsonObject &report, bool includePayments)
{
    QList<Chip> list;
    addTotals(list, labels(Key::charges), report, {"charges_total"},
              AccReportsPrinter::value(report, "charges_by_currency"));
    // An account can owe in several currencies, so this cell lists the totals by currency and uses
    // the single "charges" figure when the list gives nothing.
    QList<Column> byAccount{{Key::debtAccount, textOr({"debt_account_name"}, accDash)},
                            {Key::charges, breakdown("charges_by_currency", "charges")}};
    if (includePayments) {
        addTotals(list, labels(Key::payments), report, {"payments_total"},
                  AccReportsPrinter::value(report, "payments_by_currency"));
        byAccount.append({Key::payments, breakdown("payments_by_currency", "payments")});
    }
    // Net may be below 0, when payments exceed charges, so negative totals by currency are kept
    // here, unlike for charges and payments.
    addTotals(list, labels(Key::net), report, {"net_total"}, AccReportsPrinter::value(report, "net_by_currency"),
              true);
    byAccount.append({Key::net, number({"net"})});
    const QList<Column> details = {{Key::date, textOr({"entry_date"}, accDash)},
                                   {Key::debtAccount, textOr({"debt_account_name"}, accDash)},
                                   {Key::entryType, codeText(labels, "entry_type", "entry_type_label", &accDebtEntryKey)},
                                   {Key::notes, trimOrDash({"notes"})},
                                   {Key::amount, money({"amount", "debit", "credit"})}};
    return body(chips(fonts, labels, list),
                {section(fonts, labels, Key::byAccount, table(fonts, labels, byAccount, report, "by_account")),
                 section(fonts, labels, Key::details, table(fonts, labels, details, report, "rows"))});
}

Blocks expensesByType(const Fonts &fonts, const Labels &labels, const AccJsonObject &report, bool)
{
    // The type name is tried before the reason, the reverse of expenseReason, since this report is
    // about types.
    const QList<Column> expenses = {{Key::date, textOr({"expense_date", "date"}, accDash)},
                                    {Key::expenseType, textOr({"type_name", "reason"}, accDash)},
                                    {Key::payee, textOr({"payee"}, accDash)},
                                    {Key::notes, trimOrDash({"notes"})},
                                    {Key::amount, money({"amount"})}};
    return body(chips(fonts, labels, countAndTotal(labels, report)), {table(fonts, labels, expenses, report, "rows")});
}

Blocks receiptsByType(const Fonts &fonts, const Labels &labels, const AccJsonObject &report, bool)
{
    // The same shape as the expenses report, but with its own date field and no payee column.
    const QList<Column> receipts = {{Key::date, textOr({"receipt_date"}, accDash)},
                                    {Key::receiptType, textOr({"type_name"}, accDash)},
                                    {Key::notes, trimOrDash({"notes"})},
                                    {Key::amount, money({"amount"})}};
    return body(chips(fonts, labels, countAndTotal(labels, report)), {table(fonts, labels, receipts, report, "rows")});
}

} // namespace

// The slugs must match the kinds callers pass exactly, as the hash compares them case-sensitively.
// A new report kind needs a builder with this same signature, including the trailing bool that
// debt alone reads, and an entry here.
AccReportsPrinter::Body AccReportsPrinter::bodyFor(const QString &kind)
{
    // The body builder of each report kind, by its slug.
    static const QHash<QString, Body> bodies = {
        {QStringLiteral("daily"), daily},
        {QStringLiteral("sales"), sales},
        {QStringLiteral("item-sales"), itemSales},
        {QStringLiteral("purchases"), purchases},
        {QStringLiteral("material-quantities"), materialQuantities},
        {QStringLiteral("cash"), cash},
        {QStringLiteral("hospitality"), hospitality},
        {QStringLiteral("debt"), debt},
        {QStringLiteral("waste"), waste},
        {QStringLiteral("expenses-by-type"), expensesByType},
        {QStringLiteral("receipts-by-type"), receiptsByType},
        {QStringLiteral("currency-exchange"), currencyExchange},
    };
    // An unknown kind gives a default-constructed Body with no builder in it, so the caller has to
    // check the result before calling it.
    return bodies.value(kind);
}

QString AccReportsPrinter::expenseReason(const AccJsonObject &row)
{
    const AccJson &uncategorized = value(row, "is_uncategorized");
    const AccJson &reason = value(row, "reason");
    // The types are tested before the values are read, so a flag sent as 1 or as text is not taken
    // for true. Either mark is enough: the flag, or the reserved text in "reason", which would
    // otherwise be printed as it stands.
    if ((uncategorized.is_boolean() && uncategorized.get<bool>())
        || (reason.is_string() && reason.get_ref<const std::string &>() == "__uncategorized_expense__")) {
        return kUncategorizedExpense;
    }
    const QString text = asString(firstOf(row, {"reason", "type_name", "payee"})).value_or(QString()).trimmed();
    // A text of blanks is empty after trimming and becomes a dash, just like a missing one.
    return text.isEmpty() ? accDash : text;
}

// Adapts a list of columns to the overload that wants header texts and a function giving a row's
// cells. Headers and cells are drawn from the same list in the same order, so they cannot drift
// apart in number or position.
QList<AccPdfElement> AccReportsPrinter::table(const Fonts &fonts, const Labels &labels, const QList<Column> &columns,
                                              const QList<AccJsonObject> &rows, const QString &tag)
{
    QStringList headers;
    for (const Column &column : columns)
        headers << labels(column.header);
    return table(fonts, labels, headers, rows,
                 [&columns](const AccJsonObject &row, int index) {
                     QStringList cells;
                     for (const Column &column : columns)
                         cells << column.cell(row, index);
                     return cells;
                 },
                 tag);
}
