#pragma once

#include "data/repositories/acc_repositories.h"
#include "models/acc_inventory_stock.h"
#include "printing/acc_inventory_printer.h"
#include "widgets/acc_list_page.h"
#include "widgets/acc_sheets_holder.h"

#include <QCoroTask>

#include <optional>

class AccExcelButton;
class AccFilterChip;
class AccSheetActions;
class AccValueBox;
class AccWarehouseFilterButton;
class QPushButton;

// The stock on hand: one row per item and warehouse with its quantity and the
// item's minimum, the rows under their minimum marked in red. Narrowed by
// warehouse, to low stock and by a search on the service (350 ms after the
// last key), 50 rows a page; exported as the spreadsheet the service builds
// and printed as the rows on screen. Built for the navigation key
// "inventory"; it changes nothing on the service.
//
// The list page under it owns the loads (only the latest answer counts), the
// paging, the selection (kept by item and warehouse) and the failures: a
// failed refresh or page change keeps the rows shown with their page number
// and says why in a snack bar; a failed load for another warehouse, low-stock
// choice or search drops the rows and offers a retry.
class AccInventoryPage : public AccListPage, public AccSheetsHolder
{
    Q_OBJECT

public:
    static constexpr int perPage = 50;
    static constexpr int searchDelay = 350;

    AccInventoryPage(AccRepositories repositories, QString restaurantName, QWidget *parent = nullptr);

    // The rows on screen, in table order.
    const QList<AccInventoryStock> &rows() const { return m_rows; }
    std::optional<qint64> warehouseId() const;
    bool lowStockOnly() const;
    // The sum of the quantities of the rows on screen (this page only).
    double totalQty() const;
    // The rows over all pages of the list shown (the paging figures' total,
    // else the rows on screen); 0 while no list is shown.
    qint64 totalRows() const;

    AccWarehouseFilterButton *warehouseButton() const { return m_warehouseButton; }
    AccFilterChip *lowStockChip() const { return m_lowStock; }
    AccBusyButton *printButton() const { return actionButton(QStringLiteral("print")); }
    AccValueBox *itemCountBox() const { return m_itemCount; }
    AccValueBox *totalQtyBox() const { return m_totalQty; }

    // What the buttons do.
    void pickWarehouseFilter();
    // The warehouse filter as the warehouse list sets it (none: all); loads page 1.
    void setWarehouseFilter(std::optional<qint64> id, std::optional<QString> name);
    QCoro::Task<> printReport() { return trigger(QStringLiteral("print")); }
    // What the print of the rows shown states of their list.
    AccInventoryPrintOptions printOptions() const;

    // "#,##0.##" with English digits, a negative value with U+2212.
    static QString formatQty(double qty);

private:
    QList<AccTableColumn<AccInventoryStock>> columns();
    // The spreadsheet of the list shown.
    QCoro::Task<QByteArray> exportRequest();
    QWidget *buildFilters();
    QMap<QString, QString> filters() const;
    void updateFigures();
    void relabel();

    AccRepositories m_repositories;
    QString m_restaurantName;
    QList<AccInventoryStock> m_rows;

    AccWarehouseFilterButton *m_warehouseButton = nullptr;
    AccFilterChip *m_lowStock = nullptr;
    AccValueBox *m_itemCount = nullptr;
    AccValueBox *m_totalQty = nullptr;
};
