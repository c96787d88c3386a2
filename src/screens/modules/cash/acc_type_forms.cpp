/*
 * Ties a types page to its form dialog: it holds the loaded lists, picks the service call for a
 * save and reloads the page after a successful one. Both open functions meet in openForm(), which
 * waits for the dialog, shows the saved message and then waits for the reload. The dialog reads
 * the lists by address, so this object must live as long as an open dialog.
 */
#include "screens/modules/cash/acc_type_forms.h"

#include "core/acc_async.h"
#include "core/acc_json_coercion.h"
#include "data/repositories/acc_record_matches.h"
#include "data/repositories/acc_written_record.h"
#include "l10n/acc_l10n.h"
#include "services/acc_api.h"
#include "screens/modules/cash/acc_type_category_field.h"
#include "screens/modules/cash/acc_type_form_dialog.h"
#include "screens/modules/cash/acc_types_side.h"
#include "widgets/acc_snack_bar.h"

#include <QWidget>

AccTypeForms::AccTypeForms(QWidget *page, const AccTypesSide &side, AccRepositories repositories, Reload reload)
    : QObject(page), m_page(page), m_side(&side), m_repositories(std::move(repositories)), m_reload(std::move(reload))
{
}

// The lists are replaced in place and keep their addresses, so the duplicate test of an open
// dialog sees the new rows; its category options were copied when it was built.
void AccTypeForms::setLists(QList<AccJsonObject> categories, QList<AccJsonObject> types)
{
    m_categories = std::move(categories);
    m_types = std::move(types);
}

QCoro::Task<> AccTypeForms::openTypeForm(std::optional<AccJsonObject> existing)
{
    if (m_categories.isEmpty()) {
        if (m_page)
            showAccSnackBar(m_page, m_side->label(u"noCategories"));
        return accDone();
    }
    return openForm(true, std::move(existing));
}

QCoro::Task<> AccTypeForms::openCategoryForm(std::optional<AccJsonObject> existing)
{
    return openForm(false, std::move(existing));
}

QCoro::Task<> AccTypeForms::openForm(bool type, std::optional<AccJsonObject> existing)
{
    if (!m_page)
        co_return;
    QPointer<AccTypeForms> self(this);
    // An edited row without an id gets 0, not none, so its save still goes to the update call and
    // not to create.
    const std::optional<qint64> id =
        existing ? std::optional<qint64>(asInt(*existing, "id").value_or(0)) : std::nullopt;
    const AccTypesSide *side = m_side;
    // Returns the side's task instead of awaiting it: a lambda coroutine would lose its captures
    // once the lambda is gone.
    AccTypeFormDialog::Save save = [side, repositories = m_repositories, type, id](AccJsonObject body) {
        if (type)
            return id ? side->updateType(repositories, *id, std::move(body)) : side->createType(repositories, std::move(body));
        return id ? side->updateCategory(repositories, *id, std::move(body))
                  : side->createCategory(repositories, std::move(body));
    };
    // A lost answer: the list read again.
    const AccBodySettle settle = [side, repositories = m_repositories, type, id](AccJsonObject body) {
        return accSettleRecordWrite(side->readList(repositories, type), type ? accTypeMatch() : accTypeCategoryMatch(),
                                    std::move(body), id, repositories.api().createdByName().value_or(QString()));
    };
    const AccTypeFormDialog::Kind kind = type ? AccTypeFormDialog::Kind::type : AccTypeFormDialog::Kind::category;
    auto dialog = showAccTypeFormDialog(m_page, m_side, kind, std::move(existing), type ? &m_types : &m_categories,
                                        &m_categories, std::move(save), std::move(settle));
    const bool saved = co_await dialog;
    // `self` is tested first because m_page is a member and can be read only while this object
    // still exists after the wait.
    if (!self || !m_page || !saved)
        co_return;
    showAccSnackBar(m_page, accT(QStringLiteral("common.saved")));
    if (!m_reload)
        co_return;
    auto reload = m_reload();
    co_await reload;
}

// The field gets a copy of the list and no parent: the caller places it and passes later lists on
// with setOptions().
AccTypeCategoryField *AccTypeForms::categoryLookupField(std::optional<AccJsonObject> chosen,
                                                        AccLookupField::OnChanged onChanged, QString labelName,
                                                        QString hintName) const
{
    return new AccTypeCategoryField(*m_side, m_categories, std::move(chosen), std::move(onChanged),
                                    std::move(labelName), std::move(hintName));
}
