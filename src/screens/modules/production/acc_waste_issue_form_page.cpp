/*
 * Puts a waste issue draft on screen: header fields, a table of lines with totals, and the print,
 * export and save actions. The widgets hold no data of their own: input goes to the setters of a
 * state object, whose change signal triggers a refresh, and redraw copies the state back into the
 * widgets. Texts that depend on the language are set apart from that, in relabel. View-only mode
 * and a running save are both applied while drawing, so one set of widgets serves new, stored and
 * posted issues.
 */
#include "screens/modules/production/acc_waste_issue_form_page.h"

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
#include "widgets/acc_table_cell.h"
#include "widgets/acc_table_column.h"
#include "widgets/acc_value_box.h"
#include "widgets/acc_wrap_layout.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

// The widths of the header fields: date, warehouse, waste type, notes.
constexpr int kFieldWidths[] = {140, 240, 180, 280};

} // namespace

// ---- building --------------------------------------------------------------------------

AccWasteIssueFormPage::AccWasteIssueFormPage(AccRepositories repositories, AccWasteIssueFormState::Options options,
                                             QWidget *parent)
    : AccDocumentFormPage(QStringLiteral("WasteIssue"), options.host, parent), m_repositories(std::move(repositories))
{
    // The close callback is taken out before the options move into the state, so the state gets an
    // empty one and closing stays with the page and its save action.
    std::function<void()> close = std::exchange(options.onClose, {});
    options.host = host();
    // The state must exist before the builders run: buildHeader reads its date text and both
    // builders connect to it.
    m_state = new AccWasteIssueFormState(m_repositories, std::move(options), this);

    // Both builders must run before setUpForm, which takes the header, the lines block and the
    // table they create.
    buildHeader();
    buildLines();
    connect(m_state, &AccWasteIssueFormState::changed, this, &AccWasteIssueFormPage::refresh);
    AccWasteIssueFormState *state = m_state;
    // The callbacks read the state each time they are called, so nothing here is a snapshot. The
    // key in storeOnLeave is the key of the save action made in actions(); the two have to change
    // together.
    setUpForm({.load = [state] { state->loadSetup(); },
               .loading = [state] { return state->loading(); },
               .errorText = [state] { return state->errorText(); },
               .viewOnly = [state] { return state->viewOnly(); },
               .hasChanges = [state] { return state->hasChanges(); },
               .storeOnLeave = QStringLiteral("save"),
               .close = close,
               .backTipKey = QStringLiteral("wasteIssue.backToList"),
               .lines = accIssueFormLines(state, m_table, [state](int index) { state->openAddLine(index); },
                                          [state](int index) { state->deleteLine(index); })},
              actions(close), m_header, m_linesBlock, nullptr);
}

AccWasteIssueFormPage::~AccWasteIssueFormPage() = default;

// Builds print, export and save around the state's tasks. Each takes its refusal text from the
// state's matching problem method, so the rules live in the state and not in the buttons.
QList<AccFormAction> AccWasteIssueFormPage::actions(std::function<void()> close)
{
    AccWasteIssueFormState *state = m_state;
    // Evaluated on each call, so print and export appear with the first line and go again with the
    // last one.
    const auto hasLines = [state] { return !state->lines().isEmpty(); };
    // Print, export and save exclude each other.
    const QString document = QStringLiteral("document");
    // The refusal uses the same validation that save() runs again itself, so a draft that changes
    // in between is still checked.
    AccAction<> save{.key = QStringLiteral("save"), .labelKey = QStringLiteral("common.save"),
                     .glyph = AccIcons::save, .kind = AccButtonKind::filled,
                     .objectName = QStringLiteral("wasteIssueSave"), .group = document,
                     .refuse = [state] { return state->saveProblem(); },
                     .doneKey = QStringLiteral("common.saved")};
    // Saved: the form has done its work.
    accThenAnswer<qint64>(save, [state] { return state->save(); }, {}, [close](qint64) {
        // The callback is empty when the form was opened without one, and calling an empty
        // std::function throws.
        if (close)
            close();
    });
    // A save found stored afterwards is handed the same close callback as one that answered
    // normally.
    save.settle = [state, close] { return accSettledThen(state->settleSave(), close); };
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

// Creates the four header fields and wires each to its setter in the state. Labels and menu texts
// stay empty here, because relabel fills them.
void AccWasteIssueFormPage::buildHeader()
{
    m_header = new QWidget(content());
    m_header->setObjectName(QStringLiteral("accWasteIssueFormHeader"));
    auto *grid = new AccWrapLayout(gap, gap, m_header);
    grid->setContentsMargins(innerSpace, innerSpace, innerSpace, innerSpace);

    m_date = AccFormKit::dateField(m_state->dateText());
    // textChanged also fires when the program sets the text, which is why redraw writes a field
    // only if its text differs from the state's.
    connect(m_date->edit(), &QLineEdit::textChanged, m_state, &AccWasteIssueFormState::setDateText);

    // The warehouse: a lookup, or its stored code and name in view-only mode.
    m_warehouse = accIssueWarehouseField(
        this, [this](const std::optional<AccJsonObject> &row) { m_state->setWarehouse(row); },
        [this] { return m_state->warehouses(); }, [this] { return m_state->viewOnly(); });

    // The waste type: a menu of the four, or the type's label in view-only mode.
    m_typeSelector = new QComboBox;
    m_typeSelector->setObjectName(QStringLiteral("accWasteIssueType"));
    m_typeSelector->setFont(AccTextStyle{.size = 12, .weight = 600}.font());
    m_typeSelector->setFrame(false);
    // The type code is kept as item data and the visible text is left empty, so a change of
    // language replaces labels without touching what is saved.
    for (const QString &type : AccWasteIssueFormState::wasteTypes())
        m_typeSelector->addItem(QString(), type);
    // activated fires only for a choice made by the user. The setCurrentIndex call in redraw
    // therefore never writes back to the state.
    connect(m_typeSelector, &QComboBox::activated, this,
            [this](int index) { m_state->setWasteType(m_typeSelector->itemData(index).toString()); });
    m_typeBox = AccFormKit::readOnlyValueBox(accDash);
    m_typeStack = new QStackedWidget;
    // One fixed height for both pages of the stack keeps the header from shifting when the mode
    // changes.
    m_typeStack->setFixedHeight(AccTheme::inlineFieldHeight);
    // This shell has to be added first: redraw reaches it as widget(0).
    m_typeStack->addWidget(AccFormKit::fieldShell({m_typeSelector}));
    m_typeStack->addWidget(m_typeBox);

    m_notes = AccFormKit::inlineTextField();
    m_notes->setObjectName(QStringLiteral("accWasteIssueNotes"));
    connect(m_notes, &QLineEdit::textChanged, m_state, &AccWasteIssueFormState::setNotesText);

    // The order here is shared by kFieldWidths and by the keys in relabel, both read by index. A
    // fifth field needs an entry in both, or the loops read past their end.
    m_headerFields = accAddLabeledFields(grid, {m_date, m_warehouse.stack, m_typeStack, m_notes});
    for (int i = 0; i < m_headerFields.size(); ++i)
        m_headerFields[i]->setFixedWidth(kFieldWidths[i]);
}

// Creates the heading with its totals and buttons, and the table below it. Every edit is passed to
// the state by row index, which matches the order of the state's lines.
void AccWasteIssueFormPage::buildLines()
{
    m_linesBlock = new QWidget(content());
    m_linesBlock->setObjectName(QStringLiteral("accWasteIssueFormLines"));
    auto *block = new QVBoxLayout(m_linesBlock);
    block->setContentsMargins(innerSpace, innerSpace, innerSpace, innerSpace);
    block->setSpacing(8);

    m_heading = accIssueLinesHeading(QStringLiteral("accWasteIssue"), {}, AccButtonKind::tonal, m_linesBlock);
    AccTextStyle qtyStyle = AccText::body;
    qtyStyle.weight = 700;
    qtyStyle.applyTo(m_heading.totalQty);
    m_heading.totalValue->setStyleSheet(
        QStringLiteral("QLabel { color: %1; }").arg(AccColors::css(AccColors::primary)));
    accSetButtonKind(m_heading.deleteLine, AccButtonKind::outlined);
    // The selection is read at the moment of the click, so the button needs no index of its own.
    connect(m_heading.deleteLine, &QPushButton::clicked, this, [this] {
        if (const std::optional<int> selected = m_state->selectedLineIndex())
            m_state->deleteLine(*selected);
    });
    // Called without an index, openAddLine asks for a new line instead of editing one.
    connect(m_heading.addLine, &QPushButton::clicked, this, [this] { m_state->openAddLine(); });
    block->addWidget(m_heading.widget);

    m_table = new AccDataTable(m_linesBlock);
    m_table->setObjectName(QStringLiteral("accWasteIssueLinesTable"));
    accSetUpLinesTable(m_table, this);
    connect(m_table, &AccDataTable::rowPressed, this, [this](int row) { m_state->tapLine(row); });
    // The view-only return comes before the selection is set, so a double tap there changes
    // nothing. Otherwise the row is selected and then opened for editing.
    connect(m_table, &AccDataTable::rowDoubleTapped, this, [this](int row) {
        if (m_state->viewOnly())
            return;
        m_state->setSelectedLineIndex(row);
        m_state->openAddLine(row);
    });
    // The action names are the keys given to the buttons in the last column below; a renamed key
    // would be ignored here without an error.
    connect(m_table, &AccDataTable::actionTriggered, this, [this](int row, const QString &action) {
        if (action == u"edit")
            m_state->openAddLine(row);
        else if (action == u"delete")
            m_state->deleteLine(row);
    });
    m_table->setColumns(QList<AccTableColumn<AccStockLineDraft>>{
        {.labelKey = QStringLiteral("movements.colItemCode"), .width = 80, .minWidth = 40,
         .cell = [](int, const AccStockLineDraft &line) { return accIssueLineCell(accLtrIsolated(line.sku())); }},
        {.labelKey = QStringLiteral("movements.colItemName"), .width = 160, .minWidth = 40,
         .cell = [](int, const AccStockLineDraft &line) { return accIssueLineCell(line.name()); }},
        {.labelKey = QStringLiteral("movements.colQty"), .align = AccAlign::end, .width = 72, .minWidth = 40,
         .cell = [](int, const AccStockLineDraft &line) { return accIssueLineCell(accIssueQtyText(line.qty()), 800, AccColors::error); }},
        {.labelKey = QStringLiteral("common.actions"), .align = AccAlign::center, .width = 88, .minWidth = 40,
         .resizable = false,
         .cell = [this](int, const AccStockLineDraft &) {
             // An empty cell keeps the column in place while offering no buttons.
             if (m_state->viewOnly())
                 return AccTableCell();
             // The flag is fixed in the cell when the cell is made, so a save that starts or ends
             // shows on the buttons only once the cells are made again.
             const bool enabled = !busy();
             return accActionsCell({{.key = QStringLiteral("edit"), .glyph = AccIcons::edit,
                                     .tooltip = accT(QStringLiteral("transfers.edit")), .enabled = enabled},
                                    {.key = QStringLiteral("delete"), .glyph = AccIcons::deleteBin,
                                     .color = AccColors::error, .tooltip = accT(QStringLiteral("wasteIssue.deleteLine")),
                                     .enabled = enabled}});
         }},
    });
    // The stretch gives the table all the spare height of the block; the heading keeps its own.
    block->addWidget(m_table, 1);
}

// Sets the texts that depend on the language, apart from the title and totals, which redraw sets
// because they also depend on the state.
void AccWasteIssueFormPage::relabel()
{
    const QStringList headerKeys = {QStringLiteral("movements.colDate"), QStringLiteral("movements.colWarehouse"),
                                    QStringLiteral("wasteIssue.fieldType"), QStringLiteral("movements.colNotes")};
    for (int i = 0; i < m_headerFields.size(); ++i)
        m_headerFields[i]->setLabel(accT(headerKeys[i]));
    m_date->edit()->setPlaceholderText(QStringLiteral("YYYY-MM-DD"));
    m_warehouse.lookup->setHint(accT(QStringLiteral("purchases.warehouseLookupHint")));
    // The label is looked up from the stored code, so an extra entry that redraw added for a type
    // outside the menu is renamed too.
    for (int i = 0; i < m_typeSelector->count(); ++i)
        m_typeSelector->setItemText(i, accWasteTypeText(m_typeSelector->itemData(i).toString()));
    m_heading.relabel(QStringLiteral("wasteIssue.linesSection"));
    m_table->setEmptyText(accT(QStringLiteral("wasteIssue.noLines")));
}

// ---- drawing the state -------------------------------------------------------------------

void AccWasteIssueFormPage::redraw()
{
    const AccWasteIssueFormState *state = m_state;
    const bool viewOnly = state->viewOnly();
    const bool saving = busy();

    // View-only wins over the draft id, so a posted issue never reads as an edit. A draft without
    // an id is new; once a save has given it one, the title changes to the edit text.
    titleLabel()->setText(accT(viewOnly                  ? QStringLiteral("history.detailWaste")
                               : !state->draftId()       ? QStringLiteral("wasteIssue.newDraft")
                                                         : QStringLiteral("wasteIssue.editDraft")));

    // The header: nothing takes input in view-only mode.
    if (m_date->edit()->text() != state->dateText())
        m_date->edit()->setText(state->dateText());
    accSetFieldViewOnly(m_date, viewOnly || saving);
    m_warehouse.show(viewOnly, state->warehouses(), state->selectedWarehouse(), state->warehouseText());
    accSetFieldViewOnly(m_warehouse.lookup, viewOnly || saving);
    // Only the visible page of the stack changes; both the menu and the box are kept up to date
    // below.
    m_typeStack->setCurrentWidget(viewOnly ? static_cast<QWidget *>(m_typeBox) : m_typeStack->widget(0));
    // A stored type the menu does not offer ("theft") stands as an entry of
    // its own under its own name: what shows is what a save sends back.
    const int offered = int(AccWasteIssueFormState::wasteTypes().size());
    const bool own = !AccWasteIssueFormState::wasteTypes().contains(state->wasteType());
    // Drops an extra entry that no longer fits. With four offered types, "theft" stands at index
    // 4: it stays while the state holds "theft", and goes when the state turns to "damage" or to
    // another type outside the menu.
    while (m_typeSelector->count() > offered
           && (!own || m_typeSelector->itemData(offered).toString() != state->wasteType()))
        m_typeSelector->removeItem(m_typeSelector->count() - 1);
    // A count equal to the offered types means the extra entry is not there yet. If the loop above
    // kept it, the count is one higher and no second copy is added.
    if (own && m_typeSelector->count() == offered)
        m_typeSelector->addItem(accWasteTypeText(state->wasteType()), state->wasteType());
    // findData gives -1 when nothing matches; the lower bound turns that into the first entry
    // instead of an empty selection.
    m_typeSelector->setCurrentIndex(std::max(0, m_typeSelector->findData(state->wasteType())));
    m_typeSelector->setEnabled(!saving);
    m_typeBox->setText(accWasteTypeText(state->wasteType()));
    // setText puts the cursor at the end, so writing an equal text back after each keystroke would
    // throw the user out of the middle of a word. The date field is guarded the same way.
    if (m_notes->text() != state->notesText())
        m_notes->setText(state->notesText());
    m_notes->setReadOnly(viewOnly || saving);
    m_notes->setFocusPolicy(viewOnly ? Qt::NoFocus : Qt::StrongFocus);
    // The attribute covers the child widgets too, so in view-only mode no mouse event reaches the
    // fields or the table; the focus policies keep the keyboard out.
    content()->setAttribute(Qt::WA_TransparentForMouseEvents, viewOnly);

    // The lines.
    m_heading.showTotals(QStringLiteral("wasteIssue.totalQty"), state->totalQty(),
                         QStringLiteral("wasteIssue.totalValue"), state->totalValue());
    // Deleting from the heading acts on the selected line, so the button shows only while there is
    // one.
    m_heading.deleteLine->setVisible(!viewOnly && state->selectedLineIndex().has_value());
    m_heading.deleteLine->setEnabled(!saving);
    m_heading.addLine->setVisible(!viewOnly);
    // addingLine is true while the line dialog is open, which keeps a second dialog from being
    // asked for.
    m_heading.addLine->setEnabled(!saving && !state->addingLine());
    m_table->setFocusPolicy(viewOnly ? Qt::NoFocus : Qt::StrongFocus);
    // The rows go in before the selection, because the selected index refers to the new list. -1
    // stands for no selected line.
    m_table->setRows(state->lines());
    m_table->setSelectedRow(state->selectedLineIndex().value_or(-1));
}
