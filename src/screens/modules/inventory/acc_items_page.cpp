#include "screens/modules/inventory/acc_items_page.h"

#include "core/acc_api_exception.h"
#include "core/acc_async.h"
#include "core/acc_json_coercion.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "l10n/acc_localized_name.h"
#include "printing/acc_items_printer.h"
#include "screens/acc_page_context.h"
#include "screens/modules/inventory/acc_item_form_dialog.h"
#include "screens/modules/inventory/acc_units_kind.h"
#include "screens/modules/inventory/acc_units_state.h"
#include "domain/repositories/acc_inventory_repository.h"
#include "services/acc_api.h"
#include "theme/acc_icons.h"
#include "theme/acc_snack_bar.h"
#include "utils/acc_typed_number.h"
#include "widgets/acc_busy_button.h"
#include "widgets/acc_confirm.h"
#include "widgets/acc_sheet_actions.h"
#include "widgets/acc_lookup_resolvers.h"
#include "widgets/acc_page_layout.h"
#include "widgets/acc_purchase_ui.h"

#include <QLineEdit>
#include <QPointer>

#include <cmath>

namespace {

AccLocale language()
{
    return AccLocaleController::instance()->locale();
}

int wholeOf(const AccJsonObject &object, const char *key)
{
    const std::optional<double> value = asDouble(object, key);
    return value && std::isfinite(*value) && std::abs(*value) < 2.0e9 ? int(std::trunc(*value)) : 0;
}

bool isTrue(const AccJsonObject &object, const char *key)
{
    const AccJson *value = accJsonFind(object, key);
    return value && value->is_boolean() && value->get<bool>();
}

// A figure of a bulk answer as text: "0" when missing or null.
QString figure(const AccJsonObject &answer, const char *key)
{
    const AccJson *value = accJsonFind(answer, key);
    if (!value || value->is_null())
        return QStringLiteral("0");
    return asString(*value).value_or(QStringLiteral("0"));
}

// One load: the page of items asked for and, the first time, the units and
// the retail-products setup (a failed setup reads as none; failed units fail
// the load).
QCoro::Task<AccListAnswer<AccJsonRecord>> answerOf(QPointer<AccItemsPage> page, AccRepositories repositories,
                                                   AccListQuery query)
{
    // Named first: g++ 12 destroys a temporary of a co_await expression twice.
    AccItemsQuery asked{.activeOnly = false, .page = query.page, .perPage = AccItemsPage::perPage,
                        .q = query.search.trimmed()};
    AccItemsListResult result = co_await repositories.api().listItemsPaged(std::move(asked));
    AccListAnswer<AccJsonRecord> answer;
    for (const AccItem &item : result.items)
        answer.rows.append(AccJsonRecord(item.json()));
    answer.meta = result.meta;
    if (page && !page->isSetupLoaded()) {
        QList<AccJsonObject> units;
        for (const AccJsonRecord &unit : co_await AccUnitsKind::units().load(repositories))
            units.append(unit.json());
        AccRetailSetup setup;
        try {
            setup = AccRetailSetup::fromJson(co_await repositories.api().retailProductsSetup());
        } catch (...) {
            // No setup: the bulk operations are simply not offered.
        }
        if (page)
            page->takeSetup(std::move(units), setup);
    }
    co_return answer;
}

QCoro::Task<> saveItem(AccRepositories repositories, std::optional<qint64> id, AccJsonObject body)
{
    if (id)
        co_await repositories.inventory().updateItem(*id, std::move(body));
    else
        co_await repositories.inventory().createItem(std::move(body));
}

QCoro::Task<AccJsonObject> bulkRequest(AccRepositories repositories, bool link, std::optional<qint64> unitId)
{
    if (link)
        co_return co_await repositories.api().linkRetailProductsByBarcode();
    co_return co_await repositories.api().importRetailProductsFromMenu(unitId);
}

AccBusyButton *bulkButton(char16_t glyph, std::function<void()> onPressed)
{
    auto *button = new AccBusyButton(glyph);
    AccPurchaseUi::compactButtonStyle(button);
    QObject::connect(button, &QPushButton::clicked, button, std::move(onPressed));
    return button;
}

} // namespace

AccRetailSetup AccRetailSetup::fromJson(const AccJsonObject &setup)
{
    return {isTrue(setup, "unified_products"), isTrue(setup, "can_link"), isTrue(setup, "can_create"),
            wholeOf(setup, "matchable_pairs"), wholeOf(setup, "menu_without_recipe")};
}

AccItemsPage::AccItemsPage(AccRepositories repositories, QString restaurantName, QWidget *parent)
    : AccListPage(parent), m_repositories(std::move(repositories)), m_restaurantName(std::move(restaurantName))
{
    // Named like every page the shell hosts.
    setObjectName(QStringLiteral("shellPage_items"));
    m_importMenu = bulkButton(AccIcons::menu, [this] { importFromMenu(); });
    m_importMenu->setObjectName(QStringLiteral("itemsImportFromMenu"));
    m_link = bulkButton(AccIcons::qrCode, [this] { linkByBarcode(); });
    m_link->setObjectName(QStringLiteral("itemsLinkByBarcode"));
    AccApi *api = &m_repositories.api();
    m_sheets = new AccSheetActions(this, {
        .exportStem = QStringLiteral("items"),
        // Every item of the search, active or not, not only the page shown.
        .exportList = [this, api] { return api->exportItems(query().search.trimmed()); },
        .exportEmptyKey = QStringLiteral("items.exportEmpty"),
        .templateName = QStringLiteral("items-import-template.xlsx"),
        .importTemplate = [api] { return api->excel().itemsImportTemplate(); },
        .importFile = [api](QString path) { return api->excel().importItems(std::move(path)); },
        .imported = [this] { goToPage(1); },
        .compact = true,
    });
    connect(m_sheets, &AccSheetActions::busyChanged, this, &AccItemsPage::updateButtons);
    m_print = bulkButton(AccIcons::print, [this] { printReport(); });
    m_print->setObjectName(QStringLiteral("itemsPrint"));
    m_importMenu->hide();
    m_link->hide();

    const AccRepositories bundle = m_repositories;
    const QPointer<AccItemsPage> self(this);
    setUp<AccJsonRecord>({
        .titleKey = QStringLiteral("items.title"),
        .emptyKey = QStringLiteral("items.empty"),
        .columns = columns(),
        .load = [self, bundle](AccListQuery query) { return answerOf(self, bundle, std::move(query)); },
        .onLoaded = [this](const QList<AccJsonRecord> &rows) { m_rows = rows; },
        .rowId = [](const AccJsonRecord &row) { return QString::number(asInt(row.json(), "id").value_or(0)); },
        .selectable = false,
        .searchable = true,
        .addKey = QStringLiteral("items.add"),
        .onAdd = [this] { openForm(); },
        .actions = {QList<QWidget *>{m_importMenu, m_link} + m_sheets->buttons() + QList<QWidget *>{m_print}},
        .pagesOnlyWhenSeveral = true,
        .edit = [this](const AccJsonRecord &row) { openForm(row); },
        .rowActions = {.editKey = QStringLiteral("items.edit"),
                       .blockedKey = QStringLiteral("items.deleteBlocked"),
                       .confirmKey = QStringLiteral("items.confirmDelete"),
                       .deletedKey = QStringLiteral("items.deleted"),
                       .remove = [bundle](qint64 id) { return bundle.inventory().deleteItem(id); }},
    });
    setSearchDelay(searchDelay);
    connect(this, &AccListPage::shownChanged, this, &AccItemsPage::updateButtons);
    accOnLocaleChanged(this, [this] { relabel(); });
    reload();
}

// The page of the navigation key "items" (see AccPageFactory).
QWidget *accItemsPage(const AccPageContext &context, QWidget *parent)
{
    return new AccItemsPage(context.repositories, context.restaurantName, parent);
}

void AccItemsPage::relabel()
{
    frame()->setSubtitle(accT(QStringLiteral("items.subtitle")));
    m_importMenu->setText(accT(QStringLiteral("items.importFromMenu")));
    m_link->setText(accT(QStringLiteral("items.linkByBarcode")));
    m_print->setText(accT(QStringLiteral("items.print")));
}

void AccItemsPage::takeSetup(QList<AccJsonObject> units, AccRetailSetup setup)
{
    m_units = std::move(units);
    m_setup = setup;
    m_setupLoaded = true;
    m_importMenu->setVisible(m_setup.unifiedProducts && m_setup.canCreate);
    m_link->setVisible(m_setup.unifiedProducts && m_setup.canLink);
    updateButtons();
}

QList<AccJsonObject> AccItemsPage::rows() const
{
    QList<AccJsonObject> rows;
    for (const AccJsonRecord &row : m_rows)
        rows.append(row.json());
    return rows;
}

int AccItemsPage::shownPage() const
{
    return shownQuery() ? shownQuery()->page : 1;
}

QList<AccTableColumn<AccJsonRecord>> AccItemsPage::columns()
{
    return {
        {.labelKey = QStringLiteral("common.rowNum"), .align = AccAlign::center, .width = 36, .minWidth = 32,
         .resizable = false,
         .cell = [this](int index, const AccJsonRecord &) {
             return accTextCell(QString::number((shownPage() - 1) * perPage + index + 1)).withWeight(700);
         }},
        {.labelKey = QStringLiteral("items.colSku"), .width = 80, .minWidth = 64,
         .cell = [](int, const AccJsonRecord &row) {
             return accTextCell(asString(row.json(), "sku").value_or(QString()), AccColors::primary, 800);
         }},
        {.labelKey = QStringLiteral("items.colName"), .width = 140, .minWidth = 96,
         .cell = [](int, const AccJsonRecord &row) {
             return accTextCell(AccLocalizedName::resolve(row.json(), language()));
         }},
        {.labelKey = QStringLiteral("items.colUnit"), .width = 100, .minWidth = 72,
         .cell = [](int, const AccJsonRecord &row) {
             const AccJsonObject *unit = asMap(row.json(), "unit");
             return accTextCell(unit ? accUnitDisplay(*unit, language()) : QStringLiteral("\u2014"));
         }},
        {.labelKey = QStringLiteral("items.colBarcode"), .width = 88, .minWidth = 64,
         .cell = [](int, const AccJsonRecord &row) {
             return accTextCell(asString(row.json(), "barcode").value_or(QStringLiteral("\u2014")));
         }},
        {.labelKey = QStringLiteral("items.colMinStock"), .align = AccAlign::center, .width = 72, .minWidth = 56,
         .cell = [](int, const AccJsonRecord &row) {
             return accTextCell(accFormatMinStock(accJsonFind(row.json(), "min_stock"))).withWeight(700);
         }},
        {.labelKey = QStringLiteral("common.status"), .align = AccAlign::center, .width = 76, .minWidth = 64,
         .cell = [](int, const AccJsonRecord &row) {
             return accStatusChip(asBool(row.json(), "is_active", true), accT(QStringLiteral("common.active")),
                                  accT(QStringLiteral("common.inactive")));
         }},
    };
}

QCoro::Task<> AccItemsPage::openForm(std::optional<AccJsonRecord> existing)
{
    const QPointer<AccItemsPage> self(this);
    if (m_units.isEmpty()) {
        showAccSnackBar(this, accT(QStringLiteral("items.noUnits")));
        co_return;
    }
    const AccRepositories repositories = m_repositories;
    const std::optional<qint64> id = existing ? std::optional<qint64>(asInt(existing->json(), "id").value_or(0))
                                              : std::nullopt;
    AccItemFormDialog::Save save = [repositories, id](AccJsonObject body) {
        return saveItem(repositories, id, std::move(body));
    };
    const AccItemFormOutcome outcome = co_await showAccItemFormDialog(this, std::move(existing), m_units, save);
    if (!self)
        co_return;
    if (outcome.saved) {
        showAccSnackBar(this, accT(QStringLiteral("common.saved")));
        reload();
    } else if (outcome.save->running) {
        // Closed while its save ran: the service may still create the item.
        outcome.save->onEnded = [self] {
            if (self)
                self->reload();
        };
    }
}

QCoro::Task<> AccItemsPage::deleteItem(AccJsonRecord item)
{
    return deleteRow(item.json());
}

QCoro::Task<> AccItemsPage::linkByBarcode()
{
    return runBulk(&AccItemsPage::m_linking, m_setup.matchablePairs, QStringLiteral("linkByBarcode"), std::nullopt);
}

QCoro::Task<> AccItemsPage::importFromMenu()
{
    const std::optional<qint64> first = m_units.isEmpty() ? std::nullopt : asInt(m_units.first(), "id");
    return runBulk(&AccItemsPage::m_importingMenu, m_setup.menuWithoutRecipe, QStringLiteral("importFromMenu"),
                   first && *first > 0 ? first : std::nullopt);
}

QCoro::Task<> AccItemsPage::runBulk(bool AccItemsPage::*flag, int available, QString area,
                                    std::optional<qint64> unitId)
{
    const QPointer<AccItemsPage> self(this);
    if (this->*flag)
        co_return;
    const auto label = [area](const char *suffix) { return accT(QStringLiteral("items.") + area + QLatin1String(suffix)); };
    if (available <= 0) {
        showAccSnackBar(this, label("None"));
        co_return;
    }
    const AccAnswer answer = co_await accConfirm(this, label(""), label("Confirm"), accT(QStringLiteral("common.cancel")),
                                                 label(""), false);
    if (!self || answer != AccAnswer::yes || this->*flag)
        co_return;
    setBusy(this->*flag, true);
    const bool link = flag == &AccItemsPage::m_linking;
    accRun(
        this, [repositories = m_repositories, link, unitId] { return bulkRequest(repositories, link, unitId); },
        [this, flag, link, label](const AccJsonObject &result) {
            QString text = label("Done");
            const QList<std::pair<const char *, const char *>> figures =
                link ? QList<std::pair<const char *, const char *>>{{"n", "linked"},
                                                                    {"skip", "skipped_existing_recipe"},
                                                                    {"conflict", "skipped_conflicts"},
                                                                    {"menu", "unmatched_menu"},
                                                                    {"stock", "unmatched_stock"}}
                     : QList<std::pair<const char *, const char *>>{{"created", "created_stock"},
                                                                    {"linked", "linked_existing"},
                                                                    {"skip", "skipped_existing_recipe"},
                                                                    {"err", "skipped_errors"},
                                                                    {"left", "remaining_without_recipe"}};
            for (const auto &[name, key] : figures)
                text.replace(QLatin1Char('{') + QLatin1String(name) + QLatin1Char('}'), figure(result, key));
            showAccSnackBar(this, text);
            goToPage(1);
            setBusy(this->*flag, false);
        },
        [this, flag](const QString &text) {
            showAccSnackBar(this, text);
            setBusy(this->*flag, false);
        });
}

QCoro::Task<> AccItemsPage::printReport()
{
    if (m_printing)
        co_return;
    if (m_rows.isEmpty()) {
        showAccSnackBar(this, accT(QStringLiteral("items.printEmpty")));
        co_return;
    }
    setBusy(m_printing, true);
    const QString search = query().search.trimmed();
    accRun(
        this,
        [this, search] {
            return AccItemsPrinter::printReport(
                this, language(), AccItemsPrintOptions{search.isEmpty() ? std::nullopt : std::optional<QString>(search)},
                m_repositories.api().createdByName().value_or(QString()), m_restaurantName, rows());
        },
        [this] { setBusy(m_printing, false); },
        [this](const QString &text) {
            showAccSnackBar(this, text);
            setBusy(m_printing, false);
        });
}

void AccItemsPage::setBusy(bool &flag, bool busy)
{
    flag = busy;
    updateButtons();
}

void AccItemsPage::updateButtons()
{
    const bool loading = isLoading();
    const bool any = !shownIds().isEmpty();
    m_sheets->update(loading, any);
    m_importMenu->setBusy(m_importingMenu);
    m_importMenu->setEnabled(!loading && !m_importingMenu);
    m_link->setBusy(m_linking);
    m_link->setEnabled(!loading && !m_linking);
    m_print->setBusy(m_printing);
    m_print->setEnabled(!loading && !m_sheets->isExporting() && !m_printing && any);
}
