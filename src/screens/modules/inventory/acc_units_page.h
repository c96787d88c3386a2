#pragma once

#include "data/repositories/acc_repositories.h"
#include "models/acc_json_record.h"
#include "screens/modules/inventory/acc_units_state.h"
#include "widgets/acc_list_page.h"

#include <QCoroTask>
#include <QSet>

#include <optional>

class AccExcelButton;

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
class AccUnitsPage : public AccListPage
{
    Q_OBJECT

public:
    AccUnitsPage(AccRepositories repositories, QWidget *parent = nullptr);

    const AccUnitsState &state() const { return m_state; }
    // The rows the search shows.
    QList<AccJsonRecord> filtered() const;
    bool isDeleting(qint64 id) const { return m_deleting.contains(id); }

    AccExcelButton *templateButton() const { return m_template; }
    AccExcelButton *importButton() const { return m_import; }
    AccExcelButton *exportButton() const { return m_export; }

    // The add button (none) and a row's pencil: the dialog, then a reload
    // after a save.
    QCoro::Task<> openForm(std::optional<AccJsonRecord> existing = std::nullopt);
    // A row's bin: the reason it cannot go, or the question, then the request.
    QCoro::Task<> deleteUnit(AccJsonRecord unit);

protected:
    AccUnitsPage(const AccUnitsKind &kind, AccRepositories repositories, QWidget *parent);

private:
    QList<AccTableColumn<AccJsonRecord>> columns() const;
    AccTableCell actionsCell(const AccJsonRecord &row) const;
    void onAction(int row, const QString &action);
    void exportExcel();
    void importExcel();
    void downloadTemplate();
    void setBusy(bool &flag, bool busy);
    void updateButtons();
    void relabel();

    AccRepositories m_repositories;
    AccUnitsState m_state;
    QSet<qint64> m_deleting;
    bool m_exporting = false;
    bool m_importing = false;
    bool m_downloadingTemplate = false;
    AccExcelButton *m_template = nullptr;
    AccExcelButton *m_import = nullptr;
    AccExcelButton *m_export = nullptr;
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
