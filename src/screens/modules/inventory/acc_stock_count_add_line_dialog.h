#pragma once

#include "core/acc_json.h"
#include "data/repositories/acc_repositories.h"
#include "models/acc_stock_count_line_draft.h"
#include "widgets/acc_line_item_view.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

class AccLabeledField;
class AccStatPanel;
class AccStatRow;
class AccValueBox;
class QLineEdit;

// The body of the stock count's add-line dialog: the item looked up by code,
// name or barcode (or chosen in the item table, which searches the service),
// its name, the system quantity of the count's warehouse, the counted
// quantity, the variance and the counted value; beside it (or under it, see
// AccLineItemView) a panel of the item's purchase figures with the
// valuation price and the values it gives. Open it through
// showAccStockCountAddLineDialog.
//
// Choosing an item takes its system quantity from the warehouse quantities
// (0 for an item they do not list) and asks the service for its figures; the
// figures on show stay until the answer comes, and only the answer to the
// latest request is applied. Dropping the item (typing over it) sets the
// system quantity to 0 and removes the figures. An edited line keeps its own
// system quantity and starts with its own figures.
class AccStockCountAddLineView : public AccLineItemView
{
    Q_OBJECT

public:
    // An item's purchase figures in IQD, each possibly unknown.
    struct LineItemStats
    {
        std::optional<double> firstPurchasePrice;
        std::optional<double> minPurchasePrice;
        std::optional<double> lastPurchasePrice;
        std::optional<double> lastPurchaseQty;
        std::optional<double> avgPurchasePriceMonth;
        std::optional<double> avgCost;
        std::optional<double> unitValuation;

        // The figures of the service's "stats" object. A figure is a number,
        // or a text read without its blanks and its commas ("1,250" is 1250);
        // null, an empty text, "—", "-" and anything unreadable are unknown.
        static LineItemStats fromJson(const AccJsonObject &stats);
        // The price that values a line: the first figure above 0 of the
        // month's average purchase price, the last purchase price, the unit
        // valuation, the average cost and the first purchase price; 0 when
        // none is above 0.
        double valuationPrice() const;

        bool operator==(const LineItemStats &other) const = default;
    };

    AccStockCountAddLineView(AccRepositories repositories, QList<AccJsonObject> items,
                             QHash<qint64, double> warehouseQtyByItemId, std::optional<qint64> warehouseId,
                             QString asOfDate, std::optional<AccStockCountLineDraft> edit,
                             QWidget *parent = nullptr);

    // The date the figures are asked for: `typed` trimmed, none when empty;
    // "2024-3-5" padded to "2024-03-05"; any other text as it is.
    static std::optional<QString> normalizedAsOfDate(const QString &typed);

    AccValueBox *systemQtyBox() const { return m_systemQtyBox; }
    QLineEdit *countedQtyField() const { return m_countedQty; }
    AccValueBox *varianceBox() const { return m_variance; }
    AccValueBox *countedValueBox() const { return m_countedValue; }
    AccStatPanel *panel() const { return m_panel; }
    AccStatRow *lastPurchaseQtyRow() const { return m_lastPurchaseQtyRow; }
    AccStatRow *lastPurchaseRow() const { return m_lastPurchaseRow; }
    AccStatRow *avgMonthPriceRow() const { return m_avgMonthRow; }
    AccStatRow *firstPurchasePriceRow() const { return m_firstPriceRow; }
    AccStatRow *minPurchasePriceRow() const { return m_minPriceRow; }
    AccStatRow *avgCostRow() const { return m_avgCostRow; }
    AccStatRow *valuationRow() const { return m_valuationRow; }
    AccStatRow *countedValueRow() const { return m_countedValueRow; }
    AccStatRow *varianceValueRow() const { return m_varianceValueRow; }

    double systemQty() const { return m_systemQty; }
    const std::optional<LineItemStats> &itemStats() const { return m_itemStats; }
    // The counted quantity as Save reads it: the typed number, 0 when the
    // field is empty, none when the text is unreadable (the field then shows
    // itself invalid and no variance or value is shown).
    std::optional<double> countedQty() const;
    // The price that values the line: an edited stored line keeps its own
    // unit valuation (0 without one) as long as its item stays; otherwise
    // the valuation price of the figures on show (0 without figures).
    double valuationPrice() const;

    // The line to return, or none after showing why not ("Select item",
    // "Invalid quantity") in a snack bar; what was entered stays.
    std::optional<AccStockCountLineDraft> save();

private:
    void relabel();
    void itemChosen() override;
    void showItem();
    void showFigures();
    void startLoadingItemStats();
    // The edited line is a stored one and its item is still the chosen one.
    bool keepsStoredValuation() const;
    // "#,##0" of an amount above 0, else "—".
    static QString formatMoney(std::optional<double> amount);
    QString withCurrency(const QString &money) const;

    AccRepositories m_repositories;
    QHash<qint64, double> m_quantities;
    std::optional<qint64> m_warehouseId;
    QString m_asOfDate;

    double m_systemQty = 0;
    std::optional<LineItemStats> m_itemStats;
    // The edited line's item and stored unit valuation (see valuationPrice()).
    std::optional<qint64> m_storedItemId;
    std::optional<double> m_storedValuation;

    AccLabeledField *m_systemQtyLabel = nullptr;
    AccLabeledField *m_countedQtyLabel = nullptr;
    AccLabeledField *m_varianceLabel = nullptr;
    AccLabeledField *m_countedValueLabel = nullptr;
    AccValueBox *m_systemQtyBox = nullptr;
    QLineEdit *m_countedQty = nullptr;
    AccValueBox *m_variance = nullptr;
    AccValueBox *m_countedValue = nullptr;
    AccStatPanel *m_panel = nullptr;
    AccStatRow *m_lastPurchaseQtyRow = nullptr;
    AccStatRow *m_lastPurchaseRow = nullptr;
    AccStatRow *m_avgMonthRow = nullptr;
    AccStatRow *m_firstPriceRow = nullptr;
    AccStatRow *m_minPriceRow = nullptr;
    AccStatRow *m_avgCostRow = nullptr;
    AccStatRow *m_valuationRow = nullptr;
    AccStatRow *m_countedValueRow = nullptr;
    AccStatRow *m_varianceValueRow = nullptr;
};

// Opens the add-line dialog of a stock count over the window of `context`
// and gives the line saved in it, or none when it was closed without saving.
// `asOfDate` is the count's date as typed (the figures are asked for it),
// `edit` the line to change (none for a new one), `items` the items that can
// be chosen, `warehouseQtyByItemId` the system quantities of the count's
// warehouse `warehouseId`. The bundle's facade must outlive the dialog.
// Duplicate items are the calling form's business.
//
//   const std::optional<AccStockCountLineDraft> line = co_await showAccStockCountAddLineDialog(
//       this, m_date->text().trimmed(), std::nullopt, m_items, m_repositories, m_systemQtyByItemId, warehouseId);
//   if (!self || !line) co_return;
QCoro::Task<std::optional<AccStockCountLineDraft>>
showAccStockCountAddLineDialog(QWidget *context, QString asOfDate, std::optional<AccStockCountLineDraft> edit,
                               QList<AccJsonObject> items, AccRepositories repositories,
                               QHash<qint64, double> warehouseQtyByItemId, std::optional<qint64> warehouseId);
