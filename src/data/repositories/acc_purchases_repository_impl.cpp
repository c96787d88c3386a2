/*
 * Passes purchase, purchase return and expense calls to the facade and maps the answers to
 * entities, except for the item statistics, which stay a snapshot. Purchases and expenses follow
 * the same pattern: create, update, delete, then post a list of ids in one batch. A return is kept
 * as a draft under an id, which can be saved, posted or deleted.
 */
#include "data/repositories/acc_purchases_repository_impl.h"

#include "domain/mappers/acc_dto_mappers.h"
#include "services/acc_api.h"

#include <utility>

QCoro::Task<JsonSnapshot> AccPurchasesRepositoryImpl::getPurchaseItemStats(AccPurchaseItemStatsQuery query)
{
    co_return toSnapshot(co_await m_api.getPurchaseItemStats(std::move(query)));
}

// ---- purchases ----

QCoro::Task<PurchaseEntity> AccPurchasesRepositoryImpl::getPurchase(qint64 id)
{
    co_return toEntity(co_await m_api.getPurchase(id));
}

QCoro::Task<PurchaseEntity> AccPurchasesRepositoryImpl::createPurchase(AccJsonObject body)
{
    co_return toEntity(co_await m_api.createPurchase(std::move(body)));
}

QCoro::Task<PurchaseEntity> AccPurchasesRepositoryImpl::updatePurchase(qint64 id, AccJsonObject body)
{
    co_return toEntity(co_await m_api.updatePurchase(id, std::move(body)));
}

QCoro::Task<> AccPurchasesRepositoryImpl::deletePurchase(qint64 id)
{
    return m_api.deletePurchase(id);
}

QCoro::Task<PostBatchEntity> AccPurchasesRepositoryImpl::postPurchases(QList<qint64> ids)
{
    // The answer describes the batch as one entity; it is not a list of the posted purchases.
    co_return toEntity(co_await m_api.postPurchases(std::move(ids)));
}

// ---- purchase returns ----

QCoro::Task<QList<PurchaseEntity>> AccPurchasesRepositoryImpl::listPurchasesForReversal(
    AccPurchasesForReversalQuery query)
{
    co_return toEntities(co_await m_api.listPurchasesForReversal(std::move(query)));
}

QCoro::Task<> AccPurchasesRepositoryImpl::savePurchaseReversalDraft(qint64 id, AccPurchaseReversal reversal)
{
    // Saving yields no entity, so the caller keeps its own reversal if it means to post it next:
    // postPurchaseReversalDraft takes the reversal again and not just the id.
    return m_api.savePurchaseReversalDraft(id, std::move(reversal));
}

QCoro::Task<PurchaseEntity> AccPurchasesRepositoryImpl::postPurchaseReversalDraft(qint64 id,
                                                                                  AccPurchaseReversal reversal)
{
    // The answer wraps the purchase, so it is awaited into a local before mapping.
    const AccPurchaseReverseResult result = co_await m_api.postPurchaseReversalDraft(id, std::move(reversal));
    // Only the purchase goes on to the caller; anything else the result holds is dropped here.
    co_return toEntity(result.purchase);
}

QCoro::Task<> AccPurchasesRepositoryImpl::deletePurchaseReversalDraft(qint64 id)
{
    return m_api.deletePurchaseReversalDraft(id);
}

// ---- expenses ----

QCoro::Task<ExpenseEntity> AccPurchasesRepositoryImpl::createExpense(AccJsonObject body)
{
    co_return toEntity(co_await m_api.createExpense(std::move(body)));
}

QCoro::Task<ExpenseEntity> AccPurchasesRepositoryImpl::updateExpense(qint64 id, AccJsonObject body)
{
    co_return toEntity(co_await m_api.updateExpense(id, std::move(body)));
}

QCoro::Task<> AccPurchasesRepositoryImpl::deleteExpense(qint64 id)
{
    return m_api.deleteExpense(id);
}

QCoro::Task<PostBatchEntity> AccPurchasesRepositoryImpl::postExpenses(QList<qint64> ids)
{
    co_return toEntity(co_await m_api.postExpenses(std::move(ids)));
}
