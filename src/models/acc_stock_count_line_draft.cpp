/*
 * Builds the lines of a stock count under edit, values them and writes them as request objects. A
 * line comes from a stored answer or straight from the constructor, and merging two lines yields a
 * third, leaving both as they were. The value methods share one unit valuation, with a missing one
 * taken as 0.
 */
#include "models/acc_stock_count_line_draft.h"

#include "core/acc_json_coercion.h"

#include <utility>

AccStockCountLineDraft::AccStockCountLineDraft(qint64 itemId, QString sku, QString name, double systemQty,
                                               double countedQty, std::optional<double> firstPurchasePrice,
                                               std::optional<double> lastPurchasePrice,
                                               std::optional<double> lastPurchaseQty,
                                               std::optional<double> avgPurchasePriceMonth,
                                               std::optional<double> unitValuation, bool storedValuation)
    : m_itemId(itemId)
    , m_sku(std::move(sku))
    , m_name(std::move(name))
    , m_systemQty(systemQty)
    , m_countedQty(countedQty)
    , m_firstPurchasePrice(firstPurchasePrice)
    , m_lastPurchasePrice(lastPurchasePrice)
    , m_lastPurchaseQty(lastPurchaseQty)
    , m_avgPurchasePriceMonth(avgPurchasePriceMonth)
    , m_unitValuation(unitValuation)
    , m_storedValuation(storedValuation)
{
}

AccStockCountLineDraft AccStockCountLineDraft::fromApiLine(const AccJsonObject &line, qint64 itemId, QString name,
                                                           QString sku)
{
    const AccJsonObject *pricing = asMap(line, "pricing");
    // The null test on the pointer lets a line without pricing yield none for each figure instead
    // of dereferencing null.
    const auto figure = [pricing](std::string_view key) {
        return pricing ? asDouble(*pricing, key) : std::nullopt;
    };
    // The closing true marks the valuation as stored even when none could be read.
    return AccStockCountLineDraft(itemId, std::move(sku), std::move(name), asDouble(line, "system_qty").value_or(0),
                                  asDouble(line, "counted_qty").value_or(0), figure("first_purchase_price"),
                                  figure("last_purchase_price"), figure("last_purchase_qty"),
                                  figure("avg_purchase_price_month"), figure("unit_valuation"), true);
}

double AccStockCountLineDraft::varianceValue() const
{
    // Negative for a shortage: 10 in the system, 7 counted and a valuation of 500 give 500 × -3 =
    // -1500.
    return m_unitValuation.value_or(0) * variance();
}

double AccStockCountLineDraft::countedValue() const
{
    return m_unitValuation.value_or(0) * m_countedQty;
}

double AccStockCountLineDraft::systemValue() const
{
    return m_unitValuation.value_or(0) * m_systemQty;
}

// The item ids are not compared here, so the caller must pass a line of the same item.
AccStockCountLineDraft AccStockCountLineDraft::mergedWith(const AccStockCountLineDraft &other) const
{
    const auto newer = [](std::optional<double> theirs, std::optional<double> ours) { return theirs ? theirs : ours; };
    // Only the counted quantities add up: a system quantity of 10 with counts of 4 and then 3
    // gives 7 counted against 10, not against 20. The stored flag follows whichever line supplied
    // the valuation, so a price never carries the other line's origin.
    return AccStockCountLineDraft(m_itemId, m_sku, m_name, m_systemQty, m_countedQty + other.m_countedQty,
                                  newer(other.m_firstPurchasePrice, m_firstPurchasePrice),
                                  newer(other.m_lastPurchasePrice, m_lastPurchasePrice),
                                  newer(other.m_lastPurchaseQty, m_lastPurchaseQty),
                                  newer(other.m_avgPurchasePriceMonth, m_avgPurchasePriceMonth),
                                  newer(other.m_unitValuation, m_unitValuation),
                                  other.m_unitValuation ? other.m_storedValuation : m_storedValuation);
}

AccJsonObject AccStockCountLineDraft::toSaveJson() const
{
    AccJsonObject object;
    object.emplace("item_id", m_itemId);
    object.emplace("counted_qty", m_countedQty);
    return object;
}

AccJsonObject AccStockCountLineDraft::toShortageJson() const
{
    AccJsonObject object;
    object.emplace("item_id", m_itemId);
    object.emplace("sku", m_sku.toStdString());
    object.emplace("name", m_name.toStdString());
    // The variance with its sign turned, so a shortage is sent as a positive quantity: 10 less 7
    // gives 3. A surplus line would give a negative one.
    object.emplace("qty", m_systemQty - m_countedQty);
    object.emplace("system_qty", m_systemQty);
    object.emplace("counted_qty", m_countedQty);
    // The first test guards the dereference; the second keeps a price of 0 or less out of the
    // request.
    if (m_unitValuation && *m_unitValuation > 0)
        object.emplace("unit_valuation", *m_unitValuation);
    return object;
}
