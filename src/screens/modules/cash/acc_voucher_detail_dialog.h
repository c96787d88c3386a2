#pragma once

#include "core/acc_json.h"

#include <QCoroTask>
#include <QString>

#include <functional>

class QWidget;

// A voucher's "voucher_type" text to the type label the dialog shows.
using AccVoucherTypeLabel = std::function<QString(const QString &voucherType)>;

// The fields of one journal voucher as read-only labelled boxes: number and
// date, type and amount (in the type's colour, weight 800), cash account and
// author two to a row; then the party over the full width (up to two lines,
// only when it is not blank) and the notes (up to five lines, without the
// order numbers the service appends). The widget keeps no state.
QWidget *accVoucherDetailBody(const AccJsonObject &voucher, const AccVoucherTypeLabel &typeLabel);

// Shows the details of `voucher` over the window of `context` in a dialog at
// most 640 wide with a Close button; Close, Escape, the close button and a
// press outside the dialog close it. It makes no request and completes when
// the dialog is closed.
//
//   co_await showAccVoucherDetailDialog(this, typeLabel, voucher.json());
//   if (!self) co_return;
QCoro::Task<> showAccVoucherDetailDialog(QWidget *context, AccVoucherTypeLabel typeLabel, AccJsonObject voucher);
