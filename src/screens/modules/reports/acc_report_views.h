#pragma once

#include "core/acc_json.h"
#include "l10n/acc_locale.h"
#include "screens/modules/reports/acc_report_kind.h"

class AccReportsState;
class QWidget;

// What a report view is drawn from: the loaded report, its kind, the
// page's filters and the language. A view sends no request.
struct AccReportViewInput
{
    const AccJsonObject &report;
    AccReportKind kind;
    const AccReportsState &filters;
    AccLocale language;
};

// The view of a loaded report. A kind without a view of its own shows the
// report's period.
QWidget *accReportView(const AccReportViewInput &input);
