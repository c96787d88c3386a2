/*
 * Reads the service's JSON answers into rates, rows and balances, checks what the user typed, and
 * builds the request bodies. For an exchange, the active accounts give the codes and the balance,
 * the rate table gives the cross rate, and accCheckExchange turns the finished draft into a
 * refusal key or a body. For the rates page, accFxRows gives the editable rows and accFxSaveBody
 * turns them back into JSON. No function keeps changing state between calls. A table rate of 0
 * means there is no rate, and codes read from the service are trimmed and upper-cased before they
 * are compared.
 */
#include "screens/modules/cash/acc_exchange_rules.h"

#include "core/acc_json_coercion.h"
#include "l10n/acc_l10n.h"
#include "utils/acc_date_input.h"
#include "utils/acc_dates.h"
#include "utils/acc_number_format.h"
#include "utils/acc_typed_number.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

const QString kIqd = QStringLiteral("IQD");

// A value that is absent or null reads as missing.
const AccJson *present(const AccJsonObject &object, std::string_view key)
{
    const AccJson *value = accJsonFind(object, key);
    return value && !value->is_null() ? value : nullptr;
}

// Gives an empty string for a code that is absent or does not read as text, so callers test
// isEmpty() to skip such an entry.
QString codeOf(const AccJsonObject &object, std::string_view key)
{
    return asString(object, key).value_or(QString()).trimmed().toUpper();
}

// A rate of the point of sale, when it reads as a number above 0.
std::optional<double> posRate(const AccJsonObject &answer, std::string_view key)
{
    const std::optional<double> rate = asDouble(answer, key);
    return rate && *rate > 0 ? rate : std::nullopt;
}

} // namespace

// ---- the currency exchange ---------------------------------------------------------------

AccRateTable accExchangeRateTable(const AccJsonObject &answer)
{
    AccRateTable table;
    table.insert(kIqd, 1);
    for (const AccJsonObject &currency : mapList(answer, "currencies")) {
        const QString code = codeOf(currency, "code");
        if (code.isEmpty())
            continue;
        // The fallback depends on presence, not on readability: a "rate" that is there but is not
        // numeric counts 0 and "exchange_rate" is not tried.
        const AccJson *value = present(currency, "rate");
        if (!value)
            value = present(currency, "exchange_rate");
        const double rate = value ? asDouble(*value).value_or(0) : 0;
        table.insert(code, rate > 0 ? rate : (code == kIqd ? 1 : 0));
    }
    // These inserts must follow the loop, because insert() replaces what a listed USD or EUR entry
    // has put there.
    if (const std::optional<double> usd = posRate(answer, "pos_usd_rate"))
        table.insert(QStringLiteral("USD"), *usd);
    if (const std::optional<double> eur = posRate(answer, "pos_eur_rate"))
        table.insert(QStringLiteral("EUR"), *eur);
    return table;
}

double accIqdRate(const AccRateTable &table, const QString &code)
{
    const QString upper = code.trimmed().toUpper();
    // Answered before the lookup, so a listed IQD entry with another rate cannot shift the unit
    // that the other rates are counted in.
    if (upper == kIqd)
        return 1;
    return table.value(upper, 0);
}

std::optional<double> accCrossRate(const AccRateTable &table, const QString &from, const QString &to)
{
    const double source = accIqdRate(table, from);
    const double destination = accIqdRate(table, to);
    // Keeps a missing rate, which reads as 0, out of the division.
    if (source <= 0 || destination <= 0)
        return std::nullopt;
    // Both rates count dinars, so the dinars cancel out: with USD at 1310, USD to IQD gives 1310 /
    // 1 = 1310, and IQD to USD gives 1 / 1310, about 0.000763.
    return source / destination;
}

QString accExchangeInputText(double value)
{
    // Infinities and NaN also give an empty text.
    if (!std::isfinite(value) || value <= 0)
        return QString();
    const double whole = std::round(value);
    if (std::abs(value - whole) < 1e-7)
        return QString::number(whole, 'f', 0);
    // Four fixed decimals guarantee a point, where the stripping of zeros stops, so the zeros of
    // the whole part survive: 1310.5 goes from "1310.5000" to "1310.5", and 99.99999 from
    // "100.0000" through "100." to "100".
    QString text = QString::number(value, 'f', 4);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

QString accExchangeFigure(double value)
{
    return accFormatNumber(value, 4);
}

QString accExchangeFigureOf(const AccJson *value)
{
    return accExchangeFigure(value ? asDouble(*value).value_or(0) : 0);
}

QString accExchangeImpliedRate(const AccJsonObject &row)
{
    const double from = asDouble(row, "from_amount").value_or(0);
    const double to = asDouble(row, "to_amount").value_or(0);
    if (from <= 0 || to <= 0)
        return accDash;
    return accExchangeFigure(to / from);
}

QString accCleanNoteZeros(const QString &text)
{
    // Group 1 is the whole part with its grouping commas, group 2 the fraction. A whole number
    // such as 1,500 has no point and does not match, so its zeros stay.
    static const QRegularExpression decimal(QStringLiteral("(\\d[\\d,]*)\\.(\\d+)"));
    QString cleaned;
    qsizetype from = 0;
    QRegularExpressionMatchIterator matches = decimal.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        // Copies the text between the previous match and this one unchanged; `from` is the end of
        // what has been copied so far.
        cleaned += text.mid(from, match.capturedStart() - from);
        cleaned += match.captured(1);
        QString fraction = match.captured(2);
        while (fraction.endsWith(QLatin1Char('0')))
            fraction.chop(1);
        // A fraction of zeros alone is now empty, and its point goes with it: "1,500.000" becomes
        // "1,500".
        if (!fraction.isEmpty())
            cleaned += QLatin1Char('.') + fraction;
        from = match.capturedEnd();
    }
    // The rest after the last match, or the whole text when nothing matched.
    cleaned += text.mid(from);
    return cleaned;
}

QList<AccJsonObject> accActiveCashAccounts(const QList<AccJsonObject> &accounts)
{
    QList<AccJsonObject> active;
    for (const AccJsonObject &account : accounts) {
        // An account without "is_active" counts as active.
        if (asBool(account, "is_active", true))
            active.append(account);
    }
    return active;
}

QStringList accExchangeCodes(const QList<AccJsonObject> &activeAccounts)
{
    QStringList codes;
    for (const AccJsonObject &account : activeAccounts) {
        const QString code = codeOf(account, "currency_code");
        if (!code.isEmpty() && !codes.contains(code))
            codes.append(code);
    }
    // The order matters beyond display: accDefaultExchangePair takes its defaults from the front
    // of this list.
    std::sort(codes.begin(), codes.end());
    return codes;
}

double accExchangeBalance(const QList<AccJsonObject> &activeAccounts, const QString &code)
{
    const QString upper = code.trimmed().toUpper();
    for (const AccJsonObject &account : activeAccounts) {
        if (codeOf(account, "currency_code") == upper)
            return asDouble(account, "balance").value_or(0);
    }
    return 0;
}

AccExchangePair accDefaultExchangePair(const QStringList &codes, const AccExchangePair &chosen)
{
    AccExchangePair pair = chosen;
    if (!pair.from || !codes.contains(*pair.from))
        pair.from = codes.isEmpty() ? std::nullopt : std::optional<QString>(codes.first());
    // Compared with the source as settled just above, which may have changed. With codes IQD and
    // USD and a choice of EUR to IQD, the source becomes IQD, the destination now equals it, and
    // USD takes its place.
    if (!pair.to || !codes.contains(*pair.to) || pair.to == pair.from) {
        pair.to.reset();
        if (codes.size() >= 2) {
            const auto other = std::find_if(codes.begin(), codes.end(),
                                            [&pair](const QString &code) { return code != pair.from; });
            pair.to = other != codes.end() ? *other : codes.last();
        }
    }
    // Reached with equal sides when no second code exists: both are unset, or the list repeats a
    // single code and last() gave the source again.
    if (pair.to == pair.from)
        pair.to.reset();
    return pair;
}

AccExchangePair accChooseExchangeCurrency(const AccExchangePair &pair, const std::optional<QString> &from,
                                          const std::optional<QString> &to)
{
    AccExchangePair next = pair;
    if (from) {
        // The swap must come before the source is overwritten. With IQD to USD, choosing USD as
        // the source moves IQD to the destination, giving USD to IQD.
        if (next.to == from)
            next.to = next.from;
        next.from = from;
    }
    if (to) {
        // When both sides are given in one call, the source set above is kept and nothing changes
        // places.
        if (next.from == to && !from)
            next.from = next.to;
        next.to = to;
    }
    return next;
}

void accSortExchangeHistory(QList<AccJsonObject> &rows)
{
    const auto text = [](const AccJsonObject &row, std::string_view key, const QString &absent) {
        const AccJson *value = present(row, key);
        return value ? asString(*value).value_or(absent) : absent;
    };
    // Stable, so rows with the same date and id keep the order they came in.
    std::stable_sort(rows.begin(), rows.end(), [&text](const AccJsonObject &a, const AccJsonObject &b) {
        // Dates are compared as text, which follows the calendar for yyyy-MM-dd. A row without a
        // date reads as empty and goes last.
        const int dates = text(a, "voucher_date", QString()).compare(text(b, "voucher_date", QString()));
        if (dates != 0)
            return dates > 0;
        return text(a, "exchange_id", QStringLiteral("0")) > text(b, "exchange_id", QStringLiteral("0"));
    });
}

AccExchangeCheck accCheckExchange(const AccExchangeDraft &draft)
{
    AccExchangeCheck check;
    // Returns a copy of the check as it stands: a refusal after the amounts are parsed still
    // carries them, while the body is still an empty object.
    const auto refuse = [&check](const QString &key) {
        check.refusalKey = key;
        return check;
    };
    // Must come first, since the next check and the body dereference both codes.
    if (!draft.pair.from || !draft.pair.to)
        return refuse(QStringLiteral("currencyExchange.selectCurrencies"));
    if (*draft.pair.from == *draft.pair.to)
        return refuse(QStringLiteral("currencyExchange.sameCurrency"));
    check.fromAmount = accParseTypedNumber(draft.fromAmount).value_or(0);
    check.toAmount = accParseTypedNumber(draft.toAmount).value_or(0);
    if (check.fromAmount <= 0 || check.toAmount <= 0)
        return refuse(QStringLiteral("currencyExchange.amountRequired"));
    // The margin absorbs floating-point noise: against a balance of 100, an amount of 100.00005
    // passes and 100.001 is refused.
    if (check.fromAmount > draft.balance + 0.0001)
        return refuse(QStringLiteral("currencyExchange.insufficientBalance"));
    const std::optional<QString> date = normalizeIsoDateText(draft.date);
    if (draft.date.trimmed().isEmpty())
        return refuse(QStringLiteral("movements.dateRequired"));
    // The text is not blank here, so it failed to read as a date and gets a different key from a
    // missing one.
    if (!date)
        return refuse(accDateInvalidKey());
    std::optional<double> rate;
    const QString rateText = draft.rate.trimmed();
    if (!rateText.isEmpty()) {
        rate = accParseTypedNumber(rateText);
        if (!rate)
            return refuse(QStringLiteral("expenses.rateRequired"));
        // For IQD to USD at 1310 the field shows "0.0008" while the exact rate is about 0.000763.
        // Unchanged text sends the exact figure; edited text sends what was typed.
        if (draft.writtenRate && rateText == draft.writtenRateText.trimmed())
            rate = draft.writtenRate;
    }

    AccJson &body = check.body;
    body["from_currency"] = draft.pair.from->toStdString();
    body["to_currency"] = draft.pair.to->toStdString();
    body["from_amount"] = check.fromAmount;
    body["to_amount"] = check.toAmount;
    // A typed rate that reads as 0 or less is not refused, just left out of the body, as a blank
    // one is.
    if (rate && *rate > 0)
        body["exchange_rate"] = *rate;
    body["voucher_date"] = date->toStdString();
    const QString notes = draft.notes.trimmed();
    body["notes"] = notes.isEmpty() ? AccJson() : AccJson(notes.toStdString());
    return check;
}

// ---- the exchange rates --------------------------------------------------------------------

QString accFxBaseCurrency(const AccJsonObject &answer)
{
    const AccJson *base = present(answer, "base_currency");
    if (!base)
        base = present(answer, "default_currency");
    return base ? asString(*base).value_or(kIqd) : kIqd;
}

QString accFxRateText(const AccJson *value)
{
    if (!value || value->is_null())
        return QString();
    if (value->is_number())
        return accNumberInputText(value->get<double>());
    return asString(*value).value_or(QString());
}

QList<AccFxRow> accFxRows(const AccJsonObject &answer)
{
    QList<AccFxRow> rows;
    const AccJson *listed = accJsonFind(answer, "exchange_currencies");
    // An empty array leads to the two default rows below, but a filled one whose entries all lack
    // a code returns no rows.
    if (listed && listed->is_array() && !listed->empty()) {
        for (const AccJsonObject &currency : mapList(*listed)) {
            const QString code = codeOf(currency, "code");
            if (code.isEmpty())
                continue;
            const AccJson *name = present(currency, "name");
            const AccJson *symbol = present(currency, "symbol");
            rows.append({.code = code,
                         .name = name ? asString(*name).value_or(code) : code,
                         .symbol = symbol ? asString(*symbol).value_or(code) : code,
                         .rateText = accFxRateText(accJsonFind(currency, "rate"))});
        }
        return rows;
    }
    rows.append({.code = QStringLiteral("USD"), .name = QStringLiteral("USD"), .symbol = QStringLiteral("$"),
                 .rateText = accFxRateText(accJsonFind(answer, "pos_usd_rate"))});
    rows.append({.code = QStringLiteral("EUR"), .name = QStringLiteral("EUR"), .symbol = QStringLiteral("\u20AC"),
                 .rateText = accFxRateText(accJsonFind(answer, "pos_eur_rate"))});
    return rows;
}

QString accFxPreview(const AccFxRow &row, const QString &base)
{
    const std::optional<double> rate = accParseTypedNumber(row.rateText);
    if (!rate || *rate <= 0)
        return accDash;
    // Left to right in every language: each amount stays beside its code.
    return accLtrIsolated(accT(QStringLiteral("exchangeRates.ratePreview"),
                               {{QStringLiteral("currency"), row.code},
                                {QStringLiteral("rate"), accFormatNumber(*rate, 2)},
                                {QStringLiteral("base"), base}}));
}

std::optional<int> accFxFirstInvalidRow(const QList<AccFxRow> &rows)
{
    for (int i = 0; i < int(rows.size()); ++i) {
        // A blank rate is allowed and means that the currency is left out of the save.
        if (rows.at(i).rateText.trimmed().isEmpty())
            continue;
        const std::optional<double> rate = accParseTypedNumber(rows.at(i).rateText);
        if (!rate || *rate <= 0)
            return i;
    }
    return std::nullopt;
}

std::optional<AccJsonObject> accFxSaveBody(const QList<AccFxRow> &rows)
{
    // The loop below dereferences each parsed rate unchecked and relies on this test having
    // passed.
    if (accFxFirstInvalidRow(rows))
        return std::nullopt;
    AccJson rates = AccJson::object();
    for (const AccFxRow &row : rows) {
        if (row.rateText.trimmed().isEmpty())
            continue;
        // If two rows share a code, the later one's rate is kept.
        rates[row.code.toStdString()] = *accParseTypedNumber(row.rateText);
    }
    AccJsonObject body;
    const AccJson *usd = accJsonFind(rates, "USD");
    const AccJson *eur = accJsonFind(rates, "EUR");
    // The figures are copied out here because `usd` and `eur` point into `rates`, which is moved
    // into the body next.
    const std::optional<double> usdRate = usd ? usd->get<double>() : std::optional<double>();
    const std::optional<double> eurRate = eur ? eur->get<double>() : std::optional<double>();
    body.emplace("exchange_rates", std::move(rates));
    if (usdRate)
        body.emplace("pos_usd_rate", *usdRate);
    if (eurRate)
        body.emplace("pos_eur_rate", *eurRate);
    // With every rate blank this is still a body, holding an empty "exchange_rates" object.
    return body;
}
