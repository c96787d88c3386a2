#pragma once

#include "core/acc_json.h"
#include "data/repositories/acc_repositories.h"
#include "screens/acc_history_kind.h"

#include <QCoroTask>
#include <QString>

#include <functional>

class AccApi;
class QWidget;

// A document the operations history shows read-only: its id, the record it
// fetched (or the list row of an expense or a receipt) and what every form
// takes.
struct AccHistoryDetail
{
    AccRepositories repositories;
    QString restaurantName;
    qint64 id = 0;
    AccJson record = AccJson::object();
    // The form's close: back to the history's list.
    std::function<void()> onClose;
};

// Whether a document of `kind` is fetched before it opens (expenses and
// receipts open from their list row).
bool accHistoryFetches(AccHistoryKind kind);
// The stored document of `kind` with that id, as its form takes it.
QCoro::Task<AccJson> accHistoryFetch(AccApi *api, AccHistoryKind kind, qint64 id);
// The module form that shows a document of `kind`, view-only, without a
// saved callback: each kind's form is wired here, in one table.
QWidget *accHistoryDetailForm(AccHistoryKind kind, const AccHistoryDetail &detail, QWidget *parent);
