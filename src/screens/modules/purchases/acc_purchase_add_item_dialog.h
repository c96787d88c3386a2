#pragma once

#include "core/acc_json.h"
#include "data/repositories/acc_repositories.h"
#include "models/acc_purchase_line_draft.h"
#include "widgets/acc_action.h"
#include "widgets/acc_line_item_view.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class AccLabeledField;
class AccNumberEdit;
class AccStatPanel;
class AccStatRow;
class AccTotalField;
class QCheckBox;
class QLabel;

// The body of the purchase invoice's add-item dialog: one invoice line
// entered or changed. The user picks an item by its code (or in the item
// table, which shows the stock of the invoice's warehouse and searches the
// service), sees the item's purchase figures for that warehouse, types the
// quantity and either the unit price or the line total in the invoice
// currency, and may mark the line as a gift. The line leaves in IQD, at the
// invoice's rate.
//
// Two modes:
// - Adding (no edited line): with `onAddAndContinue` every confirmed line
//   goes to it at once and the dialog clears itself for the next item; the
//   user leaves with Close. Without it the first confirmed line closes it.
//   A line whose item is already on the invoice (`isItemOnInvoice`) is asked
//   about first.
// - Editing: the dialog opens filled with the line; Confirm closes it with
//   the changed line.
//
// Quantity, price and total keep each other in step: quantity or price
// writes the total, the total writes the price (when the quantity is above
// 0). On Confirm the total decides the unit cost whenever it reads as 0 or
// more. Typed numbers are read through the shared parser: a text that does
// not read leaves the field it would compute empty, and is refused on
// Confirm ("purchases.qtyRequired", "purchases.costRequired").
//
// The statistics of each chosen item are asked for anew; an answer that
// comes after another item was chosen (or after the dialog was cleared) is
// dropped (AccLineItemView). Open it through showAccPurchaseAddItemDialog.
class AccPurchaseAddItemDialog : public AccLineItemView
{
    Q_OBJECT

public:
    // An item's purchase figures; prices and the cost in IQD.
    struct ItemPurchaseStats
    {
        std::optional<double> lastPurchaseQty = std::nullopt;
        std::optional<double> lastPurchasePrice = std::nullopt;
        std::optional<double> firstPurchasePrice = std::nullopt;
        std::optional<double> avgPurchasePrice = std::nullopt;
        std::optional<double> avgCost = std::nullopt;
        std::optional<double> availableQty = std::nullopt;

        // The first of the last, average and first purchase price and the
        // average cost that is above 0; none when none is.
        std::optional<double> suggestedUnitPrice() const;
        // The figures of the service's statistics object.
        static ItemPurchaseStats fromJson(const AccJsonObject &stats);
    };

    using LineCallback = std::function<void(const AccPurchaseLineDraft &line)>;
    using ItemTest = std::function<bool(qint64 itemId)>;

    AccPurchaseAddItemDialog(AccRepositories repositories, QList<AccJsonObject> items, qint64 warehouseId,
                             QString currencyCode, double exchangeRate, std::optional<AccPurchaseLineDraft> editLine,
                             LineCallback onAddAndContinue, ItemTest isItemOnInvoice, QWidget *parent = nullptr);

    bool isEditing() const { return m_editLine.has_value(); }
    const std::optional<ItemPurchaseStats> &stats() const { return m_stats; }
    bool isGift() const { return m_gift; }

    QCheckBox *giftBox() const { return m_giftBox; }
    AccNumberEdit *qtyField() const { return m_qty; }
    AccNumberEdit *priceField() const { return m_price; }
    AccTotalField *totalField() const { return m_total; }
    AccNumberEdit *totalEdit() const;
    QLabel *autoFilledNote() const { return m_autoFilled; }
    AccStatPanel *panel() const { return m_panel; }
    // The panel's rows in order: available, reserved, last purchase qty, last
    // purchase price, average purchase price, first purchase price, average cost.
    QList<AccStatRow *> statRows() const;

    // Chooses `row` as the item (none drops it), as the item field does.
    void setItem(const std::optional<AccJsonObject> &row) { chooseItem(row); }
    // Sets or clears the gift, as its check box does.
    void setGift(bool gift);
    // Confirm's steps (the dialog's Save action): the first problem of
    // item, quantity and cost in that order (a total above the limit is also
    // marked on its field); the question about an item already on the
    // invoice, none when it is not or a line is edited; handing the line on.
    std::optional<QString> confirmProblem();
    AccActionQuestion duplicateQuestion() const;
    void addLine();
    // Close: no field keeps the focus, and the dialog closes without a line.
    void closeDialog();

    // The text written into an entry field by the live calculation: in a
    // currency other than IQD, below 1000, at most 2 decimals of the value
    // brought to 4 places ("3.33", "12.5", "3"); otherwise a whole number's
    // digits or exactly 2 decimals ("2.50"). Empty for a value that is not
    // finite.
    static QString formatInput(double value, bool iqd);

Q_SIGNALS:
    // Close the dialog with this line (editing, or adding without a callback).
    void lineChosen(const AccPurchaseLineDraft &line);
    // Close the dialog without a line.
    void closeRequested();

private:
    void relabel();
    void itemChosen() override;
    void showStats();
    void refresh();

    void startItemStats(bool applySuggested);
    void applySuggestedUnitPrice(const ItemPurchaseStats &stats);
    void syncTotalFromQtyPrice();
    void syncPriceFromTotal();
    // Writes `text` into `edit` unless it already holds it.
    void writeField(AccNumberEdit *edit, const QString &text);
    // Marks the total, with its text, as beyond what an amount may be.
    void showTotalTooLarge(bool tooLarge);
    // The unit cost the line gets for `qty`: 0 for a gift; none when no
    // amount is typed.
    std::optional<double> unitPrice(double qty) const;
    void resetFormForNextItem();
    QCoro::Task<QHash<qint64, double>> loadWarehouseQtyMap();
    QCoro::Task<std::optional<AccJsonObject>> openItemPicker(QString query);

    double iqdToDisplay(double amountIqd) const;
    double displayToIqd(double amount) const;
    bool iqd() const;
    QString formatDisplayIqd(const std::optional<double> &amountIqd) const;

    AccRepositories m_repositories;
    QList<AccJsonObject> m_items;
    qint64 m_warehouseId;
    QString m_currencyCode;
    double m_exchangeRate;
    std::optional<AccPurchaseLineDraft> m_editLine;
    LineCallback m_onAddAndContinue;
    ItemTest m_isItemOnInvoice;

    std::optional<ItemPurchaseStats> m_stats;
    bool m_gift = false;
    bool m_syncing = false;
    // The price field holds the price filled in from the item's purchases.
    bool m_priceFilled = false;

    AccLabeledField *m_qtyLabel = nullptr;
    AccLabeledField *m_priceLabel = nullptr;
    AccLabeledField *m_totalLabel = nullptr;
    QCheckBox *m_giftBox = nullptr;
    AccNumberEdit *m_qty = nullptr;
    AccNumberEdit *m_price = nullptr;
    AccTotalField *m_total = nullptr;
    QLabel *m_totalHint = nullptr;
    QLabel *m_autoFilled = nullptr;
    AccStatPanel *m_panel = nullptr;
    AccStatRow *m_available = nullptr;
    AccStatRow *m_reserved = nullptr;
    AccStatRow *m_lastQty = nullptr;
    AccStatRow *m_lastPrice = nullptr;
    AccStatRow *m_avgPrice = nullptr;
    AccStatRow *m_firstPrice = nullptr;
    AccStatRow *m_avgCost = nullptr;
};

// Opens the add-item dialog over the window of `context` (modal, over a
// black barrier at 38%; a click beside it does not close it) and gives the
// line it closed with: the edited line when editing, or, when adding without
// `onAddAndContinue`, the confirmed one; none when the user closed it.
// `currencyCode` and `exchangeRate` are the invoice's (IQD per unit of the
// currency); `items` the invoice form's items; `warehouseId` the invoice's
// warehouse. The repositories serve the statistics, the warehouse's stock and
// the item search, and must outlive the dialog.
//
//   const std::optional<AccPurchaseLineDraft> line = co_await showAccPurchaseAddItemDialog(
//       this, code, edited, {}, items, {}, rate, repositories, warehouseId);
//   if (!self || !line) co_return;
QCoro::Task<std::optional<AccPurchaseLineDraft>>
showAccPurchaseAddItemDialog(QWidget *context, QString currencyCode, std::optional<AccPurchaseLineDraft> editLine,
                             AccPurchaseAddItemDialog::ItemTest isItemOnInvoice, QList<AccJsonObject> items,
                             AccPurchaseAddItemDialog::LineCallback onAddAndContinue, double exchangeRate,
                             AccRepositories repositories, qint64 warehouseId);
