/*
 * Declares the purchases repository that works through the service facade, for code that knows
 * only the AccPurchasesRepository interface. The return types tell what a caller can go on with:
 * an entity after a save, a batch entity after posting, nothing after a deletion or a saved return
 * draft.
 */
#pragma once

#include "domain/repositories/acc_purchases_repository.h"

class AccApi;

// Purchases, their returns and expenses over the facade. Holds nothing but the
// facade, which must outlive it.
class AccPurchasesRepositoryImpl final : public AccPurchasesRepository
{
public:
    explicit AccPurchasesRepositoryImpl(AccApi &api)
        : m_api(api)
    {
    }

    QCoro::Task<JsonSnapshot> getPurchaseItemStats(AccPurchaseItemStatsQuery query) override;

    QCoro::Task<PurchaseEntity> getPurchase(qint64 id) override;
    QCoro::Task<PurchaseEntity> createPurchase(AccJsonObject body) override;
    QCoro::Task<PurchaseEntity> updatePurchase(qint64 id, AccJsonObject body) override;
    QCoro::Task<> deletePurchase(qint64 id) override;
    QCoro::Task<PostBatchEntity> postPurchases(QList<qint64> ids) override;

    QCoro::Task<QList<PurchaseEntity>>
    listPurchasesForReversal(AccPurchasesForReversalQuery query) override;
    QCoro::Task<> savePurchaseReversalDraft(qint64 id, AccPurchaseReversal reversal) override;
    // Takes the full reversal beside the id, as savePurchaseReversalDraft does, and yields the
    // purchase, so the caller can refresh its copy without another read.
    QCoro::Task<PurchaseEntity> postPurchaseReversalDraft(qint64 id, AccPurchaseReversal reversal) override;
    QCoro::Task<> deletePurchaseReversalDraft(qint64 id) override;

    QCoro::Task<ExpenseEntity> createExpense(AccJsonObject body) override;
    QCoro::Task<ExpenseEntity> updateExpense(qint64 id, AccJsonObject body) override;
    QCoro::Task<> deleteExpense(qint64 id) override;
    QCoro::Task<PostBatchEntity> postExpenses(QList<qint64> ids) override;

private:
    AccApi &m_api;
};
