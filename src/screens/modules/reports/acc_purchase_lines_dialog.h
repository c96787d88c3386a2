#pragma once

#include "core/acc_json.h"

#include <QCoroTask>
#include <QString>

class QWidget;

// The lines of one purchase invoice of the purchases report, read from the
// invoice row as the report holds it: nothing is loaded and nothing changes.
// The dialog fills the window but for 16 pixels on every side (as far as the
// dialog frame allows); its close button, its Cancel button, Escape and a
// click outside it close it. An invoice without lines opens nothing, and the
// task ends at once.
QCoro::Task<> accShowPurchaseLinesDialog(QWidget *context, AccJsonObject invoice);

// "PUR-7  •  Al Noor": the invoice's number ("—" without one), and its
// supplier when it names one.
QString accPurchaseLinesTitle(const AccJsonObject &invoice);
