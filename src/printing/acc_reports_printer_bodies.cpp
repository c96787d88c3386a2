#include "printing/acc_reports_printer.h"

#include "core/acc_json_coercion.h"
#include "printing/acc_pdf_text.h"
#include "utils/acc_iqd_round.h"
#include "utils/acc_number_format.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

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
    static const AccJson null;
    for (const std::string_view key : keys) {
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
    return [keys, fallback](const AccJsonObject &row, int) {
        return asString(firstOf(row, keys)).value_or(fallback);
    };
}

Cell number(Keys keys)
{
    return [keys](const AccJsonObject &row, int) { return AccReportsPrinter::fmt(firstOf(row, keys)); };
}

// The amount with the row's currency mark.
Cell money(Keys keys)
{
    return [keys](const AccJsonObject &row, int) { return AccReportsPrinter::money(firstOf(row, keys), row); };
}

Cell trimOrDash(Keys keys)
{
    return [keys](const AccJsonObject &row, int) { return AccReportsPrinter::trimOrDash(firstOf(row, keys)); };
}

Cell currency()
{
    return textOr({"currency_symbol", "currency_code"}, accDash);
}

// A cash account's balance, rounded as the cash pages show it: IQD to the
// nearest 250, other currencies to two decimals.
Cell cashBalance(Keys keys)
{
    return [keys](const AccJsonObject &row, int) {
        return AccReportsPrinter::fmt(AccJson(AccIqdRound::roundCashBalance(row, firstOf(row, keys))));
    };
}

Cell rowNumber()
{
    return [](const AccJsonObject &, int index) { return QString::number(index + 1); };
}

Cell itemName(const Labels &labels)
{
    return [&labels](const AccJsonObject &row, int) { return labels.itemName(row); };
}

// "12.5 USD": the amount, a blank and its currency as sent (nothing after the
// blank without one).
Cell amountIn(std::string_view amount, std::string_view currencyKey)
{
    return [amount, currencyKey](const AccJsonObject &row, int) {
        return AccReportsPrinter::fmt(AccReportsPrinter::value(row, amount)) + u' '
               + asString(AccReportsPrinter::value(row, currencyKey)).value_or(QString());
    };
}

// ---- building blocks -----------------------------------------------------------

struct Chip
{
    Key label;
    QString value;
};

AccPdfElement chips(const Fonts &fonts, const Labels &labels, const QList<Chip> &list)
{
    QList<std::pair<QString, QString>> pairs;
    for (const Chip &chip : list)
        pairs.append({labels(chip.label), chip.value});
    return AccReportsPrinter::summaryChips(fonts.bold, labels, pairs);
}

// A count as sent, "0" without one.
QString countText(const AccJsonObject &map, std::string_view key)
{
    return asString(AccReportsPrinter::value(map, key)).value_or(QStringLiteral("0"));
}

QString fmtOf(const AccJsonObject &map, const Keys &keys)
{
    return AccReportsPrinter::fmt(firstOf(map, keys));
}

// The report's "count" and "total".
QList<Chip> countAndTotal(const AccJsonObject &report)
{
    return {{Key::countLabel, countText(report, "count")}, {Key::total, fmtOf(report, {"total"})}};
}

// The table of the list under `key` of `map`, tagged with the key.
Blocks table(const Fonts &fonts, const Labels &labels, const QList<Column> &columns, const AccJsonObject &map,
             std::string_view key)
{
    return AccReportsPrinter::table(fonts, labels, columns, AccReportsPrinter::rows(map, key),
                                    QString::fromUtf8(key.data(), qsizetype(key.size())));
}

Blocks section(const Fonts &fonts, const Labels &labels, Key title, const Blocks &blocks)
{
    return AccReportsPrinter::section(fonts.bold, labels, labels(title), blocks);
}

// The chips, 10 points, then the sections 8 points apart.
Blocks body(const AccPdfElement &chipRow, const QList<Blocks> &sections)
{
    Blocks blocks{chipRow, AccPdf::gap(10)};
    for (qsizetype i = 0; i < sections.size(); ++i) {
        if (i > 0)
            blocks << AccPdf::gap(8);
        blocks << sections.at(i);
    }
    return blocks;
}

// The credit sales table of the daily and the sales reports.
QList<Column> creditSalesColumns()
{
    return {{Key::debtAccount, textOr({"debt_account_name"}, accDash)},
            {Key::currency, currency()},
            {Key::amount, money({"amount"})},
            {Key::countLabel, textOr({"entry_count"}, QStringLiteral("1"))}};
}

// ---- sales and cash ------------------------------------------------------------

Blocks daily(const Fonts &fonts, const Labels &labels, const AccJsonObject &report, bool)
{
    const AccJsonObject &totals = AccReportsPrinter::object(report, "totals");
    const AccJsonObject &cash = AccReportsPrinter::object(report, "cash");

    QList<Chip> list;
    const QList<std::pair<Key, Keys>> figures = {
        {Key::incomeIqd, {"income_iqd", "income"}}, {Key::incomeUsd, {"income_usd"}},
        {Key::incomeEur, {"income_eur"}},           {Key::salesGrand, {"sales_grand_total"}},
        {Key::incomePending, {"income_pending"}},   {Key::debtSales, {"debt_sales"}},
        {Key::payroll, {"payroll_payments"}},       {Key::advances, {"payroll_advances"}}};
    for (const auto &[label, keys] : figures) {
        const QString value = fmtOf(totals, keys);
        if (value != u"0")
            list.append({label, value});
    }

    const QList<Column> hospitality = {{Key::date, textOr({"order_date"}, accDash)},
                                       {Key::time, textOr({"order_time"}, accDash)},
                                       {Key::order, textOr({"order_label"}, accDash)},
                                       {Key::tableNote, trimOrDash({"table_note", "notes"})},
                                       {Key::currency, currency()},
                                       {Key::amount, money({"amount"})}};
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
                                   {Key::entryType, textOr({"entry_type_label", "entry_type"}, accDash)},
                                   {Key::currency, currency()},
                                   {Key::amount, money({"amount"})},
                                   {Key::countLabel, textOr({"entry_count"}, QStringLiteral("1"))}};
    const QList<Column> receipts = {{Key::date, textOr({"voucher_date"}, accDash)},
                                    {Key::shiftDate, textOr({"shift_date"}, accDash)},
                                    {Key::source, textOr({"source_label"}, accDash)},
                                    {Key::currency, currency()},
                                    {Key::amount, money({"amount"})},
                                    {Key::countLabel, textOr({"entry_count"}, QStringLiteral("1"))}};
    const QList<Column> balances = {{Key::currency, currency()},
                                    {Key::opening, cashBalance({"previous_balance", "opening_balance"})},
                                    {Key::receipts, number({"receipts"})},
                                    {Key::payments, number({"payments"})},
                                    {Key::closing, cashBalance({"closing_balance", "computed_closing"})}};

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
        const AccJson &posted = AccReportsPrinter::value(posting, postingKey);
        return AccReportsPrinter::fmt(posted.is_null() ? firstOf(summary, summaryKeys) : posted);
    };
    const AccPdfElement chipRow =
        chips(fonts, labels,
              {{Key::incomePosted, postedOr("posted_total", {"posted_total", "completed_total"})},
               {Key::incomePending, postedOr("pending_total", {"pending_total"})},
               {Key::debtSales, fmtOf(summary, {"debt_total"})},
               {Key::hospitality, fmtOf(summary, {"hospitality_value"})}});
    const QList<Column> topItems = {
        {Key::menuItem, itemName(labels)}, {Key::qty, number({"qty_sold"})}, {Key::revenue, number({"revenue"})}};
    return body(chipRow, {section(fonts, labels, Key::topItems, table(fonts, labels, topItems, report, "top_items")),
                          section(fonts, labels, Key::debtSalesSection,
                                  table(fonts, labels, creditSalesColumns(), report, "debt_by_account"))});
}

Blocks itemSales(const Fonts &fonts, const Labels &labels, const AccJsonObject &report, bool)
{
    const AccJsonObject &summary = AccReportsPrinter::object(report, "summary");
    const QList<Column> items = {{Key::no, rowNumber()},
                                 {Key::menuItem, itemName(labels)},
                                 {Key::station, textOr({"station_label", "station"}, QString())},
                                 {Key::qty, number({"qty_sold"})},
                                 {Key::revenue, number({"revenue"})}};
    return body(chips(fonts, labels,
                      {{Key::qty, fmtOf(summary, {"qty_total"})}, {Key::revenue, fmtOf(summary, {"revenue_total"})}}),
                {table(fonts, labels, items, report, "items")});
}

Blocks hospitality(const Fonts &fonts, const Labels &labels, const AccJsonObject &report, bool)
{
    const QList<Column> orders = {{Key::no, rowNumber()},
                                  {Key::date, textOr({"order_date"}, accDash)},
                                  {Key::order, textOr({"order_label"}, accDash)},
                                  {Key::tableNote, trimOrDash({"table_note", "notes"})},
                                  {Key::amount, money({"amount"})}};
    return body(chips(fonts, labels, countAndTotal(report)),
                {table(fonts, labels, orders, report, "rows")});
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
    const QList<Column> pairs = {{Key::date, textOr({"voucher_date"}, accDash)},
                                 {Key::reference, textOr({"reference"}, accDash)},
                                 {Key::fromAmount, amountIn("from_amount", "from_currency")},
                                 {Key::toAmount, amountIn("to_amount", "to_currency")},
                                 {Key::notes, trimOrDash({"notes"})}};
    return body(chips(fonts, labels, {{Key::countLabel, countText(report, "count")}}),
                {table(fonts, labels, pairs, report, "pairs")});
}

// ---- purchasing, stock, debt, expenses and receipts ----------------------------

Blocks purchases(const Fonts &fonts, const Labels &labels, const AccJsonObject &report, bool)
{
    const QList<Column> invoices = {{Key::date, textOr({"invoice_date"}, accDash)},
                                    {Key::invoice, textOr({"invoice_no"}, accDash)},
                                    {Key::supplier, textOr({"supplier_name"}, accDash)},
                                    {Key::paymentStatus, textOr({"payment_status_label"}, accDash)},
                                    {Key::lines, textOr({"lines_count"}, QStringLiteral("0"))},
                                    {Key::amount, money({"total"})},
                                    {Key::currency, currency()}};
    const QList<Column> bySupplier = {{Key::supplier, textOr({"supplier_name", "label"}, accDash)},
                                      {Key::amount, money({"total", "amount"})},
                                      {Key::currency, currency()},
                                      {Key::countLabel, textOr({"count"}, QStringLiteral("0"))}};
    const QList<Column> payments = {{Key::supplier, textOr({"supplier_name"}, accDash)},
                                    {Key::amount, money({"total"})},
                                    {Key::currency, currency()},
                                    {Key::countLabel, textOr({"entry_count"}, QStringLiteral("1"))}};
    return body(chips(fonts, labels, countAndTotal(report)),
                {section(fonts, labels, Key::invoices, table(fonts, labels, invoices, report, "rows")),
                 section(fonts, labels, Key::bySupplier, table(fonts, labels, bySupplier, report, "by_supplier")),
                 section(fonts, labels, Key::supplierPayments,
                         table(fonts, labels, payments, report, "supplier_payment_rows"))});
}

Blocks materialQuantities(const Fonts &fonts, const Labels &labels, const AccJsonObject &report, bool)
{
    const QList<Column> items = {{Key::no, rowNumber()},
                                 {Key::sku, textOr({"sku"}, QString())},
                                 {Key::item, itemName(labels)},
                                 {Key::unit, textOr({"unit_name"}, QString())},
                                 {Key::qty, number({"qty_total", "qty"})},
                                 {Key::avgCost, number({"avg_unit_cost"})},
                                 {Key::amount, number({"amount_total", "amount"})},
                                 {Key::currency, textOr({"currency_code"}, QString())}};
    return body(chips(fonts, labels,
                      {{Key::itemCount, countText(report, "item_count")},
                       {Key::lineCount, countText(report, "line_count")}}),
                {table(fonts, labels, items, report, "items")});
}

Blocks waste(const Fonts &fonts, const Labels &labels, const AccJsonObject &report, bool)
{
    const AccPdfElement chipRow = chips(fonts, labels,
                                        {{Key::countLabel, countText(report, "count")},
                                         {Key::qty, fmtOf(report, {"qty_total"})},
                                         {Key::total, fmtOf(report, {"value_total"})}});
    // The issue lines when there are any, else the issue documents.
    const QList<AccJsonObject> lines = AccReportsPrinter::rows(report, "lines");
    if (!lines.isEmpty()) {
        const QList<Column> columns = {{Key::date, textOr({"issue_date"}, accDash)},
                                       {Key::item, itemName(labels)},
                                       {Key::wasteType, textOr({"waste_type_label", "waste_type"}, accDash)},
                                       {Key::warehouse, textOr({"warehouse_name"}, accDash)},
                                       {Key::qty, number({"qty"})},
                                       {Key::amount, number({"line_value"})}};
        return body(chipRow, {AccReportsPrinter::table(fonts, labels, columns, lines, QStringLiteral("lines"))});
    }
    const QList<Column> documents = {{Key::date, textOr({"issue_date"}, accDash)},
                                     {Key::wasteType, textOr({"waste_type_label", "waste_type"}, accDash)},
                                     {Key::warehouse, textOr({"warehouse_name"}, accDash)},
                                     {Key::itemsPreview, trimOrDash({"items_preview"})},
                                     {Key::qty, number({"qty_total"})},
                                     {Key::amount, number({"value_total"})}};
    return body(chipRow, {table(fonts, labels, documents, report, "rows")});
}

Blocks debt(const Fonts &fonts, const Labels &labels, const AccJsonObject &report, bool includePayments)
{
    QList<Chip> list{{Key::charges, fmtOf(report, {"charges_total"})}};
    QList<Column> byAccount{{Key::debtAccount, textOr({"debt_account_name"}, accDash)},
                            {Key::charges, number({"charges"})}};
    if (includePayments) {
        list.append({Key::payments, fmtOf(report, {"payments_total"})});
        byAccount.append({Key::payments, number({"payments"})});
    }
    list.append({Key::net, fmtOf(report, {"net_total"})});
    byAccount.append({Key::net, number({"net"})});
    const QList<Column> details = {{Key::date, textOr({"entry_date"}, accDash)},
                                   {Key::debtAccount, textOr({"debt_account_name"}, accDash)},
                                   {Key::entryType, textOr({"entry_type_label", "entry_type"}, accDash)},
                                   {Key::notes, trimOrDash({"notes"})},
                                   {Key::amount, money({"amount", "debit", "credit"})}};
    return body(chips(fonts, labels, list),
                {section(fonts, labels, Key::byAccount, table(fonts, labels, byAccount, report, "by_account")),
                 section(fonts, labels, Key::details, table(fonts, labels, details, report, "rows"))});
}

Blocks expensesByType(const Fonts &fonts, const Labels &labels, const AccJsonObject &report, bool)
{
    const QList<Column> expenses = {{Key::date, textOr({"expense_date", "date"}, accDash)},
                                    {Key::expenseType, textOr({"type_name", "reason"}, accDash)},
                                    {Key::payee, textOr({"payee"}, accDash)},
                                    {Key::notes, trimOrDash({"notes"})},
                                    {Key::amount, money({"amount"})}};
    return body(chips(fonts, labels, countAndTotal(report)),
                {table(fonts, labels, expenses, report, "rows")});
}

Blocks receiptsByType(const Fonts &fonts, const Labels &labels, const AccJsonObject &report, bool)
{
    const QList<Column> receipts = {{Key::date, textOr({"receipt_date"}, accDash)},
                                    {Key::receiptType, textOr({"type_name"}, accDash)},
                                    {Key::notes, trimOrDash({"notes"})},
                                    {Key::amount, money({"amount"})}};
    return body(chips(fonts, labels, countAndTotal(report)),
                {table(fonts, labels, receipts, report, "rows")});
}

} // namespace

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
    return bodies.value(kind);
}

QString AccReportsPrinter::expenseReason(const AccJsonObject &row)
{
    const AccJson &uncategorized = value(row, "is_uncategorized");
    const AccJson &reason = value(row, "reason");
    if ((uncategorized.is_boolean() && uncategorized.get<bool>())
        || (reason.is_string() && reason.get_ref<const std::string &>() == "__uncategorized_expense__")) {
        return kUncategorizedExpense;
    }
    const QString text = asString(firstOf(row, {"reason", "type_name", "payee"})).value_or(QString()).trimmed();
    return text.isEmpty() ? accDash : text;
}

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
