#pragma once

#include "core/acc_json.h"

#include <QString>

#include <optional>

// What the cash account form holds, the checks of its Save button and the
// body it sends.
//
//   AccCashAccountForm form = AccCashAccountForm::of(existing);
//   form.applyCurrency(firstFreeCurrency);          // a new account
//   ...
//   if (const std::optional<QString> key = form.problemKey(currency.has_value()))
//       showAccSnackBar(this, accT(*key));
//   else
//       co_await save(form.body(isEdit ? std::nullopt : currency));
struct AccCashAccountForm
{
    QString code;
    QString name;
    // The opening balance as typed.
    QString opening = QStringLiteral("0");
    bool isDefault = false;

    // The fields of the account `existing`: "code" and "name" as text (empty
    // when missing), the opening balance as an input text (a number without
    // grouping and with every decimal it has, so that saving it untouched
    // sends it unchanged: 1234.567 gives "1234.567"; a text as it came; empty
    // when missing), Default on only for an "is_default" that is the JSON
    // true. No account: a new form (opening "0", Default off).
    static AccCashAccountForm of(const std::optional<AccJsonObject> &existing);

    // A currency chosen for a new account: a blank code takes the currency's
    // code in capitals, a blank name its name; an "is_default" of true
    // switches Default on. What the user typed stays, and Default is never
    // switched off.
    void applyCurrency(const AccJson &currency);

    // The typed opening balance: 0 for an empty field; none for text that is
    // not a number ("1.2.3", "1,5", a lone "-").
    std::optional<double> openingBalance() const;

    // The label key of the first check that fails, in this order: no
    // currency, an empty code, an empty name, an unreadable opening balance.
    // None when the form may be saved.
    std::optional<QString> problemKey(bool hasCurrency) const;

    // The body of a save, keys in this order: "code" and "name" (trimmed,
    // as typed), "opening_balance" (a number), "is_default", and for a new
    // account "currency_code" (the code of `newCurrency` as text, "IQD" when
    // it has none). An edit passes none and sends no currency.
    AccJsonObject body(const std::optional<AccJson> &newCurrency) const;
};
