#pragma once

#include <QString>

#include <optional>

// One line of a purchase invoice being edited, exchanged between the invoice
// form and its add-item dialog. It is built once and never changed: editing a
// line replaces it with a new record. Its cost is held in IQD whatever the
// invoice's currency, so the line keeps its value when the currency or the
// rate changes.
//
// `isGift` and the three purchase figures are never sent to the service; they
// only let the add-item dialog reopen the line as it was entered. Lines read
// from a stored invoice have `isGift` false and no figures.
class AccPurchaseLineDraft
{
public:
    AccPurchaseLineDraft(qint64 itemId, QString sku, QString name, double qty, double unitCostIqd,
                         QString unitLabel, bool isGift = false,
                         std::optional<double> lastPurchasePrice = std::nullopt,
                         std::optional<double> avgPurchasePrice = std::nullopt,
                         std::optional<double> lastPurchaseQty = std::nullopt);

    qint64 itemId() const { return m_itemId; }
    // The item's code ("" when it has none).
    const QString &sku() const { return m_sku; }
    // The item's name in the language that was current when the line was made.
    const QString &name() const { return m_name; }
    double qty() const { return m_qty; }
    // The cost of one unit, in IQD.
    double unitCostIqd() const { return m_unitCostIqd; }
    // The label of the item's unit ("KG — Kilogram").
    const QString &unitLabel() const { return m_unitLabel; }
    // Entered as a gift (its cost is 0).
    bool isGift() const { return m_isGift; }
    // The item's purchase figures as the add-item dialog had them.
    std::optional<double> lastPurchasePrice() const { return m_lastPurchasePrice; }
    std::optional<double> avgPurchasePrice() const { return m_avgPurchasePrice; }
    std::optional<double> lastPurchaseQty() const { return m_lastPurchaseQty; }

    // qty × unit cost, in IQD.
    double totalIqd() const { return m_qty * m_unitCostIqd; }

    bool operator==(const AccPurchaseLineDraft &other) const = default;

private:
    qint64 m_itemId;
    QString m_sku;
    QString m_name;
    double m_qty;
    double m_unitCostIqd;
    QString m_unitLabel;
    bool m_isGift;
    std::optional<double> m_lastPurchasePrice;
    std::optional<double> m_avgPurchasePrice;
    std::optional<double> m_lastPurchaseQty;
};
