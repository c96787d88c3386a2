/*
 * Sets up the stock list by handing columns, a loader, a row identity, a filter bar and a print
 * action to the list page base, which calls back into them. The warehouse button and the low-stock
 * chip hold the filter state; a change turns both into a string map for the query, and loadStock
 * turns that map back into typed arguments. Loaded rows are copied to m_rows, the source of the
 * quantity total and the printout, while an export sends the filters of the list shown to the
 * service again. updateFigures brings the totals and the buttons in line after a change of the
 * list or of the export state.
 */
#include "screens/modules/inventory/acc_inventory_page.h"

#include "core/acc_async.h"
#include "core/acc_json_coercion.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "l10n/acc_localized_name.h"
#include "models/acc_inventory_stock.h"
#include "screens/acc_kit_sources.h"
#include "screens/acc_page_context.h"
#include "services/acc_api.h"
#include "theme/acc_colors.h"
#include "theme/acc_icons.h"
#include "theme/acc_theme.h"
#include "utils/acc_json_display.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_action.h"
#include "widgets/acc_excel_button.h"
#include "widgets/acc_filter_bar.h"
#include "widgets/acc_filter_chip.h"
#include "widgets/acc_page_layout.h"
#include "widgets/acc_sheet_actions.h"
#include "widgets/acc_form_kit.h"
#include "widgets/acc_snack_bar.h"
#include "widgets/acc_value_box.h"
#include "widgets/acc_warehouse_filter.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace {

// The filter names of the list query.
const QString kWarehouseFilter = QStringLiteral("warehouse_id");
// Entered as "1" when the chip is marked and left out otherwise. Readers compare with "1", so a
// missing key reads as false.
const QString kLowStock = QStringLiteral("low_stock_only");

constexpr int kValueBoxWidth = 150;

// Translates the generic list query into the inventory request, and names the two members of the
// answer, rows and paging data, that accListAnswer is to take out.
QCoro::Task<AccListAnswer<AccInventoryStock>> loadStock(AccApi *api, AccListQuery query)
{
    bool ok = false;
    // Without a warehouse filter the value is an empty string, for which toLongLong returns 0 and
    // sets ok to false. Testing ok rather than the number keeps "no filter" apart from an id of 0:
    // "7" gives 7, no entry gives nullopt.
    const qint64 warehouse = query.filters.value(kWarehouseFilter).toLongLong(&ok);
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
QString inventoryIdOf(const AccInventoryStock &row, std::optional<qint64> id, const char *object)
{
    // The row's own id wins and the nested object is read only when that is missing. With no id
    // but "warehouse": {"id": 3} the result is "3"; with neither it is empty, which stockRowId
    // tests for.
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
    const QString item = inventoryIdOf(row, row.itemId(), "item");
    const QString warehouse = inventoryIdOf(row, row.warehouseId(), "warehouse");
    // The content is used only when both ids are missing, so two such rows with equal content
    // share an id. With one id missing the pair is still built: item 12 without a warehouse gives
    // "12/".
    if (item.isEmpty() && warehouse.isEmpty())
        return QString::fromStdString(AccJson(row.json()).dump());
    // The slash keeps pairs apart: item 1 in warehouse 23 is "1/23" and item 12 in warehouse 3 is
    // "12/3", where plain joining would make both "123".
    return item + QLatin1Char('/') + warehouse;
}

} // namespace

// The order of the steps matters. The sheet actions must exist before setUp, which takes their
// export button, and buildFilters runs as part of that call to create the widgets relabel and
// updateFigures use. The first load starts last, when the handlers are connected.
AccInventoryPage::AccInventoryPage(AccRepositories repositories, QString restaurantName, QWidget *parent)
    : AccListPage(parent), m_repositories(std::move(repositories)), m_restaurantName(std::move(restaurantName))
{
    // Named like every page the shell hosts.
    setObjectName(QStringLiteral("shellPage_inventory"));
    // The export request is a callback, so its filters are read when it is called and not while
    // the page is being built.
    holdSheets(new AccSheetActions(this, {
        .exportStem = QStringLiteral("inventory"),
        .exportList = [this] { return exportRequest(); },
        .exportEmptyKey = QStringLiteral("inventory.exportEmpty"),
        .exportLabelKey = QStringLiteral("inventory.exportExcel"),
        .exportDoneKey = QStringLiteral("inventory.exportExcelDone"),
    }));
    // Whether printing is allowed depends on the export state, so the actions have to be refreshed
    // when an export starts or ends, even though the rows stay the same.
    connect(sheets(), &AccSheetActions::busyChanged, this, &AccInventoryPage::updateFigures);

    // Taken from the member, because the constructor's parameter of the same type has been moved
    // from by now.
    AccApi *api = &m_repositories.api();
    setUp<AccInventoryStock>({
        .titleKey = QStringLiteral("nav.inventory"),
        .emptyKey = QStringLiteral("inventory.empty"),
        .columns = columns(),
        .rowNumbers = true,
        .rowsPerPage = perPage,
        .load = [api](AccListQuery query) { return loadStock(api, std::move(query)); },
        .onLoaded = [this](const QList<AccInventoryStock> &rows) { m_rows = rows; },
        .rowId = stockRowId,
        .searchable = true,
        .actions = {sheets()->exportButton(),
                    // The rows on screen, with what their list was asked for.
                    AccAction<>{.key = QStringLiteral("print"), .labelKey = QStringLiteral("inventory.print"),
                                .glyph = AccIcons::print, .look = AccActionLook::sheet,
                                .objectName = QStringLiteral("inventoryPrint"),
                                .enabled = [this] {
                                    // Printing needs rows of a finished load and waits while an
                                    // export runs. updateFigures calls refreshActions so that this
                                    // condition is evaluated again when one of its parts changes.
                                    return !isLoading() && !sheets()->isExporting() && !m_rows.isEmpty();
                                },
                                .task = [this] {
                                    // The printer gets its own list of JSON objects, so a reload
                                    // that replaces m_rows while printing is under way does not
                                    // alter the printout.
                                    QList<AccJsonObject> rows;
                                    for (const AccInventoryStock &row : std::as_const(m_rows))
                                        rows.append(row.json());
                                    return AccInventoryPrinter::printReport(
                                        this, accLanguage(), printOptions(),
                                        m_repositories.api().createdByName().value_or(QString()), m_restaurantName,
                                        std::move(rows));
                                }}},
        .filters = buildFilters(),
        .pagesOnlyWhenSeveral = true,
    });
    setSearchDelay(searchDelay);
    // This signal must also lead to emptying the figures: updateFigures looks at shownQuery to
    // tell a list that is shown from one that is gone.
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

// Sets the four widget pointers that filters(), relabel() and updateFigures() use without a null
// check, so none of those may run before it.
QWidget *AccInventoryPage::buildFilters()
{
    auto *bar = new AccFilterBar(QStringLiteral("inventoryFilters"));
    m_warehouseButton = new AccWarehouseFilterButton(accWarehouseList(m_repositories),
                                                     QStringLiteral("inventory.filterWarehouse"),
                                                     QStringLiteral("inventory.allWarehouses"));
    m_warehouseButton->setObjectName(QStringLiteral("inventoryWarehouse"));
    // The handler reads the button and the chip together through filters(), so choosing a
    // warehouse keeps the low-stock choice, and the other way round.
    connect(m_warehouseButton, &AccWarehouseFilterButton::chosen, this, [this] { applyFilters(filters()); });
    bar->addWidget(m_warehouseButton);

    m_lowStock = new AccFilterChip(QString());
    m_lowStock->setObjectName(QStringLiteral("inventoryLowStock"));
    connect(m_lowStock, &QAbstractButton::clicked, this, [this] {
        // The mark is flipped before filters() is called, because filters() reads it from the
        // chip. In the reverse order the list would be requested with the state from before the
        // click.
        m_lowStock->setMarked(!m_lowStock->isMarked());
        applyFilters(filters());
    });
    bar->addWidget(m_lowStock);

    m_itemCount = AccFormKit::readOnlyValueBox(QStringLiteral("0"), AccColors::text, 700);
    m_totalQty = AccFormKit::readOnlyValueBox(QStringLiteral("0"), AccColors::primary, 800);
    bar->addField(QStringLiteral("inventory.footerRows"), m_itemCount, kValueBoxWidth, true);
    bar->addField(QStringLiteral("inventory.footerTotalQty"), m_totalQty, kValueBoxWidth, true);
    return bar;
}

// Covers the texts that are set as finished strings and so have to be translated again after a
// language change. Texts handed over as keys, such as the column labels, are not set here.
void AccInventoryPage::relabel()
{
    frame()->setSubtitle(accT(QStringLiteral("inventory.subtitle")));
    frame()->searchField()->setPlaceholderText(accT(QStringLiteral("inventory.searchHint")));
    frame()->searchField()->setAccessibleName(accT(QStringLiteral("inventory.search")));
    m_lowStock->setText(accT(QStringLiteral("inventory.lowStockOnly")));
}

QList<AccTableColumn<AccInventoryStock>> AccInventoryPage::columns()
{
    using Column = AccTableColumn<AccInventoryStock>;
    // The cell functions capture nothing and ask for the language or a translation when they run,
    // so a cell built after a language change comes out in the new one.
    return {
        Column{.labelKey = QStringLiteral("inventory.colSku"), .width = 88, .minWidth = 40,
               .fitContent = true, .cell = [](int, const AccInventoryStock &row) {
                   const AccJsonObject *item = asMap(row.json(), "item");
                   // A missing item and an item without a SKU both end as nullopt and show the
                   // dash. The isolation keeps a code such as "AB-12" in its order inside
                   // right-to-left text.
                   const std::optional<QString> sku = item ? asString(*item, "sku") : std::nullopt;
                   return accTextCell(sku ? accLtrIsolated(*sku) : accDash, AccColors::primary, 800);
               }},
        Column{.labelKey = QStringLiteral("inventory.colName"), .width = 150, .minWidth = 40,
               .cell = [](int, const AccInventoryStock &row) {
                   const AccJsonObject *item = asMap(row.json(), "item");
                   return accTextCell(item ? AccLocalizedName::resolve(*item, accLanguage()) : accDash);
               }},
        Column{.labelKey = QStringLiteral("inventory.colWarehouse"), .width = 120, .minWidth = 40,
               .cell = [](int, const AccInventoryStock &row) {
                   return accTextCell(accReferenceText(row.json(), "warehouse"));
               }},
        Column{.labelKey = QStringLiteral("inventory.colUnit"), .width = 64, .minWidth = 40,
               .fitContent = true, .cell = [](int, const AccInventoryStock &row) {
                   const AccJsonObject *item = asMap(row.json(), "item");
                   // Both levels may be missing. Without an item or a unit the cell shows the
                   // dash, while a unit without a code leaves it empty.
                   const AccJsonObject *unit = item ? asMap(*item, "unit") : nullptr;
                   return accTextCell(unit ? asString(*unit, "code").value_or(QString()) : accDash);
               }},
        // The quantity and the mark keep room to be read on a narrow window.
        Column{.labelKey = QStringLiteral("inventory.colQty"), .align = AccAlign::end, .width = 80, .minWidth = 64,
               .fitContent = true, .cell = [](int, const AccInventoryStock &row) {
                   // The colour here and the pill in the last column both come from isLowStock, so
                   // the two marks agree.
                   return accTextCell(formatQty(row.qtyOnHand()), row.isLowStock() ? AccColors::error : AccColors::text,
                                      800);
               }},
        Column{.labelKey = QStringLiteral("inventory.colMinStock"), .align = AccAlign::end, .width = 72,
               .minWidth = 40,
               .fitContent = true, .cell = [](int, const AccInventoryStock &row) {
                   // No minimum shows the dash, which keeps it apart from a minimum of 0, shown as
                   // a number.
                   const std::optional<double> minimum = row.minStock();
                   return accTextCell(minimum ? formatQty(*minimum) : accDash);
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
    // Cells and the total box share this format, so they round alike, to two decimals. The
    // isolation keeps sign and digits in order in right-to-left text.
    return accLtrIsolated(accFormatNumber(qty, 2));
}

bool AccInventoryPage::lowStockOnly() const
{
    return m_lowStock->isMarked();
}

double AccInventoryPage::totalQty() const
{
    // Units play no part in the sum: 3 in one unit and 5 in another give 8, and a negative
    // quantity lowers the total.
    double total = 0;
    for (const AccInventoryStock &row : m_rows)
        total += row.qtyOnHand();
    return total;
}

qint64 AccInventoryPage::totalRows() const
{
    // When the answer carried no total, the rows on screen are counted instead: 20 rows then give
    // 20.
    return shownQuery() ? total().value_or(m_rows.size()) : 0;
}

QMap<QString, QString> AccInventoryPage::filters() const
{
    // Only active filters are entered, so no choice gives an empty map. Warehouse 7 with the chip
    // marked gives "warehouse_id" = "7" and "low_stock_only" = "1".
    QMap<QString, QString> filters;
    if (const std::optional<qint64> warehouse = warehouseId())
        filters.insert(kWarehouseFilter, QString::number(*warehouse));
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
    // Export depends on the count over all pages, printing on the rows on screen. The rows must be
    // cleared before this point, or both would count a list no longer shown.
    sheets()->update(isLoading(), totalRows() > 0);
    refreshActions();
}

void AccInventoryPage::pickWarehouseFilter()
{
    m_warehouseButton->pick();
}

void AccInventoryPage::setWarehouseFilter(std::optional<qint64> id, std::optional<QString> name)
{
    m_warehouseButton->setValue({id, name});
    // Loading is requested here explicitly, so it does not rely on the button reporting a value
    // that was set from code.
    applyFilters(filters());
}

std::optional<qint64> AccInventoryPage::warehouseId() const
{
    return m_warehouseButton->value().id;
}

QCoro::Task<QByteArray> AccInventoryPage::exportRequest()
{
    // The list shown, by the filters it was loaded with.
    const AccListQuery shown = shownQuery().value_or(query());
    // Reads the filters by the same rules as loadStock, so the spreadsheet covers the same list; a
    // change to one must be made in the other. No page number is passed, so the export is not tied
    // to the page on screen.
    bool ok = false;
    const qint64 id = shown.filters.value(kWarehouseFilter).toLongLong(&ok);
    return m_repositories.api().exportInventory(shown.filters.value(kLowStock) == u"1", shown.search.trimmed(),
                                                ok ? std::optional<qint64>(id) : std::nullopt);
}

AccInventoryPrintOptions AccInventoryPage::printOptions() const
{
    // The search comes from the list shown and not from the search field, since text still waiting
    // for the search delay has no part in the rows being printed.
    const QString search = shownQuery().value_or(query()).search.trimmed();
    return {
        .warehouseName = m_warehouseButton->value().name.value_or(accT(QStringLiteral("inventory.allWarehouses"))),
        .lowStockOnly = m_lowStock->isMarked(),
        .search = search.isEmpty() ? std::nullopt : std::optional<QString>(search),
        .allWarehouses = !warehouseId(),
    };
}
