#pragma once

#include "core/acc_json.h"
#include "models/acc_stock_line_draft.h"
#include "widgets/acc_line_item_view.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

class AccApi;
class AccLabeledField;
class AccStatPanel;
class AccStatRow;
class QLineEdit;

// The body of the add-line dialog of the stock documents that move items
// (transfers, manufacturing and waste issues, recipes): the item looked up by
// code, name or barcode (or chosen in the item table, which searches the
// service), its name, the quantity, and a panel with the quantity available
// in the source warehouse. Open it through showAccTransferAddLineDialog.
//
// Choosing an item takes its available quantity from the warehouse
// quantities (0 for an item they do not list); dropping the item (typing
// over it) shows "—" and 0. An edited line keeps its own available quantity
// until another item is chosen. The panel stands beside the form or under it
// (AccLineItemView).
class AccTransferAddLineView : public AccLineItemView
{
    Q_OBJECT

public:
    AccTransferAddLineView(AccApi *api, QHash<qint64, double> warehouseQtyByItemId,
                           std::optional<AccStockLineDraft> edit, QList<AccJsonObject> items,
                           QWidget *parent = nullptr);

    QLineEdit *qtyField() const { return m_qty; }
    AccStatPanel *panel() const { return m_panel; }
    AccStatRow *availableRow() const { return m_available; }
    AccStatRow *reservedRow() const { return m_reserved; }

    double availableQty() const { return m_availableQty; }

    // The line to return, or none after showing why not ("Select item",
    // "Invalid quantity") in a snack bar; what was entered stays.
    std::optional<AccStockLineDraft> save();

private:
    void relabel();
    void itemChosen() override;

    QHash<qint64, double> m_quantities;
    double m_availableQty = 0;

    AccLabeledField *m_qtyLabel = nullptr;
    QLineEdit *m_qty = nullptr;
    AccStatPanel *m_panel = nullptr;
    AccStatRow *m_available = nullptr;
    AccStatRow *m_reserved = nullptr;
};

// Opens the add-line dialog over the window of `context` and gives the line
// saved in it, or none when it was closed without saving. `edit` is the line
// to change (none for a new one), `items` the items that can be chosen,
// `warehouseQtyByItemId` the quantities on hand in the source warehouse;
// `api` serves the item table's search and must outlive the dialog;
// `titleKey` names the document the line is for ("transfers.addLineTitle",
// "Transfer line", unless given). Duplicate items and the warehouse checks
// are the calling form's business.
//
//   const std::optional<AccStockLineDraft> line =
//       co_await showAccTransferAddLineDialog(this, m_api, m_fromQuantities, std::nullopt, m_items);
//   if (!self || !line) co_return;
QCoro::Task<std::optional<AccStockLineDraft>>
showAccTransferAddLineDialog(QWidget *context, AccApi &api, QHash<qint64, double> warehouseQtyByItemId,
                             std::optional<AccStockLineDraft> edit, QList<AccJsonObject> items,
                             QString titleKey = QStringLiteral("transfers.addLineTitle"));
