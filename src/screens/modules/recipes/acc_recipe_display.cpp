#include "screens/modules/recipes/acc_recipe_display.h"

#include "core/acc_json_coercion.h"
#include "l10n/acc_localized_name.h"
#include "utils/acc_json_display.h"

namespace {

const QString kDash = QStringLiteral("\u2014");

// The name of the object under `key` in `locale`; empty when there is no such
// object or it has no name.
QString nameOf(const AccJsonObject &row, const char *key, AccLocale locale)
{
    const AccJsonObject *object = asMap(row, key);
    if (!object)
        return {};
    const QString name = AccLocalizedName::resolve(*object, locale);
    return name == kDash ? QString() : name;
}

// `quantity` as sent, followed by the trimmed unit when there is one.
QString withUnit(const QString &quantity, const AccJsonObject &row, const char *unitKey)
{
    const QString unit = accJsonTrimmed(row, unitKey);
    return unit.isEmpty() ? quantity : quantity + QLatin1Char(' ') + unit;
}

} // namespace

QString accRecipeDisplayName(const AccJsonObject &row, AccLocale locale)
{
    QString name;
    if (asString(row, "recipe_kind") == QStringLiteral("prep")) {
        name = nameOf(row, "acc_item", locale);
        if (name.isEmpty())
            name = accJsonTrimmed(row, "title");
    } else {
        name = nameOf(row, "menu_item", locale);
    }
    if (!name.isEmpty())
        return name;
    const QString display = accJsonTrimmed(row, "display_name");
    return display.isEmpty() ? kDash : display;
}

QString accRecipePortionLabel(const AccJsonObject &row)
{
    const std::optional<QString> quantity = asString(row, "portion_qty");
    if (!quantity)
        return kDash;
    return withUnit(*quantity, row, "portion_unit");
}

QString accRecipeYieldLabel(const AccJsonObject &row)
{
    return withUnit(asString(row, "yield_qty").value_or(QStringLiteral("1")), row, "yield_unit");
}
