#pragma once

#include "core/acc_json.h"
#include "core/acc_json_coercion.h"
#include "data/repositories/acc_repositories.h"
#include "models/acc_json_model.h"
#include "screens/acc_page_context.h"
#include "screens/modules/cash/acc_voucher_form_state.h"
#include "widgets/acc_form_list_page.h"
#include "widgets/acc_list_page.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class AccSheetActions;
class QEvent;
class QPushButton;

// One voucher of the expense or receipt list, as the service sent it.
class AccVoucherRow final : public AccJsonModel
{
public:
    using AccJsonModel::AccJsonModel;

    std::optional<qint64> id() const { return asInt(json(), "id"); }
};

// The expense vouchers (or the receipt vouchers), 50 to a page, in the
// service's order: number, date, status, party, amount in the voucher's own
// currency, notes and author. Post sends the selected voucher (the service
// decides whether it may be posted); Delete and Edit take drafts only; Print
// previews a voucher as the list holds it; Export saves the whole list as the
// service builds it. New and edited vouchers are entered in the voucher
// dialog; once a new one is saved the page reloads and offers its preview.
//
// The first load reads what the dialog offers (the five lists together),
// then the list; a failed read of them is tried again by the next load.
// Add and Edit need those lists: an expense needs a type, a supplier or a
// debt account, and both kinds a currency with a cash account.
//
// The selection is kept by voucher id: a reload that moves the selected
// voucher keeps it selected, one that drops it clears the selection.
class AccVoucherListPage : public AccFormListPage
{
    Q_OBJECT

public:
    static constexpr int rowsPerPage = 50;

    // Opens the voucher dialog over `over` for `options` and ends with what
    // it gave (tests stand in for the dialog).
    using DialogOpener = std::function<QCoro::Task<std::optional<AccVoucherSaved>>(
        QWidget *over, AccVoucherFormState::Options options)>;

    // `openDialog` empty: the voucher dialog of `kind`.
    AccVoucherListPage(AccVoucherKind kind, AccRepositories repositories, QString restaurantName,
                       QWidget *parent = nullptr, DialogOpener openDialog = {});
    ~AccVoucherListPage() override;

    AccVoucherKind kind() const { return m_kind; }
    // "expenses" or "receipts": where the page's labels stand.
    QString area() const;

    // What the rows show (see the columns).
    // A status that is absent, null or "draft".
    static bool isDraft(const AccJsonObject &row);
    // "#,##0.##", a blank and the code trimmed ("IQD" without one): "1,500.5 USD".
    static QString amountText(const AccJsonObject &row);
    // An expense's type: "Customer" for a customer voucher, else the type's
    // name in the current language, else "—".
    static QString expenseTypeText(const AccJsonObject &row);
    // An expense's payee: "party_label", else (when absent or null) "payee";
    // "—" when blank.
    static QString expensePayeeText(const AccJsonObject &row);
    // A receipt's party: its type's name, else "party_label"; "—" when blank.
    static QString receiptPartyText(const AccJsonObject &row);
    // A receipt's mode: "party_mode" exactly "supplier" or "customer", else General.
    static QString receiptModeText(const AccJsonObject &row);

    // The lists the dialog offers; empty until the first load has read them.
    AccVoucherSetup setup() const;
    bool setupLoaded() const { return m_setup->has_value(); }

    std::optional<AccVoucherRow> selectedRow() const { return list()->selectedRow<AccVoucherRow>(); }
    // The stored voucher of `row` in the dialog, as its row icon opens it.
    QCoro::Task<> editRow(AccVoucherRow row) { return list()->triggerOn(QStringLiteral("edit"), std::move(row)); }
    // The Add button: a new voucher in the dialog.
    QCoro::Task<> addVoucher();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<AccTableColumn<AccVoucherRow>> columns() const;
    // Why the dialog cannot open (the lists it needs are empty); none when it can.
    std::optional<QString> formRefusal() const;
    // The dialog for `existing` (none: a new voucher), then "Saved", the
    // reload and, for a new voucher, the offer to preview it.
    QCoro::Task<> openForm(std::optional<AccJsonObject> existing);
    QCoro::Task<> printVoucher(AccJsonObject voucher);

    AccVoucherKind m_kind;
    AccRepositories m_repositories;
    QString m_restaurantName;
    DialogOpener m_openDialog;
    // Shared with the loads, which fill it once.
    std::shared_ptr<std::optional<AccVoucherSetup>> m_setup;
};

// The expense vouchers (payment vouchers) page.
class AccExpensesPage : public AccVoucherListPage
{
    Q_OBJECT

public:
    AccExpensesPage(AccRepositories repositories, QString restaurantName, QWidget *parent = nullptr,
                    DialogOpener openDialog = {})
        : AccVoucherListPage(AccVoucherKind::expense, std::move(repositories), std::move(restaurantName), parent,
                             std::move(openDialog))
    {
    }
};

// The receipt vouchers page.
class AccReceiptsPage : public AccVoucherListPage
{
    Q_OBJECT

public:
    AccReceiptsPage(AccRepositories repositories, QString restaurantName, QWidget *parent = nullptr,
                    DialogOpener openDialog = {})
        : AccVoucherListPage(AccVoucherKind::receipt, std::move(repositories), std::move(restaurantName), parent,
                             std::move(openDialog))
    {
    }
};

// The pages of the navigation keys "expenses" and "receipts".
QWidget *accExpensesPage(const AccPageContext &context, QWidget *parent);
QWidget *accReceiptsPage(const AccPageContext &context, QWidget *parent);
