#pragma once

#include "models/acc_stock_count_print_filter.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

#include <optional>

class QRadioButton;

// The choice of lines for a printed stock count sheet: the four filters as
// radio choices, one under the other, the first one chosen at the start.
class AccStockCountPrintOptionsView : public QWidget
{
    Q_OBJECT

public:
    explicit AccStockCountPrintOptionsView(QWidget *parent = nullptr);

    AccStockCountPrintFilter selectedFilter() const { return m_selected; }
    // The choice of `filter`.
    QRadioButton *choice(AccStockCountPrintFilter filter) const;

private:
    AccStockCountPrintFilter m_selected = AccStockCountPrintFilter::all;
    QList<QRadioButton *> m_choices;
};

// Asks over the window of `context` which lines a stock count sheet prints
// and gives the filter chosen when Print is pressed, or none when the user
// cancels or closes the dialog (Escape, a click beside it).
//
//   const std::optional<AccStockCountPrintFilter> filter = co_await showAccStockCountPrintOptionsDialog(this);
//   if (!self || !filter) co_return;
QCoro::Task<std::optional<AccStockCountPrintFilter>> showAccStockCountPrintOptionsDialog(QWidget *context);
