#pragma once

#include "core/acc_json.h"
#include "data/repositories/acc_repositories.h"
#include "models/acc_movement.h"
#include "widgets/acc_sheets_holder.h"

#include <QByteArray>
#include <QCoroTask>
#include <QMap>
#include <QWidget>

#include <optional>

class AccDateField;
class AccElidedLabel;
class AccExcelButton;
class AccFilterBar;
class AccListPage;
class AccLookupField;
class AccSheetActions;
class AccWarehouseFilterButton;
class QComboBox;
class QPushButton;

// The stock ledger: every movement in or out of the warehouses, 100 to a
// page, filtered by item, type, date range and warehouse; a movement opens in
// the detail dialog; the filtered ledger exports as a spreadsheet the service
// builds. The page changes nothing on the service.
//
// It opens on today's movements, after reading the first 200 items (inactive
// ones too) that a typed item code resolves against. A type or a typed date
// goes out with Apply; choosing an item or a warehouse loads at once; Clear
// goes back to today. Dates are checked before anything is sent: "2024-3-5"
// goes out as 2024-03-05, and a text that is no calendar date stops the load
// or the export with "movements.dateRequired". The list page under it owns
// the loads (only the latest answer counts), the paging and the selection.
class AccMovementsPage : public QWidget, public AccSheetsHolder
{
    Q_OBJECT

public:
    static constexpr int perPage = 100;

    explicit AccMovementsPage(AccRepositories repositories, QWidget *parent = nullptr);
    ~AccMovementsPage() override;

    AccListPage *list() const { return m_list; }
    AccLookupField *itemField() const { return m_itemField; }
    QComboBox *typeBox() const { return m_typeBox; }
    AccDateField *fromField() const { return m_from; }
    AccDateField *toField() const { return m_to; }
    AccWarehouseFilterButton *warehouseButton() const { return m_warehouseButton; }
    QPushButton *applyButton() const;
    QPushButton *clearButton() const;
    QPushButton *viewButton() const;
    const QList<AccJsonObject> &itemRows() const { return m_itemRows; }
    const std::optional<AccJsonObject> &selectedItem() const { return m_selectedItem; }

    // What the buttons do.
    void applyFilters();
    void clearFilters();
    void pickWarehouseFilter();
    // The warehouse filter as the warehouse dialog sets it (none: all).
    void setWarehouseFilter(std::optional<qint64> id, std::optional<QString> name);

private:
    void start();
    QCoro::Task<QByteArray> exportRequest();
    QWidget *buildFilters();
    // The subtitle, the buttons and the count at the head of the filters
    // card, in place of the toolbar.
    void headFilters();
    // The filters as the controls hold them, dates checked and written back
    // as yyyy-MM-dd; none (with the message shown) when a date is no date.
    std::optional<QMap<QString, QString>> readFilters();
    void onItemFilterChanged(const std::optional<AccJsonObject> &item);
    QCoro::Task<std::optional<AccJsonObject>> openItemPicker(QString query);
    void relabel();

    AccRepositories m_repositories;
    AccListPage *m_list = nullptr;
    QList<AccJsonObject> m_itemRows;
    std::optional<AccJsonObject> m_selectedItem;
    AccFilterBar *m_filters = nullptr;
    AccElidedLabel *m_subtitle = nullptr;

    AccLookupField *m_itemField = nullptr;
    QComboBox *m_typeBox = nullptr;
    AccDateField *m_from = nullptr;
    AccDateField *m_to = nullptr;
    AccWarehouseFilterButton *m_warehouseButton = nullptr;
};
