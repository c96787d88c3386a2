#pragma once

#include "core/acc_json.h"

#include <QString>

#include <optional>

// One item of a stock issue (manufacturing, waste): what leaves the
// warehouse. Never changed in place: a changed line is a new record.
//
// A line typed in the form has no system or counted quantity; a line read
// from a stored draft keeps what the service sent (a draft made from a stock
// count's shortage carries both), and an edited line keeps those of the line
// it replaces.
//
// A valuation the form read itself (the month's average of the item, for a
// line the service sent without one or a line typed in) is an estimate until
// a save stores it: shown and printed as one.
//
// A waste line also carries what the warehouse holds of its item, as the line
// dialog or the last stock read gave it.
class AccStockIssueLineDraft
{
public:
    AccStockIssueLineDraft(qint64 itemId, QString sku, QString name, double qty,
                           std::optional<double> systemQty = std::nullopt,
                           std::optional<double> countedQty = std::nullopt,
                           std::optional<double> unitValuation = std::nullopt, bool valuationEstimated = false,
                           std::optional<double> availableQty = std::nullopt);

    qint64 itemId() const { return m_itemId; }
    const QString &sku() const { return m_sku; }
    const QString &name() const { return m_name; }
    double qty() const { return m_qty; }
    std::optional<double> systemQty() const { return m_systemQty; }
    std::optional<double> countedQty() const { return m_countedQty; }
    // The value of one unit in IQD; none when not known.
    std::optional<double> unitValuation() const { return m_unitValuation; }
    // The valuation counts only above 0.
    bool hasValuation() const { return m_unitValuation && *m_unitValuation > 0; }
    // The valuation was read by the form, not stored with the draft.
    bool valuationEstimated() const { return m_valuationEstimated && hasValuation(); }
    // qty x the valuation (none counts 0).
    double lineValue() const { return m_qty * m_unitValuation.value_or(0); }

    // The quantity on hand of the item; none when not looked up.
    std::optional<double> availableQty() const { return m_availableQty; }
    // A copy with `available` as its quantity on hand.
    AccStockIssueLineDraft withAvailable(std::optional<double> available) const;
    // A copy with `valuation` as its unit valuation, an estimate or not.
    AccStockIssueLineDraft withValuation(std::optional<double> valuation, bool estimated) const;

    // The line as the service takes it: "item_id", "sku", "name", "qty";
    // "system_qty" and "counted_qty" when set; "unit_valuation" when above 0.
    AccJsonObject toPayload() const;

    bool operator==(const AccStockIssueLineDraft &other) const = default;

private:
    qint64 m_itemId;
    QString m_sku;
    QString m_name;
    double m_qty;
    std::optional<double> m_systemQty;
    std::optional<double> m_countedQty;
    std::optional<double> m_unitValuation;
    bool m_valuationEstimated = false;
    std::optional<double> m_availableQty;
};
