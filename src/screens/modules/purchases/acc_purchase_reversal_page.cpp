#include "screens/modules/purchases/acc_purchase_reversal_page.h"

#include "core/acc_async.h"
#include "core/acc_json_coercion.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "screens/modules/purchases/acc_purchase_reversal_catalog.h"
#include "screens/modules/purchases/acc_purchase_reversal_form_view.h"
#include "theme/acc_icons.h"
#include "theme/acc_text.h"
#include "theme/acc_theme.h"
#include "utils/acc_dates.h"
#include "utils/acc_json_display.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_action.h"
#include "widgets/acc_busy_button.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_elided_label.h"
#include "widgets/acc_empty_state.h"
#include "widgets/acc_page_layout.h"
#include "widgets/acc_purchase_ui.h"
#include "widgets/acc_wrap_layout.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int padding = 16;
constexpr int invoiceFieldWidth = 320;
constexpr qreal titleSize = 17;
constexpr QRgb grey = 0xFF6B7280;

QString label(const char *key)
{
    return accT(QString::fromLatin1(key));
}

QList<AccTableColumn<AccPurchase>> catalogColumns()
{
    using Catalog = AccPurchaseReversalCatalog;
    return {
        {.labelKey = QStringLiteral("purchases.colInvoiceNo"), .width = 110,
         .cell = [](int, const AccPurchase &row) {
             return accTextCell(asString(row.json(), "invoice_no").value_or(QString()), AccColors::primary, 800);
         }},
        {.labelKey = QStringLiteral("purchases.colDate"), .width = 96,
         .cell = [](int, const AccPurchase &row) {
             const AccJson *date = accJsonFind(row.json(), "invoice_date");
             return accTextCell(accLtrIsolated(formatApiDateOnly(date ? *date : AccJson())));
         }},
        {.labelKey = QStringLiteral("purchases.colSupplier"), .width = 140,
         .cell = [](int, const AccPurchase &row) { return accTextCell(Catalog::nameOf(row, "supplier")); }},
        {.labelKey = QStringLiteral("purchases.colWarehouse"), .width = 120,
         .cell = [](int, const AccPurchase &row) { return accTextCell(Catalog::nameOf(row, "warehouse")); }},
        {.labelKey = QStringLiteral("purchaseReversal.catalogReturnQty"), .align = AccAlign::end, .width = 88,
         .cell = [](int, const AccPurchase &row) {
             const Catalog::ReturnTotals totals = Catalog::catalogReturnTotals(row);
             return accTextCell(accLtrIsolated(AccPurchaseReversalState::formatQty(totals.qty)), AccColors::text, 800);
         }},
        {.labelKey = QStringLiteral("purchaseReversal.catalogReturnValue"), .align = AccAlign::end, .width = 100,
         .cell = [](int, const AccPurchase &row) {
             const Catalog::ReturnTotals totals = Catalog::catalogReturnTotals(row);
             const QString code = asString(row.json(), "currency_code").value_or(QStringLiteral("IQD"));
             return accTextCell(accLtrIsolated(AccPurchaseReversalState::formatMoney(code, totals.value)),
                                AccColors::primary, 800);
         }},
        {.labelKey = QStringLiteral("purchases.colStatus"), .width = 100,
         .cell = [](int, const AccPurchase &row) {
             return accTextCell(Catalog::catalogStatusLabel(row), Catalog::catalogStatusColor(row), 700);
         }},
    };
}

bool sameRows(const QList<AccPurchase> &a, const QList<AccPurchase> &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (a.at(i).json() != b.at(i).json())
            return false;
    }
    return true;
}

} // namespace

AccPurchaseReversalPage::AccPurchaseReversalPage(const AccPageContext &context, QWidget *parent)
    : QWidget(parent)
    , m_onFormOpenChanged(context.onFormOpenChanged)
{
    setObjectName(QStringLiteral("shellPage_purchase_reversal"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#shellPage_purchase_reversal { background-color: %1; }")
                      .arg(AccColors::css(AccColors::surface)));

    m_host = std::make_unique<AccWidgetHost>(this);
    AccPurchaseReversalCatalog::Options options;
    options.host = m_host.get();
    options.restaurantName = context.restaurantName;
    options.onFormOpenChanged = [report = context.onFormOpenChanged](bool open) { report(open); };
    m_catalog = new AccPurchaseReversalCatalog(context.repositories, std::move(options), this);

    m_formView = new AccPurchaseReversalFormView(m_catalog->form());
    m_catalogView = buildCatalogView();
    m_views = new QStackedWidget;
    m_views->addWidget(m_catalogView);
    m_views->addWidget(m_formView);

    m_frame = new AccPageLayout(this);
    m_frame->setHideToolbar(true);
    m_frame->setBody(m_views);
    m_frame->setOnRetry([this] { reload(); });
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_frame);

    connect(m_catalog, &AccPurchaseReversalCatalog::changed, this, &AccPurchaseReversalPage::redraw);
    connect(AccLocaleController::instance(), &AccLocaleController::changed, this, [this] {
        relabel();
        redraw();
    });
    relabel();
    redraw();
    reload();
}

AccPurchaseReversalPage::~AccPurchaseReversalPage()
{
    // The shell no longer counts the page as holding open work.
    m_onFormOpenChanged(false);
}

bool AccPurchaseReversalPage::showsForm() const
{
    return m_views->currentWidget() == m_formView && m_frame->shown() == AccPageLayout::Shown::body;
}

QWidget *AccPurchaseReversalPage::buildCatalogView()
{
    auto *view = new QWidget;

    // The title row.
    auto *icon = new QLabel;
    icon->setPixmap(accIconPixmap(AccIcons::receiptLong, AccColors::color(AccColors::primary), 22));
    AccTextStyle titleStyle = AccText::pageTitle;
    titleStyle.size = titleSize;
    m_title = new AccElidedLabel(titleStyle);
    m_count = new AccElidedLabel(AccText::label);
    m_count->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addWidget(icon);
    titleRow->addWidget(m_title, 1);
    titleRow->addWidget(m_count);

    // The invoice field: read-only, it opens the picker.
    m_invoice = AccPurchaseUi::inlineTextField(nullptr, QString(), true);
    m_invoice->setFocusPolicy(Qt::NoFocus);
    m_invoice->setCursor(Qt::PointingHandCursor);
    m_invoice->installEventFilter(this);
    m_search = AccPurchaseUi::suffixIconButton(AccIcons::search, [this] { run(&AccPurchaseReversalCatalog::openInvoicePicker); }, grey);
    m_invoiceBox = AccPurchaseUi::labeledField(QString(), AccPurchaseUi::fieldShell({m_invoice, m_search}, true));
    m_invoiceBox->setFixedWidth(invoiceFieldWidth);

    // The actions on the selected row.
    m_buttons = new AccActionButtons(m_catalog->runner(), this);
    for (AccAction<> &action : m_catalog->actions())
        m_buttons->add(std::move(action));
    m_print = m_buttons->button(QStringLiteral("print"));
    m_post = m_buttons->button(QStringLiteral("post"));
    m_delete = m_buttons->button(QStringLiteral("delete"));
    auto *buttons = new QWidget;
    auto *buttonRow = new AccWrapLayout(8, 8, buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->addWidget(m_print);
    buttonRow->addWidget(m_post);
    buttonRow->addWidget(m_delete);

    // The drafts, or the empty state.
    m_table = new AccDataTable;
    m_table->setObjectName(QStringLiteral("accReversalCatalog"));
    m_table->setCompact(true);
    m_table->setScrollable(true);
    m_table->setColumns(catalogColumns());
    connect(m_table, &AccDataTable::rowTapped, m_catalog, &AccPurchaseReversalCatalog::tapRow);
    connect(m_table, &AccDataTable::rowDoubleTapped, m_catalog, &AccPurchaseReversalCatalog::openRow);
    m_empty = new AccEmptyState;
    m_empty->setIcon(AccIcons::inbox);
    m_empty->setTone(AccEmptyTone::neutral);
    m_tableArea = new QStackedWidget;
    m_tableArea->addWidget(m_empty);
    m_tableArea->addWidget(m_table);

    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(12);
    column->addLayout(titleRow);
    column->addWidget(m_invoiceBox, 0, Qt::AlignLeading);
    column->addWidget(buttons);
    column->addWidget(m_tableArea, 1);
    return view;
}

void AccPurchaseReversalPage::relabel()
{
    m_title->setText(label("purchaseReversal.invoicePickerTitle"));
    m_invoiceBox->setLabel(label("purchaseReversal.fieldInvoice"));
    m_invoice->setPlaceholderText(label("purchaseReversal.searchHint"));
    m_empty->setMessage(label("purchaseReversal.emptyPending"));
}

void AccPurchaseReversalPage::redraw()
{
    AccPurchaseReversalState *form = m_catalog->form();
    const bool open = form->openedInvoice().has_value();
    const QList<AccPurchase> &rows = m_catalog->rows();

    // Loading and failures show only while no invoice is open.
    m_frame->setLoading(m_catalog->loading() && !open);
    m_frame->setError(open ? std::nullopt : m_catalog->errorText());
    m_views->setCurrentWidget(open ? static_cast<QWidget *>(m_formView) : m_catalogView);

    m_count->setText(label("purchaseReversal.catalogCount").replace(QStringLiteral("{count}"),
                                                                      QString::number(rows.size())));
    m_count->setVisible(!rows.isEmpty());
    if (m_invoice->text() != form->invoiceText())
        m_invoice->setText(form->invoiceText());
    if (!sameRows(rows, m_shownRows)) {
        m_shownRows = rows;
        m_table->setRows(rows);
    }
    m_table->setSelectedRow(m_catalog->selectedIndex());
    m_tableArea->setCurrentWidget(rows.isEmpty() ? static_cast<QWidget *>(m_empty) : m_table);

    m_buttons->refresh();
}

void AccPurchaseReversalPage::reload()
{
    run(&AccPurchaseReversalCatalog::loadCatalog);
}

void AccPurchaseReversalPage::run(QCoro::Task<> (AccPurchaseReversalCatalog::*action)())
{
    // The actions catch their own failures and show them.
    accRun(this, [catalog = m_catalog, action] { return (catalog->*action)(); }, [] {}, [](const QString &) {});
}

bool AccPurchaseReversalPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_invoice && event->type() == QEvent::MouseButtonRelease)
        run(&AccPurchaseReversalCatalog::openInvoicePicker);
    return QWidget::eventFilter(watched, event);
}

QWidget *accPurchaseReversalPage(const AccPageContext &context, QWidget *parent)
{
    return new AccPurchaseReversalPage(context, parent);
}
