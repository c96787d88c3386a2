#pragma once

#include "core/acc_json.h"
#include "data/repositories/acc_repositories.h"
#include "widgets/acc_action.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class AccActionBar;
class AccBusyButton;
class AccDataTable;
class AccInfoPill;
class AccRecordCount;
class AccSummaryTiles;
class AccWidgetHost;
class QLabel;

// One point-of-sale shift in place of the shift list: its date, hours and
// status, the summary tiles (invoice count, pending and posted amounts per
// currency, hospitality and discount totals) and the table of its orders.
// It shows the row the list handed over and loads nothing; the only request
// is the post of the shift, after a question. A post the service took tells
// its text, starts onSaved without waiting for it and then runs onClose; an
// answer that posted nothing tells its text and leaves the detail open. A
// click on an order's label shows the orders of its table.
class AccPosSalesShiftDetailPage : public QWidget
{
    Q_OBJECT

public:
    AccPosSalesShiftDetailPage(AccRepositories repositories, AccJsonObject shift, std::function<void()> onClose,
                               std::function<void()> onSaved, QWidget *parent = nullptr);
    ~AccPosSalesShiftDetailPage() override;

    const AccJsonObject &shift() const { return m_shift; }
    const QList<AccJsonObject> &orders() const { return m_orders; }

    // The shift's hospitality total: "hospitality_total" when the shift
    // carries it, else the orders' hospitality values added up.
    double hospitalityTotal() const;
    // "discount_total" when carried, else the orders' "discount_amount".
    double discountTotal() const;
    // What one order adds to the hospitality total: its "hospitality_value"
    // when it has one; for a hospitality order with a subtotal above 0, the
    // subtotal with its taxes less its discount; else 0.
    static double hospitalityValueOf(const AccJsonObject &order);

    // Posts the shift as the button does (after the question).
    QCoro::Task<> post();
    bool isPosting() const;
    // Shows the orders of the table of the order at `row`; nothing when the
    // order names no table.
    void openTableOrders(int row);

    AccBusyButton *postButton() const { return m_post; }
    AccBusyButton *backButton() const { return m_back; }
    AccInfoPill *statusPill() const { return m_pill; }
    QLabel *dateLabel() const { return m_date; }
    QLabel *windowLabel() const { return m_window; }
    AccSummaryTiles *tiles() const { return m_tiles; }
    AccRecordCount *recordCount() const { return m_count; }
    AccDataTable *table() const { return m_table; }

    // The table's column of the order labels.
    static constexpr int orderColumn = 2;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void render();
    AccAction<> postAction();

    AccRepositories m_repositories;
    AccJsonObject m_shift;
    QList<AccJsonObject> m_orders;
    std::function<void()> m_onClose;
    std::function<void()> m_onSaved;
    std::unique_ptr<AccWidgetHost> m_host;
    AccActionBar *m_actions = nullptr;
    int m_pressX = -1;

    AccBusyButton *m_back = nullptr;
    QLabel *m_caption = nullptr;
    QLabel *m_date = nullptr;
    QLabel *m_window = nullptr;
    AccInfoPill *m_pill = nullptr;
    AccBusyButton *m_post = nullptr;
    AccSummaryTiles *m_tiles = nullptr;
    QLabel *m_hint = nullptr;
    QLabel *m_ordersTitle = nullptr;
    AccRecordCount *m_count = nullptr;
    AccDataTable *m_table = nullptr;
};
