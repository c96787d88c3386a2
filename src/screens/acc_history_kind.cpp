/*
 * Decides which history tabs an actor gets: one fixed list sets their order, a switch gives each
 * kind the page key its right hangs on, and the filter passes those keys to the navigation in
 * turn.
 */
#include "screens/acc_history_kind.h"

#include "screens/acc_shell_navigation.h"

const QList<AccHistoryKind> &accHistoryKinds()
{
    static const QList<AccHistoryKind> kinds = {
        AccHistoryKind::purchases,     AccHistoryKind::expenses, AccHistoryKind::receipts,
        AccHistoryKind::stockCounts,   AccHistoryKind::manufacturing, AccHistoryKind::waste,
        AccHistoryKind::purchaseReturns,
    };
    return kinds;
}

QString accHistoryKindPageKey(AccHistoryKind kind)
{
    switch (kind) {
    case AccHistoryKind::purchases:
        return QStringLiteral("purchases");
    case AccHistoryKind::expenses:
        return QStringLiteral("expenses");
    case AccHistoryKind::receipts:
        return QStringLiteral("receipts");
    case AccHistoryKind::stockCounts:
        return QStringLiteral("stock_counts");
    case AccHistoryKind::manufacturing:
        return QStringLiteral("manufacturing_issue");
    case AccHistoryKind::waste:
        return QStringLiteral("waste_issue");
    case AccHistoryKind::purchaseReturns:
        return QStringLiteral("purchase_reversal");
    }
    // No default in the switch lets a compiler warn when a new enumerator has no key. A new kind
    // must also join the list in accHistoryKinds(), or accAllowedHistoryKinds() never yields it.
    return {};
}

QList<AccHistoryKind> accAllowedHistoryKinds(const AccShellNavigation &navigation)
{
    QList<AccHistoryKind> allowed;
    for (const AccHistoryKind kind : accHistoryKinds()) {
        if (navigation.can(accHistoryKindPageKey(kind)))
            allowed.append(kind);
    }
    return allowed;
}
