/*
 * Lets the user return goods from one purchase invoice, drawing its values from a state object and
 * writing the user's edits back to it. The constructor builds the widgets once; after that
 * relabel() puts in the fixed texts and redraw() the data, on a change of language or of the
 * state. The lines table is filled again only when its lines or the mode differ from what it
 * shows, and the quantity fields are then laid over its last column. Each redraw ends by sharing
 * the height between the top block and the lines, which resizing does as well.
 */
#include "screens/modules/purchases/acc_purchase_reversal_form_view.h"

#include "core/acc_async.h"
#include "core/acc_json_coercion.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "l10n/acc_localized_name.h"
#include "screens/modules/purchases/acc_purchase_reversal_header.h"
#include "screens/modules/purchases/acc_purchase_reversal_state.h"
#include "theme/acc_colors.h"
#include "theme/acc_icons.h"
#include "theme/acc_text.h"
#include "theme/acc_theme.h"
#include "utils/acc_json_display.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_busy_button.h"
#include "widgets/acc_char_filter.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_decorated_box.h"
#include "widgets/acc_elided_label.h"
#include "widgets/acc_form_header_height.h"
#include "widgets/acc_form_kit.h"
#include "widgets/acc_kept_text.h"
#include "widgets/acc_meta_field.h"
#include "widgets/acc_snack_bar.h"
#include "widgets/acc_wrap_layout.h"

#include <QBoxLayout>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>

using Mode = AccPurchaseReversalState::Mode;
using ReversalText = AccPurchaseReversalState::Text;

namespace {

constexpr int pagePadding = 16;
constexpr int reversalGap = 12;
constexpr int modeWidth = 300;
constexpr int dateWidth = 140;
// Index of the column that lineColumns() appends in partial mode, after the six fixed ones at 0 to
// 5. A column added or removed before it has to change this number too, or the fields land over
// the wrong cells.
constexpr int qtyColumn = 6;
// A line with this much or less left cannot be returned.
constexpr double remainingTolerance = 0.0001;
// The quantity field fits a compact row.
constexpr int qtyFieldHeight = 26;
constexpr QRgb panelFill = 0xFFF8FAFC;

// The line's item in the current language; "—" without an item.
QString itemLabel(const AccJsonObject &line)
{
    const AccJsonObject *item = asMap(line, "item");
    return item ? AccLocalizedName::resolve(*item, accLanguage()) : accDash;
}

// A line with an id and something left to return gets a quantity field.
bool returnable(const AccJsonObject &line)
{
    // The tolerance keeps a rounding remainder from counting as stock: 0.00005 left is nothing to
    // return, 0.5 is. The id is required because the state files the typed quantity under it.
    return AccPurchaseReversalState::lineId(line) && accJsonNumber(line, "remaining_qty") > remainingTolerance;
}

// The cells are functions that the table keeps and calls later, so what they need, such as `code`,
// is captured by value and not by reference.
QList<AccTableColumn<AccJsonObject>> lineColumns(bool partial, const QString &code)
{
    // Makes a cell function for one numeric key. The captured view does not own its characters, so
    // the key has to be a string literal or something else that outlives the table's columns.
    const auto qty = [](std::string_view key) {
        return [key](int, const AccJsonObject &line) {
            return accTextCell(accLtrIsolated(AccPurchaseReversalState::formatQty(accJsonNumber(line, key))));
        };
    };
    QList<AccTableColumn<AccJsonObject>> columns = {
        {.labelKey = QStringLiteral("purchases.colItemCode"), .width = 88,
         .cell = [](int, const AccJsonObject &line) {
             const AccJsonObject *item = asMap(line, "item");
             const QString sku = item ? accJsonTrimmed(*item, "sku") : QString();
             return accTextCell(sku.isEmpty() ? accDash : sku);
         }},
        {.labelKey = QStringLiteral("purchases.colItemDesc"), .width = 150,
         .cell = [](int, const AccJsonObject &line) { return accTextCell(itemLabel(line)); }},
        {.labelKey = QStringLiteral("purchases.fieldQty"), .align = AccAlign::end, .width = 68, .cell = qty("qty")},
        {.labelKey = QStringLiteral("purchaseReversal.colReversed"), .align = AccAlign::end, .width = 68,
         .cell = [qty](int index, const AccJsonObject &line) {
             // Builds the plain quantity cell through the same helper and only recolours it, so
             // the number format stays the same in all the quantity columns.
             return qty("reversed_qty")(index, line).withColor(AccColors::error);
         }},
        {.labelKey = QStringLiteral("purchaseReversal.colRemaining"), .align = AccAlign::end, .width = 68,
         .cell = [qty](int index, const AccJsonObject &line) {
             return qty("remaining_qty")(index, line).withWeight(800);
         }},
        {.labelKey = QStringLiteral("purchases.fieldUnitCost"), .align = AccAlign::end, .width = 80,
         .cell = [code](int, const AccJsonObject &line) {
             return accTextCell(accLtrIsolated(AccPurchaseReversalState::formatMoney(code, accJsonNumber(line, "unit_cost"))));
         }},
    };
    if (partial) {
        // Lines that can be returned hold a field (placed over the cell).
        columns.append({.labelKey = QStringLiteral("purchaseReversal.colReverseQty"), .width = 120,
                        .cell = [](int, const AccJsonObject &line) {
                            // The cell under a field stays without text, which would otherwise be
                            // painted beneath the field.
                            return returnable(line) ? AccTableCell() : accTextCell(accDash, AccColors::mutedText);
                        }});
    }
    return columns;
}

// The footer: light grey with a hairline along its top.
class FooterBar : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    // The fill comes first, since it covers the whole bar and would hide the line if painted after
    // it.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), AccColors::color(panelFill));
        painter.fillRect(QRect(0, 0, width(), 1), AccColors::color(AccColors::border));
    }
};

} // namespace

// A null `form` gives a form without data or state signals. m_form is a QPointer, which turns null
// when the state is destroyed, so the handlers test it at every call. Widgets created without a
// parent here get one when a layout or the scroll area takes them.
AccPurchaseReversalFormView::AccPurchaseReversalFormView(AccPurchaseReversalState *form, AccActionRunner *runner,
                                                         AccAction<> save, QWidget *parent)
    : QWidget(parent)
    , m_form(form)
{
    setObjectName(QStringLiteral("accReversalForm"));

    // ---- top block: header and settings ----
    m_header = new AccPurchaseReversalHeader;
    // The header only reports the click; which invoice is open is for the state to change.
    connect(m_header, &AccPurchaseReversalHeader::changeInvoiceRequested, this, [this] {
        if (m_form)
            m_form->clearInvoice();
    });

    // The options' values are the modes as numbers (QVariant compares those).
    m_mode = AccFormKit::dualChoiceSelector(
        int(Mode::full), {{int(Mode::full), QString()}, {int(Mode::partial), QString()}},
        [this](const QVariant &value) {
            if (m_form)
                m_form->setMode(Mode(value.toInt()));
        });
    // The date goes to the state as typed, half-finished text included; nothing here parses it.
    m_date = AccFormKit::inlineTextField(nullptr, QStringLiteral("YYYY-MM-DD"));
    AccCharFilter::install(m_date, AccCharFilter::dateChars(), 10);
    m_date->setInputMethodHints(Qt::ImhDate);
    m_notes = AccFormKit::inlineTextField();
    // textEdited fires for the user's typing but not for setText(), so a value written from the
    // state does not come back as an edit.
    connect(m_date, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (m_form)
            m_form->setText(ReversalText::reversalDate, text);
    });
    // The notes are read through accKeptText() here and wherever they are compared with the state,
    // so both sides of the comparison have the same form.
    connect(m_notes, &QLineEdit::textEdited, this, [this] {
        if (m_form)
            m_form->setText(ReversalText::notes, accKeptText(m_notes));
    });
    m_modeField = AccFormKit::labeledField(QString(), m_mode);
    m_dateField = AccFormKit::labeledField(QString(), m_date);
    m_notesField = AccFormKit::labeledField(QString(), m_notes);
    m_settings = new AccDecoratedBox(AccDecor::card(panelFill));
    // Starts stacked, with no fixed field widths. arrangeSettings() takes the direction as the
    // sign of what is set, so the two have to agree from the start.
    m_settingsRow = new QBoxLayout(QBoxLayout::TopToBottom, m_settings);
    m_settingsRow->setContentsMargins(16, 16, 16, 16);
    m_settingsRow->setSpacing(reversalGap);
    m_settingsRow->addWidget(m_modeField, 0, Qt::AlignBottom);
    m_settingsRow->addWidget(m_dateField, 0, Qt::AlignBottom);
    // The only stretch in the row, so the notes take the width that the mode and the date leave.
    m_settingsRow->addWidget(m_notesField, 1, Qt::AlignBottom);
    // The card's own width decides between row and stack, so its resize events are watched and not
    // just those of the form.
    m_settings->installEventFilter(this);

    m_topBlock = new QWidget;
    auto *top = new QVBoxLayout(m_topBlock);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    top->addWidget(m_header);
    top->addSpacing(reversalGap);
    top->addWidget(m_settings);
    top->addSpacing(reversalGap);
    // Takes up spare height, so the header and the settings are not pulled apart when the scroll
    // area is higher than they need.
    top->addStretch(1);
    m_topScroll = new QScrollArea;
    m_topScroll->setObjectName(QStringLiteral("accReversalTop"));
    m_topScroll->setFrameShape(QFrame::NoFrame);
    // The block follows the viewport's width. With the horizontal bar switched off, its contents
    // have to fit by wrapping or stacking.
    m_topScroll->setWidgetResizable(true);
    m_topScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_topScroll->viewport()->setAutoFillBackground(false);
    // setWidget() switches the block's background filling on, so the call that switches it off has
    // to come after this one.
    m_topScroll->setWidget(m_topBlock);
    // The page's white shows through (a scroll area fills its widget otherwise).
    m_topBlock->setAutoFillBackground(false);

    // ---- lines ----
    m_linesTitle = new AccElidedLabel(AccText::section);
    m_linesTitle->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_fillAll = new QPushButton;
    AccFormKit::compactButtonStyle(m_fillAll);
    accSetButtonKind(m_fillAll, AccButtonKind::text);
    m_fillAll->setIcon(accIcon(AccIcons::arrowUpward, AccColors::color(AccColors::primary), 16));
    connect(m_fillAll, &QPushButton::clicked, this, [this] {
        if (m_form)
            m_form->fillAllRemaining();
    });
    auto *titleRow = new QWidget;
    auto *titles = new AccWrapLayout(8, 4, titleRow);
    titles->setContentsMargins(0, 0, 0, 0);
    titles->setCentredInLine(true);
    titles->addWidget(m_linesTitle);
    titles->addWidget(m_fillAll);
    m_lines = new AccDataTable;
    m_lines->setObjectName(QStringLiteral("accReversalLines"));
    m_lines->setCompact(true);
    m_lines->setScrollable(true);
    m_lines->setEmptyText(QString());
    auto *linesSection = new QWidget;
    auto *lines = new QVBoxLayout(linesSection);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(8);
    lines->addWidget(titleRow);
    lines->addWidget(m_lines, 1);

    // ---- footer ----
    m_summaryLines = new AccMetaField;
    m_summaryAmount = new AccMetaField(QString(), QString(), AccColors::primary);
    auto *footer = new FooterBar;
    m_buttons = new AccActionButtons(runner, footer);
    // The key is copied before the action is moved away, because a moved-from string cannot be
    // relied on; it is needed below to fetch the button.
    const QString saveKey = save.key;
    m_buttons->add(std::move(save));
    footer->setObjectName(QStringLiteral("accReversalFooter"));
    accKeepClearOfSnackBar(footer);
    auto *bar = new AccWrapLayout(16, 10, footer);
    bar->setContentsMargins(16, 12, 16, 12);
    bar->setLineAlignment(AccWrapLayout::LineAlignment::center);
    bar->setCentredInLine(true);
    // The limit leaves out the bar's two side margins of 16: 720 - 32 = 688, so the single row
    // begins at a footer width of 720.
    bar->setSingleRowFrom(rowWidth - 32);
    bar->addWidget(m_summaryLines);
    bar->addWidget(m_summaryAmount);
    bar->setRowGap(m_summaryAmount, 24);
    bar->addTrailingWidget(m_buttons->button(saveKey));

    auto *content = new QWidget;
    // Its height decides how much of the top block shows.
    content->installEventFilter(this);
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(pagePadding, pagePadding, pagePadding, 8);
    m_column->setSpacing(0);
    // The top block is item 0 of this column and the lines are item 1; arrange() sets the stretch
    // by these indexes.
    m_column->addWidget(m_topScroll);
    m_column->addWidget(linesSection, 1);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(content, 1);
    outer->addWidget(footer);

    // A change of the state redraws the whole form, while the two text signals each touch a single
    // field.
    if (m_form) {
        connect(m_form, &AccPurchaseReversalState::changed, this, &AccPurchaseReversalFormView::redraw);
        connect(m_form, &AccPurchaseReversalState::textChanged, this, [this](ReversalText which) {
            // A text that is neither the notes nor the date has no field here and is passed over.
            QLineEdit *edit = which == ReversalText::notes ? m_notes : which == ReversalText::reversalDate ? m_date : nullptr;
            if (edit && m_form && accKeptText(edit) != m_form->text(which))
                accShowKeptText(edit, m_form->text(which));
        });
        connect(m_form, &AccPurchaseReversalState::qtyTextChanged, this, &AccPurchaseReversalFormView::showQtyText);
    }
    // The quantity fields need their own call: their hint and tooltip are set when they are
    // created, and showLines() returns early while the lines and the mode are the same.
    connect(AccLocaleController::instance(), &AccLocaleController::changed, this, [this] {
        relabel();
        putQtyCells();
        redraw();
    });
    // The texts come first because redraw() ends by measuring the widgets, and their heights can
    // depend on the texts.
    relabel();
    redraw();
}

// Looks the button up by a fixed key, so the action given to the constructor has to carry the key
// "save".
AccBusyButton *AccPurchaseReversalFormView::saveButton() const
{
    return m_buttons->button(QStringLiteral("save"));
}

// An unknown id gives an empty QPointer and so null. The same holds for a field that has been
// destroyed together with its table cell.
QLineEdit *AccPurchaseReversalFormView::qtyField(qint64 lineId) const
{
    return m_qtyEdits.value(lineId);
}

// The layout's direction is itself the record of the arrangement; no separate flag has to be kept
// in step with it.
bool AccPurchaseReversalFormView::settingsInOneRow() const
{
    return m_settingsRow->direction() != QBoxLayout::TopToBottom;
}

// Sets the fixed texts only; dates, notes and figures belong to redraw(). It can run before an
// invoice is open.
void AccPurchaseReversalFormView::relabel()
{
    m_modeField->setLabel(accLabel("purchaseReversal.modeLabel"));
    // In the order of the options in the constructor: full, then partial.
    m_mode->setLabels({accLabel("purchaseReversal.modeFull"), accLabel("purchaseReversal.modePartial")});
    m_dateField->setLabel(accLabel("purchaseReversal.reversalDate"));
    m_notesField->setLabel(accLabel("purchaseReversal.notes"));
    m_notes->setPlaceholderText(accLabel("purchaseReversal.notesHint"));
    m_linesTitle->setText(accLabel("purchaseReversal.linesTitle"));
    m_fillAll->setText(accLabel("purchaseReversal.fillAllRemaining"));
    m_summaryLines->setLabel(accLabel("purchaseReversal.summaryLines"));
    m_summaryAmount->setLabel(accLabel("purchaseReversal.summaryAmount"));
}

void AccPurchaseReversalFormView::redraw()
{
    // Without an open invoice the form keeps what it last showed. The test also covers
    // showLines(), which uses the state and the invoice without checking them.
    if (!m_form || !m_form->openedInvoice())
        return;
    m_header->setInvoice(*m_form->openedInvoice());
    const bool partial = m_form->mode() == Mode::partial;
    m_mode->setValue(int(m_form->mode()));
    // Written only when different, because setText() moves the cursor to the end and would disturb
    // someone typing in the field.
    if (m_date->text() != m_form->reversalDateText())
        m_date->setText(m_form->reversalDateText());
    if (accKeptText(m_notes) != m_form->notesText())
        accShowKeptText(m_notes, m_form->notesText());
    // Filling all lines makes sense only where lines have quantity fields, which is in partial
    // mode.
    m_fillAll->setVisible(partial);
    showLines();

    const AccPurchaseReversalState::Summary summary = m_form->returnSummary();
    m_summaryLines->setValue(QString::number(summary.lineCount));
    m_summaryAmount->setValue(
        accLtrIsolated(AccPurchaseReversalState::formatMoney(m_form->currencyCode(), summary.amount)));
    m_buttons->refresh();
    // Comes last, as it measures the header, the title row and the table with their new contents.
    // Showing or hiding the fill button can change the title row's height too.
    arrange();
}

// Skipping an unchanged table keeps its quantity fields alive, and with them the focus and cursor
// of a field being typed in.
void AccPurchaseReversalFormView::showLines()
{
    const QList<AccJsonObject> lines = m_form->lines();
    const bool partial = m_form->mode() == Mode::partial;
    // m_linesShown marks the first call. Without it, an invoice with no lines in full mode would
    // equal the initial members, an empty list and false, and the table would never get its
    // columns.
    if (m_linesShown && lines == m_shownLines && partial == m_shownPartial)
        return;
    m_linesShown = true;
    m_shownLines = lines;
    m_shownPartial = partial;
    const AccJsonObject *invoice = &m_form->openedInvoice()->json();
    // A code of "usd" is shown as "USD"; an invoice without a code falls back to IQD.
    QString code = accJsonTrimmed(*invoice, "currency_code").toUpper();
    if (code.isEmpty())
        code = QStringLiteral("IQD");
    // Columns, then rows, then fields: putQtyCells() checks the column count and asks the model
    // for the index of each row.
    m_lines->setColumns(lineColumns(partial, code));
    m_lines->setRows(lines);
    putQtyCells();
}

// Makes the fields anew from m_shownLines, the list last given to the table, so that its row
// numbers match the table's rows.
void AccPurchaseReversalFormView::putQtyCells()
{
    // Emptied before the early return, so qtyField() finds nothing in full mode.
    m_qtyEdits.clear();
    // The mode comes from the state and the columns from the table, so both are tested. A table
    // with the six fixed columns has no index 6 to put a field on.
    if (!m_form || m_form->mode() != Mode::partial || m_lines->columnCount() <= qtyColumn)
        return;
    const QList<AccJsonObject> &lines = m_shownLines;
    for (int row = 0; row < lines.size(); ++row) {
        const AccJsonObject &line = lines.at(row);
        const std::optional<qint64> id = AccPurchaseReversalState::lineId(line);
        // returnable() has to be asked first: it is true only for a line with an id, which makes
        // reading *id valid in the second test. A null widget removes one left from an earlier
        // pass.
        if (!returnable(line) || !m_form->hasQtyField(*id)) {
            m_lines->setIndexWidget(m_lines->model()->index(row, qtyColumn), nullptr);
            continue;
        }
        auto *cell = new QWidget;
        auto *parts = new QHBoxLayout(cell);
        parts->setContentsMargins(4, 1, 4, 1);
        parts->setSpacing(2);
        QLineEdit *edit = AccFormKit::inlineTextField(nullptr, accLabel("purchaseReversal.qtyHint"));
        AccCharFilter::install(edit, AccCharFilter::numberChars());
        edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        edit->setAlignment(Qt::AlignCenter);
        edit->setFixedHeight(qtyFieldHeight);
        // The text comes from the state, so a quantity already typed survives the rebuilding of
        // its field.
        edit->setText(m_form->qtyText(*id));
        const qint64 lineId = *id;
        connect(edit, &QLineEdit::textEdited, this, [this, lineId](const QString &text) {
            if (m_form)
                m_form->setQtyText(lineId, text);
        });
        // The button keeps this number as it was when the cell was made. It does not go stale,
        // since changed lines make showLines() build the cells again.
        const double remaining = accJsonNumber(line, "remaining_qty");
        QToolButton *fill = AccFormKit::suffixIconButton(
            AccIcons::doubleArrowUp,
            [this, lineId, remaining] {
                if (m_form)
                    m_form->fillLineRemaining(lineId, remaining);
            },
            AccColors::mutedText);
        fill->setFixedSize(qtyFieldHeight, qtyFieldHeight);
        fill->setToolTip(accLabel("purchaseReversal.fillLineRemaining"));
        parts->addWidget(edit, 1);
        parts->addWidget(fill);
        // The table takes ownership of the cell and deletes the widget that was at this index
        // before.
        m_lines->setIndexWidget(m_lines->model()->index(row, qtyColumn), cell);
        // Keyed by line id, not by row. If two rows had the same id, only the later field would be
        // found here.
        m_qtyEdits.insert(lineId, edit);
    }
}

// Brings one field up to date without touching the table. A line without a field is passed over,
// and equal text is left alone, so the cursor stays put while the user types.
void AccPurchaseReversalFormView::showQtyText(qint64 lineId)
{
    QLineEdit *edit = m_qtyEdits.value(lineId);
    if (edit && m_form && edit->text() != m_form->qtyText(lineId))
        edit->setText(m_form->qtyText(lineId));
}

void AccPurchaseReversalFormView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange();
}

// Reacts to the settings card and to the column's parent, which is the scroll area's parent too.
// m_topScroll is tested for null because the filter is put on the card before the scroll area
// exists. The events are passed on, not swallowed.
bool AccPurchaseReversalFormView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_settings && event->type() == QEvent::Resize)
        arrangeSettings();
    else if (m_topScroll && watched == m_topScroll->parentWidget() && event->type() == QEvent::Resize)
        arrange();
    return QWidget::eventFilter(watched, event);
}

void AccPurchaseReversalFormView::arrangeSettings()
{
    // One row from a card width of 720: the mode 300 wide, the date 140, the
    // notes the rest, bottoms aligned; narrower, one under the other.
    const bool oneRow = m_settings->width() >= rowWidth;
    // Stops here while the arrangement already fits, which also ends the chain when the change
    // below resizes the card and brings another event.
    if (oneRow == settingsInOneRow())
        return;
    m_settingsRow->setDirection(oneRow ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    if (oneRow) {
        m_modeField->setFixedWidth(modeWidth);
        m_dateField->setFixedWidth(dateWidth);
    } else {
        // setFixedWidth() sets both the minimum and the maximum, so both have to be released for
        // the stacked fields to fill the card.
        for (QWidget *field : {static_cast<QWidget *>(m_modeField), static_cast<QWidget *>(m_dateField)}) {
            field->setMinimumWidth(0);
            field->setMaximumWidth(QWIDGETSIZE_MAX);
        }
    }
    // Three fields in a stack need more height than in one row, so the top block's share is worked
    // out again.
    arrange();
}

void AccPurchaseReversalFormView::arrange()
{
    // The top block's own height at the width it gets.
    const int width = m_topScroll->maximumViewportSize().width();
    // The block is higher when its rows wrap, so its height is asked for the given width.
    // maximumViewportSize() leaves the scroll bar out of that width, so the result does not flip
    // as the bar comes and goes.
    const int natural = m_topBlock->hasHeightForWidth() ? m_topBlock->heightForWidth(width)
                                                        : m_topBlock->sizeHint().height();
    // The form's own width; the local `width` hides the method, hence this->.
    if (this->width() < narrowWidth) {
        // It scrolls on its own and takes at most two thirds of the height.
        m_column->setStretch(0, 2);
        m_column->setStretch(1, 1);
        // Lifts the fixed height that the other branch may have set. The maximum caps the
        // two-thirds share: of 600 to divide, stretch gives the block 400, but with a natural
        // height of 250 it takes 250 and the lines get 350, as far as minimum heights allow.
        m_topScroll->setMinimumHeight(0);
        m_topScroll->setMaximumHeight(natural);
        m_topScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    } else {
        // Whole above the lines while they keep eight rows in view; on a
        // short window it scrolls in what the lines leave.
        const QWidget *content = m_topScroll->parentWidget();
        const QMargins margins = m_column->contentsMargins();
        const QWidget *titleRow = m_linesTitle->parentWidget();
        // The 8 is the spacing between the title row and the table in the constructor and has to
        // change with it. A title row of 32 and a table of 300 make 340.
        const int linesLeast = titleRow->sizeHint().height() + 8 + accLinesTableHeight(m_lines);
        // The third figure is what the column needs besides the top block: with margins of 16 and
        // 8 and 340 for the lines it is 364.
        const int shown = accFormHeaderHeight(natural, content->height(), margins.top() + margins.bottom() + linesLeast,
                                              headerFloor);
        // No stretch for the top block, whose height is fixed below, so all the height left over
        // goes to the lines.
        m_column->setStretch(0, 0);
        m_column->setStretch(1, 1);
        // A block shown whole has nothing to scroll, so the bar is allowed only when some of it is
        // cut off.
        m_topScroll->setVerticalScrollBarPolicy(shown < natural ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        m_topScroll->setFixedHeight(shown);
    }
}
