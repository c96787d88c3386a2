#include "printing/acc_reports_printer.h"

#include "l10n/acc_localized_name.h"

#include <QHash>

namespace {

using Key = AccReportsPrinter::Labels::Key;

// In the order of Key.
const AccReportsPrinter::Labels::Table kLabels = {{
    accPrintedLabel("printed.reports.account"),
    accPrintedLabel("printed.reports.advances"),
    accScreenLabel("suppliers.fieldAmount"),
    accPrintedLabel("printed.reports.avgCost"),
    accPrintedLabel("printed.reports.byAccount"),
    accPrintedLabel("printed.reports.bySupplier"),
    accScreenLabel("dashboard.cashBalance"),
    accPrintedLabel("printed.reports.cashReceiptsSection"),
    accPrintedLabel("printed.reports.charges"),
    accPrintedLabel("printed.reports.closing"),
    accScreenLabel("reports.colCount"),
    accScreenLabel("purchases.fieldCurrencyType"),
    accScreenLabel("suppliers.fieldDate"),
    accPrintedLabel("printed.reports.debtAccount"),
    accPrintedLabel("printed.reports.debtSales"),
    accPrintedLabel("printed.reports.debtSales"),
    accPrintedLabel("printed.reports.details"),
    accScreenLabel("suppliers.colType"),
    accScreenLabel("nav.expenses"),
    accScreenLabel("expenses.fieldType"),
    accPrintedLabel("printed.reports.fromAmount"),
    accPrintedLabel("printed.reports.hospitality"),
    accPrintedLabel("printed.reports.hospitalitySection"),
    accPrintedLabel("printed.reports.incomeEur"),
    accPrintedLabel("printed.reports.incomeIqd"),
    accPrintedLabel("printed.reports.incomePending"),
    accPrintedLabel("printed.reports.incomePosted"),
    accPrintedLabel("printed.reports.incomeUsd"),
    accPrintedLabel("printed.reports.invoice"),
    accPrintedLabel("printed.reports.invoices"),
    accScreenLabel("transfers.fieldItem"),
    accPrintedLabel("printed.reports.itemCount"),
    accPrintedLabel("printed.reports.itemsPreview"),
    AccPrinterWords::lineCount,
    accScreenLabel("purchases.colLines"),
    accScreenLabel("reports.colItemName"),
    AccPrinterWords::page,
    AccPrinterWords::user,
    accPrintedLabel("printed.reports.net"),
    AccPrinterWords::rowNo,
    accScreenLabel("suppliers.fieldNotes"),
    accScreenLabel("suppliers.opening"),
    accPrintedLabel("printed.reports.order"),
    accPrintedLabel("printed.reports.payee"),
    accPrintedLabel("printed.reports.payments"),
    accPrintedLabel("printed.reports.paymentStatus"),
    accScreenLabel("nav.payroll"),
    accPrintedLabel("printed.reports.payrollSection"),
    accScreenLabel("suppliers.period"),
    accPrintedLabel("printed.periodTo"),
    accPrintedLabel("printed.reports.purchasesSection"),
    accScreenLabel("purchases.colQty"),
    accScreenLabel("reports.colReason"),
    accScreenLabel("nav.receipts"),
    accScreenLabel("receipts.fieldType"),
    accScreenLabel("suppliers.colReference"),
    accScreenLabel("reports.colRevenue"),
    accPrintedLabel("printed.reports.salesGrand"),
    accPrintedLabel("printed.reports.shiftDate"),
    accScreenLabel("inventory.colSku"),
    accPrintedLabel("printed.reports.source"),
    accPrintedLabel("printed.reports.staff"),
    accPrintedLabel("printed.reports.station"),
    accScreenLabel("purchases.colSupplier"),
    accPrintedLabel("printed.reports.purchasesSection"),
    accScreenLabel("reports.colTableNote"),
    accPrintedLabel("printed.reports.time"),
    accPrintedLabel("printed.reports.toAmount"),
    accScreenLabel("reports.salesTopItems"),
    accScreenLabel("purchases.colTotal"),
    accScreenLabel("inventory.colUnit"),
    accPrintedLabel("printed.reports.unsupported"),
    accScreenLabel("purchases.colWarehouse"),
    accPrintedLabel("printed.reports.wasteType"),

    accScreenLabel("reports.purchasesCreditTotal"),
    accScreenLabel("reports.expensesTotal"),
    accScreenLabel("reports.materialQtyInvoiceCount"),
    accScreenLabel("reports.materialQtyPurchasesTotal"),
    accScreenLabel("reports.netResult"),
    accScreenLabel("reports.purchasesPaidTotal"),
    accScreenLabel("reports.purchasesCash"),

    accScreenLabel("reports.typeDaily"),
    accScreenLabel("reports.typeSales"),
    accScreenLabel("reports.typeItems"),
    accScreenLabel("reports.typePurchases"),
    accScreenLabel("reports.typeMaterialQty"),
    accScreenLabel("reports.typeCash"),
    accScreenLabel("reports.typeHospitality"),
    accScreenLabel("reports.typeDebt"),
    accScreenLabel("reports.typeWaste"),
    accScreenLabel("reports.typeExpensesByType"),
    accScreenLabel("reports.typeReceiptsByType"),
    accScreenLabel("nav.currency_exchange"),
    accPrintedLabel("printed.reports.titleOther"),
}};

} // namespace

AccReportsPrinter::Labels::Labels(AccLocale locale) : m_texts(kLabels, locale) {}

const AccReportsPrinter::Labels::Table &AccReportsPrinter::Labels::table()
{
    return kLabels;
}

QString AccReportsPrinter::Labels::titleForKind(const QString &kind) const
{
    static const QHash<QString, Key> titles = {
        {QStringLiteral("daily"), Key::titleDaily},
        {QStringLiteral("sales"), Key::titleSales},
        {QStringLiteral("item-sales"), Key::titleItemSales},
        {QStringLiteral("purchases"), Key::titlePurchases},
        {QStringLiteral("material-quantities"), Key::titleMaterialQty},
        {QStringLiteral("cash"), Key::titleCash},
        {QStringLiteral("hospitality"), Key::titleHospitality},
        {QStringLiteral("debt"), Key::titleDebt},
        {QStringLiteral("waste"), Key::titleWaste},
        {QStringLiteral("expenses-by-type"), Key::titleExpensesByType},
        {QStringLiteral("receipts-by-type"), Key::titleReceiptsByType},
        {QStringLiteral("currency-exchange"), Key::titleCurrencyExchange},
    };
    return m_texts(titles.value(kind, Key::titleOther));
}

QString AccReportsPrinter::Labels::itemName(const AccJsonObject &row) const
{
    const AccJson *name = accJsonFind(row, "name");
    const AccJson *itemName = accJsonFind(row, "item_name");
    if ((!name || name->is_null()) && itemName && !itemName->is_null()) {
        AccJsonObject copy = row;
        copy["name"] = *itemName;
        return AccLocalizedName::resolve(copy, locale());
    }
    return AccLocalizedName::resolve(row, locale());
}

QString AccReportsPrinter::Labels::periodLine(const AccJson &from, const AccJson &to) const
{
    // In a right-to-left line each value opens with a left-to-right mark:
    // after Arabic words a date's digits would otherwise count as Arabic
    // numbers and its parts would stand in reverse ("01-05-2024").
    const QString mark = locale().isRightToLeft() ? QStringLiteral("\u200E") : QString();
    return m_texts(Key::period) + QStringLiteral(": ") + mark + AccReportsPrinter::trimOrDash(from) + u' '
           + m_texts(Key::periodTo) + u' ' + mark + AccReportsPrinter::trimOrDash(to);
}
