#pragma once

#include "data/repositories/acc_repositories.h"
#include "models/acc_stock_count.h"
#include "printing/acc_stock_count_printer.h"
#include "screens/acc_page_context.h"
#include "widgets/acc_form_list_page.h"
#include "widgets/acc_list_page.h"

#include <QCoroTask>
#include <QList>
#include <QPushButton>
#include <QWidget>

#include <functional>
#include <optional>

class AccSheetActions;
class QPushButton;

// The stock counts, all in one list in the service's order: posting a draft,
// printing with a choice of lines, export, and the stock count form shown in
// place of the list for a new count or a row's count. A posted row opens in
// the form's view-only mode, whose Back closes it without a request.
//
// The page tells the shell when the form opens and closes (and that it is
// closed when the page goes); a save reloads the list behind the form and
// closing the form shows the list again and reloads it. The selection is
// kept by count id and only the latest load is applied.
class AccStockCountsPage : public AccFormListPage
{
    Q_OBJECT

public:
    AccStockCountsPage(AccRepositories repositories, QString restaurantName, AccFormOpenCallback onFormOpenChanged,
                       std::function<void(qint64)> openManufacturingIssue, QWidget *parent = nullptr);
    ~AccStockCountsPage() override;

    // A row's cells as the list shows them.
    static QString typeLabel(const std::optional<QString> &type);

    std::optional<AccStockCount> selectedRow() const { return list()->selectedRow<AccStockCount>(); }

    // The form for the row's count, or for a new count.
    void editRow(const AccStockCount &row);
    void openNew();

private:
    QList<AccTableColumn<AccStockCount>> columns() const;
    QCoro::Task<> printCount(AccJsonObject count, AccStockCountPrintFilter filter);
    void showForm(std::optional<qint64> countId);

    AccRepositories m_repositories;
    QString m_restaurantName;
    std::function<void(qint64)> m_openManufacturingIssue;
};

// The page of the navigation key "stock_counts".
QWidget *accStockCountsPage(const AccPageContext &context, QWidget *parent);
