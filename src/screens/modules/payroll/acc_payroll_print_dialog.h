#pragma once

#include "widgets/acc_print_period_dialog.h"

#include <QCoroTask>
#include <QString>

#include <optional>

class QWidget;

// The first and the last day of a pay period's month, as yyyy-MM-dd.
AccPrintPeriod accPayrollMonthRange(int year, int month);

// Asks for the period of an employee's statement, starting at `from` and
// `to`: the print period dialog with the payroll texts. Gives both dates
// when Print is pressed with neither field empty (a from date after the to
// date goes as chosen), none otherwise.
QCoro::Task<std::optional<AccPrintPeriod>> showAccPayrollStaffPrintDialog(QWidget *context, QString from, QString to);
