#pragma once

#include "data/repositories/acc_repositories.h"
#include "models/acc_json_record.h"
#include "screens/modules/inventory/acc_units_state.h"
#include "widgets/acc_list_page.h"
#include "widgets/acc_sheet_actions.h"
#include "widgets/acc_sheets_holder.h"

#include <QCoroTask>
#include <QSet>

#include <optional>

// The units of measure: every unit of the restaurant in one list (the
// service sends it whole), searched in memory at each keystroke without a
// request, created and edited in AccUnitFormDialog, deleted where the service
// allows it, and exchanged with spreadsheets (template, import, export).
// Built for the navigation key "units". The warehouses page is the same page
// over the warehouses (AccWarehousesPage).
//
// Rows are not selected or opened: a row is edited through its pencil. A
// row may be deleted only when its "can_delete" is true; otherwise its bin is
// dimmed and its tooltip and click give the reason. While a row's deletion
// runs its bin turns into a spinner and its two buttons rest; the other rows
// stay usable.
class AccUnitsPage : public AccListPage, public AccSheetsHolder
{
    Q_OBJECT

public:
    AccUnitsPage(AccRepositories repositories, QWidget *parent = nullptr);

    const AccUnitsState &state() const { return m_state; }
    // The rows the search shows.
    QList<AccJsonRecord> filtered() const;

    // The add button (none) and a row's pencil: the dialog, then a reload
    // after a save.
    QCoro::Task<> openForm(std::optional<AccJsonRecord> existing = std::nullopt);
    // A row's bin: the reason it cannot go, or the question, then the request.
    QCoro::Task<> deleteUnit(AccJsonRecord unit) { return deleteRow(unit.json()); }

protected:
    AccUnitsPage(const AccUnitsKind &kind, AccRepositories repositories, QWidget *parent);

private:
    QList<AccTableColumn<AccJsonRecord>> columns() const;
    void relabel();

    AccRepositories m_repositories;
    AccUnitsState m_state;
};

// The warehouses: the units page over the warehouses, with their department
// (shown, searched and sent). Built for the navigation key "warehouses".
class AccWarehousesPage : public AccUnitsPage
{
    Q_OBJECT

public:
    AccWarehousesPage(AccRepositories repositories, QWidget *parent = nullptr);

    QCoro::Task<> deleteWarehouse(AccJsonRecord warehouse) { return deleteUnit(std::move(warehouse)); }
};
