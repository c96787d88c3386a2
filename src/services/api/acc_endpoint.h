#pragma once

// Paths of the accounting service and the query pairs most of its requests
// share, for the endpoint groups.

#include "core/acc_query.h"

#include <QString>

#include <optional>

// "/api/v1/accounting/" followed by `tail` ("suppliers", "staff/export").
QString accEndpoint(const char *tail);
// "/api/v1/accounting/<collection>/<id>", then "/<action>" when one is given.
QString accEndpoint(const char *collection, qint64 id, const char *action = nullptr);

// Adds the pair when the value is given and not empty.
void accAddIfNotEmpty(AccQuery &query, const QString &key, const std::optional<QString> &value);
// Adds the pair when the value is given.
void accAddIfGiven(AccQuery &query, const QString &key, std::optional<qint64> value);
