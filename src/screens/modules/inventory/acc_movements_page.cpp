/*
 * Shows the stock ledger as a paged table under a bar of filters, with a details dialog and a
 * spreadsheet export. The filter widgets are the source of truth: applying reads them into a map
 * of strings, the list page passes that map with a page number to the loader, and the loader
 * builds the service query from it. The export reads the widgets afresh. The first load waits for
 * the item list, since a typed code can become an item id only against those rows, but it goes
 * ahead if they cannot be fetched.
 */
#include "screens/modules/inventory/acc_movements_page.h"

#include "core/acc_async.h"
#include "core/acc_json_coercion.h"
#include "domain/mappers/acc_catalogue_mappers.h"
#include "domain/repositories/acc_inventory_repository.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "l10n/acc_localized_name.h"
#include "models/acc_movement.h"
#include "screens/acc_kit_sources.h"
#include "screens/acc_page_context.h"
#include "screens/modules/inventory/acc_movement_detail_dialog.h"
#include "screens/modules/inventory/acc_movement_display.h"
#include "services/acc_api.h"
#include "theme/acc_colors.h"
#include "theme/acc_icons.h"
#include "theme/acc_text.h"
#include "theme/acc_theme.h"
#include "utils/acc_dates.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_date_field.h"
#include "widgets/acc_elided_label.h"
#include "widgets/acc_excel_button.h"
#include "widgets/acc_filter_bar.h"
#include "widgets/acc_list_page.h"
#include "widgets/acc_lookup_field.h"
#include "widgets/acc_lookup_resolvers.h"
#include "widgets/acc_page_layout.h"
#include "widgets/acc_page_toolbar.h"
#include "widgets/acc_record_count.h"
#include "widgets/acc_period_filters.h"
#include "widgets/acc_picker_dialogs.h"
#include "widgets/acc_form_kit.h"
#include "widgets/acc_snack_bar.h"
#include "widgets/acc_warehouse_filter.h"
#include "widgets/acc_sheet_actions.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The filter names of the list query.
const QString kMovementsType = QStringLiteral("type");
// This and the next name must equal the keys accPeriodFilters writes, because its map is read back
// through them for the list and the export.
const QString kMovementsFrom = QStringLiteral("from");
const QString kMovementsTo = QStringLiteral("to");
const QString kWarehouse = QStringLiteral("warehouse_id");
const QString kItem = QStringLiteral("item_id");
const QString kSearch = QStringLiteral("search");

// Missing, empty and all-space texts look alike in the table; any other text is shown without its
// outer spaces.
QString dashIfBlank(const std::optional<QString> &text)
{
    const QString trimmed = text.value_or(QString()).trimmed();
    return trimmed.isEmpty() ? accDash : trimmed;
}

// An item map kept (ordered JSON objects are copied, not assigned).
void movementsKeep(std::optional<AccJsonObject> &to, const std::optional<AccJsonObject> &from)
{
    // The reset comes first, so `from` must not be the same object as `to`: it would be emptied
    // before being read.
    to.reset();
    if (from)
        to.emplace(*from);
}

std::optional<qint64> filterId(const QMap<QString, QString> &filters, const QString &name)
{
    bool ok = false;
    // An absent filter reads as an empty string, which fails to parse and so gives none rather
    // than an id of 0.
    const qint64 id = filters.value(name).toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

// Depends on nothing but the api and the query, so a load never touches the page's widgets. An
// absent text filter goes out as an empty string, an absent id as none.
QCoro::Task<AccListAnswer<AccMovement>> loadMovements(AccApi *api, AccListQuery query)
{
    AccMovementsQuery movements{
        .from = query.filters.value(kMovementsFrom),
        .to = query.filters.value(kMovementsTo),
        .type = query.filters.value(kMovementsType),
        .search = query.filters.value(kSearch),
        .itemId = filterId(query.filters, kItem),
        .warehouseId = filterId(query.filters, kWarehouse),
        .page = query.page,
    };
    // The two member pointers tell the list page where the result keeps its rows and its paging
    // data.
    return accListAnswer(api->listMovementsPaged(std::move(movements)), &AccMovementsListResult::movements,
                         &AccMovementsListResult::meta);
}

// The movement's id, by which the selection is kept; a row without one is
// told apart by its whole content.
QString movementId(const AccMovement &movement)
{
    if (const std::optional<QString> id = asString(movement.json(), "id"))
        return *id;
    // The object is wrapped in a JSON value to be serialised. Rows without an id and with equal
    // content therefore share one identity.
    return QString::fromStdString(AccJson(movement.json()).dump());
}

QList<AccTableColumn<AccMovement>> movementColumns()
{
    using Column = AccTableColumn<AccMovement>;
    // The helpers are captured by value in the cells below, since those run long after this
    // function has returned.
    const auto text = [](const QString &value) { return accTextCell(value); };
    // For figures, dates and entry numbers: isolating them keeps a sign or separator in its place
    // within right-to-left text.
    const auto number = [](const QString &value, QRgb color = AccColors::text, int weight = 600) {
        return accTextCell(accLtrIsolated(value), color, weight);
    };
    return {
        Column{.labelKey = QStringLiteral("movements.colEntryNo"), .width = 100,
               .fitContent = true, .cell = [number](int, const AccMovement &m) {
                   return number(accMovementEntryNo(m.json()), AccColors::primary, 800);
               }},
        Column{.labelKey = QStringLiteral("movements.colDate"), .width = 96,
               .fitContent = true, .cell = [number](int, const AccMovement &m) {
                   const AccJson *date = accJsonFind(m.json(), "movement_date");
                   return number(date ? formatApiDateOnly(*date) : accDash);
               }},
        Column{.labelKey = QStringLiteral("movements.colType"), .align = AccAlign::center, .width = 110,
               .fitContent = true, .cell = [](int, const AccMovement &m) {
                   const std::optional<QString> type = accMovementTypeOf(m.json());
                   return accPillCell(accMovementTypeLabel(type), accMovementTypeColor(type));
               },
               .possibleCells = [] {
                   // Covers the known types, including the one not offered in the filter, because
                   // rows can still carry it.
                   QList<AccTableCell> cells;
                   for (const AccMovementType &type : accMovementTypes())
                       cells.append(accPillCell(accT(type.labelKey), type.color));
                   return cells;
               }},
        Column{.labelKey = QStringLiteral("movements.colItemCode"), .width = 88,
               .fitContent = true,
               .cell = [text](int, const AccMovement &m) { return text(accMovementItemCode(m.json())); }},
        Column{.labelKey = QStringLiteral("movements.colItemName"), .width = 120,
               .cell = [text](int, const AccMovement &m) { return text(accMovementItemName(m.json(), accLanguage())); }},
        Column{.labelKey = QStringLiteral("movements.colWarehouse"), .width = 120,
               .cell = [text](int, const AccMovement &m) {
                   // The language is read when the cell is made, not when the column is defined,
                   // so cells made after a switch use the new one.
                   return text(accMovementWarehouseLabel(m.json(), accLanguage()));
               }},
        Column{.labelKey = QStringLiteral("movements.colQty"), .align = AccAlign::end, .width = 72,
               .fitContent = true, .cell = [number](int, const AccMovement &m) {
                   const double qty = accMovementQty(m.json());
                   return number(accMovementQtyText(qty), accMovementQtyColor(qty), 800);
               }},
        Column{.labelKey = QStringLiteral("movements.colUnitCost"), .align = AccAlign::end, .width = 80,
               .fitContent = true, .cell = [number](int, const AccMovement &m) {
                   return number(accMovementMoneyText(accMovementUnitCost(m.json())));
               }},
        Column{.labelKey = QStringLiteral("movements.colLineValue"), .align = AccAlign::end, .width = 88,
               .fitContent = true, .cell = [number](int, const AccMovement &m) {
                   return number(accMovementMoneyText(accMovementLineValue(m.json())), AccColors::primary, 700);
               }},
        Column{.labelKey = QStringLiteral("movements.colNotes"), .width = 120,
               .cell = [text](int, const AccMovement &m) { return text(dashIfBlank(asString(m.json(), "notes"))); }},
        Column{.labelKey = QStringLiteral("movements.colCreatedBy"), .width = 90,
               .cell = [text](int, const AccMovement &m) {
                   return text(dashIfBlank(asString(m.json(), "created_by_name")));
               }},
    };
}

} // namespace

// The order of the steps matters: the sheet actions come before the list setup that uses them, the
// setup builds the filter widgets, and only then can the heading, the labels and the first load
// reach them.
AccMovementsPage::AccMovementsPage(AccRepositories repositories, QWidget *parent)
    : QWidget(parent), m_repositories(std::move(repositories))
{
    setObjectName(QStringLiteral("accMovementsPage"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_list = new AccListPage(this);
    column->addWidget(m_list);

    // Taken from the member because the parameter has already been moved from. The loader captures
    // this pointer, so it relies on the api staying alive while the list can load.
    AccApi *api = &m_repositories.api();
    // Must precede setUp, which takes both the export button and the sheets object from here. The
    // export counts as ready only when readFilters gives a result, that is when the period can be
    // read.
    holdSheets(new AccSheetActions(this, {
        .exportStem = QStringLiteral("movements"),
        .exportList = [this] { return exportRequest(); },
        .exportReady = [this] { return readFilters().has_value(); },
    }, m_list->runner()));
    // buildFilters() runs while this argument is put together, so m_filters and the fields are set
    // once the call returns. Opening a row triggers the "view" action by its key, which gives the
    // row and the View button one path to the dialog.
    m_list->setUp<AccMovement>({
        .titleKey = QStringLiteral("nav.movements"),
        .emptyKey = QStringLiteral("movements.empty"),
        .columns = movementColumns(),
        .rowNumbers = true,
        .rowsPerPage = perPage,
        .load = [api](AccListQuery query) { return loadMovements(api, std::move(query)); },
        .rowId = movementId,
        .open = [this](const AccMovement &row) { m_list->triggerOn(QStringLiteral("view"), row); },
        .actions = {AccAction<AccMovement>{.key = QStringLiteral("view"), .labelKey = QStringLiteral("movements.view"),
                                           .glyph = AccIcons::visibility, .inRows = true,
                                           .task = [this](AccMovement movement) {
                                               // The action's task is the dialog's own, so the
                                               // action ends when the dialog is closed.
                                               return showAccMovementDetailDialog(this, movement.json(),
                                                                                  accMovementTypeLabel);
                                           }},
                    sheets()->exportButton()},
        .filters = buildFilters(),
        .sheets = sheets(),
        .pagesOnlyWhenSeveral = true,
    });
    // Keeps the filter bar's busy state in step with the list, whichever way a load was started.
    connect(m_list, &AccListPage::shownChanged, this, [this] { m_filters->setBusy(m_list->isLoading()); });
    // Comes after setUp because it moves buttons and a counter that belong to the list page.
    headFilters();
    accOnLocaleChanged(this, [this] { relabel(); });
    m_list->table()->setFocus();
    // Last, since its callbacks use the item field and read the filter widgets.
    start();
}

AccMovementsPage::~AccMovementsPage() = default;

QWidget *AccMovementsPage::buildFilters()
{
    m_filters = new AccFilterBar(QStringLiteral("accMovementsFilters"));
    // Starts without a value or rows; start() hands the rows over. Until then a typed text matches
    // no item and would go out as a search.
    m_itemField = new AccLookupField(
        std::nullopt, {}, [this](const std::optional<AccJsonObject> &item) { onItemFilterChanged(item); },
        accItemSkuDisplay, accResolveItemBySkuOrName,
        [this](QString query) { return openItemPicker(std::move(query)); },
        accT(QStringLiteral("purchases.itemCodeHint")));
    // Left empty here: relabel() fills it, as its entries depend on the language.
    m_typeBox = new QComboBox;
    m_typeBox->setObjectName(QStringLiteral("accMovementsType"));
    m_typeBox->setFont(AccTextStyle{.size = 12, .weight = 600}.font());
    m_typeBox->setFrame(false);
    // Both ends start at today, so the first load covers a single day.
    m_from = AccFormKit::dateField(todayIso());
    m_to = AccFormKit::dateField(todayIso());
    m_filters->addField(QStringLiteral("movements.filterItemLabel"), m_itemField, 220);
    m_filters->addField(QStringLiteral("movements.filterType"), AccFormKit::fieldShell({m_typeBox}), 160);
    m_filters->addField(QStringLiteral("movements.filterFrom"), m_from, 130);
    m_filters->addField(QStringLiteral("movements.filterTo"), m_to, 130);
    m_warehouseButton = new AccWarehouseFilterButton(accWarehouseList(m_repositories),
                                                     QStringLiteral("movements.filterWarehouse"),
                                                     QStringLiteral("movements.allWarehouses"));
    m_warehouseButton->setObjectName(QStringLiteral("accMovementsWarehouse"));
    // Choosing a warehouse applies the filters at once, as choosing an item does. The type and the
    // dates have no such connection here and count from the next apply.
    connect(m_warehouseButton, &AccWarehouseFilterButton::chosen, this, &AccMovementsPage::applyFilters);
    m_filters->addWidget(m_warehouseButton);
    m_filters->addApplyClear(QStringLiteral("movements.applyFilters"), [this] { applyFilters(); },
                             QStringLiteral("movements.clearFilters"), [this] { clearFilters(); });
    return m_filters;
}

void AccMovementsPage::headFilters()
{
    // No title block (the shell's bar names the page): the subtitle, View,
    // Refresh, Export Excel and the count head the filters card over a
    // divider, so a short window keeps more rows in view.
    AccPageLayout *frame = m_list->frame();
    auto *heading = new QWidget;
    heading->setObjectName(QStringLiteral("accMovementsHeading"));
    auto *row = new QHBoxLayout(heading);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_subtitle = new AccElidedLabel(AccText::pageSubtitle, heading);
    m_subtitle->setObjectName(QStringLiteral("accMovementsSubtitle"));
    // The stretch gives the subtitle the spare width, which pushes the controls to the far end of
    // the row.
    row->addWidget(m_subtitle, 1);
    // Adding a control to this layout also makes the heading its parent. That takes it out of
    // where it was, so it stays visible when the toolbar is hidden below.
    for (QWidget *control : std::initializer_list<QWidget *>{viewButton(), frame->toolbar()->refreshButton(),
                                                             sheets()->exportButton(), frame->toolbar()->recordCount()})
        row->addWidget(control);
    m_filters->addAbove(heading);
    auto *divider = new QFrame;
    divider->setObjectName(QStringLiteral("accMovementsDivider"));
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: %1;").arg(AccColors::css(AccColors::border)));
    m_filters->addAbove(divider);
    frame->setHideToolbar(true);
}

// The one place that fills the type box and sets the subtitle, so a new text that depends on the
// language belongs here too.
void AccMovementsPage::relabel()
{
    m_itemField->setHint(accT(QStringLiteral("purchases.itemCodeHint")));
    // Saved before clear() drops it. The value is kept rather than the label, which changes with
    // the language.
    const QVariant chosen = m_typeBox->currentData();
    // Holds back the box's signals until the function ends, so that emptying and refilling it does
    // not look like a choice by the user.
    const QSignalBlocker quiet(m_typeBox);
    m_typeBox->clear();
    // The empty value stands for no type filter; readFilters leaves the type out when it sees it.
    // This entry must stay first, as clearFilters selects index 0.
    m_typeBox->addItem(accT(QStringLiteral("movements.filterAllTypes")), QString());
    for (const AccMovementType &type : accMovementTypes()) {
        if (type.offered)
            m_typeBox->addItem(accMovementTypeLabel(type.value), type.value);
    }
    // "waste" is found again at index 5, for example. A value that is not in the list gives -1,
    // which becomes 0, all types.
    m_typeBox->setCurrentIndex(std::max(0, m_typeBox->findData(chosen)));
    m_subtitle->setText(accT(QStringLiteral("movements.subtitle")));
}

QPushButton *AccMovementsPage::applyButton() const
{
    return m_filters->applyButton();
}

QPushButton *AccMovementsPage::clearButton() const
{
    return m_filters->clearButton();
}

QPushButton *AccMovementsPage::viewButton() const
{
    // The button belongs to the list's "view" action, so this must be called after the list has
    // been set up.
    return m_list->actionButton(QStringLiteral("view"));
}

// Success and failure both end in applyFilters(), so the list gets its first load either way. The
// request works on its own copy of the repositories.
void AccMovementsPage::start()
{
    // The items a typed code resolves against; without them (a failure is
    // silent) the text goes out as a search.
    accRun(
        this, [repositories = m_repositories] { return repositories.inventory().listItems(false); },
        [this](const QList<ItemEntity> &items) {
            m_itemRows.clear();
            for (const ItemEntity &item : items)
                m_itemRows.append(toDto(item).json());
            // The field and m_itemRows must hold the same rows: the field resolves against its
            // own, readFilters and the picker use the member.
            m_itemField->setRows(m_itemRows);
            // After setRows, so a code typed during the wait can already go out as an item id.
            applyFilters();
        },
        [this](const QString &) { applyFilters(); });
}

// Besides building the map, it updates m_selectedItem to match the typed text, also when called
// for the export. If "A-100" names the item with id 7, the map gets item_id "7" and no search; if
// "milk" names none, it gets search "milk". The two are never sent together.
std::optional<QMap<QString, QString>> AccMovementsPage::readFilters()
{
    std::optional<QMap<QString, QString>> period =
        accPeriodFilters(this, m_from, m_to);
    // Leaves before anything else is read, so m_selectedItem stays as it was.
    if (!period)
        return std::nullopt;
    QMap<QString, QString> filters = std::move(*period);
    const QString type = m_typeBox->currentData().toString();
    if (!type.isEmpty())
        filters.insert(kMovementsType, type);
    if (const std::optional<qint64> warehouse = m_warehouseButton->value().id)
        filters.insert(kWarehouse, QString::number(*warehouse));

    // The item text: an item's id when it names one of the items read, else a
    // search text. The text stays as typed.
    const QString text = m_itemField->lineEdit()->text().trimmed();
    const std::optional<AccJsonObject> found = text.isEmpty() ? std::nullopt : accResolveItemBySkuOrName(m_itemRows, text);
    // An item found without a usable id counts as not found, and its text goes out as a search.
    const std::optional<qint64> itemId = found ? asInt(*found, "id") : std::nullopt;
    if (itemId) {
        filters.insert(kItem, QString::number(*itemId));
        // Keeps the first row with this id; as_const stops the loop from detaching the shared
        // list.
        for (const AccJsonObject &row : std::as_const(m_itemRows)) {
            if (asInt(row, "id") == itemId) {
                movementsKeep(m_selectedItem, row);
                break;
            }
        }
    } else {
        if (!text.isEmpty())
            filters.insert(kSearch, text);
        // Without this the page would go on holding an item that the text no longer names.
        m_selectedItem.reset();
    }
    return filters;
}

void AccMovementsPage::applyFilters()
{
    // When the period cannot be read no load is started, and the list keeps the filters it had.
    if (const std::optional<QMap<QString, QString>> filters = readFilters())
        m_list->applyFilters(*filters);
}

// Resets the widgets first and applies once at the end, so the closing call reads a complete set
// of defaults.
void AccMovementsPage::clearFilters()
{
    m_typeBox->setCurrentIndex(0);
    setWarehouseFilter(std::nullopt, std::nullopt);
    m_selectedItem.reset();
    m_itemField->setValue(std::nullopt);
    // The text is cleared as well as the value, because readFilters goes by the text: a leftover
    // code would filter again.
    m_itemField->lineEdit()->clear();
    // The period returns to today rather than to no limit, as when the page was built.
    m_from->setText(todayIso());
    m_to->setText(todayIso());
    applyFilters();
}

void AccMovementsPage::setWarehouseFilter(std::optional<qint64> id, std::optional<QString> name)
{
    m_warehouseButton->setValue({id, name});
}

void AccMovementsPage::onItemFilterChanged(const std::optional<AccJsonObject> &item)
{
    // None is passed on as well and drops the kept item.
    movementsKeep(m_selectedItem, item);
    m_itemField->setValue(item);
    // An emptied field does not reload the list; the change waits for the next apply.
    if (item)
        applyFilters();
}

QCoro::Task<std::optional<AccJsonObject>> AccMovementsPage::openItemPicker(QString query)
{
    // The picker gets the rows already read and a search through the service, so it has a second
    // source when the item list could not be fetched.
    return showAccPurchaseItemPickerDialog(this, m_itemRows, std::move(query), accItemSearch(m_repositories.api()));
}

void AccMovementsPage::pickWarehouseFilter()
{
    m_warehouseButton->pick();
}

QCoro::Task<QByteArray> AccMovementsPage::exportRequest()
{
    // Read at the time of the export, so it follows what the widgets show now even if that was not
    // applied to the list. An unreadable period would give an empty map, with no dates, type or
    // warehouse; exportReady is the check against that.
    const QMap<QString, QString> filters = readFilters().value_or(QMap<QString, QString>());
    // Turns an empty text into none, so a filter that is not set is told apart from one with a
    // value.
    const auto given = [](const QString &text) { return text.isEmpty() ? std::nullopt : std::optional<QString>(text); };
    // The item's text goes as the search, even when the list asks by its id.
    AccMovementsExportQuery query{
        .from = given(filters.value(kMovementsFrom)),
        .to = given(filters.value(kMovementsTo)),
        .type = given(filters.value(kMovementsType)),
        .search = given(m_itemField->lineEdit()->text().trimmed()),
        .warehouseId = filterId(filters, kWarehouse),
    };
    // With "A-100" typed for the item with id 7, the list asks by item_id 7 while this sends the
    // search "A-100"; the id in the map is not used.
    return m_repositories.api().excel().exportMovements(std::move(query));
}

QWidget *accMovementsPage(const AccPageContext &context, QWidget *parent)
{
    // The parent owns the page, as usual for Qt widgets; with a null parent the caller must delete
    // it.
    return new AccMovementsPage(context.repositories, parent);
}
