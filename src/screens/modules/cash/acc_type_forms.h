#pragma once

#include "core/acc_json.h"
#include "data/repositories/acc_repositories.h"
#include "widgets/acc_lookup_field.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class AccTypeCategoryField;
class AccTypesSide;
class QWidget;

// The type and category forms of a types page, of the expense or the receipt
// side. The page owns one, hands it the lists of each load (setLists) and the
// reload it runs after a save, and calls it from its add and edit buttons.
//
// A form opens as a modal dialog over the page (AccTypeFormDialog) and saves
// while it stays open; after a save the page shows "Saved" and reloads, and
// the form's task ends once the reload has. A refused save keeps the dialog
// and its input and reloads nothing.
//
//   m_forms = new AccTypeForms(this, AccTypesSide::expense(), repositories, [this] { return load(); });
//   m_forms->setLists(categories, types);
//   m_forms->openTypeForm(row);
class AccTypeForms : public QObject
{
    Q_OBJECT

public:
    // Reloads the page's lists; must not throw.
    using Reload = std::function<QCoro::Task<>()>;

    AccTypeForms(QWidget *page, const AccTypesSide &side, AccRepositories repositories, Reload reload);

    const AccTypesSide &side() const { return *m_side; }
    // The page's last load: the categories and all types, active or not, in
    // the order the service sent them. The duplicate tests and the category
    // field read them.
    const QList<AccJsonObject> &categories() const { return m_categories; }
    const QList<AccJsonObject> &types() const { return m_types; }
    void setLists(QList<AccJsonObject> categories, QList<AccJsonObject> types);

    // The type form for `existing` (none: a new type). Without a loaded
    // category it does not open and the page shows the side's "noCategories".
    QCoro::Task<> openTypeForm(std::optional<AccJsonObject> existing = std::nullopt);
    // The category form for `existing` (none: a new category); it always opens.
    QCoro::Task<> openCategoryForm(std::optional<AccJsonObject> existing = std::nullopt);

    // A category field over the loaded categories (see AccTypeCategoryField);
    // the page's filter gives its own label and hint.
    AccTypeCategoryField *categoryLookupField(std::optional<AccJsonObject> chosen, AccLookupField::OnChanged onChanged,
                                              QString labelName = QStringLiteral("fieldCategory"),
                                              QString hintName = QStringLiteral("searchCategoriesHint")) const;

private:
    QCoro::Task<> openForm(bool type, std::optional<AccJsonObject> existing);

    QPointer<QWidget> m_page;
    const AccTypesSide *m_side;
    AccRepositories m_repositories;
    Reload m_reload;
    QList<AccJsonObject> m_categories;
    QList<AccJsonObject> m_types;
};
