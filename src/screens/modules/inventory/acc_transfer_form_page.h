#pragma once

#include "data/repositories/acc_repositories.h"
#include "screens/modules/inventory/acc_transfer_form_state.h"
#include "widgets/acc_document_form_page.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class AccBusyButton;
class AccDataTable;
class AccDateField;
class AccLabeledField;
class AccLookupField;
class AccValueBox;
class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

// The transfer form: one stock transfer between two warehouses, created or
// changed as a draft (posting is the list's business). It draws its
// AccTransferFormState on the kit's form page and lets the user edit it:
// - the top bar: back and Save at the start, "Add item" at the end;
// - the header: reference number, date, source and destination warehouses,
//   3, 2 or 1 a row by width;
// - the lines: a heading with the keyboard hint, a search over the lines,
//   the stock warning banner, and the lines table (the quantity on hand
//   in the source beside each line, exceeding lines in red) worked with the
//   keyboard (Up, Down, Enter to change, Delete to remove) and through the
//   shared line dialog;
// - the footer: line count, total quantity and notes.
// Save checks the form (its first problem told), stores the draft, tells
// "Saved", then the list (onSaved) and closes. Back stores a transfer that
// holds a line or was loaded first (a refused store keeps the form, its
// reason told) and closes a new one without lines at once. Removing a line
// asks first. While the set-up loads a spinner stands in for the form; a
// failed load shows its text with a retry. A transfer that is not a draft
// is shown view-only: fields read-only, no save, add, bins, dialog or key
// action.
//
//   AccTransferFormState::Options options;
//   options.transferId = id;                       // none for a new transfer
//   options.onSaved = [this] { reload(); };
//   options.onClose = [this] { closeForm(); };
//   auto *form = new AccTransferFormPage(repositories, std::move(options), this);
class AccTransferFormPage : public AccDocumentFormPage
{
    Q_OBJECT

public:
    static constexpr int gap = 12;
    static constexpr int innerSpace = 8;

    // Without `options.host` the page is the host. The set-up starts loading
    // at once.
    AccTransferFormPage(AccRepositories repositories, AccTransferFormState::Options options,
                        QWidget *parent = nullptr);
    ~AccTransferFormPage() override;

    AccTransferFormState *state() const { return m_state; }

    // Opens the line dialog for the line at `index` and puts its answer in
    // place.
    QCoro::Task<> editLine(int index);
    // Asks "transfers.deleteLineConfirm" with the line's name and removes the
    // line at `index` on yes. Nothing in view-only mode.
    QCoro::Task<> removeLine(int index);
    // The line dialog or a removal question is open, or its change runs.
    bool linesBusy() const;

    // ---- the parts, for tests and the host ----------------------------------------
    using AccDocumentFormPage::content;
    AccBusyButton *saveButton() const;
    AccBusyButton *addItemButton() const;
    QList<AccLabeledField *> headerFields() const { return m_headerFields; }
    AccValueBox *referenceBox() const { return m_reference; }
    AccDateField *dateField() const { return m_date; }
    AccLookupField *fromField() const { return m_from; }
    AccLookupField *toField() const { return m_to; }
    QLineEdit *lineSearchEdit() const { return m_search; }
    QAction *lineSearchClear() const { return m_searchClear; }
    QWidget *stockWarningBanner() const { return m_warningBanner; }
    QWidget *stockErrorBanner() const { return m_stockErrorBanner; }
    QPushButton *stockRetryButton() const { return m_stockRetry; }
    AccDataTable *linesTable() const { return m_lines; }
    QWidget *noLinesBox() const { return m_noLines; }
    QPushButton *noLinesAddButton() const { return m_noLinesAdd; }
    QLabel *noMatchLabel() const { return m_noMatch; }
    AccValueBox *lineCountBox() const { return m_lineCount; }
    AccValueBox *totalQtyBox() const { return m_totalQty; }
    QLineEdit *notesEdit() const { return m_notes; }

protected:
    void redraw() override;
    void relabel() override;

private:
    QList<AccFormAction> actions(std::function<void()> onSaved, std::function<void()> close);
    void buildHeader();
    void buildLinesBlock();
    void buildFooter();
    void setLineColumns(bool withNote);
    void redrawLines();
    void showText(AccTransferFormState::Text which);
    // The line at a visible row of the table; -1 when there is none.
    int lineIndexAt(int row) const;

    AccRepositories m_repositories;
    AccTransferFormState *m_state = nullptr;
    bool m_noteColumnShown = false;
    QList<int> m_visible; // the line index of each row of the table

    QWidget *m_header = nullptr;
    QList<AccLabeledField *> m_headerFields;
    AccValueBox *m_reference = nullptr;
    AccDateField *m_date = nullptr;
    AccLookupField *m_from = nullptr;
    AccLookupField *m_to = nullptr;

    QWidget *m_linesBlock = nullptr;
    QLabel *m_linesTitle = nullptr;
    QLabel *m_linesHint = nullptr;
    QLineEdit *m_search = nullptr;
    QAction *m_searchClear = nullptr;
    QWidget *m_warningBanner = nullptr;
    QLabel *m_warningText = nullptr;
    QWidget *m_stockErrorBanner = nullptr;
    QLabel *m_stockErrorText = nullptr;
    QPushButton *m_stockRetry = nullptr;
    QStackedWidget *m_linesArea = nullptr;
    AccDataTable *m_lines = nullptr;
    QWidget *m_noLines = nullptr;
    QLabel *m_noLinesText = nullptr;
    QPushButton *m_noLinesAdd = nullptr;
    QLabel *m_noMatch = nullptr;

    QWidget *m_footer = nullptr;
    QList<AccLabeledField *> m_footerFields;
    AccValueBox *m_lineCount = nullptr;
    AccValueBox *m_totalQty = nullptr;
    QLineEdit *m_notes = nullptr;
};
