#pragma once

#include "core/acc_json.h"
#include "l10n/acc_locale.h"
#include "screens/modules/reports/acc_report_kind.h"
#include "widgets/acc_table_cell.h"

#include <QString>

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

// The view of a loaded report, by its kind.
QWidget *accReportView(const AccReportViewInput &input);

// The views, one per kind. Each is drawn afresh from the loaded report and
// keeps no state: a missing object or list reads as empty (also one of
// another type), a missing text as "—", a missing amount as 0.
QWidget *accDailyReportView(const AccReportViewInput &input);
QWidget *accSalesReportView(const AccReportViewInput &input);
QWidget *accItemSalesReportView(const AccReportViewInput &input);
QWidget *accPurchasesReportView(const AccReportViewInput &input);
QWidget *accMaterialQtyReportView(const AccReportViewInput &input);
QWidget *accCashReportView(const AccReportViewInput &input);
QWidget *accHospitalityReportView(const AccReportViewInput &input);
QWidget *accDebtReportView(const AccReportViewInput &input);
QWidget *accWasteReportView(const AccReportViewInput &input);
QWidget *accExpensesByTypeReportView(const AccReportViewInput &input);
QWidget *accReceiptsByTypeReportView(const AccReportViewInput &input);
QWidget *accCurrencyExchangeReportView(const AccReportViewInput &input);

// The payment status pill of a purchase invoice: its label ("—" without
// one), green when the invoice is paid (status "paid" or `is_paid`), else grey.
AccTableCell accReportPaymentStatusCell(const AccJsonObject &row);

// The reason an expense row of the daily report shows: "Uncategorized
// expense" for a row so flagged or so named, else its reason, type or payee,
// trimmed; "—" without any.
QString accReportExpenseReason(const AccJsonObject &row);
