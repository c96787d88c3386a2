#pragma once

#include "data/repositories/acc_repositories.h"
#include "models/acc_tagged_record.h"
#include "screens/modules/production/acc_stock_issue_kind.h"
#include "widgets/acc_form_list_page.h"
#include "widgets/acc_form_open_callback.h"
#include "widgets/acc_list_page.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

struct AccPageContext;

// A row of a stock issue list: one draft as the service lists it.
using AccStockIssueRow = AccTaggedRecord<struct AccStockIssueRowTag>;

// The stock issue drafts of one kind (manufacturing, waste) in one list
// without pages: post, open, print or delete the selected draft, or start a
// new one; the form shows in place of the list and the list reloads when it
// closes. What the kinds do apart:
// - manufacturing: Down, Up and Enter walk and open the rows; every reload
//   stands for the whole list (a failed one shows the error with Retry); a
//   draft made from a count's shortage arrives as an initial draft id, which
//   opens once the first load has ended (also when it failed), and
//   onInitialDraftConsumed is told; a new, different id handed later
//   (setInitialDraftId) opens at once. A save in the form reloads the list
//   behind it.
// - waste: the table has no keys of its own; the list exports to a
//   spreadsheet; a failed reload keeps the rows of the last success and
//   shows its text.
//
// The selection is kept by draft id and loads are numbered (the list page
// kit), so Post and Delete act on the draft shown selected; a row without a
// readable id is never selected. Post, delete and print are kit actions:
// each shows every failure's text. Posting runs none of the form's checks:
// the service decides.
class AccStockIssuePage : public AccFormListPage
{
    Q_OBJECT

public:
    using Kind = AccStockIssueKind;

    // `initialDraftId` and `onInitialDraftConsumed` are the manufacturing
    // list's only.
    AccStockIssuePage(Kind kind, AccRepositories repositories, QString restaurantName,
                      AccFormOpenCallback onFormOpenChanged, std::optional<qint64> initialDraftId = std::nullopt,
                      std::function<void()> onInitialDraftConsumed = {}, QWidget *parent = nullptr);
    ~AccStockIssuePage() override;

    Kind kind() const { return m_kind; }
    std::optional<AccStockIssueRow> selectedRow() const { return list()->selectedRow<AccStockIssueRow>(); }

    // Opens `row`'s draft in the form; nothing without a readable id.
    void editRow(const AccStockIssueRow &row);
    // A new draft in the form.
    void openNew();

    // The shell hands a draft made from a count's shortage: a new, different
    // id opens at once; none or the same id changes nothing.
    void setInitialDraftId(std::optional<qint64> draftId);

private:
    void showDraft(std::optional<qint64> draftId);
    void openInitialDraft();

    Kind m_kind;
    AccRepositories m_repositories;
    QString m_restaurantName;
    std::optional<qint64> m_initialDraftId;
    // The initial draft waits for the first load to end.
    bool m_initialPending = false;
    std::function<void()> m_onInitialDraftConsumed;
    bool m_firstLoadEnded = false;
};

// The pages of the navigation keys "manufacturing_issue" and "waste_issue".
QWidget *accManufacturingIssuePage(const AccPageContext &context, QWidget *parent);
QWidget *accWasteIssuePage(const AccPageContext &context, QWidget *parent);
