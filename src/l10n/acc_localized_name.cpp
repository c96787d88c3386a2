/*
 * Resolves a row's name strictly first. Only when a name that is not text raises an error does it
 * copy the text names into a new object and resolve that.
 */
#include "l10n/acc_localized_name.h"

#include "domain/value_objects/acc_localized_name_resolver.h"
#include "models/acc_json_model.h"

QString AccLocalizedName::resolve(const AccJsonObject &row, AccLocale locale)
{
    try {
        return LocalizedNameResolver::resolveJson(row, locale.toDomainCode());
    } catch (const LocalizedNamesTypeError &) {
        // Keep only the names that are text and choose among those.
        AccJsonObject names;
        // The copy holds strings only, so the second pass cannot raise the same error.
        for (const char *key : {"name", "name_en", "name_ar", "name_ku", "name_fa", "name_tr"}) {
            const AccJson *value = accJsonFind(row, key);
            if (value && value->is_string())
                names[key] = *value;
        }
        return LocalizedNameResolver::resolveJson(names, locale.toDomainCode());
    }
}

QString AccLocalizedName::resolveModel(const AccJsonModel &model, AccLocale locale)
{
    return resolve(model.json(), locale);
}
