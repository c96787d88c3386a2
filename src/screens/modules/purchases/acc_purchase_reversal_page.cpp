/*
 * Builds a page that swaps between two views in one stack: a list of return drafts and the form of
 * the invoice being returned. The catalog object holds the form state, loads the rows and supplies
 * the actions, while the page only wires it to the widgets. Control runs in a loop: a row, a
 * button or the picker goes to the catalog, the form state emits its changed signal, and redraw()
 * then picks the view, the invoice text and the state of the buttons. The list has to exist before
 * the catalog, which takes its runner and its reload, and the catalog before the list is set up
 * with its callbacks.
 */
#include "screens/modules/purchases/acc_purchase_reversal_page.h"

#include "core/acc_async.h"
#include "core/acc_json_coercion.h"
#include "l10n/acc_l10n.h"
#include "screens/modules/purchases/acc_purchase_reversal_catalog.h"
#include "screens/modules/purchases/acc_purchase_reversal_form_view.h"
#include "theme/acc_colors.h"
#include "theme/acc_icons.h"
#include "theme/acc_theme.h"
#include "utils/acc_dates.h"
#include "utils/acc_json_display.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_accessibility.h"
#include "widgets/acc_action.h"
#include "widgets/acc_busy_button.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_form_kit.h"
#include "widgets/acc_form_list_page.h"
#include "widgets/acc_labeled_field.h"
#include "widgets/acc_list_page.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int invoiceFieldWidth = 320;

// Each cell reads the row's raw JSON when it is drawn, so a missing field has to be handled here
// and not by the model.
QList<AccTableColumn<AccPurchase>> catalogColumns()
{
    using Catalog = AccPurchaseReversalCatalog;
    return {
        {.labelKey = QStringLiteral("purchases.colInvoiceNo"), .width = 110,
         .fitContent = true, .cell = [](int, const AccPurchase &row) {
             return accTextCell(asString(row.json(), "invoice_no").value_or(QString()), AccColors::primary, 800);
         }},
        {.labelKey = QStringLiteral("purchases.colDate"), .width = 96,
         .fitContent = true, .cell = [](int, const AccPurchase &row) {
             // The lookup gives a null pointer when the key is absent; the formatter then gets an
             // empty JSON value instead of a dereferenced null.
             const AccJson *date = accJsonFind(row.json(), "invoice_date");
             return accTextCell(accLtrIsolated(formatApiDateOnly(date ? *date : AccJson())));
         }},
        {.labelKey = QStringLiteral("purchases.colSupplier"), .width = 140,
         .cell = [](int, const AccPurchase &row) { return accTextCell(Catalog::nameOf(row, "supplier")); }},
        {.labelKey = QStringLiteral("purchases.colWarehouse"), .width = 120,
         .cell = [](int, const AccPurchase &row) { return accTextCell(accReferenceText(row.json(), "warehouse")); }},
        {.labelKey = QStringLiteral("purchaseReversal.catalogReturnQty"), .align = AccAlign::end, .width = 88,
         .fitContent = true, .cell = [](int, const AccPurchase &row) {
             // The quantity here and the value in the next column come from the same totals
             // function, so both describe the same set of returned lines.
             const Catalog::ReturnTotals totals = Catalog::catalogReturnTotals(row);
             return accTextCell(accLtrIsolated(AccPurchaseReversalState::formatQty(totals.qty)), AccColors::text, 800);
         }},
        {.labelKey = QStringLiteral("purchaseReversal.catalogReturnValue"), .align = AccAlign::end, .width = 100,
         .fitContent = true, .cell = [](int, const AccPurchase &row) {
             const Catalog::ReturnTotals totals = Catalog::catalogReturnTotals(row);
             const QString code = asString(row.json(), "currency_code").value_or(QStringLiteral("IQD"));
             return accTextCell(accLtrIsolated(AccPurchaseReversalState::formatMoney(code, totals.value)),
                                AccColors::primary, 800);
         }},
        {.labelKey = QStringLiteral("purchases.colStatus"), .width = 100,
         .fitContent = true, .cell = [](int, const AccPurchase &row) {
             return accTextCell(Catalog::catalogStatusLabel(row), Catalog::catalogStatusColor(row), 700);
         },
         .possibleCells = [] {
             // Four texts the column can show, given without looking at the loaded rows: the draft
             // label, translated directly, and the three service statuses through statusLabel(). A
             // new status needs an entry here too.
             QList<AccTableCell> cells{accTextCell(accT(QStringLiteral("purchaseReversal.statusDraft")),
                                                   AccColors::text, 700)};
             for (const char *status : {"posted", "partially_reversed", "reversed"})
                 cells.append(accTextCell(Catalog::statusLabel(QString::fromLatin1(status)), AccColors::text, 700));
             return cells;
         }},
    };
}

} // namespace

AccPurchaseReversalPage::AccPurchaseReversalPage(const AccPageContext &context, QWidget *parent)
    : QWidget(parent)
    , m_onFormOpenChanged(context.onFormOpenChanged)
{
    // The name has to match the selector in the style sheet below. Selecting by name keeps the
    // background on the page itself, so that its child widgets do not inherit it.
    setObjectName(QStringLiteral("shellPage_purchase_reversal"));
    // A plain QWidget subclass does not paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#shellPage_purchase_reversal { background-color: %1; }")
                      .arg(AccColors::css(AccColors::surface)));

    m_views = new QStackedWidget;
    m_list = new AccListPage;
    m_host = std::make_unique<AccWidgetHost>(this);
    AccPurchaseReversalCatalog::Options options;
    options.host = m_host.get();
    options.runner = m_list->runner();
    options.restaurantName = context.restaurantName;
    // Captures a copy of the callback rather than the page, so the catalog can report without
    // reaching back into the page.
    options.onFormOpenChanged = [report = context.onFormOpenChanged](bool open) { report(open); };
    // The guarded pointer covers a reload asked for after the list is gone: the caller then gets a
    // finished task to await.
    options.reloadList = [list = QPointer<AccListPage>(m_list)] { return list ? list->reloaded() : accDone(); };
    m_catalog = new AccPurchaseReversalCatalog(context.repositories, std::move(options), this);
    AccPurchaseReversalCatalog *catalog = m_catalog;

    // The list takes its own tool type, so the catalog's actions are moved one by one into a list
    // of that type.
    QList<AccListTool<AccPurchase>> actions;
    for (AccAction<AccPurchase> &action : m_catalog->actions())
        actions.append(std::move(action));
    // buildInvoiceField() runs while this argument is being built and sets m_invoice, m_search and
    // m_invoiceBox. The locale callback and redraw() below use them, so they have to stay after
    // this call. A row without an id gets an empty row id.
    m_list->setUp<AccPurchase>({
        .titleKey = QStringLiteral("purchaseReversal.invoicePickerTitle"),
        .emptyKey = QStringLiteral("purchaseReversal.emptyPending"),
        .columns = catalogColumns(),
        .load = [catalog](AccListQuery) { return catalog->load(); },
        .onLoaded = [this](const QList<AccPurchase> &rows) {
            // A load with no invoice open lets the selection go.
            if (!m_catalog->form()->openedInvoice())
                m_list->setSelectedId(QString());
            // Runs after the selection is settled, so the catalog takes the new rows with any
            // stale selection already dropped.
            m_catalog->loaded(rows);
        },
        .rowId = [](const AccPurchase &row) { return row.id() ? QString::number(*row.id()) : QString(); },
        .subject = [](const AccPurchase &row) { return accDocumentSubject(row.json(), "invoice_no"); },
        .open = [catalog](const AccPurchase &row) { catalog->openRow(row); },
        .actions = std::move(actions),
        .filters = buildInvoiceField(),
        .everyLoadFirst = true,
        .countKey = QStringLiteral("purchaseReversal.catalogCount"),
    });
    m_list->table()->setCompact(true);

    // The form view works on the catalog's own form state and save action, and shares the list's
    // runner, so the two views do not keep separate copies of the invoice.
    m_formView = new AccPurchaseReversalFormView(m_catalog->form(), m_list->runner(), m_catalog->saveAction());
    // Adding a widget hands it to the stack, which owns both views from here on.
    m_views->addWidget(m_list);
    m_views->addWidget(m_formView);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_views);

    // The buttons follow the form (its invoice, its quantities).
    connect(m_catalog->form(), &AccPurchaseReversalState::changed, this, &AccPurchaseReversalPage::redraw);
    // buildInvoiceField() leaves the label and the placeholder empty; this callback is what fills
    // them, in the current language.
    accOnLocaleChanged(this, [this] {
        m_invoiceBox->setLabel(accLabel("purchaseReversal.fieldInvoice"));
        m_invoice->setPlaceholderText(accLabel("purchaseReversal.searchHint"));
    });
    // Puts the view, the invoice text and the buttons in step with the form before the first load
    // begins.
    redraw();
    reload();
}

AccPurchaseReversalPage::~AccPurchaseReversalPage()
{
    // The shell no longer counts the page as holding open work.
    m_onFormOpenChanged(false);
}

AccPageLayout *AccPurchaseReversalPage::frame() const
{
    return m_list->frame();
}

// Answers from the view on display, not from the form state; the two agree once redraw() has run.
bool AccPurchaseReversalPage::showsForm() const
{
    return m_views->currentWidget() == m_formView;
}

// Looks the button up by its action id, as the next two methods do, so these ids must stay equal
// to the ones the catalog gives its actions.
AccBusyButton *AccPurchaseReversalPage::printButton() const
{
    return m_list->actionButton(QStringLiteral("print"));
}

AccBusyButton *AccPurchaseReversalPage::postButton() const
{
    return m_list->actionButton(QStringLiteral("post"));
}

AccBusyButton *AccPurchaseReversalPage::deleteButton() const
{
    return m_list->actionButton(QStringLiteral("delete"));
}

AccDataTable *AccPurchaseReversalPage::catalogTable() const
{
    return m_list->table();
}

// Returns a row without a parent, to be placed by the list as its filter area, and keeps pointers
// to the parts that change later.
QWidget *AccPurchaseReversalPage::buildInvoiceField()
{
    // Read-only: it opens the picker.
    m_invoice = AccFormKit::inlineTextField(nullptr, QString(), true);
    m_invoice->setFocusPolicy(Qt::NoFocus);
    m_invoice->setCursor(Qt::PointingHandCursor);
    // QLineEdit has no clicked signal, so eventFilter() watches for the mouse release. The icon
    // button below leads to the same openPicker().
    m_invoice->installEventFilter(this);
    m_search = AccFormKit::suffixIconButton(AccIcons::search, [this] { openPicker(); }, AccColors::mutedText);
    m_invoiceBox = AccFormKit::labeledField(QString(), AccFormKit::fieldShell({m_invoice, m_search}, true));
    m_invoiceBox->setFixedWidth(invoiceFieldWidth);
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    // Clear of the toolbar card above it.
    layout->setContentsMargins(0, 8, 0, 0);
    layout->addWidget(m_invoiceBox);
    layout->addStretch(1);
    return row;
}

// Safe to repeat: it derives everything from the form state and keeps nothing of its own, so each
// change signal may simply call it.
void AccPurchaseReversalPage::redraw()
{
    AccPurchaseReversalState *form = m_catalog->form();
    // The cast gives both branches of the conditional a common pointer type.
    accShowPage(m_views, form->openedInvoice() ? static_cast<QWidget *>(m_formView) : m_list);
    // Changes of quantity arrive here as well; an unchanged text is not written again, as
    // setText() would move the cursor and clear the undo history.
    if (m_invoice->text() != form->invoiceText())
        m_invoice->setText(form->invoiceText());
    m_list->refreshActions();
}

void AccPurchaseReversalPage::reload()
{
    m_list->reload();
}

// Both handlers are empty because no result is taken here: the page reacts only through the form's
// changed signal.
void AccPurchaseReversalPage::openPicker()
{
    // The picker shows its own failures; its reads end with the page.
    accRun(this, [catalog = m_catalog] { return catalog->openInvoicePicker(); }, [] {}, [](const QString &) {});
}

// The event is passed on to the base class, which does not consume it, so the field still handles
// the release itself.
bool AccPurchaseReversalPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_invoice && event->type() == QEvent::MouseButtonRelease)
        openPicker();
    return QWidget::eventFilter(watched, event);
}

QWidget *accPurchaseReversalPage(const AccPageContext &context, QWidget *parent)
{
    return new AccPurchaseReversalPage(context, parent);
}
