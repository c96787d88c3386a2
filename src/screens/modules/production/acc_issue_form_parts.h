#pragma once

#include "core/acc_json.h"
#include "theme/acc_colors.h"
#include "theme/acc_theme.h"
#include "widgets/acc_document_form_page.h"
#include "widgets/acc_table_cell.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class AccStockIssueFormState;
class AccLookupField;
class AccValueBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QWidget;

// The widgets the stock issue forms (manufacturing, waste) share: the
// heading of their lines with its totals and line buttons, and the texts of
// their figures.

// The warehouse field of a form: a lookup over the warehouses (a code or a
// name typed, or the warehouse table), or in its place a read-only box.
struct AccIssueWarehouseField
{
    QStackedWidget *stack = nullptr;
    AccLookupField *lookup = nullptr;
    AccValueBox *box = nullptr;

    // The box with `text` when `readOnly`, else the lookup offering `rows`
    // with `chosen`.
    void show(bool readOnly, const QList<AccJsonObject> &rows, const std::optional<AccJsonObject> &chosen,
              const QString &text) const;
};
AccIssueWarehouseField accIssueWarehouseField(QWidget *page,
                                              std::function<void(const std::optional<AccJsonObject> &)> onChosen,
                                              std::function<QList<AccJsonObject>()> warehouses,
                                              std::function<bool()> viewOnly);

// A cell of a lines table: one line of 12-px text, weight 600 unless given.
AccTableCell accIssueLineCell(const QString &text, int weight = 600, QRgb color = AccColors::text);

// A quantity, "#,##0.##" with English digits, reading left to right.
QString accIssueQtyText(double qty);
// An amount in dinars, "#,##0 IQD", reading left to right; after "≈ " when
// it is the form's estimate.
QString accIssueMoneyText(double value, bool estimated = false);

// The heading of the lines: a red bar and the title, then beside it
// `leading` (a count), the total quantity and value, Delete item (the error
// red, for the selected line) and Add line in `addKind`. The buttons are
// named "<name>DeleteLine" and "<name>AddLine".
struct AccIssueLinesHeading
{
    QWidget *widget = nullptr;
    QLabel *title = nullptr;
    QLabel *totalQty = nullptr;
    QLabel *totalValue = nullptr;
    QPushButton *deleteLine = nullptr;
    QPushButton *addLine = nullptr;

    // "<qtyKey>: <qty>" and "<valueKey>: <value IQD>" in the current language,
    // the value marked when `estimated` (accIssueMoneyText).
    void showTotals(const QString &qtyKey, double qty, const QString &valueKey, double value,
                    bool estimated = false) const;
    // The texts of the title and the two buttons.
    void relabel(const QString &titleKey) const;
};
AccIssueLinesHeading accIssueLinesHeading(const QString &name, const QList<QWidget *> &leading, AccButtonKind addKind,
                                          QWidget *parent);

// The keys of a form's lines table over `state`: the arrows walk its lines,
// Enter `edit`s and Delete `remove`s the selected one.
AccFormLines accIssueFormLines(AccStockIssueFormState *state, QWidget *table, std::function<void(int)> edit,
                               std::function<void(int)> remove);
