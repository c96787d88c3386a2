#pragma once

#include "core/acc_json.h"
#include "data/repositories/acc_repositories.h"
#include "models/acc_queries.h"
#include "screens/acc_history_kind.h"
#include "screens/modules/history/acc_history_rows.h"
#include "widgets/acc_form_list_page.h"
#include "widgets/acc_list_page.h"
#include "widgets/acc_table_column.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

class AccDateField;
class AccFilterBar;
class AccLabeledField;
class AccLookupField;
class AccTabHeader;
class QLabel;
class QProgressBar;
class QPushButton;
class QTabBar;
struct AccPageContext;

// The finished documents of one kind over a period: posted purchases,
// expenses, receipts, stock counts, manufacturing and waste issues, and
// purchase returns, a tab for each kind the actor may see. Each load asks for
// the whole period of the kind shown in one request and drops the drafts;
// the search text and the supplier, warehouse and expense type lookups then
// filter the loaded rows at once, without a request.
//
// The page opens on this month (the first of the month to today), after
// reading the suppliers, warehouses and active expense types its lookups
// offer (a failure there is silent: the lookups offer nothing). A date goes
// out at the next load (Apply or another tab), checked first: "2025-3-1" goes
// out as 2025-03-01, and a text that is no date stops the load with
// "movements.dateRequired". Every load shows the spinner, and only the
// latest one's answer is applied, its rows built by the rules of the kind it
// was started for. An actor without any kind sees no tab and the empty state
// "history.noKinds", and nothing is asked of the service.
class AccOperationsHistoryPage : public AccFormListPage
{
    Q_OBJECT

public:
    AccOperationsHistoryPage(AccRepositories repositories, QString restaurantName, QList<AccHistoryKind> allowedKinds,
                             AccFormOpenCallback onFormOpenChanged, QWidget *parent = nullptr);
    ~AccOperationsHistoryPage() override;

    const QList<AccHistoryKind> &kinds() const { return m_kinds; }
    AccHistoryKind kind() const { return m_kind; }
    // The rows shown, in order.
    QList<AccHistoryRow> shownRows() const;

    QTabBar *tabBar() const { return m_tabs; }
    AccTabHeader *tabHeader() const { return m_tabHeader; }
    AccFilterBar *filterBar() const { return m_filters; }
    AccDateField *fromField() const { return m_from; }
    AccDateField *toField() const { return m_to; }
    AccLookupField *supplierField() const { return m_supplierField; }
    AccLookupField *warehouseField() const { return m_warehouseField; }
    AccLookupField *typeField() const { return m_typeField; }
    AccLabeledField *supplierBox() const { return m_supplierBox; }
    AccLabeledField *warehouseBox() const { return m_warehouseBox; }
    AccLabeledField *typeBox() const { return m_typeBox; }
    QPushButton *applyButton() const;
    QPushButton *clearButton() const;
    QProgressBar *openingBar() const { return m_openingBar; }
    const QList<AccJsonObject> &supplierOptions() const { return m_supplierOptions; }
    const QList<AccJsonObject> &warehouseOptions() const { return m_warehouseOptions; }
    const QList<AccJsonObject> &expenseTypeOptions() const { return m_typeOptions; }

    // What the controls do: another tab (nothing for the kind shown), Apply,
    // Clear filters, and a lookup's choice (none: no filter).
    void showKind(AccHistoryKind kind);
    void applyFilters();
    void clearFilters();
    void chooseSupplier(const std::optional<AccJsonObject> &row);
    void chooseWarehouse(const std::optional<AccJsonObject> &row);
    void chooseExpenseType(const std::optional<AccJsonObject> &row);
    // Opens the document of `row` read-only in place of the list, once it
    // has been fetched (an expense or a receipt at once, from its row). A
    // row without an id, or a second open while one is fetched, does
    // nothing; a failed fetch shows its text and opens nothing.
    void openDetail(const AccHistoryRow &row);
    // Back to the list as it was: rows, filters and selection; no reload.
    void closeDetail();
    bool isOpeningDetail() const { return m_openingDetail; }
    std::optional<AccHistoryKind> detailKind() const { return m_detailKind; }
    qint64 detailId() const { return m_detailId; }
    const AccJson &detailRecord() const { return m_detailRecord; }

    // The columns of a kind (the row number first).
    static QList<AccTableColumn<AccHistoryRow>> columns(AccHistoryKind kind);

private:
    QWidget *buildHeader();
    void buildFilters();
    // The period of the date fields, checked; none (told) when one is no date.
    std::optional<AccPeriod> readPeriod();
    // A new load of the kind shown.
    void load();
    QCoro::Task<AccListAnswer<AccHistoryRow>> loadRows(AccHistoryKind kind, AccPeriod period);
    QCoro::Task<> loadFilterOptions();
    bool keeps(const AccHistoryRow &row) const;
    void clearEntityFilters();
    void filtersChanged();
    void showLookups();
    void followBusy();
    QCoro::Task<std::optional<AccJsonObject>> pickExpenseType(QString query);
    void setOpening(bool opening);
    void showDetail(AccHistoryKind kind, qint64 id, const AccJson &record);
    void relabel();

    AccRepositories m_repositories;
    QString m_restaurantName;
    QList<AccHistoryKind> m_kinds;
    AccHistoryKind m_kind = AccHistoryKind::purchases;
    AccPeriod m_period;
    bool m_optionsAsked = false;

    QList<AccJsonObject> m_supplierOptions;
    QList<AccJsonObject> m_warehouseOptions;
    QList<AccJsonObject> m_typeOptions;
    std::optional<qint64> m_supplierFilter;
    std::optional<qint64> m_warehouseFilter;
    std::optional<qint64> m_typeFilter;

    QTabBar *m_tabs = nullptr;
    AccTabHeader *m_tabHeader = nullptr;
    AccFilterBar *m_filters = nullptr;
    QLabel *m_filtersTitle = nullptr;
    AccDateField *m_from = nullptr;
    AccDateField *m_to = nullptr;
    AccLookupField *m_supplierField = nullptr;
    AccLookupField *m_warehouseField = nullptr;
    AccLookupField *m_typeField = nullptr;
    AccLabeledField *m_supplierBox = nullptr;
    AccLabeledField *m_warehouseBox = nullptr;
    AccLabeledField *m_typeBox = nullptr;
    QProgressBar *m_openingBar = nullptr;

    bool m_openingDetail = false;
    std::optional<AccHistoryKind> m_detailKind;
    qint64 m_detailId = 0;
    AccJson m_detailRecord;
};

// The shell's builder of the "operations_history" page.
QWidget *accOperationsHistoryPage(const AccPageContext &context, QWidget *parent);
