/*
 * Turns one stock movement's JSON into a column of read-only boxes and shows it in a dialog that
 * can only be closed. Values come from the display functions the movements table also uses, so a
 * row and its details agree on signs, colours and line value. The body is built before the dialog
 * opens, and the coroutine then waits for the close and disposes of the dialog.
 */
#include "screens/modules/inventory/acc_movement_detail_dialog.h"

#include "core/acc_json_coercion.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "screens/modules/inventory/acc_movement_display.h"
#include "theme/acc_colors.h"
#include "theme/acc_icons.h"
#include "utils/acc_dates.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_detail_layout.h"
#include "widgets/acc_dialog_actions.h"
#include "widgets/acc_dialog_end.h"
#include "widgets/acc_dialog_shell.h"
#include "widgets/acc_form_kit.h"
#include "widgets/acc_labeled_field.h"
#include "widgets/acc_value_box.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr qreal kMovementMaxWidth = 560;
constexpr int kMovementGap = 12;

// One labelled value.
QWidget *movementDetailField(const QString &labelKey, const QString &value, QRgb valueColor = AccColors::text,
                             int valueWeight = 600)
{
    return AccFormKit::labeledField(accT(labelKey), AccFormKit::readOnlyValueBox(value, valueColor, valueWeight));
}

// A text as it comes ("" stays ""), "—" when missing.
QString rawText(const AccJsonObject &movement, std::string_view key)
{
    // Only an absent result becomes the dash. The table differs here: for the same keys it trims
    // the text and shows a dash for a blank.
    return asString(movement, key).value_or(accDash);
}

} // namespace

QWidget *accMovementDetailBody(const AccJsonObject &movement, const AccMovementTypeLabel &typeLabel)
{
    const AccLocale language = accLanguage();
    // Read once because both the text and the colour hang on its sign: -2.5 gives "−2.5" in red.
    const double qty = accMovementQty(movement);
    // A null pointer when the key is missing, so it must be tested before it is dereferenced
    // below.
    const AccJson *date = accJsonFind(movement, "movement_date");
    // The list order places the boxes, so inserting one moves those after it to the other half of
    // a row.
    const QList<QWidget *> fields = {
        movementDetailField(QStringLiteral("movements.colEntryNo"), accMovementEntryNo(movement)),
        movementDetailField(QStringLiteral("movements.colDate"), date ? formatApiDateOnly(*date) : accDash),
        movementDetailField(QStringLiteral("movements.colType"), typeLabel(accMovementTypeOf(movement))),
        movementDetailField(QStringLiteral("movements.colItemCode"), accMovementItemCode(movement)),
        movementDetailField(QStringLiteral("movements.colItemName"), accMovementItemName(movement, language)),
        movementDetailField(QStringLiteral("movements.colWarehouse"), accMovementWarehouseLabel(movement, language)),
        // Figures read left to right in right-to-left text too.
        movementDetailField(QStringLiteral("movements.colQty"), accLtrIsolated(accMovementQtyText(qty)),
                            accMovementQtyColor(qty), 800),
        movementDetailField(QStringLiteral("movements.colUnitCost"),
                            accLtrIsolated(accMovementMoneyText(accMovementUnitCost(movement)))),
        movementDetailField(QStringLiteral("movements.colLineValue"),
                            accLtrIsolated(accMovementMoneyText(accMovementLineValue(movement))), AccColors::primary, 800),
        movementDetailField(QStringLiteral("movements.colNotes"), rawText(movement, "notes")),
        movementDetailField(QStringLiteral("movements.colCreatedBy"), rawText(movement, "created_by_name")),
    };
    // Made without a parent: the caller must put it into a widget tree or delete it.
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("accMovementDetail"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kMovementGap);
    accAddPairedRows(column, fields, kMovementGap);
    return body;
}

// The arguments are held by value in the coroutine, so the caller's row may change or go while the
// dialog is open.
QCoro::Task<> showAccMovementDetailDialog(QWidget *context, AccJsonObject movement, AccMovementTypeLabel typeLabel)
{
    // The confirm button serves as Close; the cancel button gets no label and is hidden, as there
    // is nothing to submit or discard.
    auto *actions = new AccDialogActions(QString(), accT(QStringLiteral("purchases.close")), {}, {});
    actions->cancelButton()->hide();
    const QPointer<AccDialogShell> dialog =
        AccFormKit::dialogShell(context, accT(QStringLiteral("movements.detailTitle")), AccIcons::visibility,
                                   accMovementDetailBody(movement, typeLabel), actions, {}, kMovementMaxWidth, false, 640);
    dialog->setObjectName(QStringLiteral("accMovementDetailDialog"));
    // Holds its own guarded pointer, so a late call after the dialog is gone does nothing.
    const auto close = [dialog] {
        if (dialog)
            dialog->reject();
    };
    dialog->setOnClose(close);
    actions->setOnConfirm(close);
    co_await accOpenDialog(dialog);
    // The dialog may have been destroyed during the wait, hence the test. Deletion is deferred
    // because this may resume while a handler of the dialog is still running.
    if (dialog)
        dialog->deleteLater();
}
