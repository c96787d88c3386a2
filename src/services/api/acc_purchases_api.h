#pragma once

#include "core/acc_json.h"
#include "models/acc_expense.h"
#include "models/acc_post_batch_result.h"
#include "models/acc_purchase.h"
#include "models/acc_queries.h"
#include "models/acc_receipt.h"
#include "services/api/acc_collection.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

class AccApiClient;

// Purchase invoices, purchase returns (the return draft kept on a purchase),
// expenses and cash receipts.
//
// Optional texts are sent only when given and not empty (nothing is trimmed);
// every query value goes through the one query encoder. Failures are those of
// AccApiClient, unchanged.
class PurchasesApi
{
public:
    explicit PurchasesApi(AccApiClient &client);

    // GET purchases?status&from&to&page&per_page=50 ("page" and "per_page" only with a page).
    QCoro::Task<AccPurchasesListResult> listPurchases(AccDocumentsQuery query = {});
    QCoro::Task<AccPurchase> getPurchase(qint64 id);
    QCoro::Task<AccPurchaseResponse> createPurchase(AccJsonObject body);
    QCoro::Task<AccPurchase> updatePurchase(qint64 id, AccJsonObject body);
    QCoro::Task<> deletePurchase(qint64 id);
    // {"ids": [...]} in the caller's order.
    QCoro::Task<AccPostBatchResult> postPurchases(QList<qint64> ids);

    // GET purchases/for-reversal?search&from&to&scope (no scope when empty).
    QCoro::Task<AccPurchasesListResult> listPurchasesForReversal(AccPurchasesForReversalQuery query);
    // GET purchases/item-stats?item_id&warehouse_id&as_of_date.
    QCoro::Task<AccPurchaseItemStatsResult> getPurchaseItemStats(AccPurchaseItemStatsQuery query);

    // PUT purchases/{id}/reversal-draft. A full return sends no "lines".
    QCoro::Task<> savePurchaseReversalDraft(qint64 id, AccPurchaseReversal reversal);
    QCoro::Task<> deletePurchaseReversalDraft(qint64 id);
    // POST purchases/{id}/reversal-draft/post. An empty return date is left
    // out; given lines are sent, also for a full return.
    QCoro::Task<AccPurchaseReverseResult> postPurchaseReversalDraft(qint64 id, AccPurchaseReversal reversal);

    // GET expenses?from&to&status&page&per_page=50.
    QCoro::Task<AccExpensesListResult> listExpenses(AccDocumentsQuery query = {});
    QCoro::Task<AccExpenseResponse> createExpense(AccJsonObject body);
    QCoro::Task<AccExpenseResponse> updateExpense(qint64 id, AccJsonObject body);
    QCoro::Task<> deleteExpense(qint64 id);
    QCoro::Task<AccPostBatchResult> postExpenses(QList<qint64> ids);

    // GET receipts?from&to&status&page&per_page=50.
    QCoro::Task<AccReceiptsListResult> listReceipts(AccDocumentsQuery query = {});
    QCoro::Task<AccReceiptResponse> createReceipt(AccJsonObject body);
    QCoro::Task<AccReceiptResponse> updateReceipt(qint64 id, AccJsonObject body);
    QCoro::Task<> deleteReceipt(qint64 id);
    QCoro::Task<AccPostBatchResult> postReceipts(QList<qint64> ids);

    // The body a return's save (kept as the invoice's draft) or post sends.
    static AccJsonObject reversalBody(bool forPosting, const AccPurchaseReversal &reversal);

private:
    // GET <collection>?from&to&status&page&per_page=50
    QCoro::Task<AccJsonObject> listDocuments(const AccCollection &collection, const AccDocumentsQuery &query);

    AccApiClient &m_client;
    AccCollection m_purchases;
    AccCollection m_expenses;
    AccCollection m_receipts;
};
