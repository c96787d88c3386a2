#pragma once

#include "data/repositories/acc_repositories.h"
#include "models/acc_manufacturing_issue_draft.h"
#include "widgets/acc_form_list_page.h"
#include "widgets/acc_form_open_callback.h"
#include "widgets/acc_list_page.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class AccManufacturingIssueFormPage;
class AccListPage;
struct AccPageContext;

// The manufacturing issue drafts in one list without pages: post, open,
// print or delete the selected draft, or start a new one; the form shows in
// place of the list and the list reloads when it closes. Down, Up and Enter
// walk and open the rows.
//
// A draft made from a count's shortage arrives as an initial draft id: it
// opens once the first load has ended (also when it failed), and
// onInitialDraftConsumed is told; a new, different id handed later
// (setInitialDraftId) opens at once.
//
// The selection is kept by draft id and loads are numbered (the list page
// kit), so Post and Delete act on the draft shown selected; a row without a
// readable id is never selected. Post, delete and print are kit actions:
// each shows every failure's text. Posting runs none of the form's checks:
// the service decides.
class AccManufacturingIssuePage : public AccFormListPage
{
    Q_OBJECT

public:
    AccManufacturingIssuePage(AccRepositories repositories, QString restaurantName,
                               std::optional<qint64> initialDraftId, std::function<void()> onInitialDraftConsumed,
                               AccFormOpenCallback onFormOpenChanged, QWidget *parent = nullptr);
    ~AccManufacturingIssuePage() override;

    AccManufacturingIssueFormPage *form() const;
    std::optional<AccManufacturingIssueDraft> selectedRow() const
    {
        return list()->selectedRow<AccManufacturingIssueDraft>();
    }

    // Opens `row`'s draft in the form; nothing without a readable id.
    void editRow(const AccManufacturingIssueDraft &row);
    // A new draft in the form.
    void openNew();

    // The shell hands a draft made from a count's shortage: a new, different
    // id opens at once; none or the same id changes nothing.
    void setInitialDraftId(std::optional<qint64> draftId);

private:
    QList<AccTableColumn<AccManufacturingIssueDraft>> columns() const;
    QCoro::Task<> printIssue(AccJsonObject issue);
    void showDraft(std::optional<qint64> draftId);
    void openInitialDraft();

    AccRepositories m_repositories;
    QString m_restaurantName;
    std::optional<qint64> m_initialDraftId;
    // The initial draft waits for the first load to end.
    bool m_initialPending = false;
    std::function<void()> m_onInitialDraftConsumed;
    bool m_firstLoadEnded = false;
};

// The page of the navigation key "manufacturing_issue".
QWidget *accManufacturingIssuePage(const AccPageContext &context, QWidget *parent);
