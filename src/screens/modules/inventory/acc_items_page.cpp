/*
 * Shows the stock items as a paged, searchable list and offers adding, editing, deleting,
 * printing, spreadsheet exchange and two bulk operations with retail products. The constructor
 * hands AccListPage a description made of callbacks; each load goes through itemsAnswerOf, whose
 * rows are kept in m_rows for the print. Until the setup has been taken, a load also fetches the
 * units and the retail setup and passes them to takeSetup, on which the item dialog and the bulk
 * buttons depend. Work that can outlast the page holds copies of the repositories and a guarded
 * pointer to the page.
 */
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
#include "data/repositories/acc_record_matches.h"
#include "data/repositories/acc_written_record.h"
#include "domain/repositories/acc_inventory_repository.h"
#include "models/acc_record_objects.h"
#include "services/acc_api.h"
#include "theme/acc_icons.h"
#include "utils/acc_typed_number.h"
#include "widgets/acc_action.h"
#include "widgets/acc_sheet_actions.h"
#include "widgets/acc_lookup_resolvers.h"
#include "widgets/acc_page_layout.h"
#include "widgets/acc_form_kit.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_snack_bar.h"

#include <QLineEdit>
#include <QPointer>

#include <cmath>

namespace {

int wholeOf(const AccJsonObject &object, const char *key)
{
    const std::optional<double> value = asDouble(object, key);
    return value && std::isfinite(*value) && std::abs(*value) < 2.0e9 ? int(std::trunc(*value)) : 0;
}

bool isTrue(const AccJsonObject &object, const char *key)
{
    // Only a JSON true counts. A 1 or the text "true" reads as false, so an unexpected answer
    // leaves an operation unoffered.
    const AccJson *value = accJsonFind(object, key);
    return value && value->is_boolean() && value->get<bool>();
}

// A figure of a bulk answer as text: "0" when missing or null.
QString itemsFigure(const AccJsonObject &answer, const char *key)
{
    // A null is caught here and a value that asString cannot read falls back below, so a
    // placeholder is always replaced by some text.
    const AccJson *value = accJsonFind(answer, key);
    if (!value || value->is_null())
        return QStringLiteral("0");
    return asString(*value).value_or(QStringLiteral("0"));
}

// One load: the page of items asked for and, the first time, the units and
// the retail-products setup (a failed setup reads as none; failed units fail
// the load).
QCoro::Task<AccListAnswer<AccJsonRecord>> itemsAnswerOf(QPointer<AccItemsPage> page, AccRepositories repositories,
                                                        AccListQuery query)
{
    // Named first: g++ 12 destroys a temporary of a co_await expression twice.
    AccItemsQuery asked{.activeOnly = false, .page = query.page, .perPage = AccItemsPage::perPage,
                        .q = query.search.trimmed()};
    // `page` is not touched before this wait. It may be gone afterwards, which is why it is tested
    // below.
    AccItemsListResult result = co_await repositories.api().listItemsPaged(std::move(asked));
    AccListAnswer<AccJsonRecord> answer;
    for (const AccItem &item : result.items)
        answer.rows.append(AccJsonRecord(item.json()));
    answer.meta = result.meta;
    // If the units fail, the exception leaves before takeSetup, the page stays without a setup,
    // and the next load tries again. A failed retail setup is different: an empty one is taken and
    // counts as loaded, so it is not asked for again.
    if (page && !page->isSetupLoaded()) {
        QList<AccJsonObject> units;
        for (const AccJsonRecord &unit : co_await AccUnitsKind::units().load(repositories))
            units.append(unit.json());
        // No setup: the bulk operations are simply not offered.
        QCoro::Task<std::optional<AccJsonObject>> reading = accValueOrNone(repositories.api().retailProductsSetup());
        const std::optional<AccJsonObject> setup = co_await std::move(reading);
        if (page)
            page->takeSetup(std::move(units), setup ? AccRetailSetup::fromJson(*setup) : AccRetailSetup());
    }
    co_return answer;
}

// Turns a running item search into the plain objects that accSettleRecordWrite is given. The task
// is a parameter, so the coroutine owns it while waiting.
QCoro::Task<QList<AccJsonObject>> itemsFound(QCoro::Task<AccItemsListResult> reading)
{
    const AccItemsListResult result = co_await std::move(reading);
    co_return accRecordObjects(result.items);
}

// An id means an update and none means a create. All arguments are taken by value, so the request
// does not depend on the caller's variables.
QCoro::Task<> saveItem(AccRepositories repositories, std::optional<qint64> id, AccJsonObject body)
{
    if (id)
        co_await repositories.inventory().updateItem(*id, std::move(body));
    else
        co_await repositories.inventory().createItem(std::move(body));
}

// The done text of a bulk operation: the label of "items.<area>Done" with its
// placeholders replaced by the answer's figures.
QString bulkDoneText(const QString &area, const QList<std::pair<const char *, const char *>> &figures,
                     const AccJsonObject &answer)
{
    // For the area "linkByBarcode" the label is "items.linkByBarcodeDone". With the pair {"n",
    // "linked"} and an answer whose "linked" is 12, each "{n}" in it becomes "12".
    QString text = accT(QStringLiteral("items.") + area + QStringLiteral("Done"));
    for (const auto &[name, key] : figures)
        text.replace(QLatin1Char('{') + QLatin1String(name) + QLatin1Char('}'), itemsFigure(answer, key));
    return text;
}

} // namespace

// The values are positional, so their order must match the type's own. An empty object gives false
// flags and zero counts, which offers neither bulk operation.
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
    AccApi *api = &m_repositories.api();
    // Must come before setUp, whose description takes the buttons and the sheets object from
    // sheets(). The export reads the search at the time it runs. An import goes back to page 1,
    // where the list is loaded afresh.
    holdSheets(new AccSheetActions(this, {
        .exportStem = QStringLiteral("items"),
        // Every item of the search, active or not, not only the page shown.
        .exportList = [this, api] { return api->exportItems(query().search.trimmed()); },
        .exportEmptyKey = QStringLiteral("items.exportEmpty"),
        .templateName = QStringLiteral("items-import-template.xlsx"),
        .importTemplate = [api] { return api->excel().itemsImportTemplate(); },
        .importFile = [api](QString path) { return api->excel().importItems(std::move(path)); },
        .imported = [this] { goToPage(1); },
        .compact = true,
    }));
    // Print is disabled during an export, so the actions have to be looked at again whenever the
    // sheets start or stop working.
    connect(sheets(), &AccSheetActions::busyChanged, this, &AccListPage::refreshActions);

    // Copied for the load and the delete, which can still be running when the page is destroyed.
    // `self` turns null then, and itemsAnswerOf skips takeSetup.
    const AccRepositories bundle = m_repositories;
    const QPointer<AccItemsPage> self(this);
    // The callbacks split by lifetime: load and remove use the copies above, while those that act
    // on the page itself capture `this`. onLoaded keeps the rows that the print needs. A row
    // without a readable id gets the row id "0".
    setUp<AccJsonRecord>({
        .titleKey = QStringLiteral("items.title"),
        .emptyKey = QStringLiteral("items.empty"),
        .columns = columns(),
        .rowNumbers = true,
        .rowsPerPage = perPage,
        .load = [self, bundle](AccListQuery query) { return itemsAnswerOf(self, bundle, std::move(query)); },
        .onLoaded = [this](const QList<AccJsonRecord> &rows) { m_rows = rows; },
        .rowId = [](const AccJsonRecord &row) { return QString::number(asInt(row.json(), "id").value_or(0)); },
        .selectable = false,
        .searchable = true,
        .addKey = QStringLiteral("items.add"),
        .onAdd = [this] { openForm(); },
        .actions = {bulkAction(QStringLiteral("importFromMenu"), AccIcons::menu,
                               {{"created", "created_stock"},
                                {"linked", "linked_existing"},
                                {"skip", "skipped_existing_recipe"},
                                {"err", "skipped_errors"},
                                {"left", "remaining_without_recipe"}}),
                    bulkAction(QStringLiteral("linkByBarcode"), AccIcons::qrCode,
                               {{"n", "linked"},
                                {"skip", "skipped_existing_recipe"},
                                {"conflict", "skipped_conflicts"},
                                {"menu", "unmatched_menu"},
                                {"stock", "unmatched_stock"}}),
                    sheets()->buttons(),
                    // The rows on screen, with the search they answer.
                    AccAction<>{.key = QStringLiteral("print"), .labelKey = QStringLiteral("items.print"),
                                .glyph = AccIcons::print, .look = AccActionLook::compact,
                                .objectName = QStringLiteral("itemsPrint"),
                                .enabled = [this] {
                                    // Waits for loads and exports to end, so that the rows printed
                                    // are those on screen.
                                    return !isLoading() && !sheets()->isExporting() && !shownIds().isEmpty();
                                },
                                .refuse = [this]() -> std::optional<QString> {
                                    // Asks m_rows, the very list the report is made from, and so
                                    // an empty report is refused with a text.
                                    if (m_rows.isEmpty())
                                        return accT(QStringLiteral("items.printEmpty"));
                                    return std::nullopt;
                                },
                                .task = [this] {
                                    // Trimmed as in the load, so the report names the search that
                                    // was really sent. A search of only spaces becomes none.
                                    const QString search = query().search.trimmed();
                                    return AccItemsPrinter::printReport(
                                        this, accLanguage(),
                                        AccItemsPrintOptions{search.isEmpty() ? std::nullopt
                                                                              : std::optional<QString>(search)},
                                        m_repositories.api().createdByName().value_or(QString()), m_restaurantName,
                                        rows());
                                }}},
        .sheets = sheets(),
        .pagesOnlyWhenSeveral = true,
        .edit = [this](const AccJsonRecord &row) { openForm(row); },
        .rowActions = {.editKey = QStringLiteral("items.edit"),
                       .blockedKey = QStringLiteral("items.deleteBlocked"),
                       .confirmKey = QStringLiteral("items.confirmDelete"),
                       .deletedKey = QStringLiteral("items.deleted"),
                       .remove = [bundle](qint64 id) { return bundle.inventory().deleteItem(id); }},
    });
    // Whether the bulk operations apply is known only with the first load, so both buttons stay
    // hidden until takeSetup decides. They exist only after setUp.
    importFromMenuButton()->hide();
    linkByBarcodeButton()->hide();
    setSearchDelay(searchDelay);
    accOnLocaleChanged(this, [this] { frame()->setSubtitle(accT(QStringLiteral("items.subtitle"))); });
    // Comes last, because the first load reaches the buttons and the callbacks set up above.
    reload();
}

// The page of the navigation key "items" (see AccPageFactory).
QWidget *accItemsPage(const AccPageContext &context, QWidget *parent)
{
    return new AccItemsPage(context.repositories, context.restaurantName, parent);
}

// Called by itemsAnswerOf while isSetupLoaded() is false, and ends that by setting the flag. The
// units stored here are the choices of the item dialog and the source of the default unit for the
// menu import.
void AccItemsPage::takeSetup(QList<AccJsonObject> units, AccRetailSetup setup)
{
    m_units = std::move(units);
    m_setup = setup;
    m_setupLoaded = true;
    // Each button needs two flags: unified products on, and the permission for its own operation.
    // With unified products on, canCreate false and canLink true, only the linking button shows.
    importFromMenuButton()->setVisible(m_setup.unifiedProducts && m_setup.canCreate);
    linkByBarcodeButton()->setVisible(m_setup.unifiedProducts && m_setup.canLink);
}

// Unwraps the records of the last load into the plain objects the printer takes, in the order
// shown.
QList<AccJsonObject> AccItemsPage::rows() const
{
    QList<AccJsonObject> rows;
    for (const AccJsonRecord &row : m_rows)
        rows.append(row.json());
    return rows;
}

// The cells capture nothing and ask for the language each time they are built, so they need
// neither the page nor new columns when the language changes.
QList<AccTableColumn<AccJsonRecord>> AccItemsPage::columns()
{
    return {
        {.labelKey = QStringLiteral("items.colSku"), .width = 80, .minWidth = 64,
         .fitContent = true, .cell = [](int, const AccJsonRecord &row) {
             // A missing SKU leaves the cell empty, while a missing barcode or unit shows a dash.
             return accTextCell(asString(row.json(), "sku").value_or(QString()), AccColors::primary, 800);
         }},
        {.labelKey = QStringLiteral("items.colName"), .width = 140, .minWidth = 96,
         .cell = [](int, const AccJsonRecord &row) {
             return accTextCell(AccLocalizedName::resolve(row.json(), accLanguage()));
         }},
        {.labelKey = QStringLiteral("items.colUnit"), .width = 100, .minWidth = 72,
         .cell = [](int, const AccJsonRecord &row) {
             // The unit is an object nested in the item's row, so no lookup in m_units is needed,
             // and an item whose unit is not in that list still shows it.
             const AccJsonObject *unit = asMap(row.json(), "unit");
             return accTextCell(unit ? accUnitDisplay(*unit, accLanguage()) : accDash);
         }},
        {.labelKey = QStringLiteral("items.colBarcode"), .width = 88, .minWidth = 64,
         .fitContent = true, .cell = [](int, const AccJsonRecord &row) {
             return accTextCell(asString(row.json(), "barcode").value_or(accDash));
         }},
        {.labelKey = QStringLiteral("items.colMinStock"), .align = AccAlign::center, .width = 72, .minWidth = 56,
         .fitContent = true, .cell = [](int, const AccJsonRecord &row) {
             // A stored 2000 shows as "2,000", and a missing or non-numeric value as a dash.
             return accTextCell(accFormatMinStock(accJsonFind(row.json(), "min_stock"))).withWeight(700);
         }},
        {.labelKey = QStringLiteral("common.status"), .align = AccAlign::center, .width = 76, .minWidth = 64,
         .fitContent = true, .cell = [](int, const AccJsonRecord &row) {
             // A missing "is_active" counts as active, the same default the item form uses.
             return accStatusChip(asBool(row.json(), "is_active", true), accT(QStringLiteral("common.active")),
                                  accT(QStringLiteral("common.inactive")));
         }},
    };
}

QCoro::Task<> AccItemsPage::openForm(std::optional<AccJsonRecord> existing)
{
    // This is a coroutine of the page, and the page may be destroyed while the dialog is open.
    // After the wait, `self` must be tested before any member is used.
    const QPointer<AccItemsPage> self(this);
    // An item cannot be saved without a unit, so opening the form would be pointless. The list is
    // also empty until the first load has delivered its units.
    if (m_units.isEmpty()) {
        showAccSnackBar(this, accT(QStringLiteral("items.noUnits")));
        co_return;
    }
    const AccRepositories repositories = m_repositories;
    // Read before `existing` is moved into the dialog below. No id makes saveItem create an item.
    const std::optional<qint64> id = existing ? std::optional<qint64>(asInt(existing->json(), "id").value_or(0))
                                              : std::nullopt;
    // A plain lambda that returns the task of saveItem, not a coroutine itself: a coroutine lambda
    // would lose its captures if the function object were destroyed during the request.
    AccItemFormDialog::Save save = [repositories, id](AccJsonObject body) {
        return saveItem(repositories, id, std::move(body));
    };
    // A lost answer: the items of its SKU read again.
    const AccBodySettle settle = [repositories, id](AccJsonObject body) {
        // The search uses the SKU of the body sent, not the one the row had before, since a save
        // that went through has stored the new one. For a body with "sku" "A-1" the first page for
        // "A-1" is read, active or not, and handed over with the body and the id.
        AccItemsQuery asked{.activeOnly = false, .page = 1, .perPage = AccItemsPage::perPage,
                            .q = asString(body, "sku").value_or(QString()).trimmed()};
        return accSettleRecordWrite(itemsFound(repositories.api().listItemsPaged(std::move(asked))), accItemMatch(),
                                    std::move(body), id, repositories.api().createdByName().value_or(QString()));
    };
    const AccItemFormOutcome outcome = co_await showAccItemFormDialog(this, std::move(existing), m_units, save, settle);
    if (!self)
        co_return;
    // A saved item is told and the list reloaded. A dialog closed with no save under way changes
    // nothing here. There is no wait between reading `running` and setting onEnded, so on this one
    // thread the save cannot end unnoticed in between.
    if (outcome.saved) {
        showAccSnackBar(this, accT(QStringLiteral("common.saved")));
        reload();
    } else if (outcome.save->running) {
        // Closed while its save ran: the service may still create the item.
        outcome.save->onEnded = [self] {
            // The watch can outlive the page, so the page is tested again when the save ends. The
            // reload happens whether the save succeeded or failed.
            if (self)
                self->reload();
        };
    }
}

// Builds the action of either bulk operation from its area name, with `figures` pairing each
// placeholder of the done text with a key of the answer.
AccAction<> AccItemsPage::bulkAction(const QString &area, char16_t glyph,
                                     QList<std::pair<const char *, const char *>> figures)
{
    // All texts hang on this key: "items.linkByBarcode" is the label and title, and with "None",
    // "Confirm" or "Done" added it gives the refusal, the question and the result.
    const QString key = QStringLiteral("items.") + area;
    const bool link = area == u"linkByBarcode";
    const AccRepositories repositories = m_repositories;
    // The object name capitalises the area's first letter, "linkByBarcode" giving
    // "itemsLinkByBarcode", so the area must not be empty.
    return {.key = area, .labelKey = key, .glyph = glyph, .look = AccActionLook::compact,
            .objectName = QStringLiteral("items") + area.at(0).toUpper() + area.mid(1),
            .enabled = [this] { return !isLoading(); },
            .refuse = [this, link, key]() -> std::optional<QString> {
                // Each operation has its own count: pairs that could be matched for linking, menu
                // products without a recipe for the import. At zero the user gets the "None" text
                // and no request is sent.
                if ((link ? m_setup.matchablePairs : m_setup.menuWithoutRecipe) <= 0)
                    return accT(key + QStringLiteral("None"));
                return std::nullopt;
            },
            .question = {.titleKey = key, .textKey = key + QStringLiteral("Confirm")},
            .answer = [this, repositories, link, area, figures] {
                // Holds copies of the area and the figures, because it is used only when the
                // answer arrives, after this lambda has returned.
                const auto text = [area, figures](const AccJsonObject &answer) {
                    return bulkDoneText(area, figures, answer);
                };
                if (link)
                    return accAnswerText(repositories.api().linkRetailProductsByBarcode(), text);
                // The first unit for the items it creates.
                const std::optional<qint64> first = m_units.isEmpty() ? std::nullopt : asInt(m_units.first(), "id");
                // Only a positive id is passed on. With no units, or a first unit whose id is
                // missing or 0, the import is asked for without a unit.
                return accAnswerText(
                    repositories.api().importRetailProductsFromMenu(first && *first > 0 ? first : std::nullopt), text);
            },
            .then = [this] { goToPage(1); }};
}
