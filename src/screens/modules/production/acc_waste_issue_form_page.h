#pragma once

#include "data/repositories/acc_repositories.h"
#include "screens/modules/production/acc_issue_form_parts.h"
#include "screens/modules/production/acc_waste_issue_form_state.h"
#include "widgets/acc_document_form_page.h"

#include <QList>
#include <QWidget>

#include <functional>

class AccDataTable;
class AccDateField;
class AccLabeledField;
class AccLookupField;
class AccValueBox;
class QComboBox;
class QLineEdit;
class QStackedWidget;

// The waste issue form: one draft of stock written off a warehouse, created
// or changed, exported or printed (posting and deleting are the list's). It
// draws its AccWasteIssueFormState on the kit's form page:
// - the top bar: back, the title, Print and Export Excel while the form holds
//   lines, Save unless view-only;
// - the header: the date, the warehouse, the waste type and the notes,
//   wrapping by width;
// - the lines: a heading with the total quantity and value, Delete item for
//   the selected line and Add line; the lines table (a tap selects, a double
//   tap, Enter or the row's pencil edits through the shared line dialog, the
//   row's bin or Delete removes the line, Up and Down walk the lines).
// Save checks the form (its first problem told), stores the draft, tells
// "Saved" and closes. Back and Escape store a changed draft first; when that
// is refused the discard question decides. View-only (the operations
// history): the fields take no input; Back, Print and Export work.
//
//   AccWasteIssueFormState::Options options;
//   options.draftId = id;                           // none for a new draft
//   options.onClose = [this] { closeForm(); };
//   auto *form = new AccWasteIssueFormPage(repositories, std::move(options), this);
class AccWasteIssueFormPage : public AccDocumentFormPage
{
    Q_OBJECT

public:
    static constexpr int gap = 12;
    static constexpr int innerSpace = 8;

    // Without `options.host` the page is the host. The set-up starts loading
    // at once.
    AccWasteIssueFormPage(AccRepositories repositories, AccWasteIssueFormState::Options options,
                          QWidget *parent = nullptr);
    ~AccWasteIssueFormPage() override;

    AccWasteIssueFormState *state() const { return m_state; }

    // ---- the parts, for tests ------------------------------------------------------
    AccDateField *dateField() const { return m_date; }
    AccLookupField *warehouseField() const { return m_warehouse.lookup; }
    AccValueBox *warehouseBox() const { return m_warehouse.box; }
    QComboBox *typeSelector() const { return m_typeSelector; }
    AccValueBox *typeBox() const { return m_typeBox; }
    QLineEdit *notesEdit() const { return m_notes; }
    const AccIssueLinesHeading &linesHeading() const { return m_heading; }
    AccDataTable *linesTable() const { return m_table; }

protected:
    void redraw() override;
    void relabel() override;

private:
    QList<AccFormAction> actions(std::function<void()> close);
    void buildHeader();
    void buildLines();

    AccRepositories m_repositories;
    AccWasteIssueFormState *m_state = nullptr;

    QWidget *m_header = nullptr;
    QList<AccLabeledField *> m_headerFields;
    AccDateField *m_date = nullptr;
    AccIssueWarehouseField m_warehouse;
    QStackedWidget *m_typeStack = nullptr;
    QComboBox *m_typeSelector = nullptr;
    AccValueBox *m_typeBox = nullptr;
    QLineEdit *m_notes = nullptr;

    QWidget *m_linesBlock = nullptr;
    AccIssueLinesHeading m_heading;
    AccDataTable *m_table = nullptr;
};
