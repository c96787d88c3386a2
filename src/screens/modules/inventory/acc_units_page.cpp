#include "screens/modules/inventory/acc_units_page.h"

#include "core/acc_async.h"
#include "core/acc_json_coercion.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "l10n/acc_localized_name.h"
#include "screens/acc_page_context.h"
#include "screens/modules/inventory/acc_unit_form_dialog.h"
#include "theme/acc_icons.h"
#include "theme/acc_snack_bar.h"
#include "widgets/acc_confirm.h"
#include "widgets/acc_excel_helper.h"
#include "widgets/acc_page_layout.h"

#include <QLineEdit>
#include <QPointer>

namespace {

const QString kEdit = QStringLiteral("edit");
const QString kDelete = QStringLiteral("delete");

AccLocale language()
{
    return AccLocaleController::instance()->locale();
}

// One load: the whole list, as the service sends it.
QCoro::Task<AccListAnswer<AccJsonRecord>> answerOf(const AccUnitsKind *kind, AccRepositories repositories)
{
    QList<AccJsonRecord> rows = co_await kind->load(std::move(repositories));
    co_return AccListAnswer<AccJsonRecord>{std::move(rows)};
}

QString idText(const AccJsonRecord &row)
{
    const std::optional<qint64> id = asInt(row.json(), "id");
    return id ? QString::number(*id) : QString();
}

} // namespace

AccUnitsPage::AccUnitsPage(AccRepositories repositories, QWidget *parent)
    : AccUnitsPage(AccUnitsKind::units(), std::move(repositories), parent)
{
}

AccUnitsPage::AccUnitsPage(const AccUnitsKind &kind, AccRepositories repositories, QWidget *parent)
    : AccListPage(parent), m_repositories(std::move(repositories)), m_state(kind)
{
    setObjectName(kind.area() + QStringLiteral("Page"));
    m_template = AccExcelHelper::templateButton(false, this, false, [this] { downloadTemplate(); });
    m_import = AccExcelHelper::importButton(false, this, false, [this] { importExcel(); });
    m_export = AccExcelHelper::exportButton(false, this, false, [this] { exportExcel(); });

    const AccUnitsKind *list = &kind;
    const AccRepositories bundle = m_repositories;
    setUp<AccJsonRecord>({
        .titleKey = kind.area() + QStringLiteral(".title"),
        .emptyKey = kind.area() + QStringLiteral(".empty"),
        .columns = columns(),
        .load = [list, bundle](AccListQuery) { return answerOf(list, bundle); },
        .onLoaded = [this](const QList<AccJsonRecord> &rows) { m_state.setUnits(rows); },
        .rowId = idText,
        .selectable = false,
        .searchable = true,
        .localFilter = [this](const AccJsonRecord &row, const QString &search) {
            return m_state.matches(row.json(), search, language());
        },
        .addKey = kind.area() + QStringLiteral(".add"),
        .onAdd = [this] { openForm(); },
        .actions = {m_template, m_import, m_export},
    });
    connect(table(), &AccDataTable::actionTriggered, this, &AccUnitsPage::onAction);
    connect(this, &AccListPage::shownChanged, this, &AccUnitsPage::updateButtons);
    accOnLocaleChanged(this, [this] { relabel(); });
    reload();
}

void AccUnitsPage::relabel()
{
    frame()->setSubtitle(m_state.kind().label(u"subtitle"));
}

// The page of the navigation key "units" (see AccPageFactory).
QWidget *accUnitsPage(const AccPageContext &context, QWidget *parent)
{
    return new AccUnitsPage(context.repositories, parent);
}

QList<AccJsonRecord> AccUnitsPage::filtered() const
{
    return m_state.filtered(frame()->searchField()->text(), language());
}

QList<AccTableColumn<AccJsonRecord>> AccUnitsPage::columns() const
{
    const AccUnitsKind &kind = m_state.kind();
    const QString area = kind.area();
    QList<AccTableColumn<AccJsonRecord>> columns = {
        {.labelKey = QStringLiteral("common.rowNum"), .align = AccAlign::center, .width = 36, .minWidth = 32,
         .resizable = false,
         .cell = [](int index, const AccJsonRecord &) { return accTextCell(QString::number(index + 1)).withWeight(700); }},
        {.labelKey = area + QStringLiteral(".colCode"), .width = 72, .minWidth = 56,
         .cell = [](int, const AccJsonRecord &row) {
             return accTextCell(asString(row.json(), "code").value_or(QString()), AccColors::primary, 800);
         }},
        {.labelKey = area + QStringLiteral(".colName"), .width = kind.hasDepartment() ? 140.0 : 160.0, .minWidth = 96,
         .cell = [](int, const AccJsonRecord &row) {
             return accTextCell(AccLocalizedName::resolve(row.json(), language()));
         }},
    };
    if (kind.hasDepartment()) {
        columns.append({.labelKey = QStringLiteral("warehouses.colDepartment"), .width = 100, .minWidth = 72,
                        .cell = [](int, const AccJsonRecord &row) {
                            // Missing or null: a dash; an empty text stays empty.
                            const std::optional<QString> department = asString(row.json(), "department");
                            return accTextCell(department.value_or(QStringLiteral("\u2014")));
                        }});
    }
    columns.append({.labelKey = QStringLiteral("common.status"), .align = AccAlign::center, .width = 76,
                    .minWidth = 64, .cell = [](int, const AccJsonRecord &row) {
                        return accStatusChip(asBool(row.json(), "is_active", true), accT(QStringLiteral("common.active")),
                                             accT(QStringLiteral("common.inactive")));
                    }});
    columns.append({.labelKey = QStringLiteral("common.actions"), .align = AccAlign::center, .width = 76,
                    .minWidth = 68, .resizable = false,
                    .cell = [this](int, const AccJsonRecord &row) { return actionsCell(row); }});
    return columns;
}

AccTableCell AccUnitsPage::actionsCell(const AccJsonRecord &row) const
{
    const std::optional<qint64> id = asInt(row.json(), "id");
    const bool deleting = id && m_deleting.contains(*id);
    const bool allowed = AccUnitsState::canDelete(row.json());
    return accActionsCell({
        {.key = kEdit, .glyph = AccIcons::edit, .color = AccColors::mutedText,
         .tooltip = m_state.kind().label(u"edit"), .enabled = !deleting},
        {.key = kDelete, .glyph = AccIcons::deleteBin,
         .color = allowed ? AccColors::error : AccColors::withOpacity(AccColors::mutedText, 0.45),
         .tooltip = allowed ? accT(QStringLiteral("common.delete")) : m_state.deleteBlockedText(row.json()),
         .enabled = !deleting, .busy = deleting},
    });
}

void AccUnitsPage::onAction(int row, const QString &action)
{
    const AccJsonRecord *unit = table()->rowData<AccJsonRecord>(row);
    // A row whose deletion runs takes no action.
    const std::optional<qint64> id = unit ? asInt(unit->json(), "id") : std::nullopt;
    if (!unit || (id && m_deleting.contains(*id)))
        return;
    if (action == kEdit)
        openForm(*unit);
    else if (action == kDelete)
        deleteUnit(*unit);
}

QCoro::Task<> AccUnitsPage::openForm(std::optional<AccJsonRecord> existing)
{
    const QPointer<AccUnitsPage> self(this);
    const AccUnitsKind *kind = &m_state.kind();
    const AccRepositories repositories = m_repositories;
    const std::optional<qint64> id = existing ? std::optional<qint64>(asInt(existing->json(), "id").value_or(0))
                                              : std::nullopt;
    AccUnitFormDialog::Save save = [kind, repositories, id](AccJsonObject body) {
        return id ? kind->update(repositories, *id, std::move(body)) : kind->create(repositories, std::move(body));
    };
    const bool saved = co_await showAccUnitFormDialog(this, &m_state, std::move(existing), std::move(save));
    if (!self || !saved)
        co_return;
    showAccSnackBar(this, accT(QStringLiteral("common.saved")));
    reload();
}

QCoro::Task<> AccUnitsPage::deleteUnit(AccJsonRecord unit)
{
    const QPointer<AccUnitsPage> self(this);
    const AccUnitsKind &kind = m_state.kind();
    if (!AccUnitsState::canDelete(unit.json())) {
        showAccSnackBar(this, m_state.deleteBlockedText(unit.json()));
        co_return;
    }
    const std::optional<qint64> id = asInt(unit.json(), "id");
    if (id && m_deleting.contains(*id))
        co_return;
    const QString text = kind.label(u"confirmDelete") + QLatin1Char('\n')
                         + AccLocalizedName::resolve(unit.json(), language());
    const AccAnswer answer = co_await accConfirm(this, accT(QStringLiteral("common.delete")), text,
                                                 accT(QStringLiteral("common.cancel")),
                                                 accT(QStringLiteral("common.delete")), true);
    if (!self || answer != AccAnswer::yes || !id || m_deleting.contains(*id))
        co_return;
    m_deleting.insert(*id);
    redrawRows();
    QString failure;
    try {
        co_await kind.remove(m_repositories, *id);
        if (!self)
            co_return;
        showAccSnackBar(this, kind.label(u"deleted"));
        reload();
    } catch (...) {
        failure = accErrorText(std::current_exception());
    }
    if (!self)
        co_return;
    if (!failure.isEmpty())
        showAccSnackBar(this, failure);
    m_deleting.remove(*id);
    redrawRows();
}

void AccUnitsPage::setBusy(bool &flag, bool busy)
{
    flag = busy;
    updateButtons();
}

void AccUnitsPage::updateButtons()
{
    const bool loading = isLoading();
    m_template->setBusy(m_downloadingTemplate);
    m_template->setEnabled(!loading);
    m_import->setBusy(m_importing);
    m_import->setEnabled(!loading);
    m_export->setBusy(m_exporting);
    m_export->setEnabled(!loading && !shownIds().isEmpty());
}

void AccUnitsPage::exportExcel()
{
    const AccUnitsKind *kind = &m_state.kind();
    AccApi *api = &m_repositories.api();
    AccExcelHelper::saveExport(
        this, kind->area(), [kind, api] { return kind->exportList(*api); }, [this] { setBusy(m_exporting, false); },
        [this](const QString &text) { showAccSnackBar(this, text); }, [this] { setBusy(m_exporting, true); });
}

void AccUnitsPage::importExcel()
{
    const AccUnitsKind *kind = &m_state.kind();
    AccApi *api = &m_repositories.api();
    AccExcelHelper::importFile(
        this, [this] { setBusy(m_importing, false); }, [this](const QString &text) { showAccSnackBar(this, text); },
        [this] { setBusy(m_importing, true); }, [this] { reload(); },
        [kind, api](QString path) { return kind->importFile(*api, std::move(path)); });
}

void AccUnitsPage::downloadTemplate()
{
    const AccUnitsKind *kind = &m_state.kind();
    AccApi *api = &m_repositories.api();
    AccExcelHelper::downloadTemplate(
        this, [kind, api] { return kind->importTemplate(*api); }, kind->templateFileName(),
        [this] { setBusy(m_downloadingTemplate, false); }, [this](const QString &text) { showAccSnackBar(this, text); },
        [this] { setBusy(m_downloadingTemplate, true); });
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
