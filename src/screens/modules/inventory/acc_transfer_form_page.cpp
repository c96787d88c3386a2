/*
 * Shows one stock transfer as a form: reference, date and two warehouses on top, a searchable
 * table of lines in the middle, and the count, total and notes at the bottom. AccTransferFormState
 * holds the data; the widgets hand edits to it, and its signals lead back to refresh and showText.
 * The constructor builds the three blocks first, because setUpForm is given the finished widgets.
 * Table rows are not line indices while a search is on: redrawLines fills m_visible with the shown
 * indices, and row handlers translate through lineIndexAt. Changes to lines run as actions on the
 * runner.
 */
#include "screens/modules/inventory/acc_transfer_form_page.h"

#include "core/acc_async.h"
#include "core/acc_json.h"
#include "data/repositories/acc_written_record.h"
#include "l10n/acc_l10n.h"
#include "theme/acc_colors.h"
#include "theme/acc_icons.h"
#include "theme/acc_text.h"
#include "theme/acc_theme.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_accent_bar.h"
#include "widgets/acc_action.h"
#include "widgets/acc_busy_button.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_date_field.h"
#include "widgets/acc_form_kit.h"
#include "widgets/acc_form_lines.h"
#include "widgets/acc_kept_text.h"
#include "widgets/acc_labeled_field.h"
#include "widgets/acc_lookup_field.h"
#include "widgets/acc_section_actions.h"
#include "widgets/acc_table_cell.h"
#include "widgets/acc_table_column.h"
#include "widgets/acc_value_box.h"
#include "widgets/acc_wrap_layout.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <functional>
#include <optional>
#include <utility>

using Text = AccTransferFormState::Text;

namespace {

constexpr QRgb kExceedingRow = AccColors::withOpacity(AccColors::error, 0.12);

// The state hands out warehouses as pointers that may be null, the lookup fields take optionals.
// Null becomes an empty value, anything else a copy.
std::optional<AccJsonObject> optionalOf(const AccJsonObject *record)
{
    return record ? std::optional<AccJsonObject>(*record) : std::nullopt;
}

// A cell of the lines table: one line of 12-px text, weight 600 unless given.
AccTableCell lineCell(const QString &text, int weight = 600, QRgb color = AccColors::text)
{
    return accTextCell(text, color, weight).withSize(12);
}

// A quantity, "#,##0.##" with English digits, reading left to right.
QString qtyText(double qty)
{
    return accLtrIsolated(accFormatAmount(qty));
}

// Save, Add item and the changes of lines exclude each other.
const QString kDocument = QStringLiteral("document");
// The actions that work the lines (the bar's Add item is one).
const QString kAddItem = QStringLiteral("addItem");
// Editing and removing have no entry in actions(): editLine and removeLine build these actions and
// run them directly, and linesBusy asks for them by key.
const QString kEditLine = QStringLiteral("editLine");
const QString kRemoveLine = QStringLiteral("removeLine");

} // namespace

// ---- building --------------------------------------------------------------------

AccTransferFormPage::AccTransferFormPage(AccRepositories repositories, AccTransferFormState::Options options,
                                         QWidget *parent)
    : AccDocumentFormPage(QStringLiteral("Transfer"), options.host, parent), m_repositories(std::move(repositories))
{
    // Both callbacks are taken out before the options are moved into the state, so the state
    // receives them empty and the page alone calls them.
    std::function<void()> onSaved = std::exchange(options.onSaved, {});
    std::function<void()> close = std::exchange(options.onClose, {});
    // The state works with the host that the base class reports, so page and state share one. This
    // has to happen before the options are moved away.
    options.host = host();
    // The page is the parent of the state, which is why the callbacks below can hold it as a bare
    // pointer. It must exist before the blocks are built, since buildHeader already reads the
    // reference and the date from it.
    m_state = new AccTransferFormState(m_repositories, std::move(options), this);

    buildHeader();
    buildLinesBlock();
    buildFooter();
    connect(m_state, &AccTransferFormState::changed, this, &AccTransferFormPage::refresh);
    // This signal names the text that changed, so that showText can update one field without
    // drawing the whole form.
    connect(m_state, &AccTransferFormState::textChanged, this, &AccTransferFormPage::showText);
    // The close callback is copied twice, into the form's own way out and into the save action, so
    // leaving and a finished save end in the same call.
    AccTransferFormState *state = m_state;
    // Back and Escape store a transfer with lines or a loaded one first; a
    // refused store keeps the user in the form with its reason.
    setUpForm({.load = [state] { state->loadSetup(); },
               .loading = [state] { return state->loading(); },
               .errorText = [state] { return state->loadError(); },
               .viewOnly = [state] { return state->viewOnly(); },
               .hasChanges = [state] { return state->hasChanges(); },
               .storeOnLeave = QStringLiteral("save"),
               .close = close,
               .backTipKey = QStringLiteral("transfers.backToList"),
               .discardOnLeave = false,
               .lines = {.table = m_lines,
                         .count = [this] { return int(m_visible.size()); },
                         .selected = [state]() -> std::optional<int> {
                             return state->selectedVisiblePosition() ? state->selectedLineIndex() : std::nullopt;
                         },
                         .step = [state](int step) { state->moveSelection(step); },
                         .edit = [this](int index) { editLine(index); },
                         .remove = [this](int index) { removeLine(index); }},
               .headerGrid = {.fields = m_headerFields, .margin = innerSpace, .gap = gap}},
              actions(std::move(onSaved), close), m_header, m_linesBlock, m_footer);
}

AccTransferFormPage::~AccTransferFormPage() = default;

// Describes the bar's two actions, Save and Add item. Both belong to the group kDocument, as do
// editLine and removeLine.
QList<AccFormAction> AccTransferFormPage::actions(std::function<void()> onSaved, std::function<void()> close)
{
    AccTransferFormState *state = m_state;
    // Saved: the list hears of it, then the form has done its work.
    const auto saved = [self = QPointer<AccTransferFormPage>(this), onSaved = std::move(onSaved),
                        close = std::move(close)] {
        if (onSaved)
            onSaved();
        // The onSaved callback belongs to the caller and may take the page away, so the form is
        // closed only if the page still exists. The callbacks themselves are held by this lambda
        // and do not depend on the page.
        if (self && close)
            close();
    };
    // The key "save" is also named by storeOnLeave in the constructor and by saveButton(), so the
    // three have to change together.
    AccAction<> save{.key = QStringLiteral("save"), .labelKey = QStringLiteral("common.save"),
                     .glyph = AccIcons::save, .kind = AccButtonKind::filled,
                     .objectName = QStringLiteral("accTransferFormSave"), .group = kDocument,
                     .refuse = [state] { return state->saveProblem(); },
                     .task = [state] { return state->save(); },
                     .settle = [state] { return accSettled(state->settleLost()); },
                     .doneKey = QStringLiteral("common.saved"),
                     .then = saved};
    // Without an index openAddLine starts a new line; editLine calls the same method with one. The
    // key is shared with the button in the empty lines box.
    AccAction<> addItem{.key = kAddItem, .labelKey = QStringLiteral("transfers.toolbarAddItem"),
                        .glyph = AccIcons::add, .objectName = QStringLiteral("accTransferFormAddItem"),
                        .group = kDocument,
                        .refuse = [state] { return state->addLineProblem(); },
                        .task = [state] { return state->openAddLine(); }};
    return {{.action = std::move(save), .edits = true},
            {.action = std::move(addItem), .edits = true, .trailing = true, .opens = true}};
}

AccBusyButton *AccTransferFormPage::saveButton() const
{
    return actionButton(QStringLiteral("save"));
}

AccBusyButton *AccTransferFormPage::addItemButton() const
{
    return actionButton(kAddItem);
}

void AccTransferFormPage::buildHeader()
{
    m_header = new QWidget(content());
    m_header->setObjectName(QStringLiteral("accTransferFormHeader"));
    auto *grid = new AccWrapLayout(gap, gap, m_header);
    grid->setContentsMargins(innerSpace, innerSpace, innerSpace, innerSpace);

    m_reference = AccFormKit::readOnlyValueBox(m_state->referenceNo());
    m_date = AccFormKit::dateField(m_state->text(Text::date));
    // Typed text goes to the state at once. If the state reports it back, showText finds the field
    // already equal and leaves it alone.
    connect(m_date->edit(), &QLineEdit::textChanged, this,
            [this](const QString &text) { m_state->setText(Text::date, text); });

    // Builds both warehouse lookups. Rows and view-only mode are passed as functions and read from
    // the state when the field asks, because at building time the setup has not been loaded yet.
    const auto warehouseField = [this](std::function<void(const std::optional<AccJsonObject> &)> onChosen) {
        return accWarehouseLookupField(
            this, std::move(onChosen), [this] { return m_state->warehouses(); },
            [this] { return m_state->viewOnly(); });
    };
    // An emptied field is passed on as null. The pointer leads into the callback's argument and is
    // valid only during this call.
    m_from = warehouseField([this](const std::optional<AccJsonObject> &row) {
        m_state->setFromWarehouse(row ? &*row : nullptr);
    });
    // Unlike the source, the destination can be refused: setToWarehouse answers false, and the
    // field then has to be put back by hand.
    m_to = warehouseField([this](const std::optional<AccJsonObject> &row) {
        // A refused choice leaves the field as it was.
        if (!m_state->setToWarehouse(row ? &*row : nullptr))
            m_to->revert();
    });

    // The order here is the order of headerKeys in relabel, which pairs fields and labels by
    // position.
    m_headerFields = accAddLabeledFields(grid, {m_reference, m_date, m_from, m_to});
}

void AccTransferFormPage::buildLinesBlock()
{
    m_linesBlock = new QWidget(content());
    m_linesBlock->setObjectName(QStringLiteral("accTransferFormLines"));
    auto *block = new QVBoxLayout(m_linesBlock);
    block->setContentsMargins(innerSpace, innerSpace, innerSpace, innerSpace);
    block->setSpacing(8);

    // The heading: a red bar and the title, the keyboard hint at the other end.
    auto *title = new QWidget(m_linesBlock);
    auto *titleRow = new QHBoxLayout(title);
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(8);
    titleRow->addWidget(new AccAccentBar(18, title), 0, Qt::AlignVCenter);
    m_linesTitle = new QLabel(title);
    m_linesTitle->setTextFormat(Qt::PlainText);
    AccText::section.applyTo(m_linesTitle);
    titleRow->addWidget(m_linesTitle, 1, Qt::AlignVCenter);
    AccTextStyle hintStyle = AccText::pageSubtitle;
    hintStyle.size = 10;
    m_linesHint = new QLabel(m_linesBlock);
    m_linesHint->setTextFormat(Qt::PlainText);
    hintStyle.applyTo(m_linesHint);
    block->addWidget(new AccSectionActions(title, {m_linesHint}, m_linesBlock));

    // The search over the lines, with a clear button while it holds text.
    m_search = new QLineEdit(m_linesBlock);
    m_search->setObjectName(QStringLiteral("accTransferLineSearch"));
    m_search->addAction(accIcon(AccIcons::search, AccColors::color(AccColors::mutedText), 20),
                        QLineEdit::LeadingPosition);
    // The clear button is an action inside the search field. It starts hidden because the field
    // starts empty, and each text change decides anew whether it shows.
    m_searchClear = m_search->addAction(accIcon(AccIcons::close, AccColors::color(AccColors::mutedText), 18),
                                        QLineEdit::TrailingPosition);
    m_searchClear->setVisible(false);
    // Clearing fires textChanged like typing does, so the state's search text and the button's
    // visibility follow without further calls.
    connect(m_searchClear, &QAction::triggered, this, [this] { m_search->clear(); });
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_searchClear->setVisible(!text.isEmpty());
        m_state->setText(Text::lineSearch, text);
    });
    block->addWidget(m_search);

    // The banners: an amber warning sign and a 10-px semi-bold red text.
    AccTextStyle bannerStyle = AccText::body;
    bannerStyle.size = 10;
    bannerStyle.weight = 600;
    m_warningBanner = accWarningBanner(QStringLiteral("accTransferStockWarning"), AccIcons::warningAmber, bannerStyle,
                                       6, &m_warningText, m_linesBlock);
    block->addWidget(m_warningBanner);
    m_stockErrorBanner = accWarningBanner(QStringLiteral("accTransferStockError"), AccIcons::warningAmber,
                                          bannerStyle, 6, &m_stockErrorText, m_linesBlock);
    // The retry button lives inside the error banner and so appears and disappears with it. It
    // asks only for the available quantities again, not for the whole form.
    m_stockRetry = new QPushButton(m_stockErrorBanner);
    accSetButtonKind(m_stockRetry, AccButtonKind::text);
    m_stockRetry->setCursor(Qt::PointingHandCursor);
    connect(m_stockRetry, &QPushButton::clicked, this, [this] { m_state->reloadAvailableQty(); });
    m_stockErrorBanner->layout()->addWidget(m_stockRetry);
    block->addWidget(m_stockErrorBanner);

    // Holds three parts of which one shows at a time: the table, the box for a transfer without
    // lines, and the label for a search without a match. redrawLines chooses.
    m_linesArea = new QStackedWidget(m_linesBlock);
    block->addWidget(m_linesArea, 1);

    m_lines = new AccDataTable(m_linesArea);
    m_lines->setObjectName(QStringLiteral("accTransferLinesTable"));
    accSetUpLinesTable(m_lines, this);
    // Tints the lines that the state reports as exceeding the available quantity; an invalid color
    // leaves the row undecorated. The note column asks the same question, so tint and note agree.
    m_lines->setRowDecoration<AccStockLineDraft>([this](int, const AccStockLineDraft &line) {
        return m_state->lineExceedsAvailable(line) ? QColor::fromRgba(kExceedingRow) : QColor();
    });
    // The table starts without the note column. This also sets m_noteColumnShown, which
    // redrawLines compares with on its first run.
    setLineColumns(false);
    // The pressed row is translated to its index in the whole list before it reaches the state.
    // The focus moves to the table, so that key presses go there and no longer to the search
    // field.
    connect(m_lines, &AccDataTable::rowPressed, this, [this](int row) {
        m_state->setSelectedLineIndex(lineIndexAt(row));
        m_lines->setFocus();
    });
    // A double tap outside the rows or in a view-only form does nothing. Otherwise the line is
    // selected first, so the selection is on the line being edited.
    connect(m_lines, &AccDataTable::rowDoubleTapped, this, [this](int row) {
        const int index = lineIndexAt(row);
        if (index < 0 || m_state->viewOnly())
            return;
        m_state->setSelectedLineIndex(index);
        editLine(index);
    });
    connect(m_lines, &AccDataTable::actionTriggered, this, [this](int row, const QString &action) {
        // The key must match the one that setLineColumns gives the bin in the last column.
        if (action == u"delete")
            removeLine(lineIndexAt(row));
    });
    m_linesArea->addWidget(m_lines);

    // No line yet: the transfer icon, a text and Add item.
    const AccTextStyle mutedStyle = AccText::body.withColor(AccColors::mutedText);
    m_noLines = accNoLinesBox(accNoLinesIcon(AccIcons::swapHoriz), mutedStyle, &m_noLinesText, &m_noLinesAdd,
                              m_linesArea);
    // Goes through the bar's action and not straight to the state, so the same refusal and the
    // same group apply to both buttons.
    connect(m_noLinesAdd, &QPushButton::clicked, this, [this] { trigger(kAddItem); });
    m_linesArea->addWidget(m_noLines);

    m_noMatch = accNoMatchLabel(mutedStyle, false, m_linesArea);
    m_linesArea->addWidget(m_noMatch);
}

// Replaces the whole column set, with or without the note column, and remembers which of the two
// is in place. The cell functions read the state through the page, so the columns need not be set
// again when quantities change.
void AccTransferFormPage::setLineColumns(bool withNote)
{
    m_noteColumnShown = withNote;
    QList<AccTableColumn<AccStockLineDraft>> columns{
        {.labelKey = QStringLiteral("common.rowNum"), .align = AccAlign::center, .width = 36, .minWidth = 40,
         .resizable = false,
         .cell = [this](int row, const AccStockLineDraft &) {
             // The line's place in the whole list, whatever the search shows.
             return lineCell(QString::number(lineIndexAt(row) + 1));
         }},
        {.labelKey = QStringLiteral("transfers.colItemCode"), .width = 96, .minWidth = 40,
         .cell = [](int, const AccStockLineDraft &line) { return lineCell(line.sku()); }},
        {.labelKey = QStringLiteral("transfers.colItemName"), .width = 140, .minWidth = 40,
         .cell = [](int, const AccStockLineDraft &line) { return lineCell(line.name()); }},
        {.labelKey = QStringLiteral("transfers.fieldAvailableQty"), .align = AccAlign::end, .width = 80,
         .minWidth = 40,
         .cell = [this](int, const AccStockLineDraft &line) {
             // The available quantity is the state's answer for this line, while the quantity
             // column reads the line itself.
             return lineCell(qtyText(m_state->lineAvailable(line)));
         }},
        {.labelKey = QStringLiteral("transfers.colQty"), .align = AccAlign::end, .width = 80, .minWidth = 40,
         .cell = [](int, const AccStockLineDraft &line) { return lineCell(qtyText(line.qty()), 800); }},
    };
    // Added between the quantity and the actions, so the bin stays in the last column in both
    // sets.
    if (withNote) {
        columns.append({.labelKey = QStringLiteral("transfers.colLineNote"), .width = 108, .minWidth = 40,
                        .cell = [this](int, const AccStockLineDraft &line) {
                            if (m_state->lineExceedsAvailable(line))
                                return accTextCell(accT(QStringLiteral("transfers.lineExceedsNote")),
                                                   AccColors::error, 700)
                                    .withSize(10);
                            // The column is there as soon as the form has a stock warning, so
                            // lines without one need a filler: a muted dash.
                            return lineCell(accDash, 600, AccColors::mutedText);
                        }});
    }
    columns.append({.labelKey = QStringLiteral("common.actions"), .align = AccAlign::center, .width = 44,
                    .minWidth = 40, .resizable = false,
                    .cell = [this](int, const AccStockLineDraft &) {
                        // Worked out inside the cell function, so it reflects the form at the
                        // moment the cell is made. The bin stays in place and is only disabled.
                        const bool enabled = !busy() && !m_state->viewOnly();
                        return accActionsCell({{.key = QStringLiteral("delete"), .glyph = AccIcons::deleteBin,
                                                .color = AccColors::error,
                                                .tooltip = accT(QStringLiteral("common.delete")),
                                                .enabled = enabled}});
                    }});
    m_lines->setColumns(columns);
}

void AccTransferFormPage::buildFooter()
{
    m_footer = new QWidget(content());
    m_footer->setObjectName(QStringLiteral("accTransferFormFooter"));
    m_footer->setAttribute(Qt::WA_StyledBackground);
    // The rule is bound to the object name; without that selector, the background and the top
    // border would also apply to the widgets inside the footer.
    m_footer->setStyleSheet(QStringLiteral("#accTransferFormFooter { background: %1; border-top: 1px solid %2; }")
                                .arg(AccColors::css(AccColors::surface), AccColors::css(AccColors::border)));
    auto *row = new QHBoxLayout(m_footer);
    row->setContentsMargins(innerSpace, innerSpace, innerSpace, innerSpace);
    row->setSpacing(gap);
    m_lineCount = AccFormKit::readOnlyValueBox(QStringLiteral("0"), AccColors::text, 600);
    m_totalQty = AccFormKit::readOnlyValueBox(QStringLiteral("0"), AccColors::text, 700);
    m_notes = AccFormKit::inlineTextField();
    // The notes are read through accKeptText and not from the signal's argument. showText compares
    // with the same reading, so both sides judge by the same text.
    connect(m_notes, &QLineEdit::textChanged, this, [this] { m_state->setText(Text::notes, accKeptText(m_notes)); });
    // The numbers are stretch factors: of 800 px to share, the line count and the total get 200
    // each and the notes 400. The order must match footerKeys in relabel.
    const QList<QPair<QWidget *, int>> fields = {{m_lineCount, 1}, {m_totalQty, 1}, {m_notes, 2}};
    for (const auto &[field, stretch] : fields) {
        AccLabeledField *labeled = AccFormKit::labeledField(QString(), field);
        m_footerFields.append(labeled);
        row->addWidget(labeled, stretch);
    }
}

void AccTransferFormPage::relabel()
{
    m_noLinesAdd->setText(accT(QStringLiteral("transfers.toolbarAddItem")));
    // Paired with m_headerFields by position. A field added in buildHeader needs its key here at
    // the same place, or the loop reads past the end of the list.
    const QStringList headerKeys = {QStringLiteral("transfers.fieldRef"), QStringLiteral("transfers.fieldDate"),
                                    QStringLiteral("transfers.fieldFrom"), QStringLiteral("transfers.fieldTo")};
    for (int i = 0; i < m_headerFields.size(); ++i)
        m_headerFields[i]->setLabel(accT(headerKeys[i]));
    // The date pattern is a fixed text, the same in every language.
    m_date->edit()->setPlaceholderText(QStringLiteral("YYYY-MM-DD"));
    m_from->setHint(accT(QStringLiteral("purchases.warehouseLookupHint")));
    m_to->setHint(accT(QStringLiteral("purchases.warehouseLookupHint")));
    m_linesTitle->setText(accT(QStringLiteral("transfers.linesSection")));
    m_linesHint->setText(accT(QStringLiteral("transfers.linesKeyboardHint")));
    m_search->setPlaceholderText(accT(QStringLiteral("transfers.linesSearchHint")));
    m_searchClear->setToolTip(accT(QStringLiteral("common.cancel")));
    m_warningText->setText(accT(QStringLiteral("transfers.stockWarningBanner")));
    m_stockRetry->setText(accT(QStringLiteral("common.retry")));
    m_noLinesText->setText(accT(QStringLiteral("transfers.noLinesYet")));
    m_noMatch->setText(accT(QStringLiteral("transfers.linesSearchEmpty")));
    const QStringList footerKeys = {QStringLiteral("transfers.footerLines"), QStringLiteral("transfers.footerTotalQty"),
                                    QStringLiteral("transfers.fieldNotes")};
    for (int i = 0; i < m_footerFields.size(); ++i)
        m_footerFields[i]->setLabel(accT(footerKeys[i]));
}

// ---- drawing the state -----------------------------------------------------------

void AccTransferFormPage::redraw()
{
    // Draws everything from the state except the typed texts: date, notes and search are left to
    // showText, so a redraw does not touch what the user is writing.
    const bool viewOnly = m_state->viewOnly();
    const bool saving = busy();
    m_noLinesAdd->setVisible(!viewOnly);
    // The keys change nothing in a view-only form.
    m_linesHint->setVisible(!viewOnly);
    m_noLinesAdd->setEnabled(!saving);

    m_reference->setText(m_state->referenceNo());
    // Both lookups get the same list of warehouses. An unset warehouse arrives as null and is
    // shown as an empty value.
    m_from->setRows(m_state->warehouses());
    m_from->setValue(optionalOf(m_state->fromWarehouse()));
    m_to->setRows(m_state->warehouses());
    m_to->setValue(optionalOf(m_state->toWarehouse()));
    // View-only: everything can be read, nothing changed.
    accSetFieldViewOnly(m_from, viewOnly);
    accSetFieldViewOnly(m_to, viewOnly);
    accSetFieldViewOnly(m_date, viewOnly);
    m_notes->setReadOnly(viewOnly);

    // Counts the whole list, whatever the search shows: with five lines of which two match, the
    // footer reads 5.
    m_lineCount->setText(QString::number(m_state->lines().size()));
    m_totalQty->setText(qtyText(m_state->totalQty()));
    redrawLines();
}

void AccTransferFormPage::redrawLines()
{
    // The order below matters: the columns are settled first, then m_visible, then the rows, then
    // the selection, which is a position among those rows.
    const QList<AccStockLineDraft> &lines = m_state->lines();
    const bool warnings = m_state->hasStockWarnings();
    m_search->setVisible(!lines.isEmpty());
    m_warningBanner->setVisible(warnings);
    const std::optional<QString> &stockError = m_state->stockError();
    // The text is written only when there is an error. Without one the banner is hidden, so an
    // older text left in it is not seen.
    m_stockErrorBanner->setVisible(stockError.has_value());
    if (stockError)
        m_stockErrorText->setText(*stockError);

    // The columns are set again only when the note column has to come or go, not on every redraw.
    if (warnings != m_noteColumnShown)
        setLineColumns(warnings);
    // Has to be renewed before the rows are set, because the number column looks up its value in
    // it. If a search leaves the second and fourth of five lines, it holds {1, 3}, and the rows
    // are numbered 2 and 4.
    m_visible = m_state->visibleLineIndices();
    QList<AccStockLineDraft> rows;
    rows.reserve(m_visible.size());
    for (const int index : std::as_const(m_visible))
        rows.append(lines.at(index));
    m_lines->setRows(rows);
    // The state gives the selected line's position among the visible ones; -1 means that no row is
    // selected, also when the search hides the selected line.
    m_lines->setSelectedRow(m_state->selectedVisiblePosition().value_or(-1));

    // The test for no lines comes first, because an empty transfer has no visible lines either and
    // would otherwise show the label for a search without a match.
    QWidget *shown = lines.isEmpty()     ? m_noLines
                     : m_visible.isEmpty() ? static_cast<QWidget *>(m_noMatch)
                                           : static_cast<QWidget *>(m_lines);
    accShowLinesPart(m_linesArea, shown, m_lines);
}

void AccTransferFormPage::showText(Text which)
{
    // Whatever is neither date nor notes goes to the search field, so a further kind of text needs
    // its own branch here.
    QLineEdit *edit = which == Text::date    ? m_date->edit()
                      : which == Text::notes ? m_notes
                                             : m_search;
    const QString text = m_state->text(which);
    // Writes only when the field differs. This stops the round trip in which an edit reaches the
    // state, comes back as a signal and would set the field again.
    if (accKeptText(edit) != text)
        accShowKeptText(edit, text);
}

// Translates a table row into an index of the whole list. With {1, 3} visible, row 0 gives 1 and
// row 1 gives 3; row 2 and row -1 give -1, which callers have to expect.
int AccTransferFormPage::lineIndexAt(int row) const
{
    return row >= 0 && row < m_visible.size() ? m_visible.at(row) : -1;
}

// ---- lines -----------------------------------------------------------------------

QCoro::Task<> AccTransferFormPage::editLine(int index)
{
    AccTransferFormState *state = m_state;
    // The index is one of the whole list, not a table row. The form's edit callback comes here
    // without a check of its own, so the action itself requires a ready form that is not
    // view-only. It is refused for the same reasons as adding a line.
    AccAction<> edit{.key = kEditLine,
                     .enabled = [this] { return ready() && !viewOnly(); },
                     .group = kDocument,
                     .refuse = [state] { return state->addLineProblem(); },
                     .task = [state, index] { return state->openAddLine(index); }};
    return runner()->run(std::move(edit));
}

QCoro::Task<> AccTransferFormPage::removeLine(int index)
{
    // Catches the -1 of lineIndexAt and an index past the end before a question is asked; the
    // returned task is already done.
    if (index < 0 || index >= m_state->lines().size())
        return accDone();
    AccTransferFormState *state = m_state;
    // A copy, not a reference: it has to outlive the question, during which the list may change.
    // It supplies the name in the question and goes to the state along with the index, so the
    // removal names both the place and the line the user agreed to.
    const AccStockLineDraft line = m_state->lines().at(index);
    AccActionQuestion question{.titleKey = QStringLiteral("common.delete"),
                               .textKey = QStringLiteral("transfers.deleteLineConfirm"),
                               .textParams = {{QStringLiteral("name"), line.name()}},
                               .destructive = true};
    AccAction<> remove{.key = kRemoveLine,
                       .enabled = [this] { return ready() && !viewOnly(); },
                       .group = kDocument,
                       .question = std::move(question),
                       .task =
                           [state, index, line] {
                               // The removal itself is synchronous; accDone() only supplies the
                               // finished task that the action expects.
                               state->removeLine(index, line);
                               return accDone();
                           }};
    return runner()->run(std::move(remove));
}

// True as soon as one of the three line actions cannot start. The save key is not among those
// asked, so a new action that works the lines has to be added here by its key.
bool AccTransferFormPage::linesBusy() const
{
    return !runner()->canStart(kAddItem, {}) || !runner()->canStart(kEditLine, {})
           || !runner()->canStart(kRemoveLine, {});
}
