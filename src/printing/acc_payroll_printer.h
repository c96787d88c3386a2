#pragma once

#include "core/acc_json.h"
#include "l10n/acc_locale.h"
#include "printing/acc_preview_job.h"

#include <QCoroTask>
#include <QList>
#include <QString>

class QWidget;

// Prints the two payroll documents, laid out right to left in every language
// (the header's title at the right, the tables' columns from the left edge):
//
// - the monthly payroll report, on A4 landscape pages: every listed staff
//   member's salary, advances, deductions, payments and remaining balance for
//   one month, under chips with the month's totals. The totals are kept per
//   salary currency and never converted: with one currency a single line of
//   chips in that currency, with several one line per currency, in the order
//   the currencies first appear among the rows, each label followed by its
//   symbol. A row without "salary_currency" is paid in IQD;
// - the employee payroll statement, on A4 portrait pages: one staff member's
//   data, the period's totals and the period's transactions, a transaction in
//   another currency than IQD with its rate under its amount.
//
// Amounts print in whole units with the currency's symbol ("1,250 $"). A
// figure sent as numeric text ("1500") counts as its number; any other value
// prints 0 and never stops the document. The pages carry the brand (the
// restaurant's name in capitals, "KORVANE" when blank), the title, the time
// of printing and the user at the top, "Page n / N" at the foot.
//
//   co_await AccPayrollPrinter::printMonthlyReport(this, list.currencySymbol(), locale, 3,
//                                                  api.createdByName().value_or(QString()), restaurantName,
//                                                  rows, statusLabel, 2025);
//   co_await AccPayrollPrinter::printStaffReport(this, locale, api.createdByName().value_or(QString()),
//                                                report.json(), restaurantName);
//
// What the printer cannot read fails with AccFormatException: a staff report
// without a "staff" object before the preview opens; a "summary" that is not
// an object, "transactions" that is not a list or a transaction that is not
// an object when the document is built (the preview shows the failure).
class AccPayrollPrinter
{
public:
    // The month's report of `rows` (the staff list's objects), named
    // "payroll-<year>-<month in two digits>". `currencySymbol` is the list's
    // symbol, printed with the totals of IQD salaries; `statusLabel` the list
    // filter's text, printed after the month. Completes when the preview
    // closes.
    static QCoro::Task<> printMonthlyReport(QWidget *context, QString currencySymbol, AccLocale locale, int month,
                                            QString userName, QString restaurantName, QList<AccJsonObject> rows,
                                            QString statusLabel, int year);
    // The statement of the staff report the service gave for a period, named
    // "payroll-staff-<staff id>". Completes when the preview closes.
    static QCoro::Task<> printStaffReport(QWidget *context, AccLocale locale, QString userName, AccJsonObject report,
                                          QString restaurantName);

    // The jobs the two entries hand the preview.
    static AccPreviewJob monthlyJob(const QString &currencySymbol, AccLocale locale, int month, const QString &userName,
                                    const QString &restaurantName, const QList<AccJsonObject> &rows,
                                    const QString &statusLabel, int year);
    static AccPreviewJob staffJob(AccLocale locale, const QString &userName, const AccJsonObject &report,
                                  const QString &restaurantName);
};
