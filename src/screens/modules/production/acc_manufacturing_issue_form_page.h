#pragma once

#include "data/repositories/acc_repositories.h"
#include "screens/modules/production/acc_issue_form_parts.h"
#include "screens/modules/production/acc_manufacturing_issue_form_state.h"

#include <QList>
#include <QWidget>

#include <memory>

class AccActionButtons;
class AccBusyButton;
class AccDataTable;
class AccDateField;
class AccEmptyState;
class AccFormBody;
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
// AccManufacturingIssueFormState:
// - a top bar: back, the title, Save, Post and Print; Delete draft at the end
//   once the draft is stored;
// - the header: the warehouse (a lookup while new, then read-only), the date,
//   the source of a stored draft, 3, 2 or 1 a row by width; the notes below;
// - the lines: a heading with the count, the total quantity and value,
//   Delete item for the selected line and Add line; the lines table (a tap
//   selects, a double tap edits through the shared line dialog).
// While the set-up loads a spinner stands in for the form; a failed load
// shows its text with a retry. View-only (the operations history): nothing
// can be changed, rows are not selectable, Print works.
//
//   AccManufacturingIssueFormState::Options options;
//   options.draftId = id;                           // none for a new draft
//   options.onSaved = [this] { reload(); };
//   options.onClose = [this] { closeForm(); };
//   auto *form = new AccManufacturingIssueFormPage(repositories, std::move(options), this);
class AccManufacturingIssueFormPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int gap = 12;
    static constexpr int innerSpace = 8;

    // `options.host` is set to the page. The set-up starts loading at once.
    AccManufacturingIssueFormPage(AccRepositories repositories, AccManufacturingIssueFormState::Options options,
                                  QWidget *parent = nullptr);
    ~AccManufacturingIssueFormPage() override;

    AccManufacturingIssueFormState *state() const { return m_state; }
    int headerColumns() const { return m_headerColumns; }

    // ---- the parts, for tests ------------------------------------------------------
    AccBusyButton *backButton() const { return m_back; }
    QLabel *titleLabel() const { return m_title; }
    AccBusyButton *actionButton(const QString &key) const;
    AccFormBody *body() const { return m_body; }
    AccEmptyState *errorState() const;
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

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildTopBar();
    void buildHeader();
    void buildLines();
    void relabel();
    void redraw();
    void arrange();

    AccRepositories m_repositories;
    std::unique_ptr<AccWidgetHost> m_host;
    AccManufacturingIssueFormState *m_state = nullptr;
    AccActionButtons *m_actions = nullptr;
    int m_headerColumns = 0;

    QWidget *m_topBar = nullptr;
    AccBusyButton *m_back = nullptr;
    QLabel *m_title = nullptr;
    AccFormBody *m_body = nullptr;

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
};
