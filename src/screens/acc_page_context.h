#pragma once

#include "data/repositories/acc_repositories.h"
#include "models/acc_bootstrap_result.h"
#include "screens/acc_history_kind.h"
#include "widgets/acc_form_open_callback.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class AccApi;
class AccPageUpdates;
class AccShellWorkScope;

// Everything the shell hands the page it builds for a navigation key. A page
// takes what it needs and ignores the rest; values that change while the page
// lives come again through `updates`. Calling a callback after the shell has
// gone, or after it dropped the page, does nothing.
struct AccPageContext
{
    // The page's navigation key ("purchases", "stock_counts" ...).
    QString key = {};
    // The shell's one repositories bundle.
    AccRepositories repositories;
    // The restaurant's display name.
    QString restaurantName = {};
    // The scope the page is built in (its parent); see AccShellWorkScope.
    AccShellWorkScope *workScope = nullptr;
    // New values of boot, bootError, the business type and the manufacturing
    // draft id while the page lives.
    const AccPageUpdates *updates = nullptr;

    // The dashboard: the last boot summary and the text of its last failure,
    // and whether the actor may open the reports.
    std::optional<BootstrapResult> boot = {};
    std::optional<QString> bootError = {};
    bool canViewReports = false;
    // The recipes: the restaurant's business type (none until the boot
    // summary has loaded).
    std::optional<QString> businessType = {};
    // The operations history: the kinds the actor may see, in their order.
    QList<AccHistoryKind> allowedHistoryKinds = {};
    // The manufacturing issue page: the draft to open at once (none: none);
    // once opened, the page calls onInitialDraftConsumed.
    std::optional<qint64> initialDraftId = {};

    // Pages with a form: see AccFormOpenCallback.
    AccFormOpenCallback onFormOpenChanged = {};
    // Shows another page (the dashboard's shortcuts); keys the actor may not
    // open change nothing.
    std::function<void(const QString &key)> navigateTo = {};
    // The stock counts page (handed on to its form): opens the manufacturing
    // issue draft of that id in the manufacturing issue page.
    std::function<void(qint64 draftId)> openManufacturingIssue = {};
    // The manufacturing issue page has opened initialDraftId.
    std::function<void()> onInitialDraftConsumed = {};

    // The service facade, for requests no repository covers.
    AccApi &api() const { return repositories.api(); }
};
