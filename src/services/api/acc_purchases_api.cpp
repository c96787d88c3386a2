/*
 * Turns calls about purchases, their returns, expenses and receipts into requests to the
 * accounting service and reads the answers into result types. Single documents are created,
 * changed and removed through one AccCollection per kind, while batch posting, item figures and
 * return drafts build a path with accEndpoint and use m_client directly. List filters are gathered
 * in an AccQuery before the request is made. The two return writes share reversalBody, whose flag
 * decides which fields go out.
 */
#include "services/api/acc_purchases_api.h"

#include "core/acc_api_client.h"
#include "core/acc_query.h"
#include "services/api/acc_endpoint.h"

#include <utility>

namespace {

// The has-value test comes first because reading a missing optional is undefined. A text of blanks
// alone counts as non-empty.
bool nonEmpty(const std::optional<QString> &text)
{
    return text && !text->isEmpty();
}

// Page and page size travel as a pair: page 3 gives page=3 and per_page=50, and no page gives
// neither. The number has no range check here, so the caller must pass a page the service accepts.
void addPage(AccQuery &query, const std::optional<int> &page)
{
    if (page)
        query.add("page", *page).add("per_page", 50);
}

} // namespace

// Keeps a reference to the client and hands the same client to the three collections, so it must
// outlive this object.
PurchasesApi::PurchasesApi(AccApiClient &client)
    : m_client(client),
      m_purchases(client, "purchases"),
      m_expenses(client, "expenses"),
      m_receipts(client, "receipts")
{
}

// ---- purchase invoices ---------------------------------------------------------

QCoro::Task<AccPurchasesListResult> PurchasesApi::listPurchases(AccDocumentsQuery list)
{
    AccQuery query;
    // An empty status or date adds no pair at all, so the service sees no filter instead of an
    // empty one.
    accAddIfNotEmpty(query, QStringLiteral("status"), list.status);
    accAddIfNotEmpty(query, QStringLiteral("from"), list.from);
    accAddIfNotEmpty(query, QStringLiteral("to"), list.to);
    addPage(query, list.page);
    return m_purchases.list<AccPurchasesListResult>(query);
}

QCoro::Task<AccPurchase> PurchasesApi::getPurchase(qint64 id)
{
    // The purchase sits inside a response, so the raw answer is awaited, read as a whole, and then
    // only its purchase member is passed on. createPurchase differs: its caller gets the whole
    // response.
    const AccJsonObject answer = co_await m_purchases.getOne(id);
    co_return AccPurchaseResponse::fromJson(answer).purchase;
}

QCoro::Task<AccPurchaseResponse> PurchasesApi::createPurchase(AccJsonObject body)
{
    return m_purchases.create<AccPurchaseResponse>(std::move(body));
}

QCoro::Task<AccPurchase> PurchasesApi::updatePurchase(qint64 id, AccJsonObject body)
{
    // change gives back raw JSON, which is unwrapped as in getPurchase.
    const AccJsonObject answer = co_await m_purchases.change(id, std::move(body));
    co_return AccPurchaseResponse::fromJson(answer).purchase;
}

QCoro::Task<> PurchasesApi::deletePurchase(qint64 id)
{
    return m_purchases.remove(id);
}

QCoro::Task<AccPostBatchResult> PurchasesApi::postPurchases(QList<qint64> ids)
{
    // One request carries the whole batch. An empty list isn't stopped here and still leads to a
    // request.
    return accReadAs<AccPostBatchResult>(m_client.post(accEndpoint("purchases/post"), accIdsBody(ids)));
}

QCoro::Task<AccPurchaseItemStatsResult> PurchasesApi::getPurchaseItemStats(AccPurchaseItemStatsQuery stats)
{
    AccQuery query;
    // item_id is added without a condition, since the figures are asked for one item; the
    // warehouse and the date are optional.
    query.add("item_id", stats.itemId);
    accAddIfGiven(query, QStringLiteral("warehouse_id"), stats.warehouseId);
    accAddIfNotEmpty(query, QStringLiteral("as_of_date"), stats.asOfDate);
    const QString path = accEndpoint("purchases/item-stats") + query.toString();
    return accReadAs<AccPurchaseItemStatsResult>(m_client.get(path));
}

// ---- purchase returns ----------------------------------------------------------

QCoro::Task<AccPurchasesListResult> PurchasesApi::listPurchasesForReversal(AccPurchasesForReversalQuery reversal)
{
    // The answer has the same list type as listPurchases, but no status or page can be given here.
    AccQuery query;
    accAddIfNotEmpty(query, QStringLiteral("search"), reversal.search);
    accAddIfNotEmpty(query, QStringLiteral("from"), reversal.from);
    accAddIfNotEmpty(query, QStringLiteral("to"), reversal.to);
    accAddIfNotEmpty(query, QStringLiteral("scope"), reversal.scope);
    const QString path = accEndpoint("purchases/for-reversal") + query.toString();
    return accReadAs<AccPurchasesListResult>(m_client.get(path));
}

// Builds the JSON for both writes of a return. Take a full return with two lines and an empty
// date: saving gives an empty reversal_date and is_full true without lines, while posting gives
// is_full true and both lines without a date. It's static and reads no member, so it can be called
// without a PurchasesApi object.
AccJsonObject PurchasesApi::reversalBody(bool forPosting, const AccPurchaseReversal &reversal)
{
    AccJsonObject body;
    // Saving keeps the date even when it is empty; posting leaves an empty one out.
    if (!forPosting || !reversal.reversalDate.isEmpty())
        body.emplace("reversal_date", reversal.reversalDate.toStdString());
    // Notes follow one rule for saving and posting: missing or empty leaves the key out.
    if (nonEmpty(reversal.notes))
        body.emplace("notes", reversal.notes->toStdString());
    body.emplace("is_full", reversal.isFull);
    // A saved full return has no lines; a posting sends whatever lines it was given.
    if (reversal.lines && (forPosting || !reversal.isFull)) {
        // Starting from an explicit array means that a given but empty list still goes out as an
        // empty array, which differs from having no "lines" key.
        AccJson list = AccJson::array();
        for (const AccJsonObject &line : *reversal.lines)
            list.push_back(line);
        body.emplace("lines", std::move(list));
    }
    return body;
}

QCoro::Task<> PurchasesApi::savePurchaseReversalDraft(qint64 id, AccPurchaseReversal reversal)
{
    // The flag false picks the saving rules. The content of the service's answer is dropped, so
    // the caller learns only that the call finished or failed.
    AccJsonObject body = reversalBody(false, reversal);
    return accIgnoreAnswer(m_client.put(accEndpoint("purchases", id, "reversal-draft"), std::move(body)));
}

QCoro::Task<> PurchasesApi::deletePurchaseReversalDraft(qint64 id)
{
    return accIgnoreAnswer(m_client.del(accEndpoint("purchases", id, "reversal-draft")));
}

QCoro::Task<AccPurchaseReverseResult> PurchasesApi::postPurchaseReversalDraft(qint64 id, AccPurchaseReversal reversal)
{
    // The posting carries the return's content itself. What is passed here goes out, even if it
    // differs from the draft saved earlier.
    AccJsonObject body = reversalBody(true, reversal);
    return accReadAs<AccPurchaseReverseResult>(
        m_client.post(accEndpoint("purchases", id, "reversal-draft/post"), std::move(body)));
}

// ---- expenses and receipts -----------------------------------------------------

QCoro::Task<AccJsonObject> PurchasesApi::listDocuments(const AccCollection &collection, const AccDocumentsQuery &list)
{
    // Shared by expenses and receipts, with the collection choosing between them. It hands back
    // raw JSON, and listExpenses and listReceipts each read that into their own type.
    AccQuery query;
    accAddIfNotEmpty(query, QStringLiteral("from"), list.from);
    accAddIfNotEmpty(query, QStringLiteral("to"), list.to);
    accAddIfNotEmpty(query, QStringLiteral("status"), list.status);
    addPage(query, list.page);
    return collection.getAll(query);
}

QCoro::Task<AccExpensesListResult> PurchasesApi::listExpenses(AccDocumentsQuery query)
{
    return accReadAs<AccExpensesListResult>(listDocuments(m_expenses, query));
}

QCoro::Task<AccExpenseResponse> PurchasesApi::createExpense(AccJsonObject body)
{
    return m_expenses.create<AccExpenseResponse>(std::move(body));
}

QCoro::Task<AccExpenseResponse> PurchasesApi::updateExpense(qint64 id, AccJsonObject body)
{
    // Unlike updatePurchase, this gives the caller the whole response and not just the document in
    // it.
    return m_expenses.update<AccExpenseResponse>(id, std::move(body));
}

QCoro::Task<> PurchasesApi::deleteExpense(qint64 id)
{
    return m_expenses.remove(id);
}

QCoro::Task<AccPostBatchResult> PurchasesApi::postExpenses(QList<qint64> ids)
{
    return accReadAs<AccPostBatchResult>(m_client.post(accEndpoint("expenses/post"), accIdsBody(ids)));
}

QCoro::Task<AccReceiptsListResult> PurchasesApi::listReceipts(AccDocumentsQuery query)
{
    return accReadAs<AccReceiptsListResult>(listDocuments(m_receipts, query));
}

QCoro::Task<AccReceiptResponse> PurchasesApi::createReceipt(AccJsonObject body)
{
    return m_receipts.create<AccReceiptResponse>(std::move(body));
}

QCoro::Task<AccReceiptResponse> PurchasesApi::updateReceipt(qint64 id, AccJsonObject body)
{
    return m_receipts.update<AccReceiptResponse>(id, std::move(body));
}

QCoro::Task<> PurchasesApi::deleteReceipt(qint64 id)
{
    return m_receipts.remove(id);
}

QCoro::Task<AccPostBatchResult> PurchasesApi::postReceipts(QList<qint64> ids)
{
    // The body has the same shape as in the other two batch posts, so the path alone says what
    // kind of document the ids stand for. Ids of expenses or purchases must not be passed here.
    return accReadAs<AccPostBatchResult>(m_client.post(accEndpoint("receipts/post"), accIdsBody(ids)));
}
