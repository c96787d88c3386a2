/*
 * Reads the fields of a ledger movement from its JSON and turns them into texts, numbers and
 * colours. Readers give a plain or optional value, formatters make display text of it, and callers
 * chain the two. One fixed list of types supplies labels, colours and filter choices; apart from
 * it no state is kept.
 */
#include "screens/modules/inventory/acc_movement_display.h"

#include "core/acc_json_coercion.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_localized_name.h"
#include "utils/acc_json_display.h"
#include "utils/acc_number_format.h"

#include <cmath>

namespace {

// Also the colour of inward quantities, as kOut is of outward ones, so a change here shows in both
// the type pills and the figures.
constexpr QRgb kIn = 0xFF10B981;
constexpr QRgb kOut = 0xFFDC2626;
constexpr QRgb kAdjust = 0xFFF59E0B;
constexpr QRgb kMovementOther = 0xFF6B7280;

// The match is exact, including case. The pointer leads into the static list, so callers may keep
// it.
const AccMovementType *typeOf(const std::optional<QString> &type)
{
    if (!type)
        return nullptr;
    for (const AccMovementType &known : accMovementTypes()) {
        if (known.value == *type)
            return &known;
    }
    return nullptr;
}

} // namespace

const QList<AccMovementType> &accMovementTypes()
{
    // Built on the first call and then shared. Its order is the order of the filter's choices. A
    // type with `offered` false keeps its label and colour in the rows.
    static const QList<AccMovementType> types = {
        {QStringLiteral("purchase"), QStringLiteral("movements.typePurchase"), kIn, true},
        {QStringLiteral("transfer_in"), QStringLiteral("movements.typeTransferIn"), kIn, true},
        {QStringLiteral("transfer_out"), QStringLiteral("movements.typeTransferOut"), kOut, true},
        {QStringLiteral("manufacturing"), QStringLiteral("movements.typeManufacturing"), kOut, true},
        {QStringLiteral("waste"), QStringLiteral("movements.typeWaste"), kOut, true},
        {QStringLiteral("sale_cogs"), QStringLiteral("movements.typeSaleCogs"), kOut, true},
        {QStringLiteral("count_adjust"), QStringLiteral("movements.typeCountAdjust"), kAdjust, true},
        {QStringLiteral("opening"), QStringLiteral("movements.typeOpening"), kIn, true},
        {QStringLiteral("purchase_return"), QStringLiteral("movements.typePurchaseReturn"), kOut, false},
    };
    return types;
}

QString accMovementTypeLabel(const std::optional<QString> &type)
{
    if (const AccMovementType *known = typeOf(type))
        return accT(known->labelKey);
    return type ? *type : accDash;
}

QRgb accMovementTypeColor(const std::optional<QString> &type)
{
    const AccMovementType *known = typeOf(type);
    return known ? known->color : kMovementOther;
}

std::optional<QString> accMovementTypeOf(const AccJsonObject &movement)
{
    const AccJson *type = accJsonFind(movement, "movement_type");
    // The kind is checked first because get<std::string>() throws on a value that is not a string.
    if (!type || !type->is_string())
        return std::nullopt;
    return QString::fromStdString(type->get<std::string>());
}

double accMovementQty(const AccJsonObject &movement)
{
    return asDouble(movement, "qty").value_or(0);
}

QString accMovementQtyText(double qty)
{
    // The sign is chosen before the digits are rounded, so -0.001 reads "−0".
    return (qty >= 0 ? QStringLiteral("+") : QString(accMinusSign)) + accFormatMagnitude(qty);
}

QRgb accMovementQtyColor(double qty)
{
    // Must use the same test as accMovementQtyText, or sign and colour would disagree at 0.
    return qty >= 0 ? kIn : kOut;
}

std::optional<double> accMovementUnitCost(const AccJsonObject &movement)
{
    return asDouble(movement, "unit_cost");
}

std::optional<double> accMovementLineValue(const AccJsonObject &movement)
{
    const std::optional<double> cost = accMovementUnitCost(movement);
    if (!cost || *cost <= 0)
        return std::nullopt;
    // The direction is dropped: -2.5 at a cost of 40 gives 100. A quantity of 0 gives 0, which
    // accMovementMoneyText shows as a dash.
    return std::abs(accMovementQty(movement)) * *cost;
}

QString accMovementMoneyText(std::optional<double> amount)
{
    // Compared before rounding, so 0.3 is not caught here and reads "0".
    if (!amount || *amount == 0)
        return accDash;
    return accFormatWholeAmount(*amount);
}

QString accMovementItemCode(const AccJsonObject &movement)
{
    const AccJsonObject *item = asMap(movement, "item");
    // A missing item and an item without a code end in the same dash.
    const std::optional<QString> sku = item ? asString(*item, "sku") : std::nullopt;
    return sku ? *sku : accDash;
}

QString accMovementItemName(const AccJsonObject &movement, AccLocale language)
{
    const AccJsonObject *item = asMap(movement, "item");
    return item ? AccLocalizedName::resolve(*item, language) : accDash;
}

QString accMovementWarehouseLabel(const AccJsonObject &movement, AccLocale language)
{
    const AccJsonObject *warehouse = asMap(movement, "warehouse");
    return warehouse ? accReferenceText(*warehouse, language) : accDash;
}

QString accMovementEntryNo(const AccJsonObject &movement)
{
    return asString(movement, "entry_no").value_or(accDash);
}
