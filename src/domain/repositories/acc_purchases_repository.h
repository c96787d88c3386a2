#pragma once

#include "core/acc_json.h"
#include "domain/entities/acc_purchase_entities.h"
#include "domain/value_objects/acc_json_snapshot.h"
#include "models/acc_queries.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// Purchase invoices, their returns, and expenses.
//
// Nothing is caught: AccApiException and the transport exceptions reach the
// caller unchanged.
class AccPurchasesRepository
{
public:
    virtual ~AccPurchasesRepository() = default;

    // The item's purchase figures (last cost, stock ...), as the service gives them.
    virtual QCoro::Task<JsonSnapshot> getPurchaseItemStats(AccPurchaseItemStatsQuery query) = 0;

    virtual QCoro::Task<PurchaseEntity> getPurchase(qint64 id) = 0;
    // The saved purchase of the answer.
    virtual QCoro::Task<PurchaseEntity> createPurchase(AccJsonObject body) = 0;
    virtual QCoro::Task<PurchaseEntity> updatePurchase(qint64 id, AccJsonObject body) = 0;
    virtual QCoro::Task<> deletePurchase(qint64 id) = 0;
    virtual QCoro::Task<PostBatchEntity> postPurchases(QList<qint64> ids) = 0;

    // The purchases of a return scope ("pending", "reversible", "returned").
    virtual QCoro::Task<QList<PurchaseEntity>> listPurchasesForReversal(AccPurchasesForReversalQuery query) = 0;
    // A return kept as a draft on the purchase: the whole purchase, or the
    // given lines.
    virtual QCoro::Task<> savePurchaseReversalDraft(qint64 id, AccPurchaseReversal reversal) = 0;
    // Posts the return; the purchase of the answer.
    virtual QCoro::Task<PurchaseEntity> postPurchaseReversalDraft(qint64 id, AccPurchaseReversal reversal) = 0;
    virtual QCoro::Task<> deletePurchaseReversalDraft(qint64 id) = 0;

    // The expense as the answer gives it at its top level.
    virtual QCoro::Task<ExpenseEntity> createExpense(AccJsonObject body) = 0;
    virtual QCoro::Task<ExpenseEntity> updateExpense(qint64 id, AccJsonObject body) = 0;
    virtual QCoro::Task<> deleteExpense(qint64 id) = 0;
    virtual QCoro::Task<PostBatchEntity> postExpenses(QList<qint64> ids) = 0;
};
