#pragma once

#include "core/acc_json.h"
#include "data/repositories/acc_repositories.h"
#include "screens/acc_history_kind.h"

#include <QCoroTask>
#include <QtGlobal>

// Whether a document of `kind` is fetched before it opens (expenses and
// receipts open from their list row).
bool accHistoryFetches(AccHistoryKind kind);
// The stored document of `kind` with that id, as its form takes it.
QCoro::Task<AccJson> accHistoryFetch(AccRepositories repositories, AccHistoryKind kind, qint64 id);
