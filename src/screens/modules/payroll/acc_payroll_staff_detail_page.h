#pragma once

#include "core/acc_settled.h"
#include "core/acc_async.h"
#include "core/acc_json.h"
#include "data/repositories/acc_repositories.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class AccActionBar;
class AccBusyButton;
class AccFormBody;
class AccInfoPill;
class AccSummaryTiles;
class AccRecordCount;
class AccWidgetHost;
class QLabel;
class QScrollArea;
class QVBoxLayout;

// What the payroll page hands the detail of one employee.
struct AccPayrollDetailOptions
{
    qint64 staffId = 0;
    int periodYear = 0;
    int periodMonth = 0;
    QString restaurantName = {};
    // Back to the list.
    std::function<void()> onClose = {};
    // Told after each change, once the page has loaded again.
    std::function<void()> onSaved = {};
};

// One employee's pay period: who the employee is and the employment state,
// the period's five figures as the service computed them, and the period's
// transactions in the service's order. From here an advance, a deduction or
// a salary payment is recorded (booked to the period shown, whatever its
// date), the employment ended, a separated employee reactivated (after a
// question), the employee's data edited, and the statement of a chosen
// period printed.
//
// A change is sent from its dialog, which stays open until the service took
// it (a refusal keeps the input); then the page says so, loads again and
// tells onSaved. The change buttons rest from the press until that reload
// has ended, so that nothing is sent twice; Print is independent of them.
// An employed employee (the JSON value true of "is_employed") offers End,
// Advance, Deduction and Pay salary; any other only Reactivate. A load that
// fails, or answers without a "staff" object, shows its text with Retry.
class AccPayrollStaffDetailPage : public QWidget
{
    Q_OBJECT

public:
    AccPayrollStaffDetailPage(AccRepositories repositories, AccPayrollDetailOptions options,
                              QWidget *parent = nullptr);
    ~AccPayrollStaffDetailPage() override;

    // Loads the period again; ends once the answer is shown (or its failure).
    QCoro::Task<> load();
    bool isLoading() const { return m_loading; }
    std::optional<QString> errorText() const { return m_error; }
    // The employee's record of the last load.
    std::optional<AccJsonObject> staff() const;
    bool isEmployed() const;
    // The currencies the dialogs offer: the last answer's, else IQD and USD.
    QList<AccJsonObject> offeredCurrencies() const;

    // The actions, as their buttons run them ("advance", "deduction",
    // "payment", "end", "reactivate", "edit", "print").
    QCoro::Task<> trigger(const QString &key);
    AccBusyButton *button(const QString &key) const;
    bool isRunning(const QString &key) const;

    AccFormBody *body() const { return m_body; }
    AccInfoPill *statusPill() const { return m_pill; }
    QLabel *titleLabel() const { return m_name; }
    QLabel *periodLabel() const { return m_period; }
    QLabel *metaLabel() const { return m_meta; }
    QLabel *notesLabel() const { return m_notes; }
    AccSummaryTiles *tiles() const { return m_tiles; }
    AccRecordCount *recordCount() const { return m_count; }
    QLabel *emptyLabel() const { return m_empty; }
    // The transaction rows shown, each named "payrollTx".
    QList<QWidget *> transactionRows() const;

    // A transaction's grey line: its date, for a currency other than IQD its
    // rate and its IQD amount (each when sent), then its notes.
    static QString txSubtitle(const AccJsonObject &tx);

private:
    void buildActions();
    void render();
    void renderTransactions(const QString &staffSymbol);
    QWidget *txRow(const AccJsonObject &tx, const QString &staffSymbol);
    void followState();
    QCoro::Task<> addTransaction(QString type, QString titleKey);
    QCoro::Task<> endEmployment();
    QCoro::Task<> reactivate();
    QCoro::Task<> editStaff();
    QCoro::Task<> printReport(AccJsonObject report);
    // After a change the service took: the saved text, the reload, onSaved.
    QCoro::Task<> changed(std::optional<AccJsonObject> sent);
    // What a write whose answer was lost changed, read again: the page
    // loads again (its figures as the service holds them), then finds the
    // entry made (none of those shown before), the end or the change of the
    // employee, or the employee active again.
    enum class SettleBy { entry, ended, edited, reactivated };
    QCoro::Task<AccSettled> settleByDetail(SettleBy by, AccJsonObject sent);
    qint64 recordId() const;

    AccRepositories m_repositories;
    AccPayrollDetailOptions m_options;
    std::unique_ptr<AccWidgetHost> m_host;
    AccActionBar *m_actions = nullptr;
    AccLoadTicket m_loads;
    bool m_loading = true;
    std::optional<QString> m_error;
    std::optional<AccJsonObject> m_answer;
    QList<AccJsonObject> m_currencies;

    AccFormBody *m_body = nullptr;
    AccBusyButton *m_back = nullptr;
    QLabel *m_caption = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_period = nullptr;
    AccInfoPill *m_pill = nullptr;
    QLabel *m_meta = nullptr;
    QLabel *m_notes = nullptr;
    AccSummaryTiles *m_tiles = nullptr;
    QLabel *m_txTitle = nullptr;
    AccRecordCount *m_count = nullptr;
    QLabel *m_empty = nullptr;
    QScrollArea *m_txScroll = nullptr;
    QWidget *m_txList = nullptr;
    QVBoxLayout *m_txColumn = nullptr;
};
