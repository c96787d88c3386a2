/*
 * Draws the manufacturing issue form and turns what the user does into calls on its state object,
 * which holds the draft. Fields, table and buttons change the state; its changed signal is
 * connected to refresh, and redraw copies the state back into the widgets. The constructor needs
 * its order: the state first, since the builders read it, then the header and the lines, then
 * setUpForm, which takes the finished widgets and the actions. Posting goes through saveThenPost,
 * so that the stored draft holds the form's latest contents before it is posted.
 */
#include "screens/modules/production/acc_manufacturing_issue_form_page.h"

#include "data/repositories/acc_written_record.h"
#include "l10n/acc_l10n.h"
#include "theme/acc_colors.h"
#include "theme/acc_icons.h"
#include "theme/acc_text.h"
#include "theme/acc_theme.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_action.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_date_field.h"
#include "widgets/acc_form_kit.h"
#include "widgets/acc_form_lines.h"
#include "widgets/acc_labeled_field.h"
#include "widgets/acc_lookup_field.h"
#include "widgets/acc_record_count.h"
#include "widgets/acc_table_cell.h"
#include "widgets/acc_table_column.h"
#include "widgets/acc_value_box.h"
#include "widgets/acc_wrap_layout.h"

#include <QCoroTask>
#include <QLabel>
#include <QPointer>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <utility>

using Line = AccManufacturingIssueLineDraft;

namespace {

// A missing quantity shows a dash while a real 0 is written as a quantity, so a line counted at 0
// can be told from one without a count.
QString optionalQtyText(std::optional<double> qty)
{
    return qty ? accIssueQtyText(*qty) : accDash;
}

// A value in dinars; "—" unless above 0; marked when the form estimated it.
QString valueText(double value, bool estimated)
{
    return value > 0 ? accIssueMoneyText(value, estimated) : accDash;
}

} // namespace

// ---- building --------------------------------------------------------------------------

AccManufacturingIssueFormPage::AccManufacturingIssueFormPage(AccRepositories repositories,
                                                             AccManufacturingIssueFormState::Options options,
                                                             QWidget *parent)
    : AccDocumentFormPage(QStringLiteral("ManufacturingIssue"), options.host, parent),
      m_repositories(std::move(repositories))
{
    // Both callbacks are taken out of the options before these move into the state, which
    // therefore holds empty ones: the page's actions and its close handler are what call them, so
    // neither runs twice.
    const std::function<void()> close = std::exchange(options.onClose, {});
    const std::function<void()> saved = std::exchange(options.onSaved, {});
    // The state uses the page's host, so its messages, the line dialog and the print job go
    // through the same host as the page's own messages.
    options.host = host();
    m_state = new AccManufacturingIssueFormState(m_repositories, std::move(options), this);

    // The widgets must exist before setUpForm: it is handed m_table, m_headerFields, m_header and
    // m_linesBlock by value, and a null pointer or an empty list would be passed if the builders
    // ran later.
    buildHeader();
    buildLines();
    connect(m_state, &AccManufacturingIssueFormState::changed, this, &AccManufacturingIssueFormPage::refresh);
    // The callbacks capture this pointer rather than the page. The state is created with the page
    // as its parent, so it lives until the page is destroyed.
    AccManufacturingIssueFormState *state = m_state;
    // Back and Escape store nothing: with changes they ask before dropping
    // them.
    setUpForm({.load = [state] { state->loadSetup(); },
               .loading = [state] { return state->loading(); },
               .errorText = [state] { return state->errorText(); },
               .viewOnly = [state] { return state->viewOnly(); },
               .hasChanges = [state] { return state->hasChanges(); },
               .close = close,
               .backTipKey = QStringLiteral("manufacturingIssue.backToList"),
               .lines = accIssueFormLines(state, m_table, [state](int index) { state->openAddLine(index); },
                                          [state](int) { state->deleteSelectedLine(); }),
               .headerGrid = {.fields = m_headerFields, .margin = innerSpace, .gap = gap}},
              actions(close, saved), m_header, m_linesBlock, nullptr);
}

AccManufacturingIssueFormPage::~AccManufacturingIssueFormPage() = default;

// Describes save, post, print and delete for the form's action bar. Nothing runs here: each action
// carries callbacks that ask the state when they are called, so one list serves a new draft, a
// stored one and the change from the first to the second.
QList<AccFormAction> AccManufacturingIssueFormPage::actions(std::function<void()> close, std::function<void()> saved)
{
    AccManufacturingIssueFormState *state = m_state;
    const QString draft = QStringLiteral("draft");
    // Reads the id at each call instead of once: a new draft has none until its first save is
    // answered, and from then on delete can appear.
    const auto stored = [state] { return state->draftId().has_value(); };
    AccAction<> save{.key = QStringLiteral("save"), .labelKey = QStringLiteral("common.save"), .glyph = AccIcons::save,
                     .kind = AccButtonKind::filled, .objectName = QStringLiteral("manufacturingIssueSave"),
                     .group = draft};
    // The same checks run again inside save(), which throws on a problem; asking here lets the
    // action be refused before anything is sent.
    save.refuse = [state] { return state->saveProblem(); };
    save.task = [state] { return state->save(); };
    save.settle = [state] { return accSettled(state->settleLost()); };
    save.doneKey = QStringLiteral("common.saved");

    // Posting stores the draft first: its checks and "Saved" come after the question.
    AccAction<> post{.key = QStringLiteral("post"), .labelKey = QStringLiteral("manufacturingIssue.post"),
                     .glyph = AccIcons::publish, .kind = AccButtonKind::filled,
                     .objectName = QStringLiteral("manufacturingIssuePost"), .group = draft};
    post.question.titleKey = QStringLiteral("manufacturingIssue.postConfirmTitle");
    post.question.textKey = QStringLiteral("manufacturingIssue.postConfirmMessage");
    post.question.confirmKey = QStringLiteral("manufacturingIssue.post");
    // Unlike save, this action has no refuse callback. A missing warehouse, for example, surfaces
    // as the exception that save() throws inside saveThenPost.
    post.answer = [this] { return saveThenPost(); };
    post.settle = [state] { return settlePost(state); };
    post.then = [saved, close] {
        // Copies: either may destroy the page.
        if (saved)
            saved();
        // Closing comes after the saved callback, so that whoever opened the form hears of the
        // post first. Both may be empty, hence the tests.
        if (close)
            close();
    };

    AccAction<> print{.key = QStringLiteral("print"), .labelKey = QStringLiteral("manufacturingIssue.print"),
                      .glyph = AccIcons::print, .objectName = QStringLiteral("manufacturingIssuePrint"),
                      .group = draft};
    // Print is not marked as an edit below, unlike the other three, since it changes neither the
    // form nor the stored draft.
    print.task = [state] { return state->print(); };

    AccAction<> remove{.key = QStringLiteral("delete"), .labelKey = QStringLiteral("manufacturingIssue.deleteDraft"),
                       .glyph = AccIcons::deleteBin, .objectName = QStringLiteral("manufacturingIssueDelete"),
                       .group = draft};
    remove.enabled = stored;
    remove.question.titleKey = QStringLiteral("manufacturingIssue.deleteConfirmTitle");
    remove.question.textKey = QStringLiteral("manufacturingIssue.deleteConfirmMessage");
    remove.question.confirmKey = QStringLiteral("common.delete");
    remove.question.destructive = true;
    remove.task = [state] { return state->deleteDraft(); };
    remove.settle = [state] { return accSettled(state->settleDelete()); };
    remove.doneKey = QStringLiteral("manufacturingIssue.deleted");
    // Deleting runs only the close callback, not the saved one that a post also calls.
    remove.then = close;

    QList<AccFormAction> actions;
    actions.append({.action = std::move(save), .edits = true});
    actions.append({.action = std::move(post), .edits = true});
    actions.append({.action = std::move(print)});
    actions.append({.action = std::move(remove), .shown = stored, .edits = true, .trailing = true});
    return actions;
}

// Stores the form's contents, then posts the stored draft and returns the text to tell. If save()
// throws, the exception leaves at the co_await, so "Saved" is not told and nothing is posted.
QCoro::Task<QString> AccManufacturingIssueFormPage::saveThenPost()
{
    // The page can be destroyed while the service answers. The guarded pointer turns null then,
    // and neither m_state nor host() may be used after that: the draft stays saved but unposted,
    // and an empty text is returned.
    const QPointer<AccManufacturingIssueFormPage> self(this);
    QCoro::Task<> saving = m_state->save();
    co_await std::move(saving);
    if (!self)
        co_return QString();
    host()->tell(accT(QStringLiteral("common.saved")));
    // Must follow the completed save: for a new draft, post() finds its id only because save()
    // took it from the service's answer.
    QCoro::Task<QString> posting = m_state->post();
    co_return co_await std::move(posting);
}

// Finds out what became of a post action whose answer was lost. It is given the state instead of
// reading it from a page, and it does not use the state after the wait.
QCoro::Task<AccSettled> AccManufacturingIssueFormPage::settlePost(AccManufacturingIssueFormState *state)
{
    // The draft is stored before it is posted: a store found stored leaves the post to do.
    const bool posting = state->lastSent() == AccIssueSent::post;
    // settleLost works from the last request sent, which may be the save or the post. The kind was
    // read above, before the wait, so a later request cannot change which of the two is judged
    // here.
    QCoro::Task<AccWrittenRecord> settling = state->settleLost();
    AccWrittenRecord found = co_await std::move(settling);
    // Finding the save stored does not finish the action, because the post was not sent yet.
    // Finding the post stored does, and only then is the success text of posting used.
    found.settled.finished = posting;
    if (posting && found.settled.outcome == AccSettled::Outcome::stored)
        found.settled.textKey = QStringLiteral("manufacturingIssue.postSuccess");
    co_return found.settled;
}

// Creates the header once: warehouse, date and source in a wrapping row, with the notes below at
// full width. Labels are left to relabel, and later values to redraw.
void AccManufacturingIssueFormPage::buildHeader()
{
    m_header = new QWidget(content());
    m_header->setObjectName(QStringLiteral("accManufacturingIssueFormHeader"));
    auto *column = new QVBoxLayout(m_header);
    column->setContentsMargins(innerSpace, innerSpace, innerSpace, innerSpace);
    column->setSpacing(gap);
    auto *fields = new QWidget(m_header);
    auto *grid = new AccWrapLayout(gap, gap, fields);
    // The surrounding column already has the inner margin; a second one here would set these
    // fields further in than the notes.
    grid->setContentsMargins(0, 0, 0, 0);

    // The warehouse: a lookup while the draft is new, read-only once stored.
    m_warehouse = accIssueWarehouseField(
        this, [this](const std::optional<AccJsonObject> &row) { m_state->setWarehouse(row); },
        [this] { return m_state->warehouses(); }, [this] { return m_state->viewOnly(); });

    // The starting text is set before the signal is connected, so filling the field is not
    // reported to the state as the user's input.
    m_date = AccFormKit::dateField(m_state->dateText());
    connect(m_date->edit(), &QLineEdit::textChanged, m_state, &AccManufacturingIssueFormState::setDateText);
    m_source = AccFormKit::readOnlyValueBox(accDash);
    // This order is relied on elsewhere: relabel matches its keys to these fields by position, and
    // redraw hides the source field as number 2.
    m_headerFields = accAddLabeledFields(grid, {m_warehouse.stack, m_date, m_source});
    column->addWidget(fields);

    m_notes = AccFormKit::inlineTextField();
    m_notes->setObjectName(QStringLiteral("accManufacturingIssueNotes"));
    connect(m_notes, &QLineEdit::textChanged, m_state, &AccManufacturingIssueFormState::setNotesText);
    m_notesField = AccFormKit::labeledField(QString(), m_notes);
    column->addWidget(m_notesField);
}

// Creates the block of lines: heading with buttons, table and note on estimates. The buttons and
// the table call the state directly; the rows come from redraw.
void AccManufacturingIssueFormPage::buildLines()
{
    m_linesBlock = new QWidget(content());
    m_linesBlock->setObjectName(QStringLiteral("accManufacturingIssueFormLines"));
    auto *block = new QVBoxLayout(m_linesBlock);
    block->setContentsMargins(innerSpace, innerSpace, innerSpace, innerSpace);
    block->setSpacing(8);

    // The heading: the count, the totals and the line buttons beside the title.
    m_lineCount = new AccRecordCount(m_linesBlock);
    m_heading = accIssueLinesHeading(QStringLiteral("accManufacturingIssue"), {m_lineCount}, AccButtonKind::outlined,
                                     m_linesBlock);
    connect(m_heading.deleteLine, &QPushButton::clicked, this, [this] { m_state->deleteSelectedLine(); });
    connect(m_heading.addLine, &QPushButton::clicked, this, [this] { m_state->openAddLine(); });
    block->addWidget(m_heading.widget);

    m_table = new AccDataTable(m_linesBlock);
    m_table->setObjectName(QStringLiteral("accManufacturingIssueLinesTable"));
    accSetUpLinesTable(m_table, this);
    // The focus moves to the table after the press, so that the next keys go to the lines and not
    // to a field edited before.
    connect(m_table, &AccDataTable::rowPressed, this, [this](int row) {
        m_state->tapLine(row);
        m_table->setFocus();
    });
    // A double tap edits its row. The row is selected explicitly first, whatever the presses
    // before it did to the selection; a view-only form ignores it.
    connect(m_table, &AccDataTable::rowDoubleTapped, this, [this](int row) {
        if (m_state->viewOnly())
            return;
        m_state->setSelectedLineIndex(row);
        m_state->openAddLine(row);
    });
    // Each cell is computed from its line alone, apart from the row number, which counts from 0
    // and is shown from 1: row 0 reads "1".
    m_table->setColumns(QList<AccTableColumn<Line>>{
        {.labelKey = QStringLiteral("common.rowNum"), .align = AccAlign::center, .width = 36, .minWidth = 40,
         .resizable = false,
         .cell = [](int row, const Line &) { return accIssueLineCell(QString::number(row + 1), 700); }},
        {.labelKey = QStringLiteral("movements.colItemCode"), .width = 72,
         .cell = [](int, const Line &line) { return accIssueLineCell(line.sku(), 700); }},
        {.labelKey = QStringLiteral("movements.colItemName"), .width = 140,
         .cell = [](int, const Line &line) { return accIssueLineCell(line.name()); }},
        {.labelKey = QStringLiteral("stockCounts.colSystemQty"), .align = AccAlign::end, .width = 72,
         .cell = [](int, const Line &line) { return accIssueLineCell(optionalQtyText(line.systemQty())); }},
        {.labelKey = QStringLiteral("stockCounts.colCountedQty"), .align = AccAlign::end, .width = 72,
         .cell = [](int, const Line &line) { return accIssueLineCell(optionalQtyText(line.countedQty())); }},
        {.labelKey = QStringLiteral("movements.colQty"), .align = AccAlign::end, .width = 72,
         .cell = [](int, const Line &line) { return accIssueLineCell(accIssueQtyText(line.qty()), 800); }},
        {.labelKey = QStringLiteral("stockCounts.colAvgMonthPrice"), .align = AccAlign::end, .width = 80,
         .cell = [](int, const Line &line) {
             // The mark stands inside the left-to-right isolation together with the amount, so
             // that in a right-to-left language it stays in front of the figure. Muted colour is
             // the second sign of an estimate.
             const QString mark = line.valuationEstimated() ? QStringLiteral("\u2248 ") : QString();
             return accIssueLineCell(line.hasValuation()
                                         ? accLtrIsolated(mark + accFormatWholeAmount(*line.unitValuation()))
                                         : accDash,
                                     600, line.valuationEstimated() ? AccColors::mutedText : AccColors::text);
         }},
        {.labelKey = QStringLiteral("manufacturingIssue.colLineValue"), .align = AccAlign::end, .width = 96,
         .cell = [](int, const Line &line) {
             return accIssueLineCell(valueText(line.lineValue(), line.valuationEstimated()), 800);
         }},
    });
    // The stretch of 1 gives the table the spare height, while the heading and the note keep their
    // own.
    block->addWidget(m_table, 1);
    // What the mark before an estimated figure means; shown while there is one.
    m_estimateNote = new QLabel(m_linesBlock);
    m_estimateNote->setObjectName(QStringLiteral("accManufacturingIssueEstimateNote"));
    m_estimateNote->setTextFormat(Qt::PlainText);
    m_estimateNote->setWordWrap(true);
    AccTextStyle{11, 600, AccColors::mutedText, 0}.applyTo(m_estimateNote);
    block->addWidget(m_estimateNote);
}

// Sets each text that depends on the language, so it can run again without rebuilding widgets. The
// title is not here, because it also depends on the draft and is set in redraw.
void AccManufacturingIssueFormPage::relabel()
{
    // The keys follow the order in which buildHeader added the fields. A field added there needs a
    // key here at the same position, or the loop reads past the end of this list.
    const QStringList headerKeys = {QStringLiteral("movements.fieldWarehouse"), QStringLiteral("movements.fieldDate"),
                                    QStringLiteral("manufacturingIssue.fieldSource")};
    for (int i = 0; i < m_headerFields.size(); ++i)
        m_headerFields[i]->setLabel(accT(headerKeys[i]));
    m_warehouse.lookup->setHint(accT(QStringLiteral("purchases.warehouseLookupHint")));
    m_date->edit()->setPlaceholderText(QStringLiteral("YYYY-MM-DD"));
    m_notesField->setLabel(accT(QStringLiteral("movements.fieldNotes")));
    m_heading.relabel(QStringLiteral("manufacturingIssue.linesSection"));
    m_table->setEmptyText(accT(QStringLiteral("manufacturingIssue.noLines")));
    m_estimateNote->setText(accT(QStringLiteral("manufacturingIssue.estimateNote")));
}

// ---- drawing the state -------------------------------------------------------------------

void AccManufacturingIssueFormPage::redraw()
{
    // Copies the whole state into the widgets and changes nothing in the state on purpose, so it
    // may run after any change, however small.
    const AccManufacturingIssueFormState *state = m_state;
    const bool viewOnly = state->viewOnly();
    const bool busy = this->busy();
    const bool stored = state->draftId().has_value();

    // View-only wins over the rest. Otherwise the id decides: a new draft becomes "editDraft" as
    // soon as a save has given it one.
    titleLabel()->setText(accT(viewOnly       ? QStringLiteral("manufacturingIssue.title")
                               : !stored      ? QStringLiteral("manufacturingIssue.newDraft")
                                              : QStringLiteral("manufacturingIssue.editDraft")));

    // The header.
    const bool lookup = !viewOnly && !stored;
    // The warehouse can be chosen only while the draft is new and editable; afterwards its text is
    // shown, as setWarehouse would ignore a choice anyway.
    m_warehouse.show(!lookup, state->warehouses(), state->selectedWarehouse(), state->warehouseText());
    // Set only when different: setText moves the cursor to the end, which would disturb typing in
    // the middle of the date, since each keystroke can lead back here.
    if (m_date->edit()->text() != state->dateText())
        m_date->edit()->setText(state->dateText());
    accSetFieldViewOnly(m_date, viewOnly || busy);
    m_headerFields.at(2)->setVisible(stored);
    m_source->setText(state->sourceText());
    if (m_notes->text() != state->notesText())
        m_notes->setText(state->notesText());
    // While an action runs the notes are read-only but can keep the focus, so the user may go on
    // afterwards; a view-only form gives them no focus at all.
    m_notes->setReadOnly(viewOnly || busy);
    m_notes->setFocusPolicy(viewOnly ? Qt::NoFocus : Qt::StrongFocus);

    // The lines.
    const QList<Line> &lines = state->lines();
    m_lineCount->setCount(lines.size());
    m_heading.showTotals(QStringLiteral("manufacturingIssue.totalQty"), state->totalQty(),
                         QStringLiteral("manufacturingIssue.totalValue"), state->totalValue(),
                         state->valueEstimated());
    m_estimateNote->setVisible(state->valueEstimated());
    m_heading.deleteLine->setVisible(!viewOnly && state->selectedLineIndex().has_value());
    m_heading.deleteLine->setEnabled(!busy);
    m_heading.addLine->setVisible(!viewOnly);
    // Also off while a line is being added, which covers both the open dialog and the reading of
    // the new line's valuation.
    m_heading.addLine->setEnabled(!busy && !state->addingLine());
    m_table->setFocusPolicy(viewOnly ? Qt::NoFocus : Qt::StrongFocus);
    m_table->setRows(lines);
    // The table takes -1 for no selected row. The rows are set first, so the index refers to the
    // new ones.
    m_table->setSelectedRow(state->selectedLineIndex().value_or(-1));
}
