#pragma once

#include "core/acc_json.h"
#include "data/repositories/acc_repositories.h"
#include "widgets/acc_action.h"
#include "widgets/acc_form_list_page.h"
#include "widgets/acc_table_column.h"

#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

class AccBusyButton;
class AccDateField;
class AccFilterBar;
class AccPosSalesShiftDetailPage;
class AccStatChip;
class QPushButton;
class QToolButton;
class QWidget;
struct AccPageContext;

// The point-of-sale shifts of a period (from and to dates, today at the
// start), every status, in the service's order: their hours, status, order
// counts and pending and posted amounts per currency. A shift with pending
// orders is posted from its row, and the shifts chosen in selection mode or
// every pending shift of the period in one request, each after a question.
// A post the service took tells its text and loads the list again (a batch
// also leaves selection mode); one that posted nothing tells its text and
// changes nothing. A double click opens the shift in place of the list (not
// in selection mode); the shell hears true before it shows and false when it
// closes, and the list loads again.
//
// Dates typed into the filter are checked before anything is sent: a
// non-blank field must read as a date (written back as yyyy-MM-dd), else
// Apply and Export tell "movements.dateRequired" and send nothing; a blank
// one sends no key. Loads are numbered (only the latest applies); the
// highlighted shift and the chosen ones are kept by date and let go when a
// load no longer lists them.
class AccPosSalesPage : public AccFormListPage
{
    Q_OBJECT

public:
    AccPosSalesPage(AccRepositories repositories, AccFormOpenCallback onFormOpenChanged, QWidget *parent = nullptr);
    ~AccPosSalesPage() override;

    // The shifts of the last load.
    const QList<AccJsonObject> &shifts() const { return m_shifts; }
    bool isSelecting() const { return m_selecting; }
    // The chosen dates, in the order chosen.
    const QStringList &selectedDates() const { return m_selected; }
    // A post runs (or asks), and the date posting alone (empty: none).
    bool isPosting() const;
    QString postingDate() const { return m_postingDate; }
    AccPosSalesShiftDetailPage *detail() const;

    AccDateField *fromField() const { return m_from; }
    AccDateField *toField() const { return m_to; }
    QPushButton *todayButton() const { return m_today; }
    QPushButton *monthButton() const { return m_month; }
    QPushButton *applyButton() const { return m_apply; }
    AccBusyButton *selectButton() const { return m_select; }
    AccBusyButton *postSelectedButton() const { return m_postSelected; }
    AccBusyButton *postAllButton() const { return m_postAll; }
    QToolButton *refreshButton() const { return m_refresh; }
    AccStatChip *selectionChip() const { return m_chip; }

    // What the controls do.
    void load();
    void setToday();
    void setThisMonth();
    void toggleSelectionMode();
    void toggleShift(const AccJsonObject &shift);
    QCoro::Task<> postShift(AccJsonObject shift);
    QCoro::Task<> postAllInPeriod();
    QCoro::Task<> postSelectedShifts();
    void openDetail(const AccJsonObject &shift);

    // The columns as shown (the check boxes only in selection mode).
    QList<AccTableColumn<AccJsonObject>> columns() const;
    // The column of the row's post button.
    int actionsColumn() const;

private:
    AccFilterBar *filtersBar();
    void relabel();
    void followState();
    void markRows();
    void shown(const QList<AccJsonObject> &rows);
    std::optional<QMap<QString, QString>> checkedPeriod();
    QList<AccJsonObject> postableOf(const QList<AccJsonObject> &shifts) const;
    QList<AccJsonObject> selectedShifts() const;
    QCoro::Task<> postBatch(QString key, QString titleKey, QString textKey, QList<AccJsonObject> shifts);
    // Runs a post and lets its date go once it has ended.
    QCoro::Task<> runPost(AccAction<> action);
    AccAction<> postAction(QString key, QStringList dates, bool batch);

    AccRepositories m_repositories;
    QList<AccJsonObject> m_shifts;
    QMap<QString, QString> m_firstPeriod;
    bool m_applied = false;
    bool m_selecting = false;
    QStringList m_selected;
    QString m_postingDate;
    AccDateField *m_from = nullptr;
    AccDateField *m_to = nullptr;
    QPushButton *m_today = nullptr;
    QPushButton *m_month = nullptr;
    QPushButton *m_apply = nullptr;
    AccBusyButton *m_select = nullptr;
    AccBusyButton *m_postSelected = nullptr;
    AccBusyButton *m_postAll = nullptr;
    QToolButton *m_refresh = nullptr;
    AccStatChip *m_chip = nullptr;
    // Post selected and the chip: a row of their own under the filters for
    // the whole of selection mode, so that ticking a shift moves nothing.
    QWidget *m_selectionRow = nullptr;
};

// The shell's builder of the "pos_sales" page.
QWidget *accPosSalesPage(const AccPageContext &context, QWidget *parent);
