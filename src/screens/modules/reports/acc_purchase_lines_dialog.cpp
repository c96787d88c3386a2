/*
 * Shows the lines of one purchase invoice in a table inside a dialog laid over the window. The
 * lines come out of the invoice row, go into a report table, and the table fills a body widget
 * that the dialog shell holds beside a row with a single button. The coroutine then waits for the
 * dialog to end and schedules its deletion. The close handler, the button and a press beside the
 * panel all end in the shell's reject(), so the waiting code has one way out to deal with.
 */
#include "screens/modules/reports/acc_purchase_lines_dialog.h"

#include "core/acc_json_coercion.h"
#include "l10n/acc_l10n.h"
#include "screens/modules/reports/acc_report_format.h"
#include "screens/modules/reports/acc_report_view_parts.h"
#include "theme/acc_icons.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_dialog_actions.h"
#include "widgets/acc_dialog_end.h"
#include "widgets/acc_dialog_shell.h"
#include "widgets/acc_form_kit.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLayoutItem>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Taken off twice in each direction: a window of 1280 by 800 asks the shell for 1248 by 768.
constexpr int kLinesMargin = 16;

// The lines fill the room the dialog is given: the body asks for more height
// than any window has and settles for what is left.
class LinesBody : public QWidget
{
public:
    QSize sizeHint() const override { return {QWidget::sizeHint().width(), 100000}; }
};

// Closes the dialog on a press outside its panel.
class OutsideClick : public QObject
{
public:
    // The dialog is also the parent, so the filter dies with it and the plain pointer below needs
    // no guard.
    explicit OutsideClick(AccDialogShell *dialog) : QObject(dialog), m_dialog(dialog) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A press that a child widget ignores travels up to the shell as well, so arriving here
        // doesn't prove it was outside; the panel's rectangle decides.
        if (watched == m_dialog && event->type() == QEvent::MouseButtonPress) {
            const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
            // Both sides must be in the shell's coordinates, which holds while the panel is a
            // direct child of the shell.
            if (!m_dialog->panel()->geometry().contains(at)) {
                m_dialog->reject();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    AccDialogShell *m_dialog;
};

// The item column names no key because its text comes from the row's name fields. The money
// columns take the currency from each line, not from the invoice, so a line without one shows the
// bare figure.
AccDataTable *linesTable(const QList<AccJsonObject> &lines)
{
    using Kind = AccReportCellKind;
    AccDataTable *table = accReportTable(
        {
            {.headerKey = QStringLiteral("reports.colStockItemName"), .width = 220, .cell = Kind::itemName,
             .weight = 400},
            {.headerKey = QStringLiteral("reports.colQty"), .width = 90, .align = AccAlign::center,
             .cell = Kind::number, .key = "qty"},
            {.headerKey = QStringLiteral("movements.colUnitCost"), .width = 120, .cell = Kind::money,
             .key = "unit_cost"},
            {.headerKey = QStringLiteral("reports.colAmount"), .width = 130, .cell = Kind::money, .key = "line_total",
             .weight = 800, .color = 0xFFE9252E},
        },
        lines, true);
    table->setEmbedded(true);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return table;
}

} // namespace

// The dash stands in both for a missing number and for one that has no text form; a null supplier
// leaves out the bullet too.
QString accPurchaseLinesTitle(const AccJsonObject &invoice)
{
    const AccJson &number = accReportValue(invoice, "invoice_no");
    QString title = number.is_null() ? accDash : asString(number).value_or(accDash);
    const AccJson &supplier = accReportValue(invoice, "supplier_name");
    if (!supplier.is_null())
        title += QStringLiteral("  \u2022  ") + asString(supplier).value_or(QString());
    return title;
}

// The invoice is taken by value so that the coroutine keeps its own copy while suspended.
// `context` is a plain pointer and must not be used after the co_await.
QCoro::Task<> accShowPurchaseLinesDialog(QWidget *context, AccJsonObject invoice)
{
    const QList<AccJsonObject> lines = mapList(invoice, "lines");
    // Leaves before any widget is created, so there is nothing to free.
    if (lines.isEmpty() || !context)
        co_return;
    auto *body = new LinesBody;
    body->setObjectName(QStringLiteral("accPurchaseLines"));
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(linesTable(lines), 1);

    auto *actions = new AccDialogActions(QString(), accT(QStringLiteral("common.cancel")), {}, {});
    // The visible button is the row's confirm button under the Cancel caption, which is why the
    // close handler is set with setOnConfirm.
    actions->cancelButton()->hide();
    // The one button stands at the start side: the row's stretch moves after it.
    if (auto *row = qobject_cast<QHBoxLayout *>(actions->layout())) {
        // takeAt only unlinks the item and hands it over, so it has to be deleted here.
        delete row->takeAt(0);
        row->addStretch(1);
    }
    // Over the window, not the view: a change of language draws the view
    // afresh and the dialog stays open.
    QWidget *window = context->window();
    // Goes null if the shell is destroyed during the wait, for instance together with its window.
    const QPointer<AccDialogShell> dialog =
        AccFormKit::dialogShell(window, accPurchaseLinesTitle(invoice), AccIcons::receiptLong, body, actions, {},
                                   window->width() - 2 * kLinesMargin, false, window->height() - 2 * kLinesMargin);
    dialog->setObjectName(QStringLiteral("accPurchaseLinesDialog"));
    dialog->setBodyMargins(QMargins(16, 14, 16, 12));
    const auto close = [dialog] {
        if (dialog)
            dialog->reject();
    };
    dialog->setOnClose(close);
    actions->setOnConfirm(close);
    dialog->installEventFilter(new OutsideClick(dialog));
    co_await accOpenDialog(dialog);
    // Deferred deletion, since the coroutine may resume from inside one of the dialog's own
    // handlers.
    if (dialog)
        dialog->deleteLater();
}
