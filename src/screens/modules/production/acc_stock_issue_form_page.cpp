/*
 * Builds and draws the edit form of one stock issue document, either a waste issue or a
 * manufacturing issue as the kind says. The widgets are a view only: what the user types or
 * presses goes to AccStockIssueFormState, its changed signal leads to refresh, and redraw copies
 * the state's values back into the fields, totals and table. Texts that depend on the language are
 * set apart from that, in relabel. Save, post, print, export and delete are action descriptions
 * whose callbacks call the state, and posting stores the draft before it sends the post. Widgets
 * that one kind lacks stay null, so relabel and redraw test for them or branch on the kind.
 */
#include "screens/modules/production/acc_stock_issue_form_page.h"

#include "data/repositories/acc_written_record.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_service_codes.h"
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
#include "widgets/acc_value_box.h"
#include "widgets/acc_wrap_layout.h"

#include <QComboBox>
#include <QCoroTask>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <utility>

using Line = AccStockIssueLineDraft;

namespace acc_stock_issue_form_page {

// The widths of the waste header's fields: date, warehouse, waste type, notes.
constexpr int kWasteFieldWidths[] = {140, 240, 180, 280};

// Keeps a missing quantity apart from a zero one: nullopt gives the dash, while 0 still goes
// through accIssueQtyText.
QString optionalQtyText(std::optional<double> qty)
{
    return qty ? accIssueQtyText(*qty) : accDash;
}

// A value in dinars; "—" unless above 0; marked when the form estimated it.
QString valueText(double value, bool estimated)
{
    // The estimate flag travels only with a shown amount: at 0 or below the dash stands alone,
    // without a mark.
    return value > 0 ? accIssueMoneyText(value, estimated) : accDash;
}

// Save as an action's task: its answer (the draft's id) is the state's.
QCoro::Task<> store(AccStockIssueFormState *state)
{
    // Held as a local, the task lives in this coroutine's frame until the await is over. The id it
    // yields is dropped, because the task of an AccAction<> carries no result; an exception from
    // the save still passes on to the awaiting action.
    QCoro::Task<qint64> saving = state->save();
    co_await std::move(saving);
}

} // namespace acc_stock_issue_form_page

using acc_stock_issue_form_page::optionalQtyText;
using acc_stock_issue_form_page::valueText;

// ---- building --------------------------------------------------------------------------

AccStockIssueFormPage::AccStockIssueFormPage(AccStockIssueKind kind, AccRepositories repositories,
                                             AccStockIssueFormState::Options options, QWidget *parent)
    : AccDocumentFormPage(accStockIssueKind(kind).objectStem, options.host, parent), m_kind(accStockIssueKind(kind)),
      m_repositories(std::move(repositories))
{
    // Both callbacks are taken out before the options move into the state, so the state receives
    // empty ones. Leaving the form and reporting a post are then decided only by the setup and the
    // actions built here.
    const std::function<void()> close = std::exchange(options.onClose, {});
    const std::function<void()> saved = std::exchange(options.onSaved, {});
    // The state gets the same host that the page uses itself, for instance in saveThenPost. This
    // has to happen before the options are moved away on the next line.
    options.host = host();
    m_state = new AccStockIssueFormState(kind, m_repositories, std::move(options), this);

    // The builders connect to m_state and read its date text, so the state must exist by now. The
    // setup further down takes the header fields, the table and both blocks, so it must come after
    // them.
    buildHeader();
    buildLines();
    // Connected after both builders, so no change signalled during building can reach refresh
    // while widgets are still missing.
    connect(m_state, &AccStockIssueFormState::changed, this, &AccStockIssueFormPage::refresh);
    AccStockIssueFormState *state = m_state;
    const bool waste = kind == AccStockIssueKind::waste;
    // Back and Escape: the kind's leaving rule (store first, or ask before
    // dropping the changes).
    AccDocumentForm setup{.load = [state] { state->loadSetup(); },
                       .loading = [state] { return state->loading(); },
                       .errorText = [state] { return state->errorText(); },
                       .viewOnly = [state] { return state->viewOnly(); },
                       .hasChanges = [state] { return state->hasChanges(); },
                       .storeOnLeave = m_kind.storeOnLeave,
                       .close = close,
                       .backTipKey = m_kind.key("backToList"),
                       .lines = accIssueFormLines(state, m_table, [state](int index) { state->openAddLine(index); },
                                                  [state](int index) { state->deleteLine(index); })};
    // Only the manufacturing header hands its fields over as a grid; the waste fields keep the
    // fixed widths given in buildHeader. The list is copied here, so it must already be filled.
    if (!waste)
        setup.headerGrid = {.fields = m_headerFields, .margin = innerSpace, .gap = gap};
    setUpForm(std::move(setup), waste ? wasteActions(close) : manufacturingActions(close, saved), m_header,
              m_linesBlock, nullptr);
}

// Defined in this file although it does nothing of its own; the child widgets go with the page
// through Qt's parent ownership.
AccStockIssueFormPage::~AccStockIssueFormPage() = default;

// All four actions share the group "draft", so they exclude each other the way the waste actions
// do. Save leaves the form open. Post calls `saved` and then `close`, and delete calls `close`
// alone.
QList<AccFormAction> AccStockIssueFormPage::manufacturingActions(std::function<void()> close,
                                                                 std::function<void()> saved)
{
    AccStockIssueFormState *state = m_state;
    const QString draft = QStringLiteral("draft");
    // Asked at call time, so Delete follows the draft id the state holds now and not the one it
    // had when the page was built.
    const auto stored = [state] { return state->draftId().has_value(); };
    AccAction<> save{.key = QStringLiteral("save"), .labelKey = QStringLiteral("common.save"), .glyph = AccIcons::save,
                     .kind = AccButtonKind::filled, .objectName = QStringLiteral("manufacturingIssueSave"),
                     .group = draft};
    save.refuse = [state] { return state->saveProblem(); };
    save.task = [state] { return acc_stock_issue_form_page::store(state); };
    save.settle = [state] { return accSettled(state->settleLost()); };
    save.doneKey = QStringLiteral("common.saved");

    // Posting stores the draft first: its checks and "Saved" come after the question.
    AccAction<> post{.key = QStringLiteral("post"), .labelKey = QStringLiteral("manufacturingIssue.post"),
                     .glyph = AccIcons::publish, .kind = AccButtonKind::filled,
                     .objectName = QStringLiteral("manufacturingIssuePost"), .group = draft};
    post.question.titleKey = QStringLiteral("manufacturingIssue.postConfirmTitle");
    post.question.textKey = QStringLiteral("manufacturingIssue.postConfirmMessage");
    post.question.confirmKey = QStringLiteral("manufacturingIssue.post");
    // An answer and not a task, because this action ends with a text: the string that the state's
    // post returns through saveThenPost.
    post.answer = [this] { return saveThenPost(); };
    post.settle = [state] { return settlePost(state); };
    post.then = [saved, close] {
        // Copies: either may destroy the page.
        if (saved)
            saved();
        if (close)
            close();
    };

    AccAction<> print{.key = QStringLiteral("print"), .labelKey = QStringLiteral("manufacturingIssue.print"),
                      .glyph = AccIcons::print, .objectName = QStringLiteral("manufacturingIssuePrint"),
                      .group = draft};
    print.task = [state] { return state->print(); };

    AccAction<> remove{.key = QStringLiteral("delete"), .labelKey = QStringLiteral("manufacturingIssue.deleteDraft"),
                       .glyph = AccIcons::deleteBin, .objectName = QStringLiteral("manufacturingIssueDelete"),
                       .group = draft};
    // A new draft has no id and so nothing to delete. The same test also hides the button when the
    // action is appended below.
    remove.enabled = stored;
    remove.question.titleKey = QStringLiteral("manufacturingIssue.deleteConfirmTitle");
    remove.question.textKey = QStringLiteral("manufacturingIssue.deleteConfirmMessage");
    remove.question.confirmKey = QStringLiteral("common.delete");
    remove.question.destructive = true;
    remove.task = [state] { return state->deleteDraft(); };
    remove.settle = [state] { return accSettled(state->settleDelete()); };
    remove.doneKey = QStringLiteral("manufacturingIssue.deleted");
    remove.then = close;

    QList<AccFormAction> actions;
    actions.append({.action = std::move(save), .edits = true});
    actions.append({.action = std::move(post), .edits = true});
    actions.append({.action = std::move(print)});
    actions.append({.action = std::move(remove), .shown = stored, .edits = true, .trailing = true});
    return actions;
}

// Unlike the manufacturing form, a successful save closes this one, and there is no post or
// delete. Print and export show only while the document has at least one line, and each still asks
// its own problem check before it runs.
QList<AccFormAction> AccStockIssueFormPage::wasteActions(std::function<void()> close)
{
    AccStockIssueFormState *state = m_state;
    const auto hasLines = [state] { return !state->lines().isEmpty(); };
    // Print, export and save exclude each other.
    const QString document = QStringLiteral("document");
    AccAction<> save{.key = QStringLiteral("save"), .labelKey = QStringLiteral("common.save"),
                     .glyph = AccIcons::save, .kind = AccButtonKind::filled,
                     .objectName = QStringLiteral("wasteIssueSave"), .group = document,
                     .refuse = [state] { return state->saveProblem(); },
                     .doneKey = QStringLiteral("common.saved")};
    // Saved: the form has done its work.
    accThenAnswer<qint64>(save, [state] { return state->save(); }, {}, [close](qint64) {
        if (close)
            close();
    });
    // Settling gets the same `close` as the normal path, so a save whose success is learned only
    // afterwards can end the form too.
    save.settle = [state, close] { return accSettledThen(state->settleLost(), close); };
    return {
        {.action = {.key = QStringLiteral("print"), .labelKey = QStringLiteral("wasteIssue.print"),
                    .glyph = AccIcons::print, .objectName = QStringLiteral("wasteIssuePrint"), .group = document,
                    .refuse = [state] { return state->printProblem(); },
                    .task = [state] { return state->print(); }},
         .shown = hasLines},
        {.action = {.key = QStringLiteral("export"), .labelKey = QStringLiteral("excel.exportExcel"),
                    .glyph = AccIcons::download, .objectName = QStringLiteral("wasteIssueExport"), .group = document,
                    .refuse = [state] { return state->exportProblem(); },
                    .task = [state] { return state->exportExcel(); }},
         .shown = hasLines},
        {.action = std::move(save), .edits = true},
    };
}

// Stores the draft, tells the user it was saved, then posts it. The result is the text from the
// state's post, or an empty string when the page went away during the save. If the save throws,
// neither the message nor the post follows.
QCoro::Task<QString> AccStockIssueFormPage::saveThenPost()
{
    // The page can be destroyed while the save is suspended, and both host() and m_state are
    // reached through it. The guarded pointer turns null in that case, and the check after the
    // await stops before either is touched.
    const QPointer<AccStockIssueFormPage> self(this);
    QCoro::Task<qint64> saving = m_state->save();
    co_await std::move(saving);
    if (!self)
        co_return QString();
    host()->tell(accT(QStringLiteral("common.saved")));
    QCoro::Task<QString> posting = m_state->post();
    // Nothing of the page is used once this await ends, so it needs no second check.
    co_return co_await std::move(posting);
}

// Works out how an interrupted post action ended, given that it sends two requests. If the store
// was the last one sent and it is found stored, `finished` becomes false, since the draft is still
// unposted. If the post was sent last, `finished` is true, and a stored outcome gets the post's
// success text; other outcomes keep the text from settleLost. It takes the state as an argument
// and uses nothing else of the page.
QCoro::Task<AccSettled> AccStockIssueFormPage::settlePost(AccStockIssueFormState *state)
{
    // The draft is stored before it is posted: a store found stored leaves the post to do.
    const bool posting = state->lastSent() == AccIssueSent::post;
    // `posting` was read before settling starts, so the result is judged by the request that was
    // lost, even if lastSent changes during the await.
    QCoro::Task<AccWrittenRecord> settling = state->settleLost();
    AccWrittenRecord found = co_await std::move(settling);
    found.settled.finished = posting;
    if (posting && found.settled.outcome == AccSettled::Outcome::stored)
        found.settled.textKey = QStringLiteral("manufacturingIssue.postSuccess");
    co_return found.settled;
}

// Waste puts four fields in one wrapping row; manufacturing has three, with the notes on a line of
// their own below. The order in m_headerFields is relied on elsewhere: kWasteFieldWidths and the
// label keys in relabel are matched to it by index, so a moved or added field means changing those
// too.
void AccStockIssueFormPage::buildHeader()
{
    const bool waste = m_kind.kind == AccStockIssueKind::waste;
    m_header = new QWidget(content());
    m_header->setObjectName(QStringLiteral("acc%1FormHeader").arg(m_kind.objectStem));
    // The builders are called further down in the order in which each kind shows its fields: date
    // before warehouse for waste, warehouse before date for manufacturing.
    const auto buildWarehouse = [this] {
        // The warehouse: a lookup, or its code and name where it cannot change.
        m_warehouse = accIssueWarehouseField(
            this, [this](const std::optional<AccJsonObject> &row) { m_state->setWarehouse(row); },
            [this] { return m_state->warehouses(); }, [this] { return m_state->viewOnly(); });
    };
    const auto buildDate = [this] {
        m_date = AccFormKit::dateField(m_state->dateText());
        // Connected after the field received its first text, so that text does not come back to
        // the state as an edit.
        connect(m_date->edit(), &QLineEdit::textChanged, m_state, &AccStockIssueFormState::setDateText);
    };
    const auto buildNotes = [this] {
        m_notes = AccFormKit::inlineTextField();
        m_notes->setObjectName(QStringLiteral("acc%1Notes").arg(m_kind.objectStem));
        connect(m_notes, &QLineEdit::textChanged, m_state, &AccStockIssueFormState::setNotesText);
    };

    if (waste) {
        auto *grid = new AccWrapLayout(gap, gap, m_header);
        grid->setContentsMargins(innerSpace, innerSpace, innerSpace, innerSpace);
        buildDate();
        buildWarehouse();
        buildWasteType();
        buildNotes();
        m_headerFields = accAddLabeledFields(grid, {m_date, m_warehouse.stack, m_typeStack, m_notes});
        // The loop counts fields, not widths. There are four of each; a fifth field without a
        // fifth width would read past the end of the array.
        for (int i = 0; i < m_headerFields.size(); ++i)
            m_headerFields[i]->setFixedWidth(acc_stock_issue_form_page::kWasteFieldWidths[i]);
        // The waste notes already sit in the row, so m_notesField and m_source stay null for this
        // kind.
        return;
    }

    // The fields, wrapping by width, and the notes below them.
    auto *column = new QVBoxLayout(m_header);
    column->setContentsMargins(innerSpace, innerSpace, innerSpace, innerSpace);
    column->setSpacing(gap);
    auto *fields = new QWidget(m_header);
    auto *grid = new AccWrapLayout(gap, gap, fields);
    grid->setContentsMargins(0, 0, 0, 0);
    buildWarehouse();
    buildDate();
    // Shows the dash until redraw writes the source text; redraw also hides this field while the
    // draft has no id.
    m_source = AccFormKit::readOnlyValueBox(accDash);
    m_headerFields = accAddLabeledFields(grid, {m_warehouse.stack, m_date, m_source});
    column->addWidget(fields);
    buildNotes();
    // Created with an empty label and kept out of m_headerFields, so relabel sets its text in a
    // separate step.
    m_notesField = AccFormKit::labeledField(QString(), m_notes);
    column->addWidget(m_notesField);
}

void AccStockIssueFormPage::buildWasteType()
{
    // The waste type: a menu of the four, or the type's label in view-only mode.
    m_typeSelector = new QComboBox;
    m_typeSelector->setObjectName(QStringLiteral("accWasteIssueType"));
    m_typeSelector->setFont(AccTextStyle{.size = 12, .weight = 600}.font());
    m_typeSelector->setFrame(false);
    // Each entry starts without text and carries its type as item data. relabel fills in the
    // wording, so a change of language never touches the value that goes to the state.
    for (const QString &type : AccStockIssueFormState::wasteTypes())
        m_typeSelector->addItem(QString(), type);
    // `activated` fires only when the user picks an entry. drawWasteType can therefore add, remove
    // and select entries without writing anything back to the state.
    connect(m_typeSelector, &QComboBox::activated, this,
            [this](int index) { m_state->setWasteType(m_typeSelector->itemData(index).toString()); });
    m_typeBox = AccFormKit::readOnlyValueBox(accDash);
    m_typeStack = new QStackedWidget;
    m_typeStack->setFixedHeight(AccTheme::inlineFieldHeight);
    // The menu must stay the first page: drawWasteType finds it as widget(0), because the shell
    // around it is not kept in a member.
    m_typeStack->addWidget(AccFormKit::fieldShell({m_typeSelector}));
    m_typeStack->addWidget(m_typeBox);
}

void AccStockIssueFormPage::buildLines()
{
    const bool waste = m_kind.kind == AccStockIssueKind::waste;
    const QString stem = QStringLiteral("acc") + m_kind.objectStem;
    m_linesBlock = new QWidget(content());
    m_linesBlock->setObjectName(stem + QStringLiteral("FormLines"));
    auto *block = new QVBoxLayout(m_linesBlock);
    block->setContentsMargins(innerSpace, innerSpace, innerSpace, innerSpace);
    block->setSpacing(8);

    // The heading: (the count,) the totals and the line buttons beside the title.
    if (!waste) {
        m_lineCount = new AccRecordCount(m_linesBlock);
        m_lineCount->setLabelKey(QStringLiteral("manufacturingIssue.lineCount"));
    }
    // Waste passes no extra widget, as it has no line count; manufacturing places its count in the
    // heading.
    m_heading = accIssueLinesHeading(stem, waste ? QList<QWidget *>() : QList<QWidget *>{m_lineCount},
                                     waste ? AccButtonKind::tonal : AccButtonKind::outlined, m_linesBlock);
    if (waste) {
        AccTextStyle qtyStyle = AccText::body;
        qtyStyle.weight = 700;
        qtyStyle.applyTo(m_heading.totalQty);
        m_heading.totalValue->setStyleSheet(
            QStringLiteral("QLabel { color: %1; }").arg(AccColors::css(AccColors::primary)));
        // The heading was built with the tonal kind for waste, so its delete button is set apart
        // afterwards. The manufacturing form leaves it as the heading made it.
        accSetButtonKind(m_heading.deleteLine, AccButtonKind::outlined);
    }
    // The selection is read at the moment of the click, so a click with no line selected does
    // nothing.
    connect(m_heading.deleteLine, &QPushButton::clicked, this, [this] {
        if (const std::optional<int> selected = m_state->selectedLineIndex())
            m_state->deleteLine(*selected);
    });
    // Without an index this opens a new line. The edit button and the double tap pass a row to the
    // same method to open that existing line.
    connect(m_heading.addLine, &QPushButton::clicked, this, [this] { m_state->openAddLine(); });
    block->addWidget(m_heading.widget);

    m_table = new AccDataTable(m_linesBlock);
    m_table->setObjectName(stem + QStringLiteral("LinesTable"));
    accSetUpLinesTable(m_table, this);
    // In the manufacturing form a press also moves the keyboard focus to the table, so that keys
    // pressed next go there.
    connect(m_table, &AccDataTable::rowPressed, this, [this, waste](int row) {
        m_state->tapLine(row);
        if (!waste)
            m_table->setFocus();
    });
    // The row is selected outright and not through tapLine, so the line that opens is also the
    // selected one whatever the selection was before. The view-only check matters for
    // manufacturing, whose content still takes the mouse in that mode.
    connect(m_table, &AccDataTable::rowDoubleTapped, this, [this](int row) {
        if (m_state->viewOnly())
            return;
        m_state->setSelectedLineIndex(row);
        m_state->openAddLine(row);
    });
    // The two names must match the keys that the waste actions column gives its buttons in
    // columns(). The manufacturing table has no such column.
    connect(m_table, &AccDataTable::actionTriggered, this, [this](int row, const QString &action) {
        if (action == u"edit")
            m_state->openAddLine(row);
        else if (action == u"delete")
            m_state->deleteLine(row);
    });
    m_table->setColumns(columns());
    block->addWidget(m_table, 1);
    // For waste m_estimateNote stays null, which relabel and redraw test for.
    if (waste)
        return;
    // What the mark before an estimated figure means; shown while there is one.
    m_estimateNote = new QLabel(m_linesBlock);
    m_estimateNote->setObjectName(stem + QStringLiteral("EstimateNote"));
    m_estimateNote->setTextFormat(Qt::PlainText);
    m_estimateNote->setWordWrap(true);
    AccTextStyle{11, 600, AccColors::mutedText, 0}.applyTo(m_estimateNote);
    block->addWidget(m_estimateNote);
}

// Waste shows code, name, quantity and a column of row buttons. Manufacturing shows the system and
// counted quantities, price and value instead, and leaves changes to the heading's buttons, the
// double tap and the line callbacks given to setUpForm. The cell functions run after this method
// has returned, so the one that needs the page captures `this`.
QList<AccTableColumn<Line>> AccStockIssueFormPage::columns()
{
    if (m_kind.kind == AccStockIssueKind::waste) {
        return {
            {.labelKey = QStringLiteral("movements.colItemCode"), .width = 80, .minWidth = 40,
             .cell = [](int, const Line &line) { return accIssueLineCell(accLtrIsolated(line.sku())); }},
            {.labelKey = QStringLiteral("movements.colItemName"), .width = 160, .minWidth = 40,
             .cell = [](int, const Line &line) { return accIssueLineCell(line.name()); }},
            {.labelKey = QStringLiteral("movements.colQty"), .align = AccAlign::end, .width = 72, .minWidth = 40,
             .cell = [](int, const Line &line) {
                 return accIssueLineCell(accIssueQtyText(line.qty()), 800, AccColors::error);
             }},
            {.labelKey = QStringLiteral("common.actions"), .align = AccAlign::center, .width = 88, .minWidth = 40,
             .resizable = false,
             .cell = [this](int, const Line &) {
                 // An empty cell keeps the column in place, so the layout is the same in view-only
                 // mode.
                 if (m_state->viewOnly())
                     return AccTableCell();
                 // The flag is fixed when the cell is made, so the buttons follow busy() only once
                 // the cell is made again.
                 const bool enabled = !busy();
                 return accActionsCell({{.key = QStringLiteral("edit"), .glyph = AccIcons::edit,
                                         .tooltip = accT(QStringLiteral("transfers.edit")), .enabled = enabled},
                                        {.key = QStringLiteral("delete"), .glyph = AccIcons::deleteBin,
                                         .color = AccColors::error,
                                         .tooltip = accT(QStringLiteral("wasteIssue.deleteLine")),
                                         .enabled = enabled}});
             }},
        };
    }
    // Rows count from 0, so the first line is shown as number 1.
    return {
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
             // The mark is joined to the number before the isolation, so both keep their
             // left-to-right order inside right-to-left text. unitValuation is dereferenced only
             // when hasValuation is true; otherwise the dash appears without a mark.
             const QString mark = line.valuationEstimated() ? QStringLiteral("\u2248 ") : QString();
             return accIssueLineCell(line.hasValuation()
                                         ? accLtrIsolated(mark + accFormatWholeAmount(*line.unitValuation()))
                                         : accDash,
                                     600, line.valuationEstimated() ? AccColors::mutedText : AccColors::text);
         }},
        {.labelKey = QStringLiteral("manufacturingIssue.colLineValue"), .align = AccAlign::end, .width = 96,
         .cell = [](int, const Line &line) {
             // The dash depends on the value being above 0, not on hasValuation as in the price
             // column, so a line can show a price and still have a dash here.
             return accIssueLineCell(valueText(line.lineValue(), line.valuationEstimated()), 800);
         }},
    };
}

void AccStockIssueFormPage::relabel()
{
    // The keys stand in the order in which buildHeader listed the fields, four for waste and three
    // for manufacturing; a different order would put labels on the wrong fields.
    const QStringList headerKeys =
        m_kind.kind == AccStockIssueKind::waste
            ? QStringList{QStringLiteral("movements.colDate"), QStringLiteral("movements.colWarehouse"),
                          QStringLiteral("wasteIssue.fieldType"), QStringLiteral("movements.colNotes")}
            : QStringList{QStringLiteral("movements.fieldWarehouse"), QStringLiteral("movements.fieldDate"),
                          QStringLiteral("manufacturingIssue.fieldSource")};
    for (int i = 0; i < m_headerFields.size(); ++i)
        m_headerFields[i]->setLabel(accT(headerKeys[i]));
    m_warehouse.lookup->setHint(accT(QStringLiteral("purchases.warehouseLookupHint")));
    m_date->edit()->setPlaceholderText(QStringLiteral("YYYY-MM-DD"));
    if (m_notesField)
        m_notesField->setLabel(accT(QStringLiteral("movements.fieldNotes")));
    if (m_typeSelector) {
        // Runs over the menu's own count and not over wasteTypes(), so the extra entry that
        // drawWasteType may have added is translated too.
        for (int i = 0; i < m_typeSelector->count(); ++i)
            m_typeSelector->setItemText(i, accWasteTypeText(m_typeSelector->itemData(i).toString()));
    }
    m_heading.relabel(m_kind.key("linesSection"));
    m_table->setEmptyText(accT(m_kind.key("noLines")));
    if (m_estimateNote)
        m_estimateNote->setText(accT(QStringLiteral("manufacturingIssue.estimateNote")));
}

// ---- drawing the state -------------------------------------------------------------------

void AccStockIssueFormPage::redraw()
{
    // Through the const pointer drawing can only read the state. Text written to the date and
    // notes fields can still reach it by way of textChanged.
    const AccStockIssueFormState *state = m_state;
    const bool waste = m_kind.kind == AccStockIssueKind::waste;
    const bool viewOnly = state->viewOnly();
    const bool busy = this->busy();
    const bool stored = state->draftId().has_value();

    // View-only wins over the other two cases, so a stored draft opened for reading gets the view
    // title and not the edit one.
    titleLabel()->setText(accT(viewOnly    ? m_kind.viewTitleKey
                               : !stored   ? m_kind.key("newDraft")
                                           : m_kind.key("editDraft")));

    // The header: nothing takes input in view-only mode.
    if (m_date->edit()->text() != state->dateText())
        m_date->edit()->setText(state->dateText());
    // A running action locks the field just as view-only mode does, so the date cannot be edited
    // halfway through a save.
    accSetFieldViewOnly(m_date, viewOnly || busy);
    if (waste) {
        m_warehouse.show(viewOnly, state->warehouses(), state->selectedWarehouse(), state->warehouseText());
        accSetFieldViewOnly(m_warehouse.lookup, viewOnly || busy);
        drawWasteType(viewOnly, busy);
    } else {
        // A lookup while new, read-only once stored.
        m_warehouse.show(viewOnly || stored, state->warehouses(), state->selectedWarehouse(), state->warehouseText());
        // Index 2 is the source field, the third in the manufacturing list.
        m_headerFields.at(2)->setVisible(stored);
        m_source->setText(state->sourceText());
    }
    // Written only when it differs: QLineEdit::setText moves the cursor to the end and clears the
    // undo history, which would disturb typing if it ran after each keystroke. The date above
    // follows the same rule.
    if (m_notes->text() != state->notesText())
        m_notes->setText(state->notesText());
    m_notes->setReadOnly(viewOnly || busy);
    // While busy the notes are read-only but keep their focus policy, so the focus can stay there
    // through a save. Only view-only mode takes them out of the tab order.
    m_notes->setFocusPolicy(viewOnly ? Qt::NoFocus : Qt::StrongFocus);
    // The attribute keeps mouse events from the content and its children, but not keys, which is
    // why focus policies and read-only flags are set as well. It is written in both directions, so
    // leaving view-only mode restores the mouse.
    if (waste)
        content()->setAttribute(Qt::WA_TransparentForMouseEvents, viewOnly);

    // The lines.
    const QList<Line> &lines = state->lines();
    if (m_lineCount)
        m_lineCount->setCount(lines.size());
    m_heading.showTotals(m_kind.key("totalQty"), state->totalQty(), m_kind.key("totalValue"), state->totalValue(),
                         state->valueEstimated());
    if (m_estimateNote)
        m_estimateNote->setVisible(state->valueEstimated());
    // Hidden while no line is selected, but merely disabled while an action runs.
    m_heading.deleteLine->setVisible(!viewOnly && state->selectedLineIndex().has_value());
    m_heading.deleteLine->setEnabled(!busy);
    m_heading.addLine->setVisible(!viewOnly);
    // Also disabled while a line is being added, so a second one cannot be started from this
    // button.
    m_heading.addLine->setEnabled(!busy && !state->addingLine());
    m_table->setFocusPolicy(viewOnly ? Qt::NoFocus : Qt::StrongFocus);
    m_table->setRows(lines);
    // Comes after setRows because the index refers to the new rows; -1 stands for no selected
    // line.
    m_table->setSelectedRow(state->selectedLineIndex().value_or(-1));
}

void AccStockIssueFormPage::drawWasteType(bool viewOnly, bool busy)
{
    const AccStockIssueFormState *state = m_state;
    m_typeStack->setCurrentWidget(viewOnly ? static_cast<QWidget *>(m_typeBox) : m_typeStack->widget(0));
    // A stored type the menu does not offer ("theft") stands as an entry of
    // its own under its own name: what shows is what a save sends back.
    const int offered = int(AccStockIssueFormState::wasteTypes().size());
    const bool own = !AccStockIssueFormState::wasteTypes().contains(state->wasteType());
    // Keeps at most one extra entry. With four offered types and a stored "theft", the first pass
    // finds four entries, removes nothing and adds "theft" at index 4. The next pass finds it
    // there and leaves it alone. Once an offered type is chosen, `own` is false and the loop
    // removes it; a different unlisted type replaces it.
    while (m_typeSelector->count() > offered
           && (!own || m_typeSelector->itemData(offered).toString() != state->wasteType()))
        m_typeSelector->removeItem(m_typeSelector->count() - 1);
    if (own && m_typeSelector->count() == offered)
        m_typeSelector->addItem(accWasteTypeText(state->wasteType()), state->wasteType());
    // The type has an entry by now, so max only guards against the -1 that findData gives for no
    // match, which would leave the menu blank.
    m_typeSelector->setCurrentIndex(std::max(0, m_typeSelector->findData(state->wasteType())));
    m_typeSelector->setEnabled(!busy);
    // Written even while the menu is showing, so the box is already right when view-only mode
    // brings it forward.
    m_typeBox->setText(accWasteTypeText(state->wasteType()));
}
