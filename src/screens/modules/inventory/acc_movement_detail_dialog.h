#pragma once

#include "core/acc_json.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

// A movement type value (or none) to its display text.
using AccMovementTypeLabel = std::function<QString(const std::optional<QString> &type)>;

// Every field of one ledger movement as read-only labelled boxes, two to a
// row in this order: entry no., date, type, item code, item name, warehouse,
// signed quantity (green inward, red outward), unit cost, line value, notes
// and author; the eleventh stands alone at the start of the sixth row. Notes
// and author show as they come (blanks stay blanks). Computed once from
// `movement`; the widget keeps no state.
QWidget *accMovementDetailBody(const AccJsonObject &movement, const AccMovementTypeLabel &typeLabel);

// Shows the details of `movement` over the window of `context` in a dialog at
// most 560 wide with a Close button; completes when the dialog is closed.
// It makes no request.
//
//   co_await showAccMovementDetailDialog(this, movement.json(), accMovementTypeLabel);
//   if (!self) co_return;
QCoro::Task<> showAccMovementDetailDialog(QWidget *context, AccJsonObject movement, AccMovementTypeLabel typeLabel);
