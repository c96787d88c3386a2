#pragma once

#include "core/acc_json.h"

#include <string_view>

struct AccRecordedRequest;

// Whether a stored document answers a list request's "status", "from" and
// "to": "status" keeps that status ("all", or no "status" with
// `defaultStatus` empty, keeps every one; a document without a status reads
// as "draft"), and "from" and "to" (yyyy-MM-dd, each optional) keep the
// documents whose `dateKey` lies within them.
bool accStandinListed(const AccRecordedRequest &request, const AccJson &document, std::string_view dateKey,
                      std::string_view defaultStatus = {});
