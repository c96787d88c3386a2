/*
 * Makes stock issue lines, derives changed ones and writes them for the service. The with-methods
 * change a copy and return it, so a caller must keep the result. Optional figures that are not set
 * are left out of the payload rather than sent as null.
 */
#include "models/acc_stock_issue_line_draft.h"

#include <utility>

AccStockIssueLineDraft::AccStockIssueLineDraft(qint64 itemId, QString sku, QString name, double qty,
                                               std::optional<double> systemQty, std::optional<double> countedQty,
                                               std::optional<double> unitValuation, bool valuationEstimated,
                                               std::optional<double> availableQty)
    : m_itemId(itemId), m_sku(std::move(sku)), m_name(std::move(name)), m_qty(qty), m_systemQty(systemQty),
      m_countedQty(countedQty), m_unitValuation(unitValuation), m_valuationEstimated(valuationEstimated),
      m_availableQty(availableQty)
{
}

// Passing none with the estimate flag set is harmless: valuationEstimated() also asks for a
// valuation above 0 and so answers false.
AccStockIssueLineDraft AccStockIssueLineDraft::withValuation(std::optional<double> valuation, bool estimated) const
{
    AccStockIssueLineDraft copy = *this;
    copy.m_unitValuation = valuation;
    copy.m_valuationEstimated = estimated;
    return copy;
}

AccStockIssueLineDraft AccStockIssueLineDraft::withAvailable(std::optional<double> available) const
{
    AccStockIssueLineDraft copy = *this;
    copy.m_availableQty = available;
    return copy;
}

AccJsonObject AccStockIssueLineDraft::toPayload() const
{
    AccJsonObject payload;
    payload.emplace("item_id", m_itemId);
    payload.emplace("sku", m_sku.toStdString());
    payload.emplace("name", m_name.toStdString());
    payload.emplace("qty", m_qty);
    // This tests presence, not value, so a quantity of 0 is still sent.
    if (m_systemQty)
        payload.emplace("system_qty", *m_systemQty);
    if (m_countedQty)
        payload.emplace("counted_qty", *m_countedQty);
    // A true answer also means the optional holds a value, which makes the dereference valid.
    if (hasValuation())
        payload.emplace("unit_valuation", *m_unitValuation);
    return payload;
}
