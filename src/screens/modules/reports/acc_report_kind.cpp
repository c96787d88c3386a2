/*
 * Holds the fixed table that ties each report kind to its slug, label key and glyph, and looks up
 * one entry by its kind. The list is built once, on the first call of accReportKinds, and later
 * calls return a reference to that same list. accReportKindInfo uses the enum value as an index
 * into it, and the slug helper of the header goes through that lookup.
 */
#include "screens/modules/reports/acc_report_kind.h"

#include "theme/acc_icons.h"

namespace {

// Glyphs of the menu that no other screen shows.
constexpr char16_t kCelebration = 0xea65;
constexpr char16_t kHandshake = 0xebcb;
constexpr char16_t kCategory = 0xe574;
constexpr char16_t kCallReceived = 0xe0b5; // an incoming arrow

} // namespace

const QList<AccReportKindInfo> &accReportKinds()
{
    // The entries must keep the order of the enum, because the lookup goes by position and does
    // not compare the kind field. A new kind needs the same place in both.
    static const QList<AccReportKindInfo> kinds = {
        {AccReportKind::daily, QStringLiteral("daily"), QStringLiteral("reports.typeDaily"), AccIcons::calendarToday},
        {AccReportKind::sales, QStringLiteral("sales"), QStringLiteral("reports.typeSales"), AccIcons::pointOfSale},
        {AccReportKind::items, QStringLiteral("item-sales"), QStringLiteral("reports.typeItems"),
         AccIcons::restaurantMenu},
        {AccReportKind::purchases, QStringLiteral("purchases"), QStringLiteral("reports.typePurchases"),
         AccIcons::shoppingCart},
        {AccReportKind::materialQty, QStringLiteral("material-quantities"), QStringLiteral("reports.typeMaterialQty"),
         AccIcons::inventory2},
        {AccReportKind::cash, QStringLiteral("cash"), QStringLiteral("reports.typeCash"),
         AccIcons::accountBalanceWallet},
        {AccReportKind::hospitality, QStringLiteral("hospitality"), QStringLiteral("reports.typeHospitality"),
         kCelebration},
        {AccReportKind::debt, QStringLiteral("debt"), QStringLiteral("reports.typeDebt"), kHandshake},
        {AccReportKind::waste, QStringLiteral("waste"), QStringLiteral("reports.typeWaste"), AccIcons::deleteBin},
        {AccReportKind::expensesByType, QStringLiteral("expenses-by-type"), QStringLiteral("reports.typeExpensesByType"),
         kCategory},
        {AccReportKind::receiptsByType, QStringLiteral("receipts-by-type"), QStringLiteral("reports.typeReceiptsByType"),
         kCallReceived},
        {AccReportKind::currencyExchange, QStringLiteral("currency-exchange"),
         QStringLiteral("reports.typeCurrencyExchange"), AccIcons::currencyExchange},
    };
    return kinds;
}

const AccReportKindInfo &accReportKindInfo(AccReportKind kind)
{
    // AccReportKind::cash has the value 5 and so picks the sixth entry, whose slug is cash.
    return accReportKinds().at(int(kind));
}
