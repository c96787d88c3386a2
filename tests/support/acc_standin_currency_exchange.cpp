#include "acc_standin_demo.h"

#include "acc_standin.h"

#include "core/acc_json_coercion.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace {

const QByteArray kRates = "/api/v1/accounting/exchange-rates";
const QByteArray kExchange = "/api/v1/accounting/cash/exchange";
const QByteArray kReport = "/api/v1/accounting/reports/currency-exchange";

// Currency codes are compared trimmed and in capitals, so " usd " finds "USD". Where no text can
// be read the result is empty, which exchangeCash refuses as a missing choice.
QString codeOf(const AccJson &row, const char *key)
{
    return asString(row, key).value_or(QString()).trimmed().toUpper();
}

AccStandinReply exchangeRefused(const char *message)
{
    return AccStandinReply::json(422, {{"message", message}});
}

// A currency row carries its rate under two keys, and both are written so that readers of either
// one agree. A code that no row has changes nothing.
void setRate(AccStandin &standin, const QString &code, double rate)
{
    for (AccJson &currency : standin.state()["currencies"]) {
        if (codeOf(currency, "code") == code) {
            currency["rate"] = rate;
            currency["exchange_rate"] = rate;
        }
    }
}

AccStandinReply updateRates(AccStandin &standin, const AccJson &body)
{
    const AccJson *rates = body.is_object() ? accJsonFind(body, "exchange_rates") : nullptr;
    if (!rates || !rates->is_object())
        return exchangeRefused("أسعار الصرف مطلوبة");
    for (auto entry = rates->begin(); entry != rates->end(); ++entry) {
        // Each key of "exchange_rates" is a currency code and each value its rate. A value that
        // gives no number, or one of 0 or below, is answered with 422.
        const std::optional<double> rate = asDouble(entry.value());
        if (!rate || *rate <= 0)
            return exchangeRefused("سعر الصرف غير صالح");
        setRate(standin, QString::fromStdString(entry.key()).toUpper(), *rate);
    }
    // The point of sale's rates are the same rates.
    if (const std::optional<double> usd = asDouble(body, "pos_usd_rate"); usd && *usd > 0)
        setRate(standin, QStringLiteral("USD"), *usd);
    // These two keys are applied after "exchange_rates", so a "pos_eur_rate" above 0 wins over an
    // EUR entry there. A missing or non-positive one is passed over, not refused.
    if (const std::optional<double> eur = asDouble(body, "pos_eur_rate"); eur && *eur > 0)
        setRate(standin, QStringLiteral("EUR"), *eur);
    return AccStandinReply::json(200, {{"message", "تم حفظ أسعار الصرف"}});
}

// Gives the first account of the currency that is in use; a row without "is_active" counts as
// active. The pointer leads into the stored row, so exchangeCash changes the balance through it.
AccJson *activeAccount(AccStandin &standin, const QString &code)
{
    for (AccJson &row : standin.collection("cash_accounts").rows()) {
        if (codeOf(row, "currency_code") == code && asBool(row, "is_active", true))
            return &row;
    }
    return nullptr;
}

// Every check comes before the first change, so a refusal leaves both balances as they were. The
// amounts are taken as sent and no rate is applied: 131000 IQD for 100 USD takes 131000 from the
// dinar account and adds 100 to the dollar one.
AccStandinReply exchangeCash(AccStandin &standin, const AccJson &body)
{
    if (!body.is_object())
        return exchangeRefused("بيانات غير صالحة");
    const QString from = codeOf(body, "from_currency");
    const QString to = codeOf(body, "to_currency");
    if (from.isEmpty() || to.isEmpty() || from == to)
        return exchangeRefused("اختر عملتين مختلفتين");
    const double fromAmount = asDouble(body, "from_amount").value_or(0);
    const double toAmount = asDouble(body, "to_amount").value_or(0);
    if (fromAmount <= 0 || toAmount <= 0)
        return exchangeRefused("المبلغ يجب أن يكون أكبر من صفر");
    const QString date = asString(body, "voucher_date").value_or(QString());
    // The strict form matters later: the report compares dates as text, which follows the calendar
    // only when year, month and day have fixed widths.
    if (!QDate::fromString(date, QStringLiteral("yyyy-MM-dd")).isValid())
        return exchangeRefused("التاريخ غير صالح");
    AccJson *source = activeAccount(standin, from);
    AccJson *destination = activeAccount(standin, to);
    if (!source || !destination)
        return exchangeRefused("لا يوجد صندوق نشط لهذه العملة");
    const double balance = asDouble(*source, "balance").value_or(0);
    // The small margin absorbs binary rounding, so that taking out a whole balance is not refused.
    // With 350.5 in the account, 350.5 passes and 350.6 does not.
    if (fromAmount > balance + 0.0001)
        return exchangeRefused("رصيد الصندوق المصدر غير كافٍ");
    (*source)["balance"] = balance - fromAmount;
    (*destination)["balance"] = asDouble(*destination, "balance").value_or(0) + toAmount;

    AccStandinCollection &pairs = standin.collection("currency_exchanges");
    AccJson &pair = pairs.insert({{"voucher_date", date.toStdString()},
                                  {"from_currency", from.toStdString()},
                                  {"from_amount", fromAmount},
                                  {"to_currency", to.toStdString()},
                                  {"to_amount", toAmount},
                                  {"notes", body.value("notes", AccJson())}});
    // The id exists only once the row is inserted. Writing through the returned reference puts
    // "exchange_id" in the stored row, and so in later reports, as well as in this answer.
    pair["exchange_id"] = pair["id"];
    return AccStandinReply::json(200, {{"message", "تم تصريف العملة بنجاح"}, {"exchange", pair}});
}

AccStandinReply report(AccStandin &standin, const AccRecordedRequest &request)
{
    const QString from = request.queryValue(u"from").value_or(QString());
    const QString to = request.queryValue(u"to").value_or(QString());
    AccJson rows = AccJson::array();
    for (const AccJson &pair : standin.collection("currency_exchanges").rows()) {
        const QString date = asString(pair, "voucher_date").value_or(QString());
        // Both bounds are inclusive and an empty one leaves its side open. From 2026-05-01 to
        // 2026-05-31 keeps an exchange dated on either of those days.
        if ((from.isEmpty() || date >= from) && (to.isEmpty() || date <= to))
            rows.push_back(pair);
    }
    // The period line of the reports page reads "period".
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    // An open side of the period reads as today here, while the plain "from" and "to" of the
    // answer come back as they were asked.
    const AccJson period = {{"from", (from.isEmpty() ? today : from).toStdString()},
                            {"to", (to.isEmpty() ? today : to).toStdString()}};
    return AccStandinReply::json(200, {{"from", from.toStdString()}, {"to", to.toStdString()}, {"period", period},
                                       {"count", rows.size()}, {"pairs", rows}});
}

// Stores a past exchange under a given id, repeated as "exchange_id". Null notes become a JSON
// null, the same value exchangeCash stores when a body has none.
void addPair(AccStandinCollection &pairs, qint64 id, const QDate &date, const char *from, double fromAmount,
             const char *to, double toAmount, const char *notes)
{
    pairs.insert({{"id", id},
                  {"exchange_id", id},
                  {"voucher_date", date.toString(Qt::ISODate).toStdString()},
                  {"from_currency", from},
                  {"from_amount", fromAmount},
                  {"to_currency", to},
                  {"to_amount", toAmount},
                  {"notes", notes ? AccJson(notes) : AccJson()}});
}

} // namespace

void accInstallCurrencyExchangeDemo(AccStandin &standin)
{
    // The dates move with the day of the install: a report of that day alone holds rows 9, 10 and
    // 11, and row 8 appears once the period reaches three days back.
    const QDate today = QDate::currentDate();
    AccStandinCollection &pairs = standin.collection("currency_exchanges");
    addPair(pairs, 8, today.addDays(-3), "IQD", 655000, "USD", 500, "شراء دولار للمورد");
    addPair(pairs, 9, today, "USD", 100, "IQD", 131000, nullptr);
    addPair(pairs, 10, today, "IQD", 1965750, "USD", 1500, "Paid 1,500.000 at 1310.50");
    addPair(pairs, 11, today, "IQD", 1500, "USD", 1, nullptr);

    // This changes the "currencies" state that the GET of the same path answers from, so a saved
    // rate shows at the next read.
    standin.route("PATCH", kRates, [&standin](const AccRecordedRequest &request, const QStringList &) {
        if (!accDemoSignedIn(standin, request))
            return accDemoUnauthenticated();
        return updateRates(standin, request.json());
    });
    standin.route("POST", kExchange, [&standin](const AccRecordedRequest &request, const QStringList &) {
        if (!accDemoSignedIn(standin, request))
            return accDemoUnauthenticated();
        return exchangeCash(standin, request.json());
    });
    standin.route("GET", kReport, [&standin](const AccRecordedRequest &request, const QStringList &) {
        if (!accDemoSignedIn(standin, request))
            return accDemoUnauthenticated();
        return report(standin, request);
    });
}
