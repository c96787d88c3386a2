#pragma once

#include "core/acc_json.h"

#include <QList>
#include <QString>

#include <optional>

// The figures of a supplier's statement as the service sends it: its rows and
// summary, and the amount each of them shows in the display currency the
// user picked. The statement page and its printed form show the same ones.

// The currency a statement's figures are shown in.
enum class AccStatementCurrency { iqd, usd, eur };

// "IQD", "USD", "EUR".
QString accStatementCurrencyCode(AccStatementCurrency currency);
// "د.ع", "$", "€".
QString accStatementCurrencySign(AccStatementCurrency currency);

// The statement's rows: "transactions", else "entries", each element that is
// an object, in order; none when neither is a list.
QList<AccJsonObject> accStatementRows(const AccJsonObject &statement);
// The statement's "summary"; an empty object when it is absent or not one.
AccJsonObject accStatementSummary(const AccJsonObject &statement);

// A figure with the currency it is in. A figure the statement has only in
// IQD stays in IQD whatever the display currency, so that no IQD amount is
// ever shown under "$" or "€".
struct AccStatementAmount
{
    double value = 0;
    AccStatementCurrency currency = AccStatementCurrency::iqd;

    friend bool operator==(const AccStatementAmount &, const AccStatementAmount &) = default;
};

// The amount of one side of a row ("debit", "credit" or "balance") in
// `display`, in this order:
// 1. the row's own figure in that currency (side + "_usd", say);
// 2. for USD or EUR, the "_iqd" figure divided by the row's "usd_rate" or
//    "eur_rate" when that is above 0;
// 3. without that rate, the "_iqd" figure in IQD (the figure the IQD view
//    shows), unless the row is in the display currency itself;
// 4. otherwise the plain figure A (absent: 0; 0 stays 0) in the row's
//    "currency_code" C (absent: IQD) at its "exchange_rate" R (absent: 1),
//    in IQD A × R (A when C is IQD or R is not above 0); then for IQD that
//    amount, for C itself A, else the IQD amount divided by the row's rate of
//    the display currency when above 0, else the IQD amount in IQD.
// Figures and rates are read as numbers or numeric texts; anything else is
// absent.
AccStatementAmount accStatementRowAmount(const AccJsonObject &row, const QString &side,
                                         AccStatementCurrency display);

// One summary figure ("opening_balance", "total_debit", "total_credit",
// "closing_balance") in `display`: for USD or EUR its own figure in that
// currency; else its "_iqd" figure in IQD; else the plain figure (absent: 0)
// taken as in the display currency.
AccStatementAmount accStatementSummaryAmount(const AccJsonObject &summary, const QString &figure,
                                             AccStatementCurrency display);

// The amount to the nearest whole number with thousands commas and English
// digits, a blank and its currency's sign: "15,000 د.ع", "−10 $".
QString accStatementAmountText(const AccStatementAmount &amount);
// "—" for none and for exactly 0, else accStatementAmountText.
QString accStatementAmountOrDash(const std::optional<AccStatementAmount> &amount);
