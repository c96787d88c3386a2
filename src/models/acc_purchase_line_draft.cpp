/*
 * Builds an invoice line from its finished values; the line's total is worked out on request from
 * the stored quantity and cost.
 */
#include "models/acc_purchase_line_draft.h"

#include <utility>

// Values are stored unchecked: isGift does not zero the cost, so the caller must pass 0 for a
// gift.
AccPurchaseLineDraft::AccPurchaseLineDraft(qint64 itemId, QString sku, QString name, double qty,
                                           double unitCostIqd, QString unitLabel, bool isGift,
                                           std::optional<double> lastPurchasePrice,
                                           std::optional<double> avgPurchasePrice,
                                           std::optional<double> lastPurchaseQty)
    : m_itemId(itemId)
    , m_sku(std::move(sku))
    , m_name(std::move(name))
    , m_qty(qty)
    , m_unitCostIqd(unitCostIqd)
    , m_unitLabel(std::move(unitLabel))
    , m_isGift(isGift)
    , m_lastPurchasePrice(lastPurchasePrice)
    , m_avgPurchasePrice(avgPurchasePrice)
    , m_lastPurchaseQty(lastPurchaseQty)
{
}
