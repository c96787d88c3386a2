#pragma once

#include "data/repositories/acc_repositories.h"
#include "screens/modules/production/acc_issue_form_parts.h"
#include "screens/modules/production/acc_waste_issue_form_state.h"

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
class AccValueBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QStackedWidget;

// The waste issue form: one draft of stock written off a warehouse, created
// or changed, exported or printed (posting and deleting are the list's). It
// draws its AccWasteIssueFormState:
// - a top bar: back, the title, Print and Export Excel while the form holds
//   lines, Save unless view-only;
// - the header: the date, the warehouse, the waste type and the notes,
//   wrapping by width;
// - the lines: a heading with the total quantity and value, Delete item for
//   the selected line and Add line; the lines table (a tap selects, a double
//   tap or the row's pencil edits through the shared line dialog, the row's
//   bin removes the line).
// Back and Escape leave through the state (a draft with lines is saved
// first). While the set-up loads a spinner stands in for the form; a failed
// load shows its text with a retry. View-only (the operations history): the
// fields take no input; Back, Print and Export work.
//
//   AccWasteIssueFormState::Options options;
//   options.draftId = id;                           // none for a new draft
//   options.onClose = [this] { closeForm(); };
//   auto *form = new AccWasteIssueFormPage(repositories, std::move(options), this);
class AccWasteIssueFormPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int gap = 12;
    static constexpr int innerSpace = 8;

    // `options.host` is set to the page. The set-up starts loading at once.
    AccWasteIssueFormPage(AccRepositories repositories, AccWasteIssueFormState::Options options,
                          QWidget *parent = nullptr);
    ~AccWasteIssueFormPage() override;

    AccWasteIssueFormState *state() const { return m_state; }

    // ---- the parts, for tests ------------------------------------------------------
    AccBusyButton *backButton() const { return m_back; }
    QLabel *titleLabel() const { return m_title; }
    // "print", "export", "save".
    AccBusyButton *actionButton(const QString &key) const;
    AccFormBody *body() const { return m_body; }
    AccEmptyState *errorState() const;
    AccDateField *dateField() const { return m_date; }
    AccLookupField *warehouseField() const { return m_warehouse.lookup; }
    AccValueBox *warehouseBox() const { return m_warehouse.box; }
    QComboBox *typeSelector() const { return m_typeSelector; }
    AccValueBox *typeBox() const { return m_typeBox; }
    QLineEdit *notesEdit() const { return m_notes; }
    const AccIssueLinesHeading &linesHeading() const { return m_heading; }
    AccDataTable *linesTable() const { return m_table; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildTopBar();
    void buildHeader();
    void buildLines();
    void relabel();
    void redraw();

    AccRepositories m_repositories;
    std::unique_ptr<AccWidgetHost> m_host;
    AccWasteIssueFormState *m_state = nullptr;
    AccActionButtons *m_actions = nullptr;

    QWidget *m_topBar = nullptr;
    AccBusyButton *m_back = nullptr;
    QLabel *m_title = nullptr;
    AccFormBody *m_body = nullptr;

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
