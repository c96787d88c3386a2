#pragma once

#include "core/acc_json.h"
#include "data/repositories/acc_repositories.h"
#include "models/acc_purchase.h"
#include "screens/acc_page_context.h"
#include "widgets/acc_form_list_page.h"
#include "widgets/acc_list_page.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <string_view>

// What the purchases page hands the invoice form it opens in place of its
// list.
struct AccPurchaseFormRequest
{
    // The stored invoice to edit (the service's purchase object); null for a
    // new invoice.
    AccJson initialRecord;
    // The form is left (the page shows its list again).
    std::function<void()> onClose;
    // The form saved and closes (the page reloads its list).
    std::function<void()> onSaved;
    // The form's document number, once it has been drawn.
    std::function<void(const QString &title)> onTitle;
};

// The purchase invoices, 50 to a page, in the service's order: status chips,
// posting, printing, export and deletion of drafts. A new invoice or a draft
// opens in the invoice form in place of the list; the list keeps its rows,
// page and selection meanwhile and comes back unchanged when the form is
// left without saving. The page tells the shell when the form opens
// (with the document number once the form knows it) and closes, and that it
// is closed when the page goes.
//
// The selection is kept by invoice id: a reload that moves the selected
// invoice keeps it selected, one that drops it clears the selection, so that
// Post and Delete never act on another invoice than the one shown selected.
class AccPurchasesPage : public AccFormListPage
{
    Q_OBJECT

public:
    static constexpr int rowsPerPage = 50;

    // Makes the form for a request as a child of `parent`; the page owns it.
    using FormMaker = std::function<QWidget *(const AccPurchaseFormRequest &request, QWidget *parent)>;

    // `makeForm` empty: the purchase invoice form.
    AccPurchasesPage(AccRepositories repositories, QString restaurantName, AccFormOpenCallback onFormOpenChanged,
                     QWidget *parent = nullptr, FormMaker makeForm = {});
    ~AccPurchasesPage() override;

    // A row's amount under `key` as the list shows it: in the row's currency
    // ("IQD" without one), "#,##0.##", a blank and the code ("2,000 USD").
    // An amount of at least ten times the rate is taken as stored in IQD and
    // converted.
    static QString rowAmountText(const AccJsonObject &row, std::string_view key);

    // The selected invoice as shown in the list.
    std::optional<AccPurchase> selectedRow() const { return list()->selectedRow<AccPurchase>(); }

    // The stored invoice of `row` in the form, as its row icon opens it.
    QCoro::Task<> editRow(AccPurchase row) { return list()->triggerOn(QStringLiteral("edit"), std::move(row)); }
    // A new invoice in the form.
    void openForm();

private:
    QList<AccTableColumn<AccPurchase>> columns() const;
    QCoro::Task<> printInvoice(AccJsonObject invoice);
    void openFetched(const AccPurchase &invoice);
    void showForm(AccJson initialRecord);

    AccRepositories m_repositories;
    QString m_restaurantName;
    FormMaker m_makeForm;
};

// The page of the navigation key "purchases".
QWidget *accPurchasesPage(const AccPageContext &context, QWidget *parent);
