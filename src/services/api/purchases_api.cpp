/*
 * Sends the requests for purchases, expenses and receipts and converts the JSON answers into
 * result types. The three resources share path, paging and batch-post helpers, while purchases add
 * reversal and item statistics calls. Filters are sent only when they hold text, and bodies come
 * from the caller except for batch posts and reversals, which are assembled here. The methods are
 * coroutines that take their arguments by value, because the arguments must survive suspension;
 * nothing is kept between calls but the client reference.
 */
#include "services/api/purchases_api.h"

#include "core/acc_api_client.h"
#include "core/acc_query.h"

#include <utility>

namespace {

// None of these paths ends in a slash, because withId and the "/post" style suffixes bring their
// own. They are built during static initialization, so other files' static initializers must not
// rely on them.
const QString kPurchases = QStringLiteral("/api/v1/accounting/purchases");
const QString kExpenses = QStringLiteral("/api/v1/accounting/expenses");
const QString kReceipts = QStringLiteral("/api/v1/accounting/receipts");

// Treats a missing text and an empty one alike. A true result also guarantees that the optional
// may be dereferenced, which the callers do right after it.
bool nonEmpty(const std::optional<QString> &text)
{
    return text && !text->isEmpty();
}

// withId(kExpenses, 7) gives "/api/v1/accounting/expenses/7". The id is not checked.
QString withId(const QString &resource, qint64 id)
{
    return resource + QLatin1Char('/') + QString::number(id);
}

// No page means no paging parameters at all; page 2 adds page=2 and per_page=50. The size is fixed
// here for purchases, expenses and receipts together.
void addPage(AccQuery &query, const std::optional<int> &page)
{
    if (page)
        query.add("page", *page).add("per_page", 50);
}

} // namespace

// Stores a reference, so the client has to stay alive as long as this object and its running
// requests.
PurchasesApi::PurchasesApi(AccApiClient &client)
    : m_client(client)
{
}

QCoro::Task<AccPurchasesListResult> PurchasesApi::listPurchases(std::optional<QString> from,
                                                                std::optional<QString> status,
                                                                std::optional<QString> to, std::optional<int> page)
{
    // Purchases build their own query instead of using listDocuments; a new filter meant for all
    // three lists has to be added in both places.
    AccQuery query;
    if (nonEmpty(status))
        query.add("status", *status);
    if (nonEmpty(from))
        query.add("from", *from);
    if (nonEmpty(to))
        query.add("to", *to);
    addPage(query, page);
    co_return AccPurchasesListResult::fromJson(co_await m_client.get(kPurchases + query.toString()));
}

QCoro::Task<AccPurchase> PurchasesApi::getPurchase(qint64 id)
{
    const AccJsonObject answer = co_await m_client.get(withId(kPurchases, id));
    // Returns the purchase alone, dropping the rest of the response.
    co_return AccPurchaseResponse::fromJson(answer).purchase;
}

QCoro::Task<AccPurchaseResponse> PurchasesApi::createPurchase(AccJsonObject body)
{
    // Hands back the whole response, whereas updatePurchase returns only the purchase inside it.
    co_return AccPurchaseResponse::fromJson(co_await m_client.post(kPurchases, std::move(body)));
}

QCoro::Task<AccPurchase> PurchasesApi::updatePurchase(qint64 id, AccJsonObject body)
{
    // The answer is kept in a local first, then unwrapped the same way as in getPurchase.
    const AccJsonObject answer = co_await m_client.patch(withId(kPurchases, id), std::move(body));
    co_return AccPurchaseResponse::fromJson(answer).purchase;
}

QCoro::Task<> PurchasesApi::deletePurchase(qint64 id)
{
    // The reply is not looked at; an exception from the request passes through to the awaiting
    // caller.
    co_await m_client.del(withId(kPurchases, id));
}

QCoro::Task<AccPostBatchResult> PurchasesApi::postPurchases(QList<qint64> ids)
{
    // The result is constructed directly from the raw answer, while the lists go through fromJson.
    co_return AccPostBatchResult(co_await postBatch(kPurchases, std::move(ids)));
}

QCoro::Task<AccPurchasesListResult> PurchasesApi::listPurchasesForReversal(std::optional<QString> from,
                                                                           std::optional<QString> search,
                                                                           std::optional<QString> to, QString scope)
{
    // This list has no status and no paging, but adds search and scope. An empty scope is left
    // out, like the optional filters.
    AccQuery query;
    if (nonEmpty(search))
        query.add("search", *search);
    if (nonEmpty(from))
        query.add("from", *from);
    if (nonEmpty(to))
        query.add("to", *to);
    if (!scope.isEmpty())
        query.add("scope", scope);
    const QString path = kPurchases + QStringLiteral("/for-reversal") + query.toString();
    co_return AccPurchasesListResult::fromJson(co_await m_client.get(path));
}

QCoro::Task<AccPurchaseItemStatsResult> PurchasesApi::getPurchaseItemStats(qint64 itemId,
                                                                           std::optional<qint64> warehouseId,
                                                                           std::optional<QString> asOfDate)
{
    AccQuery query;
    // The item is required and always sent. The warehouse is sent whenever it is given, even as 0,
    // while an empty date counts as not given.
    query.add("item_id", itemId);
    if (warehouseId)
        query.add("warehouse_id", *warehouseId);
    if (nonEmpty(asOfDate))
        query.add("as_of_date", *asOfDate);
    const QString path = kPurchases + QStringLiteral("/item-stats") + query.toString();
    co_return AccPurchaseItemStatsResult::fromJson(co_await m_client.get(path));
}

// Builds the body for both saving and posting a reversal; forPosting selects between two sets of
// rules. For a full return with two lines and an empty date, saving yields an empty reversal_date,
// is_full true and no lines, while posting yields is_full true and both lines but no date.
AccJsonObject PurchasesApi::reversalBody(bool forPosting, bool isFull,
                                         const std::optional<QList<AccJsonObject>> &lines,
                                         const std::optional<QString> &notes, const QString &reversalDate)
{
    AccJsonObject body;
    // Saving keeps the date even when it is empty; posting leaves an empty one out.
    if (!forPosting || !reversalDate.isEmpty())
        body.emplace("reversal_date", reversalDate.toStdString());
    // Empty notes are left out in both modes, so saving with cleared notes sends no notes key.
    if (nonEmpty(notes))
        body.emplace("notes", notes->toStdString());
    // Always sent, so the receiver never has to infer a full return from missing lines.
    body.emplace("is_full", isFull);
    // A saved full return has no lines; a posting sends whatever lines it was given.
    if (lines && (forPosting || !isFull)) {
        // A list that is given but empty is still sent as an empty array; only a missing one
        // leaves the key out.
        AccJson list = AccJson::array();
        for (const AccJsonObject &line : *lines)
            list.push_back(line);
        body.emplace("lines", std::move(list));
    }
    return body;
}

QCoro::Task<> PurchasesApi::savePurchaseReversalDraft(qint64 id, bool isFull,
                                                      std::optional<QList<AccJsonObject>> lines,
                                                      std::optional<QString> notes, QString reversalDate)
{
    const QString path = withId(kPurchases, id) + QStringLiteral("/reversal-draft");
    // PUT sends the reversal as built from this call's arguments alone; nothing from an earlier
    // save is merged in here. The reply is dropped.
    co_await m_client.put(path, reversalBody(false, isFull, lines, notes, reversalDate));
}

QCoro::Task<> PurchasesApi::deletePurchaseReversalDraft(qint64 id)
{
    // The suffix is what separates this from deletePurchase: without it, the path would name the
    // purchase itself.
    co_await m_client.del(withId(kPurchases, id) + QStringLiteral("/reversal-draft"));
}

QCoro::Task<AccPurchaseReverseResult> PurchasesApi::postPurchaseReversalDraft(qint64 id, bool isFull,
                                                                              std::optional<QList<AccJsonObject>> lines,
                                                                              std::optional<QString> notes,
                                                                              QString reversalDate)
{
    // Posting sends the full content again under ".../reversal-draft/post" and does not call
    // savePurchaseReversalDraft first. The caller must therefore pass the final lines, notes and
    // date here.
    const QString path = withId(kPurchases, id) + QStringLiteral("/reversal-draft/post");
    const AccJsonObject answer = co_await m_client.post(path, reversalBody(true, isFull, lines, notes, reversalDate));
    co_return AccPurchaseReverseResult::fromJson(answer);
}

QCoro::Task<AccJsonObject> PurchasesApi::listDocuments(QString resource, std::optional<QString> from,
                                                       std::optional<QString> status, std::optional<QString> to,
                                                       std::optional<int> page)
{
    // Common listing for expenses and receipts. It returns raw JSON so that each caller can read
    // it into its own list type.
    AccQuery query;
    if (nonEmpty(from))
        query.add("from", *from);
    if (nonEmpty(to))
        query.add("to", *to);
    if (nonEmpty(status))
        query.add("status", *status);
    addPage(query, page);
    co_return co_await m_client.get(resource + query.toString());
}

QCoro::Task<AccJsonObject> PurchasesApi::postBatch(QString resource, QList<qint64> ids)
{
    // Posts all ids in one request: for kReceipts and ids 3 and 8 the body {"ids": [3, 8]} goes to
    // ".../receipts/post". An empty list is not stopped here and is sent as an empty array.
    AccJson list = AccJson::array();
    for (const qint64 id : ids)
        list.push_back(id);
    AccJsonObject body;
    body.emplace("ids", std::move(list));
    co_return co_await m_client.post(resource + QStringLiteral("/post"), std::move(body));
}

QCoro::Task<AccExpensesListResult> PurchasesApi::listExpenses(std::optional<QString> from,
                                                              std::optional<QString> status,
                                                              std::optional<QString> to, std::optional<int> page)
{
    // All filter rules live in listDocuments; this adds only the path and the result type.
    co_return AccExpensesListResult::fromJson(co_await listDocuments(kExpenses, from, status, to, page));
}

QCoro::Task<AccExpenseResponse> PurchasesApi::createExpense(AccJsonObject body)
{
    // Built by constructor from the answer, not by fromJson as the purchase responses are.
    co_return AccExpenseResponse(co_await m_client.post(kExpenses, std::move(body)));
}

QCoro::Task<AccExpenseResponse> PurchasesApi::updateExpense(qint64 id, AccJsonObject body)
{
    // The expense to change is named by the path, and the body is forwarded as it came.
    co_return AccExpenseResponse(co_await m_client.patch(withId(kExpenses, id), std::move(body)));
}

QCoro::Task<> PurchasesApi::deleteExpense(qint64 id)
{
    co_await m_client.del(withId(kExpenses, id));
}

QCoro::Task<AccPostBatchResult> PurchasesApi::postExpenses(QList<qint64> ids)
{
    // The ids are moved along since this coroutine has no further use for them.
    co_return AccPostBatchResult(co_await postBatch(kExpenses, std::move(ids)));
}

QCoro::Task<AccReceiptsListResult> PurchasesApi::listReceipts(std::optional<QString> from,
                                                              std::optional<QString> status,
                                                              std::optional<QString> to, std::optional<int> page)
{
    // from, status and to share one type, so their order must match listDocuments; a swap would
    // compile.
    co_return AccReceiptsListResult::fromJson(co_await listDocuments(kReceipts, from, status, to, page));
}

QCoro::Task<AccReceiptResponse> PurchasesApi::createReceipt(AccJsonObject body)
{
    // Returns the full response, as createExpense does, without unwrapping a record.
    co_return AccReceiptResponse(co_await m_client.post(kReceipts, std::move(body)));
}

QCoro::Task<AccReceiptResponse> PurchasesApi::updateReceipt(qint64 id, AccJsonObject body)
{
    co_return AccReceiptResponse(co_await m_client.patch(withId(kReceipts, id), std::move(body)));
}

QCoro::Task<> PurchasesApi::deleteReceipt(qint64 id)
{
    // Completes once the request is done and carries no value.
    co_await m_client.del(withId(kReceipts, id));
}

QCoro::Task<AccPostBatchResult> PurchasesApi::postReceipts(QList<qint64> ids)
{
    // Same batch path as for purchases and expenses, so a change in postBatch affects all three.
    co_return AccPostBatchResult(co_await postBatch(kReceipts, std::move(ids)));
}
