#pragma once

#include "core/acc_json.h"
#include "data/repositories/acc_repositories.h"
#include "screens/modules/cash/acc_voucher_form_state.h"
#include "widgets/acc_action.h"
#include "widgets/acc_dialog_shell.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

class AccActionRunner;
class AccDialogActions;
class AccDialogSave;
class AccVoucherFormPanel;
class AccHost;

// The expense or receipt voucher form as a modal dialog: the form
// (AccVoucherFormPanel) with Save and Cancel. At most 560 wide and 72% of
// the window's height; a click outside it does not close it.
//
// Save (the kit's dialog Save, AccDialogSave) checks the form, telling the first
// problem, and sends the voucher while the dialog stays open: a small spinner
// in place of Save's text, Save, Cancel, the close button and Escape
// inactive, one request at a time. Every failure shows its text in a snack
// bar over the dialog, which keeps its values. Once the service has stored
// the voucher the dialog closes with it (see savedResult()); an answer
// without the voucher is told as stored unread once it has closed. A save
// whose answer was lost is settled by the vouchers of its date read again:
// found, the dialog closes with it as after its answer ("Saved as
// RCV-00022."); not found, Save sends it once; unsure, Save asks first.
// Cancel, the close button and Escape close it with nothing. Texts go to the
// host of `options` when it has one, else over the dialog.
class AccVoucherFormDialog : public AccDialogShell
{
    Q_OBJECT

public:
    static constexpr qreal dialogWidth = 560;
    static constexpr qreal heightShare = 0.72;

    AccVoucherFormDialog(QWidget *parent, AccRepositories repositories, AccVoucherFormState::Options options);
    ~AccVoucherFormDialog() override;

    AccVoucherFormState *state() const { return m_state; }
    AccVoucherFormPanel *panel() const { return m_panel; }
    AccDialogActions *actionsRow() const;
    AccActionRunner *runner() const;
    // Runs Save as a press of its button does.
    QCoro::Task<> save();
    // Save runs.
    bool busy() const;
    // What the dialog ended with: the stored voucher, none when it was
    // closed without saving.
    const std::optional<AccVoucherSaved> &savedResult() const { return m_saved; }

protected:
    void coverChanged() override;

private:
    AccAction<> saveAction();
    // A save whose answer was lost, settled by the vouchers read again.
    QCoro::Task<AccSettled> settleSave();
    void relabel();

    std::unique_ptr<AccHost> m_host;
    AccVoucherFormState *m_state = nullptr;
    AccVoucherFormPanel *m_panel = nullptr;
    AccDialogSave *m_saveAction = nullptr;
    std::optional<AccVoucherSaved> m_saved;
};

// Opens the dialog for `options` over the window of `context` and waits for
// its end: the stored voucher, or none when it was closed without saving
// (or went away with its window). The kind, the lists and the voucher to
// edit come in `options`; without a host of its own it tells over the dialog.
QCoro::Task<std::optional<AccVoucherSaved>> accOpenVoucherFormDialog(QWidget *context, AccRepositories repositories,
                                                                      AccVoucherFormState::Options options);

// The expense voucher dialog: a new voucher without `initialRecord`, else
// that draft to edit.
//
//   const std::optional<AccVoucherSaved> saved = co_await showAccExpenseFormDialog(
//       this, repositories, restaurantName, types, currencies, suppliers, debtAccounts, cashByCurrency, expense);
//   if (!self || !saved) co_return;          // closed without saving
//   reload();
//   if (saved->record) offerPrint(*saved->record);
QCoro::Task<std::optional<AccVoucherSaved>> showAccExpenseFormDialog(
    QWidget *context, AccRepositories repositories, QString restaurantName, QList<AccJsonObject> expenseTypes,
    QList<AccJsonObject> currencies, QList<AccJsonObject> suppliers, QList<AccJsonObject> debtAccounts,
    AccCashByCurrency::Index cashByCurrency, std::optional<AccJsonObject> initialRecord = std::nullopt);

// The receipt voucher dialog, as showAccExpenseFormDialog.
QCoro::Task<std::optional<AccVoucherSaved>> showAccReceiptFormDialog(
    QWidget *context, AccRepositories repositories, QString restaurantName, QList<AccJsonObject> receiptTypes,
    QList<AccJsonObject> currencies, QList<AccJsonObject> suppliers, QList<AccJsonObject> debtAccounts,
    AccCashByCurrency::Index cashByCurrency, std::optional<AccJsonObject> initialRecord = std::nullopt);
