/*
 * Lists the manufacturing issue drafts and opens their form, for a new draft, a row or an id
 * handed over by the shell. The constructor describes the list once (columns, loader, row actions)
 * and then starts it; the list's callbacks lead back into the page. Each way into the form ends in
 * showDraft(), which passes the form the means to close itself and to reload the list. A draft id
 * known at construction waits for the first load to end, while one that comes later opens at once.
 */
#include "screens/modules/production/acc_manufacturing_issue_page.h"

#include "core/acc_json_coercion.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "l10n/acc_service_codes.h"
#include "printing/acc_manufacturing_issue_printer.h"
#include "screens/acc_page_context.h"
#include "screens/acc_page_updates.h"
#include "screens/modules/production/acc_issue_list_parts.h"
#include "screens/modules/production/acc_manufacturing_issue_form_page.h"
#include "services/acc_api.h"
#include "theme/acc_colors.h"
#include "theme/acc_icons.h"
#include "utils/acc_json_display.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_action.h"
#include "widgets/acc_table_cell.h"
#include "widgets/acc_table_column.h"

#include <QObject>

#include <utility>

using Draft = AccManufacturingIssueDraft;

namespace {

const QString kArea = QStringLiteral("manufacturingIssue");

} // namespace

AccManufacturingIssuePage::AccManufacturingIssuePage(AccRepositories repositories, QString restaurantName,
                                                     std::optional<qint64> initialDraftId,
                                                     std::function<void()> onInitialDraftConsumed,
                                                     AccFormOpenCallback onFormOpenChanged, QWidget *parent)
    : AccFormListPage(std::move(onFormOpenChanged), parent),
      m_repositories(std::move(repositories)),
      m_restaurantName(std::move(restaurantName)),
      m_initialDraftId(initialDraftId),
      m_initialPending(initialDraftId.has_value()),
      m_onInitialDraftConsumed(std::move(onInitialDraftConsumed))
{
    setObjectName(QStringLiteral("manufacturingIssuePage"));
    // The loader and the requests of the actions capture this copy by value, so they don't read
    // the page's member.
    const AccRepositories repos = m_repositories;
    const QString document = QStringLiteral("document");
    list()->setUp<Draft>({
        .titleKey = QStringLiteral("nav.manufacturing_issue"),
        .emptyKey = QStringLiteral("manufacturingIssue.noDrafts"),
        .columns = columns(),
        .rowNumbers = true,
        .load = [repos](AccListQuery) { return accIssueListAnswer(repos.api().listManufacturingIssueDrafts()); },
        // A row without a readable id is never selected.
        .rowId = accIssueRowKey<Draft>,
        .subject = accIssueSubject<Draft>,
        .open = [this](const Draft &row) { editRow(row); },
        .addKey = QStringLiteral("manufacturingIssue.newDraft"),
        .onAdd = [this] { openNew(); },
        .actions =
            {
                // The draft as the service holds it: the form's checks are not run.
                accIssuePostAction<Draft, AccManufacturingIssuePostResult>(
                    kArea, document, [repos](qint64 id) { return repos.api().postManufacturingIssueDraft(id); }),
                accIssueOpenAction<Draft>(
                    kArea, [this] { return !isActing(QStringLiteral("delete")); },
                    [this](const Draft &row) { editRow(row); }),
                // The whole draft with its lines, not the list's row.
                accIssuePrintAction<Draft>(
                    this, kArea, [repos](qint64 id) { return repos.api().getManufacturingIssueDraft(id); },
                    [this](AccJsonObject issue) { return printIssue(std::move(issue)); }),
                accIssueDeleteAction<Draft>(
                    kArea, document, [repos](qint64 id) { return repos.api().deleteManufacturingIssueDraft(id); }),
            },
        // Every reload stands for the whole list.
        .everyLoadFirst = true,
    });
    // The initial draft opens once the first load has ended, however it ended.
    connect(list(), &AccListPage::loadEnded, this, [this] {
        // The signal comes after reloads too; only the first one may open the initial draft, or a
        // later reload would bring up its form again.
        if (m_firstLoadEnded)
            return;
        m_firstLoadEnded = true;
        if (m_initialPending)
            openInitialDraft();
    });
    // Started last, once the list is set up and the connection above stands, so the end of the
    // first load can't be missed.
    startList();
}

AccManufacturingIssuePage::~AccManufacturingIssuePage() = default;

QList<AccTableColumn<Draft>> AccManufacturingIssuePage::columns() const
{
    QList<AccTableColumn<Draft>> columns = {
        accIssueDateColumn<Draft>(),
        accIssueWarehouseColumn<Draft>(),
        {.labelKey = QStringLiteral("manufacturingIssue.fieldSource"), .width = 100,
         .fitContent = true, .cell = [](int, const Draft &row) {
             // A count's reference keeps its order; "manual" shows its label.
             const std::optional<QString> given = asString(row.json(), "source_ref");
             const QString source = accIssueSourceText(given);
             // A text still equal to the trimmed reference is the reference itself and is isolated
             // left to right; a label that differs from it follows the direction of its language.
             // With no reference the test stops before `given` is dereferenced.
             const bool reference = given && source == given->trimmed();
             return accIssueLineCell(reference ? accLtrIsolated(source) : source);
         }},
    };
    columns << accIssueFigureColumns<Draft>(kArea, AccColors::text, AccColors::text);
    columns.append({.labelKey = QStringLiteral("movements.colCreatedBy"), .width = 90, .minWidth = 72,
                    .cell = [](int, const Draft &row) {
                        return accIssueLineCell(accTextOrDash(row.json(), "created_by_name"));
                    }});
    return columns;
}

AccManufacturingIssueFormPage *AccManufacturingIssuePage::form() const
{
    // Null while no form is open, so callers have to test it.
    return qobject_cast<AccManufacturingIssueFormPage *>(AccFormListPage::form());
}

QCoro::Task<> AccManufacturingIssuePage::printIssue(AccJsonObject issue)
{
    // The language is read at the moment of printing, so a change made while the page is open
    // counts.
    return AccManufacturingIssuePrinter::printIssue(this, std::move(issue), accLanguage(),
                                                    m_repositories.api().createdByName(), m_restaurantName);
}

void AccManufacturingIssuePage::editRow(const Draft &row)
{
    if (isActing(QStringLiteral("delete")))
        return;
    // The test matters because showDraft() takes an empty id as a request for a new draft: a row
    // without a readable id must open nothing.
    if (const std::optional<qint64> id = accIssueDraftId(row))
        showDraft(id);
}

void AccManufacturingIssuePage::openNew()
{
    showDraft(std::nullopt);
}

void AccManufacturingIssuePage::showDraft(std::optional<qint64> draftId)
{
    AccManufacturingIssueFormState::Options options;
    options.draftId = draftId;
    options.onClose = formCloser();
    options.onSaved = listReloader();
    options.restaurantName = m_restaurantName;
    // The builder holds `options` by reference and moves it into the form, so it has to run before
    // showDraft() returns, and only once.
    AccFormListPage::showForm([this, &options](QWidget *parent) {
        return new AccManufacturingIssueFormPage(m_repositories, std::move(options), parent);
    });
}

void AccManufacturingIssuePage::openInitialDraft()
{
    // Cleared first, so an id that arrives during the first load isn't opened twice. Example: the
    // page is made with 7 and 9 comes before the load ends; 9 opens here, and the end of the load
    // then finds nothing pending.
    m_initialPending = false;
    if (!m_initialDraftId)
        return;
    // Another draft's form gives way to the one handed over.
    closeForm(false);
    showDraft(m_initialDraftId);
    // Told only after the form was requested, and for later ids as well as the first.
    if (m_onInitialDraftConsumed)
        m_onInitialDraftConsumed();
}

void AccManufacturingIssuePage::setInitialDraftId(std::optional<qint64> draftId)
{
    // An id equal to the last one handed over is ignored: after 7, another 7 does nothing, while 9
    // opens. If 7 is still waiting for the first load, the end of that load opens it.
    if (!draftId || draftId == m_initialDraftId)
        return;
    m_initialDraftId = draftId;
    openInitialDraft();
}

QWidget *accManufacturingIssuePage(const AccPageContext &context, QWidget *parent)
{
    auto *page = new AccManufacturingIssuePage(context.repositories, context.restaurantName, context.initialDraftId,
                                               context.onInitialDraftConsumed, context.onFormOpenChanged, parent);
    // Replaces the name the constructor set, so the page is found by its key in the shell.
    page->setObjectName(QStringLiteral("shellPage_") + context.key);
    if (context.updates) {
        // With the page as receiver, Qt drops the connection when either side is destroyed.
        QObject::connect(context.updates, &AccPageUpdates::manufacturingDraftIdChanged, page,
                         &AccManufacturingIssuePage::setInitialDraftId);
    }
    return page;
}
