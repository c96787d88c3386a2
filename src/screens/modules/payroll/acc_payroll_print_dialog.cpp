/*
 * Works out the first and last day of a payroll month and opens the shared print period dialog
 * with the payroll texts.
 */
#include "screens/modules/payroll/acc_payroll_print_dialog.h"

#include <QDate>

AccPrintPeriod accPayrollMonthRange(int year, int month)
{
    const QDate first(year, month, 1);
    // A month on and a day back needs no table of lengths: February 1 of a leap year goes to March
    // 1, then to February 29.
    const QDate last = first.addMonths(1).addDays(-1);
    const QString format = QStringLiteral("yyyy-MM-dd");
    return {first.toString(format), last.toString(format)};
}

QCoro::Task<std::optional<AccPrintPeriod>> showAccPayrollStaffPrintDialog(QWidget *context, QString from, QString to)
{
    return showAccPrintPeriodDialog(context, std::move(from), std::move(to),
                                    {.titleKey = QStringLiteral("payroll.printStaffTitle"),
                                     .fromKey = QStringLiteral("payroll.fieldFrom"),
                                     .toKey = QStringLiteral("payroll.fieldTo"),
                                     .printKey = QStringLiteral("payroll.printStaff")});
}
