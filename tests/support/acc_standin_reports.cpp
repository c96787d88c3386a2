#include "acc_standin_demo.h"

#include "acc_standin.h"

#include "core/acc_json_coercion.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// The twelve reports of the demo: each answers for the period asked ("from"
// and "to", today when not given) with a small day of trade, and each can be
// exported as a workbook. Currency exchange is answered with the exchange
// demo (acc_standin_currency_exchange.cpp).

namespace {

const QByteArray kReports = "/api/v1/accounting/reports/";

AccJson money(const char *code, const char *symbol, double total)
{
    return {{"currency_code", code}, {"currency_symbol", symbol}, {"total", total}};
}

AccJson iqd(double total)
{
    return money("IQD", "د.ع", total);
}

AccJson usd(double total)
{
    return money("USD", "$", total);
}

// The dates are echoed as the text that came in, with no check that they are dates or in order. An
// empty value counts as missing and becomes today.
AccJson periodOf(const AccRecordedRequest &request)
{
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    const auto asked = [&request, &today](QStringView key) {
        const QString value = request.queryValue(key).value_or(QString());
        return (value.isEmpty() ? today : value).toStdString();
    };
    return {{"from", asked(u"from")}, {"to", asked(u"to")}};
}

// None means that no filter was asked for, and the reports then keep the rows of every id. The
// query text is wrapped as a JSON string so that asInt, which also reads the ids of the rows, can
// convert it.
std::optional<qint64> idAsked(const AccRecordedRequest &request, QStringView key)
{
    const std::optional<QString> value = request.queryValue(key);
    return value ? asInt(AccJson(value->toStdString())) : std::nullopt;
}

// A row of an amount in a currency, with more keys.
AccJson reportAmountRow(AccJson row, const char *code, const char *symbol, double amount, const char *key = "amount")
{
    // The row was taken by value, so a caller can use one base for two currencies, as byTypeReport
    // does. A key that is already there is overwritten. "key" names the amount where a report
    // calls it "total" or "line_total".
    row["currency_code"] = code;
    row["currency_symbol"] = symbol;
    row[key] = amount;
    return row;
}

// The daily report of any period: the same day of trade, so that the
// dashboard shows its figures for today, with the detail behind them.
AccJson dailyReport(const AccRecordedRequest &request)
{
    // The last day of the period dates the rows that carry a date.
    const AccJson day = periodOf(request)["to"];
    // The dinar figures agree with one another, so a change to one needs the others changed: net
    // is 1875000 - 450000 - 85000 - 250000 = 1090000, the payments in "cash" are 450000 + 85000 +
    // 250000 = 785000, and the cash closes at 1120 + 1875130 - 785000 = 1091250. Staff advances
    // are not part of either. The two cash rows name their balances differently (previous and
    // closing, opening and computed), and an uncategorized expense comes once as a flag and once
    // as a marker in "reason".
    return {{"period", periodOf(request)},
            {"totals", {{"income_iqd", 1875000},
                        {"income_usd", 320},
                        {"income_eur", 0},
                        {"income_pending", 0},
                        {"purchases_by_currency", {iqd(450000), usd(120)}},
                        {"expenses_by_currency", {iqd(85000), usd(15)}},
                        {"net_by_currency", {iqd(1090000), usd(185)}}}},
            {"sales", {{"hospitality_value", 0}}},
            {"payroll", {{"payments_by_currency", {iqd(250000)}}, {"advances_by_currency", {iqd(50000)}}}},
            {"debt_rows", {reportAmountRow({{"debt_account_name", "شركة النور للتجهيز"}, {"entry_count", 2}}, "IQD", "د.ع", 60000),
                           reportAmountRow({{"debt_account_name", "Baghdad Hotel"}}, "USD", "$", 40)}},
            {"hospitality_rows", {reportAmountRow({{"order_date", day}, {"order_time", "14:05"}, {"order_label", "T-12"},
                                             {"table_note", "ضيافة الإدارة"}}, "IQD", "د.ع", 36000),
                                  reportAmountRow({{"order_date", day}, {"order_time", "00:30"}, {"order_label", "T-3"},
                                             {"notes", " Guests of the owner "}}, "IQD", "د.ع", 18000)}},
            {"purchase_rows", {reportAmountRow({{"supplier_name", "شركة بغداد للأغذية"}, {"entry_count", 3}}, "IQD", "د.ع",
                                               450000, "total"),
                               reportAmountRow({{"supplier_name", "Al Noor Trading"}}, "USD", "$", 120, "total")}},
            {"expense_rows", {reportAmountRow({{"reason", "فاتورة كهرباء المولد"}, {"entry_count", 1}}, "IQD", "د.ع", 60000),
                              reportAmountRow({{"is_uncategorized", true}, {"reason", ""}}, "IQD", "د.ع", 25000),
                              reportAmountRow({{"reason", "__uncategorized_expense__"}, {"payee", "Ali"}}, "USD", "$", 15)}},
            {"payroll_rows", {reportAmountRow({{"staff_name", "أحمد كريم"}, {"entry_type", "payment"},
                                         {"entry_type_label", "راتب"}}, "IQD", "د.ع", 250000),
                              reportAmountRow({{"staff_name", "Sara Hussein"}, {"entry_type", "advance"}}, "IQD", "د.ع",
                                              50000)}},
            {"cash", {{"by_currency", {{{"currency_code", "IQD"}, {"currency_symbol", "د.ع"},
                                        {"previous_balance", 1120}, {"receipts", 1875130}, {"payments", 785000},
                                        {"closing_balance", 1091250}},
                                       {{"currency_code", "USD"}, {"currency_symbol", "$"},
                                        {"opening_balance", 640}, {"receipts", 320}, {"payments", 135},
                                        {"computed_closing", 825.345}}}},
                      {"receipt_rows", {reportAmountRow({{"voucher_date", day}, {"shift_date", day},
                                                   {"source_label", "مبيعات نقطة البيع"}, {"entry_count", 64}},
                                                  "IQD", "د.ع", 1875000),
                                        reportAmountRow({{"voucher_date", day}, {"shift_date", day},
                                                   {"source_label", "POS sales"}}, "USD", "$", 320)}}}}};
}

AccJson salesReport(const AccRecordedRequest &request)
{
    // The figures tie in with the other reports: posted 1830000 and pending 45000 make the
    // completed 1875000, which is also the daily income, and the hospitality value of 54000 is the
    // dinar total of the hospitality report. The drawer's 825.35 is the 825.345 of the cash report
    // rounded to two places. The last top item has just "item_name", so a reader needs it as a
    // fallback for "name".
    return {{"period", periodOf(request)},
            {"summary", {{"available", true}, {"completed_orders", 64}, {"completed_total", 1875000},
                         {"pending_total", 45000}, {"debt_orders", 2}, {"debt_total", 60000},
                         {"hospitality_value", 54000},
                         {"cash_drawer", {{"balance_iqd", 1091250}, {"balance_usd", 825.35}, {"balance_eur", 0}}}}},
            {"posting", {{"posted_total", 1830000}, {"pending_total", 45000}}},
            {"top_items", {{{"name", "Iraqi tea"}, {"name_ar", "شاي عراقي"}, {"name_en", "Iraqi tea"}, {"qty_sold", 74},
                            {"revenue", 74000}},
                           {{"name", "Fresh orange juice"}, {"name_ar", "عصير برتقال طازج"},
                            {"name_en", "Fresh orange juice"}, {"qty_sold", 31}, {"revenue", 93000}},
                           {{"item_name", "Quzi with rice"}, {"qty_sold", 18.5}, {"revenue", 277500}}}},
            {"debt_by_account", {reportAmountRow({{"debt_account_name", "شركة النور للتجهيز"}, {"entry_count", 2}}, "IQD",
                                                 "د.ع", 60000)}},
            {"by_currency", {iqd(1875000), usd(320)}},
            {"rows", {{{"date", periodOf(request)["to"]}, {"completed_orders", 64}, {"revenue_total", 1875000},
                       {"currency_code", "IQD"}, {"currency_symbol", "د.ع"}}}}};
}

AccJson itemSalesReport(const AccRecordedRequest &request)
{
    struct Sold
    {
        const char *station, *label, *name, *nameEn;
        double qty, revenue;
    };
    const Sold sold[] = {
        {"kitchen", "المطبخ", "قوزي على تمن", "Quzi with rice", 18, 270000},
        {"kitchen", "المطبخ", "كباب عراقي", "Iraqi kebab", 26, 208000},
        {"bar", "Bar 1", "عصير برتقال طازج", "Fresh orange juice", 31, 93000},
        {"bar", "Bar 1", "شاي عراقي", "Iraqi tea", 74.5, 74500},
    };
    const QString station = request.queryValue(u"station").value_or(QString());
    AccJson items = AccJson::array();
    double qty = 0, revenue = 0;
    for (const Sold &item : sold) {
        // Skipped before the sums, so the totals cover the rows sent. "bar" gives 31 + 74.5 =
        // 105.5 sold for 93000 + 74500 = 167500; a station that is not in the table gives no rows
        // and totals of 0.
        if (!station.isEmpty() && station != QLatin1String(item.station))
            continue;
        qty += item.qty;
        revenue += item.revenue;
        // The struct's "name" is the Arabic one and goes out as "name_ar"; the English one fills
        // both "name" and "name_en".
        items.push_back({{"name", item.nameEn}, {"name_ar", item.name}, {"name_en", item.nameEn},
                         {"station", item.station}, {"station_label", item.label}, {"qty_sold", item.qty},
                         {"revenue", item.revenue}, {"currency_code", "IQD"}, {"currency_symbol", "د.ع"}});
    }
    // Both stations are offered whichever was asked for, so the filter can be switched from a
    // narrowed report.
    return {{"period", periodOf(request)},
            {"summary", {{"qty_total", qty}, {"revenue_total", revenue}}},
            {"items", items},
            {"station_options", {{{"key", "kitchen"}, {"label", "Kitchen"}}, {{"key", "bar"}, {"label", "Bar 1"}}}}};
}

// A purchase line of the demo's invoices.
AccJson purchaseLine(const char *nameAr, const char *nameEn, double qty, double unitCost, const char *code,
                     const char *symbol)
{
    return reportAmountRow({{"name_ar", nameAr}, {"name_en", nameEn}, {"item_name", nameEn}, {"qty", qty},
                      {"unit_cost", unitCost}},
                     code, symbol, qty * unitCost, "line_total");
}

// Purchase invoices of the demo's suppliers, paid and on credit, narrowed by
// the payment status and the supplier asked for.
AccJson purchasesReport(AccStandin &standin, const AccRecordedRequest &request)
{
    const QString status = request.queryValue(u"payment_status").value_or(QString());
    const std::optional<qint64> supplier = idAsked(request, u"supplier_id");
    const QString day = QString::fromStdString(periodOf(request)["to"].get<std::string>());
    AccJson rows = AccJson::array();
    AccJson bySupplier = AccJson::array();
    double iqdTotal = 0, usdTotal = 0;
    int number = 0, paidCount = 0, creditCount = 0;
    for (const AccJson &row : standin.collection("suppliers").rows()) {
        const qint64 id = asInt(row, "id").value_or(0);
        double supplierTotal = 0;
        int supplierCount = 0;
        // Each supplier gets two invoices, the one on credit first. So the third invoice, the one
        // in dollars, is the second supplier's unpaid one.
        for (const bool paid : {false, true}) {
            // Counted before the filters skip anything, so an invoice keeps its number, its
            // currency and its amount of rice whichever filter is asked for.
            ++number;
            // The third invoice is in dollars.
            const bool dollars = number == 3;
            const char *code = dollars ? "USD" : "IQD";
            const char *symbol = dollars ? "$" : "د.ع";
            // Rice grows with the number, which makes the dinar totals differ: invoice 1 is 37500
            // + 32500 + 81000 = 151000, and invoice 2 is 188500.
            AccJson lines = dollars ? AccJson{purchaseLine("جبن مستورد", "Imported cheese", 12, 8.75, code, symbol),
                                              purchaseLine("زيتون", "Olives", 5, 4.5, code, symbol)}
                                    : AccJson{purchaseLine("رز", "Rice", 25.0 * number, 1500, code, symbol),
                                              purchaseLine("زيت نباتي", "Vegetable oil", 10, 3250, code, symbol),
                                              purchaseLine("لحم غنم", "Lamb", 4.5, 18000, code, symbol)};
            double amount = 0;
            for (const AccJson &line : lines)
                amount += line["line_total"].get<double>();
            if ((status == QLatin1String("paid") && !paid) || (status == QLatin1String("credit") && paid))
                continue;
            if (supplier && *supplier != id)
                continue;
            (dollars ? usdTotal : iqdTotal) += amount;
            (paid ? paidCount : creditCount) += 1;
            // The supplier totals are rows in dinars, so the dollar invoice stays out of both the
            // sum and the count.
            if (!dollars) {
                supplierTotal += amount;
                ++supplierCount;
            }
            rows.push_back({{"invoice_no", QStringLiteral("PUR-%1").arg(number, 4, 10, QLatin1Char('0')).toStdString()},
                            {"invoice_date", day.toStdString()},
                            {"supplier_id", id},
                            {"supplier_name", row.value("name", AccJson())},
                            {"payment_status", paid ? "paid" : "credit"},
                            {"payment_status_label", paid ? "مدفوعة" : "آجلة"},
                            {"is_paid", paid},
                            {"items_preview", dollars ? "Imported cheese, Olives" : "رز، زيت نباتي، لحم غنم"},
                            {"lines_count", lines.size()},
                            {"lines", lines},
                            {"total", amount},
                            {"currency_code", code},
                            {"currency_symbol", symbol}});
        }
        // A supplier left with just the dollar invoice gets no row: with "credit" asked for, that
        // is the second supplier.
        if (supplierCount > 0)
            bySupplier.push_back(reportAmountRow({{"supplier_name", row.value("name", AccJson())}, {"count", supplierCount}},
                                                 "IQD", "د.ع", supplierTotal, "total"));
        // Stops after the third supplier, whose totals were added just above; leaving earlier
        // would lose them.
        if (number >= 6)
            break;
    }
    // Dinars are listed even at 0, dollars just when an invoice in them was kept.
    AccJson byCurrency = {iqd(iqdTotal)};
    if (usdTotal > 0)
        byCurrency.push_back(usd(usdTotal));
    AccJson payments = AccJson::array();
    // One fixed payment goes to the first supplier listed. The check is needed because the list is
    // indexed at 0; with no supplier listed, no payment is sent.
    if (!bySupplier.empty())
        payments.push_back(reportAmountRow({{"supplier_name", bySupplier[0]["supplier_name"]}, {"entry_count", 2}}, "IQD",
                                           "د.ع", 250000, "total"));
    return {{"period", periodOf(request)},
            {"rows", rows},
            {"count", rows.size()},
            {"paid_count", paidCount},
            {"credit_count", creditCount},
            {"by_currency", byCurrency},
            {"by_supplier", bySupplier},
            {"supplier_payment_rows", payments}};
}

AccJson materialQuantitiesReport(const AccRecordedRequest &request)
{
    // One material row with its amount worked out. A line count of 0 leaves the key out instead of
    // sending 0, as for lamb.
    const auto item = [](const char *nameAr, const char *nameEn, const char *unit, double qty, double cost,
                         int lines) {
        AccJson row = reportAmountRow({{"name", nameEn}, {"name_ar", nameAr}, {"name_en", nameEn}, {"unit_name", unit},
                                 {"qty_total", qty}, {"avg_unit_cost", cost}},
                                "IQD", "د.ع", qty * cost, "amount_total");
        if (lines > 0)
            row["line_count"] = lines;
        return row;
    };
    // The sum in "by_currency" repeats the quantities and prices of the items by hand, 63750 +
    // 39000 + 328500 = 431250, and the counts are fixed too; a changed item has to be changed
    // there as well. Rice and oil account for 5 of the 6 lines, which leaves one for lamb, whose
    // row has no count.
    return {{"period", periodOf(request)},
            {"items", {item("رز", "Rice", "kg", 42.5, 1500, 3), item("زيت نباتي", "Vegetable oil", "L", 12, 3250, 2),
                       item("لحم غنم", "Lamb", "kg", 18.25, 18000, 0)}},
            {"item_count", 3},
            {"line_count", 6},
            {"invoice_count", 4},
            {"by_currency", {iqd(42.5 * 1500 + 12 * 3250 + 18.25 * 18000)}}};
}

AccJson cashReport(const AccRecordedRequest &request)
{
    // The balances follow from the movements: 1125130 + 1875130 - 785000 = 2215260, 500000 -
    // 120000 = 380000 and 640 + 320 - 134.655 = 825.345. The last has three decimals, so a reader
    // has to round it for display in cents. The safe gives its starting sum as "opening_balance",
    // the other two as "previous_balance".
    return {{"period", periodOf(request)},
            {"accounts", {{{"name", "صندوق الدينار"}, {"currency_code", "IQD"}, {"currency_symbol", "د.ع"},
                           {"previous_balance", 1125130}, {"receipts", 1875130}, {"payments", 785000},
                           {"closing_balance", 2215260}},
                          {{"name", "IQD safe"}, {"currency_code", "IQD"}, {"currency_symbol", "د.ع"},
                           {"opening_balance", 500000}, {"receipts", 0}, {"payments", 120000},
                           {"closing_balance", 380000}},
                          {{"name", "صندوق الدولار"}, {"currency_code", "USD"}, {"currency_symbol", "$"},
                           {"previous_balance", 640}, {"receipts", 320}, {"payments", 134.655},
                           {"closing_balance", 825.345}}}}};
}

AccJson hospitalityReport(const AccRecordedRequest &request)
{
    const AccJson day = periodOf(request)["to"];
    // The notes need care from a reader: the second row's has spaces around it, and the third row
    // has a blank "table_note" beside a filled "notes". The dinar rows add up to the 54000 below;
    // the count and the sums are fixed, so a new row needs them changed.
    return {{"period", periodOf(request)},
            {"rows", {reportAmountRow({{"order_date", day}, {"order_label", "T-12"}, {"table_note", "ضيافة الإدارة"}}, "IQD",
                                      "د.ع", 36000),
                      reportAmountRow({{"order_date", day}, {"order_label", "T-3"}, {"notes", "  Guests of the owner  "}},
                                      "IQD", "د.ع", 18000),
                      reportAmountRow({{"order_date", day}, {"order_label", "T-7"}, {"table_note", " "}, {"notes", "VIP"}},
                                      "USD", "$", 25)}},
            {"count", 3},
            {"by_currency", {iqd(54000), usd(25)}}};
}

AccJson debtReport(AccStandin &standin, const AccRecordedRequest &request)
{
    const std::optional<qint64> account = idAsked(request, u"debt_account_id");
    // Payments are left out just for the exact value "0"; a missing parameter counts as asking for
    // them.
    const bool payments = request.queryValue(u"include_payments") != QStringLiteral("0");
    const AccJson day = periodOf(request)["to"];
    AccJson rows = AccJson::array();
    AccJson accounts = AccJson::array();
    double charges = 0, paid = 0;
    int index = 0;
    for (const AccJson &row : standin.collection("debt_accounts").rows()) {
        const qint64 id = asInt(row, "id").value_or(0);
        // Skipped accounts do not move the index, so the first account kept gets the dollar
        // charge, even when it is the one account asked for. Its figures can therefore differ from
        // those in the full list.
        if ((account && *account != id) || !row.value("is_active", true))
            continue;
        const AccJson name = row.value("name", AccJson());
        // The first account also owes dollars; the second sends its charges as one total.
        const bool first = index++ == 0;
        // The index has already moved on, so the charges are 25000, 50000, 75000 and so on. The
        // first account pays 40000 against 25000, which gives a negative net of -15000.
        const double charge = 25000.0 * double(index), payment = first ? 40000 : 10000;
        charges += charge;
        rows.push_back(reportAmountRow({{"entry_date", day}, {"debt_account_id", id}, {"debt_account_name", name},
                                  {"entry_type", "charge"}, {"entry_type_label", "ذمة"}, {"debit", charge},
                                  {"credit", 0}, {"notes", first ? "طلب حفلة" : "  "}},
                                 "IQD", "د.ع", charge));
        // The net is in dinars alone, and the payment is taken off just when payments are
        // included. The first account's 40 dollars show in its charges by currency.
        AccJson summary = {{"debt_account_name", name}, {"charges", charge}, {"net", charge - (payments ? payment : 0)}};
        if (first) {
            rows.push_back(reportAmountRow({{"entry_date", day}, {"debt_account_id", id}, {"debt_account_name", name},
                                      {"entry_type", "charge"}, {"debit", 40}, {"credit", 0}},
                                     "USD", "$", 40));
            summary["charges_by_currency"] = {iqd(charge), usd(40), money("EUR", "€", 0)};
            summary["payments_by_currency"] = {iqd(payment)};
        }
        if (payments) {
            paid += payment;
            rows.push_back(reportAmountRow({{"entry_date", day}, {"debt_account_id", id}, {"debt_account_name", name},
                                      {"entry_type", "payment"}, {"entry_type_label", "تسديد"}, {"debit", 0},
                                      {"credit", payment}, {"notes", "نقداً"}},
                                     "IQD", "د.ع", payment));
            summary["payments"] = payment;
        }
        accounts.push_back(summary);
    }
    AccJson chargeTotals = {iqd(charges)};
    // Dollars are charged to the first account alone, so its summary tells whether there are any.
    // The 40 has to equal the dollar row above.
    if (!accounts.empty() && accounts[0].contains("charges_by_currency"))
        chargeTotals.push_back(usd(40));
    // Nothing was added to the paid sum when payments are left out. Two active accounts give 75000
    // - 50000 = 25000 with payments and 75000 without.
    AccJson net = {iqd(charges - paid)};
    // A second entry means that dollars were charged; no payment is made in them, so the 40 stay
    // owed in full.
    if (chargeTotals.size() > 1)
        net.push_back(usd(40));
    return {{"period", periodOf(request)},
            {"include_payments", payments},
            {"rows", rows},
            {"by_account", accounts},
            {"charges_by_currency", chargeTotals},
            {"payments_by_currency", payments ? AccJson{iqd(paid)} : AccJson::array()},
            {"net_by_currency", net}};
}

AccJson wasteReport(const AccRecordedRequest &request)
{
    const AccJson day = periodOf(request)["to"];
    // "lines" has an entry per item and "rows" one per issue, and both add up to the fixed totals:
    // 3 + 1.5 = 4.5 and 4500 + 27000 = 31500. The second item has no names by language and no
    // label for its type, so a reader needs "item_name" and "waste_type" there.
    return {{"period", periodOf(request)},
            {"count", 2},
            {"qty_total", 4.5},
            {"value_total", 31500},
            {"lines", {{{"issue_date", day}, {"name", "Tomatoes"}, {"name_ar", "طماطم"}, {"name_en", "Tomatoes"},
                        {"waste_type", "spoilage"}, {"waste_type_label", "تعفّن"}, {"warehouse_name", "مستودع المطبخ"},
                        {"qty", 3}, {"line_value", 4500}},
                       {{"issue_date", day}, {"item_name", "Lamb"}, {"waste_type", "damage"},
                        {"warehouse_name", "Main store"}, {"qty", 1.5}, {"line_value", 27000}}}},
            {"rows", {{{"issue_date", day}, {"waste_type", "spoilage"}, {"waste_type_label", "تعفّن"},
                       {"warehouse_name", "مستودع المطبخ"}, {"items_preview", "طماطم"}, {"qty_total", 3},
                       {"value_total", 4500}},
                      {{"issue_date", day}, {"waste_type", "damage"}, {"warehouse_name", "Main store"},
                       {"items_preview", "Lamb"}, {"qty_total", 1.5}, {"value_total", 27000}}}},
            {"by_currency", {iqd(31500)}}};
}

// Expenses or receipts by type, from the types of the demo (one type asked
// for keeps that one): a dinar and a dollar row per type.
AccJson byTypeReport(AccStandin &standin, const AccRecordedRequest &request, const char *types, QStringView key,
                     const char *dateKey)
{
    const std::optional<qint64> asked = idAsked(request, key);
    const AccJson day = periodOf(request)["to"];
    AccJson rows = AccJson::array();
    double iqdTotal = 0, usdTotal = 0;
    for (const AccJson &row : standin.collection(types).rows()) {
        const qint64 id = asInt(row, "id").value_or(0);
        // A type without the flag counts as active; an inactive one is left out even when it is
        // asked for by id.
        if ((asked && *asked != id) || !row.value("is_active", true))
            continue;
        // Amounts follow the id and not the position, so a type keeps its figures when the list is
        // narrowed: type 3 gives 60000 dinars and 15 dollars.
        const double amount = 20000.0 * double(id), dollars = 5.0 * double(id);
        iqdTotal += amount;
        usdTotal += dollars;
        const AccJson base = {{dateKey, day}, {"type_id", id}, {"type_name", row.value("name", AccJson())}};
        AccJson inDinars = reportAmountRow(base, "IQD", "د.ع", amount);
        // Odd ids get a note and even ones just spaces, which a reader should treat as no note.
        inDinars["notes"] = id % 2 ? "دفعة شهرية" : "   ";
        inDinars["payee"] = "مكتب الحسابات";
        AccJson inDollars = reportAmountRow(base, "USD", "$", dollars);
        inDollars["notes"] = "Paid in dollars";
        rows.push_back(inDinars);
        rows.push_back(inDollars);
    }
    AccJson byCurrency = AccJson::array();
    // With no type kept the list stays empty, instead of showing two totals of 0.
    if (iqdTotal > 0)
        byCurrency = {iqd(iqdTotal), usd(usdTotal)};
    // The count is of rows, so it is twice the number of types kept.
    return {{"period", periodOf(request)}, {"count", rows.size()}, {"rows", rows}, {"by_currency", byCurrency}};
}

} // namespace

// Registers a route for each report answered here and a shared one for the exports. Collections
// are read when a request comes, so rows may be added after this call.
void accInstallReportsDemo(AccStandin &standin)
{
    const auto report = [&standin](const char *slug, std::function<AccJson(const AccRecordedRequest &)> answer) {
        // The function is captured by value, since the parameter ends with this call while the
        // route stays. The slug can be a plain pointer because it is joined to the path at once.
        accDemoRoute(standin, "GET", kReports + slug, [answer](const AccRecordedRequest &request, const QStringList &) {
            return AccStandinReply::json(200, answer(request));
        });
    };
    report("daily", dailyReport);
    report("sales", salesReport);
    report("item-sales", itemSalesReport);
    report("purchases", [&standin](const AccRecordedRequest &request) { return purchasesReport(standin, request); });
    report("material-quantities", materialQuantitiesReport);
    report("cash", cashReport);
    report("hospitality", hospitalityReport);
    report("debt", [&standin](const AccRecordedRequest &request) { return debtReport(standin, request); });
    report("waste", wasteReport);
    report("expenses-by-type", [&standin](const AccRecordedRequest &request) {
        return byTypeReport(standin, request, "expense_types", u"expense_type_id", "expense_date");
    });
    report("receipts-by-type", [&standin](const AccRecordedRequest &request) {
        return byTypeReport(standin, request, "receipt_types", u"receipt_type_id", "receipt_date");
    });

    // Any report as a workbook: the period and the filters it was asked with.
    accDemoRoute(standin, "GET", kReports + "{name}/export", [](const AccRecordedRequest &request, const QStringList &args) {
        // "currency-exchange" is listed though its report is not registered here, so this route
        // answers its export. A new report has to be added to the list, or its export gives 404.
        const QStringList known = {"daily", "sales", "item-sales", "purchases", "material-quantities", "cash",
                                   "hospitality", "debt", "waste", "expenses-by-type", "receipts-by-type",
                                   "currency-exchange"};
        if (!known.contains(args.value(0)))
            return AccStandinReply::json(404, {{"message", "التقرير غير موجود"}});
        const AccJson period = periodOf(request);
        // The workbook gets one row with the report's name and its period, not the report's
        // figures.
        return accDemoWorkbookReply({"report", "from", "to"},
                                    {{args.value(0), QString::fromStdString(period["from"].get<std::string>()),
                                      QString::fromStdString(period["to"].get<std::string>())}});
    });
}
