#pragma once

#include <QList>
#include <QString>

class AccShellNavigation;

// The kinds of finished documents the operations history lists, in the
// order of its tabs.
enum class AccHistoryKind
{
    purchases,
    expenses,
    receipts,
    stockCounts,
    manufacturing,
    waste,
    purchaseReturns,
};

// The seven kinds in their order.
const QList<AccHistoryKind> &accHistoryKinds();

// The page key whose right admits a kind: purchases → "purchases",
// stockCounts → "stock_counts", purchaseReturns → "purchase_reversal" ...
QString accHistoryKindPageKey(AccHistoryKind kind);

// The kinds the actor may see in the operations history, in their order: each
// kind whose page key the rights admit. "acc.purchases" alone gives purchases
// and purchaseReturns.
QList<AccHistoryKind> accAllowedHistoryKinds(const AccShellNavigation &navigation);
