#pragma once

#include "core/acc_json.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// The figures of the currency exchange and of the exchange rates pages. Rates
// count Iraqi dinars for one unit of a currency.

// ---- the currency exchange ---------------------------------------------------------------

// Upper-case currency code to its rate, from the service's exchange-rates
// answer: IQD is 1; each entry of "currencies" gives its "rate" ("exchange_rate"
// only when "rate" is absent or null), numeric text included; a rate that is
// not above 0 counts 1 for IQD and 0 for any other code; a later entry of one
// code replaces an earlier one. Then "pos_usd_rate" and "pos_eur_rate", when
// they read as numbers above 0, replace (or add) USD and EUR: the point of
// sale's rates win.
using AccRateTable = QMap<QString, double>;
AccRateTable accExchangeRateTable(const AccJsonObject &answer);

// The rate of `code` (any case): 1 for IQD whatever the table holds, else the
// table's, 0 when it has none.
double accIqdRate(const AccRateTable &table, const QString &code);

// Units of `to` for one unit of `from`; none when either rate is not above 0.
std::optional<double> accCrossRate(const AccRateTable &table, const QString &from, const QString &to);

// The text the page writes into its number fields: "" for 0 or less, a
// whole number's digits when within 1e-7 of it, else four decimals without
// trailing zeros; no grouping (1310, 0.0008, 131000).
QString accExchangeInputText(double value);

// A figure shown to the user: "#,##0", or up to four decimals, English digits.
QString accExchangeFigure(double value);
// The same of a service value (a number or numeric text; anything else is 0).
QString accExchangeFigureOf(const AccJson *value);

// The rate of a history row, to_amount ÷ from_amount by accExchangeFigure;
// "—" unless both are above 0.
QString accExchangeImpliedRate(const AccJsonObject &row);

// Notes as the history shows them: the zeros that end a decimal fraction
// dropped ("Paid 1,500.000 at 1310.50" reads "Paid 1,500 at 1310.5"; 1.05
// stays).
QString accCleanNoteZeros(const QString &text);

// The accounts whose "is_active" is not false, in the service's order.
QList<AccJsonObject> accActiveCashAccounts(const QList<AccJsonObject> &accounts);
// The currencies of those accounts, upper-cased, without blanks or repeats,
// in ascending order.
QStringList accExchangeCodes(const QList<AccJsonObject> &activeAccounts);
// The balance of the first of them in `code` (any case); 0 without one.
double accExchangeBalance(const QList<AccJsonObject> &activeAccounts, const QString &code);

// The two currencies of an exchange.
struct AccExchangePair
{
    std::optional<QString> from = std::nullopt;
    std::optional<QString> to = std::nullopt;

    bool operator==(const AccExchangePair &) const = default;
};

// The choice after a load: a source that is no longer offered becomes the
// first code; a destination that is missing, no longer offered or the source
// becomes the first other code (none with fewer than two codes).
AccExchangePair accDefaultExchangePair(const QStringList &codes, const AccExchangePair &chosen);

// A code chosen on one side (or on both). Each side offers every code: one
// chosen on a side that the other side holds changes places with it, so
// that the same code is never on both sides (with IQD and USD alone the
// exchange can go either way).
AccExchangePair accChooseExchangeCurrency(const AccExchangePair &pair, const std::optional<QString> &from,
                                          const std::optional<QString> &to);

// Newest date first; within a date the greater "exchange_id" compared as
// text ("9" before "10").
void accSortExchangeHistory(QList<AccJsonObject> &rows);

// What the form holds when Post is pressed.
struct AccExchangeDraft
{
    AccExchangePair pair = {};
    QString fromAmount = {};
    QString toAmount = {};
    QString rate = {};
    QString date = {};
    QString notes = {};
    // The source currency's balance.
    double balance = 0;
    // The cross rate the page itself wrote into the rate field, as the text
    // it wrote: while the field still holds that text the exact rate is
    // sent, not its four decimals.
    std::optional<double> writtenRate = std::nullopt;
    QString writtenRateText = {};
};

// The outcome of the checks before the confirmation: the label key of the
// first refusal, or the request's body.
struct AccExchangeCheck
{
    QString refusalKey = {};
    // An object (held as a value, so that a check can be replaced by the next).
    AccJson body = AccJson::object();
    double fromAmount = 0;
    double toAmount = 0;
};

// In order: both currencies ("currencyExchange.selectCurrencies"), two
// different ones ("currencyExchange.sameCurrency"), both amounts readable and
// above 0 ("currencyExchange.amountRequired"), the amount out within the
// balance + 0.0001 ("currencyExchange.insufficientBalance"), a calendar date
// ("movements.dateRequired"), a rate that is blank or readable
// ("expenses.rateRequired"). The body: from_currency, to_currency,
// from_amount, to_amount, exchange_rate (only when above 0), voucher_date as
// yyyy-MM-dd, notes (trimmed; null when blank).
AccExchangeCheck accCheckExchange(const AccExchangeDraft &draft);

// ---- the exchange rates --------------------------------------------------------------------

// One editable rate of the rates page.
struct AccFxRow
{
    QString code;
    QString name;
    QString symbol;
    QString rateText;
};

// "base_currency", else "default_currency", else IQD.
QString accFxBaseCurrency(const AccJsonObject &answer);

// A rate as the field starts with it: "" for none, a number without grouping
// or trailing zeros (1310.0 gives "1310"), any other value as its text.
QString accFxRateText(const AccJson *value);

// The rows of "exchange_currencies" (code trimmed and upper-cased, rows
// without one skipped; name and symbol default to the code), or, when it
// holds none, USD "$" and EUR "€" at the point of sale's rates.
QList<AccFxRow> accFxRows(const AccJsonObject &answer);

// "1 USD = 1,310.5 IQD" ("#,##0.##"), or "—" when the rate does not read or is
// not above 0.
QString accFxPreview(const AccFxRow &row, const QString &base);

// The body of a save: {"exchange_rates": {code: rate}, "pos_usd_rate",
// "pos_eur_rate"} for the rows whose rate is not blank; none when a rate does
// not read or is not above 0.
std::optional<AccJsonObject> accFxSaveBody(const QList<AccFxRow> &rows);

// The position of the first row whose rate is not blank and does not read
// as a number above 0 (the row a refused save names); none when every row
// can be sent.
std::optional<int> accFxFirstInvalidRow(const QList<AccFxRow> &rows);
