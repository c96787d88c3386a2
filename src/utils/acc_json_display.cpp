/*
 * Reads fields of a service row as display values, settling missing ones here so that callers need
 * no checks of their own. For references, one overload finds the object in the row and hands it to
 * the other, which builds the text from its code and name.
 */
#include "utils/acc_json_display.h"

#include "core/acc_json_coercion.h"
#include "l10n/acc_locale_controller.h"
#include "l10n/acc_localized_name.h"
#include "utils/acc_dates.h"
#include "utils/acc_number_format.h"

QString accJsonTrimmed(const AccJsonObject &object, std::string_view key)
{
    return asString(object, key).value_or(QString()).trimmed();
}

QString accJsonTrimmed(const AccJson &object, std::string_view key)
{
    return asString(object, key).value_or(QString()).trimmed();
}

double accJsonNumber(const AccJsonObject &object, std::string_view key)
{
    return asDouble(object, key).value_or(0);
}

QString accReferenceText(const AccJsonObject &row, std::string_view key, std::string_view otherKey)
{
    const AccJsonObject *reference = asMap(row, key);
    // The second key is tried only when the first holds no object; an object without code and name
    // does not lead to it.
    if (!reference && !otherKey.empty())
        reference = asMap(row, otherKey);
    return reference ? accReferenceText(*reference, accLanguage()) : accDash;
}

QString accReferenceText(const AccJsonObject &reference, AccLocale language)
{
    const QString code = accJsonTrimmed(reference, "code");
    QString name = AccLocalizedName::resolve(reference, language).trimmed();
    // A dash from the resolver counts as no name; otherwise code "W1" would read "W1 — —".
    if (name == accDash)
        name.clear();
    if (code.isEmpty() || name.isEmpty())
        return code.isEmpty() ? (name.isEmpty() ? accDash : name) : code;
    return code + QStringLiteral(" — ") + name;
}

QString accDateText(const AccJsonObject &row, std::string_view key)
{
    const AccJson *date = accJsonFind(row, key);
    return formatApiDateOnly(date ? *date : AccJson());
}
