#pragma once

#include "core/acc_json.h"
#include "core/acc_settled.h"
#include "data/repositories/acc_repositories.h"
#include "screens/modules/cash/acc_cash_account_form.h"
#include "widgets/acc_dialog_shell.h"

#include <QCoroTask>
#include <QString>

#include <optional>
#include <vector>

class AccDialogActions;
class AccDialogSave;
class AccLabeledField;
class AccNumberEdit;
class AccSearchSelect;
class AccSwitchRow;
class AccValueBox;
class QLabel;
class QLineEdit;

// The dialog that opens a cash account for a currency that has none yet, or
// changes the code, name, opening balance and Default mark of an account.
//
// It first reads what it offers (a spinner meanwhile): a new account the
// currencies still free (GET cash/accounts, "available_currencies"), and
// preselects the first one, filling the code (in capitals) and the name from
// it; an account its currency among the exchange-rate currencies (GET
// exchange-rates), shown locked, with the current balance unrounded. A failed
// read, or no free currency, shows why with only Cancel.
//
// Save checks the form (AccCashAccountForm::problemKey: currency, code, name,
// a readable opening balance) and shows what fails in a snack bar over the
// dialog, which stays open with its input. Then it (the kit's dialog Save,
// AccDialogSave) sends POST cash/accounts or PATCH cash/accounts/{id} while
// the dialog stays open: busy (the header's spinner), Save, Cancel and the
// close button inactive, the fields locked, so that one request runs at a
// time. A success closes the dialog (accepted); a
// failure shows its text and gives the input back. Cancel, the close button
// and Escape close it without sending anything.
class AccCashAccountFormDialog : public AccDialogShell
{
    Q_OBJECT

public:
    static constexpr qreal dialogWidth = 440;
    static constexpr qreal dialogMaxHeight = 620;
    static constexpr int fieldGap = 12;
    static constexpr int loadingHeight = 160;

    enum class Phase { loading, failed, form };

    // `existing`: the account to change (its JSON object as the cash page
    // holds it); none for a new account.
    AccCashAccountFormDialog(QWidget *parent, AccRepositories repositories, std::optional<AccJsonObject> existing);

    bool isEdit() const { return m_existing.has_value(); }
    Phase phase() const { return m_phase; }
    // Why the form cannot be shown (the failed phase).
    QString failureText() const;

    // The form's widgets, null until the form shows. The currency is a
    // searchable select for a new account, a locked box for an edit.
    AccSearchSelect *currencySelect() const { return m_currencySelect; }
    AccValueBox *currencyBox() const { return m_currencyBox; }
    // The current balance (edit only).
    AccValueBox *balanceBox() const { return m_balanceBox; }
    QLineEdit *codeField() const { return m_code; }
    QLineEdit *nameField() const { return m_name; }
    AccNumberEdit *openingField() const { return m_opening; }
    AccSwitchRow *defaultRow() const { return m_default; }
    AccDialogActions *actionsRow() const;

    // The currencies offered (new) or looked up (edit), and the chosen one.
    const std::vector<AccJson> &currencies() const { return m_currencies; }
    std::optional<AccJson> currency() const { return m_currency; }
    // What the fields hold now.
    AccCashAccountForm form() const;
    bool isSaving() const;
    // Runs Save as a press of its button does: checks, then saves (see
    // above). Nothing while a save runs or before the form shows.
    void save();

private:
    void loadSetup();
    void showForm(std::vector<AccJson> currencies);
    void showFailure(const QString &text, const QString &key = QString());
    void currencyChanged(const std::optional<AccJson> &currency);
    void fill(const AccCashAccountForm &form);
    std::optional<QString> problem() const;
    QCoro::Task<> store();
    // A save whose answer was lost, settled by the accounts read again.
    QCoro::Task<AccSettled> settleStore() const;
    // The account edited; none for a new one.
    std::optional<qint64> accountId() const;
    void relabel();

    // The body of the last save sent.
    std::optional<AccJsonObject> m_sent;
    AccRepositories m_repositories;
    std::optional<AccJsonObject> m_existing;
    Phase m_phase = Phase::loading;
    // The failure's text, or the label key of the failure the dialog tells
    // itself (no free currency), relabelled with the language.
    QString m_failure;
    QString m_failureKey;
    std::vector<AccJson> m_currencies;
    std::optional<AccJson> m_currency;

    QWidget *m_form = nullptr;
    QLabel *m_lockedNote = nullptr;
    QLabel *m_failureLabel = nullptr;
    AccSearchSelect *m_currencySelect = nullptr;
    AccValueBox *m_currencyBox = nullptr;
    AccValueBox *m_balanceBox = nullptr;
    QLineEdit *m_code = nullptr;
    QLineEdit *m_name = nullptr;
    AccNumberEdit *m_opening = nullptr;
    AccSwitchRow *m_default = nullptr;
    AccLabeledField *m_currencyLabel = nullptr;
    AccLabeledField *m_codeLabel = nullptr;
    AccLabeledField *m_nameLabel = nullptr;
    AccLabeledField *m_balanceLabel = nullptr;
    AccLabeledField *m_openingLabel = nullptr;
    AccLabeledField *m_defaultLabel = nullptr;
    AccDialogSave *m_saveAction = nullptr;
};

// Opens the dialog over the window of `context` for `existing` (none: a new
// account) and waits for its end: true when it saved, false when it was
// closed without saving (or went away with its window).
//
//   const bool saved = co_await showAccCashAccountFormDialog(this, m_repositories, account.json());
//   if (!self || !saved) co_return;
QCoro::Task<bool> showAccCashAccountFormDialog(QWidget *context, AccRepositories repositories,
                                               std::optional<AccJsonObject> existing);
