#include "screens/modules/production/acc_manufacturing_issue_form_page.h"

#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "theme/acc_colors.h"
#include "theme/acc_icons.h"
#include "theme/acc_text.h"
#include "theme/acc_theme.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_action.h"
#include "widgets/acc_adaptive_bar.h"
#include "widgets/acc_busy_button.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_date_field.h"
#include "widgets/acc_empty_state.h"
#include "widgets/acc_form_body.h"
#include "widgets/acc_form_lines.h"
#include "widgets/acc_labeled_field.h"
#include "widgets/acc_lookup_field.h"
#include "widgets/acc_purchase_ui.h"
#include "widgets/acc_record_count.h"
#include "widgets/acc_table_cell.h"
#include "widgets/acc_table_column.h"
#include "widgets/acc_value_box.h"
#include "widgets/acc_wrap_layout.h"

#include <QCoroTask>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

using Line = AccManufacturingIssueLineDraft;

namespace {

QString optionalQtyText(std::optional<double> qty)
{
    return qty ? accIssueQtyText(*qty) : accDash;
}

// A value in dinars; "—" unless above 0.
QString valueText(double value)
{
    return value > 0 ? accIssueMoneyText(value) : accDash;
}

} // namespace

// ---- building --------------------------------------------------------------------------

AccManufacturingIssueFormPage::AccManufacturingIssueFormPage(AccRepositories repositories,
                                                             AccManufacturingIssueFormState::Options options,
                                                             QWidget *parent)
    : QWidget(parent), m_repositories(std::move(repositories))
{
    accSetFormSurface(this, QStringLiteral("accManufacturingIssueFormPage"));
    m_host = std::make_unique<AccWidgetHost>(this);
    options.host = m_host.get();
    m_state = new AccManufacturingIssueFormState(m_repositories, std::move(options), this);

    buildTopBar();
    m_body = new AccFormBody([this] { m_state->loadSetup(); }, this);
    m_body->placeUnder(m_topBar);
    buildHeader();
    buildLines();
    m_body->setSections(m_header, m_linesBlock, nullptr);

    connect(m_state, &AccManufacturingIssueFormState::changed, this, &AccManufacturingIssueFormPage::redraw);
    accOnLocaleChanged(this, [this] {
        relabel();
        redraw();
        arrange();
    });
    relabel();
    redraw();
    arrange();
    m_state->loadSetup();
}

AccManufacturingIssueFormPage::~AccManufacturingIssueFormPage() = default;

AccEmptyState *AccManufacturingIssueFormPage::errorState() const
{
    return m_body->errorState();
}

AccBusyButton *AccManufacturingIssueFormPage::actionButton(const QString &key) const
{
    return m_actions->button(key);
}

void AccManufacturingIssueFormPage::buildTopBar()
{
    const AccIssueTopBar top = accIssueTopBar(QStringLiteral("ManufacturingIssue"), m_host.get(), this);
    m_topBar = top.bar;
    m_back = top.back;
    m_title = top.title;
    m_actions = top.actions;
    connect(m_back, &QPushButton::clicked, this, [this] { m_state->back(); });
    const auto idle = [this] { return !m_state->busy(); };
    AccBusyButton *save = m_actions->add(AccAction<>{
        .key = QStringLiteral("save"), .labelKey = QStringLiteral("common.save"), .glyph = AccIcons::save,
        .kind = AccButtonKind::filled, .objectName = QStringLiteral("manufacturingIssueSave"), .enabled = idle,
        .group = QStringLiteral("draft"), .task = [this] { return accIssueWhenEnded(m_state->save()); }});
    AccBusyButton *post = m_actions->add(AccAction<>{
        .key = QStringLiteral("post"), .labelKey = QStringLiteral("manufacturingIssue.post"),
        .glyph = AccIcons::publish, .kind = AccButtonKind::filled,
        .objectName = QStringLiteral("manufacturingIssuePost"), .enabled = idle, .group = QStringLiteral("draft"),
        .task = [this] { return m_state->post(); }});
    AccBusyButton *print = m_actions->add(AccAction<>{
        .key = QStringLiteral("print"), .labelKey = QStringLiteral("manufacturingIssue.print"),
        .glyph = AccIcons::print, .objectName = QStringLiteral("manufacturingIssuePrint"), .enabled = idle,
        .task = [this] { return m_state->print(); }});
    AccBusyButton *remove = m_actions->add(AccAction<>{
        .key = QStringLiteral("delete"), .labelKey = QStringLiteral("manufacturingIssue.deleteDraft"),
        .glyph = AccIcons::deleteBin, .objectName = QStringLiteral("manufacturingIssueDelete"), .enabled = idle,
        .group = QStringLiteral("draft"), .task = [this] { return m_state->deleteDraft(); }});
    top.bar->setGroups({m_back, m_title, save, post, print}, {remove});
}

void AccManufacturingIssueFormPage::buildHeader()
{
    m_header = new QWidget(m_body->content());
    m_header->setObjectName(QStringLiteral("accManufacturingIssueFormHeader"));
    auto *column = new QVBoxLayout(m_header);
    column->setContentsMargins(innerSpace, innerSpace, innerSpace, innerSpace);
    column->setSpacing(gap);
    auto *fields = new QWidget(m_header);
    auto *grid = new AccWrapLayout(gap, gap, fields);
    grid->setContentsMargins(0, 0, 0, 0);

    // The warehouse: a lookup while the draft is new, read-only once stored.
    m_warehouse = accIssueWarehouseField(
        this, [this](const std::optional<AccJsonObject> &row) { m_state->setWarehouse(row); },
        [this] { return m_state->warehouses(); }, [this] { return m_state->viewOnly(); });

    m_date = AccPurchaseUi::dateField(m_state->dateText());
    connect(m_date->edit(), &QLineEdit::textChanged, m_state, &AccManufacturingIssueFormState::setDateText);
    m_source = AccPurchaseUi::readOnlyValueBox(accDash);
    m_headerFields = accAddLabeledFields(grid, {m_warehouse.stack, m_date, m_source});
    column->addWidget(fields);

    m_notes = AccPurchaseUi::inlineTextField();
    m_notes->setObjectName(QStringLiteral("accManufacturingIssueNotes"));
    connect(m_notes, &QLineEdit::textChanged, m_state, &AccManufacturingIssueFormState::setNotesText);
    m_notesField = AccPurchaseUi::labeledField(QString(), m_notes);
    column->addWidget(m_notesField);
}

void AccManufacturingIssueFormPage::buildLines()
{
    m_linesBlock = new QWidget(m_body->content());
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
    connect(m_table, &AccDataTable::rowPressed, this, [this](int row) {
        m_state->tapLine(row);
        m_table->setFocus();
    });
    connect(m_table, &AccDataTable::rowDoubleTapped, this, [this](int row) {
        if (m_state->viewOnly())
            return;
        m_state->setSelectedLineIndex(row);
        m_state->openAddLine(row);
    });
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
             return accIssueLineCell(line.hasValuation() ? accLtrIsolated(accFormatWholeAmount(*line.unitValuation()))
                                                 : accDash);
         }},
        {.labelKey = QStringLiteral("manufacturingIssue.colLineValue"), .align = AccAlign::end, .width = 96,
         .cell = [](int, const Line &line) { return accIssueLineCell(valueText(line.lineValue()), 800); }},
    });
    block->addWidget(m_table, 1);
}

void AccManufacturingIssueFormPage::relabel()
{
    m_back->setToolTip(accT(QStringLiteral("manufacturingIssue.backToList")));
    const QStringList headerKeys = {QStringLiteral("movements.fieldWarehouse"), QStringLiteral("movements.fieldDate"),
                                    QStringLiteral("manufacturingIssue.fieldSource")};
    for (int i = 0; i < m_headerFields.size(); ++i)
        m_headerFields[i]->setLabel(accT(headerKeys[i]));
    m_warehouse.lookup->setHint(accT(QStringLiteral("purchases.warehouseLookupHint")));
    m_date->edit()->setPlaceholderText(QStringLiteral("YYYY-MM-DD"));
    m_notesField->setLabel(accT(QStringLiteral("movements.fieldNotes")));
    m_heading.relabel(QStringLiteral("manufacturingIssue.linesSection"));
    m_table->setEmptyText(accT(QStringLiteral("manufacturingIssue.noLines")));
}

// ---- drawing the state -------------------------------------------------------------------

void AccManufacturingIssueFormPage::redraw()
{
    const AccManufacturingIssueFormState *state = m_state;
    const bool ready = state->ready();
    const bool viewOnly = state->viewOnly();
    const bool busy = state->busy();
    const bool stored = state->draftId().has_value();
    m_body->showState(state->loading(), state->errorText());

    // The top bar.
    m_back->setEnabled(!busy);
    m_title->setVisible(ready);
    m_title->setText(accT(viewOnly       ? QStringLiteral("manufacturingIssue.title")
                          : !stored      ? QStringLiteral("manufacturingIssue.newDraft")
                                         : QStringLiteral("manufacturingIssue.editDraft")));
    m_actions->button(QStringLiteral("save"))->setVisible(ready && !viewOnly);
    m_actions->button(QStringLiteral("post"))->setVisible(ready && !viewOnly);
    m_actions->button(QStringLiteral("print"))->setVisible(ready);
    m_actions->button(QStringLiteral("delete"))->setVisible(ready && !viewOnly && stored);
    m_actions->refresh();

    // The header.
    const bool lookup = !viewOnly && !stored;
    m_warehouse.show(!lookup, state->warehouses(), state->selectedWarehouse(), state->warehouseText());
    if (m_date->edit()->text() != state->dateText())
        m_date->edit()->setText(state->dateText());
    accSetFieldViewOnly(m_date, viewOnly || busy);
    m_headerFields.at(2)->setVisible(stored);
    m_source->setText(state->sourceText());
    if (m_notes->text() != state->notesText())
        m_notes->setText(state->notesText());
    m_notes->setReadOnly(viewOnly || busy);
    m_notes->setFocusPolicy(viewOnly ? Qt::NoFocus : Qt::StrongFocus);

    // The lines.
    const QList<Line> &lines = state->lines();
    m_lineCount->setCount(lines.size());
    m_heading.showTotals(QStringLiteral("manufacturingIssue.totalQty"), state->totalQty(),
                         QStringLiteral("manufacturingIssue.totalValue"), state->totalValue());
    m_heading.deleteLine->setVisible(!viewOnly && state->selectedLineIndex().has_value());
    m_heading.deleteLine->setEnabled(!busy);
    m_heading.addLine->setVisible(!viewOnly);
    m_heading.addLine->setEnabled(!busy && !state->addingLine());
    m_table->setFocusPolicy(viewOnly ? Qt::NoFocus : Qt::StrongFocus);
    m_table->setRows(lines);
    m_table->setSelectedRow(state->selectedLineIndex().value_or(-1));
    arrange();
}

// ---- layout by width -----------------------------------------------------------------------

void AccManufacturingIssueFormPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange();
}

void AccManufacturingIssueFormPage::arrange()
{
    const int available = std::max(width() - 2 * innerSpace, 0);
    m_headerColumns = accFormHeaderColumnsFor(available);
    QList<AccLabeledField *> shown;
    for (AccLabeledField *field : std::as_const(m_headerFields)) {
        if (!field->isHidden())
            shown.append(field);
    }
    accSetFieldColumns(shown, available, m_headerColumns, gap);
}
