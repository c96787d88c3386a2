#include "utils/acc_json_display.h"

#include "core/acc_json_coercion.h"

QString accJsonTrimmed(const AccJsonObject &object, const char *key)
{
    return asString(object, key).value_or(QString()).trimmed();
}

QString accJsonTrimmed(const AccJson &object, const char *key)
{
    return asString(object, key).value_or(QString()).trimmed();
}
