#pragma once

#include "core/acc_json.h"
#include "l10n/acc_locale.h"

#include <QList>
#include <QRgb>
#include <QString>

#include <optional>

// How a line of the stock ledger reads, shared by the movements page and its
// detail dialog. Every function takes the movement's JSON object as the
// service sent it and copes with any key missing or of the wrong kind.

// The movement types the ledger knows, with their label key and colour. The
// colour belongs to the type, not to the sign of the quantity: a count
// adjustment is amber whether it adds stock or removes it.
struct AccMovementType
{
    QString value;
    QString labelKey;
    QRgb color;
    // Offered in the type filter.
    bool offered;
};
const QList<AccMovementType> &accMovementTypes();

// The label of a type value: its label for a known type, the value itself for
// another, "—" for none.
QString accMovementTypeLabel(const std::optional<QString> &type);
// A known type's colour; grey for any other value.
QRgb accMovementTypeColor(const std::optional<QString> &type);
// "movement_type" when it is text.
std::optional<QString> accMovementTypeOf(const AccJsonObject &movement);

// "qty" as a number, 0 when missing; the movement is inward from 0 up.
double accMovementQty(const AccJsonObject &movement);
// "+" or "−" (U+2212) and the magnitude as "#,##0.##": "−2.5", "+0".
QString accMovementQtyText(double qty);
// Green for inward, red for outward.
QRgb accMovementQtyColor(double qty);
// "unit_cost" as a number, or none.
std::optional<double> accMovementUnitCost(const AccJsonObject &movement);
// The magnitude of the quantity times the unit cost, when the cost is above 0.
std::optional<double> accMovementLineValue(const AccJsonObject &movement);
// "#,##0" with English digits (to the nearest whole unit); "—" for none or 0.
QString accMovementMoneyText(std::optional<double> amount);

// "sku" of the movement's "item" as text, or "—".
QString accMovementItemCode(const AccJsonObject &movement);
// The item's name in `language`, or "—" without an item object.
QString accMovementItemName(const AccJsonObject &movement, AccLocale language);
// "CODE — name" in `language`, the name alone when the trimmed code is blank,
// "—" without a warehouse object.
QString accMovementWarehouseLabel(const AccJsonObject &movement, AccLocale language);
// "entry_no" as text, or "—".
QString accMovementEntryNo(const AccJsonObject &movement);
