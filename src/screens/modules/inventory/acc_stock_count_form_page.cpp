/*
 * Shows one stock count as a form: header fields, a searchable table of lines, and a footer with
 * totals and notes. The count itself lives in AccStockCountFormState. The widgets pass input to
 * that object, its changed signal leads to a refresh of the page, and redraw() copies the state
 * back into the widgets. Adding, editing, merging and removing lines go through dialogs that share
 * the m_dialogOpen flag. Table rows and line positions differ while a search is active, so rows
 * are translated through m_rows before the state is asked to change a line.
 */
#include "screens/modules/inventory/acc_stock_count_form_page.h"

#include "core/acc_async.h"
#include "core/acc_json_coercion.h"
#include "data/repositories/acc_written_record.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "models/acc_manufacturing_issue_draft.h"
#include "screens/modules/inventory/acc_stock_count_add_line_dialog.h"
#include "theme/acc_colors.h"
#include "theme/acc_icons.h"
#include "theme/acc_text.h"
#include "theme/acc_theme.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_action.h"
#include "widgets/acc_busy_button.h"
#include "widgets/acc_confirm.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_date_field.h"
#include "widgets/acc_elided_label.h"
#include "widgets/acc_form_body.h"
#include "widgets/acc_form_lines.h"
#include "widgets/acc_field_shell.h"
#include "widgets/acc_kept_text.h"
#include "widgets/acc_labeled_field.h"
#include "widgets/acc_lookup_field.h"
#include "widgets/acc_form_kit.h"
#include "widgets/acc_snack_bar.h"
#include "widgets/acc_table_cell.h"
#include "widgets/acc_table_column.h"
#include "widgets/acc_value_box.h"
#include "widgets/acc_wrap_layout.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <optional>
#include <utility>

using VisibleLine = AccStockCountFormPage::VisibleLine;

namespace {

// The green of a total above the tolerance; signColor() takes its other two colours from the
// theme.
constexpr QRgb kGain = 0xFF10B981;

// A quantity: "#,##0.##" with English digits, reading left to right.
QString quantityText(double qty)
{
    return accLtrIsolated(accFormatAmount(qty));
}

// A price or a value: "#,##0".
QString priceText(std::optional<double> price)
{
    // An unknown price is a dash, while a known price of 0 is written as 0.
    return price ? accLtrIsolated(accFormatWholeAmount(*price)) : accDash;
}

// A value with its currency: "1,250 IQD".
QString countValueText(double value)
{
    // The currency is placed inside the isolated run, so the number and its unit keep their order
    // within right-to-left text.
    return accLtrIsolated(accFormatWholeAmount(value) + QLatin1Char(' ') + accT(QStringLiteral("stockCounts.currencyIqd")));
}

// A total's colour: neutral within the tolerance, green above, red below.
QRgb signColor(double total)
{
    // The comparison is strict, so a total exactly at the tolerance is already coloured. The
    // variance cells of the lines follow a different scheme, with red for a surplus and grey for a
    // shortage.
    if (std::abs(total) < kAccStockCountVarianceTolerance)
        return AccColors::text;
    return total > 0 ? kGain : AccColors::error;
}

// A cell of the lines: one line of 12-px text, weight 600, ink unless given.
AccTableCell countLineCell(const QString &text, int weight = 600, QRgb color = AccColors::text)
{
    return accTextCell(text, color, weight).withSize(12);
}

} // namespace

// ---- building ------------------------------------------------------------------------

AccStockCountFormPage::AccStockCountFormPage(AccRepositories repositories, AccStockCountFormState::Options options,
                                             QWidget *parent)
    : AccDocumentFormPage(QStringLiteral("StockCount"), options.host, parent), m_repositories(std::move(repositories))
{
    // The callbacks are copied before the options are moved into the state below; after that move
    // they could no longer be read from here.
    const std::function<void()> close = options.onClose;
    const std::function<void()> saved = options.onSaved;
    const std::function<void(qint64)> openIssue = options.openManufacturingIssue;
    // The state receives the host that the base page reports, so both work with the same one.
    options.host = host();
    m_state = new AccStockCountFormState(m_repositories, std::move(options), this);

    content()->setObjectName(QStringLiteral("accStockCountFormContent"));
    // The three parts have to exist before setUpForm() receives them, and before the first redraw
    // or arrange() uses their widgets. They in turn connect to m_state, which is why the state is
    // created first.
    buildHeader();
    buildLinesBlock();
    buildFooter();
    // This is the way back from the state to the screen: a change made through a setter reaches
    // the widgets by the refresh it triggers.
    connect(m_state, &AccStockCountFormState::changed, this, &AccDocumentFormPage::refresh);
    AccStockCountFormState *state = m_state;
    // A failed load is retried whole: the setup and the stored count. Leaving
    // a count with lines saves it and closes only once it is stored.
    setUpForm({.load = [state] { state->loadSetup(); },
               .loading = [state] { return state->loading(); },
               .errorText = [state] { return state->errorText(); },
               .viewOnly = [state] { return state->viewOnly(); },
               .hasChanges = [state] { return state->hasChanges(); },
               .storeOnLeave = QStringLiteral("save"),
               .close = close,
               .backTipKey = QStringLiteral("stockCounts.backToList"),
               .discardOnLeave = false},
              actions(close, saved, openIssue), m_header, m_linesBlock, m_footer);
    accOnLocaleChanged(this, [this] { arrange(); });
    // Gives the header and the totals their first columns and heights, without waiting for a
    // resize event.
    arrange();
}

AccStockCountFormPage::~AccStockCountFormPage() = default;

QList<AccFormAction> AccStockCountFormPage::actions(std::function<void()> close, std::function<void()> saved,
                                                    std::function<void(qint64)> openIssue)
{
    // The callbacks below capture the state pointer itself. The state is a child of the page, so
    // it exists as long as the page does.
    AccStockCountFormState *state = m_state;
    const QString count = QStringLiteral("count");
    // The key "save" is also the one named in storeOnLeave of the constructor; the two have to
    // stay equal for leaving the form to find this action.
    AccAction<> save{.key = QStringLiteral("save"), .labelKey = QStringLiteral("common.save"), .glyph = AccIcons::save,
                     .kind = AccButtonKind::filled, .objectName = QStringLiteral("stockCountSave"), .group = count};
    // The problem is asked for at the press, so it reflects the lines and fields as they are then.
    save.refuse = [state] { return state->saveProblem(); };
    save.task = [state] { return state->save(); };
    save.settle = [state] { return accSettled(state->settleSave()); };
    save.doneKey = QStringLiteral("common.saved");
    save.then = [saved, close] {
        // Copies: either may destroy the page.
        if (saved)
            saved();
        // The callbacks are optional, hence the tests. The saved callback comes before the close
        // callback, so the listener hears of the new count before the form goes away.
        if (close)
            close();
    };

    // The hand-over changes no count: a posted one keeps it, the history does not.
    AccAction<> shortage{.key = QStringLiteral("shortage"), .labelKey = QStringLiteral("stockCounts.sendShortage"),
                         .glyph = AccIcons::output, .objectName = QStringLiteral("stockCountShortage"), .group = count};
    // This asks for the viewOnly option the page was opened with and not for the state's own
    // viewOnly(), which is how a posted count can still hand its shortage over. Once sent, the
    // button is disabled.
    shortage.enabled = [state] { return !state->options().viewOnly && !state->shortageSent(); };
    shortage.refuse = [state] { return state->shortageProblem(); };
    shortage.failureText = [state](std::exception_ptr failure) { return state->shortageFailureText(failure); };
    accThenAnswer<AccManufacturingIssueDraftResponse>(
        shortage, [state] { return state->sendShortage(); },
        [](const AccManufacturingIssueDraftResponse &reply) {
            // The service's own message is preferred; the translated text steps in when the reply
            // has none.
            return reply.message().value_or(accT(QStringLiteral("stockCounts.shortageSent")));
        },
        [openIssue](AccManufacturingIssueDraftResponse reply) {
            // The draft is opened only when the reply carries a usable id above 0 and the caller
            // supplied a way to open it. Otherwise the message is the whole outcome.
            const std::optional<qint64> draftId = asInt(reply.draft.toJson(), "id");
            if (draftId && *draftId > 0 && openIssue)
                openIssue(*draftId);
        });
    shortage.settle = [this, openIssue] { return settleShortage(openIssue); };
    // The question counts the short lines at the press.
    shortage.asking = [state]() -> AccActionQuestion {
        // The number goes in twice: as the parameter that is put into the text and as the count
        // that belongs to the question.
        const qint64 lines = state->shortageLines().size();
        return {.titleKey = QStringLiteral("stockCounts.sendShortageTitle"),
                .textKey = QStringLiteral("stockCounts.sendShortageConfirm"),
                .textParams = {{QStringLiteral("count"), int(lines)}},
                .count = lines,
                .confirmKey = QStringLiteral("stockCounts.sendShortage")};
    };

    AccAction<> print{.key = QStringLiteral("print"), .labelKey = QStringLiteral("stockCounts.print"),
                      .glyph = AccIcons::print, .objectName = QStringLiteral("stockCountPrint"), .group = count};
    print.task = [state] { return state->print(); };

    AccAction<> addItem{.key = QStringLiteral("addItem"), .labelKey = QStringLiteral("stockCounts.toolbarAddItem"),
                        .glyph = AccIcons::add, .objectName = QStringLiteral("stockCountAddItem"), .group = count};
    // Without a position the dialog starts a new line; the same method edits a line when it is
    // given one.
    addItem.task = [this] { return openAddLine(std::nullopt); };

    QList<AccFormAction> actions;
    actions.append({.action = std::move(save), .edits = true});
    // Offered while the count has short lines and the page was not opened as view-only. Whether it
    // can be pressed is a separate matter, decided by enabled above: a count whose shortage was
    // sent still shows the button.
    actions.append({.action = std::move(shortage),
                    .shown = [state] { return !state->options().viewOnly && state->hasShortageLines(); }});
    // A count without an id cannot be printed yet, so the button stays away until there is one.
    actions.append({.action = std::move(print), .shown = [state] { return state->countId().has_value(); }});
    actions.append({.action = std::move(addItem), .edits = true, .trailing = true, .opens = true});
    return actions;
}

QCoro::Task<AccSettled> AccStockCountFormPage::settleShortage(std::function<void(qint64)> openIssue)
{
    // The task gets a name before it is awaited, for the g++ 12 reason given in
    // showAccStockCountAddLineDialog(). From the co_await on, the code uses only locals and its
    // own copy of openIssue, not the members of the page.
    QCoro::Task<AccWrittenRecord> finding = m_state->settleShortage();
    AccWrittenRecord found = co_await std::move(finding);
    // Found: the draft opens, as after the hand-over's answer.
    const std::optional<qint64> draftId = found.record ? asInt(*found.record, "id") : std::nullopt;
    if (draftId && *draftId > 0 && openIssue) {
        // The state's own wording is replaced, so that a draft found afterwards reads the same as
        // one confirmed by a direct answer. When no draft with a usable id is found, the state's
        // result goes back unchanged.
        found.settled.numbers.clear();
        found.settled.textKey = QStringLiteral("stockCounts.shortageSent");
        found.settled.then = [openIssue, id = *draftId] { openIssue(id); };
    }
    co_return found.settled;
}

void AccStockCountFormPage::buildHeader()
{
    m_header = new QWidget(content());
    m_header->setObjectName(QStringLiteral("accStockCountFormHeader"));
    auto *grid = new AccWrapLayout(gap, gap, m_header);
    grid->setContentsMargins(innerSpace, innerSpace, innerSpace, innerSpace);

    m_reference = AccFormKit::readOnlyValueBox(QString());
    m_date = AccFormKit::dateField(m_state->dateText());
    // The state follows the typed text letter by letter. It holds the date as text, so an
    // unfinished date is a legal value at this point.
    connect(m_date->edit(), &QLineEdit::textChanged, m_state, &AccStockCountFormState::setDateText);

    // The type: read-only once it cannot be chosen, else a drop-down.
    m_typeStack = new QStackedWidget;
    m_typeStack->setFixedHeight(AccTheme::inlineFieldHeight);
    m_typeValue = AccFormKit::readOnlyValueBox(QString(), AccColors::text, 700);
    m_typeSelector = new QComboBox;
    m_typeSelector->setObjectName(QStringLiteral("accStockCountType"));
    m_typeSelector->setFont(AccTextStyle{.size = 12, .weight = 600}.font());
    m_typeSelector->setFrame(false);
    // The activated signal comes from a choice of the user and not from setCurrentIndex(), so
    // redrawHeader() can set the index without sending the type back to the state.
    connect(m_typeSelector, &QComboBox::activated, this, [this](int index) {
        m_state->chooseCountType(m_typeSelector->itemData(index).toString());
        // A refused choice shows the type kept.
        redrawHeader();
    });
    // The order of the two pages matters: the drop-down sits inside a shell that is not kept in a
    // member, and redrawHeader() reaches it as index 1.
    m_typeStack->addWidget(m_typeValue);
    m_typeStack->addWidget(AccFormKit::fieldShell({m_typeSelector}));

    // The rows and the view-only answer are passed as functions, so the field asks the state when
    // it needs them and does not depend on what was loaded when the page was built.
    m_warehouse = accWarehouseLookupField(
        this, [this](const std::optional<AccJsonObject> &row) { m_state->setWarehouse(row); },
        [this] { return m_state->warehouses(); }, [this] { return m_state->viewOnly(); });

    // The order here has to match headerKeys in relabel(), which assigns the labels by index.
    m_headerFields = accAddLabeledFields(grid, {m_reference, m_date, m_typeStack, m_warehouse});
}

void AccStockCountFormPage::buildLinesBlock()
{
    m_linesBlock = new AccFlexibleBox(content());
    m_linesBlock->setObjectName(QStringLiteral("accStockCountFormLines"));
    auto *block = new QVBoxLayout(m_linesBlock);
    block->setContentsMargins(innerSpace, innerSpace, innerSpace, innerSpace);
    block->setSpacing(8);

    // Section heading: accent bar and title, the keyboard hint at the end.
    block->addLayout(accLinesHeading(m_linesBlock, &m_linesTitle, &m_linesHint, 10));

    // The search: a search icon, the text, and a clear button while it holds text.
    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("accStockCountLineSearch"));
    AccFormKit::inlineInputDecoration(m_search);
    m_search->addAction(accIcon(AccIcons::search, AccColors::color(AccColors::mutedText), 18),
                        QLineEdit::LeadingPosition);
    // Clearing the field emits textChanged, so the state's search is emptied by the same
    // connection that follows typing.
    m_searchClear = AccFormKit::suffixIconButton(AccIcons::close, [this] { m_search->clear(); },
                                                    AccColors::mutedText);
    m_searchField = AccFormKit::fieldShell({m_search, m_searchClear});
    m_searchField->setFixedHeight(AccTheme::inlineFieldHeight);
    connect(m_search, &QLineEdit::textChanged, m_state, &AccStockCountFormState::setLineSearch);
    block->addWidget(m_searchField);

    // The surplus warning.
    m_banner = accWarningBanner(QStringLiteral("accStockCountSurplusBanner"), AccIcons::warning, AccText::body, 8,
                                &m_bannerText, m_linesBlock);
    block->addWidget(m_banner);

    m_linesArea = new QStackedWidget(m_linesBlock);
    // The ignored height together with SetNoConstraint below lets the block shrink with the
    // window; otherwise the size hints of the stacked parts could hold it open.
    m_linesArea->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    block->addWidget(m_linesArea, 1);
    block->setSizeConstraint(QLayout::SetNoConstraint);

    m_table = new AccDataTable(m_linesArea);
    m_table->setObjectName(QStringLiteral("accStockCountLinesTable"));
    accSetUpLinesTable(m_table, this);
    m_table->setCompact(true);
    m_table->setRowDecoration<VisibleLine>([this](int, const VisibleLine &row) {
        // An invalid QColor means no tint. Surplus rows get a light red while the count can be
        // edited, under the same conditions that show the banner and the note column.
        return !m_state->viewOnly() && row.line.isSurplus()
                   ? QColor::fromRgba(AccColors::withOpacity(AccColors::error, 0.12))
                   : QColor();
    });
    connect(m_table, &AccDataTable::rowPressed, this, [this](int row) {
        if (m_state->viewOnly())
            return;
        // The row number counts visible rows, so it is turned into a position in the full list
        // before the state is told.
        if (const std::optional<int> position = positionOfRow(row))
            selectLine(*position);
        // The table takes the focus because the arrow, Return and Delete keys are caught there.
        m_table->setFocus();
    });
    connect(m_table, &AccDataTable::rowDoubleTapped, this, [this](int row) {
        if (m_state->viewOnly())
            return;
        // A double tap opens the line for editing, the same step that Return takes for the
        // selected line.
        if (const std::optional<int> position = positionOfRow(row))
            startAddLine(*position);
    });
    connect(m_table, &AccDataTable::actionTriggered, this, [this](int row, const QString &action) {
        const std::optional<int> position = positionOfRow(row);
        // The action is compared by key, which has to stay equal to the key of the button made in
        // setLineColumns().
        if (!m_state->viewOnly() && position && action == u"delete")
            startRemoveLine(*position);
    });
    m_linesArea->addWidget(m_table);

    // No line yet: an invitation to add the first.
    m_noLines = accNoLinesBox(accNoLinesIcon(AccIcons::playlistAddCheck), AccText::body.withColor(AccColors::mutedText),
                              &m_noLinesText, &m_noLinesAdd, m_linesArea);
    connect(m_noLinesAdd, &QPushButton::clicked, this, [this] { startAddLine(std::nullopt); });
    m_linesArea->addWidget(m_noLines);

    // Lines, but the search hides them all.
    m_noMatch = accNoMatchLabel(AccText::body.withColor(AccColors::mutedText), true, m_linesArea);
    m_linesArea->addWidget(m_noMatch);
}

void AccStockCountFormPage::setLineColumns(bool withNote, bool withActions)
{
    const std::pair<bool, bool> set(withNote, withActions);
    // redrawLines() calls this on every pass. Columns are rebuilt only when the pair of flags
    // differs from the last one, so ordinary redraws leave the table's columns alone.
    if (m_columnSet == set)
        return;
    m_columnSet = set;
    QList<AccTableColumn<VisibleLine>> columns{
        {.labelKey = QStringLiteral("common.rowNum"), .align = AccAlign::center, .width = 32, .resizable = false,
         .cell = [](int, const VisibleLine &row) { return countLineCell(QString::number(row.position + 1)); }},
        {.labelKey = QStringLiteral("stockCounts.colItemCode"), .width = 72,
         .cell = [](int, const VisibleLine &row) { return countLineCell(row.line.sku()); }},
        {.labelKey = QStringLiteral("stockCounts.colItemName"), .width = 100,
         .cell = [](int, const VisibleLine &row) { return countLineCell(row.line.name()); }},
        {.labelKey = QStringLiteral("stockCounts.colSystemQty"), .align = AccAlign::end, .width = 64,
         .cell = [](int, const VisibleLine &row) { return countLineCell(quantityText(row.line.systemQty())); }},
        {.labelKey = QStringLiteral("stockCounts.colCountedQty"), .align = AccAlign::end, .width = 64,
         .cell = [](int, const VisibleLine &row) { return countLineCell(quantityText(row.line.countedQty()), 800); }},
        {.labelKey = QStringLiteral("stockCounts.colVariance"), .align = AccAlign::end, .width = 64,
         .cell =
             [](int, const VisibleLine &row) {
                 // Within the tolerance a variance stays ink. The line itself decides what is a
                 // surplus or a shortage, so the cell agrees with the row's tint and with the
                 // note.
                 const QRgb color = row.line.isSurplus()    ? AccColors::error
                                    : row.line.isShortage() ? AccColors::mutedText
                                                            : AccColors::text;
                 return countLineCell(quantityText(row.line.variance()), 600, color);
             }},
        {.labelKey = QStringLiteral("stockCounts.colFirstPrice"), .align = AccAlign::end, .width = 72,
         .cell = [](int, const VisibleLine &row) { return countLineCell(priceText(row.line.firstPurchasePrice())); }},
        {.labelKey = QStringLiteral("stockCounts.colLastPrice"), .align = AccAlign::end, .width = 72,
         .cell = [](int, const VisibleLine &row) { return countLineCell(priceText(row.line.lastPurchasePrice())); }},
        {.labelKey = QStringLiteral("stockCounts.colAvgMonthPrice"), .align = AccAlign::end, .width = 72,
         .cell =
             [](int, const VisibleLine &row) {
                 return countLineCell(priceText(row.line.avgPurchasePriceMonth()), 600, AccColors::primary);
             }},
        {.labelKey = QStringLiteral("stockCounts.colCountedValue"), .align = AccAlign::end, .width = 88,
         .cell =
             [](int, const VisibleLine &row) {
                 return countLineCell(countValueText(row.line.countedValue()), 800, AccColors::primary);
             }},
    };
    // The note has something to say for surplus lines only, so redrawLines() asks for the column
    // when at least one exists and the count can be edited. The other rows show a dash in it.
    if (withNote) {
        columns.append({.labelKey = QStringLiteral("stockCounts.colLineNote"), .width = 108,
                        .cell = [](int, const VisibleLine &row) {
                            if (row.line.isSurplus())
                                return accTextCell(accT(QStringLiteral("stockCounts.lineSurplusNote")), AccColors::error,
                                                   700)
                                    .withSize(10);
                            return accTextCell(accDash, AccColors::mutedText, 500).withSize(10);
                        }});
    }
    if (withActions) {
        columns.append({.labelKey = QStringLiteral("common.actions"), .align = AccAlign::center, .width = 44,
                        .resizable = false, .cell = [this](int, const VisibleLine &) {
                            // busy() is read when the cell is made, so the delete button reflects
                            // whether an action is running at that moment.
                            return accActionsCell({{.key = QStringLiteral("delete"), .glyph = AccIcons::deleteBin,
                                                    .color = AccColors::error,
                                                    .tooltip = accT(QStringLiteral("common.delete")),
                                                    .enabled = !busy()}});
                        }});
    }
    m_table->setColumns(columns);
}

void AccStockCountFormPage::buildFooter()
{
    m_footer = new QWidget(content());
    m_footer->setObjectName(QStringLiteral("accStockCountFormFooter"));
    m_footer->setAttribute(Qt::WA_StyledBackground);
    // The rule names the footer by its object name; a rule without a selector would also apply to
    // the boxes and fields inside it.
    m_footer->setStyleSheet(QStringLiteral("#accStockCountFormFooter { background: %1; border-top: 1px solid %2; }")
                                .arg(AccColors::css(AccColors::surface), AccColors::css(AccColors::border)));
    auto *footer = new QVBoxLayout(m_footer);
    footer->setContentsMargins(innerSpace, innerSpace, innerSpace, innerSpace);
    footer->setSpacing(8);
    m_totals = new QWidget(m_footer);
    auto *totals = new AccWrapLayout(gap, 8, m_totals);
    totals->setContentsMargins(0, 0, 0, 0);
    // The number 5 recurs in two places: footerKeys in relabel() and the values array in
    // redrawFooter(). Both are read by index, so a new total has to be added to all three in the
    // same position.
    for (int i = 0; i < 5; ++i) {
        AccValueBox *value = AccFormKit::readOnlyValueBox(accDash, AccColors::text, 600);
        AccLabeledField *labeled = AccFormKit::labeledField(QString(), value);
        m_footerValues.append(value);
        m_footerFields.append(labeled);
        totals->addWidget(labeled);
    }
    footer->addWidget(m_totals);
    m_notes = AccFormKit::inlineTextField();
    m_notes->setObjectName(QStringLiteral("accStockCountNotes"));
    // The text goes through accKeptText() here, and redrawFooter() compares through the same
    // function. Reading the line edit's text directly in one of the two would make them disagree.
    connect(m_notes, &QLineEdit::textChanged, m_state, [this] { m_state->setNotesText(accKeptText(m_notes)); });
    m_notesLabeled = AccFormKit::labeledField(QString(), m_notes);
    footer->addWidget(m_notesLabeled);
}

void AccStockCountFormPage::relabel()
{
    m_noLinesAdd->setText(accT(QStringLiteral("stockCounts.toolbarAddItem")));
    const QStringList headerKeys = {QStringLiteral("stockCounts.fieldRef"), QStringLiteral("stockCounts.fieldDate"),
                                    QStringLiteral("stockCounts.fieldType"),
                                    QStringLiteral("stockCounts.fieldWarehouse")};
    // The index links each field with its key, in the order given to accAddLabeledFields() in
    // buildHeader().
    for (int i = 0; i < m_headerFields.size(); ++i)
        m_headerFields[i]->setLabel(accT(headerKeys[i]));
    m_warehouse->setHint(accT(QStringLiteral("purchases.warehouseLookupHint")));
    {
        // Clearing and refilling changes the current index, and the blocker keeps that from being
        // announced. The choice itself is restored by redrawHeader(), which looks the type up by
        // the data stored with each entry.
        const QSignalBlocker quiet(m_typeSelector);
        m_typeSelector->clear();
        // The shown text is translated, while the data beside it is the state's own type code.
        // chooseCountType() receives the code, so the language does not matter to it.
        m_typeSelector->addItem(accT(QStringLiteral("stockCounts.typeOpening")),
                                QString::fromLatin1(AccStockCountFormState::opening));
        m_typeSelector->addItem(accT(QStringLiteral("stockCounts.typePeriodic")),
                                QString::fromLatin1(AccStockCountFormState::periodic));
    }
    m_linesTitle->setText(accT(QStringLiteral("stockCounts.linesSection")));
    // The lines table reads as its heading.
    m_table->setAccessibleName(m_linesTitle->text());
    m_linesHint->setText(accT(QStringLiteral("stockCounts.linesKeyboardHint")));
    m_search->setPlaceholderText(accT(QStringLiteral("stockCounts.linesSearchHint")));
    m_searchClear->setToolTip(accT(QStringLiteral("common.cancel")));
    m_bannerText->setText(accT(QStringLiteral("stockCounts.varianceWarningBanner")));
    m_noLinesText->setText(accT(QStringLiteral("stockCounts.noLinesYet")));
    m_noMatch->setText(accT(QStringLiteral("stockCounts.linesSearchEmpty")));
    const QStringList footerKeys = {
        QStringLiteral("stockCounts.footerLines"), QStringLiteral("stockCounts.footerVariance"),
        QStringLiteral("stockCounts.footerSystemValue"), QStringLiteral("stockCounts.footerCountedValue"),
        QStringLiteral("stockCounts.footerVarianceValue")};
    for (int i = 0; i < m_footerFields.size(); ++i)
        m_footerFields[i]->setLabel(accT(footerKeys[i]));
    m_notesLabeled->setLabel(accT(QStringLiteral("stockCounts.fieldNotes")));
}

// ---- drawing the state ---------------------------------------------------------------

void AccStockCountFormPage::redraw()
{
    // Each part reads the state afresh and writes its own widgets, so calling redraw() again
    // without a change gives the same picture.
    redrawTopBar();
    redrawHeader();
    redrawLines();
    redrawFooter();
}

void AccStockCountFormPage::redrawTopBar()
{
    // The hand-over says once it has gone.
    if (AccBusyButton *shortage = shortageButton()) {
        const bool sent = m_state->shortageSent();
        shortage->setGlyph(sent ? AccIcons::check : AccIcons::output);
        shortage->setText(accT(sent ? QStringLiteral("stockCounts.shortageAlreadySentShort")
                                    : QStringLiteral("stockCounts.sendShortage")));
    }
    m_noLinesAdd->setVisible(!m_state->viewOnly());
    // The button lies inside the lines area and is not one of the form's actions, so its
    // visibility and its enabled state are set here by hand.
    m_noLinesAdd->setEnabled(!busy());
}

void AccStockCountFormPage::redrawHeader()
{
    const bool viewOnly = m_state->viewOnly();
    m_reference->setText(m_state->referenceNo());
    // Writing back only on a difference matters while the user types: setText() would move the
    // cursor to the end, and its textChanged would go to the state again.
    if (m_date->edit()->text() != m_state->dateText())
        m_date->edit()->setText(m_state->dateText());
    accSetFieldViewOnly(m_date, viewOnly);

    const bool opening = m_state->countType() == QLatin1String(AccStockCountFormState::opening);
    m_typeValue->setText(accT(opening ? QStringLiteral("stockCounts.typeOpening")
                                      : QStringLiteral("stockCounts.typePeriodic")));
    // The drop-down is for a count whose type is still open. In the other cases the plain text
    // takes its place, already filled in above.
    if (m_state->typeReadOnly() || viewOnly) {
        m_typeStack->setCurrentWidget(m_typeValue);
    } else {
        m_typeStack->setCurrentIndex(1);
        const QSignalBlocker quiet(m_typeSelector);
        // findData() gives -1 for a type that is not in the list; the lower bound turns that into
        // the first entry, so the box is not left blank.
        m_typeSelector->setCurrentIndex(std::max(0, m_typeSelector->findData(m_state->countType())));
        m_typeSelector->setEnabled(!busy());
    }

    // The rows go in before the value, so the field already has the current list when it is told
    // which warehouse is chosen.
    m_warehouse->setRows(m_state->warehouses());
    m_warehouse->setValue(m_state->selectedWarehouse());
    accSetFieldViewOnly(m_warehouse, viewOnly);
}

void AccStockCountFormPage::redrawLines()
{
    const bool viewOnly = m_state->viewOnly();
    const QList<AccStockCountLineDraft> &lines = m_state->lines();
    const bool surplus = m_state->hasSurplusLines();

    // The search field stays as long as the count has lines, even if the search hides them all;
    // otherwise the user could not take the search back.
    m_searchField->setVisible(!lines.isEmpty());
    m_search->setReadOnly(viewOnly);
    m_search->setFocusPolicy(viewOnly ? Qt::NoFocus : Qt::StrongFocus);
    // The same guard as for the date: an unchanged text is left alone so that the cursor stays
    // where the user is typing.
    if (m_search->text() != m_state->lineSearch())
        m_search->setText(m_state->lineSearch());
    m_searchClear->setVisible(!m_search->text().isEmpty() && !viewOnly);
    m_banner->setVisible(!viewOnly && surplus);

    m_rows.clear();
    // m_rows keeps the original position beside a copy of each line. If the search leaves the
    // lines at positions 2 and 5, table row 1 stands for position 5, and positionOfRow(1) returns
    // 5.
    for (const int position : m_state->visibleLineIndices())
        m_rows.append({position, lines.at(position)});
    setLineColumns(!viewOnly && surplus, !viewOnly);
    m_linesHint->setVisible(!viewOnly);
    m_table->setFocusPolicy(viewOnly ? Qt::NoFocus : Qt::StrongFocus);
    // m_rows has to be the very list the table shows, because positionOfRow() uses a table row as
    // an index into it. The selection follows after the rows, since it is given as a visible row;
    // -1 selects none.
    m_table->setRows(m_rows);
    m_table->setSelectedRow(m_state->selectedVisibleIndex().value_or(-1));

    // Three cases: a count without lines shows the invitation, lines that the search hides show
    // the "no match" text, and otherwise the table is shown.
    QWidget *shown = lines.isEmpty() ? m_noLines : m_rows.isEmpty() ? static_cast<QWidget *>(m_noMatch) : m_table;
    accShowLinesPart(m_linesArea, shown, m_table);
}

void AccStockCountFormPage::redrawFooter()
{
    const AccStockCountTotals totals = m_state->totals();
    const double variance = totals.variance;
    const double varianceValue = totals.varianceValue;
    const struct
    {
        QString text;
        QRgb color;
        int weight;
    } values[] = {
        {QString::number(m_state->lines().size()), AccColors::text, 600},
        {quantityText(variance), signColor(variance), 700},
        {countValueText(totals.systemValue), AccColors::text, 600},
        {countValueText(totals.countedValue), AccColors::primary, 800},
        {countValueText(varianceValue), signColor(varianceValue), 700},
    };
    for (int i = 0; i < m_footerValues.size(); ++i) {
        // The box at index i takes the entry at index i, so the array above must keep the order of
        // the footer labels and at least as many entries as there are boxes.
        m_footerValues[i]->setText(values[i].text);
        m_footerValues[i]->label()->setStyle(AccFormKit::valueStyle(values[i].color, 12, values[i].weight));
    }
    // Compared first, so that a redraw during typing neither moves the cursor nor sends the note
    // back to the state.
    if (accKeptText(m_notes) != m_state->notesText())
        accShowKeptText(m_notes, m_state->notesText());
    m_notes->setReadOnly(m_state->viewOnly());
}

// ---- layout by width -----------------------------------------------------------------

int AccStockCountFormPage::headerColumnsFor(int width)
{
    return accFormHeaderColumnsFor(width);
}

void AccStockCountFormPage::resizeEvent(QResizeEvent *event)
{
    // The base class handles the event first, then the columns are worked out for the new width.
    AccDocumentFormPage::resizeEvent(event);
    arrange();
}

void AccStockCountFormPage::arrange()
{
    // The space inside the side margins. The lower bound of 0 covers a page that is still narrower
    // than its margins.
    const int available = std::max(width() - 2 * innerSpace, 0);
    m_headerColumns = headerColumnsFor(available);
    accSetFieldColumns(m_headerFields, available, m_headerColumns, gap);
    // The height of a wrapping layout depends on its width, so it is worked out and fixed here.
    // The header is measured at the full width because its margins belong to its own layout.
    m_header->setFixedHeight(std::max(m_header->layout()->totalHeightForWidth(width()), 0));

    // The five totals share one row; a narrow form gives them three (or two)
    // a row, so that no figure is cut.
    m_footerColumns = footerColumnsFor(available);
    accSetFieldColumns(m_footerFields, available, m_footerColumns, gap);
    // Measured at the inner width, unlike the header: the margins around the totals belong to the
    // footer's layout and are already taken off.
    m_totals->setFixedHeight(std::max(m_totals->layout()->totalHeightForWidth(available), 0));
}

int AccStockCountFormPage::footerColumnsFor(int width)
{
    // At 600 the totals stand in one row; at 599 they take two rows of three and two; at 399 they
    // take three rows of two, two and one.
    return width >= 600 ? 5 : width >= 400 ? 3 : 2;
}

// ---- lines ---------------------------------------------------------------------------

std::optional<int> AccStockCountFormPage::positionOfRow(int row) const
{
    // A row outside the current list gives none, and the callers then leave the lines as they are.
    if (row < 0 || row >= m_rows.size())
        return std::nullopt;
    return m_rows.at(row).position;
}

void AccStockCountFormPage::selectLine(int position)
{
    m_state->setSelectedLineIndex(position);
    // Scrolling waits for the next turn of the event loop, so that work already under way for the
    // selection finishes first. With the page as receiver, the call is dropped if the page is gone
    // by then.
    QTimer::singleShot(0, this, &AccStockCountFormPage::scrollToSelectedLine);
}

void AccStockCountFormPage::scrollToSelectedLine()
{
    // A selected line that the search hides has no visible row, so there is nothing to scroll to.
    if (const std::optional<int> place = m_state->selectedVisibleIndex())
        m_table->scrollToRow(*place);
}

void AccStockCountFormPage::startAddLine(std::optional<int> editIndex)
{
    // The returned task is dropped on purpose: a QCoro task that has started runs on without it.
    // This gives the signal handlers a plain call to use.
    openAddLine(editIndex);
}

void AccStockCountFormPage::startRemoveLine(int index)
{
    confirmRemoveLine(index);
}

QCoro::Task<> AccStockCountFormPage::openAddLine(std::optional<int> editIndex)
{
    // One dialog at a time; nothing while view-only or saving.
    if (m_state->viewOnly() || busy() || m_dialogOpen)
        return accDone();
    const std::optional<qint64> warehouseId = m_state->selectedWarehouseId();
    // A line's system quantity belongs to a warehouse, so without one the dialog could not work
    // out a variance.
    if (!m_state->selectedWarehouse()) {
        showAccSnackBar(this, accT(QStringLiteral("stockCounts.selectWarehouseFirst")));
        return accDone();
    }
    std::optional<AccStockCountLineDraft> edited;
    if (editIndex) {
        // The position may come from an earlier state of the list, so it is checked before use; an
        // outdated one opens nothing.
        if (*editIndex < 0 || *editIndex >= m_state->lines().size())
            return accDone();
        // The dialog works on a copy. The count does not change until the dialog's answer has been
        // passed to placeOrMerge().
        edited = m_state->lines().at(*editIndex);
    }
    // Set before the dialog starts and cleared in both the answer and the failure callback. An
    // exit that forgot to clear it would block adding, editing and removing lines from then on.
    m_dialogOpen = true;
    return accRun(
        this,
        [this, edited, warehouseId] {
            return showAccStockCountAddLineDialog(this, m_state->dateText().trimmed(), edited, m_state->items(),
                                                  m_repositories, m_state->systemQtyByItemId(), warehouseId);
        },
        [this, editIndex](const std::optional<AccStockCountLineDraft> &line) {
            // Cleared before placeOrMerge() runs, because that method may raise the flag again for
            // its own question.
            m_dialogOpen = false;
            if (line)
                placeOrMerge(*line, editIndex);
        },
        [this](const QString &text) {
            m_dialogOpen = false;
            showAccSnackBar(this, text);
        });
}

void AccStockCountFormPage::placeOrMerge(const AccStockCountLineDraft &line, std::optional<int> editIndex)
{
    const std::optional<int> target = m_state->mergeTargetFor(line, editIndex);
    // Nothing to merge with: the line is placed at once, as a new one or in the place of the
    // edited one. The focus goes back to the table so that the keyboard can go on from there.
    if (!target) {
        m_state->placeLine(line, editIndex);
        m_table->setFocus();
        QTimer::singleShot(0, this, &AccStockCountFormPage::scrollToSelectedLine);
        return;
    }
    // A copy, since the reference into the state's list is not meant to be held across later
    // changes of that list.
    const AccStockCountLineDraft existing = m_state->lines().at(*target);
    m_dialogOpen = true;
    const AccLabelParams figures = {
        {QStringLiteral("name"), existing.name()},
        {QStringLiteral("existing"), accFormatAmount(existing.countedQty())},
        {QStringLiteral("add"), accFormatAmount(line.countedQty())},
        {QStringLiteral("total"), accFormatAmount(existing.countedQty() + line.countedQty())}};
    const QString question = accT(QStringLiteral("stockCounts.mergeQtyConfirm"), figures);
    accRun(
        this,
        [this, question] {
            return accConfirm(this, accT(QStringLiteral("stockCounts.mergeQtyTitle")), question,
                              accT(QStringLiteral("common.cancel")), accT(QStringLiteral("stockCounts.mergeQtyAdd")));
        },
        [this, target = *target, line, editIndex](AccAnswer answer) {
            m_dialogOpen = false;
            // Any answer but yes leaves the count as it was: the line just entered is not placed,
            // and an edited line keeps its old values.
            if (answer != AccAnswer::yes)
                return;
            // The position of an edited line goes along, so the state knows that the merged line
            // comes from an existing one and not from a new entry.
            m_state->mergeLine(target, line, editIndex);
            m_table->setFocus();
            QTimer::singleShot(0, this, &AccStockCountFormPage::scrollToSelectedLine);
        },
        [this](const QString &text) {
            m_dialogOpen = false;
            showAccSnackBar(this, text);
        });
}

void AccStockCountFormPage::confirmRemoveLine(int index)
{
    // The same conditions as for adding a line, plus a range check, because the position comes
    // from a table row or a key press.
    if (m_state->viewOnly() || busy() || m_dialogOpen || index < 0 || index >= m_state->lines().size())
        return;
    const AccStockCountLineDraft line = m_state->lines().at(index);
    m_dialogOpen = true;
    const AccLabelParams named = {{QStringLiteral("name"), line.name()}};
    const QString question = accT(QStringLiteral("stockCounts.deleteLineConfirm"), named);
    accRun(
        this,
        [this, question] {
            return accConfirm(this, accT(QStringLiteral("common.delete")), question, accT(QStringLiteral("common.cancel")),
                              accT(QStringLiteral("common.delete")), true);
        },
        [this, index, line](AccAnswer answer) {
            m_dialogOpen = false;
            // The question stays open for a while, so the position alone is not trusted
            // afterwards: the line is removed only if the same content still stands there. If the
            // list has moved on, nothing happens.
            if (answer == AccAnswer::yes && index < m_state->lines().size() && m_state->lines().at(index) == line)
                m_state->removeLineAt(index);
        },
        [this](const QString &text) {
            m_dialogOpen = false;
            showAccSnackBar(this, text);
        });
}

bool AccStockCountFormPage::onLinesKey(QKeyEvent *event)
{
    // A held key does not repeat here, so holding Delete or Return acts once. Returning false
    // leaves the event to the normal handling.
    if (event->type() != QEvent::KeyPress || event->isAutoRepeat() || m_state->viewOnly())
        return false;
    const QList<int> visible = m_state->visibleLineIndices();
    const int count = int(visible.size());
    if (count == 0)
        return false;
    const std::optional<int> place = m_state->selectedVisibleIndex();
    switch (event->key()) {
    case Qt::Key_Down:
        // The stepping takes an optional place, so an arrow key also works when no line is
        // selected yet.
        selectLine(visible.at(accSteppedPlace(place, count, 1)));
        return true;
    case Qt::Key_Up:
        selectLine(visible.at(accSteppedPlace(place, count, -1)));
        return true;
    case Qt::Key_Return:
        if (place)
            startAddLine(visible.at(*place));
        // The key counts as handled even without a selection, so the table does not react to it in
        // its own way. Delete below does the same.
        return true;
    case Qt::Key_Delete:
        if (place)
            startRemoveLine(visible.at(*place));
        return true;
    default:
        return false;
    }
}

bool AccStockCountFormPage::eventFilter(QObject *watched, QEvent *event)
{
    // The type test comes before the cast, which is valid for key events only. A key that
    // onLinesKey() handles stops here; the rest goes on to the base class.
    if (watched == m_table && event->type() == QEvent::KeyPress && onLinesKey(static_cast<QKeyEvent *>(event)))
        return true;
    return AccDocumentFormPage::eventFilter(watched, event);
}
