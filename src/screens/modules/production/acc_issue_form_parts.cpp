/*
 * Builds the widgets the issue forms share and fills them with figures and translated texts. The
 * factory functions return plain structs of pointers, which the form keeps and later updates
 * through show, showTotals and relabel. The texts are made at the moment of each call, so a change
 * of language needs both relabel and showTotals again. The key bindings hold no copy of the lines
 * but ask the form's state each time.
 */
#include "screens/modules/production/acc_issue_form_parts.h"

#include "l10n/acc_l10n.h"
#include "screens/modules/production/acc_stock_issue_form_state.h"
#include "theme/acc_icons.h"
#include "theme/acc_text.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_accent_bar.h"
#include "widgets/acc_form_kit.h"
#include "widgets/acc_form_lines.h"
#include "widgets/acc_lookup_field.h"
#include "widgets/acc_section_actions.h"
#include "widgets/acc_value_box.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QWidget>

#include <utility>

namespace {

// Plain text keeps a translated label or a figure from being read as rich text.
QLabel *totalLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    AccTextStyle style = AccText::body;
    style.weight = 800;
    style.applyTo(label);
    return label;
}

} // namespace

void AccIssueWarehouseField::show(bool readOnly, const QList<AccJsonObject> &rows,
                                  const std::optional<AccJsonObject> &chosen, const QString &text) const
{
    // The cast gives both branches one pointer type, since the box and the lookup are unrelated
    // widget classes. Both are filled below whichever is in front, so neither holds old contents
    // when the mode switches.
    stack->setCurrentWidget(readOnly ? static_cast<QWidget *>(box) : lookup);
    lookup->setRows(rows);
    lookup->setValue(chosen);
    box->setText(text);
}

AccIssueWarehouseField accIssueWarehouseField(QWidget *page,
                                              std::function<void(const std::optional<AccJsonObject> &)> onChosen,
                                              std::function<QList<AccJsonObject>()> warehouses,
                                              std::function<bool()> viewOnly)
{
    AccIssueWarehouseField field;
    field.lookup = accWarehouseLookupField(page, std::move(onChosen), std::move(warehouses), std::move(viewOnly));
    // The dash stands in the box until the first show gives it a text.
    field.box = AccFormKit::readOnlyValueBox(accDash);
    // Made without a parent: the caller has to place the stack in a layout, or own it otherwise.
    // The stack takes over the lookup and the box as its pages.
    field.stack = new QStackedWidget;
    field.stack->setFixedHeight(AccTheme::inlineFieldHeight);
    field.stack->addWidget(field.lookup);
    field.stack->addWidget(field.box);
    return field;
}

AccTableCell accIssueLineCell(const QString &text, int weight, QRgb color)
{
    return accTextCell(text, color, weight).withSize(12);
}

QString accIssueQtyText(double qty)
{
    return accLtrIsolated(accFormatAmount(qty));
}

QString accIssueMoneyText(double value, bool estimated)
{
    // The sign, the number and the currency are isolated as one run, so right-to-left text around
    // them cannot reorder them. An estimated 12500 reads "≈ 12,500 IQD" where the currency key
    // reads IQD.
    return accLtrIsolated((estimated ? QStringLiteral("\u2248 ") : QString()) + accFormatWholeAmount(value)
                          + QLatin1Char(' ') + accT(QStringLiteral("stockCounts.currencyIqd")));
}

void AccIssueLinesHeading::showTotals(const QString &qtyKey, double qty, const QString &valueKey, double value,
                                      bool estimated) const
{
    totalQty->setText(accT(qtyKey) + QStringLiteral(": ") + accIssueQtyText(qty));
    totalValue->setText(accT(valueKey) + QStringLiteral(": ") + accIssueMoneyText(value, estimated));
}

void AccIssueLinesHeading::relabel(const QString &titleKey) const
{
    // The two totals are left alone here, as their texts need the figures that showTotals is
    // given.
    title->setText(accT(titleKey));
    deleteLine->setText(accT(QStringLiteral("wasteIssue.deleteLine")));
    addLine->setText(accT(QStringLiteral("transfers.addLine")));
}

AccIssueLinesHeading accIssueLinesHeading(const QString &name, const QList<QWidget *> &leading, AccButtonKind addKind,
                                          QWidget *parent)
{
    // The labels and buttons start without texts: relabel and showTotals have to run before the
    // heading says anything.
    AccIssueLinesHeading heading;
    auto *titleBox = new QWidget(parent);
    auto *titleRow = new QHBoxLayout(titleBox);
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(8);
    titleRow->addWidget(new AccAccentBar(18, titleBox), 0, Qt::AlignVCenter);
    heading.title = new QLabel(titleBox);
    heading.title->setTextFormat(Qt::PlainText);
    AccText::section.applyTo(heading.title);
    titleRow->addWidget(heading.title, 1, Qt::AlignVCenter);

    heading.totalQty = totalLabel(parent);
    heading.totalValue = totalLabel(parent);
    heading.deleteLine = new QPushButton(parent);
    // A name of "waste" gives "wasteDeleteLine", and "wasteAddLine" for the other button. Code
    // that finds the buttons by object name depends on these endings.
    heading.deleteLine->setObjectName(name + QStringLiteral("DeleteLine"));
    accSetButtonKind(heading.deleteLine, AccButtonKind::text);
    heading.deleteLine->setIcon(accIcon(AccIcons::deleteBin, AccColors::color(AccColors::error), 18));
    heading.deleteLine->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; }").arg(AccColors::css(AccColors::error)));
    heading.deleteLine->setCursor(Qt::PointingHandCursor);
    heading.addLine = new QPushButton(parent);
    heading.addLine->setObjectName(name + QStringLiteral("AddLine"));
    accSetButtonKind(heading.addLine, addKind);
    heading.addLine->setIcon(accIcon(AccIcons::add, AccColors::color(AccColors::primary), 18));
    heading.addLine->setCursor(Qt::PointingHandCursor);

    // The form's own widgets come first, then the totals, then the buttons; this list sets their
    // order.
    QList<QWidget *> controls = leading;
    controls << heading.totalQty << heading.totalValue << heading.deleteLine << heading.addLine;
    heading.widget = new AccSectionActions(titleBox, controls, parent);
    return heading;
}

AccFormLines accIssueFormLines(AccStockIssueFormState *state, QWidget *table, std::function<void(int)> edit,
                               std::function<void(int)> remove)
{
    // The lambdas hold the bare state pointer, so the state must outlive every use of the returned
    // bindings. Count and selection are read at each call, so lines added or removed later are
    // taken into account.
    return {.table = table,
            .count = [state] { return state->lineCount(); },
            .selected = [state] { return state->selectedLineIndex(); },
            .step = [state](int step) {
                state->setSelectedLineIndex(accSteppedPlace(state->selectedLineIndex(), state->lineCount(), step));
            },
            .edit = std::move(edit),
            .remove = std::move(remove)};
}
