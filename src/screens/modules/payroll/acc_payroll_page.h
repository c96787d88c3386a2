#pragma once

#include "core/acc_json.h"
#include "data/repositories/acc_repositories.h"
#include "models/acc_customer_models.h"
#include "widgets/acc_form_list_page.h"
#include "widgets/acc_list_page.h"
#include "widgets/acc_table_column.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class AccDualChoiceSelector;
class AccExcelButton;
class AccFilterBar;
class AccPayrollStaffDetailPage;
class AccSheetActions;
class QComboBox;
class QPushButton;
class QToolButton;
struct AccPageContext;

// What one load of the payroll list gave besides its rows.
struct AccPayrollListExtras
{
    QString currencySymbol;
    QList<AccJsonObject> currencies;
};

// The staff of one pay period (a month of a year) with their salary figures,
// filtered by employment state (active, separated, all), in the service's
// order: the kit's list page without its title bar, under a filter bar of
// the status segments, the month and the year, Print month report, Export
// Excel, New employee and Refresh. The figures are the service's; a number
// sent as text counts as its number, anything else as 0.
//
// Loads are numbered and only the latest applies, so that the filters stay
// usable while one runs; the selection is kept by staff id. Choosing a
// month or a year loads again, even the one shown; tapping the status shown
// does nothing. A double click on a row with an id opens the employee's
// payroll in place of the whole page; the shell hears true before it shows
// and false when it closes (the list then loads again), and every change
// made there loads the list again behind it. The spreadsheet carries the
// period, not the status; the print takes the rows in list order.
class AccPayrollPage : public AccFormListPage
{
    Q_OBJECT

public:
    AccPayrollPage(AccRepositories repositories, QString restaurantName, AccFormOpenCallback onFormOpenChanged,
                   QWidget *parent = nullptr);
    ~AccPayrollPage() override;

    int year() const { return m_year; }
    int month() const { return m_month; }
    QString status() const { return m_status; }
    // The rows of the last load, and its symbol and currencies.
    const QList<AccStaffMember> &rows() const { return m_rows; }
    const AccPayrollListExtras &extras() const { return m_extras; }

    AccDualChoiceSelector *statusSelector() const { return m_statusBox; }
    QComboBox *monthBox() const { return m_monthBox; }
    QComboBox *yearBox() const { return m_yearBox; }
    QPushButton *addButton() const { return list()->actionButton(QStringLiteral("add")); }
    QToolButton *refreshButton() const { return m_refresh; }
    AccPayrollStaffDetailPage *detail() const;

    // What the controls do.
    void setStatus(const QString &status);
    void chooseMonth(int month);
    void chooseYear(int year);
    QCoro::Task<> printMonthly() { return list()->trigger(QStringLiteral("print")); }
    QCoro::Task<> addStaff() { return list()->trigger(QStringLiteral("add")); }
    // Opens the detail of `row` when its id reads as a number.
    void openDetail(const AccStaffMember &row);

    // The label key of a status filter.
    static QString statusFilterKey(const QString &status);
    // The list's columns (without the row number the kit adds).
    QList<AccTableColumn<AccStaffMember>> columns() const;

private:
    AccFilterBar *filtersBar();
    void applyPeriod();
    void fillYears();
    void relabel();
    QCoro::Task<> addEmployee();
    QCoro::Task<> print();
    QString rowSymbol(const AccJsonObject &row) const;

    AccRepositories m_repositories;
    QString m_restaurantName;
    int m_year = 0;
    int m_month = 0;
    QString m_status = QStringLiteral("active");
    QList<AccStaffMember> m_rows;
    AccPayrollListExtras m_extras;
    std::shared_ptr<AccPayrollListExtras> m_latestExtras;
    AccDualChoiceSelector *m_statusBox = nullptr;
    QComboBox *m_monthBox = nullptr;
    QComboBox *m_yearBox = nullptr;
    QToolButton *m_refresh = nullptr;
};

// The shell's builder of the "payroll" page.
QWidget *accPayrollPage(const AccPageContext &context, QWidget *parent);
