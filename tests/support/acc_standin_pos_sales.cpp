/*
 * Plays the service for point of sale shifts that wait to be posted to the cash box. Orders are
 * described briefly, priced from a small menu and gathered into one stored shift per day, whose
 * counts and sums are worked out once when it is built. From then on those figures are carried by
 * the shift: posting moves the pending ones over to the posted ones and marks the orders, without
 * adding the orders up again. The list and the workbook read the same stored shifts, so a posting
 * shows in both.
 */
#include "acc_standin_demo.h"

#include "acc_standin.h"

#include "core/acc_json.h"
#include "core/acc_json_coercion.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

const QByteArray kSalesBase = "/api/v1/accounting/pos-sales";
// Dinars for one dollar when an order is paid partly in dollars.
constexpr double kSalesUsdRate = 1500;

// One dish with its name in five languages and its price in dinars.
struct MenuItem
{
    const char *ar;
    const char *en;
    const char *ku;
    const char *fa;
    const char *tr;
    double price;
};

// Orders refer to these by position, without a range check, so new dishes belong at the end;
// inserting or moving one changes what the seeded orders contain.
const MenuItem kMenu[] = {
    {"كباب لحم", "Lamb kebab", "کەبابی گۆشت", "کباب گوشت", "Kuzu kebap", 9000},
    {"تكة دجاج", "Chicken tikka", "تیکەی مریشک", "جوجه‌کباب", "Tavuk şiş", 7500},
    {"برياني", "Biryani", "برياني", "بریانی", "Biryani", 8000},
    {"سلطة", "Salad", "زەڵاتە", "سالاد", "Salata", 3000},
    {"شاي", "Tea", "چا", "چای", "Çay", 500},
    {"عصير برتقال", "Orange juice", "شەربەتی پرتەقاڵ", "آب پرتقال", "Portakal suyu", 2500},
};

// Filled by position in braces, so the order of the fields matters. The last three can be left
// off, but a later one needs those before it: "0, 10" means no discount and ten dollars.
struct OrderSpec
{
    const char *label;
    const char *table;
    const char *time;
    const char *type; // cash, debt, hospitality
    std::vector<std::pair<int, double>> items; // menu index, quantity
    double discountPercent = 0;
    double usdPaid = 0; // dollars paid beside the dinars
    bool stateTax = false;
};

double textNumber(const AccJson &row, const char *key)
{
    const AccJson *value = accJsonFind(row, key);
    return value ? asDouble(*value).value_or(0) : 0;
}

// The shape of one amount in one currency, used both for what an order was paid with and for the
// sums of a shift.
AccJson amountRow(const char *code, const char *symbol, double amount)
{
    return {{"currency_code", code}, {"currency_symbol", symbol}, {"amount", amount}, {"direction", "receipt"}};
}

// One order as the service sends it, its figures worked out from its items.
AccJson order(const QString &date, const OrderSpec &sale)
{
    AccJson items = AccJson::array();
    double subtotal = 0;
    for (const auto &[index, qty] : sale.items) {
        const MenuItem &item = kMenu[index];
        const double line = item.price * qty;
        subtotal += line;
        items.push_back({{"name", item.ar}, {"name_ar", item.ar}, {"name_en", item.en}, {"name_ku", item.ku},
                         {"name_fa", item.fa}, {"name_tr", item.tr}, {"qty", qty}, {"price", item.price},
                         {"line_total", line}});
    }
    const std::string type = sale.type;
    // Rounded to whole dinars. For order T1-01, two kebabs, a salad and two teas make 22000, and
    // 10 percent of that is 2200.
    const double discount = std::round(subtotal * sale.discountPercent / 100);
    const double stateTax = sale.stateTax ? 500 : 0;
    // Ten percent of the discounted sum, rounded to the nearest 250 dinars. For T1-01, 1980 / 250
    // = 7.92 becomes 8, so 2000; with the flat state tax of 500 the total is 22000 - 2200 + 500 +
    // 2000 = 22300.
    const double service = std::round((subtotal - discount) * 0.10 / 250) * 250;
    const double total = subtotal - discount + stateTax + service;
    // A debt order is not postable and so stays out of the pending and posted figures. A
    // hospitality order is postable but worth 0, while its subtotal and service keep their worked
    // out values.
    AccJson row = {{"order_label", sale.label},
                   {"table_label", sale.table},
                   {"order_date", date.toStdString()},
                   {"order_time", sale.time},
                   {"order_type", type},
                   {"is_postable", type != "debt"},
                   {"is_posted", false},
                   {"items", items},
                   {"subtotal", subtotal},
                   {"chargeable_subtotal", type == "hospitality" ? 0.0 : subtotal},
                   {"discount_amount", discount},
                   {"tax_state_amount", stateTax},
                   {"tax_state_label", stateTax > 0 ? "ضريبة المبيعات" : ""},
                   {"tax_service_amount", service},
                   {"order_total", type == "hospitality" ? 0.0 : total},
                   {"amount_iqd_equiv", type == "hospitality" ? 0.0 : total}};
    if (sale.discountPercent > 0) {
        row["discount_type"] = "percent";
        row["discount_value"] = sale.discountPercent;
    }
    if (type == "debt")
        row["debt_account_name"] = "شركة النخيل";
    if (type == "hospitality") {
        row["amount"] = 0;
        // The empty list and the zero amount together make paidRows return nothing, so hospitality
        // adds no currency row to the shift.
        row["amount_lines"] = AccJson::array();
    } else if (sale.usdPaid > 0) {
        // Dollars first, then the rest in dinars. T1-02 comes to 18000 and is paid with 10
        // dollars, worth 15000, and 3000 dinars. Such an order has no single "amount".
        row["amount_lines"] = {amountRow("USD", "$", sale.usdPaid),
                               amountRow("IQD", "د.ع", total - sale.usdPaid * kSalesUsdRate)};
    } else {
        row["amount"] = total;
        row["currency_code"] = "IQD";
    }
    return row;
}

// Adds `rows` (currency amount rows) into `into`, by currency.
void addAmounts(std::map<std::string, AccJson> &into, const AccJson &rows)
{
    for (const AccJson &row : rows) {
        const std::string code = row.value("currency_code", std::string("IQD"));
        // The lookup creates a null entry for a currency not seen before, which is then set up as
        // a zero row with the symbol of its first amount. A row without a code counts as dinars.
        AccJson &sum = into[code];
        if (sum.is_null())
            sum = amountRow(code.c_str(), row.value("currency_symbol", std::string()).c_str(), 0);
        sum["amount"] = textNumber(sum, "amount") + textNumber(row, "amount");
    }
}

// Brings both ways of stating a payment to one form: the lines when there are some, otherwise the
// single amount as one dinar row. A zero amount gives an empty list, not a row of 0.
AccJson paidRows(const AccJson &order)
{
    if (const AccJson *lines = accJsonFind(order, "amount_lines"); lines && lines->is_array() && !lines->empty())
        return *lines;
    const double amount = textNumber(order, "amount");
    return amount > 0 ? AccJson::array({amountRow("IQD", "د.ع", amount)}) : AccJson::array();
}

// The map is sorted by code, so dinars (IQD) come before dollars (USD) in each list.
AccJson listOf(const std::map<std::string, AccJson> &sums)
{
    AccJson list = AccJson::array();
    for (const auto &[code, row] : sums)
        list.push_back(row);
    return list;
}

// The shift's counts and per-currency figures from its orders.
void workOutFigures(AccJson &shift)
{
    qint64 pending = 0;
    qint64 posted = 0;
    qint64 cash = 0;
    double pendingTotal = 0;
    double postedTotal = 0;
    std::map<std::string, AccJson> pendingSums;
    std::map<std::string, AccJson> postedSums;
    for (const AccJson &o : shift["orders"]) {
        if (asText(o, "order_type") == u"cash")
            ++cash;
        if (!o.value("is_postable", false))
            continue;
        const bool done = o.value("is_posted", false);
        (done ? posted : pending) += 1;
        (done ? postedTotal : pendingTotal) += textNumber(o, "amount_iqd_equiv");
        // Totals are in dinars, while these sums keep the currencies apart. Today's pending total
        // of 50700 appears here as 35700 dinars and 10 dollars, the latter worth 15000.
        addAmounts(done ? postedSums : pendingSums, paidRows(o));
    }
    shift["order_count"] = shift["orders"].size();
    shift["cash_count"] = cash;
    shift["pending_count"] = pending;
    shift["posted_count"] = posted;
    shift["pending_total"] = pendingTotal;
    shift["posted_total"] = postedTotal;
    shift["pending_by_currency"] = listOf(pendingSums);
    shift["posted_by_currency"] = listOf(postedSums);
}

// Builds a whole shift for one day, with its first `postedFirst` postable orders already posted.
AccJson shift(const QDate &date, const char *start, const char *end, const std::vector<OrderSpec> &orders,
              int postedFirst)
{
    const QString day = date.toString(Qt::ISODate);
    AccJson list = AccJson::array();
    int n = 0;
    for (const OrderSpec &sale : orders) {
        AccJson row = order(day, sale);
        // The counter moves only for postable orders, so a debt order does not use up a place. A
        // number above their count posts them all, as the 10 for the shift of two days ago does.
        if (row["is_postable"].get<bool>() && n++ < postedFirst)
            row["is_posted"] = true;
        list.push_back(std::move(row));
    }
    AccJson shift = {{"shift_date", day.toStdString()}, {"pos_shift_start", start}, {"pos_shift_end", end},
                     {"orders", list}};
    // Has to run after the orders are in place and marked, as the figures are read from them.
    workOutFigures(shift);
    return shift;
}

// A shift's pending figures move to its posted ones; its pending postable
// orders are posted. Works on any stored shift, the figures it carries
// included. Gives the number of orders posted.
qint64 postShift(AccJson &shift)
{
    // The carried count decides, not the orders. A shift already posted has none pending and is
    // left as it is, so posting twice does not count twice.
    const qint64 pending = asInt(shift.value("pending_count", AccJson(0))).value_or(0);
    if (pending < 1)
        return 0;
    // Tested with contains first, because [] on a missing key would add a null "orders" to the
    // stored shift.
    if (AccJson *orders = shift.contains("orders") ? &shift["orders"] : nullptr; orders && orders->is_array()) {
        for (AccJson &o : *orders) {
            if (o.value("is_postable", false))
                o["is_posted"] = true;
        }
    }
    std::map<std::string, AccJson> posted;
    // Both lists go into one map, so a currency found in both ends up as one row. A shift without
    // pending rows per currency still moves its count and total, and its posted rows stay as they
    // were.
    addAmounts(posted, shift.value("posted_by_currency", AccJson::array()));
    addAmounts(posted, shift.value("pending_by_currency", AccJson::array()));
    shift["posted_by_currency"] = listOf(posted);
    shift["pending_by_currency"] = AccJson::array();
    // The pending values are read before they are set to zero below; swapping the two would lose
    // them.
    shift["posted_total"] = textNumber(shift, "posted_total") + textNumber(shift, "pending_total");
    shift["pending_total"] = 0;
    shift["posted_count"] = asInt(shift.value("posted_count", AccJson(0))).value_or(0) + pending;
    shift["pending_count"] = 0;
    return pending;
}

// Points at the stored shift itself, so postShift changes the collection; null when no shift has
// that date.
AccJson *shiftOn(AccStandin &standin, const QString &date)
{
    for (AccJson &row : standin.collection("pos_shifts").rows()) {
        if (asText(row, "shift_date") == date)
            return &row;
    }
    return nullptr;
}

// The stored shifts from `from` to `to` (each when given), in their order.
QList<AccJson> shiftsIn(AccStandin &standin, const AccRecordedRequest &request)
{
    const QString from = request.queryValue(u"from").value_or(QString());
    const QString to = request.queryValue(u"to").value_or(QString());
    QList<AccJson> rows;
    for (const AccJson &row : standin.collection("pos_shifts").rows()) {
        const QString date = asText(row, "shift_date");
        // Both ends are inclusive. The dates are compared as text, which works because shifts
        // store them as yyyy-MM-dd.
        if ((!from.isEmpty() && date < from) || (!to.isEmpty() && date > to))
            continue;
        rows.append(row);
    }
    return rows;
}

} // namespace

void accInstallPosSalesDemo(AccStandin &standin)
{
    AccStandinCollection &shifts = standin.collection("pos_shifts");
    const QDate today = QDate::currentDate();
    // Today: every kind of order, two tables shared by several orders.
    shifts.insert(shift(today, "08:05", "23:30",
                        {{"T1-01", "T1", "09:30", "cash", {{0, 2}, {3, 1}, {4, 2}}, 10, 0, true},
                         {"T1-02", "T1", "12:10", "cash", {{1, 1.5}, {5, 2}}, 0, 10},
                         {"T1-03", "T1", "11:05", "debt", {{2, 3}}},
                         {"T4-01", "T4", "13:45", "hospitality", {{0, 1}, {4, 1}}},
                         {"TA-77", "", "14:20", "cash", {{2, 1}}, 7.5},
                         {"", "", "15:00", "cash", {{4, 4}}}},
                        0));
    // Yesterday: partly posted.
    shifts.insert(shift(today.addDays(-1), "08:00", "23:00",
                        {{"T2-01", "T2", "10:15", "cash", {{1, 2}}},
                         {"T2-02", "T2", "19:40", "cash", {{0, 1}, {5, 1}}, 0, 20},
                         {"T3-01", "T3", "20:05", "hospitality", {{2, 2}}},
                         {"T3-02", "T3", "21:30", "cash", {{3, 2}, {4, 3}}, 15}},
                        2));
    // Two days ago: all posted.
    shifts.insert(shift(today.addDays(-2), "09:00", "22:45",
                        {{"T5-01", "T5", "12:00", "cash", {{0, 2}}}, {"T5-02", "T5", "18:30", "debt", {{1, 1}}},
                         {"T6-01", "T6", "20:00", "cash", {{2, 1}, {4, 2}}}},
                        10));
    // Three days ago: open, nothing sold.
    shifts.insert(shift(today.addDays(-3), "10:00", "16:00", {}, 0));
    // Four days ago: pending, without its per-currency rows.
    AccJson older = shift(today.addDays(-4), "08:30", "23:15",
                          {{"T7-01", "T7", "13:00", "cash", {{1, 2}, {3, 1}}},
                           {"T7-02", "T7", "14:10", "cash", {{0, 1}}}},
                          0);
    // Removes the key altogether instead of leaving an empty list, so clients and postShift meet a
    // shift that has a pending total of 29750 but no rows behind it.
    older.erase("pending_by_currency");
    shifts.insert(std::move(older));

    // The shifts of a period, every status.
    accDemoRoute(standin, "GET", kSalesBase, [&standin](const AccRecordedRequest &request, const QStringList &) {
        AccJson rows = AccJson::array();
        for (const AccJson &row : shiftsIn(standin, request))
            rows.push_back(row);
        return AccStandinReply::json(200, {{"shifts", rows}});
    });
    // Posts the pending orders of one shift ("date") or of several ("dates").
    accDemoRoute(standin, "POST", kSalesBase + "/post", [&standin](const AccRecordedRequest &request, const QStringList &) {
        const AccJson body = request.json();
        QStringList dates;
        // A text in "date" wins over "dates"; when "date" is missing or is no text, the list is
        // tried. A body that is no object gives no dates and ends in the 422.
        if (const AccJson *one = body.is_object() ? accJsonFind(body, "date") : nullptr; one && one->is_string())
            dates << QString::fromStdString(one->get<std::string>());
        else if (const AccJson *many = body.is_object() ? accJsonFind(body, "dates") : nullptr; many && many->is_array())
            dates = stringList(*many);
        if (dates.isEmpty())
            return AccStandinReply::json(422, {{"message", "التاريخ مطلوب"}, {"errors", {{"date", {"التاريخ مطلوب"}}}}});
        qint64 posted = 0;
        for (const QString &date : std::as_const(dates)) {
            // A date without a shift is passed over, and a date given twice adds nothing the
            // second time, since its pending count is 0 by then.
            if (AccJson *row = shiftOn(standin, date))
                posted += postShift(*row);
        }
        // Having nothing to post is a normal answer with status 200 and a count of 0, not an
        // error.
        if (posted < 1)
            return AccStandinReply::json(200, {{"posted_count", 0}, {"message", "لا توجد مبيعات بانتظار الترحيل"}});
        const QString message = QStringLiteral("تم ترحيل %1 فاتورة إلى الصندوق").arg(posted);
        return AccStandinReply::json(200, {{"posted_count", posted}, {"message", message.toStdString()}});
    });
    // The shifts of the period as a workbook.
    accDemoRoute(standin, "GET", kSalesBase + "/export", [&standin](const AccRecordedRequest &request, const QStringList &) {
        QList<QStringList> rows;
        // Uses the same period filter as the list, and takes the figures the shifts carry rather
        // than adding up their orders.
        for (const AccJson &row : shiftsIn(standin, request)) {
            rows << QStringList{asText(row, "shift_date"), asText(row, "pos_shift_start"), asText(row, "pos_shift_end"),
                                asText(row, "order_count"), asText(row, "pending_count"), asText(row, "posted_count"),
                                asText(row, "pending_total"), asText(row, "posted_total")};
        }
        return accDemoWorkbookReply({QStringLiteral("shift_date"), QStringLiteral("start"), QStringLiteral("end"),
                                     QStringLiteral("orders"), QStringLiteral("pending"), QStringLiteral("posted"),
                                     QStringLiteral("pending_total"), QStringLiteral("posted_total")},
                                    rows);
    });
}
