#include "screens/modules/inventory/acc_transfer_form_page.h"

#include "core/acc_json_coercion.h"
#include "core/acc_request_scope.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "theme/acc_colors.h"
#include "theme/acc_icons.h"
#include "theme/acc_spinner.h"
#include "theme/acc_text.h"
#include "theme/acc_theme.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_accent_bar.h"
#include "widgets/acc_adaptive_bar.h"
#include "widgets/acc_busy_button.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_date_field.h"
#include "widgets/acc_elided_label.h"
#include "widgets/acc_empty_state.h"
#include "widgets/acc_form_body.h"
#include "widgets/acc_labeled_field.h"
#include "widgets/acc_lookup_resolvers.h"
#include "widgets/acc_picker_dialogs.h"
#include "widgets/acc_purchase_lookup_field.h"
#include "widgets/acc_purchase_ui.h"
#include "widgets/acc_section_actions.h"
#include "widgets/acc_value_box.h"
#include "widgets/acc_wrap_layout.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using Text = AccTransferFormState::Text;

namespace {

constexpr QRgb kWarningFill = AccColors::withOpacity(AccColors::error, 0.08);
constexpr QRgb kWarningLine = AccColors::withOpacity(AccColors::error, 0.35);
constexpr QRgb kExceedingRow = AccColors::withOpacity(AccColors::error, 0.12);

AccLocale language()
{
    return AccLocaleController::instance()->locale();
}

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

// A full-width banner tinted in the warning red: an icon, a text and, when
// given, a button at its end.
QWidget *banner(const QString &name, QLabel **text, QWidget *parent)
{
    auto *box = new QWidget(parent);
    box->setObjectName(name);
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: 8px; }")
                           .arg(name, AccColors::css(kWarningFill), AccColors::css(kWarningLine)));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(8);
    auto *icon = new QLabel(box);
    icon->setPixmap(accIconPixmap(AccIcons::warningAmber, AccColors::color(AccColors::error), 18));
    row->addWidget(icon, 0, Qt::AlignVCenter);
    *text = new QLabel(box);
    (*text)->setTextFormat(Qt::PlainText);
    (*text)->setWordWrap(true);
    AccTextStyle style = AccText::body;
    style.size = 10;
    style.weight = 600;
    style.color = AccColors::error;
    style.applyTo(*text);
    row->addWidget(*text, 1, Qt::AlignVCenter);
    return box;
}

} // namespace

// ---- building --------------------------------------------------------------------

AccTransferFormPage::AccTransferFormPage(AccRepositories repositories, AccTransferFormState::Options options,
                                         QWidget *parent)
    : QWidget(parent), m_repositories(std::move(repositories))
{
    setObjectName(QStringLiteral("accTransferFormPage"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#accTransferFormPage { background: %1; }").arg(AccColors::css(AccColors::surface)));
    options.context = this;
    m_state = new AccTransferFormState(m_repositories, std::move(options), this);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    buildTopBar();
    column->addWidget(m_topBar);

    m_body = new AccFormBody([this] { m_state->loadSetup(); }, this);
    column->addWidget(m_body, 1);
    m_content = m_body->content();
    auto *content = new QVBoxLayout(m_content);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(0);
    buildHeader();
    auto *divider = new QWidget(m_content);
    divider->setFixedHeight(1);
    divider->setAttribute(Qt::WA_StyledBackground);
    divider->setStyleSheet(QStringLiteral("background: %1;").arg(AccColors::css(AccColors::border)));
    buildLinesBlock();
    buildFooter();
    content->addWidget(m_header);
    content->addWidget(divider);
    content->addWidget(m_linesBlock, 1);
    content->addWidget(m_footer);

    connect(m_state, &AccTransferFormState::changed, this, &AccTransferFormPage::redraw);
    connect(m_state, &AccTransferFormState::textChanged, this, &AccTransferFormPage::showText);
    accOnLocaleChanged(this, [this] {
        relabel();
        redraw();
    });
    arrange();
    m_state->loadSetup();
}

AccTransferFormPage::~AccTransferFormPage() = default;

AccEmptyState *AccTransferFormPage::errorState() const
{
    return m_body->errorState();
}

void AccTransferFormPage::buildTopBar()
{
    auto *bar = new AccAdaptiveBar(this);
    bar->setObjectName(QStringLiteral("accTransferFormTopBar"));
    bar->setPadding(QMargins(12, 8, 12, 8));
    bar->setDecoration(AccBarDecoration{AccColors::surface, AccColors::border});
    m_topBar = bar;
    m_back = new AccBusyButton(AccIcons::arrowBack, bar);
    m_back->setObjectName(QStringLiteral("accTransferFormBack"));
    m_back->setMirroredRightToLeft(true);
    m_back->setCursor(Qt::PointingHandCursor);
    m_save = accFormBarButton(AccIcons::save, AccButtonKind::filled, bar);
    m_addItem = accFormBarButton(AccIcons::add, AccButtonKind::outlined, bar);
    bar->setGroups({m_back, m_save}, {m_addItem});

    connect(m_back, &QPushButton::clicked, this, [this] { m_state->handleBack(); });
    connect(m_save, &QPushButton::clicked, this, [this] { m_state->save(); });
    connect(m_addItem, &QPushButton::clicked, this, [this] { startAddLine(std::nullopt); });
}

void AccTransferFormPage::buildHeader()
{
    m_header = new QWidget(m_content);
    m_header->setObjectName(QStringLiteral("accTransferFormHeader"));
    auto *grid = new AccWrapLayout(gap, gap, m_header);
    grid->setContentsMargins(innerSpace, innerSpace, innerSpace, innerSpace);

    m_reference = AccPurchaseUi::readOnlyValueBox(m_state->referenceNo());
    m_date = AccPurchaseUi::dateField(m_state->text(Text::date));
    connect(m_date->edit(), &QLineEdit::textChanged, this,
            [this](const QString &text) { m_state->setText(Text::date, text); });

    const auto warehouseField = [this](auto onChosen) {
        return new AccPurchaseLookupField(
            std::nullopt, {}, onChosen,
            [](const AccJsonObject &row) { return accWarehouseNameDisplay(row, language()); },
            [](const QList<AccJsonObject> &rows, const QString &text) {
                return accResolveWarehouseByCodeOrName(rows, text, language());
            },
            [this](QString query) -> QCoro::Task<std::optional<AccJsonObject>> {
                // A view-only form opens nothing.
                if (m_state->viewOnly())
                    return AccPurchaseLookupField::noPick();
                return showAccPurchaseWarehousePickerDialog(this, m_state->warehouses(), std::move(query));
            });
    };
    m_from = warehouseField([this](const std::optional<AccJsonObject> &row) {
        m_state->setFromWarehouse(row ? &*row : nullptr);
    });
    m_to = warehouseField([this](const std::optional<AccJsonObject> &row) {
        // A refused choice leaves the field as it was.
        if (!m_state->setToWarehouse(row ? &*row : nullptr))
            m_to->revert();
    });

    for (QWidget *field : {static_cast<QWidget *>(m_reference), static_cast<QWidget *>(m_date),
                           static_cast<QWidget *>(m_from), static_cast<QWidget *>(m_to)}) {
        AccLabeledField *labeled = AccPurchaseUi::labeledField(QString(), field);
        m_headerFields.append(labeled);
        grid->addWidget(labeled);
    }
}

void AccTransferFormPage::buildLinesBlock()
{
    m_linesBlock = new QWidget(m_content);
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
    m_searchClear = m_search->addAction(accIcon(AccIcons::close, AccColors::color(AccColors::mutedText), 18),
                                        QLineEdit::TrailingPosition);
    m_searchClear->setVisible(false);
    connect(m_searchClear, &QAction::triggered, this, [this] { m_search->clear(); });
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_searchClear->setVisible(!text.isEmpty());
        m_state->setText(Text::lineSearch, text);
    });
    block->addWidget(m_search);

    m_warningBanner = banner(QStringLiteral("accTransferStockWarning"), &m_warningText, m_linesBlock);
    block->addWidget(m_warningBanner);
    m_stockErrorBanner = banner(QStringLiteral("accTransferStockError"), &m_stockErrorText, m_linesBlock);
    m_stockRetry = new QPushButton(m_stockErrorBanner);
    accSetButtonKind(m_stockRetry, AccButtonKind::text);
    m_stockRetry->setCursor(Qt::PointingHandCursor);
    connect(m_stockRetry, &QPushButton::clicked, this, [this] { m_state->reloadAvailableQty(); });
    m_stockErrorBanner->layout()->addWidget(m_stockRetry);
    block->addWidget(m_stockErrorBanner);

    m_linesArea = new QStackedWidget(m_linesBlock);
    block->addWidget(m_linesArea, 1);

    m_lines = new AccDataTable(m_linesArea);
    m_lines->setObjectName(QStringLiteral("accTransferLinesTable"));
    m_lines->setEmbedded(true);
    m_lines->setScrollable(true);
    m_lines->setFocusPolicy(Qt::StrongFocus);
    m_lines->installEventFilter(this);
    m_lines->setRowDecoration<AccTransferLineDraft>([this](int, const AccTransferLineDraft &line) {
        return m_state->lineExceedsAvailable(line) ? QColor::fromRgba(kExceedingRow) : QColor();
    });
    setLineColumns(false);
    connect(m_lines, &AccDataTable::rowTapped, this, [this](int row) {
        m_state->setSelectedLineIndex(lineIndexAt(row));
        m_lines->setFocus();
    });
    connect(m_lines, &AccDataTable::rowDoubleTapped, this, [this](int row) {
        const int index = lineIndexAt(row);
        if (index < 0 || m_state->viewOnly())
            return;
        m_state->setSelectedLineIndex(index);
        startAddLine(index);
    });
    connect(m_lines, &AccDataTable::actionTriggered, this, [this](int row, const QString &action) {
        if (action == u"delete")
            startRemoveLine(lineIndexAt(row));
    });
    m_linesArea->addWidget(m_lines);

    // No line yet: the transfer icon, a text and Add item.
    m_noLines = new QWidget(m_linesArea);
    auto *empty = new QVBoxLayout(m_noLines);
    empty->setSpacing(12);
    empty->addStretch(1);
    auto *icon = new QLabel(m_noLines);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(accIconPixmap(AccIcons::swapHoriz, AccColors::color(AccColors::withOpacity(AccColors::primary, 0.5)), 48));
    empty->addWidget(icon, 0, Qt::AlignHCenter);
    m_noLinesText = new QLabel(m_noLines);
    m_noLinesText->setTextFormat(Qt::PlainText);
    m_noLinesText->setAlignment(Qt::AlignCenter);
    m_noLinesText->setWordWrap(true);
    AccTextStyle mutedStyle = AccText::body;
    mutedStyle.size = 12;
    mutedStyle.color = AccColors::mutedText;
    mutedStyle.applyTo(m_noLinesText);
    empty->addWidget(m_noLinesText);
    m_noLinesAdd = accFormBarButton(AccIcons::add, AccButtonKind::filled, m_noLines);
    connect(m_noLinesAdd, &QPushButton::clicked, this, [this] { startAddLine(std::nullopt); });
    empty->addWidget(m_noLinesAdd, 0, Qt::AlignHCenter);
    empty->addStretch(1);
    m_linesArea->addWidget(m_noLines);

    m_noMatch = new QLabel(m_linesArea);
    m_noMatch->setTextFormat(Qt::PlainText);
    m_noMatch->setAlignment(Qt::AlignCenter);
    mutedStyle.applyTo(m_noMatch);
    m_linesArea->addWidget(m_noMatch);
}

void AccTransferFormPage::setLineColumns(bool withNote)
{
    m_noteColumnShown = withNote;
    QList<AccTableColumn<AccTransferLineDraft>> columns{
        {.labelKey = QStringLiteral("common.rowNum"), .align = AccAlign::center, .width = 36, .minWidth = 40,
         .resizable = false,
         .cell = [this](int row, const AccTransferLineDraft &) {
             // The line's place in the whole list, whatever the search shows.
             return lineCell(QString::number(lineIndexAt(row) + 1));
         }},
        {.labelKey = QStringLiteral("transfers.colItemCode"), .width = 96, .minWidth = 40,
         .cell = [](int, const AccTransferLineDraft &line) { return lineCell(line.sku()); }},
        {.labelKey = QStringLiteral("transfers.colItemName"), .width = 140, .minWidth = 40,
         .cell = [](int, const AccTransferLineDraft &line) { return lineCell(line.name()); }},
        {.labelKey = QStringLiteral("transfers.fieldAvailableQty"), .align = AccAlign::end, .width = 80,
         .minWidth = 40,
         .cell = [this](int, const AccTransferLineDraft &line) {
             return lineCell(qtyText(m_state->lineAvailable(line)));
         }},
        {.labelKey = QStringLiteral("transfers.colQty"), .align = AccAlign::end, .width = 80, .minWidth = 40,
         .cell = [](int, const AccTransferLineDraft &line) { return lineCell(qtyText(line.qty()), 800); }},
    };
    if (withNote) {
        columns.append({.labelKey = QStringLiteral("transfers.colLineNote"), .width = 108, .minWidth = 40,
                        .cell = [this](int, const AccTransferLineDraft &line) {
                            if (m_state->lineExceedsAvailable(line))
                                return accTextCell(accT(QStringLiteral("transfers.lineExceedsNote")),
                                                   AccColors::error, 700)
                                    .withSize(10);
                            return lineCell(QStringLiteral("\u2014"), 600, AccColors::mutedText);
                        }});
    }
    columns.append({.labelKey = QStringLiteral("common.actions"), .align = AccAlign::center, .width = 44,
                    .minWidth = 40, .resizable = false,
                    .cell = [this](int, const AccTransferLineDraft &) {
                        const bool enabled = !m_state->saving() && !m_state->viewOnly();
                        return accActionsCell({{.key = QStringLiteral("delete"), .glyph = AccIcons::deleteBin,
                                                .color = AccColors::error,
                                                .tooltip = accT(QStringLiteral("common.delete")),
                                                .enabled = enabled}});
                    }});
    m_lines->setColumns(columns);
}

void AccTransferFormPage::buildFooter()
{
    m_footer = new QWidget(m_content);
    m_footer->setObjectName(QStringLiteral("accTransferFormFooter"));
    m_footer->setAttribute(Qt::WA_StyledBackground);
    m_footer->setStyleSheet(QStringLiteral("#accTransferFormFooter { background: %1; border-top: 1px solid %2; }")
                                .arg(AccColors::css(AccColors::surface), AccColors::css(AccColors::border)));
    auto *row = new QHBoxLayout(m_footer);
    row->setContentsMargins(innerSpace, innerSpace, innerSpace, innerSpace);
    row->setSpacing(gap);
    m_lineCount = AccPurchaseUi::readOnlyValueBox(QStringLiteral("0"), AccColors::text, 600);
    m_totalQty = AccPurchaseUi::readOnlyValueBox(QStringLiteral("0"), AccColors::text, 700);
    m_notes = AccPurchaseUi::inlineTextField();
    connect(m_notes, &QLineEdit::textChanged, this, [this](const QString &text) { m_state->setText(Text::notes, text); });
    const QList<QPair<QWidget *, int>> fields = {{m_lineCount, 1}, {m_totalQty, 1}, {m_notes, 2}};
    for (const auto &[field, stretch] : fields) {
        AccLabeledField *labeled = AccPurchaseUi::labeledField(QString(), field);
        m_footerFields.append(labeled);
        row->addWidget(labeled, stretch);
    }
}

void AccTransferFormPage::relabel()
{
    m_back->setToolTip(accT(QStringLiteral("transfers.backToList")));
    m_save->setText(accT(QStringLiteral("common.save")));
    m_addItem->setText(accT(QStringLiteral("transfers.toolbarAddItem")));
    m_noLinesAdd->setText(accT(QStringLiteral("transfers.toolbarAddItem")));
    const QStringList headerKeys = {QStringLiteral("transfers.fieldRef"), QStringLiteral("transfers.fieldDate"),
                                    QStringLiteral("transfers.fieldFrom"), QStringLiteral("transfers.fieldTo")};
    for (int i = 0; i < m_headerFields.size(); ++i)
        m_headerFields[i]->setLabel(accT(headerKeys[i]));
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
    const bool loading = m_state->loading();
    const std::optional<QString> error = m_state->loadError();
    m_body->showState(loading, error);

    const bool ready = !loading && !error;
    const bool viewOnly = m_state->viewOnly();
    const bool saving = m_state->saving();
    m_back->setEnabled(!saving);
    m_save->setVisible(ready && !viewOnly);
    m_save->setEnabled(!saving);
    m_save->setBusy(saving);
    m_addItem->setVisible(ready && !viewOnly);
    m_addItem->setEnabled(!saving);
    m_noLinesAdd->setVisible(!viewOnly);
    // The keys change nothing in a view-only form.
    m_linesHint->setVisible(!viewOnly);
    m_noLinesAdd->setEnabled(!saving);

    m_reference->setText(m_state->referenceNo());
    m_from->setRows(m_state->warehouses());
    m_from->setValue(optionalOf(m_state->fromWarehouse()));
    m_to->setRows(m_state->warehouses());
    m_to->setValue(optionalOf(m_state->toWarehouse()));
    // View-only: everything can be read, nothing changed.
    for (AccPurchaseLookupField *lookup : {m_from, m_to}) {
        lookup->setReadOnly(viewOnly);
        lookup->lineEdit()->setReadOnly(viewOnly);
        lookup->tableButton()->setEnabled(!viewOnly);
    }
    m_date->setReadOnly(viewOnly);
    m_date->edit()->setReadOnly(viewOnly);
    m_date->calendarButton()->setEnabled(!viewOnly);
    m_notes->setReadOnly(viewOnly);

    m_lineCount->setText(QString::number(m_state->lines().size()));
    m_totalQty->setText(qtyText(m_state->totalQty()));
    redrawLines();
}

void AccTransferFormPage::redrawLines()
{
    const QList<AccTransferLineDraft> &lines = m_state->lines();
    const bool warnings = m_state->hasStockWarnings();
    m_search->setVisible(!lines.isEmpty());
    m_warningBanner->setVisible(warnings);
    const std::optional<QString> &stockError = m_state->stockError();
    m_stockErrorBanner->setVisible(stockError.has_value());
    if (stockError)
        m_stockErrorText->setText(*stockError);

    if (warnings != m_noteColumnShown)
        setLineColumns(warnings);
    m_visible = m_state->visibleLineIndices();
    QList<AccTransferLineDraft> rows;
    rows.reserve(m_visible.size());
    for (const int index : std::as_const(m_visible))
        rows.append(lines.at(index));
    m_lines->setRows(rows);
    m_lines->setSelectedRow(m_state->selectedVisiblePosition().value_or(-1));

    QWidget *shown = lines.isEmpty()     ? m_noLines
                     : m_visible.isEmpty() ? static_cast<QWidget *>(m_noMatch)
                                           : static_cast<QWidget *>(m_lines);
    if (m_linesArea->currentWidget() != shown) {
        const bool hadFocus = m_lines->hasFocus();
        m_linesArea->setCurrentWidget(shown);
        if (hadFocus && shown == m_lines)
            m_lines->setFocus();
    }
}

void AccTransferFormPage::showText(Text which)
{
    QLineEdit *edit = which == Text::date    ? m_date->edit()
                      : which == Text::notes ? m_notes
                                             : m_search;
    const QString text = m_state->text(which);
    if (edit->text() != text)
        edit->setText(text);
}

int AccTransferFormPage::lineIndexAt(int row) const
{
    return row >= 0 && row < m_visible.size() ? m_visible.at(row) : -1;
}

// ---- layout by width -------------------------------------------------------------

int AccTransferFormPage::headerColumnsFor(int width)
{
    return width >= 720 ? 3 : width >= 480 ? 2 : 1;
}

void AccTransferFormPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange();
}

void AccTransferFormPage::arrange()
{
    const int available = std::max(width() - 2 * innerSpace, 0);
    m_headerColumns = headerColumnsFor(available);
    const int fieldWidth = std::max((available - (m_headerColumns - 1) * gap) / m_headerColumns, 0);
    for (AccLabeledField *field : std::as_const(m_headerFields))
        field->setFixedWidth(fieldWidth);
}

// ---- lines -----------------------------------------------------------------------

void AccTransferFormPage::startAddLine(std::optional<int> editIndex)
{
    m_state->openAddLine(editIndex);
}

void AccTransferFormPage::startRemoveLine(int index)
{
    m_state->confirmRemoveLine(index);
}

bool AccTransferFormPage::onLinesKey(QKeyEvent *event)
{
    if (event->type() != QEvent::KeyPress || m_visible.isEmpty())
        return false;
    const std::optional<int> selected = m_state->selectedVisiblePosition() ? m_state->selectedLineIndex()
                                                                             : std::nullopt;
    switch (event->key()) {
    case Qt::Key_Down:
        m_state->moveSelection(1);
        return true;
    case Qt::Key_Up:
        m_state->moveSelection(-1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (selected && !m_state->viewOnly())
            startAddLine(*selected);
        return true;
    case Qt::Key_Delete:
        if (selected && !m_state->viewOnly())
            startRemoveLine(*selected);
        return true;
    default:
        return false;
    }
}

bool AccTransferFormPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_lines && event->type() == QEvent::KeyPress && onLinesKey(static_cast<QKeyEvent *>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}
