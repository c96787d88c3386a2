#pragma once

#include "core/acc_json.h"

#include <QString>

#include <optional>

// One editable line of the stock documents that move stock item by item:
// transfers, manufacturing and waste issues, recipes. The add-line dialog
// returns one; the editors keep a list of them. A line is never changed in
// place: a changed line is a new record.
class AccStockLineDraft
{
public:
    AccStockLineDraft(qint64 itemId, QString sku, QString name, double qty,
                         std::optional<double> availableQty);

    // A line object of a stored document: the item id from "item_id", else the
    // "id" of its "item" object (0 when neither reads); the code from "sku",
    // else the item's "sku" (empty when neither); the name from "name", else
    // the item's "name", else "—"; the quantity from "qty" (0 when it does not
    // read). The quantity on hand is not part of a stored line: none.
    static AccStockLineDraft fromJson(const AccJson &line);

    qint64 itemId() const { return m_itemId; }
    // The item's code.
    const QString &sku() const { return m_sku; }
    // The item's name as shown.
    const QString &name() const { return m_name; }
    double qty() const { return m_qty; }
    // The quantity on hand in the source warehouse; none when not looked up.
    std::optional<double> availableQty() const { return m_availableQty; }

    // The line as the editors send it: "item_id", "qty", "sku", "name".
    AccJsonObject toJson() const;

    bool operator==(const AccStockLineDraft &other) const = default;

private:
    qint64 m_itemId;
    QString m_sku;
    QString m_name;
    double m_qty;
    std::optional<double> m_availableQty;
};
