#pragma once

#include "data/repositories/acc_repositories.h"
#include "models/acc_voucher.h"
#include "widgets/acc_list_page.h"
#include "widgets/acc_sheets_holder.h"

#include <QByteArray>
#include <QCoroTask>
#include <QMap>
#include <QString>

#include <optional>

class AccDateField;
class AccExcelButton;
class AccFilterBar;
class AccSheetActions;
class QComboBox;
class QPushButton;
struct AccPageContext;

// The voucher journal: every cash voucher of a period in one list (no
// paging), receipts, payments and supplier returns, filtered by a date range
// and a voucher type; a voucher opens in the read-only detail dialog; the
// journal of the filters typed exports as a spreadsheet the service builds.
// The page changes nothing on the service and reports nothing to the shell.
//
// It opens on today's vouchers of every type. The filters go out with Apply;
// Clear goes back to today and every type. Dates are checked before anything
// is sent: "2025-3-5" goes out as 2025-03-05, a blank date is left out, and
// a text that is no calendar date stops the load or the export with
// "common.dateInvalid", a period whose end is before its start with
// "common.periodReversed". The list page under it owns the loads (only the
// latest answer counts; a failure shows with Retry and no old rows) and the
// selection, kept by voucher.
class AccVouchersPage : public AccListPage, public AccSheetsHolder
{
    Q_OBJECT

public:
    explicit AccVouchersPage(AccRepositories repositories, QWidget *parent = nullptr);
    ~AccVouchersPage() override;

    QComboBox *typeBox() const { return m_typeBox; }
    AccDateField *fromField() const { return m_from; }
    AccDateField *toField() const { return m_to; }
    QPushButton *applyButton() const;
    QPushButton *clearButton() const;
    QPushButton *viewButton() const;

    // What the buttons do.
    void applyFilters();
    void clearFilters();

private:
    QWidget *buildFilters();
    // The filters as the controls hold them, dates checked and written back
    // as yyyy-MM-dd; none (with the message shown) when a date is no date.
    std::optional<QMap<QString, QString>> readFilters();
    QCoro::Task<QByteArray> exportRequest();
    void relabel();

    AccRepositories m_repositories;
    AccFilterBar *m_filters = nullptr;
    QComboBox *m_typeBox = nullptr;
    AccDateField *m_from = nullptr;
    AccDateField *m_to = nullptr;
};

// The shell's builder of the "vouchers" page.
QWidget *accVouchersPage(const AccPageContext &context, QWidget *parent);
