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

AccJson periodOf(const AccRecordedRequest &request)
{
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    const auto asked = [&request, &today](QStringView key) {
        const QString value = request.queryValue(key).value_or(QString());
        return (value.isEmpty() ? today : value).toStdString();
    };
    return {{"from", asked(u"from")}, {"to", asked(u"to")}};
}

std::optional<qint64> idAsked(const AccRecordedRequest &request, QStringView key)
{
    const std::optional<QString> value = request.queryValue(key);
    return value ? asInt(AccJson(value->toStdString())) : std::nullopt;
}

// The daily report of any period: the same day of trade, so that the
// dashboard shows its figures for today.
AccJson dailyReport(const AccRecordedRequest &request)
{
    return {{"period", periodOf(request)},
            {"totals", {{"income_iqd", 1875000},
                        {"income_usd", 320},
                        {"income_eur", 0},
                        {"income_pending", 0},
                        {"purchases_by_currency", {iqd(450000), usd(120)}},
                        {"expenses_by_currency", {iqd(85000), usd(15)}},
                        {"net_by_currency", {iqd(1090000), usd(185)}}}},
            {"sales", {{"hospitality_value", 0}}},
            {"payroll", {{"payments_by_currency", {iqd(250000)}}}}};
}

AccJson salesReport(const AccRecordedRequest &request)
{
    return {{"period", periodOf(request)},
            {"summary", {{"completed_orders", 64}, {"completed_total", 1875000}, {"pending_total", 45000},
                         {"debt_orders", 2}, {"debt_total", 60000}}},
            {"by_currency", {iqd(1875000), usd(320)}},
            {"rows", {{{"date", periodOf(request)["to"]}, {"completed_orders", 64}, {"revenue_total", 1875000},
                       {"currency_code", "IQD"}, {"currency_symbol", "د.ع"}}}}};
}

AccJson itemSalesReport(const AccRecordedRequest &request)
{
    struct Sold
    {
        const char *station, *name, *nameEn;
        double qty, revenue;
    };
    const Sold sold[] = {
        {"kitchen", "قوزي على تمن", "Quzi with rice", 18, 270000},
        {"kitchen", "كباب عراقي", "Iraqi kebab", 26, 208000},
        {"bar", "عصير برتقال طازج", "Fresh orange juice", 31, 93000},
        {"bar", "شاي عراقي", "Iraqi tea", 74, 74000},
    };
    const QString station = request.queryValue(u"station").value_or(QString());
    AccJson items = AccJson::array();
    for (const Sold &item : sold) {
        if (!station.isEmpty() && station != QLatin1String(item.station))
            continue;
        items.push_back({{"name", item.nameEn}, {"name_ar", item.name}, {"name_en", item.nameEn},
                         {"station", item.station}, {"qty_sold", item.qty}, {"revenue", item.revenue},
                         {"currency_code", "IQD"}, {"currency_symbol", "د.ع"}});
    }
    return {{"period", periodOf(request)},
            {"items", items},
            {"station_options", {{{"key", "kitchen"}, {"label", "Kitchen"}}, {{"key", "bar"}, {"label", "Bar 1"}}}}};
}

AccJson purchasesReport(AccStandin &standin, const AccRecordedRequest &request)
{
    const QString status = request.queryValue(u"payment_status").value_or(QString());
    const std::optional<qint64> supplier = idAsked(request, u"supplier_id");
    const QString day = QString::fromStdString(periodOf(request)["to"].get<std::string>());
    AccJson rows = AccJson::array();
    double total = 0;
    int number = 0;
    for (const AccJson &row : standin.collection("suppliers").rows()) {
        const qint64 id = asInt(row, "id").value_or(0);
        for (const bool paid : {false, true}) {
            ++number;
            const double amount = 150000.0 * double(number);
            if ((status == QLatin1String("paid") && !paid) || (status == QLatin1String("credit") && paid))
                continue;
            if (supplier && *supplier != id)
                continue;
            total += amount;
            rows.push_back({{"invoice_no", QStringLiteral("PUR-%1").arg(number, 4, 10, QLatin1Char('0')).toStdString()},
                            {"invoice_date", day.toStdString()},
                            {"supplier_id", id},
                            {"supplier_name", row.value("name", AccJson())},
                            {"payment_status", paid ? "paid" : "credit"},
                            {"is_paid", paid},
                            {"total", amount},
                            {"currency_code", "IQD"},
                            {"currency_symbol", "د.ع"}});
        }
        if (number >= 6)
            break;
    }
    return {{"period", periodOf(request)}, {"rows", rows}, {"by_currency", {iqd(total)}}};
}

AccJson materialQuantitiesReport(const AccRecordedRequest &request)
{
    return {{"period", periodOf(request)},
            {"items", {{{"name", "Rice"}, {"name_ar", "رز"}, {"unit_name", "kg"}, {"qty", 42.5}},
                       {{"name", "Vegetable oil"}, {"name_ar", "زيت نباتي"}, {"unit_name", "L"}, {"qty", 12}},
                       {{"name", "Lamb"}, {"name_ar", "لحم غنم"}, {"unit_name", "kg"}, {"qty", 18.25}}}}};
}

AccJson cashReport(const AccRecordedRequest &request)
{
    return {{"period", periodOf(request)},
            {"accounts", {{{"name", "الصندوق الرئيسي"}, {"currency_code", "IQD"}, {"currency_symbol", "د.ع"},
                           {"opening_balance", 1125000}, {"closing_balance", 1250000}},
                          {{"name", "صندوق الدولار"}, {"currency_code", "USD"}, {"currency_symbol", "$"},
                           {"opening_balance", 640}, {"closing_balance", 820.5}}}}};
}

AccJson hospitalityReport(const AccRecordedRequest &request)
{
    return {{"period", periodOf(request)},
            {"rows", {{{"order_label", "T-12"}, {"table_note", "ضيافة الإدارة"}, {"total", 36000},
                       {"currency_code", "IQD"}, {"currency_symbol", "د.ع"}}}},
            {"by_currency", {iqd(36000)}}};
}

AccJson debtReport(AccStandin &standin, const AccRecordedRequest &request)
{
    const std::optional<qint64> account = idAsked(request, u"debt_account_id");
    const bool payments = request.queryValue(u"include_payments") != QStringLiteral("0");
    AccJson rows = AccJson::array();
    for (const AccJson &row : standin.collection("debt_accounts").rows()) {
        const qint64 id = asInt(row, "id").value_or(0);
        if ((account && *account != id) || !row.value("is_active", true))
            continue;
        rows.push_back({{"debt_account_id", id}, {"debt_account_name", row.value("name", AccJson())},
                        {"entry_type", "charge"}, {"amount", 25000}, {"currency_code", "IQD"},
                        {"currency_symbol", "د.ع"}});
        if (payments)
            rows.push_back({{"debt_account_id", id}, {"debt_account_name", row.value("name", AccJson())},
                            {"entry_type", "payment"}, {"amount", 10000}, {"currency_code", "IQD"},
                            {"currency_symbol", "د.ع"}});
    }
    return {{"period", periodOf(request)},
            {"include_payments", payments},
            {"rows", rows},
            {"charges_by_currency", {iqd(75000)}},
            {"payments_by_currency", payments ? AccJson{iqd(30000)} : AccJson::array()}};
}

AccJson wasteReport(const AccRecordedRequest &request)
{
    return {{"period", periodOf(request)},
            {"rows", {{{"issue_date", periodOf(request)["to"]}, {"item_name", "Tomatoes"}, {"qty", 3},
                       {"unit_name", "kg"}, {"waste_type", "spoilage"}, {"value_total", 4500}}}},
            {"by_currency", {iqd(4500)}}};
}

// Expenses or receipts by type, from the types of the demo (one type asked
// for keeps that one).
AccJson byTypeReport(AccStandin &standin, const AccRecordedRequest &request, const char *types, QStringView key)
{
    const std::optional<qint64> asked = idAsked(request, key);
    AccJson rows = AccJson::array();
    double total = 0;
    for (const AccJson &row : standin.collection(types).rows()) {
        const qint64 id = asInt(row, "id").value_or(0);
        if ((asked && *asked != id) || !row.value("is_active", true))
            continue;
        const double amount = 20000.0 * double(id);
        total += amount;
        rows.push_back({{"type_id", id}, {"type_name", row.value("name", AccJson())}, {"count", 2},
                        {"total", amount}, {"currency_code", "IQD"}, {"currency_symbol", "د.ع"}});
    }
    return {{"period", periodOf(request)}, {"rows", rows}, {"by_currency", {iqd(total)}}};
}

} // namespace

void accInstallReportsDemo(AccStandin &standin)
{
    const auto report = [&standin](const char *slug, std::function<AccJson(const AccRecordedRequest &)> answer) {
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
        return byTypeReport(standin, request, "expense_types", u"expense_type_id");
    });
    report("receipts-by-type", [&standin](const AccRecordedRequest &request) {
        return byTypeReport(standin, request, "receipt_types", u"receipt_type_id");
    });

    // Any report as a workbook: the period and the filters it was asked with.
    accDemoRoute(standin, "GET", kReports + "{name}/export", [](const AccRecordedRequest &request, const QStringList &args) {
        const QStringList known = {"daily", "sales", "item-sales", "purchases", "material-quantities", "cash",
                                   "hospitality", "debt", "waste", "expenses-by-type", "receipts-by-type",
                                   "currency-exchange"};
        if (!known.contains(args.value(0)))
            return AccStandinReply::json(404, {{"message", "التقرير غير موجود"}});
        const AccJson period = periodOf(request);
        return accDemoWorkbookReply({"report", "from", "to"},
                                    {{args.value(0), QString::fromStdString(period["from"].get<std::string>()),
                                      QString::fromStdString(period["to"].get<std::string>())}});
    });
}
