#pragma once

#include "core/acc_json.h"
#include "widgets/acc_overlay_dialog.h"

#include <QCoroTask>
#include <QList>
#include <QPoint>
#include <QRgb>
#include <QString>

class QFrame;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

// One line of an order's totals: its label and value, the value's colour
// (none: the text colour), and whether it is the grand total (after a rule,
// in heavy type).
struct AccPosTotalLine
{
    QString label;
    QString value;
    QRgb color = 0;
    bool grand = false;

    bool operator==(const AccPosTotalLine &) const = default;
};

// The totals of an order: the subtotal ("chargeable_subtotal", else
// "subtotal"), the discount, the state tax and the service charge, each only
// when above 0, then always the grand total ("order_total", else
// "amount_iqd_equiv"). Amounts "#,##0 د.ع".
QList<AccPosTotalLine> accPosOrderTotals(const AccJsonObject &order);
// The orders by the text "order_date order_time", ascending.
QList<AccJsonObject> accPosOrdersByTime(QList<AccJsonObject> orders);

// The orders of one dining table within a shift, over the window dimmed at
// 38 %: a panel of at most 640 × 560 with a card per order (time, type, paid
// amount, post status, items and totals). Its header drags the panel by the
// pointer's movement, without bounds; the close button and Close close it.
// It shows what it is given and asks the service for nothing.
class AccPosTableOrdersDialog : public AccOverlayDialog
{
    Q_OBJECT

public:
    static constexpr int panelMaxWidth = 640;
    static constexpr int panelMaxHeight = 560;
    static constexpr QRgb dimming = 0x61000000;

    AccPosTableOrdersDialog(QString tableKey, QList<AccJsonObject> orders, QWidget *parent);

    QFrame *panel() const { return m_panel; }
    QWidget *header() const { return m_header; }
    QPoint offset() const { return m_offset; }
    QLabel *titleLabel() const { return m_title; }
    QLabel *countLabel() const { return m_count; }
    QToolButton *closeIcon() const { return m_closeIcon; }
    QPushButton *closeButton() const { return m_close; }
    // The order cards, in the order shown (each named "posOrderCard").
    QList<QFrame *> cards() const;
    const QList<AccJsonObject> &orders() const { return m_orders; }

protected:
    void coverChanged() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild();
    QFrame *orderCard(const AccJsonObject &order);
    QWidget *itemsTable(const QList<AccJsonObject> &items);
    QWidget *totalsBlock(const AccJsonObject &order);
    void placePanel();

    QString m_tableKey;
    QList<AccJsonObject> m_orders;
    QPoint m_offset;
    QPointF m_dragFrom;
    bool m_dragging = false;
    QFrame *m_panel = nullptr;
    QWidget *m_header = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_count = nullptr;
    QToolButton *m_closeIcon = nullptr;
    QPushButton *m_close = nullptr;
    QWidget *m_cardList = nullptr;
    QVBoxLayout *m_cardColumn = nullptr;
};

// Opens the dialog over the window of `parent` with the orders of the table
// `tableKey` (the caller's orders whose accPosTableKey is the key) and ends
// when it has closed.
QCoro::Task<> showAccPosTableOrdersDialog(QWidget *parent, QList<AccJsonObject> orders, QString tableKey);
