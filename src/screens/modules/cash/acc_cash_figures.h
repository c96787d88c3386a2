#pragma once

#include "core/acc_json.h"

#include <QString>

#include <optional>

// The figures and labels of cash accounts as the cash page and the cash
// account form show them. Amounts are "#,##0.##" with English digits (a
// negative one begins with U+2212); no currency is added unless said.

// An amount the service sent as a number or a numeric text; anything else,
// an absent value included, is 0: 1500.5 and "1500.5" give "1,500.5".
QString accCashMoneyText(const AccJson &value);

// The account's currency code, trimmed and in capitals; "IQD" when the
// account has none (absent or blank).
QString accCashCurrencyCode(const AccJsonObject &account);

// The balance of an account as the cash page shows it: an IQD balance is
// rounded to the nearest 250 first (1,125 gives "1,250"; a magnitude below
// 0.0001 gives "0"), any other currency shows its balance as it is ("1,234.57"
// for 1234.567). A missing or unreadable balance is 0.
QString accCashBalanceText(const AccJsonObject &account);

// The toolbar's figure of one account: "IQD: 1,250,000".
QString accCashChipText(const AccJsonObject &account);

// A currency as the form offers it: its code and, when it has a name,
// " — " and the name ("USD — US Dollar", "USD"). A currency without a code
// reads as its name, and "—" without either.
QString accCashCurrencyLabel(const AccJson &currency);

// The current balance in the form, never rounded to 250: "1,250,100.5 IQD".
// The code is the matched currency's, else the account's "currency_code",
// else IQD.
QString accCashCurrentBalanceText(const AccJsonObject &account, const std::optional<AccJson> &currency);
