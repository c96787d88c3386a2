/*
 * Converts a cash account between its stored JSON, the texts of the form and the body of a save.
 * of() gives the starting values, applyCurrency() fills blanks from a chosen currency,
 * problemKey() decides whether the form may be saved, and body() builds what is sent. The last two
 * both read the opening balance through openingBalance(), so the check and the sent number follow
 * the same parsing.
 */
#include "screens/modules/cash/acc_cash_account_form.h"

#include "core/acc_json_coercion.h"
#include "utils/acc_typed_number.h"

namespace {

// The opening balance put into the field for the user to edit.
QString openingText(const AccJson *value)
{
    if (!value || value->is_null())
        return QString();
    if (value->is_number())
        return accNumberInputText(value->get<double>());
    return asString(*value).value_or(QString());
}

// A JSON boolean is required: the number 1 and the text "true" both count as false.
bool isJsonTrue(const AccJson *value)
{
    return value && value->is_boolean() && value->get<bool>();
}

} // namespace

AccCashAccountForm AccCashAccountForm::of(const std::optional<AccJsonObject> &existing)
{
    AccCashAccountForm form;
    if (!existing)
        return form;
    const AccJson row(*existing);
    form.code = asText(row, "code");
    form.name = asText(row, "name");
    form.opening = openingText(accJsonFind(*existing, "opening_balance"));
    form.isDefault = isJsonTrue(accJsonFind(*existing, "is_default"));
    return form;
}

void AccCashAccountForm::applyCurrency(const AccJson &currency)
{
    const QString currencyCode = asText(currency, "code").trimmed();
    const QString currencyName = asText(currency, "name").trimmed();
    if (!currencyCode.isEmpty() && code.trimmed().isEmpty())
        code = currencyCode.toUpper();
    if (!currencyName.isEmpty() && name.trimmed().isEmpty())
        name = currencyName;
    if (isJsonTrue(accJsonFind(currency, "is_default")))
        isDefault = true;
}

std::optional<double> AccCashAccountForm::openingBalance() const
{
    // An empty field is a valid zero, while unreadable text gives no value; problemKey() relies on
    // that difference.
    if (opening.trimmed().isEmpty())
        return 0.0;
    return accParseTypedNumber(opening);
}

std::optional<QString> AccCashAccountForm::problemKey(bool hasCurrency) const
{
    if (!hasCurrency)
        return QStringLiteral("cash.currencyRequired");
    if (code.trimmed().isEmpty())
        return QStringLiteral("cash.codeRequired");
    if (name.trimmed().isEmpty())
        return QStringLiteral("cash.nameRequired");
    if (!openingBalance())
        return QStringLiteral("cash.openingInvalid");
    return std::nullopt;
}

AccJsonObject AccCashAccountForm::body(const std::optional<AccJson> &newCurrency) const
{
    AccJsonObject body;
    body["code"] = code.trimmed().toStdString();
    body["name"] = name.trimmed().toStdString();
    // The fallback would turn unreadable text such as "1,5" into 0 without notice, so call body()
    // only after problemKey() has returned none.
    body["opening_balance"] = openingBalance().value_or(0.0);
    body["is_default"] = isDefault;
    if (newCurrency) {
        const QString currencyCode = asText(*newCurrency, "code");
        body["currency_code"] = (currencyCode.isEmpty() ? QStringLiteral("IQD") : currencyCode).toStdString();
    }
    return body;
}
