#include "screens/modules/reports/acc_report_views.h"

#include "screens/modules/reports/acc_report_view_parts.h"

QWidget *accReportView(const AccReportViewInput &input)
{
    // Until a kind has a view of its own, its period.
    return accReportSectionedView(input.report, {}, {});
}
