#pragma once

#include "data/repositories/acc_repositories.h"
#include "models/acc_cash_account.h"
#include "models/acc_json_record.h"
#include "widgets/acc_list_page.h"
#include "widgets/acc_sheet_actions.h"
#include "widgets/acc_sheets_holder.h"

#include <QCoroTask>
#include <QList>
#include <QStringList>

#include <memory>

class AccCashBalances;
struct AccPageContext;

// The restaurant's cash accounts, one per currency: the kit's list page over
// every account (one load, no paging, every load shown as a first load), with
// code, name, balance (IQD rounded to 250 for display), opening balance,
// currency and the Default mark, and the balance of every account beside the
// toolbar's buttons (as many as fit, and a count of the rest). "cash.add" opens the cash account form for a currency
// that has no account yet (resting while none is free); the pencil of a row,
// the toolbar's "cash.edit" on the selected row, a double click and Enter
// open it on an account. The list is exported as a spreadsheet. It reports
// no open work to the shell.
class AccCashPage : public AccListPage, public AccSheetsHolder
{
    Q_OBJECT

public:
    explicit AccCashPage(AccRepositories repositories, QWidget *parent = nullptr);

    // The accounts and the free currencies of the last load that succeeded.
    const QList<AccCashAccount> &accounts() const { return m_accounts; }
    const QList<AccJsonRecord> &availableCurrencies() const { return m_available; }
    // The balance figures beside the toolbar's buttons, in list order.
    QStringList balanceTexts() const;
    AccCashBalances *balances() const { return m_balances; }

    // The toolbar's and the rows' actions.
    QCoro::Task<> add();
    // Opens the form on `account`; the done text once it saved ("" when it
    // was closed without saving).
    QCoro::Task<QString> edit(AccCashAccount account);

private:
    QList<AccTableColumn<AccCashAccount>> columns() const;
    void showLoaded(const QList<AccCashAccount> &accounts);

    AccRepositories m_repositories;
    QList<AccCashAccount> m_accounts;
    QList<AccJsonRecord> m_available;
    // Where the latest load puts its free currencies (the kit applies only
    // the latest load's answer).
    std::shared_ptr<QList<AccJsonRecord>> m_latestAvailable;
    AccCashBalances *m_balances = nullptr;
};

// The shell's builder of the "cash" page.
QWidget *accCashPage(const AccPageContext &context, QWidget *parent);
