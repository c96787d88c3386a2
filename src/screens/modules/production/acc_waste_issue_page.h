#pragma once

#include "data/repositories/acc_repositories.h"
#include "models/acc_waste_issue_draft.h"
#include "widgets/acc_form_list_page.h"
#include "widgets/acc_form_open_callback.h"
#include "widgets/acc_list_page.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>

class AccSheetActions;
class AccWasteIssueFormPage;
class QPushButton;
struct AccPageContext;

// The waste issue drafts in one list without pages: post, open, print or
// delete the selected draft, export them all, or start a new one; the form
// shows in place of the list and the list reloads when it closes. The table
// has no keys of its own.
//
// The selection is kept by draft id and loads are numbered (the list page
// kit), so Post and Delete act on the draft shown selected; a row without a
// readable id is never selected. A failed reload keeps the rows of the last
// success and shows its text. Post, delete and print are kit actions: each
// shows every failure's text. Posting runs none of the form's checks: the
// service decides.
class AccWasteIssuePage : public AccFormListPage
{
    Q_OBJECT

public:
    AccWasteIssuePage(AccRepositories repositories, QString restaurantName, AccFormOpenCallback onFormOpenChanged,
                      QWidget *parent = nullptr);
    ~AccWasteIssuePage() override;

    AccWasteIssueFormPage *form() const;
    std::optional<AccWasteIssueDraft> selectedRow() const { return list()->selectedRow<AccWasteIssueDraft>(); }

    // Opens `row`'s draft in the form; nothing without a readable id.
    void editRow(const AccWasteIssueDraft &row);
    // A new draft in the form.
    void openNew();

    // The list's label of a waste type: the four types by name (compared
    // exactly), any other value as stored, none as "—".
    static QString wasteTypeLabel(const std::optional<QString> &type);

private:
    QList<AccTableColumn<AccWasteIssueDraft>> columns() const;
    QCoro::Task<> printIssue(AccJsonObject issue);
    void showDraft(std::optional<qint64> draftId);

    AccRepositories m_repositories;
    QString m_restaurantName;
};

// The page of the navigation key "waste_issue".
QWidget *accWasteIssuePage(const AccPageContext &context, QWidget *parent);
