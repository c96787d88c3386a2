#pragma once

#include "core/acc_json.h"

#include <QString>

#include <optional>

// How far a counted quantity may differ from the system quantity and still
// count as equal to it. Every page of a stock count (the lines, their notes
// and banner, the shortage, the totals, the printed sheet) uses this one
// tolerance: a variance between −0.0001 and 0.0001 inclusive is none.
inline constexpr double kAccStockCountVarianceTolerance = 0.0001;

// One line of a stock count while it is edited: one item of the count's
// warehouse, the quantity the service's books hold of it, the quantity the
// staff counted, and the purchase figures that value the difference (all in
// IQD). The stock count form keeps a list of these; its add-line dialog
// returns one. A line is never changed in place: an edit, a merge or new
// system quantities make a new line.
//
// The line itself is never sent: a save request holds toSaveJson() of each
// line, a shortage request toShortageJson() of each shortage line.
class AccStockCountLineDraft
{
public:
    AccStockCountLineDraft(qint64 itemId, QString sku, QString name, double systemQty, double countedQty,
                           std::optional<double> firstPurchasePrice = std::nullopt,
                           std::optional<double> lastPurchasePrice = std::nullopt,
                           std::optional<double> lastPurchaseQty = std::nullopt,
                           std::optional<double> avgPurchasePriceMonth = std::nullopt,
                           std::optional<double> unitValuation = std::nullopt, bool storedValuation = false);

    // A line of a stored count as the service returns it. The caller works
    // out the item's id, display name and code from the line's item; the
    // quantities come from "system_qty" and "counted_qty" (0 when absent or
    // unreadable) and the five figures from the object under "pricing"
    // (none each when absent or unreadable; all none when "pricing" is
    // missing or not an object). Numbers may come as texts ("12.5"). Its
    // unit valuation is the service's own (hasStoredValuation()).
    static AccStockCountLineDraft fromApiLine(const AccJsonObject &line, qint64 itemId, QString name, QString sku);

    qint64 itemId() const { return m_itemId; }
    // The item's code as shown; may be empty.
    const QString &sku() const { return m_sku; }
    // The item's name in the language of the moment the line was made.
    const QString &name() const { return m_name; }
    double systemQty() const { return m_systemQty; }
    double countedQty() const { return m_countedQty; }
    std::optional<double> firstPurchasePrice() const { return m_firstPurchasePrice; }
    std::optional<double> lastPurchasePrice() const { return m_lastPurchasePrice; }
    // Carried and merged, but neither shown nor sent.
    std::optional<double> lastPurchaseQty() const { return m_lastPurchaseQty; }
    std::optional<double> avgPurchasePriceMonth() const { return m_avgPurchasePriceMonth; }
    // The price per unit that values the line.
    std::optional<double> unitValuation() const { return m_unitValuation; }
    // The unit valuation is the one the service stored with the line: the
    // line keeps it, in its row, in the totals and when it is edited, rather
    // than pricing itself again from the purchase figures.
    bool hasStoredValuation() const { return m_storedValuation; }

    // Counted less system quantity.
    double variance() const { return m_countedQty - m_systemQty; }
    // The unit valuation (0 without one) times the variance, the counted and
    // the system quantity.
    double varianceValue() const;
    double countedValue() const;
    double systemValue() const;
    // More counted than the books hold, beyond the tolerance; less.
    bool isSurplus() const { return variance() > kAccStockCountVarianceTolerance; }
    bool isShortage() const { return variance() < -kAccStockCountVarianceTolerance; }

    // The same item counted a second time: this line (the one already in the
    // list) with `other` (the new entry). Keeps this line's item, code, name
    // and system quantity; adds the counted quantities; takes each of the
    // five figures from `other` when it has one, else keeps this line's (the
    // unit valuation together with whether it is a stored one).
    AccStockCountLineDraft mergedWith(const AccStockCountLineDraft &other) const;

    // The line in a save request: exactly "item_id" and "counted_qty".
    AccJsonObject toSaveJson() const;
    // The line in a shortage request to manufacturing, keys in this order:
    // "item_id", "sku", "name", "qty" (system less counted), "system_qty",
    // "counted_qty", and "unit_valuation" only when it is above 0.
    AccJsonObject toShortageJson() const;

    bool operator==(const AccStockCountLineDraft &other) const = default;

private:
    qint64 m_itemId;
    QString m_sku;
    QString m_name;
    double m_systemQty;
    double m_countedQty;
    std::optional<double> m_firstPurchasePrice;
    std::optional<double> m_lastPurchasePrice;
    std::optional<double> m_lastPurchaseQty;
    std::optional<double> m_avgPurchasePriceMonth;
    std::optional<double> m_unitValuation;
    bool m_storedValuation;
};
