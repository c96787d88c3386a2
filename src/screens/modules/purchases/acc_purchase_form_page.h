#pragma once

#include "core/acc_settled.h"
#include "data/repositories/acc_repositories.h"
#include "screens/modules/purchases/acc_purchase_form_state.h"
#include "widgets/acc_action.h"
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
class AccElidedLabel;
class AccLabeledField;
class AccNumberEdit;
class AccLookupField;
class AccValueBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;

// The purchase invoice form: one invoice entered, edited, posted and printed.
// It draws its AccPurchaseFormState (the data, the rules and the tasks) on
// the kit's form page and lets the user edit it:
// - a top bar: back, Save, Post, Print and Add item (view-only: back and
//   print); what does not fit moves into the bar's menu;
// - the header: document number, dates, warehouse, supplier, the supplier's
//   invoice number, currency and its cash account, in 4, 3, 2 or 1 columns by
//   width, then the rate and the notes;
// - the lines, a table worked with the keyboard (Up, Down, Enter to edit,
//   Delete to remove) and through the add-item dialog;
// - the footer: discount percent and value, subtotal and grand total.
//
// Save refuses with the first problem, asks before storing an invoice whose
// total is 0, stores it and closes (onSaved, then onClose). Post asks, saves
// the same way keeping the form open, posts, then closes; a refused post
// leaves the invoice stored and open. Print stores a new invoice first (it
// stays open) and prints the stored copy. Back asks before dropping an
// editable form's lines; Escape leaves the form alone (Back would drop the
// header's edits of a form without lines unasked). Save, post and print
// exclude each other, and back and Add item rest while one runs.
//
// From 600 pixels wide the header shows whole above the lines, unless the
// window is too short for eight lines below it: then it scrolls in what the
// lines leave. Narrower than 600 it scrolls within two thirds of the height
// the footer leaves. While the setup loads a spinner stands in for the form;
// a failed load shows its text with a retry.
//
// View-only (the operations history, a posted invoice): every field is
// read-only, the lines take no Enter, Delete or double click and no dialog
// opens.
//
//   AccPurchaseFormState::Options options;
//   options.initialRecord = purchase;             // none for a new invoice
//   options.onClose = [this] { closeForm(); };
//   auto *form = new AccPurchaseFormPage(repositories, std::move(options), this);
class AccPurchaseFormPage : public AccDocumentFormPage
{
    Q_OBJECT

public:
    static constexpr int narrowBelow = 600;
    static constexpr int gap = 12;
    static constexpr int innerSpace = 8;
    // The least height of a header that gives way to the lines: a row of fields.
    static constexpr int headerFloor = 72;

    // The page is the state's host unless `options.host` is given (a test's
    // script). The setup starts loading at once.
    AccPurchaseFormPage(AccRepositories repositories, AccPurchaseFormState::Options options,
                        QWidget *parent = nullptr);
    ~AccPurchaseFormPage() override;

    AccPurchaseFormState *state() const { return m_state; }

    // The columns of the header grid for a grid `width` wide (4 from 1000, 3
    // from 720, 2 from 480, else 1) and of the footer for an inner width
    // (4 from 720, 2 from 400, else 1).
    static int headerColumnsFor(int width);
    static int footerColumnsFor(int width);
    int headerColumns() const { return m_headerColumns; }
    int footerColumns() const { return m_footerColumns; }
    // Below 600 wide the header scrolls in its own area.
    bool isNarrow() const { return m_narrow; }

    // Why lines cannot be added or edited yet: the first missing choice of
    // warehouse, supplier and currency, in the current language; none when
    // all are chosen.
    std::optional<QString> addItemsBlockReason() const;
    // Opens the add-item dialog for new lines, or for the line at `editIndex`;
    // shows the block reason instead when a choice is missing.
    QCoro::Task<> openAddItem(std::optional<int> editIndex = std::nullopt);
    // Saves as Save does (the first problem told, a total of 0 asked about)
    // and, with `closeOnSuccess`, tells onSaved and onClose; whether the
    // invoice was stored. Nothing while save, post or print runs.
    QCoro::Task<bool> save(bool closeOnSuccess = true);

    // ---- the parts, for tests and the host ----------------------------------------
    AccBusyButton *saveButton() const { return actionButton(QStringLiteral("save")); }
    AccBusyButton *postButton() const { return actionButton(QStringLiteral("post")); }
    AccBusyButton *printButton() const { return actionButton(QStringLiteral("print")); }
    AccBusyButton *addItemButton() const { return actionButton(QStringLiteral("addItem")); }
    using AccDocumentFormPage::content;
    QScrollArea *headerScroll() const { return m_headerScroll; }
    // The eight header fields, the rate and the notes, and the four footer
    // fields, with their labels.
    QList<AccLabeledField *> headerFields() const { return m_headerFields; }
    AccLabeledField *rateLabeled() const { return m_rateLabeled; }
    AccLabeledField *notesLabeled() const { return m_notesLabeled; }
    QList<AccLabeledField *> footerFields() const { return m_footerFields; }
    QWidget *footer() const { return m_footer; }
    QWidget *linesBlock() const { return m_linesBlock; }
    AccValueBox *documentNoBox() const { return m_documentNo; }
    AccDateField *invoiceDateField() const { return m_invoiceDate; }
    AccDateField *dueDateField() const { return m_dueDate; }
    AccLookupField *warehouseField() const { return m_warehouse; }
    AccLookupField *supplierField() const { return m_supplier; }
    QLineEdit *supplierInvoiceNoEdit() const { return m_supplierInvoiceNo; }
    AccLookupField *currencyField() const { return m_currency; }
    AccValueBox *cashAccountBox() const { return m_cashAccount; }
    AccValueBox *rateBox() const { return m_rateBox; }
    AccNumberEdit *rateEdit() const { return m_rateEdit; }
    QLineEdit *notesEdit() const { return m_notes; }
    AccDataTable *linesTable() const { return m_lines; }
    QWidget *noLinesBox() const { return m_noLines; }
    QPushButton *noLinesAddButton() const { return m_noLinesAdd; }
    AccNumberEdit *discountPercentEdit() const { return m_discountPercent; }
    AccNumberEdit *discountValueEdit() const { return m_discountValue; }
    AccValueBox *subtotalBox() const { return m_subtotal; }
    AccValueBox *grandTotalBox() const { return m_grandTotal; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void redraw() override;
    void relabel() override;

private:
    QList<AccFormAction> actions();
    // Save's action: refused with the first problem, then storeFirst();
    // `then` hears whether the invoice was stored.
    AccAction<> saveAction(std::function<void(bool stored)> then);
    // The question before an invoice whose total is 0 is stored.
    AccActionQuestion zeroTotalQuestion() const;
    // Save's steps, also inside post and print: the first problem fails
    // with its text, a total of 0 is asked about (no: false, nothing sent),
    // then the invoice is stored.
    QCoro::Task<bool> storeFirst();
    // Post's task: stores, then posts; whether it posted.
    QCoro::Task<bool> saveThenPost();
    // Print's task: a new invoice is stored first.
    QCoro::Task<> printInvoice();
    // A write of save, post or print whose answer was lost, settled
    // (AccPurchaseFormState::settleLost): the whole press found done goes on
    // to `then` (stored: true), a store found inside post or print leaves the
    // form open as that invoice.
    QCoro::Task<AccSettled> settleLost(std::function<void(bool stored)> then, bool posting);
    // Tells onSaved (when given), then onClose.
    void savedAndClose();
    void buildInvoiceFields();
    void buildLinesBlock();
    void buildFooter();
    void redrawTopBar();
    void redrawFields();
    void redrawLines();
    void showText(AccPurchaseFormState::Text which);
    void arrange();
    // The height the lines (eight rows), the divider and the footer need
    // below the header at `formWidth`.
    int belowHeader(int formWidth) const;
    void applyAddedLine(const AccPurchaseLineDraft &line, std::optional<int> editIndex);
    void selectLine(std::optional<int> index);
    void scrollToSelectedLine();
    void removeLine(int index);
    void startAddItem(std::optional<int> editIndex);
    QString lineItemName(const AccPurchaseLineDraft &line) const;
    void bindText(QLineEdit *edit, AccPurchaseFormState::Text which);

    AccRepositories m_repositories;
    AccPurchaseFormState *m_state = nullptr;
    std::function<void()> m_saved;
    std::function<void()> m_close;
    bool m_firstShown = false;
    bool m_narrow = false;
    int m_headerColumns = 0;
    int m_footerColumns = 0;
    bool m_dialogOpen = false;
    // A text of the state is being shown in its field.
    bool m_showingText = false;

    QWidget *m_content = nullptr;
    QScrollArea *m_headerScroll = nullptr;
    QWidget *m_header = nullptr;
    QWidget *m_grid = nullptr;
    QWidget *m_rateRow = nullptr;
    QList<AccLabeledField *> m_headerFields;
    AccLabeledField *m_rateLabeled = nullptr;
    AccLabeledField *m_notesLabeled = nullptr;
    AccValueBox *m_documentNo = nullptr;
    AccDateField *m_invoiceDate = nullptr;
    AccDateField *m_dueDate = nullptr;
    AccLookupField *m_warehouse = nullptr;
    AccLookupField *m_supplier = nullptr;
    QLineEdit *m_supplierInvoiceNo = nullptr;
    AccLookupField *m_currency = nullptr;
    AccValueBox *m_cashAccount = nullptr;
    QWidget *m_rateField = nullptr;
    AccValueBox *m_rateBox = nullptr;
    AccNumberEdit *m_rateEdit = nullptr;
    QLineEdit *m_notes = nullptr;
    QWidget *m_divider = nullptr;

    QWidget *m_linesBlock = nullptr;
    QLabel *m_linesTitle = nullptr;
    AccElidedLabel *m_linesHint = nullptr;
    QStackedWidget *m_linesArea = nullptr;
    AccDataTable *m_lines = nullptr;
    QWidget *m_noLines = nullptr;
    QLabel *m_noLinesText = nullptr;
    QPushButton *m_noLinesAdd = nullptr;

    QWidget *m_footer = nullptr;
    QList<AccLabeledField *> m_footerFields;
    AccNumberEdit *m_discountPercent = nullptr;
    AccNumberEdit *m_discountValue = nullptr;
    AccValueBox *m_subtotal = nullptr;
    AccValueBox *m_grandTotal = nullptr;
};
