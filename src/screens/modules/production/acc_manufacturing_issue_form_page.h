#pragma once

#include "core/acc_settled.h"
#include "data/repositories/acc_repositories.h"
#include "screens/modules/production/acc_issue_form_parts.h"
#include "screens/modules/production/acc_manufacturing_issue_form_state.h"
#include "widgets/acc_document_form_page.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class AccDataTable;
class AccDateField;
class AccLabeledField;
class AccLookupField;
class AccRecordCount;
class AccValueBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

// The manufacturing issue form: one draft of stock issued from a warehouse to
// production, created, changed, posted, deleted or printed. It draws its
// AccManufacturingIssueFormState on the kit's form page:
// - a top bar: back, the title, Save, Post and Print; Delete draft at the end
//   once the draft is stored;
// - the header: the warehouse (a lookup while new, then read-only), the date,
//   the source of a stored draft, 3, 2 or 1 a row by width; the notes below;
// - the lines: a heading with the count, the total quantity and value,
//   Delete item for the selected line and Add line; the lines table (a tap
//   selects, a double tap or Enter edits through the shared line dialog,
//   Delete removes the selected line, Up and Down walk the lines).
// Post asks, stores the draft ("Saved"), posts it, tells the answer, then
// onSaved and onClose; Delete draft asks (destructive) and closes. Back
// leaves without saving or asking. While the set-up loads a spinner
// stands in for the form; a failed load shows its text with a retry. View-only (the operations history): nothing
// can be changed, rows are not selectable, Print works.
//
//   AccManufacturingIssueFormState::Options options;
//   options.draftId = id;                           // none for a new draft
//   options.onSaved = [this] { reload(); };
//   options.onClose = [this] { closeForm(); };
//   auto *form = new AccManufacturingIssueFormPage(repositories, std::move(options), this);
class AccManufacturingIssueFormPage : public AccDocumentFormPage
{
    Q_OBJECT

public:
    static constexpr int gap = 12;
    static constexpr int innerSpace = 8;

    // Without `options.host` the page is the host. The set-up starts loading
    // at once.
    AccManufacturingIssueFormPage(AccRepositories repositories, AccManufacturingIssueFormState::Options options,
                                  QWidget *parent = nullptr);
    ~AccManufacturingIssueFormPage() override;

    AccManufacturingIssueFormState *state() const { return m_state; }

    // ---- the parts, for tests ------------------------------------------------------
    AccLookupField *warehouseField() const { return m_warehouse.lookup; }
    AccValueBox *warehouseBox() const { return m_warehouse.box; }
    AccDateField *dateField() const { return m_date; }
    AccValueBox *sourceBox() const { return m_source; }
    QLineEdit *notesEdit() const { return m_notes; }
    AccRecordCount *lineCount() const { return m_lineCount; }
    QLabel *totalQtyLabel() const { return m_heading.totalQty; }
    QLabel *totalValueLabel() const { return m_heading.totalValue; }
    QPushButton *deleteLineButton() const { return m_heading.deleteLine; }
    QPushButton *addLineButton() const { return m_heading.addLine; }
    AccDataTable *linesTable() const { return m_table; }
    // "≈ …": shown while a valuation is the form's estimate.
    QLabel *estimateNote() const { return m_estimateNote; }

protected:
    void redraw() override;
    void relabel() override;

private:
    QList<AccFormAction> actions(std::function<void()> close, std::function<void()> saved);
    // Post's work: the draft stored ("Saved" told), then posted; the post's
    // message.
    QCoro::Task<QString> saveThenPost();
    // A post whose answer was lost, settled: posted, the form closes as
    // after its answer; its store found stored, the form stays that draft.
    static QCoro::Task<AccSettled> settlePost(AccManufacturingIssueFormState *state);
    void buildHeader();
    void buildLines();

    AccRepositories m_repositories;
    AccManufacturingIssueFormState *m_state = nullptr;

    QWidget *m_header = nullptr;
    QList<AccLabeledField *> m_headerFields;
    AccIssueWarehouseField m_warehouse;
    AccDateField *m_date = nullptr;
    AccValueBox *m_source = nullptr;
    AccLabeledField *m_notesField = nullptr;
    QLineEdit *m_notes = nullptr;

    QWidget *m_linesBlock = nullptr;
    AccRecordCount *m_lineCount = nullptr;
    AccIssueLinesHeading m_heading;
    AccDataTable *m_table = nullptr;
    QLabel *m_estimateNote = nullptr;
};
