#include "screens/modules/reports/acc_report_views.h"

#include "screens/modules/reports/acc_report_view_parts.h"

QWidget *accReportView(const AccReportViewInput &input)
{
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
    default:
        break;
    }
    // A kind without a view of its own shows the report's period.
    return accReportSectionedView(input.report, {}, {});
}
