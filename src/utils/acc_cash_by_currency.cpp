/*
 * Indexes cash rows by currency code and turns a row into the text shown for it. A list goes
 * through index once, forCode then finds rows in the result, and the pointer it gives, null
 * included, can go straight to label or displayLabel. Nothing is kept between calls, so the caller
 * must keep the index alive while it uses a row.
 */
#include "utils/acc_cash_by_currency.h"

#include "utils/acc_currency_names.h"
#include "core/acc_json_coercion.h"
#include "utils/acc_json_display.h"
#include "utils/acc_number_format.h"

namespace {

QString nameOf(const AccJsonObject &row, const QString &code, AccLocale locale)
{
    return AccCurrencyNames::localizedName(code, locale, accJsonTrimmed(row, "name"));
}

} // namespace

AccCashByCurrency::Index AccCashByCurrency::index(const AccJson &list)
{
    Index rows;
    if (!list.is_array())
        return rows;
    for (const AccJson &element : list) {
        if (!element.is_object())
            continue;
        const auto &row = element.get_ref<const AccJsonObject &>();
        const QString code = accJsonTrimmed(row, "currency_code").toUpper();
        if (code.isEmpty())
            continue;
        // emplace leaves an existing key untouched, so without this erase the first row would win.
        rows.erase(code); // a later row replaces an earlier one
        rows.emplace(code, row);
    }
    return rows;
}

const AccJsonObject *AccCashByCurrency::forCode(const Index &index, const QString &code)
{
    const QString key = code.trimmed().toUpper();
    if (key.isEmpty())
        return nullptr;
    const auto it = index.find(key);
    return it == index.end() ? nullptr : &it->second;
}

QString AccCashByCurrency::label(const AccJsonObject *row, AccLocale locale)
{
    if (!row)
        return accDash;
    QString code = accJsonTrimmed(*row, "currency_code");
    if (code.isEmpty())
        code = accJsonTrimmed(*row, "code");
    code = code.toUpper();
    const QString name = nameOf(*row, code, locale);
    return code.isEmpty() ? name : code + QStringLiteral(" — ") + name;
}

QString AccCashByCurrency::displayLabel(const AccJsonObject *row, AccLocale locale)
{
    if (!row)
        return accDash;
    const bool hasCurrencyCode = asString(*row, "currency_code").has_value();
    const QString code = accJsonTrimmed(*row, hasCurrencyCode ? "currency_code" : "code");
    const QString name = nameOf(*row, code, locale);
    // A dash counts as no name: a row named "—" under the unknown code "xyz" shows "XYZ" instead.
    if (!name.isEmpty() && name != accDash)
        return name;
    if (!code.isEmpty())
        return code.toUpper();
    return accDash;
}
