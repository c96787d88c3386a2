#pragma once

#include "data/repositories/acc_repositories.h"
#include "models/acc_transfer.h"
#include "screens/acc_page_context.h"
#include "widgets/acc_form_list_page.h"
#include "widgets/acc_list_page.h"

#include <QCoroTask>
#include <QList>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <optional>

class AccSheetActions;
class AccTransferFormPage;
class QPushButton;

// Every stock transfer, drafts and posted ones, in one list without pages:
// posting the selected transfer (the service then moves the stock), deleting
// a draft, printing a transfer, the spreadsheet of all transfers, and the
// transfer form in place of the list for a new or a stored transfer. A
// transfer that is not a draft opens in the form view-only.
//
// The selection is kept by transfer id and loads are numbered (the list
// page kit), so Post and Delete act on the transfer shown selected. Post,
// delete, print and export are kit actions: each shows every failure's
// text and refuses a second press while it runs. The shell is told true
// before the form shows and false when it closes.
class AccTransfersPage : public AccFormListPage
{
    Q_OBJECT

public:
    AccTransfersPage(AccRepositories repositories, QString restaurantName, AccFormOpenCallback onFormOpenChanged,
                     QWidget *parent = nullptr);
    ~AccTransfersPage() override;

    AccTransferFormPage *form() const;
    std::optional<AccTransfer> selectedRow() const { return list()->selectedRow<AccTransfer>(); }

    // Opens `row` in the form (view-only when it is not a draft).
    void editRow(const AccTransfer &row);
    // A new transfer in the form.
    void openForm();

private:
    QList<AccTableColumn<AccTransfer>> columns() const;
    QCoro::Task<> printTransfer(AccJsonObject transfer);
    void showForm(std::optional<qint64> transferId, bool viewOnly);

    AccRepositories m_repositories;
    QString m_restaurantName;
};

// The page of the navigation key "transfers".
QWidget *accTransfersPage(const AccPageContext &context, QWidget *parent);
