#pragma once

#include "core/acc_json.h"

#include <QString>

// Reads of service values for display.

// A number unchanged; a numeric text parsed; anything else, and a value that
// is not finite, 0.
double accJsonNumber(const AccJson &value);

// The text form of a value: a text unchanged, a number in its plain form,
// null as an empty text.
QString accJsonText(const AccJson &value);

// accJsonText of `key` in `object`, trimmed; empty when absent.
QString accJsonTrimmed(const AccJson &object, const char *key);
QString accJsonTrimmed(const AccJsonObject &object, const char *key);
