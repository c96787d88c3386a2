/*
 * Forwards a list page's export, import and template runs to the sheets it holds, and does nothing
 * while holdSheets() has set none.
 */
#include "widgets/acc_sheets_holder.h"

#include "core/acc_async.h"

QCoro::Task<> AccSheetsHolder::exportExcel()
{
    if (m_sheets)
        return m_sheets->exportList();
    return accDone();
}

void AccSheetsHolder::importExcel()
{
    if (m_sheets)
        m_sheets->importList();
}

void AccSheetsHolder::downloadTemplate()
{
    if (m_sheets)
        m_sheets->downloadTemplate();
}

AccSheetActions *AccSheetsHolder::holdSheets(AccSheetActions *sheets)
{
    m_sheets = sheets;
    return sheets;
}
