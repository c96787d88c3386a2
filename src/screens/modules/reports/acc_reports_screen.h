#pragma once

#include "core/acc_json.h"
#include "data/repositories/acc_repositories.h"
#include "l10n/acc_locale.h"
#include "screens/modules/reports/acc_report_kind.h"
#include "widgets/acc_host.h"
#include "widgets/acc_lookup_field.h"
#include "widgets/acc_picker_dialogs.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class AccActionBar;
class AccBusyButton;
class AccDateField;
class AccEmptyState;
class AccExcelButton;
class AccFilterBar;
class AccLabeledField;
class AccReportsState;
class AccSheetActions;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;

// The reports (navigation key "reports"): one of twelve reports over a
// period, with the filters the report offers, drawn by the view of its kind,
// exported as the service's workbook or printed on A4 landscape pages. It
// opens on today's daily report.
//
// Above, the filter bar: the report menu, the filters of the chosen report
// (print station, payment status and supplier, payments and debt account,
// expense type, receipt type), the period, Today, This month, Apply,
// Refresh, Export and Print. The menus and buttons rest while a report
// loads; the lookups do not, and a choice in them loads at once (only the
// latest load counts). Below, the content card: a spinner while loading,
// the failure with a retry, "No data in this period" before any report, or
// the view of the report.
class AccReportsScreen : public QWidget
{
    Q_OBJECT

public:
    AccReportsScreen(AccRepositories repositories, QString restaurantName, QWidget *parent = nullptr);
    ~AccReportsScreen() override;

    AccReportsState *state() const { return m_state; }

    QComboBox *kindMenu() const { return m_kindMenu; }
    QComboBox *stationMenu() const { return m_stationMenu; }
    QComboBox *paymentMenu() const { return m_paymentMenu; }
    QComboBox *paymentsMenu() const { return m_paymentsMenu; }
    AccLookupField *supplierField() const { return m_supplier; }
    AccLookupField *debtAccountField() const { return m_debtAccount; }
    AccLookupField *expenseTypeField() const { return m_expenseType; }
    AccLookupField *receiptTypeField() const { return m_receiptType; }
    AccDateField *fromField() const { return m_from; }
    AccDateField *toField() const { return m_to; }
    QPushButton *todayButton() const { return m_today; }
    QPushButton *thisMonthButton() const { return m_thisMonth; }
    QPushButton *applyButton() const { return m_apply; }
    QPushButton *refreshButton() const { return m_refresh; }
    AccExcelButton *exportButton() const;
    AccBusyButton *printButton() const;
    AccFilterBar *filterBar() const { return m_filters; }
    // The content: the spinner, the error state, the no-data text or the view.
    QStackedWidget *content() const { return m_content; }
    AccEmptyState *errorState() const { return m_error; }
    QLabel *noDataLabel() const { return m_noData; }
    // The view on show (null while none is).
    QWidget *view() const { return m_view; }

    // The report of a menu entry, as a choice in the menu.
    void chooseKind(AccReportKind kind);
    QCoro::Task<> exportExcel();
    QCoro::Task<> print();

private:
    void buildFilters();
    void buildContent();
    // A lookup filter over one of the state's lists.
    using Choose = std::function<void(std::optional<AccJsonObject> row)>;
    using Rows = std::function<QList<AccJsonObject>()>;
    using Picker = AccPickerResult (*)(QWidget *context, AccPickerRows rows, QString initialQuery);
    AccLookupField *lookup(AccLabeledField *&box, const QString &labelKey, const QString &hintKey, Choose choose,
                           Rows rows, AccLookupField::Display display, AccLookupField::Resolve resolve,
                           Picker picker);
    void fillMenus();
    void redraw();
    void showPeriodTexts();
    QCoro::Task<> printHeld();

    AccRepositories m_repositories;
    QString m_restaurantName;
    AccReportsState *m_state = nullptr;
    std::unique_ptr<AccWidgetHost> m_host;
    AccActionBar *m_actions = nullptr;
    AccSheetActions *m_sheets = nullptr;

    AccFilterBar *m_filters = nullptr;
    QComboBox *m_kindMenu = nullptr;
    QComboBox *m_stationMenu = nullptr;
    QComboBox *m_paymentMenu = nullptr;
    QComboBox *m_paymentsMenu = nullptr;
    AccLabeledField *m_stationBox = nullptr;
    AccLabeledField *m_paymentBox = nullptr;
    AccLabeledField *m_paymentsBox = nullptr;
    AccLabeledField *m_supplierBox = nullptr;
    AccLabeledField *m_debtAccountBox = nullptr;
    AccLabeledField *m_expenseTypeBox = nullptr;
    AccLabeledField *m_receiptTypeBox = nullptr;
    AccLookupField *m_supplier = nullptr;
    AccLookupField *m_debtAccount = nullptr;
    AccLookupField *m_expenseType = nullptr;
    AccLookupField *m_receiptType = nullptr;
    AccDateField *m_from = nullptr;
    AccDateField *m_to = nullptr;
    QPushButton *m_today = nullptr;
    QPushButton *m_thisMonth = nullptr;
    QPushButton *m_apply = nullptr;
    QPushButton *m_refresh = nullptr;
    // The filter control that held the focus when a load made it rest.
    QPointer<QWidget> m_focusAfterLoad;

    QStackedWidget *m_content = nullptr;
    QWidget *m_spinner = nullptr;
    AccEmptyState *m_error = nullptr;
    QLabel *m_noData = nullptr;
    QWidget *m_viewHolder = nullptr;
    QWidget *m_view = nullptr;
    // What the view on show was drawn from.
    quint64 m_shownRevision = 0;
    std::optional<AccReportKind> m_shownKind;
    std::optional<AccLocale> m_shownLanguage;
};
