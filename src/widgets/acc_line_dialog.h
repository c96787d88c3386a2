#pragma once

#include "core/acc_json.h"
#include "widgets/acc_picker_dialogs.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class AccDialogShell;
class AccLookupField;
class QLineEdit;
class QWidget;

// The frame of a dialog that enters one line of a document (the add-line
// dialogs of transfers and stock counts, the sub-recipe line of a recipe):
// `body` in the dialog frame over the window of `context`, titled with the
// label `titleKey`, with Cancel and the confirm button `confirmKey` (Save
// unless told) in its footer. The confirm button calls `trySave`, which
// answers whether the line was taken (it shows its own message when not); a
// taken line closes the dialog. Cancel, the close button and Escape ask
// first when something was typed (AccDialogShell::requestClose), then take
// the focus from whatever holds it and close the dialog. Titles and buttons
// follow a change of language.
//
//   const auto saved = std::make_shared<std::optional<Line>>();
//   AccDialogShell *dialog = accLineDialogShell(context, view, AccIcons::swapHoriz,
//       QStringLiteral("transfers.addLineTitle"), 640, 360, [body = QPointer(view), saved] {
//           if (body) *saved = body->save();
//           return saved->has_value();
//       });
//   co_await accRunLineDialog(dialog, view->qtyField());
//   co_return *saved;
AccDialogShell *accLineDialogShell(QWidget *context, QWidget *body, char16_t icon, const QString &titleKey,
                                   qreal maxWidth, qreal maxHeight, std::function<bool()> trySave,
                                   const QString &confirmKey = QStringLiteral("common.save"));

// Opens `dialog` with the focus in `focus` and waits for its end; the dialog
// is deleted afterwards. Answers whether it was accepted.
QCoro::Task<bool> accRunLineDialog(AccDialogShell *dialog, QWidget *focus);

// ---- Parts of the body ----

// An item's "id" read as an integer; 0 when it does not read as one.
qint64 accLineItemId(const AccJsonObject &item);
// The first of `items` whose id is `itemId`; none when no item has it.
std::optional<AccJsonObject> accLineItemById(const QList<AccJsonObject> &items, qint64 itemId);
// A quantity as the documents show it: "#,##0.##", reading left to right.
QString accLineQuantityText(double quantity);

// The item field: an item looked up by its code, name or barcode among
// `items`, or chosen in the item table, which shows `quantities` (on hand
// by item id) and finds what is typed in it through `search`. `onChanged`
// hears each choice and each drop, as in AccLookupField; the picker opens
// over `owner`.
AccLookupField *accLineItemField(QWidget *owner, AccPickerSearch search, const std::optional<AccJsonObject> &value,
                                 QList<AccJsonObject> items, QHash<qint64, double> quantities,
                                 std::function<void(const std::optional<AccJsonObject> &row)> onChanged);
// A compact field for a typed quantity: only 0-9, "." and "," get in.
QLineEdit *accLineQuantityField();
