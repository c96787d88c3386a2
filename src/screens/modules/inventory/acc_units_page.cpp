/*
 * Builds the list page for units and, by its kind, for warehouses: the constructor hands
 * AccListPage the label keys, columns and callbacks, and starts the first load. A load goes
 * through unitsAnswerOf() to the kind, and its rows are put into m_state, which then answers the
 * search, the form's questions and filtered(). openForm() builds the save and settle callbacks,
 * waits for the dialog and reloads after a save. The callbacks that make requests carry the shared
 * kind with a copy of the repositories or a pointer to the API, not the page.
 */
#include "screens/modules/inventory/acc_units_page.h"

#include "core/acc_async.h"
#include "core/acc_json_coercion.h"
#include "data/repositories/acc_record_matches.h"
#include "data/repositories/acc_written_record.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "l10n/acc_localized_name.h"
#include "services/acc_api.h"
#include "screens/acc_page_context.h"
#include "screens/modules/inventory/acc_unit_form_dialog.h"
#include "theme/acc_icons.h"
#include "widgets/acc_sheet_actions.h"
#include "widgets/acc_page_layout.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_snack_bar.h"

#include <QLineEdit>
#include <QPointer>

namespace {

// One load: the whole list, as the service sends it.
QCoro::Task<AccListAnswer<AccJsonRecord>> unitsAnswerOf(const AccUnitsKind *kind, AccRepositories repositories)
{
    // Both parameters belong to this coroutine's frame, so a load goes on with its own
    // repositories even when the lambda that started it is gone.
    QList<AccJsonRecord> rows = co_await kind->load(std::move(repositories));
    co_return AccListAnswer<AccJsonRecord>{std::move(rows)};
}

QString unitsIdText(const AccJsonRecord &row)
{
    // A row without a readable id gets an empty text rather than "0", which would look like a real
    // id.
    const std::optional<qint64> id = asInt(row.json(), "id");
    return id ? QString::number(*id) : QString();
}

} // namespace

AccUnitsPage::AccUnitsPage(AccRepositories repositories, QWidget *parent)
    : AccUnitsPage(AccUnitsKind::units(), std::move(repositories), parent)
{
}

// Runs for both pages. m_state is set up in the initializer list because columns() below reads the
// kind from it.
AccUnitsPage::AccUnitsPage(const AccUnitsKind &kind, AccRepositories repositories, QWidget *parent)
    : AccListPage(parent), m_repositories(std::move(repositories)), m_state(kind)
{
    setObjectName(kind.area() + QStringLiteral("Page"));
    const AccUnitsKind *list = &kind;
    const AccRepositories bundle = m_repositories;
    // Taken from the member: the parameter `repositories` has been moved from by now.
    AccApi *api = &m_repositories.api();
    // Must come before setUp(), whose options already ask sheets() for its buttons.
    holdSheets(new AccSheetActions(this, {
        .exportStem = kind.area(),
        .exportList = [list, api] { return list->exportList(*api); },
        .templateName = kind.templateFileName(),
        .importTemplate = [list, api] { return list->importTemplate(*api); },
        .importFile = [list, api](QString path) { return list->importFile(*api, std::move(path)); },
        .imported = [this] { reload(); },
    }));
    setUp<AccJsonRecord>({
        .titleKey = kind.area() + QStringLiteral(".title"),
        .emptyKey = kind.area() + QStringLiteral(".empty"),
        .columns = columns(),
        .rowNumbers = true,
        .load = [list, bundle](AccListQuery) { return unitsAnswerOf(list, bundle); },
        .onLoaded = [this](const QList<AccJsonRecord> &rows) { m_state.setUnits(rows); },
        .rowId = unitsIdText,
        .selectable = false,
        .searchable = true,
        .localFilter = [this](const AccJsonRecord &row, const QString &search) {
            return m_state.matches(row.json(), search, accLanguage());
        },
        .addKey = kind.area() + QStringLiteral(".add"),
        .onAdd = [this] { openForm(); },
        .actions = {sheets()->buttons()},
        .sheets = sheets(),
        .edit = [this](const AccJsonRecord &row) { openForm(row); },
        .rowActions = {.editKey = kind.area() + QStringLiteral(".edit"),
                       .blockedKey = kind.area() + QStringLiteral(".deleteBlocked"),
                       .confirmKey = kind.area() + QStringLiteral(".confirmDelete"),
                       .deletedKey = kind.area() + QStringLiteral(".deleted"),
                       .remove = [list, bundle](qint64 id) { return list->remove(bundle, id); }},
    });
    accOnLocaleChanged(this, [this] { relabel(); });
    reload();
}

void AccUnitsPage::relabel()
{
    // setUp() was given keys, but the subtitle is finished text and has to be set again when the
    // language changes.
    frame()->setSubtitle(m_state.kind().label(u"subtitle"));
}

// The page of the navigation key "units" (see AccPageFactory).
QWidget *accUnitsPage(const AccPageContext &context, QWidget *parent)
{
    return new AccUnitsPage(context.repositories, parent);
}

QList<AccJsonRecord> AccUnitsPage::filtered() const
{
    // Computed afresh from the rows in m_state and the search field, by the same matches() that
    // the table's filter calls.
    return m_state.filtered(frame()->searchField()->text(), accLanguage());
}

QList<AccTableColumn<AccJsonRecord>> AccUnitsPage::columns() const
{
    const AccUnitsKind &kind = m_state.kind();
    const QString area = kind.area();
    QList<AccTableColumn<AccJsonRecord>> columns = {
        {.labelKey = area + QStringLiteral(".colCode"), .width = 72, .minWidth = 56,
         .fitContent = true, .cell = [](int, const AccJsonRecord &row) {
             return accTextCell(asString(row.json(), "code").value_or(QString()), AccColors::primary, 800);
         }},
        {.labelKey = area + QStringLiteral(".colName"), .width = kind.hasDepartment() ? 140.0 : 160.0, .minWidth = 96,
         .cell = [](int, const AccJsonRecord &row) {
             return accTextCell(AccLocalizedName::resolve(row.json(), accLanguage()));
         }},
    };
    // Appended between name and status, so warehouses read code, name, department, status and
    // units read code, name, status.
    if (kind.hasDepartment()) {
        columns.append({.labelKey = QStringLiteral("warehouses.colDepartment"), .width = 100, .minWidth = 72,
                        .cell = [](int, const AccJsonRecord &row) {
                            // Missing or null: a dash; an empty text stays empty.
                            const std::optional<QString> department = asString(row.json(), "department");
                            return accTextCell(department.value_or(accDash));
                        }});
    }
    columns.append({.labelKey = QStringLiteral("common.status"), .align = AccAlign::center, .width = 76,
                    .minWidth = 64, .fitContent = true, .cell = [](int, const AccJsonRecord &row) {
                        // A row that lacks "is_active" counts as active.
                        return accStatusChip(asBool(row.json(), "is_active", true), accT(QStringLiteral("common.active")),
                                             accT(QStringLiteral("common.inactive")));
                    }});
    return columns;
}

QCoro::Task<> AccUnitsPage::openForm(std::optional<AccJsonRecord> existing)
{
    // The page may be destroyed while the dialog is open; this pointer turns null then.
    const QPointer<AccUnitsPage> self(this);
    const AccUnitsKind *kind = &m_state.kind();
    const AccRepositories repositories = m_repositories;
    // Read before `existing` is moved into the dialog. An edited row without a readable id gives
    // 0, not none, so its save still goes to update(): a row with id 7 updates 7, no row at all
    // creates.
    const std::optional<qint64> id = existing ? std::optional<qint64>(asInt(existing->json(), "id").value_or(0))
                                              : std::nullopt;
    AccUnitFormDialog::Save save = [kind, repositories, id](AccJsonObject body) {
        return id ? kind->update(repositories, *id, std::move(body)) : kind->create(repositories, std::move(body));
    };
    // A lost answer: the list read again.
    const AccBodySettle settle = [kind, repositories, id](AccJsonObject body) {
        // Loads the rows afresh instead of using m_state, whose list dates from before the write.
        return accSettleRecordWrite(accRowsRead(kind->load(repositories)), accUnitMatch(), std::move(body), id,
                                    repositories.api().createdByName().value_or(QString()));
    };
    const bool saved =
        co_await showAccUnitFormDialog(this, &m_state, std::move(existing), std::move(save), std::move(settle));
    // `self` is tested first, since after the wait `this` may be destroyed and nothing below could
    // be touched.
    if (!self || !saved)
        co_return;
    showAccSnackBar(this, accT(QStringLiteral("common.saved")));
    // Brings the saved row into m_state too, so the next duplicate test knows its code.
    reload();
}

AccWarehousesPage::AccWarehousesPage(AccRepositories repositories, QWidget *parent)
    : AccUnitsPage(AccUnitsKind::warehouses(), std::move(repositories), parent)
{
}

// The page of the navigation key "warehouses" (see AccPageFactory).
QWidget *accWarehousesPage(const AccPageContext &context, QWidget *parent)
{
    return new AccWarehousesPage(context.repositories, parent);
}
