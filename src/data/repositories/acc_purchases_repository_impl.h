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

    QCoro::Task<JsonSnapshot> getPurchaseItemStats(qint64 itemId, std::optional<qint64> warehouseId,
                                                   std::optional<QString> asOfDate = {}) override;

    QCoro::Task<PurchaseEntity> getPurchase(qint64 id) override;
    QCoro::Task<PurchaseEntity> createPurchase(AccJsonObject body) override;
    QCoro::Task<PurchaseEntity> updatePurchase(qint64 id, AccJsonObject body) override;
    QCoro::Task<> deletePurchase(qint64 id) override;
    QCoro::Task<PostBatchEntity> postPurchases(QList<qint64> ids) override;

    QCoro::Task<QList<PurchaseEntity>>
    listPurchasesForReversal(QString scope, std::optional<QString> from = {},
                             std::optional<QString> search = {},
                             std::optional<QString> to = {}) override;
    QCoro::Task<> savePurchaseReversalDraft(qint64 id, bool isFull,
                                            std::optional<QList<AccJsonObject>> lines,
                                            std::optional<QString> notes,
                                            QString reversalDate) override;
    QCoro::Task<PurchaseEntity> postPurchaseReversalDraft(qint64 id, bool isFull,
                                                          std::optional<QList<AccJsonObject>> lines,
                                                          std::optional<QString> notes,
                                                          QString reversalDate) override;
    QCoro::Task<> deletePurchaseReversalDraft(qint64 id) override;

    QCoro::Task<ExpenseEntity> createExpense(AccJsonObject body) override;
    QCoro::Task<ExpenseEntity> updateExpense(qint64 id, AccJsonObject body) override;
    QCoro::Task<> deleteExpense(qint64 id) override;
    QCoro::Task<PostBatchEntity> postExpenses(QList<qint64> ids) override;

private:
    AccApi &m_api;
};
