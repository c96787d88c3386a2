#include "screens/modules/inventory/acc_inventory_page.h"

#include "core/acc_async.h"
#include "core/acc_json_coercion.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "l10n/acc_localized_name.h"
#include "models/acc_inventory_list_result.h"
#include "screens/acc_page_context.h"
#include "services/acc_api.h"
#include "theme/acc_card.h"
#include "theme/acc_colors.h"
#include "theme/acc_icons.h"
#include "theme/acc_snack_bar.h"
#include "theme/acc_theme.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_busy_button.h"
#include "widgets/acc_excel_button.h"
#include "widgets/acc_sheet_actions.h"
#include "widgets/acc_filter_chip.h"
#include "widgets/acc_labeled_field.h"
#include "widgets/acc_page_layout.h"
#include "widgets/acc_purchase_ui.h"
#include "widgets/acc_value_box.h"
#include "widgets/acc_warehouse_filter.h"
#include "widgets/acc_wrap_layout.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace {

// The filter names of the list query.
const QString kWarehouse = QStringLiteral("warehouse_id");
const QString kLowStock = QStringLiteral("low_stock_only");

const QString kDash = QStringLiteral("—");
constexpr int kValueBoxWidth = 150;

AccLocale language()
{
    return AccLocaleController::instance()->locale();
}

QCoro::Task<AccListAnswer<AccInventoryStock>> loadStock(AccApi *api, AccListQuery query)
{
    bool ok = false;
    const qint64 warehouse = query.filters.value(kWarehouse).toLongLong(&ok);
    AccInventoryQuery stock{
        .warehouseId = ok ? std::optional<qint64>(warehouse) : std::nullopt,
        .lowStockOnly = query.filters.value(kLowStock) == u"1",
        .search = query.search.trimmed(),
        .page = query.page,
    };
    return accListAnswer(api->listInventoryPaged(std::move(stock)), &AccInventoryListResult::stock,
                         &AccInventoryListResult::meta);
}

// The id of an object's "id", else of a nested object's (the answer may give
// either form).
QString idOf(const AccInventoryStock &row, std::optional<qint64> id, const char *object)
{
    if (!id) {
        if (const AccJsonObject *nested = asMap(row.json(), object))
            id = asInt(*nested, "id");
    }
    return id ? QString::number(*id) : QString();
}

// A row is the stock of one item in one warehouse; a row without either id
// is told apart by its whole content.
QString stockRowId(const AccInventoryStock &row)
{
    const QString item = idOf(row, row.itemId(), "item");
    const QString warehouse = idOf(row, row.warehouseId(), "warehouse");
    if (item.isEmpty() && warehouse.isEmpty())
        return QString::fromStdString(AccJson(row.json()).dump());
    return item + QLatin1Char('/') + warehouse;
}

} // namespace

AccInventoryPage::AccInventoryPage(AccRepositories repositories, QString restaurantName, QWidget *parent)
    : AccListPage(parent), m_repositories(std::move(repositories)), m_restaurantName(std::move(restaurantName))
{
    // Named like every page the shell hosts.
    setObjectName(QStringLiteral("shellPage_inventory"));
    m_sheets = new AccSheetActions(this, {
        .exportStem = QStringLiteral("inventory"),
        .exportList = [this] { return exportRequest(); },
        .exportEmptyKey = QStringLiteral("inventory.exportEmpty"),
        .exportLabelKey = QStringLiteral("inventory.exportExcel"),
        .exportDoneKey = QStringLiteral("inventory.exportExcelDone"),
    });
    connect(m_sheets, &AccSheetActions::busyChanged, this, &AccInventoryPage::updateFigures);
    m_print = new AccBusyButton(AccIcons::print, this);
    m_print->setObjectName(QStringLiteral("inventoryPrint"));
    m_print->setFont(AccTextStyle{.size = AccExcelButton::labelSizeNormal, .weight = 700}.font());
    connect(m_print, &QPushButton::clicked, this, [this] { printReport(); });

    AccApi *api = &m_repositories.api();
    setUp<AccInventoryStock>({
        .titleKey = QStringLiteral("nav.inventory"),
        .emptyKey = QStringLiteral("inventory.empty"),
        .columns = columns(),
        .load = [api](AccListQuery query) { return loadStock(api, std::move(query)); },
        .onLoaded = [this](const QList<AccInventoryStock> &rows) { m_rows = rows; },
        .rowId = stockRowId,
        .searchable = true,
        .actions = {m_sheets->exportButton(), m_print},
        .filters = buildFilters(),
        .pagesOnlyWhenSeveral = true,
    });
    setSearchDelay(searchDelay);
    connect(this, &AccListPage::shownChanged, this, &AccInventoryPage::updateFigures);
    accOnLocaleChanged(this, [this] { relabel(); });
    table()->setFocus();
    reload();
}

// The page of the navigation key "inventory" (see AccPageFactory).
QWidget *accInventoryPage(const AccPageContext &context, QWidget *parent)
{
    return new AccInventoryPage(context.repositories, context.restaurantName, parent);
}

QWidget *AccInventoryPage::buildFilters()
{
    auto *card = new AccCard;
    card->setObjectName(QStringLiteral("inventoryFilters"));
    auto *row = new AccWrapLayout(12, 10, card);
    row->setContentsMargins(14, 12, 14, 12);

    m_warehouseButton = new AccWarehouseFilterButton(m_repositories, QStringLiteral("inventory.filterWarehouse"),
                                                     QStringLiteral("inventory.allWarehouses"), card);
    m_warehouseButton->setObjectName(QStringLiteral("inventoryWarehouse"));
    connect(m_warehouseButton, &AccWarehouseFilterButton::chosen, this, [this] { applyFilters(filters()); });

    m_lowStock = new AccFilterChip(QString(), card);
    m_lowStock->setObjectName(QStringLiteral("inventoryLowStock"));
    connect(m_lowStock, &QAbstractButton::clicked, this, [this] {
        m_lowStock->setMarked(!m_lowStock->isMarked());
        applyFilters(filters());
    });

    m_itemCount = AccPurchaseUi::readOnlyValueBox(QStringLiteral("0"), AccColors::text, 700);
    m_totalQty = AccPurchaseUi::readOnlyValueBox(QStringLiteral("0"), AccColors::primary, 800);
    m_itemCountField = AccPurchaseUi::labeledField(QString(), m_itemCount, true);
    m_totalQtyField = AccPurchaseUi::labeledField(QString(), m_totalQty, true);
    for (AccLabeledField *field : {m_itemCountField, m_totalQtyField})
        field->setFixedWidth(kValueBoxWidth);

    row->addWidget(m_warehouseButton);
    row->addWidget(m_lowStock);
    row->addWidget(m_itemCountField);
    row->addWidget(m_totalQtyField);
    return card;
}

void AccInventoryPage::relabel()
{
    frame()->setSubtitle(accT(QStringLiteral("inventory.subtitle")));
    frame()->searchField()->setPlaceholderText(accT(QStringLiteral("inventory.searchHint")));
    frame()->searchField()->setAccessibleName(accT(QStringLiteral("inventory.search")));
    m_lowStock->setText(accT(QStringLiteral("inventory.lowStockOnly")));
    m_print->setText(accT(QStringLiteral("inventory.print")));
    m_itemCountField->setLabel(accT(QStringLiteral("inventory.footerRows")));
    m_totalQtyField->setLabel(accT(QStringLiteral("inventory.footerTotalQty")));
}

QList<AccTableColumn<AccInventoryStock>> AccInventoryPage::columns()
{
    using Column = AccTableColumn<AccInventoryStock>;
    return {
        Column{.labelKey = QStringLiteral("common.rowNum"), .align = AccAlign::center, .width = 36, .minWidth = 40,
               .resizable = false,
               .cell = [this](int index, const AccInventoryStock &) {
                   return accTextCell(QString::number((shownPage() - 1) * perPage + index + 1)).withWeight(700);
               }},
        Column{.labelKey = QStringLiteral("inventory.colSku"), .width = 88, .minWidth = 40,
               .cell = [](int, const AccInventoryStock &row) {
                   const AccJsonObject *item = asMap(row.json(), "item");
                   const std::optional<QString> sku = item ? asString(*item, "sku") : std::nullopt;
                   return accTextCell(sku ? accLtrIsolated(*sku) : kDash, AccColors::primary, 800);
               }},
        Column{.labelKey = QStringLiteral("inventory.colName"), .width = 150, .minWidth = 40,
               .cell = [](int, const AccInventoryStock &row) {
                   const AccJsonObject *item = asMap(row.json(), "item");
                   return accTextCell(item ? AccLocalizedName::resolve(*item, language()) : kDash);
               }},
        Column{.labelKey = QStringLiteral("inventory.colWarehouse"), .width = 120, .minWidth = 40,
               .cell = [](int, const AccInventoryStock &row) {
                   const AccJsonObject *warehouse = asMap(row.json(), "warehouse");
                   return accTextCell(warehouse ? asString(*warehouse, "code").value_or(QString()) + QStringLiteral(" — ")
                                                      + asString(*warehouse, "name").value_or(QString())
                                                : kDash);
               }},
        Column{.labelKey = QStringLiteral("inventory.colUnit"), .width = 64, .minWidth = 40,
               .cell = [](int, const AccInventoryStock &row) {
                   const AccJsonObject *item = asMap(row.json(), "item");
                   const AccJsonObject *unit = item ? asMap(*item, "unit") : nullptr;
                   return accTextCell(unit ? asString(*unit, "code").value_or(QString()) : kDash);
               }},
        // The quantity and the mark keep room to be read on a narrow window.
        Column{.labelKey = QStringLiteral("inventory.colQty"), .align = AccAlign::end, .width = 80, .minWidth = 64,
               .cell = [](int, const AccInventoryStock &row) {
                   return accTextCell(formatQty(row.qtyOnHand()), row.isLowStock() ? AccColors::error : AccColors::text,
                                      800);
               }},
        Column{.labelKey = QStringLiteral("inventory.colMinStock"), .align = AccAlign::end, .width = 72,
               .minWidth = 40,
               .cell = [](int, const AccInventoryStock &row) {
                   const std::optional<double> minimum = row.minStock();
                   return accTextCell(minimum ? formatQty(*minimum) : kDash);
               }},
        Column{.align = AccAlign::center, .width = 80, .minWidth = 80, .resizable = false,
               .cell = [](int, const AccInventoryStock &row) {
                   return row.isLowStock() ? accPillCell(accT(QStringLiteral("inventory.lowStock")), AccColors::error)
                                           : accTextCell(QString());
               }},
    };
}

QString AccInventoryPage::formatQty(double qty)
{
    return accLtrIsolated(accFormatNumber(qty, 2));
}

bool AccInventoryPage::lowStockOnly() const
{
    return m_lowStock->isMarked();
}

double AccInventoryPage::totalQty() const
{
    double total = 0;
    for (const AccInventoryStock &row : m_rows)
        total += row.qtyOnHand();
    return total;
}

qint64 AccInventoryPage::totalRows() const
{
    return shownQuery() ? total().value_or(m_rows.size()) : 0;
}

int AccInventoryPage::shownPage() const
{
    return shownQuery() ? shownQuery()->page : 1;
}

QMap<QString, QString> AccInventoryPage::filters() const
{
    QMap<QString, QString> filters;
    if (const std::optional<qint64> warehouse = warehouseId())
        filters.insert(kWarehouse, QString::number(*warehouse));
    if (m_lowStock->isMarked())
        filters.insert(kLowStock, QStringLiteral("1"));
    return filters;
}

void AccInventoryPage::updateFigures()
{
    // The figures of the rows shown: none while another list loads or failed.
    if (!shownQuery())
        m_rows.clear();
    m_itemCount->setText(QString::number(totalRows()));
    m_totalQty->setText(formatQty(totalQty()));
    const bool loading = isLoading();
    m_sheets->update(loading, totalRows() > 0);
    m_print->setBusy(m_printing);
    m_print->setEnabled(!loading && !m_sheets->isExporting() && !m_printing && !m_rows.isEmpty());
}

void AccInventoryPage::pickWarehouseFilter()
{
    m_warehouseButton->pick();
}

void AccInventoryPage::setWarehouseFilter(std::optional<qint64> id, std::optional<QString> name)
{
    m_warehouseButton->setValue({id, name});
    applyFilters(filters());
}

std::optional<qint64> AccInventoryPage::warehouseId() const
{
    return m_warehouseButton->value().id;
}

QCoro::Task<> AccInventoryPage::exportExcel()
{
    return m_sheets->exportList();
}

AccExcelButton *AccInventoryPage::exportButton() const
{
    return m_sheets->exportButton();
}

QCoro::Task<QByteArray> AccInventoryPage::exportRequest()
{
    // The list shown, by the filters it was loaded with.
    const AccListQuery shown = shownQuery().value_or(query());
    bool ok = false;
    const qint64 id = shown.filters.value(kWarehouse).toLongLong(&ok);
    return m_repositories.api().exportInventory(shown.filters.value(kLowStock) == u"1", shown.search.trimmed(),
                                                ok ? std::optional<qint64>(id) : std::nullopt);
}

AccInventoryPrintOptions AccInventoryPage::printOptions() const
{
    const QString search = shownQuery().value_or(query()).search.trimmed();
    return {
        .warehouseName = m_warehouseButton->value().name.value_or(accT(QStringLiteral("inventory.allWarehouses"))),
        .lowStockOnly = m_lowStock->isMarked(),
        .search = search.isEmpty() ? std::nullopt : std::optional<QString>(search),
        .allWarehouses = !warehouseId(),
    };
}

QCoro::Task<> AccInventoryPage::printReport()
{
    if (m_printing)
        co_return;
    if (m_rows.isEmpty()) {
        showAccSnackBar(this, accT(QStringLiteral("inventory.printEmpty")));
        co_return;
    }
    AccInventoryPrintOptions options = printOptions();
    QList<AccJsonObject> rows;
    for (const AccInventoryStock &row : std::as_const(m_rows))
        rows.append(row.json());
    m_printing = true;
    updateFigures();
    const auto ended = [this] {
        m_printing = false;
        updateFigures();
    };
    accRun(
        this,
        [this, options = std::move(options), rows = std::move(rows)]() mutable {
            return AccInventoryPrinter::printReport(this, language(), std::move(options),
                                                    m_repositories.api().createdByName().value_or(QString()),
                                                    m_restaurantName, std::move(rows));
        },
        ended,
        [this, ended](const QString &text) {
            showAccSnackBar(this, text);
            ended();
        });
}
