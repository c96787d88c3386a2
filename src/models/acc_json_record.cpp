/*
 * Builds a generic record from a JSON value through the inherited constructor.
 */
#include "models/acc_json_record.h"

AccJsonRecord AccJsonRecord::fromJson(const AccJson &value)
{
    return AccJsonRecord(value);
}
