#include "utils/acc_json_display.h"

#include <cmath>

double accJsonNumber(const AccJson &value)
{
    double number = 0.0;
    if (value.is_number()) {
        number = value.get<double>();
    } else if (value.is_string()) {
        bool ok = false;
        number = QString::fromStdString(value.get<std::string>()).trimmed().toDouble(&ok);
        if (!ok)
            number = 0.0;
    }
    return std::isfinite(number) ? number : 0.0;
}

QString accJsonText(const AccJson &value)
{
    if (value.is_null())
        return {};
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(value.dump());
}

QString accJsonTrimmed(const AccJson &object, const char *key)
{
    return object.is_object() ? accJsonTrimmed(object.get_ref<const AccJsonObject &>(), key) : QString();
}

QString accJsonTrimmed(const AccJsonObject &object, const char *key)
{
    const AccJson *found = accJsonFind(object, key);
    return found ? accJsonText(*found).trimmed() : QString();
}
