#pragma once

#include "widgets/acc_sheet_actions.h"

#include <QCoroTask>

class AccExcelButton;

// What a list page's neighbours and tests read of its spreadsheet buttons
// (AccSheetActions), written once for every kind of list page: the page
// makes its sheets, hands them to holdSheets() and puts their buttons among
// its actions. Without sheets: no buttons, no run, nothing done.
//
//     class AccUnitsPage : public AccListPage, public AccSheetsHolder { ... };
//     AccSheetActions *sheets = holdSheets(new AccSheetActions(this, {...}));
class AccSheetsHolder
{
public:
    AccExcelButton *templateButton() const { return m_sheets ? m_sheets->templateButton() : nullptr; }
    AccExcelButton *importButton() const { return m_sheets ? m_sheets->importButton() : nullptr; }
    AccExcelButton *exportButton() const { return m_sheets ? m_sheets->exportButton() : nullptr; }
    bool isExporting() const { return m_sheets && m_sheets->isExporting(); }

    // As the buttons run them. An export ends when its file is saved, or it
    // failed or was let go.
    QCoro::Task<> exportExcel();
    void importExcel();
    void downloadTemplate();

protected:
    // Keeps `sheets` (a child of the page) and returns it.
    AccSheetActions *holdSheets(AccSheetActions *sheets);
    AccSheetActions *sheets() const { return m_sheets; }

private:
    AccSheetActions *m_sheets = nullptr;
};
