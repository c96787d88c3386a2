#pragma once

#include "core/acc_settled.h"
#include "data/repositories/acc_repositories.h"
#include "screens/modules/inventory/acc_stock_count_form_state.h"
#include "widgets/acc_document_form_page.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

class AccBusyButton;
class AccDataTable;
class AccDateField;
class AccElidedLabel;
class AccLabeledField;
class AccLookupField;
class AccValueBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;

// The stock count form: one count entered or shown. It draws its
// AccStockCountFormState on the kit's form page:
// - a top bar: back, Save, Send shortage to manufacturing (while lines are
//   short; "Shortage sent" once sent), Print (a stored count) and, at the
//   end, Add item;
// - the header: reference, date, type and warehouse, 3, 2 or 1 a row by
//   width;
// - the lines: a search over code and name, a warning while a line counts
//   more than the books hold, and a table worked with the keyboard (Up, Down,
//   Enter to edit, Delete to remove) and through the add-line dialog;
// - the footer: line count, total variance and the three values, then the
//   notes.
// Save refuses with the first problem, stores ("Saved"), then onSaved and
// onClose. The shortage hand-over asks with the count of short lines, then
// opens the draft the service made. Back (and Escape) closes a view-only or
// an empty new count at once and otherwise saves, closing only once saved.
// While the setup or a stored count loads a spinner stands in for the form;
// a failure shows its text with a retry. View-only (the operations history,
// a posted count): nothing can be typed, chosen, added, edited or removed,
// and the lines take no keys or clicks; a posted count keeps Print and the
// hand-over.
//
//   AccStockCountFormState::Options options;
//   options.countId = row.id();                    // none for a new count
//   options.onClose = [this] { closeForm(); };
//   auto *form = new AccStockCountFormPage(repositories, std::move(options), this);
class AccStockCountFormPage : public AccDocumentFormPage
{
    Q_OBJECT

public:
    static constexpr int gap = 12;
    static constexpr int innerSpace = 8;

    // One row of the lines table: a visible line and its position in the
    // count's lines.
    struct VisibleLine
    {
        int position = 0;
        AccStockCountLineDraft line;
    };

    // Without `options.host` the page is the host. The setup starts loading
    // at once.
    AccStockCountFormPage(AccRepositories repositories, AccStockCountFormState::Options options,
                          QWidget *parent = nullptr);
    ~AccStockCountFormPage() override;

    AccStockCountFormState *state() const { return m_state; }

    // The columns of the header for a `width` wide (3 from 720, 2 from 480, else 1).
    static int headerColumnsFor(int width);
    int headerColumns() const { return m_headerColumns; }
    // The totals of the footer a row for a width (5 from 600, 3 from 400, else 2).
    static int footerColumnsFor(int width);
    int footerColumns() const { return m_footerColumns; }

    // Opens the add-line dialog for a new line, or for the line at
    // `editIndex` (a position in the count's lines), and places, merges or
    // drops what it returns.
    QCoro::Task<> openAddLine(std::optional<int> editIndex = std::nullopt);
    // Asks, then removes the line at `index`.
    void confirmRemoveLine(int index);
    // The keys of the lines: returns whether `event` was handled.
    bool onLinesKey(QKeyEvent *event);

    // ---- the parts, for tests and the host ----------------------------------------
    AccBusyButton *saveButton() const { return actionButton(QStringLiteral("save")); }
    AccBusyButton *shortageButton() const { return actionButton(QStringLiteral("shortage")); }
    AccBusyButton *printButton() const { return actionButton(QStringLiteral("print")); }
    AccBusyButton *addItemButton() const { return actionButton(QStringLiteral("addItem")); }
    using AccDocumentFormPage::content;
    QList<AccLabeledField *> headerFields() const { return m_headerFields; }
    AccValueBox *referenceBox() const { return m_reference; }
    AccDateField *dateField() const { return m_date; }
    AccValueBox *typeBox() const { return m_typeValue; }
    QComboBox *typeSelector() const { return m_typeSelector; }
    AccLookupField *warehouseField() const { return m_warehouse; }
    QLineEdit *lineSearchEdit() const { return m_search; }
    QWidget *lineSearchField() const { return m_searchField; }
    QToolButton *lineSearchClear() const { return m_searchClear; }
    QWidget *varianceBanner() const { return m_banner; }
    AccDataTable *linesTable() const { return m_table; }
    QWidget *noLinesBox() const { return m_noLines; }
    QPushButton *noLinesAddButton() const { return m_noLinesAdd; }
    QLabel *noMatchLabel() const { return m_noMatch; }
    QList<AccLabeledField *> footerFields() const { return m_footerFields; }
    QList<AccValueBox *> footerValues() const { return m_footerValues; }
    QLineEdit *notesEdit() const { return m_notes; }

protected:
    void redraw() override;
    void relabel() override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<AccFormAction> actions(std::function<void()> close, std::function<void()> saved,
                                 std::function<void(qint64)> openIssue);
    // A hand-over whose answer was lost: found made, its draft opens.
    QCoro::Task<AccSettled> settleShortage(std::function<void(qint64)> openIssue);
    // Places what the add-line dialog returned, or asks first when its item is
    // on another line already and adds the quantities on a yes.
    void placeOrMerge(const AccStockCountLineDraft &line, std::optional<int> editIndex);
    void buildHeader();
    void buildLinesBlock();
    void buildFooter();
    void redrawTopBar();
    void redrawHeader();
    void redrawLines();
    void redrawFooter();
    void arrange();
    void setLineColumns(bool withNote, bool withActions);
    void startAddLine(std::optional<int> editIndex);
    void startRemoveLine(int index);
    void selectLine(int position);
    void scrollToSelectedLine();
    std::optional<int> positionOfRow(int row) const;

    AccRepositories m_repositories;
    AccStockCountFormState *m_state = nullptr;
    int m_headerColumns = 0;
    int m_footerColumns = 0;
    bool m_dialogOpen = false;
    // The columns shown: with the note column, with the actions column.
    std::optional<std::pair<bool, bool>> m_columnSet;
    QList<VisibleLine> m_rows;

    QWidget *m_header = nullptr;
    QList<AccLabeledField *> m_headerFields;
    AccValueBox *m_reference = nullptr;
    AccDateField *m_date = nullptr;
    QStackedWidget *m_typeStack = nullptr;
    AccValueBox *m_typeValue = nullptr;
    QComboBox *m_typeSelector = nullptr;
    AccLookupField *m_warehouse = nullptr;

    QWidget *m_linesBlock = nullptr;
    QLabel *m_linesTitle = nullptr;
    AccElidedLabel *m_linesHint = nullptr;
    QWidget *m_searchField = nullptr;
    QLineEdit *m_search = nullptr;
    QToolButton *m_searchClear = nullptr;
    QWidget *m_banner = nullptr;
    QLabel *m_bannerText = nullptr;
    QStackedWidget *m_linesArea = nullptr;
    AccDataTable *m_table = nullptr;
    QWidget *m_noLines = nullptr;
    QLabel *m_noLinesText = nullptr;
    QPushButton *m_noLinesAdd = nullptr;
    QLabel *m_noMatch = nullptr;

    QWidget *m_footer = nullptr;
    QWidget *m_totals = nullptr;
    QList<AccLabeledField *> m_footerFields;
    QList<AccValueBox *> m_footerValues;
    AccLabeledField *m_notesLabeled = nullptr;
    QLineEdit *m_notes = nullptr;
};
