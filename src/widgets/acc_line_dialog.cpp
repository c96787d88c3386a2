/*
 * Makes the frame of a dialog for entering one document line, runs it, and makes the parts its
 * body needs. A caller builds the frame with accLineDialogShell(), whose confirm button closes it
 * only when trySave answers true, then awaits accRunLineDialog(), which opens it, waits for its
 * end and deletes it. The answer of the run is only whether the dialog was accepted, so trySave
 * has to leave the line where the caller can read it.
 */
#include "widgets/acc_line_dialog.h"

#include "core/acc_json_coercion.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_char_filter.h"
#include "widgets/acc_dialog_end.h"
#include "widgets/acc_form_kit.h"
#include "widgets/acc_lookup_field.h"
#include "widgets/acc_lookup_resolvers.h"
#include "widgets/acc_picker_dialogs.h"

#include <QApplication>
#include <QCoroSignal>
#include <QLineEdit>
#include <QPointer>

AccDialogShell *accLineDialogShell(QWidget *context, QWidget *body, char16_t icon, const QString &titleKey,
                                   qreal maxWidth, qreal maxHeight, std::function<bool()> trySave,
                                   const QString &confirmKey)
{
    // Held weakly, as the callbacks below test whether the shell still lives before they touch it.
    // The title starts empty, like the button labels: the locale callback writes them.
    const QPointer<AccDialogShell> dialog =
        AccFormKit::dialogShell(context, QString(), icon, body, nullptr, {}, maxWidth, false, maxHeight);
    // The close button and Escape, once they may: no field keeps the focus,
    // and no line.
    const auto dismiss = [dialog] {
        if (!dialog)
            return;
        if (QWidget *focused = QApplication::focusWidget())
            focused->clearFocus();
        dialog->reject();
    };
    dialog->setOnClose(dismiss);
    // Cancel asks about typed work as they do.
    const auto cancel = [dialog] {
        if (dialog)
            dialog->requestClose();
    };
    auto *actions = AccFormKit::dialogActions(QString(), QString(), cancel,
                                                 [dialog, trySave = std::move(trySave)] {
                                                     // A false from trySave leaves the dialog open with
                                                     // what was typed still in it.
                                                     if (dialog && trySave())
                                                         dialog->accept();
                                                 });
    dialog->setActions(actions);
    accOnLocaleChanged(dialog, [shell = dialog.data(), actions, titleKey, confirmKey] {
        shell->setTitle(accT(titleKey));
        actions->setLabels(accT(QStringLiteral("common.cancel")), accT(confirmKey));
    });
    return dialog;
}

QCoro::Task<bool> accRunLineDialog(AccDialogShell *shell, QWidget *focus)
{
    const QPointer<AccDialogShell> dialog(shell);
    const QPointer<QWidget> field(focus);
    // Lives in the coroutine's frame, so it is still there when the wait below resumes.
    AccDialogEnd end(dialog);
    dialog->open();
    // After open(), so that this field has the last word on the focus once the dialog is up.
    if (field)
        field->setFocus();
    const int result = co_await qCoro(&end, &AccDialogEnd::ended);
    // The dialog may have been destroyed during the wait, so the weak pointer is asked again.
    if (dialog)
        dialog->deleteLater();
    co_return result == QDialog::Accepted;
}

qint64 accLineItemId(const AccJsonObject &item)
{
    return asInt(item, "id").value_or(0);
}

std::optional<AccJsonObject> accLineItemById(const QList<AccJsonObject> &items, qint64 itemId)
{
    for (const AccJsonObject &row : items) {
        // accLineItemId() gives 0 for a row without a readable id, so looking for 0 finds the
        // first such row.
        if (accLineItemId(row) == itemId)
            return row;
    }
    return std::nullopt;
}

QString accLineQuantityText(double quantity)
{
    return accLtrIsolated(accFormatAmount(quantity));
}

AccLookupField *accLineItemField(QWidget *owner, AccPickerSearch search, const std::optional<AccJsonObject> &value,
                                 QList<AccJsonObject> items, QHash<qint64, double> quantities,
                                 std::function<void(const std::optional<AccJsonObject> &row)> onChanged)
{
    // Copied before `items` is moved into the lambda below: the arguments of one call have no set
    // order, so the field could otherwise be handed an emptied list.
    const QList<AccJsonObject> rows = items;
    return new AccLookupField(
        value, rows, std::move(onChanged), accItemSkuDisplay, accResolveItemBySkuOrName,
        [owner, items = std::move(items), quantities = std::move(quantities),
         search = std::move(search)](QString query) {
            // The picker shows the rows and quantities given when the field was made; only the
            // query is of the moment.
            return showAccPurchaseItemPickerDialog(owner, items, std::move(query), search, quantities);
        });
}

QLineEdit *accLineQuantityField()
{
    QLineEdit *field = AccFormKit::inlineTextField();
    AccCharFilter::install(field, AccCharFilter::numberChars());
    // Only a wish to the on-screen keyboard; the filter above does the keeping out. Neither checks
    // the whole text, so "1..2" can be typed.
    field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    return field;
}
