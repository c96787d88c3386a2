/*
 * Shows the waste issue drafts as a list and swaps it for the form when one is opened. The
 * constructor describes the list to the shared kit once: how to load it, its columns and its
 * actions. Opening a row and starting a new draft meet in showDraft, where an id opens that stored
 * draft and none starts a new one. Post, print and delete work from the row's id and ask the
 * service directly, without going through the form.
 */
#include "screens/modules/production/acc_waste_issue_page.h"

#include "l10n/acc_l10n.h"
#include "l10n/acc_service_codes.h"
#include "l10n/acc_locale_controller.h"
#include "printing/acc_waste_issue_printer.h"
#include "screens/acc_page_context.h"
#include "screens/modules/production/acc_issue_list_parts.h"
#include "screens/modules/production/acc_waste_issue_form_page.h"
#include "services/acc_api.h"
#include "services/api/acc_excel_api.h"
#include "theme/acc_colors.h"
#include "widgets/acc_excel_button.h"
#include "widgets/acc_sheet_actions.h"
#include "widgets/acc_table_cell.h"
#include "widgets/acc_table_column.h"

#include <utility>

using WasteDraft = AccWasteIssueDraft;

namespace {

const QString kWasteArea = QStringLiteral("wasteIssue");

} // namespace

AccWasteIssuePage::AccWasteIssuePage(AccRepositories repositories, QString restaurantName,
                                     AccFormOpenCallback onFormOpenChanged, QWidget *parent)
    : AccFormListPage(std::move(onFormOpenChanged), parent),
      m_repositories(std::move(repositories)),
      m_restaurantName(std::move(restaurantName))
{
    setObjectName(QStringLiteral("wasteIssuePage"));
    // The callbacks that reach the service take this copy by value, so they do not go through the
    // page for its repositories.
    const AccRepositories repos = m_repositories;
    const QString document = QStringLiteral("document");
    // Made before the list is set up, because the set-up needs it twice: for the export button
    // among the actions and as the list's sheets.
    AccSheetActions *sheets = addSheets(
        {
            .exportStem = QStringLiteral("waste-issues"),
            .exportList = [repos] { return repos.api().excel().exportWasteIssues(); },
        },
        QStringLiteral("wasteIssue"));
    list()->setUp<WasteDraft>({
        .titleKey = QStringLiteral("nav.waste_issue"),
        .emptyKey = QStringLiteral("wasteIssue.noDrafts"),
        .columns = columns(),
        .rowNumbers = true,
        .load = [repos](AccListQuery) { return accIssueListAnswer(repos.api().listWasteIssueDrafts()); },
        // A row without a readable id is never selected.
        .rowId = accIssueRowKey<WasteDraft>,
        .subject = accIssueSubject<WasteDraft>,
        // Rows are chosen by the pointer only.
        .keys = false,
        .open = [this](const WasteDraft &row) { editRow(row); },
        .addKey = QStringLiteral("wasteIssue.newDraft"),
        .onAdd = [this] { openNew(); },
        .actions =
            {
                // The draft as the service holds it: the form's checks are not run.
                accIssuePostAction<WasteDraft, AccWasteIssuePostResult>(
                    kWasteArea, document, [repos](qint64 id) { return repos.api().postWasteIssueDraft(id); }),
                accIssueOpenAction<WasteDraft>(
                    kWasteArea, [this] { return !isActing(QStringLiteral("delete")); },
                    [this](const WasteDraft &row) { editRow(row); }),
                // The whole draft with its lines, not the list's row.
                accIssuePrintAction<WasteDraft>(
                    this, kWasteArea, [repos](qint64 id) { return repos.api().getWasteIssueDraft(id); },
                    [this](AccJsonObject issue) { return printIssue(std::move(issue)); }),
                sheets->exportButton(),
                accIssueDeleteAction<WasteDraft>(
                    kWasteArea, document, [repos](qint64 id) { return repos.api().deleteWasteIssueDraft(id); }),
            },
        .sheets = sheets,
    });
    // Comes after setUp, since before it the list has neither loader nor columns.
    startList();
}

AccWasteIssuePage::~AccWasteIssuePage() = default;

QString AccWasteIssuePage::wasteTypeLabel(const std::optional<QString> &type)
{
    return accWasteTypeText(type);
}

QList<AccTableColumn<WasteDraft>> AccWasteIssuePage::columns() const
{
    QList<AccTableColumn<WasteDraft>> columns = {
        accIssueDateColumn<WasteDraft>(),
        // As wide as its longest type in the language shown, whatever the
        // rows hold.
        {.labelKey = QStringLiteral("wasteIssue.fieldType"), .width = 90, .minWidth = 40, .fitContent = true,
         .cell = [](int, const WasteDraft &row) { return accIssueLineCell(wasteTypeLabel(row.wasteType())); },
         .possibleCells =
             [] {
                 // Built anew at each call, so the labels are in the language of that moment. The
                 // cells are made the same way as the column's own, else the measured width would
                 // not fit the text drawn. A type outside these four still shows but is not
                 // measured here.
                 QList<AccTableCell> cells;
                 for (const char *type : {"damage", "spoilage", "loss", "other"})
                     cells.append(accIssueLineCell(wasteTypeLabel(QString::fromLatin1(type))));
                 return cells;
             }},
        accIssueWarehouseColumn<WasteDraft>(),
    };
    columns << accIssueFigureColumns<WasteDraft>(kWasteArea, AccColors::error, AccColors::primary);
    return columns;
}

AccWasteIssueFormPage *AccWasteIssuePage::form() const
{
    // Null when the base holds no form or one of another class, so a caller has to test it.
    return qobject_cast<AccWasteIssueFormPage *>(AccFormListPage::form());
}

QCoro::Task<> AccWasteIssuePage::printIssue(AccJsonObject issue)
{
    // Not a coroutine itself: the language and the creator's name are read at the call, and the
    // printer's own task is handed back.
    return AccWasteIssuePrinter::printIssue(this, std::move(issue), accLanguage(), m_repositories.api().createdByName(),
                                            m_restaurantName);
}

void AccWasteIssuePage::editRow(const WasteDraft &row)
{
    // The Open action is already off during a delete, but the list's own way of opening a row is
    // not, so the test is repeated here.
    if (isActing(QStringLiteral("delete")))
        return;
    // Without this test a row lacking an id would pass none to showDraft, which would open an
    // empty new draft in its place.
    if (const std::optional<qint64> id = accIssueDraftId(row))
        showDraft(id);
}

void AccWasteIssuePage::openNew()
{
    showDraft(std::nullopt);
}

void AccWasteIssuePage::showDraft(std::optional<qint64> draftId)
{
    // The builder below captures these options by reference and moves them out, so it must run
    // once and before showForm returns.
    AccWasteIssueFormState::Options options;
    options.draftId = draftId;
    options.onClose = formCloser();
    options.restaurantName = m_restaurantName;
    AccFormListPage::showForm([this, &options](QWidget *parent) {
        return new AccWasteIssueFormPage(m_repositories, std::move(options), parent);
    });
}

QWidget *accWasteIssuePage(const AccPageContext &context, QWidget *parent)
{
    auto *page = new AccWasteIssuePage(context.repositories, context.restaurantName, context.onFormOpenChanged, parent);
    // Replaces the name set by the constructor; the key "waste_issue" gives
    // "shellPage_waste_issue".
    page->setObjectName(QStringLiteral("shellPage_") + context.key);
    return page;
}
