/*
 * Picks the view function for a report's kind and names the tables that come back without a name.
 * The naming walks the finished widget tree, so it can only happen once viewOfKind has returned.
 */
#include "screens/modules/reports/acc_report_views.h"

#include "l10n/acc_l10n.h"
#include "screens/modules/reports/acc_report_view_parts.h"
#include "widgets/acc_data_table.h"

namespace {

QWidget *viewOfKind(const AccReportViewInput &input)
{
    // Without a default case, a compiler that checks enum switches can point here when a kind is
    // added.
    switch (input.kind) {
    case AccReportKind::daily:
        return accDailyReportView(input);
    case AccReportKind::sales:
        return accSalesReportView(input);
    case AccReportKind::items:
        return accItemSalesReportView(input);
    case AccReportKind::purchases:
        return accPurchasesReportView(input);
    case AccReportKind::materialQty:
        return accMaterialQtyReportView(input);
    case AccReportKind::cash:
        return accCashReportView(input);
    case AccReportKind::hospitality:
        return accHospitalityReportView(input);
    case AccReportKind::debt:
        return accDebtReportView(input);
    case AccReportKind::waste:
        return accWasteReportView(input);
    case AccReportKind::expensesByType:
        return accExpensesByTypeReportView(input);
    case AccReportKind::receiptsByType:
        return accReceiptsByTypeReportView(input);
    case AccReportKind::currencyExchange:
        return accCurrencyExchangeReportView(input);
    }
    // Not reached: every kind has its view. The period line alone otherwise.
    return accReportSectionedView(input.report, {}, {});
}

} // namespace

QWidget *accReportView(const AccReportViewInput &input)
{
    // The search below covers all depths. Tables from accReportDetailSection already carry their
    // section's title and keep it; the table of a flat view such as cash takes the report's title.
    QWidget *view = viewOfKind(input);
    // A table without a section of its own reads as the report it shows.
    for (AccDataTable *table : view->findChildren<AccDataTable *>())
        if (table->accessibleName().isEmpty())
            table->setAccessibleName(accT(accReportKindInfo(input.kind).titleKey));
    return view;
}
