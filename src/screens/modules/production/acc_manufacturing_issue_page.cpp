#include "screens/modules/production/acc_manufacturing_issue_page.h"

#include "core/acc_json_coercion.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "printing/acc_manufacturing_issue_printer.h"
#include "screens/acc_page_context.h"
#include "screens/acc_page_updates.h"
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

AccTableCell cell(const QString &text, int weight = 600)
{
    return accTextCell(text, AccColors::text, weight).withSize(12);
}

// A draft's id when it reads as one above 0.
std::optional<qint64> draftIdOf(const Draft &row)
{
    const std::optional<qint64> id = asInt(row.json(), "id");
    return id && *id > 0 ? id : std::nullopt;
}

// Stops an action on a row without a readable id, telling nothing.
std::optional<QString> withoutId(const Draft &row)
{
    return draftIdOf(row) ? std::nullopt : std::optional<QString>(QString());
}

QString postedText(const AccManufacturingIssuePostResult &result)
{
    return result.message().value_or(accT(QStringLiteral("manufacturingIssue.postSuccess")));
}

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
    const AccRepositories repos = m_repositories;
    const QString document = QStringLiteral("document");
    list()->setUp<Draft>({
        .titleKey = QStringLiteral("nav.manufacturing_issue"),
        .emptyKey = QStringLiteral("manufacturingIssue.noDrafts"),
        .columns = columns(),
        .rowNumbers = true,
        .load = [repos](AccListQuery) -> QCoro::Task<AccListAnswer<Draft>> {
            QCoro::Task<QList<Draft>> reading = repos.api().listManufacturingIssueDrafts();
            AccListAnswer<Draft> answer;
            answer.rows = co_await std::move(reading);
            co_return answer;
        },
        // A row without a readable id is never selected.
        .rowId = [](const Draft &row) {
            const std::optional<qint64> id = draftIdOf(row);
            return id ? QString::number(*id) : QString();
        },
        .open = [this](const Draft &row) { editRow(row); },
        .addKey = QStringLiteral("manufacturingIssue.newDraft"),
        .onAdd = [this] { openNew(); },
        .actions =
            {
                // The draft as the service holds it: the form's checks are not run.
                AccAction<Draft>{
                    .key = QStringLiteral("post"), .labelKey = QStringLiteral("manufacturingIssue.post"),
                    .glyph = AccIcons::publish, .kind = AccButtonKind::filled,
                    .objectName = QStringLiteral("manufacturingIssuePost"), .group = document, .refuse = withoutId,
                    .question = {.titleKey = QStringLiteral("manufacturingIssue.postConfirmTitle"),
                                 .textKey = QStringLiteral("manufacturingIssue.postConfirmMessage"),
                                 .confirmKey = QStringLiteral("manufacturingIssue.post")},
                    .answer = [repos](Draft row) {
                        return accAnswerText(repos.api().postManufacturingIssueDraft(draftIdOf(row).value_or(0)),
                                             postedText);
                    },
                    .reloads = true},
                AccAction<Draft>{.key = QStringLiteral("open"), .labelKey = QStringLiteral("manufacturingIssue.open"),
                                 .glyph = AccIcons::edit, .objectName = QStringLiteral("manufacturingIssueOpen"),
                                 .inRows = true,
                                 .enabled = [this](const Draft &) { return !isActing(QStringLiteral("delete")); },
                                 .task = [this](Draft row) {
                                     editRow(row);
                                     return accDone();
                                 }},
                // The whole draft with its lines, not the list's row.
                AccAction<Draft>{
                    .key = QStringLiteral("print"), .labelKey = QStringLiteral("manufacturingIssue.print"),
                    .glyph = AccIcons::print, .objectName = QStringLiteral("manufacturingIssuePrint"),
                    .refuse = withoutId,
                    .task = accFetchThen(
                        this,
                        [repos](Draft row) { return repos.api().getManufacturingIssueDraft(draftIdOf(row).value_or(0)); },
                        [this](Draft issue) { return printIssue(issue.toJson()); })},
                AccAction<Draft>{
                    .key = QStringLiteral("delete"), .labelKey = QStringLiteral("common.delete"),
                    .glyph = AccIcons::deleteBin, .objectName = QStringLiteral("manufacturingIssueDelete"),
                    .group = document, .refuse = withoutId,
                    .question = {.titleKey = QStringLiteral("manufacturingIssue.deleteConfirmTitle"),
                                 .textKey = QStringLiteral("manufacturingIssue.deleteConfirmMessage"),
                                 .confirmKey = QStringLiteral("common.delete"), .destructive = true},
                    .task = [repos](Draft row) {
                        return repos.api().deleteManufacturingIssueDraft(draftIdOf(row).value_or(0));
                    },
                    .doneKey = QStringLiteral("manufacturingIssue.deleted"), .reloads = true},
            },
        // Every reload stands for the whole list.
        .everyLoadFirst = true,
    });
    // The initial draft opens once the first load has ended, however it ended.
    connect(list(), &AccListPage::loadEnded, this, [this] {
        if (m_firstLoadEnded)
            return;
        m_firstLoadEnded = true;
        if (m_initialPending)
            openInitialDraft();
    });
    startList();
}

AccManufacturingIssuePage::~AccManufacturingIssuePage() = default;

QList<AccTableColumn<Draft>> AccManufacturingIssuePage::columns() const
{
    return {
        {.labelKey = QStringLiteral("movements.colDate"), .width = 96,
         .cell = [](int, const Draft &row) { return cell(accDateText(row.json(), "issue_date")); }},
        {.labelKey = QStringLiteral("movements.colWarehouse"), .width = 140,
         .cell = [](int, const Draft &row) { return cell(accReferenceText(row.json(), "warehouse")); }},
        {.labelKey = QStringLiteral("manufacturingIssue.fieldSource"), .width = 100,
         .cell = [](int, const Draft &row) { return cell(accLtrIsolated(accTextOrDash(row.json(), "source_ref"))); }},
        {.labelKey = QStringLiteral("stockCounts.colLines"), .align = AccAlign::center, .width = 56,
         .cell = [](int, const Draft &row) {
             const std::optional<qint64> lines = row.lineCount();
             return cell(lines ? QString::number(*lines) : accDash);
         }},
        {.labelKey = QStringLiteral("manufacturingIssue.totalQty"), .align = AccAlign::end, .width = 72,
         .cell = [](int, const Draft &row) {
             return cell(accLtrIsolated(accFormatAmount(asDouble(row.json(), "total_qty").value_or(0))), 800);
         }},
        {.labelKey = QStringLiteral("manufacturingIssue.totalValue"), .align = AccAlign::end, .width = 96,
         .cell = [](int, const Draft &row) {
             const double value = asDouble(row.json(), "total_value").value_or(0);
             if (!(value > 0))
                 return cell(accDash, 800);
             return cell(accLtrIsolated(accFormatWholeAmount(value) + QLatin1Char(' ')
                                        + accT(QStringLiteral("stockCounts.currencyIqd"))),
                         800);
         }},
        {.labelKey = QStringLiteral("movements.colNotes"), .width = 120,
         .cell = [](int, const Draft &row) { return cell(accTextOrDash(row.json(), "notes")); }},
        {.labelKey = QStringLiteral("movements.colCreatedBy"), .width = 90,
         .cell = [](int, const Draft &row) { return cell(accTextOrDash(row.json(), "created_by_name")); }},
    };
}

AccManufacturingIssueFormPage *AccManufacturingIssuePage::form() const
{
    return qobject_cast<AccManufacturingIssueFormPage *>(AccFormListPage::form());
}

QCoro::Task<> AccManufacturingIssuePage::printIssue(AccJsonObject issue)
{
    return AccManufacturingIssuePrinter::printIssue(this, std::move(issue), accLanguage(),
                                                    m_repositories.api().createdByName(), m_restaurantName);
}

void AccManufacturingIssuePage::editRow(const Draft &row)
{
    if (isActing(QStringLiteral("delete")))
        return;
    if (const std::optional<qint64> id = draftIdOf(row))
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
    AccFormListPage::showForm([this, &options](QWidget *parent) {
        return new AccManufacturingIssueFormPage(m_repositories, std::move(options), parent);
    });
}

void AccManufacturingIssuePage::openInitialDraft()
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

void AccManufacturingIssuePage::setInitialDraftId(std::optional<qint64> draftId)
{
    if (!draftId || draftId == m_initialDraftId)
        return;
    m_initialDraftId = draftId;
    openInitialDraft();
}

QWidget *accManufacturingIssuePage(const AccPageContext &context, QWidget *parent)
{
    auto *page = new AccManufacturingIssuePage(context.repositories, context.restaurantName, context.initialDraftId,
                                               context.onInitialDraftConsumed, context.onFormOpenChanged, parent);
    page->setObjectName(QStringLiteral("shellPage_") + context.key);
    if (context.updates) {
        QObject::connect(context.updates, &AccPageUpdates::manufacturingDraftIdChanged, page,
                         &AccManufacturingIssuePage::setInitialDraftId);
    }
    return page;
}
