#pragma once

#include "core/acc_json.h"
#include "data/repositories/acc_repositories.h"
#include "models/acc_customer_models.h"
#include "models/acc_text_map.h"
#include "widgets/acc_list_page.h"
#include "widgets/acc_sheet_actions.h"
#include "widgets/acc_sheets_holder.h"
#include "widgets/acc_table_cell.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <memory>

struct AccPageContext;

// A balance cell: "#,##0.##" and " د.ع", red above zero, green below, dark at
// zero; "—" in dark when the account has no readable balance.
AccTableCell accDebtBalanceCell(const AccDebtAccount &account);
// Whether the account's name, type label (its type without one) or notes
// hold the trimmed search, ignoring case.
bool accDebtAccountMatches(const AccDebtAccount &account, const QString &search);
// The body of a new account ("notes" only when not empty, never "is_active")
// and of a changed one ("notes" null when empty, "is_active" true only for a
// boolean true), from the form's values.
AccJsonObject accDebtAccountNewBody(const AccJsonObject &values);
AccJsonObject accDebtAccountChangeBody(const AccJsonObject &values);

// The debt accounts (persons, companies, the owner) with their balances: the
// kit's list page over every account, active or not (one load, no paging),
// narrowed at each keystroke by the search. Accounts are added and changed in
// the debt account form, which stays open while the page saves; deleted after
// a question unless the account's "can_delete" is false (such an account says
// why and sends nothing; the service judges the others); exported,
// imported and the import template downloaded as spreadsheets. A double click
// opens the account in the form; the page has no keys of its own. It reports
// no open work to the shell.
class AccDebtAccountsPage : public AccListPage, public AccSheetsHolder
{
    Q_OBJECT

public:
    explicit AccDebtAccountsPage(AccRepositories repositories, QWidget *parent = nullptr);

    // Every account of the last load, whatever the search shows, and the
    // service's type labels of that load.
    const QList<AccDebtAccount> &accounts() const { return m_accounts; }
    const AccTextMap &types() const { return m_types; }

    QCoro::Task<> add();
    QCoro::Task<> edit(AccDebtAccount account);
    QCoro::Task<> deleteAccount(AccDebtAccount account) { return deleteRow(account.json()); }

private:
    QList<AccTableColumn<AccDebtAccount>> columns() const;
    void saved();

    AccRepositories m_repositories;
    QList<AccDebtAccount> m_accounts;
    AccTextMap m_types;
    // The types of the load started last, filled when it answers.
    std::shared_ptr<AccTextMap> m_latestTypes;
};

// The shell's builder of the "debt_accounts" page.
QWidget *accDebtAccountsPage(const AccPageContext &context, QWidget *parent);
