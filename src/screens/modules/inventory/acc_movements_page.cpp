#include "screens/modules/inventory/acc_movements_page.h"

#include "core/acc_async.h"
#include "core/acc_json_coercion.h"
#include "domain/mappers/catalogue_mappers.h"
#include "domain/repositories/acc_inventory_repository.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "l10n/acc_localized_name.h"
#include "models/acc_movements_list_result.h"
#include "screens/acc_page_context.h"
#include "screens/modules/inventory/acc_movement_detail_dialog.h"
#include "screens/modules/inventory/acc_movement_display.h"
#include "services/acc_api.h"
#include "theme/acc_card.h"
#include "theme/acc_colors.h"
#include "theme/acc_icons.h"
#include "theme/acc_snack_bar.h"
#include "theme/acc_theme.h"
#include "utils/acc_dates.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_date_field.h"
#include "widgets/acc_excel_button.h"
#include "widgets/acc_excel_helper.h"
#include "widgets/acc_labeled_field.h"
#include "widgets/acc_list_page.h"
#include "widgets/acc_lookup_resolvers.h"
#include "widgets/acc_page_layout.h"
#include "widgets/acc_picker_dialogs.h"
#include "widgets/acc_purchase_lookup_field.h"
#include "widgets/acc_purchase_ui.h"
#include "widgets/acc_warehouse_filter.h"
#include "widgets/acc_wrap_layout.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The filter names of the list query.
const QString kType = QStringLiteral("type");
const QString kFrom = QStringLiteral("from");
const QString kTo = QStringLiteral("to");
const QString kWarehouse = QStringLiteral("warehouse_id");
const QString kItem = QStringLiteral("item_id");
const QString kSearch = QStringLiteral("search");

constexpr int kIconSize = 18;

AccLocale language()
{
    return AccLocaleController::instance()->locale();
}

QString dashIfBlank(const std::optional<QString> &text)
{
    const QString trimmed = text.value_or(QString()).trimmed();
    return trimmed.isEmpty() ? QStringLiteral("—") : trimmed;
}

// An item map kept (ordered JSON objects are copied, not assigned).
void keep(std::optional<AccJsonObject> &to, const std::optional<AccJsonObject> &from)
{
    to.reset();
    if (from)
        to.emplace(*from);
}

std::optional<qint64> filterId(const QMap<QString, QString> &filters, const QString &name)
{
    bool ok = false;
    const qint64 id = filters.value(name).toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

QCoro::Task<AccListAnswer<AccMovement>> loadMovements(AccApi *api, AccListQuery query)
{
    AccMovementsQuery movements{
        .from = query.filters.value(kFrom),
        .to = query.filters.value(kTo),
        .type = query.filters.value(kType),
        .search = query.filters.value(kSearch),
        .itemId = filterId(query.filters, kItem),
        .warehouseId = filterId(query.filters, kWarehouse),
        .page = query.page,
    };
    return accListAnswer(api->listMovementsPaged(std::move(movements)), &AccMovementsListResult::movements,
                         &AccMovementsListResult::meta);
}

// The movement's id, by which the selection is kept; a row without one is
// told apart by its whole content.
QString movementId(const AccMovement &movement)
{
    if (const std::optional<QString> id = asString(movement.json(), "id"))
        return *id;
    return QString::fromStdString(AccJson(movement.json()).dump());
}

QList<AccTableColumn<AccMovement>> movementColumns(const AccListPage *list)
{
    using Column = AccTableColumn<AccMovement>;
    const auto text = [](const QString &value) { return accTextCell(value); };
    const auto number = [](const QString &value, QRgb color = AccColors::text, int weight = 600) {
        return accTextCell(accLtrIsolated(value), color, weight);
    };
    return {
        Column{.labelKey = QStringLiteral("common.rowNum"), .align = AccAlign::center, .width = 36, .minWidth = 40,
               .resizable = false,
               .cell = [list](int index, const AccMovement &) {
                   const int page = list->shownQuery() ? list->shownQuery()->page : 1;
                   return accTextCell(QString::number((page - 1) * AccMovementsPage::perPage + index + 1))
                       .withWeight(700);
               }},
        Column{.labelKey = QStringLiteral("movements.colEntryNo"), .width = 100,
               .cell = [number](int, const AccMovement &m) {
                   return number(accMovementEntryNo(m.json()), AccColors::primary, 800);
               }},
        Column{.labelKey = QStringLiteral("movements.colDate"), .width = 96,
               .cell = [number](int, const AccMovement &m) {
                   const AccJson *date = accJsonFind(m.json(), "movement_date");
                   return number(date ? formatApiDateOnly(*date) : QStringLiteral("—"));
               }},
        Column{.labelKey = QStringLiteral("movements.colType"), .align = AccAlign::center, .width = 110,
               .cell = [](int, const AccMovement &m) {
                   const std::optional<QString> type = accMovementTypeOf(m.json());
                   return accPillCell(accMovementTypeLabel(type), accMovementTypeColor(type));
               }},
        Column{.labelKey = QStringLiteral("movements.colItemCode"), .width = 88,
               .cell = [text](int, const AccMovement &m) { return text(accMovementItemCode(m.json())); }},
        Column{.labelKey = QStringLiteral("movements.colItemName"), .width = 120,
               .cell = [text](int, const AccMovement &m) { return text(accMovementItemName(m.json(), language())); }},
        Column{.labelKey = QStringLiteral("movements.colWarehouse"), .width = 120,
               .cell = [text](int, const AccMovement &m) {
                   return text(accMovementWarehouseLabel(m.json(), language()));
               }},
        Column{.labelKey = QStringLiteral("movements.colQty"), .align = AccAlign::end, .width = 72,
               .cell = [number](int, const AccMovement &m) {
                   const double qty = accMovementQty(m.json());
                   return number(accMovementQtyText(qty), accMovementQtyColor(qty), 800);
               }},
        Column{.labelKey = QStringLiteral("movements.colUnitCost"), .align = AccAlign::end, .width = 80,
               .cell = [number](int, const AccMovement &m) {
                   return number(accMovementMoneyText(accMovementUnitCost(m.json())));
               }},
        Column{.labelKey = QStringLiteral("movements.colLineValue"), .align = AccAlign::end, .width = 88,
               .cell = [number](int, const AccMovement &m) {
                   return number(accMovementMoneyText(accMovementLineValue(m.json())), AccColors::primary, 700);
               }},
        Column{.labelKey = QStringLiteral("movements.colNotes"), .width = 120,
               .cell = [text](int, const AccMovement &m) { return text(dashIfBlank(asString(m.json(), "notes"))); }},
        Column{.labelKey = QStringLiteral("movements.colCreatedBy"), .width = 90,
               .cell = [text](int, const AccMovement &m) {
                   return text(dashIfBlank(asString(m.json(), "created_by_name")));
               }},
        Column{.labelKey = QStringLiteral("common.actions"), .align = AccAlign::center, .width = 72,
               .resizable = false,
               .cell = [](int, const AccMovement &) {
                   return accActionsCell({AccTableAction{.key = QStringLiteral("view"), .glyph = AccIcons::visibility,
                                                         .tooltip = accT(QStringLiteral("movements.view"))}});
               }},
    };
}

QPushButton *iconButton(char16_t glyph, AccButtonKind kind, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setAutoDefault(false);
    accSetButtonKind(button, kind);
    if (glyph) {
        const QRgb color = kind == AccButtonKind::filled ? AccColors::surface : AccColors::text;
        button->setIcon(accIcon(glyph, AccColors::color(color), kIconSize));
        button->setIconSize(QSize(kIconSize, kIconSize));
    }
    return button;
}

} // namespace

AccMovementsPage::AccMovementsPage(AccRepositories repositories, QWidget *parent)
    : QWidget(parent), m_repositories(std::move(repositories))
{
    setObjectName(QStringLiteral("accMovementsPage"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_list = new AccListPage(this);
    column->addWidget(m_list);

    m_view = iconButton(AccIcons::visibility, AccButtonKind::outlined, this);
    connect(m_view, &QPushButton::clicked, this, [this] {
        const int index = int(m_list->shownIds().indexOf(m_list->selectedId()));
        if (const AccMovement *row = m_list->table()->rowData<AccMovement>(index))
            viewRow(*row);
    });
    m_export = AccExcelHelper::exportButton(false, this, false, [this] { exportExcel(); });

    AccApi *api = &m_repositories.api();
    m_list->setUp<AccMovement>({
        .titleKey = QStringLiteral("nav.movements"),
        .emptyKey = QStringLiteral("movements.empty"),
        .columns = movementColumns(m_list),
        .load = [api](AccListQuery query) { return loadMovements(api, std::move(query)); },
        .rowId = movementId,
        .open = [this](const AccMovement &row) { viewRow(row); },
        .actions = {m_view, m_export},
        .filters = buildFilters(),
    });
    connect(m_list->table(), &AccDataTable::actionTriggered, this, [this](int index, const QString &) {
        if (const AccMovement *row = m_list->table()->rowData<AccMovement>(index))
            viewRow(*row);
    });
    connect(m_list, &AccListPage::selectionChanged, this, &AccMovementsPage::updateButtons);
    connect(m_list, &AccListPage::shownChanged, this, &AccMovementsPage::updateButtons);
    accOnLocaleChanged(this, [this] { relabel(); });
    updateButtons();
    m_list->table()->setFocus();
    start();
}

AccMovementsPage::~AccMovementsPage() = default;

QWidget *AccMovementsPage::buildFilters()
{
    auto *card = new AccCard;
    card->setObjectName(QStringLiteral("accMovementsFilters"));
    auto *row = new AccWrapLayout(12, 10, card);
    row->setContentsMargins(14, 12, 14, 12);

    m_itemField = new AccPurchaseLookupField(
        std::nullopt, {}, [this](const std::optional<AccJsonObject> &item) { onItemFilterChanged(item); },
        accItemSkuDisplay, accResolveItemBySkuOrName,
        [this](QString query) { return openItemPicker(std::move(query)); },
        accT(QStringLiteral("purchases.itemCodeHint")));
    m_typeBox = new QComboBox;
    m_typeBox->setObjectName(QStringLiteral("accMovementsType"));
    m_typeBox->setFont(AccTextStyle{.size = 12, .weight = 600}.font());
    m_typeBox->setFrame(false);
    m_from = AccPurchaseUi::dateField(todayIso());
    m_to = AccPurchaseUi::dateField(todayIso());
    const struct
    {
        QString key;
        QWidget *field;
        int width;
    } labeled[] = {
        {QStringLiteral("movements.filterItemLabel"), m_itemField, 220},
        {QStringLiteral("movements.filterType"), AccPurchaseUi::fieldShell({m_typeBox}), 160},
        {QStringLiteral("movements.filterFrom"), m_from, 130},
        {QStringLiteral("movements.filterTo"), m_to, 130},
    };
    for (const auto &entry : labeled) {
        AccLabeledField *field = AccPurchaseUi::labeledField(accT(entry.key), entry.field);
        field->setProperty("labelKey", entry.key);
        field->setFixedWidth(entry.width);
        m_labeled << field;
        row->addWidget(field);
    }

    m_warehouseButton = iconButton(AccIcons::warehouse, AccButtonKind::outlined, card);
    m_warehouseButton->setObjectName(QStringLiteral("accMovementsWarehouse"));
    m_warehouseButton->setFont(AccTextStyle{.size = 12, .weight = 700}.font());
    connect(m_warehouseButton, &QPushButton::clicked, this, [this] { pickWarehouseFilter(); });
    m_apply = iconButton(0, AccButtonKind::filled, card);
    connect(m_apply, &QPushButton::clicked, this, &AccMovementsPage::applyFilters);
    m_clear = iconButton(0, AccButtonKind::text, card);
    connect(m_clear, &QPushButton::clicked, this, &AccMovementsPage::clearFilters);
    for (QPushButton *button : {m_warehouseButton, m_apply, m_clear})
        row->addWidget(button);
    return card;
}

void AccMovementsPage::relabel()
{
    for (AccLabeledField *field : std::as_const(m_labeled))
        field->setLabel(accT(field->property("labelKey").toString()));
    m_itemField->setHint(accT(QStringLiteral("purchases.itemCodeHint")));
    const QVariant chosen = m_typeBox->currentData();
    const QSignalBlocker quiet(m_typeBox);
    m_typeBox->clear();
    m_typeBox->addItem(accT(QStringLiteral("movements.filterAllTypes")), QString());
    for (const AccMovementType &type : accMovementTypes()) {
        if (type.offered)
            m_typeBox->addItem(accMovementTypeLabel(type.value), type.value);
    }
    m_typeBox->setCurrentIndex(std::max(0, m_typeBox->findData(chosen)));
    m_warehouseButton->setText(m_warehouseName.value_or(accT(QStringLiteral("movements.allWarehouses"))));
    m_apply->setText(accT(QStringLiteral("movements.applyFilters")));
    m_clear->setText(accT(QStringLiteral("movements.clearFilters")));
    m_view->setText(accT(QStringLiteral("movements.view")));
    m_list->frame()->setSubtitle(accT(QStringLiteral("movements.subtitle")));
}

void AccMovementsPage::updateButtons()
{
    const bool loading = m_list->isLoading();
    m_view->setEnabled(!m_list->selectedId().isEmpty());
    m_export->setBusy(m_exporting);
    m_export->setEnabled(!loading && !m_exporting && !m_list->shownIds().isEmpty());
    m_apply->setEnabled(!loading);
    m_clear->setEnabled(!loading);
}

QCoro::Task<> AccMovementsPage::start()
{
    // The items a typed code resolves against; without them (a failure is
    // silent) the text goes out as a search.
    accRun(
        this, [repositories = m_repositories] { return repositories.inventory().listItems(false); },
        [this](const QList<ItemEntity> &items) {
            m_itemRows.clear();
            for (const ItemEntity &item : items)
                m_itemRows.append(toDto(item).json());
            m_itemField->setRows(m_itemRows);
            applyFilters();
        },
        [this](const QString &) { applyFilters(); });
    co_return;
}

std::optional<QString> AccMovementsPage::checkedDate(AccDateField *field)
{
    const QString text = field->text();
    accSetFieldError(field, false);
    if (text.isEmpty())
        return QString();
    const std::optional<QString> date = normalizeIsoDateText(text);
    if (!date) {
        accSetFieldError(field, true);
        return std::nullopt;
    }
    field->setText(*date);
    return date;
}

std::optional<QMap<QString, QString>> AccMovementsPage::readFilters()
{
    const std::optional<QString> from = checkedDate(m_from);
    const std::optional<QString> to = checkedDate(m_to);
    if (!from || !to) {
        showAccSnackBar(this, accT(QStringLiteral("movements.dateRequired")));
        return std::nullopt;
    }
    QMap<QString, QString> filters;
    const QString type = m_typeBox->currentData().toString();
    if (!type.isEmpty())
        filters.insert(kType, type);
    if (!from->isEmpty())
        filters.insert(kFrom, *from);
    if (!to->isEmpty())
        filters.insert(kTo, *to);
    if (m_warehouseId)
        filters.insert(kWarehouse, QString::number(*m_warehouseId));

    // The item text: an item's id when it names one of the items read, else a
    // search text. The text stays as typed.
    const QString text = m_itemField->lineEdit()->text().trimmed();
    const std::optional<AccJsonObject> found = text.isEmpty() ? std::nullopt : accResolveItemBySkuOrName(m_itemRows, text);
    const std::optional<qint64> itemId = found ? asInt(*found, "id") : std::nullopt;
    if (itemId) {
        filters.insert(kItem, QString::number(*itemId));
        for (const AccJsonObject &row : std::as_const(m_itemRows)) {
            if (asInt(row, "id") == itemId) {
                keep(m_selectedItem, row);
                break;
            }
        }
    } else {
        if (!text.isEmpty())
            filters.insert(kSearch, text);
        m_selectedItem.reset();
    }
    return filters;
}

void AccMovementsPage::applyFilters()
{
    if (const std::optional<QMap<QString, QString>> filters = readFilters())
        m_list->applyFilters(*filters);
}

void AccMovementsPage::clearFilters()
{
    m_typeBox->setCurrentIndex(0);
    setWarehouseFilter(std::nullopt, std::nullopt);
    m_selectedItem.reset();
    m_itemField->setValue(std::nullopt);
    m_itemField->lineEdit()->clear();
    m_from->setText(todayIso());
    m_to->setText(todayIso());
    applyFilters();
}

void AccMovementsPage::setWarehouseFilter(std::optional<qint64> id, std::optional<QString> name)
{
    m_warehouseId = id;
    m_warehouseName = id ? name : std::nullopt;
    m_warehouseButton->setText(m_warehouseName.value_or(accT(QStringLiteral("movements.allWarehouses"))));
}

void AccMovementsPage::onItemFilterChanged(const std::optional<AccJsonObject> &item)
{
    keep(m_selectedItem, item);
    m_itemField->setValue(item);
    if (item)
        applyFilters();
}

QCoro::Task<std::optional<AccJsonObject>> AccMovementsPage::openItemPicker(QString query)
{
    AccApi *api = &m_repositories.api();
    return showAccPurchaseItemPickerDialog(this, m_itemRows, std::move(query), [api](QString text) {
        return accSearchItemsViaSuggest(*api, std::move(text));
    });
}

QCoro::Task<> AccMovementsPage::pickWarehouseFilter()
{
    accPickWarehouseFilter(this, m_repositories, QStringLiteral("movements.filterWarehouse"),
                           QStringLiteral("movements.allWarehouses"), [this](AccWarehouseFilter chosen) {
                               setWarehouseFilter(chosen.id, chosen.name);
                               applyFilters();
                           });
    co_return;
}

QCoro::Task<> AccMovementsPage::exportExcel()
{
    const std::optional<QMap<QString, QString>> filters = readFilters();
    if (!filters)
        co_return;
    const auto given = [](const QString &text) { return text.isEmpty() ? std::nullopt : std::optional<QString>(text); };
    // The item's text goes as the search, even when the list asks by its id.
    AccMovementsExportQuery query{
        .from = given(filters->value(kFrom)),
        .to = given(filters->value(kTo)),
        .type = given(filters->value(kType)),
        .search = given(m_itemField->lineEdit()->text().trimmed()),
        .warehouseId = filterId(*filters, kWarehouse),
    };
    // The callbacks are named first: g++ 12 destroys closures built inside a
    // co_await expression twice.
    AccApi *api = &m_repositories.api();
    AccExcelHelper::Fetch fetch = [api, query] { return api->excel().exportMovements(query); };
    AccExcelHelper::Callback onDone = [this] {
        m_exporting = false;
        updateButtons();
    };
    AccExcelHelper::MessageCallback onMessage = [this](const QString &text) { showAccSnackBar(this, text); };
    AccExcelHelper::Callback onStart = [this] {
        m_exporting = true;
        updateButtons();
    };
    co_await AccExcelHelper::saveExport(this, QStringLiteral("movements"), std::move(fetch), std::move(onDone),
                                        std::move(onMessage), std::move(onStart));
}

QCoro::Task<> AccMovementsPage::viewRow(AccMovement movement)
{
    co_await showAccMovementDetailDialog(this, movement.json(), accMovementTypeLabel);
}

QWidget *accMovementsPage(const AccPageContext &context, QWidget *parent)
{
    return new AccMovementsPage(context.repositories, parent);
}
