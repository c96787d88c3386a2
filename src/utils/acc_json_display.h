#pragma once

#include "core/acc_json.h"

#include <QString>

// The text form of `key` in a service row (as asString), trimmed; empty when
// the key is absent, null or unreadable.
QString accJsonTrimmed(const AccJsonObject &object, const char *key);
QString accJsonTrimmed(const AccJson &object, const char *key);
