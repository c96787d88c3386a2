#include "screens/modules/production/acc_stock_issue_page.h"

#include "core/acc_json_coercion.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "l10n/acc_service_codes.h"
#include "models/acc_manufacturing_issue_draft.h"
#include "models/acc_queries.h"
#include "models/acc_waste_issue_draft.h"
#include "printing/acc_manufacturing_issue_printer.h"
#include "printing/acc_stock_issue_document.h"
#include "printing/acc_waste_issue_printer.h"
#include "screens/acc_page_context.h"
#include "screens/acc_page_updates.h"
#include "screens/modules/production/acc_issue_form_parts.h"
#include "screens/modules/production/acc_stock_issue_form_page.h"
#include "screens/modules/production/acc_stock_issue_form_state.h"
#include "services/acc_api.h"
#include "services/api/acc_excel_api.h"
#include "theme/acc_colors.h"
#include "theme/acc_icons.h"
#include "utils/acc_json_display.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_action.h"
#include "widgets/acc_sheet_actions.h"
#include "widgets/acc_table_cell.h"
#include "widgets/acc_table_column.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QObject>

#include <utility>

namespace {

using IssueRow = AccStockIssueRow;

// Every draft of one kind the service sends, in its order.
using StockIssueListing = std::function<QCoro::Task<AccListAnswer<IssueRow>>(AccApi &api)>;

template <typename Draft>
StockIssueListing stockIssueListing(QCoro::Task<QList<Draft>> (AccApi::*list)(AccStockDocumentsQuery))
{
    return [list](AccApi &api) -> QCoro::Task<AccListAnswer<IssueRow>> {
        QCoro::Task<QList<Draft>> reading = (api.*list)({});
        const QList<Draft> drafts = co_await std::move(reading);
        AccListAnswer<IssueRow> answer;
        answer.rows.reserve(drafts.size());
        for (const Draft &draft : drafts)
            answer.rows.append(IssueRow(draft.json()));
        co_return answer;
    };
}

// The print of a whole draft by `Printer`, in the language shown.
template <typename Printer>
QCoro::Task<> stockIssuePrint(QWidget *page, AccJsonObject issue, std::optional<QString> createdByName,
                              QString restaurantName)
{
    return Printer::printIssue(page, std::move(issue), accLanguage(), std::move(createdByName),
                               std::move(restaurantName));
}

// What one kind of list declares; everything else the kinds do alike.
struct StockIssueListKind
{
    // The form's kind: the label area of the texts and the service's calls
    // to read, post and delete one draft.
    const AccStockIssueKindInfo &issue;
    // The navigation key of the list's title.
    QString navKey;
    StockIssueListing list;
    QList<AccTableColumn<IssueRow>> (*columns)() = nullptr;
    QCoro::Task<> (*print)(QWidget *page, AccJsonObject issue, std::optional<QString> createdByName,
                           QString restaurantName) = nullptr;
    // The spreadsheet export of the whole list: the offered file's stem and
    // the request (none: no export).
    QString exportStem = {};
    std::function<QCoro::Task<QByteArray>(AccApi &api)> exportList = {};
    // False: the table has no keys of its own (rows are chosen by the
    // pointer only).
    bool keys = true;
    // Every reload stands for the whole list.
    bool everyLoadFirst = false;
    // The shell hands it drafts to open (made from a count's shortage).
    bool handedDrafts = false;
    // A save in the form reloads the list behind it.
    bool reloadsOnSave = false;
};

// A draft's id when it reads as one above 0.
std::optional<qint64> stockIssueDraftId(const IssueRow &row)
{
    const std::optional<qint64> id = asInt(row.json(), "id");
    return id && *id > 0 ? id : std::nullopt;
}

// Stops an action on a row without a readable id, telling nothing.
std::optional<QString> stockIssueWithoutId(const IssueRow &row)
{
    return stockIssueDraftId(row) ? std::nullopt : std::optional<QString>(QString());
}

// The date column: "issue_date" as a date, without conversion to local time.
AccTableColumn<IssueRow> stockIssueDateColumn()
{
    return {.labelKey = QStringLiteral("movements.colDate"), .width = 96, .minWidth = 40,
            .fitContent = true,
            .cell = [](int, const IssueRow &row) { return accIssueLineCell(accDateText(row.json(), "issue_date")); }};
}

// The warehouse column: "CODE — Name", never narrower than its heading and
// the beginning of a name.
AccTableColumn<IssueRow> stockIssueWarehouseColumn()
{
    return {.labelKey = QStringLiteral("movements.colWarehouse"), .width = 140, .minWidth = 100,
            .cell = [](int, const IssueRow &row) { return accIssueLineCell(accReferenceText(row.json(), "warehouse")); }};
}

// The lines, the total quantity (0 when missing) in `qtyColor`, the total
// value as the printed document shows it ("—" unless above 0) in
// `valueColor`, and the notes.
QList<AccTableColumn<IssueRow>> stockIssueFigureColumns(const QString &area, QRgb qtyColor, QRgb valueColor)
{
    return {
        {.labelKey = QStringLiteral("stockCounts.colLines"), .align = AccAlign::center, .width = 56, .minWidth = 40,
         .fitContent = true, .cell = [](int, const IssueRow &row) {
             const std::optional<qint64> lines = asInt(row.json(), "line_count");
             return accIssueLineCell(lines ? QString::number(*lines) : accDash);
         }},
        {.labelKey = area + QStringLiteral(".totalQty"), .align = AccAlign::end, .width = 72, .minWidth = 40,
         .fitContent = true, .cell = [qtyColor](int, const IssueRow &row) {
             return accIssueLineCell(accIssueQtyText(asDouble(row.json(), "total_qty").value_or(0)), 800, qtyColor);
         }},
        {.labelKey = area + QStringLiteral(".totalValue"), .align = AccAlign::end, .width = 96, .minWidth = 40,
         .fitContent = true, .cell = [valueColor](int, const IssueRow &row) {
             const double value = accStockIssueValue(row.json());
             return accIssueLineCell(value > 0 ? accIssueMoneyText(value) : accDash, 800, valueColor);
         }},
        {.labelKey = QStringLiteral("movements.colNotes"), .width = 120, .minWidth = 80,
         .cell = [](int, const IssueRow &row) { return accIssueLineCell(accTextOrDash(row.json(), "notes")); }},
    };
}

// Date, warehouse, source, the figures in the text colour, created by.
QList<AccTableColumn<IssueRow>> manufacturingIssueColumns()
{
    QList<AccTableColumn<IssueRow>> columns = {
        stockIssueDateColumn(),
        stockIssueWarehouseColumn(),
        {.labelKey = QStringLiteral("manufacturingIssue.fieldSource"), .width = 100,
         .fitContent = true, .cell = [](int, const IssueRow &row) {
             // A count's reference keeps its order; "manual" shows its label.
             const std::optional<QString> given = asString(row.json(), "source_ref");
             const QString source = accIssueSourceText(given);
             const bool reference = given && source == given->trimmed();
             return accIssueLineCell(reference ? accLtrIsolated(source) : source);
         }},
    };
    columns << stockIssueFigureColumns(QStringLiteral("manufacturingIssue"), AccColors::text, AccColors::text);
    columns.append({.labelKey = QStringLiteral("movements.colCreatedBy"), .width = 90, .minWidth = 72,
                    .cell = [](int, const IssueRow &row) {
                        return accIssueLineCell(accTextOrDash(row.json(), "created_by_name"));
                    }});
    return columns;
}

// Date, type, warehouse, the quantity in red and the value in the primary
// colour.
QList<AccTableColumn<IssueRow>> wasteIssueColumns()
{
    QList<AccTableColumn<IssueRow>> columns = {
        stockIssueDateColumn(),
        // The four types by name (compared exactly), any other value as
        // stored, none as "—"; as wide as its longest type in the language
        // shown, whatever the rows hold.
        {.labelKey = QStringLiteral("wasteIssue.fieldType"), .width = 90, .minWidth = 40, .fitContent = true,
         .cell = [](int, const IssueRow &row) {
             return accIssueLineCell(accWasteTypeText(asString(row.json(), "waste_type")));
         },
         .possibleCells =
             [] {
                 QList<AccTableCell> cells;
                 for (const char *type : {"damage", "spoilage", "loss", "other"})
                     cells.append(accIssueLineCell(accWasteTypeText(QString::fromLatin1(type))));
                 return cells;
             }},
        stockIssueWarehouseColumn(),
    };
    columns << stockIssueFigureColumns(QStringLiteral("wasteIssue"), AccColors::error, AccColors::primary);
    return columns;
}

const StockIssueListKind &stockIssueListKind(AccStockIssuePage::Kind kind)
{
    static const StockIssueListKind manufacturing{
        .issue = accStockIssueKind(AccStockIssueKind::manufacturing),
        .navKey = QStringLiteral("manufacturing_issue"),
        .list = stockIssueListing(&AccApi::listManufacturingIssueDrafts),
        .columns = manufacturingIssueColumns,
        .print = stockIssuePrint<AccManufacturingIssuePrinter>,
        .everyLoadFirst = true,
        .handedDrafts = true,
        .reloadsOnSave = true,
    };
    static const StockIssueListKind waste{
        .issue = accStockIssueKind(AccStockIssueKind::waste),
        .navKey = QStringLiteral("waste_issue"),
        .list = stockIssueListing(&AccApi::listWasteIssueDrafts),
        .columns = wasteIssueColumns,
        .print = stockIssuePrint<AccWasteIssuePrinter>,
        .exportStem = QStringLiteral("waste-issues"),
        .exportList = [](AccApi &api) { return api.excel().exportWasteIssues(); },
        .keys = false,
    };
    return kind == AccStockIssuePage::Kind::waste ? waste : manufacturing;
}

// Post (filled): asks "<area>.postConfirmTitle", posts the draft as the
// service holds it (the form's checks are not run) and tells the answer's
// "message" (when it has one, even empty), else "<area>.postSuccess"; then
// the list reloads.
AccAction<IssueRow> stockIssuePostAction(const StockIssueListKind &kind, AccRepositories repos)
{
    const QString &area = kind.issue.area;
    const auto told = [area](const std::optional<QString> &message) {
        return message.value_or(accT(area + QStringLiteral(".postSuccess")));
    };
    return {.key = QStringLiteral("post"), .labelKey = area + QStringLiteral(".post"), .glyph = AccIcons::publish,
            .kind = AccButtonKind::filled, .objectName = area + QStringLiteral("Post"),
            .noneKey = area + QStringLiteral(".selectDraft"), .group = QStringLiteral("document"),
            .refuse = stockIssueWithoutId,
            .question = {.titleKey = area + QStringLiteral(".postConfirmTitle"),
                         .textKey = area + QStringLiteral(".postConfirmMessage"),
                         .confirmKey = area + QStringLiteral(".post")},
            .answer =
                [repos, post = kind.issue.endpoints.post, told](IssueRow row) {
                    return accAnswerText(post(repos.api(), stockIssueDraftId(row).value_or(0)), told);
                },
            .reloads = true};
}

// Open: the row's draft in the form (also an icon in each row), resting
// while a delete runs.
AccAction<IssueRow> stockIssueOpenAction(const QString &area, AccStockIssuePage *page)
{
    return {.key = QStringLiteral("open"), .labelKey = area + QStringLiteral(".open"), .glyph = AccIcons::edit,
            .objectName = area + QStringLiteral("Open"), .inRows = true,
            .enabled = [page](const IssueRow &) { return !page->isActing(QStringLiteral("delete")); },
            .task = [page](IssueRow row) {
                page->editRow(row);
                return accDone();
            }};
}

// Print: the whole draft fetched again, then handed to the kind's printer.
AccAction<IssueRow> stockIssuePrintAction(const StockIssueListKind &kind, AccRepositories repos, QWidget *page,
                                          QString restaurantName)
{
    return {.key = QStringLiteral("print"), .labelKey = kind.issue.area + QStringLiteral(".print"),
            .glyph = AccIcons::print, .objectName = kind.issue.area + QStringLiteral("Print"),
            .refuse = stockIssueWithoutId,
            .task = accFetchThen(
                page,
                [repos, read = kind.issue.endpoints.read](IssueRow row) {
                    return read(repos.api(), stockIssueDraftId(row).value_or(0));
                },
                [repos, page, print = kind.print, restaurantName](AccJsonObject issue) {
                    return print(page, std::move(issue), repos.api().createdByName(), restaurantName);
                })};
}

// Delete: asks "<area>.deleteConfirmTitle" in the error red, deletes the
// draft, tells "<area>.deleted"; then the list reloads.
AccAction<IssueRow> stockIssueDeleteAction(const StockIssueListKind &kind, AccRepositories repos)
{
    const QString &area = kind.issue.area;
    return {.key = QStringLiteral("delete"), .labelKey = QStringLiteral("common.delete"), .glyph = AccIcons::deleteBin,
            .objectName = area + QStringLiteral("Delete"), .group = QStringLiteral("document"),
            .refuse = stockIssueWithoutId,
            .question = {.titleKey = area + QStringLiteral(".deleteConfirmTitle"),
                         .textKey = area + QStringLiteral(".deleteConfirmMessage"),
                         .confirmKey = QStringLiteral("common.delete"), .destructive = true},
            .task = [repos, remove = kind.issue.endpoints.remove](IssueRow row) {
                return remove(repos.api(), stockIssueDraftId(row).value_or(0));
            },
            .doneKey = area + QStringLiteral(".deleted"), .reloads = true};
}

} // namespace

AccStockIssuePage::AccStockIssuePage(Kind kind, AccRepositories repositories, QString restaurantName,
                                     AccFormOpenCallback onFormOpenChanged, std::optional<qint64> initialDraftId,
                                     std::function<void()> onInitialDraftConsumed, QWidget *parent)
    : AccFormListPage(std::move(onFormOpenChanged), parent),
      m_kind(kind),
      m_repositories(std::move(repositories)),
      m_restaurantName(std::move(restaurantName)),
      m_initialDraftId(initialDraftId),
      m_initialPending(initialDraftId.has_value()),
      m_onInitialDraftConsumed(std::move(onInitialDraftConsumed))
{
    const StockIssueListKind &declared = stockIssueListKind(kind);
    setObjectName(declared.issue.area + QStringLiteral("Page"));
    const AccRepositories repos = m_repositories;
    AccSheetActions *sheets = nullptr;
    if (declared.exportList) {
        sheets = addSheets({.exportStem = declared.exportStem,
                            .exportList = [repos, exportList = declared.exportList] { return exportList(repos.api()); }},
                           declared.issue.area);
    }
    QList<AccListTool<IssueRow>> actions = {
        stockIssuePostAction(declared, repos),
        stockIssueOpenAction(declared.issue.area, this),
        stockIssuePrintAction(declared, repos, this, m_restaurantName),
    };
    if (sheets)
        actions.append(sheets->exportButton());
    actions.append(stockIssueDeleteAction(declared, repos));
    list()->setUp<IssueRow>({
        .titleKey = QStringLiteral("nav.") + declared.navKey,
        .emptyKey = declared.issue.area + QStringLiteral(".noDrafts"),
        .columns = declared.columns(),
        .rowNumbers = true,
        .load = [repos, load = declared.list](AccListQuery) { return load(repos.api()); },
        // A row without a readable id is never selected.
        .rowId =
            [](const IssueRow &row) {
                const std::optional<qint64> id = stockIssueDraftId(row);
                return id ? QString::number(*id) : QString();
            },
        // A draft has no number: its date and its warehouse.
        .subject =
            [](const IssueRow &row) {
                return accLtrIsolated(accDateText(row.json(), "issue_date")) + QStringLiteral(" \u2014 ")
                       + accReferenceText(row.json(), "warehouse");
            },
        .keys = declared.keys,
        .open = [this](const IssueRow &row) { editRow(row); },
        .addKey = declared.issue.area + QStringLiteral(".newDraft"),
        .onAdd = [this] { openNew(); },
        .actions = actions,
        .sheets = sheets,
        .everyLoadFirst = declared.everyLoadFirst,
    });
    // An initial draft opens once the first load has ended, however it ended.
    connect(list(), &AccListPage::loadEnded, this, [this] {
        if (m_firstLoadEnded)
            return;
        m_firstLoadEnded = true;
        if (m_initialPending)
            openInitialDraft();
    });
    startList();
}

AccStockIssuePage::~AccStockIssuePage() = default;

void AccStockIssuePage::editRow(const IssueRow &row)
{
    if (isActing(QStringLiteral("delete")))
        return;
    if (const std::optional<qint64> id = stockIssueDraftId(row))
        showDraft(id);
}

void AccStockIssuePage::openNew()
{
    showDraft(std::nullopt);
}

void AccStockIssuePage::showDraft(std::optional<qint64> draftId)
{
    AccStockIssueFormState::Options options;
    options.draftId = draftId;
    options.onClose = formCloser();
    if (stockIssueListKind(m_kind).reloadsOnSave)
        options.onSaved = listReloader();
    options.restaurantName = m_restaurantName;
    AccFormListPage::showForm([this, &options](QWidget *parent) {
        return new AccStockIssueFormPage(m_kind, m_repositories, std::move(options), parent);
    });
}

void AccStockIssuePage::openInitialDraft()
{
    m_initialPending = false;
    if (!m_initialDraftId)
        return;
    // Another draft's form gives way to the one handed over.
    closeForm(false);
    showDraft(m_initialDraftId);
    if (m_onInitialDraftConsumed)
        m_onInitialDraftConsumed();
}

void AccStockIssuePage::setInitialDraftId(std::optional<qint64> draftId)
{
    if (!draftId || draftId == m_initialDraftId)
        return;
    m_initialDraftId = draftId;
    openInitialDraft();
}

namespace {

// The page of `kind` for the shell; a kind the shell hands drafts to hears
// them while it lives.
QWidget *stockIssueShellPage(AccStockIssuePage::Kind kind, const AccPageContext &context, QWidget *parent)
{
    const bool handed = stockIssueListKind(kind).handedDrafts;
    auto *page = new AccStockIssuePage(kind, context.repositories, context.restaurantName, context.onFormOpenChanged,
                                       handed ? context.initialDraftId : std::nullopt,
                                       handed ? context.onInitialDraftConsumed : std::function<void()>(), parent);
    page->setObjectName(QStringLiteral("shellPage_") + context.key);
    if (handed && context.updates) {
        QObject::connect(context.updates, &AccPageUpdates::manufacturingDraftIdChanged, page,
                         &AccStockIssuePage::setInitialDraftId);
    }
    return page;
}

} // namespace

QWidget *accManufacturingIssuePage(const AccPageContext &context, QWidget *parent)
{
    return stockIssueShellPage(AccStockIssuePage::Kind::manufacturing, context, parent);
}

QWidget *accWasteIssuePage(const AccPageContext &context, QWidget *parent)
{
    return stockIssueShellPage(AccStockIssuePage::Kind::waste, context, parent);
}
