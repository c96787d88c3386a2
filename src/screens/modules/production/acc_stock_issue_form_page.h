#pragma once

#include "core/acc_settled.h"
#include "data/repositories/acc_repositories.h"
#include "screens/modules/production/acc_issue_form_parts.h"
#include "screens/modules/production/acc_stock_issue_form_state.h"
#include "screens/modules/production/acc_stock_issue_kind.h"
#include "widgets/acc_document_form_page.h"
#include "widgets/acc_table_column.h"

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
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

// A stock issue form: one draft of stock issued from a warehouse, to
// production or written off as waste (its kind). It draws its
// AccStockIssueFormState on the kit's form page:
// - the top bar: back, the title and the kind's actions. Manufacturing:
//   Save, Post and Print, Delete draft at the end once the draft is stored.
//   Waste: Print and Export Excel while the form holds lines, Save unless
//   view-only (posting and deleting are the list's);
// - the header. Manufacturing: the warehouse (a lookup while new, then
//   read-only), the date, the source of a stored draft, 3, 2 or 1 a row by
//   width, the notes below. Waste: the date, the warehouse, the waste type and
//   the notes, wrapping by width;
// - the lines: a heading with (manufacturing) the count, the total quantity
//   and value, Delete item for the selected line and Add line; the lines
//   table (a tap selects, a double tap or Enter edits through the shared
//   line dialog, Delete removes the selected line, Up and Down walk the
//   lines; a waste row also has its pencil and bin).
// Manufacturing: Post asks, stores the draft ("Saved"), posts it, tells the
// answer, then onSaved and onClose; Delete draft asks (destructive) and
// closes; Back asks before dropping changes. Waste: Save checks the form,
// stores the draft, tells "Saved" and closes; Back and Escape store a
// changed draft first, and when that is refused the discard question
// decides. While the set-up loads a spinner stands in for the form; a failed
// load shows its text with a retry. View-only (the operations history):
// nothing can be changed, Print (and Export) work.
//
//   AccStockIssueFormState::Options options;
//   options.draftId = id;                           // none for a new draft
//   options.onClose = [this] { closeForm(); };
//   auto *form = new AccStockIssueFormPage(AccStockIssueKind::waste, repositories, std::move(options), this);
class AccStockIssueFormPage : public AccDocumentFormPage
{
    Q_OBJECT

public:
    static constexpr int gap = 12;
    static constexpr int innerSpace = 8;

    // Without `options.host` the page is the host. The set-up starts loading
    // at once.
    AccStockIssueFormPage(AccStockIssueKind kind, AccRepositories repositories, AccStockIssueFormState::Options options,
                          QWidget *parent = nullptr);
    ~AccStockIssueFormPage() override;

    AccStockIssueFormState *state() const { return m_state; }

    // ---- the parts, for tests (none where the kind has none) ------------------------
    AccLookupField *warehouseField() const { return m_warehouse.lookup; }
    AccValueBox *warehouseBox() const { return m_warehouse.box; }
    AccDateField *dateField() const { return m_date; }
    AccValueBox *sourceBox() const { return m_source; }
    QComboBox *typeSelector() const { return m_typeSelector; }
    AccValueBox *typeBox() const { return m_typeBox; }
    QLineEdit *notesEdit() const { return m_notes; }
    AccRecordCount *lineCount() const { return m_lineCount; }
    const AccIssueLinesHeading &linesHeading() const { return m_heading; }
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
    QList<AccFormAction> manufacturingActions(std::function<void()> close, std::function<void()> saved);
    QList<AccFormAction> wasteActions(std::function<void()> close);
    // Post's work: the draft stored ("Saved" told), then posted; the post's
    // message.
    QCoro::Task<QString> saveThenPost();
    // A post whose answer was lost, settled: posted, the form closes as
    // after its answer; its store found stored, the form stays that draft.
    static QCoro::Task<AccSettled> settlePost(AccStockIssueFormState *state);
    void buildHeader();
    void buildWasteType();
    void buildLines();
    QList<AccTableColumn<AccStockIssueLineDraft>> columns();
    void drawWasteType(bool viewOnly, bool busy);

    const AccStockIssueKindInfo &m_kind;
    AccRepositories m_repositories;
    AccStockIssueFormState *m_state = nullptr;

    QWidget *m_header = nullptr;
    QList<AccLabeledField *> m_headerFields;
    AccIssueWarehouseField m_warehouse;
    AccDateField *m_date = nullptr;
    AccValueBox *m_source = nullptr;
    QStackedWidget *m_typeStack = nullptr;
    QComboBox *m_typeSelector = nullptr;
    AccValueBox *m_typeBox = nullptr;
    AccLabeledField *m_notesField = nullptr;
    QLineEdit *m_notes = nullptr;

    QWidget *m_linesBlock = nullptr;
    AccRecordCount *m_lineCount = nullptr;
    AccIssueLinesHeading m_heading;
    AccDataTable *m_table = nullptr;
    QLabel *m_estimateNote = nullptr;
};
