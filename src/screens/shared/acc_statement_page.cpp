/*
 * Shows the account statement of one chosen party, with a toolbar for the party, the period and
 * the currency, and with export and print. AccStatementState holds the choices and the loaded
 * data: the widgets hand their input to it, and redraw() reads it back whenever it reports a
 * change. redraw() updates the toolbar, then redrawStatement() picks the hint, the failure, the
 * spinner or the statement card. Toolbar and statement have to be built before the first redraw()
 * and load, since redraw() touches the widgets of both. Export and print are kept from running
 * together through the enabled state of their buttons.
 */
#include "screens/shared/acc_statement_page.h"

#include "core/acc_async.h"
#include "core/acc_json_coercion.h"
#include "core/acc_lost_answers.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "l10n/acc_service_codes.h"
#include "screens/shared/acc_statement_tiles.h"
#include "services/acc_api.h"
#include "theme/acc_card.h"
#include "theme/acc_colors.h"
#include "theme/acc_icons.h"
#include "theme/acc_spinner.h"
#include "theme/acc_text.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_action.h"
#include "widgets/acc_action_bar.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_date_field.h"
#include "widgets/acc_empty_state.h"
#include "widgets/acc_excel_button.h"
#include "widgets/acc_filter_chip.h"
#include "widgets/acc_form_body.h"
#include "widgets/acc_form_header_height.h"
#include "widgets/acc_form_kit.h"
#include "widgets/acc_labeled_field.h"
#include "widgets/acc_lookup_field.h"
#include "widgets/acc_lookup_resolvers.h"
#include "widgets/acc_page_layout.h"
#include "widgets/acc_print_period_dialog.h"
#include "widgets/acc_sheet_actions.h"
#include "widgets/acc_snack_bar.h"
#include "widgets/acc_wrap_layout.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>
#include <utility>

namespace {

// One fixed width keeps both date fields equal wherever the row wraps.
constexpr int kDateFieldWidth = 168;

// An empty column without margins. The toolbar card and the body stack are put into it later
// through layout().
QWidget *area(QWidget *parent)
{
    auto *widget = new QWidget(parent);
    auto *column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return widget;
}

// A row's value printed as text; none for null, lists and objects.
std::optional<QString> statementTextOf(const AccJsonObject &row, const char *key)
{
    // A missing key is treated like null. The callers decide what stands in for it, an empty text
    // or the dash.
    const AccJson *value = accJsonFind(row, key);
    if (!value || value->is_null() || value->is_array() || value->is_object())
        return std::nullopt;
    return asString(*value);
}

// The pill of an entry type: its look when it is one of the setup's, any
// other type made readable in grey (never the code as it travels).
AccTableCell typePill(const AccStatementPageSetup &setup, const AccJsonObject &row)
{
    // A row without a type goes on with an empty text and, unless the setup lists such a type,
    // ends in the grey pill below.
    const QString type = statementTextOf(row, "entry_type").value_or(QString());
    for (const AccStatementTypeLook &look : setup.types) {
        if (type == look.type) {
            AccTableCell cell = accPillCell(accT(look.labelKey), look.text, look.glyph);
            // The look's own fill replaces the background that accPillCell() chose.
            cell.background = look.fill;
            return cell;
        }
    }
    AccTableCell cell = accPillCell(accReadableCode(type), 0xFF6B7280, setup.otherGlyph);
    cell.background = 0xFFF4F4F5;
    return cell;
}

// The pill of each of the setup's types.
QList<AccTableCell> typePills(const AccStatementPageSetup &setup)
{
    // Serves as the type column's possibleCells, in the current language. The grey pill is not
    // among them, because its text depends on the row.
    QList<AccTableCell> cells;
    for (const AccStatementTypeLook &look : setup.types)
        cells.append(accPillCell(accT(look.labelKey), look.text, look.glyph));
    return cells;
}

// An amount is isolated left to right, so that its sign and digits keep their order inside
// right-to-left text. The dash has no order to protect and goes in as it is.
AccTableCell statementAmountCell(const QString &text, QRgb color, int weight)
{
    return accTextCell(text == accDash ? text : accLtrIsolated(text), color, weight).withSize(11);
}

// Up to two lines of `text`, "—" when blank.
AccTableCell longTextCell(const QString &text)
{
    return accTextCell(text.trimmed().isEmpty() ? accDash : text).withLines(2).withSize(11);
}

// The period asked for where the answer names none: the printed statement
// names its period from the summary's "from" and "to".
AccJsonObject withAskedPeriod(AccJsonObject statement, const AccPrintPeriod &period)
{
    // An answer without a summary gets an empty one, so that the asked period has a place to go.
    auto found = statement.find("summary");
    if (found == statement.end())
        found = statement.emplace("summary", AccJson::object()).first;
    AccJson &summary = found->second;
    // A summary of another kind, null included, stays as the service sent it.
    if (!summary.is_object())
        return statement;
    // Each end is filled by itself: if the summary has "from" "2026-06-01" and a blank "to", only
    // "to" takes the asked date. An end that was not asked for is not added.
    for (const auto &[key, asked] : {std::pair("from", period.from), std::pair("to", period.to)}) {
        // contains() goes first because summary[key] on a missing key would add a null entry.
        const AccJson *given = summary.contains(key) ? &summary[key] : nullptr;
        if (asked.trimmed().isEmpty() || (given && !asString(*given).value_or(QString()).trimmed().isEmpty()))
            continue;
        summary[key] = asked.trimmed().toStdString();
    }
    return statement;
}

// The label is made without a parent; the layout it is added to gives it one.
QLabel *hintBox()
{
    auto *box = new QLabel;
    box->setFixedSize(72, 72);
    box->setAlignment(Qt::AlignCenter);
    box->setPixmap(accIconPixmap(AccIcons::receiptLong, AccColors::color(AccColors::mutedText), 36));
    box->setStyleSheet(QStringLiteral("background: #F8FAFC; border-radius: 20px;"));
    return box;
}

} // namespace

// The state and the action bar are made before buildToolbar(), which reads the period texts from
// the one and adds the print button to the other. The load is started last, when the widgets that
// show its progress exist.
AccStatementPage::AccStatementPage(AccRepositories repositories, QString restaurantName, AccStatementPageSetup setup,
                                   QWidget *parent)
    : QWidget(parent)
    , m_repositories(std::move(repositories))
    , m_restaurantName(std::move(restaurantName))
    , m_setup(std::move(setup))
{
    setObjectName(QStringLiteral("shellPage_") + m_setup.key);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // On a short window the page scrolls as a whole, so that the rows keep
    // their lines (up to eight) in view under the toolbar (see
    // keepRowsInView()).
    m_pageScroll = new QScrollArea(this);
    m_pageScroll->setObjectName(QStringLiteral("accStatementPageScroll"));
    m_pageScroll->setFrameShape(QFrame::NoFrame);
    m_pageScroll->setWidgetResizable(true);
    // The content follows the window's width, so only its height can outgrow the window.
    m_pageScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pageScroll->viewport()->setAutoFillBackground(false);
    m_pageContent = new AccFlexibleBox;
    m_pageContent->setAutoFillBackground(false);
    auto *content = new QVBoxLayout(m_pageContent);
    content->setContentsMargins(0, 0, 0, 0);
    m_frame = new AccPageLayout(m_pageContent);
    // The layout's own toolbar is hidden; this page puts its toolbar card into the filters slot
    // instead.
    m_frame->setHideToolbar(true);
    m_toolbarArea = area(m_frame);
    m_frame->setFilters(m_toolbarArea);
    m_statementArea = area(m_frame);
    m_frame->setBody(m_statementArea);
    content->addWidget(m_frame);
    // The scroll area takes ownership of the content, which was made without a parent.
    m_pageScroll->setWidget(m_pageContent);
    column->addWidget(m_pageScroll);

    m_state = new AccStatementState(m_setup.source, this, this);
    m_host = std::make_unique<AccWidgetHost>(this);
    m_actions = new AccActionBar(this, m_host.get());
    connect(m_actions, &AccActionBar::changed, this, &AccStatementPage::redraw);
    buildToolbar();
    buildStatement();
    connect(m_state, &AccStatementState::changed, this, &AccStatementPage::redraw);
    connect(m_state, &AccStatementState::periodTextChanged, this, &AccStatementPage::showPeriodTexts);
    // A write whose answer was lost may have changed the balances and the
    // statement shown: both are read again (the choice kept).
    connect(AccLostAnswers::instance(), &AccLostAnswers::writeLost, this, [this] {
        // With neither parties nor a list error, as during the first load, no second load is
        // started.
        if (!m_state->parties().isEmpty() || m_state->listError())
            m_state->loadList(true);
    });
    m_frame->setOnRetry([this] { m_state->loadList(false); });
    // The figures and the statement's texts in the new language (the rows
    // relabel in the table; the tiles are drawn again).
    accOnLocaleChanged(this, [this] {
        redraw();
        // redraw() refills the tiles only for a new statement or currency, and a change of
        // language is neither, so they are asked for by themselves.
        redrawTiles();
    });
    // Brings the widgets in line with the state's starting values without waiting for its first
    // signal.
    redraw();
    m_state->loadList();
}

// ---- the toolbar ---------------------------------------------------------------------------

void AccStatementPage::buildToolbar()
{
    auto *card = new AccCard(m_toolbarArea);
    card->setObjectName(QStringLiteral("accStatementToolbar"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(14);

    // The field starts without a value or rows, and redraw() supplies both from the state. A
    // choice made here goes to the state alone, which is also where the picker gets its parties.
    m_party = new AccLookupField(
        std::nullopt, {}, [this](const std::optional<AccJsonObject> &row) { m_state->selectParty(row); },
        m_setup.display, accResolveLookupByCodeOrName,
        [this](QString query) { return m_setup.picker(this, m_state->parties(), std::move(query)); },
        accT(m_setup.lookupHintKey));
    AccLabeledField *partyBox = AccFormKit::labeledField(accT(m_setup.nameKey), m_party);
    accOnLocaleChanged(partyBox, [this, partyBox] {
        m_party->setHint(accT(m_setup.lookupHintKey));
        partyBox->setLabel(accT(m_setup.nameKey));
    });
    column->addWidget(partyBox);

    auto *controls = new QWidget(card);
    controls->setObjectName(QStringLiteral("accStatementControls"));
    auto *row = new AccWrapLayout(8, 8, controls);
    row->setContentsMargins(0, 0, 0, 0);
    row->setBottomInLine(true);

    // Chips of one choice stand together: the row wraps before or after
    // them, never between them.
    const auto chipGroup = [controls, row] {
        auto *group = new QWidget(controls);
        auto *line = new QHBoxLayout(group);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        row->addWidget(group);
        return line;
    };
    // A click only tells the state; redraw() sets the marks from there. The key has to be a string
    // literal, because the language handler keeps the bare pointer for as long as the chip lives.
    const auto chip = [this](QHBoxLayout *group, const char *key, std::function<void()> onClick) {
        auto *result = new AccFilterChip(accLabel(key), group->parentWidget());
        accOnLocaleChanged(result, [result, key] { result->setText(accLabel(key)); });
        connect(result, &QAbstractButton::clicked, this, std::move(onClick));
        group->addWidget(result);
        return result;
    };
    QHBoxLayout *periods = chipGroup();
    // redraw() finds these chips by position: 0 is this month, 1 last month.
    m_periodChips << chip(periods, "suppliers.periodThisMonth", [this] { m_state->applyThisMonth(); })
                  << chip(periods, "suppliers.periodLastMonth", [this] { m_state->applyLastMonth(); });

    // Builds either end of the period; fromField decides which of the state's two texts the field
    // starts from, writes to and picks a date for.
    const auto dateField = [this, controls, row](const char *key, bool fromField) {
        auto *field = AccFormKit::dateField(fromField ? m_state->fromText() : m_state->toText());
        QLineEdit *edit = field->edit();
        // Typed, or tidied by the field when it loses the focus ("2026-6-1").
        connect(edit, &QLineEdit::textChanged, this, [this, fromField](const QString &text) {
            // Typing hands over the text alone, so a half-typed date is not taken as the period;
            // Enter asks the state to apply the fields.
            fromField ? m_state->setFromText(text) : m_state->setToText(text);
        });
        connect(edit, &QLineEdit::returnPressed, this, [this] { m_state->applyPeriodFromFields(); });
        field->setPicker([this, fromField] { m_state->pickDate(fromField); });
        auto *labeled = AccFormKit::labeledField(accLabel(key), field);
        accOnLocaleChanged(labeled, [labeled, key] { labeled->setLabel(accLabel(key)); });
        labeled->setParent(controls);
        labeled->setFixedWidth(kDateFieldWidth);
        row->addWidget(labeled);
        return field;
    };
    m_from = dateField("suppliers.fieldFrom", true);
    m_to = dateField("suppliers.fieldTo", false);

    QHBoxLayout *currencies = chipGroup();
    // The order has to match the currencies array in redraw(), which marks these chips by index.
    m_currencyChips
        << chip(currencies, "suppliers.displayIqd", [this] { m_state->setDisplayCurrency(AccStatementCurrency::iqd); })
        << chip(currencies, "suppliers.displayUsd", [this] { m_state->setDisplayCurrency(AccStatementCurrency::usd); })
        << chip(currencies, "suppliers.displayEur", [this] { m_state->setDisplayCurrency(AccStatementCurrency::eur); });

    // The workbook of the page's period, named by the party and the period.
    holdSheets(new AccSheetActions(controls, {
        .exportList = [this] { return exportRequest(); },
        .exportReady = [this] {
            // The party is checked before the period, and exportName below relies on this check
            // when it dereferences the selected party.
            if (!m_state->selectedParty()) {
                showAccSnackBar(this, accT(m_setup.selectFirstKey));
                return false;
            }
            return m_state->validatePeriod();
        },
        .exportName = [this] {
            return accStatementExportFileName(m_setup.fileStem, *m_state->selectedParty(), m_state->from(),
                                              m_state->to());
        },
        .exportLabelKey = m_setup.exportKey,
        .exportDoneKey = m_setup.exportDoneKey,
    }));
    sheets()->exportButton()->setGlyphSize(16);
    // The print button is disabled while an export runs, so the start and the end of an export
    // both have to redraw the page.
    connect(sheets(), &AccSheetActions::busyChanged, this, &AccStatementPage::redraw);
    row->addWidget(sheets()->exportButton());
    // The statement of the period the print dialog asks for, fetched afresh:
    // the page's own period and statement stay as they are.
    AccBusyButton *print = m_actions->add({
        .key = QStringLiteral("print"), .labelKey = m_setup.printKey, .glyph = AccIcons::print,
        .look = AccActionLook::sheet,
        .enabled = [this] {
            // This is one half of the exclusion between export and print; redraw() holds the other
            // half, where a running print counts as busy for the export.
            return !m_state->loadingList() && !sheets()->isExporting() && m_state->selectedParty().has_value();
        },
        .refuse = [this]() -> std::optional<QString> {
            if (!m_state->selectedParty())
                return accT(m_setup.selectFirstKey);
            return std::nullopt;
        },
        .task = accAskFetchThen(
            this,
            [this] {
                // The period of the statement shown, not dates typed and not applied.
                const AccPeriod shown = m_state->shownPeriod();
                // An open end of the shown period reaches the dialog as an empty text.
                return showAccSupplierPrintDialog(this, shown.from.value_or(QString()), shown.to.value_or(QString()));
            },
            [this, statement = m_setup.source.statement](AccPrintPeriod period) {
                // The party is read after the dialog has been answered, not when the button was
                // pressed. Without one the id passed is 0.
                return statement(m_state->selectedId().value_or(0), AccPeriod{.from = period.from, .to = period.to});
            },
            [this](AccJson statement, AccPrintPeriod period) {
                // An answer that is not an object is replaced by an empty one, which
                // withAskedPeriod() then gives a summary holding the asked period.
                AccJsonObject fetched =
                    statement.is_object() ? statement.get_ref<const AccJsonObject &>() : AccJsonObject();
                return printFetched(withAskedPeriod(std::move(fetched), period));
            }),
    });
    print->setGlyphSize(16);
    // The button comes from the action bar but stands in the wrapping row with the other controls.
    print->setParent(controls);
    row->addWidget(print);
    m_refresh = AccFormKit::suffixIconButton(AccIcons::refresh, [this] { m_state->loadList(true); });
    m_refresh->setParent(controls);
    accOnLocaleChanged(m_refresh, [this] { m_refresh->setToolTip(accLabel("common.refresh")); });
    row->addWidget(m_refresh);
    column->addWidget(controls);

    m_toolbarArea->layout()->addWidget(card);
}

// Writes a field only when its text differs. Setting the same text again could move the cursor
// under the user's typing, and a real change comes back to the state through textChanged, where
// the comparison ends the round.
void AccStatementPage::showPeriodTexts()
{
    if (m_from->edit()->text() != m_state->fromText())
        m_from->setText(m_state->fromText());
    if (m_to->edit()->text() != m_state->toText())
        m_to->setText(m_state->toText());
}

// ---- the statement -------------------------------------------------------------------------

void AccStatementPage::buildStatement()
{
    m_bodyStack = new QStackedWidget(m_statementArea);
    m_statementArea->layout()->addWidget(m_bodyStack);

    m_hint = new QWidget(m_bodyStack);
    auto *hint = new QVBoxLayout(m_hint);
    hint->addStretch();
    hint->addWidget(hintBox(), 0, Qt::AlignHCenter);
    hint->addSpacing(14);
    QLabel *hintText = accStyledLabel(accT(m_setup.selectHintKey), {14, 700, AccColors::mutedText, 0}, m_hint);
    accOnLocaleChanged(hintText, [this, hintText] { hintText->setText(accT(m_setup.selectHintKey)); });
    hintText->setAlignment(Qt::AlignCenter);
    hintText->setWordWrap(true);
    hint->addWidget(hintText);
    hint->addStretch();
    m_bodyStack->addWidget(m_hint);

    m_spinner = new QWidget(m_bodyStack);
    auto *spinner = new QVBoxLayout(m_spinner);
    spinner->addWidget(new AccSpinner(m_spinner), 0, Qt::AlignCenter);
    m_bodyStack->addWidget(m_spinner);

    m_failure = new AccEmptyState(m_bodyStack);
    m_failure->setIcon(AccIcons::errorOutline);
    m_failure->setTone(AccEmptyTone::error);
    // This retry asks for the statement alone, while the frame's retry loads the list of parties.
    m_failure->setAction([this] { m_state->retryStatement(); });
    m_bodyStack->addWidget(m_failure);

    auto *card = new AccCard(m_bodyStack);
    card->setObjectName(QStringLiteral("accStatementCard"));
    m_card = card;
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    QLabel *title = accStyledLabel(accLabel("suppliers.transactions"), AccText::section, card);
    accOnLocaleChanged(title, [title] { title->setText(accLabel("suppliers.transactions")); });
    title->setContentsMargins(14, 12, 14, 10);
    column->addWidget(title);

    m_rowsStack = new QStackedWidget(card);
    // The stack's resize, show and hide events are what makes keepRowsInView() measure again.
    m_rowsStack->installEventFilter(this);
    m_table = new AccDataTable;
    m_table->setEmbedded(true);
    // The table does not scroll by itself; m_tableScroll around it does, and redrawStatement()
    // moves that one back to the top.
    m_table->setScrollable(false);
    m_table->setKeyboardNavigation(true);
    // Debit and credit differ only in the side read, so both columns go through this one function.
    const auto side = [this](const AccJsonObject &row, bool debit) {
        return debit ? m_state->rowDebit(row) : m_state->rowCredit(row);
    };
    using Column = AccTableColumn<AccJsonObject>;
    // The amount cells ask the state when they are built, so the rows have to be set again before
    // another currency shows in them.
    m_table->setColumns(QList<Column>{
        {.labelKey = QStringLiteral("suppliers.fieldDate"), .align = AccAlign::center, .width = 96, .minWidth = 40,
         .fitContent = true, .cell = [](int, const AccJsonObject &row) {
             // Isolated left to right, so that the parts of a date such as "2026-06-01" keep their
             // order in right-to-left text.
             return accTextCell(accLtrIsolated(statementTextOf(row, "entry_date").value_or(accDash))).withSize(11);
         }},
        {.labelKey = QStringLiteral("suppliers.colType"), .align = AccAlign::center, .width = 110, .minWidth = 40,
         .fitContent = true, .cell = [this](int, const AccJsonObject &row) { return typePill(m_setup, row); },
         .possibleCells = [this] { return typePills(m_setup); }},
        {.labelKey = QStringLiteral("suppliers.colReference"), .width = 140, .minWidth = 40,
         .cell = [](int, const AccJsonObject &row) {
             const QString reference = statementTextOf(row, "reference_label").value_or(QString());
             return accTextCell(reference.isEmpty() ? accDash : reference).withLines(2).withSize(11);
         }},
        {.labelKey = QStringLiteral("suppliers.fieldNotes"), .width = 160, .minWidth = 40,
         .cell = [](int, const AccJsonObject &row) { return longTextCell(statementTextOf(row, "notes").value_or(QString())); }},
        {.labelKey = QStringLiteral("suppliers.colDebit"), .align = AccAlign::center, .width = 100, .minWidth = 40,
         .fitContent = true, .cell = [side](int, const AccJsonObject &row) {
             // Red marks a debit above 0; any other value is grey.
             const AccStatementAmount amount = side(row, true);
             return statementAmountCell(accStatementAmountOrDash(amount), amount.value > 0 ? 0xFFDC2626 : 0xFF6B7280, 800);
         }},
        {.labelKey = QStringLiteral("suppliers.colCredit"), .align = AccAlign::center, .width = 100, .minWidth = 40,
         .fitContent = true, .cell = [side](int, const AccJsonObject &row) {
             // The same rule as for the debit, with green above 0.
             const AccStatementAmount amount = side(row, false);
             return statementAmountCell(accStatementAmountOrDash(amount), amount.value > 0 ? 0xFF10B981 : 0xFF6B7280, 800);
         }},
        {.labelKey = QStringLiteral("suppliers.colBalance"), .align = AccAlign::center, .width = 110, .minWidth = 40,
         .fitContent = true, .cell = [this](int, const AccJsonObject &row) {
             return statementAmountCell(accStatementAmountText(m_state->rowBalance(row)), AccColors::primary, 900);
         }},
    });
    // The table only reports what was pressed or asked for. The selection itself lives in the
    // state, and redrawStatement() puts it back into the table.
    connect(m_table, &AccDataTable::rowPressed, this, &AccStatementPage::onRowPressed);
    connect(m_table, &AccDataTable::activeRowRequested, this, &AccStatementPage::onRowRequested);

    m_tableScroll = new QScrollArea(m_rowsStack);
    m_tableScroll->setObjectName(QStringLiteral("accStatementRows"));
    m_tableScroll->setFrameShape(QFrame::NoFrame);
    m_tableScroll->setWidgetResizable(true);
    // With the bar always there the table keeps its width, so the columns do not shift between a
    // short statement and a long one.
    m_tableScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The scroll area takes ownership of the table, which was made without a parent.
    m_tableScroll->setWidget(m_table);
    m_tableScroll->viewport()->setAutoFillBackground(false);
    m_rowsStack->addWidget(m_tableScroll);

    m_noRows = accStyledLabel(accLabel("suppliers.noTransactions"), {12, 600, AccColors::mutedText, 0}, m_rowsStack);
    accOnLocaleChanged(m_noRows, [this] { m_noRows->setText(accLabel("suppliers.noTransactions")); });
    m_noRows->setAlignment(Qt::AlignCenter);
    m_rowsStack->addWidget(m_noRows);
    // The stretch gives the rows all the spare height, while the title and the tiles keep their
    // own. keepRowsInView() counts on this when it measures everything around the rows.
    column->addWidget(m_rowsStack, 1);

    // The tiles stand below the rows and outside their scroll area, so they stay put while the
    // rows scroll.
    auto *tilesBox = new QWidget(card);
    auto *tilesLayout = new QVBoxLayout(tilesBox);
    tilesLayout->setContentsMargins(10, 8, 10, 10);
    m_tiles = new AccStatementTiles(tilesBox);
    tilesLayout->addWidget(m_tiles);
    column->addWidget(tilesBox);
    m_bodyStack->addWidget(card);
}

// Copies the state into the widgets and keeps no choice of its own, so it may run after any change
// and as often as needed. The costly part, refilling the rows, is held back in redrawStatement().
void AccStatementPage::redraw()
{
    m_frame->setError(m_state->listError());
    m_frame->setLoading(m_state->loadingList());

    m_party->setRows(m_state->parties());
    // The field takes whatever party the state holds, so a choice cleared there does not linger
    // here.
    m_party->setValue(m_state->selectedParty());
    // For a period that is neither of the two months both chips stay unmarked.
    m_periodChips.at(0)->setMarked(m_state->isThisMonth());
    m_periodChips.at(1)->setMarked(m_state->isLastMonth());
    // The position in this array is the chip's position in m_currencyChips; a currency added to
    // one has to be added to the other at the same place, and the loop's count raised.
    const std::array<AccStatementCurrency, 3> currencies = {AccStatementCurrency::iqd, AccStatementCurrency::usd,
                                                            AccStatementCurrency::eur};
    for (int i = 0; i < 3; ++i)
        m_currencyChips.at(i)->setMarked(m_state->displayCurrency() == currencies.at(std::size_t(i)));

    // Export and print exclude each other.
    sheets()->update(m_state->loadingList() || m_actions->isPrinting(), m_state->selectedParty().has_value());
    m_actions->refresh();
    m_refresh->setEnabled(!m_state->loadingList());

    redrawStatement();
}

// The order of the tests decides what wins: without a party the hint shows, whatever error or
// statement the state still holds.
void AccStatementPage::redrawStatement()
{
    if (!m_state->selectedParty()) {
        m_bodyStack->setCurrentWidget(m_hint);
        return;
    }
    // An error shows only when nothing is loading, so a retry replaces the old message with the
    // spinner at once.
    if (!m_state->loadingStatement() && m_state->statementError()) {
        m_failure->setMessage(*m_state->statementError());
        m_bodyStack->setCurrentWidget(m_failure);
        return;
    }
    // Covers also a chosen party whose statement is not there yet although no load is reported.
    if (m_state->loadingStatement() || !m_state->statement()) {
        m_bodyStack->setCurrentWidget(m_spinner);
        return;
    }
    const int currency = int(m_state->displayCurrency());
    // redraw() also runs for small changes such as another selected row. Refilling the table only
    // for a new revision or currency spares that work.
    if (m_shownRevision != m_state->statementRevision() || m_shownCurrency != currency) {
        // Has to be worked out before the next line overwrites m_shownRevision, or it would be
        // false every time.
        const bool newStatement = m_shownRevision != m_state->statementRevision();
        m_shownRevision = m_state->statementRevision();
        m_shownCurrency = currency;
        const QList<AccJsonObject> rows = m_state->rows();
        m_table->setRows(rows);
        // A new statement starts at its first row. A change of currency shows the same rows with
        // other figures, so the place scrolled to is kept.
        if (newStatement)
            m_tableScroll->verticalScrollBar()->setValue(0);
        m_rowsStack->setCurrentWidget(rows.isEmpty() ? static_cast<QWidget *>(m_noRows) : m_tableScroll);
        redrawTiles();
        // Another number of rows asks for another height.
        keepRowsInView();
    }
    // Stands outside the block above because the selection changes without a new revision; -1
    // clears it.
    m_table->setSelectedRow(m_state->selectedRow().value_or(-1));
    // Comes before the focus test below: the table is not visible while another page of the stack
    // is current.
    m_bodyStack->setCurrentWidget(m_card);
    // The rows take the keyboard the first time they show.
    if (!m_tableFocused && m_table->rowCount() > 0 && m_table->isVisible()) {
        // Nothing here sets the flag back, so a later statement does not pull the keyboard away
        // from a toolbar field in use.
        m_tableFocused = true;
        m_table->setFocus();
    }
}

// A change of language can come before any statement is loaded, and then there are no figures to
// draw.
void AccStatementPage::redrawTiles()
{
    if (!m_state->statement())
        return;
    // `key` names the tile's label and `figure` the entry of the statement's summary. The amount's
    // text is made here, so the tiles have to be set again for another currency.
    const auto tile = [this](const char *key, char16_t glyph, QRgb fill, QRgb accent, const char *figure) {
        return AccStatementTiles::Tile{accLabel(key), glyph, fill, accent,
                                       accStatementAmountText(m_state->summaryAmount(QLatin1String(figure)))};
    };
    m_tiles->setTiles({tile("suppliers.opening", AccIcons::history, 0xFFF8FAFC, 0xFF475569, "opening_balance"),
                       tile("suppliers.totalDebit", AccIcons::trendingUp, 0xFFFEF2F2, 0xFFDC2626, "total_debit"),
                       tile("suppliers.totalCredit", AccIcons::trendingDown, 0xFFF0FDF4, 0xFF10B981, "total_credit"),
                       tile("suppliers.closing", AccIcons::accountBalanceWallet,
                            AccColors::withOpacity(AccColors::primary, 0.06), AccColors::primary,
                            "closing_balance")});
}

// The events are only watched, never swallowed: each goes on to the base class. Hide counts as
// well, because hidden rows must no longer hold the page at a raised height.
bool AccStatementPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_rowsStack && (event->type() == QEvent::Resize || event->type() == QEvent::Show
                                   || event->type() == QEvent::Hide))
        keepRowsInView();
    return QWidget::eventFilter(watched, event);
}

void AccStatementPage::keepRowsInView()
{
    // The rows take what the toolbar, the title and the tiles leave; when
    // that is less than the statement's rows (eight lines at most), the page
    // grows by the difference and scrolls. A short statement so keeps its
    // tiles in view under its last row; without rows on show the page fits
    // its window.
    if (!m_tableScroll || !m_pageContent)
        return;
    // 0 means no minimum, which lets the page shrink back to its window.
    int least = 0;
    if (m_rowsStack->isVisible() && m_rowsStack->currentWidget() == m_tableScroll) {
        // The height of everything but the rows. With a page of 600 and a rows area of 120 that is
        // 480; if the visible lines need 300, the minimum becomes 780. Once the page has grown to
        // 780 the rows have 300, the rest is still 480, and the result stays the same.
        const int others = m_pageContent->height() - m_rowsStack->height();
        least = others + accLinesTableHeight(m_table, qMin(m_table->rowCount(), accFormVisibleLines));
    }
    // A new minimum resizes the rows, which leads back here through the event filter. Setting it
    // only when it differs ends that round.
    if (m_pageContent->minimumHeight() != least)
        m_pageContent->setMinimumHeight(least);
}

// ---- keyboard and taps ----------------------------------------------------------------------

void AccStatementPage::onRowRequested(int row)
{
    // The table brings the row it draws selected into view.
    m_state->setSelectedRow(row);
}

// A press also moves the keyboard to the table, so that the arrow keys go on from the pressed row.
void AccStatementPage::onRowPressed(int row)
{
    m_state->setSelectedRow(row);
    m_table->setFocus();
}

// ---- export and print -----------------------------------------------------------------------

QCoro::Task<QByteArray> AccStatementPage::exportRequest()
{
    // The values are read when the request is made, so the workbook follows the currency on
    // display and the state's period at that moment.
    const AccStatementExportQuery query{.currency = accStatementCurrencyCode(m_state->displayCurrency()),
                                        .from = m_state->from(),
                                        .to = m_state->to()};
    // exportReady turns an export without a party away; 0 is only the fallback for a missing id.
    return m_setup.exportStatement(m_state->selectedId().value_or(0), query);
}

// Runs after the statement has been fetched, so currency and language are those of that moment and
// not of the press on the button. It is no coroutine itself and simply hands on the task of the
// setup's print function.
QCoro::Task<> AccStatementPage::printFetched(AccJsonObject statement)
{
    const QString currency = accStatementCurrencyCode(m_state->displayCurrency());
    const AccLocale locale = accLanguage();
    const QString user = m_repositories.api().createdByName().value_or(QString());
    // Completing the statement is optional: a setup without this function, or a party no longer
    // selected, prints it as fetched with the asked period.
    if (m_setup.completeForPrint && m_state->selectedParty())
        statement = m_setup.completeForPrint(std::move(statement), *m_state->selectedParty());
    return m_setup.print(this, currency, locale, user, std::move(statement), m_restaurantName);
}
