/*
 * Shows a list of records as a table whose cells, header and frame are painted by its own code.
 * New rows or columns pass through resetModel, which keeps marks and scroll position and then
 * measures contents, shares out widths and sets one height for the rows. The delegate and the
 * header call back into the table to paint, and mouse events from body and header meet in the same
 * pointer methods. Clicks and keys are reported as signals, and the page answers by setting the
 * selected and active rows. In a table that scrolls itself, cells are made as they come into view,
 * so widths and heights may still grow after the first paint.
 */
#include "widgets/acc_data_table.h"

#include "l10n/acc_locale_controller.h"
#include "theme/acc_card.h"
#include "theme/acc_decor.h"
#include "theme/acc_icon_cache.h"
#include "theme/acc_icons.h"
#include "theme/acc_spinner.h"
#include "widgets/acc_accessibility.h"
#include "widgets/acc_data_table_accessible.h"

#include <QAbstractItemDelegate>
#include <QAccessible>
#include <QItemSelection>
#include <QItemSelectionModel>
#include <QApplication>
#include <QDeadlineTimer>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QHelpEvent>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolTip>
#include <QVariantAnimation>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// The rows a table that scrolls itself makes at once.
constexpr int kFirstRows = 64;
// How long one turn of the event loop may measure rows.
constexpr int kMeasureSliceMs = 4;

// Widens each column of `widths` that fits its content to what the cells of
// rows [row, end) need, until `deadline` passes (at least one row); returns
// the row it stopped before. Rows not made yet stay unmade.
int measureRows(const AccTableModelBase &model, int row, int end, int padding, QList<qreal> &widths,
                const QDeadlineTimer &deadline)
{
    const int columns = model.columnCount();
    for (const int first = row; row < end; ++row) {
        // The clock is read only after each 32 rows, and not before the first, so a call makes
        // progress even with a deadline already past. Starting at row 64, it is first read at row
        // 96.
        if (row > first && (row - first) % 32 == 0 && deadline.hasExpired())
            break;
        for (int column = 0; column < columns; ++column) {
            if (model.column(column).fitContent)
                widths[column] = std::max<qreal>(
                    widths.at(column), AccTableCellPainter::naturalWidth(model.peekCell(row, column)) + padding);
        }
    }
    return row;
}

constexpr int handleHalfWidth = 5;     // handles are 10 wide, centred on the column's trailing edge
constexpr int handleFadeMs = 120;
constexpr int cardInnerRadius = 11;    // the card's corners (12) less its border
constexpr int emptyPadding = 32;
constexpr int emptyIconSize = 40;
constexpr int emptyGap = 10;
constexpr qreal emptyTextSize = 13;
constexpr qreal emptyLineHeight = 1.5;
constexpr int emptyTextLines = 8;
constexpr QRgb headerFill = 0xFF2B2B2E;
constexpr QRgb headerTextColor = 0xFFFFFFFF;
constexpr qreal emptyIconOpacity = 0.45;

// A row number for the layout key of the empty message. Body rows count from 0 and the header uses
// -1, so -2 cannot meet either of them.
int emptyTextKeyRow()
{
    return -2;
}

// The scroll value that shows [top, bottom) in a view `height` high, moving as
// little as needed.
int scrollTarget(int value, int height, int top, int bottom, int maximum)
{
    // With value 100 and height 200, a row at [280, 320) ends below 300 and gives 120, a row at
    // [40, 80) gives 40, and a row wholly in view leaves 100 unchanged.
    int target = value;
    if (top < value)
        target = top;
    else if (bottom > value + height)
        target = bottom - height;
    return std::clamp(target, 0, std::max(0, maximum));
}

// Clips a painter to a cell's shown part while it lives.
class TableCellClip
{
public:
    TableCellClip(QPainter *painter, const QRect &shown) : m_painter(painter)
    {
        m_painter->save();
        // Intersected with the clip already set, so painting stays within the region being
        // repainted as well.
        m_painter->setClipRect(shown, Qt::IntersectClip);
    }
    ~TableCellClip() { m_painter->restore(); }
    TableCellClip(const TableCellClip &) = delete;
    TableCellClip &operator=(const TableCellClip &) = delete;

private:
    QPainter *m_painter;
};

QString tablePlainToolTip(QString text)
{
    constexpr int longest = 1000; // a huge service text is not shown whole
    if (text.size() > longest) {
        // If the 1000th unit is the first half of a surrogate pair, only 999 are kept, because
        // half a pair is not a character.
        text.truncate(text.at(longest - 1).isHighSurrogate() ? longest - 1 : longest);
        text += QChar(0x2026);
    }
    // Marked as rich text with the text escaped: shown as it stands, never as markup.
    return QStringLiteral("<qt>%1</qt>").arg(text.toHtmlEscaped());
}

} // namespace

// The header row: a band in the header's colour along the sections, each
// section's text as the model names it, and the red line of a hovered
// resize handle.
class AccDataTableHeader : public QHeaderView
{
public:
    explicit AccDataTableHeader(AccDataTable *table) : QHeaderView(Qt::Horizontal, table), m_table(table) {}

    QSize sizeHint() const override { return QSize(length(), m_table->headerHeight()); }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(viewport());
        // Drawn in layers: the band, the sections, then the pinned column over whatever slid
        // beneath it, and the handle line on top.
        m_table->paintHeaderBand(&painter);
        const int height = viewport()->height();
        for (int column = 0; column < count(); ++column) {
            const QRect section(sectionViewportPosition(column), 0, sectionSize(column), height);
            if (section.intersects(event->rect()))
                paintSection(&painter, section, column);
        }
        if (const int pinned = m_table->pinnedColumn(); pinned >= 0) {
            const QRect section(m_table->pinnedX(pinned), 0, sectionSize(pinned), height);
            // paintSection draws only the text and the dividing line, so the pinned place needs a
            // fill of its own to cover the headings under it.
            m_table->fillInCard(&painter, section, AccColors::color(headerFill), pos());
            paintSection(&painter, section, pinned);
            m_table->paintPinnedEdge(&painter, section.x(), section.width(), height);
        }
        if (m_table->m_lineColumn >= 0 && m_table->m_lineOpacity > 0)
            m_table->paintHandleLine(&painter, height);
    }
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        m_table->paintHeaderSection(painter, rect, logicalIndex);
    }

private:
    AccDataTable *m_table;
};

// The one delegate: background, lines and content of every body cell, as
// the model describes it.
class AccDataTableDelegate : public QAbstractItemDelegate
{
public:
    explicit AccDataTableDelegate(AccDataTable *table) : QAbstractItemDelegate(table), m_table(table) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The selected flag comes from the view's selection model; the hovered and active rows are
        // looked up by the table itself.
        m_table->paintBodyCell(painter, option.rect, index.row(), index.column(),
                               option.state.testFlag(QStyle::State_Selected));
    }
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        return QSize(m_table->columnWidth(index.column()), m_table->bodyRowHeight());
    }
    // A widget laid over a cell (setIndexWidget) covers the cell.
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        editor->setGeometry(option.rect);
    }

private:
    AccDataTable *m_table;
};

// The cell of the active row that holds the focus, read first by a screen
// reader: the first column headed by words, not the row number's "#".
static int readableColumn(const AccDataTable *table)
{
    for (int column = 0; column < table->columnCount(); ++column) {
        const QString heading = table->headerText(column).trimmed();
        if (!heading.isEmpty() && heading != QLatin1String("#"))
            return column;
    }
    // With no heading in words, the first column is as good as another, and callers need a valid
    // one.
    return 0;
}

AccDataTable::AccDataTable(QWidget *parent) : QTableView(parent)
{
    accInstallTableAccessibility();
    m_model = new AccTableModelBase(this);
    m_header = new AccDataTableHeader(this);
    setHorizontalHeader(m_header);
    // setModel also creates the selection model that is connected further down. Setting another
    // model later would leave that connection on the old selection model.
    setModel(m_model);
    setItemDelegate(new AccDataTableDelegate(this));

    // The page chooses the selected and the active row; clicks only report.
    setSelectionMode(QAbstractItemView::NoSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // The delegate draws the marks; the style draws no highlight under them.
    QPalette colours = palette();
    colours.setColor(QPalette::Highlight, Qt::transparent);
    setPalette(colours);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setTabKeyNavigation(false);
    // Otherwise the view would scroll by itself whenever a row becomes current. Scrolling to a row
    // is left to scrollToRow.
    setAutoScroll(false);
    setDragEnabled(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    // Hovering needs move events without a pressed button, here and on the header.
    viewport()->setMouseTracking(true);

    QHeaderView *rows = verticalHeader();
    rows->hide();
    // The style's minimum could otherwise make the rows taller than the height worked out in
    // updateRowHeights.
    rows->setMinimumSectionSize(1);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(m_bodyRowHeight);

    // Likewise for columns: the pixel widths are applied as computed, even when narrower than the
    // style's minimum.
    m_header->setMinimumSectionSize(1);
    m_header->setSectionResizeMode(QHeaderView::Fixed);
    m_header->setStretchLastSection(false);
    m_header->setSectionsClickable(false);
    m_header->setHighlightSections(false);
    m_header->setAutoFillBackground(false);
    m_header->viewport()->setAutoFillBackground(false);
    m_header->viewport()->setMouseTracking(true);
    // The header's mouse events are taken over in eventFilter, so that resizing works the same way
    // in the header and the body.
    m_header->viewport()->installEventFilter(this);
    m_header->hide();

    m_tapTimer.setSingleShot(true);
    connect(&m_tapTimer, &QTimer::timeout, this, [this] {
        // The pending row is cleared before the signal, since a slot may change the table. It is
        // checked against the current row count because rows may have gone while the timer ran.
        const int row = m_pendingTapRow;
        m_pendingTapRow = -1;
        if (row >= 0 && row < rowCount() && listensTo(&AccDataTable::rowTapped))
            Q_EMIT rowTapped(row);
    });
    // An interval of 0 fires once per turn of the event loop, which leaves room for input and
    // painting between two slices of measuring.
    m_measureTimer.setInterval(0);
    connect(&m_measureTimer, &QTimer::timeout, this, &AccDataTable::measureMore);
    m_busyTimer.setInterval(accSpinnerFrameMs);
    connect(&m_busyTimer, &QTimer::timeout, this, [this] {
        m_spinnerStep = (m_spinnerStep + 1) % (accSpinnerStepsPerTurn * 4);
        viewport()->update();
    });

    m_lineFade = new QVariantAnimation(this);
    m_lineFade->setDuration(handleFadeMs);
    connect(m_lineFade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_lineOpacity = value.toReal();
        updateHandleLine();
    });
    connect(m_lineFade, &QVariantAnimation::finished, this, [this] {
        // After a fade-out the column is forgotten, but only once its last strip has been marked
        // for repainting: updateHandleLine needs the column to find it. After a fade-in the line
        // stays.
        if (m_lineOpacity <= 0) {
            updateHandleLine();
            m_lineColumn = -1;
        }
    });

    connect(AccLocaleController::instance(), &AccLocaleController::changed, this, [this] { relabel(); });
    // The active row is the current index's, whoever moves it.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current, const QModelIndex &previous) {
                // An invalid index has row -1, which updateRow ignores.
                updateRow(previous.row());
                updateRow(current.row());
            });

    // Made before updateFrame runs, which switches the shadow on or off.
    m_shadow = std::make_unique<AccBoxShadow>(this, AccDecor::card());
    m_painter.setDirection(layoutDirection());
    updateFrame();
    updateScrollBars();
}

AccDataTable::~AccDataTable()
{
    // The header is a child and is destroyed only after this destructor's body. Without this its
    // late events could still be sent to a table that is partly gone.
    m_header->viewport()->removeEventFilter(this);
    m_tapTimer.stop();
    m_busyTimer.stop();
    m_measureTimer.stop();
}

// --- Rows, columns and cells ---------------------------------------------------

void AccDataTable::resetModel(const std::function<void()> &change)
{
    // Marks and scroll positions are remembered by number before `change` runs, because exchanging
    // the model's contents may drop them. Afterwards they are put back as far as the rows still
    // exist: with rows 2 and 9 selected and 5 rows left, only row 2 stays selected.
    const int across = horizontalScrollBar()->value();
    const int down = verticalScrollBar()->value();
    const QSet<int> selected = selectedRows();
    const int active = activeRow();
    change();
    // The painter's entries are keyed by row and column, so they would now stand for cells that
    // have changed.
    m_painter.clear();
    // The marks of rows that are still there stay (the page sets them again
    // by record id when it needs to).
    const int rows = rowCount();
    QItemSelection keep;
    for (const int row : selected)
        if (row < rows && columnCount() > 0)
            keep.select(m_model->index(row, 0), m_model->index(row, columnCount() - 1));
    if (!keep.isEmpty())
        selectionModel()->select(keep, QItemSelectionModel::ClearAndSelect);
    if (active >= 0 && active < rows && columnCount() > 0)
        selectionModel()->setCurrentIndex(m_model->index(active, readableColumn(this)), QItemSelectionModel::NoUpdate);
    // The keyboard stays on its button while the row still has it (a button
    // turning busy redraws the rows).
    if (m_keyAction >= 0) {
        const int now = activeRow();
        if (now < 0 || m_keyColumn >= columnCount() || m_model->cell(now, m_keyColumn).actions.size() <= m_keyAction) {
            m_keyColumn = -1;
            m_keyAction = -1;
        }
    }
    // Without rows the heading goes too, and the empty message has the whole card.
    m_header->setVisible(rows > 0);
    if (m_hoveredRow >= rows)
        setHoveredRow(-1);
    // The order matters: preparing the cells measures their contents, and layoutColumns needs
    // those widths. Whether the last column holds buttons must be known before anything asks for
    // the pinned column.
    prepareCells();
    updateActionsColumn();
    updateRowHeights();
    updateBusyTimer();
    updateScrollBars();
    layoutColumns();
    // Brings the scroll bars' ranges up to date. The positions are set only after this, since a
    // bar cuts a value to the range it has at that moment.
    updateGeometries();
    horizontalScrollBar()->setValue(across);
    verticalScrollBar()->setValue(down);
    updateGeometry();
    viewport()->update();
    m_header->viewport()->update();
}

void AccDataTable::applyColumns(QList<AccTableModelBase::Column> columns)
{
    // Compared before the model changes, as columnCount() answers from the model. Columns of the
    // same number, for example the same list with new headings, keep the widths the user dragged;
    // another number drops them.
    const bool otherCount = columns.size() != columnCount();
    resetModel([&] {
        if (otherCount) {
            m_userWidths = false;
            m_storedWidths.clear();
            // Read before the list is moved into the model below.
            for (const AccTableModelBase::Column &column : std::as_const(columns))
                m_storedWidths.append(column.width);
        }
        m_model->setColumnList(std::move(columns));
    });
}

void AccDataTable::applyRows(std::shared_ptr<const AccTableRowsBase> rows)
{
    // A tap still waiting for its double click, or a button still held down, belongs to the old
    // rows. Left alone it would be reported for whichever record now has that number.
    m_tapTimer.stop();
    m_pendingTapRow = -1;
    m_press = Press::none;
    resetModel([&] { m_model->setRowList(std::move(rows)); });
}

void AccDataTable::applyDecoration(AccTableModelBase::Decoration decoration)
{
    m_model->setDecoration(std::move(decoration));
    // A decoration changes only how a row looks, so neither widths nor heights are worked out
    // again.
    viewport()->update();
}

void AccDataTable::clearRowDecoration()
{
    applyDecoration({});
}

void AccDataTable::prepareCells()
{
    // A table that scrolls itself makes the rows of its first screens now
    // and the others as they come into view; a table as high as its rows is
    // painted whole by the page's scrolling, so it makes them all.
    m_model->prepare(m_scrollable ? kFirstRows : rowCount());
    // Any change to which cells are prepared also restarts the measuring, so the widths match the
    // rows now in the model.
    measureContent();
}

void AccDataTable::measureContent()
{
    // A run still measuring the earlier rows must not go on into the new widths; it is started
    // again below if rows remain.
    m_measureTimer.stop();
    const int columns = columnCount();
    const int padding = 2 * m_metrics.cellPaddingX() + 1; // both sides and the grid line
    // The same size and weight as in paintHeaderSection, or a heading could be wider than the room
    // measured for it.
    const QFont headerFont = AccTableCellPainter::font(m_metrics.headerTextSize(), 800);
    // Another page of the same list: the columns keep the room they had.
    const QList<qreal> kept = m_keepContentWidths && m_contentWidths.size() == columns ? m_contentWidths
                                                                                       : QList<qreal>(columns, 0);
    // The request holds for one measurement; the next one starts from nothing, so columns can
    // become narrower again.
    m_keepContentWidths = false;
    m_contentWidths = QList<qreal>(columns, 0);
    bool fitting = false;
    for (int column = 0; column < columns; ++column) {
        if (!m_model->column(column).fitContent)
            continue;
        fitting = true;
        int widest = AccTableCellPainter::naturalTextWidth(headerText(column), headerFont);
        // A column can name the cells it might show, so that its width does not jump when a longer
        // one turns up in a later row.
        if (const auto &possible = m_model->column(column).possibleCells) {
            for (const AccTableCell &cell : possible())
                widest = std::max(widest, AccTableCellPainter::naturalWidth(cell));
        }
        // With a cell padding of 12, the padding is 25, so a widest text of 80 makes 105. A larger
        // width kept from the previous page wins.
        m_contentWidths[column] = std::max<qreal>(widest + padding, kept.at(column));
    }
    // The rows made now count at once; the rest follow from the event loop,
    // so that many rows never hold up the first paint.
    const int rows = fitting ? rowCount() : 0;
    // No deadline here: a scrolling table of 1000 rows measures 64 at once and leaves 936 to
    // measureMore, while a table at its full height measures all of them.
    m_measuredRows = measureRows(*m_model, 0, m_scrollable ? std::min(rows, kFirstRows) : rows, padding,
                                 m_contentWidths, QDeadlineTimer(QDeadlineTimer::Forever));
    if (m_measuredRows < rows)
        m_measureTimer.start();
}

void AccDataTable::measureMore()
{
    const int rows = rowCount();
    const int padding = 2 * m_metrics.cellPaddingX() + 1;
    // measureRows only widens, so comparing with this copy shows whether the slice found anything.
    // The columns are laid out again only then, and not on each turn.
    const QList<qreal> before = m_contentWidths;
    m_measuredRows = measureRows(*m_model, m_measuredRows, rows, padding, m_contentWidths,
                                 QDeadlineTimer(kMeasureSliceMs));
    if (m_measuredRows >= rows)
        m_measureTimer.stop();
    if (m_contentWidths != before)
        layoutColumns();
}

// Brings the texts up to date after a change of language. The records stay the same, so selection,
// active row and scroll position are left alone, unlike in resetModel; texts may have other
// lengths, so widths and heights are worked out anew.
void AccDataTable::relabel()
{
    m_model->refresh(m_scrollable ? 0 : rowCount());
    m_painter.clear();
    prepareCells();
    updateActionsColumn();
    updateRowHeights();
    updateBusyTimer();
    layoutColumns();
    viewport()->update();
    m_header->viewport()->update();
}

AccTableCell AccDataTable::cellAt(int row, int column) const
{
    return m_model->cell(row, column);
}

QString AccDataTable::headerText(int column) const
{
    return m_model->headerText(column);
}

// Finds one height for the whole table, since all rows use the header's default section size: the
// tallest need among the cells the model lists as tall. It runs again whenever column widths
// change or more cells are made.
void AccDataTable::updateRowHeights()
{
    // A text of several lines makes the rows taller only when it does not
    // fit its column on one line (at the widths in use; before the first
    // layout, always).
    const int padding = 2 * m_metrics.cellPaddingX();
    int height = m_metrics.bodyRowHeight();
    for (const AccTableModelBase::TallCell &at : m_model->tallCells()) {
        const AccTableCell &cell = m_model->cell(at.row, at.column);
        if (at.column < m_widthsInUse.size()) {
            const int room = int(m_widthsInUse.at(at.column)) - padding;
            // A text with a line break of its own needs its lines however wide the column is.
            const bool broken = cell.text.contains(u'\n') || cell.text.contains(QChar::LineSeparator);
            if (!broken && AccTableCellPainter::naturalWidth(cell) <= room)
                continue;
        }
        const qreal line = QFontMetricsF(AccTableCellPainter::font(cell.size, cell.weight)).height();
        // Two lines of 17.5 with a vertical padding of 6 give 35 + 12 + 1 = 48; the extra 1 is the
        // line under the row.
        height = std::max(height, int(std::ceil(cell.lines * line)) + 2 * m_metrics.bodyPaddingY() + 1);
    }
    m_bodyRowHeight = height;
    verticalHeader()->setDefaultSectionSize(height);
    // One step of the scroll bar moves by one row.
    verticalScrollBar()->setSingleStep(height);
}

void AccDataTable::updateBusyTimer()
{
    const bool busy = m_model->hasBusyAction();
    // Started only when it is not running, since starting again would restart the interval and
    // hold back the spinner's next step.
    if (busy && !m_busyTimer.isActive())
        m_busyTimer.start();
    else if (!busy)
        m_busyTimer.stop();
}

// Called after a paint that made new cells, which may include taller ones or busy buttons. It asks
// for another paint only when the height really changed; otherwise painting and updating would
// chase each other.
void AccDataTable::followMadeCells()
{
    const int height = m_bodyRowHeight;
    updateRowHeights();
    updateBusyTimer();
    if (height != m_bodyRowHeight) {
        updateGeometries();
        updateGeometry();
        viewport()->update();
    }
}

// --- Settings --------------------------------------------------------------------

void AccDataTable::setEmptyText(const QString &text)
{
    if (m_emptyText == text)
        return;
    m_emptyText = text;
    // The empty message is laid out under one fixed key, so the layout of the old text has to go.
    m_painter.clear();
    if (rowCount() == 0) {
        updateGeometry();
        viewport()->update();
    }
}

void AccDataTable::setCompact(bool compact)
{
    if (m_metrics.compact == compact)
        return;
    m_metrics.compact = compact;
    // Text sizes and paddings both depend on the density: the painter is cleared and the contents
    // are measured again before the columns are laid out from them.
    m_painter.clear();
    updateRowHeights();
    measureContent();
    layoutColumns();
    m_header->updateGeometry();
    updateGeometries();
    updateGeometry();
    viewport()->update();
    m_header->viewport()->update();
}

void AccDataTable::setScrollable(bool scrollable)
{
    if (m_scrollable == scrollable)
        return;
    m_scrollable = scrollable;
    // How many rows are made and measured at once depends on the mode, so this follows the new
    // flag.
    prepareCells();
    updateRowHeights();
    updateBusyTimer();
    // A table that scrolls again starts at the top.
    verticalScrollBar()->setValue(0);
    updateScrollBars();
}

void AccDataTable::setEmbedded(bool embedded)
{
    if (m_embedded == embedded)
        return;
    m_embedded = embedded;
    updateFrame();
}

void AccDataTable::updateFrame()
{
    setFrameStyle(m_embedded ? QFrame::NoFrame : (QFrame::Box | QFrame::Plain));
    setLineWidth(1);
    // An embedded table leaves frame, shadow and rounded corners to what surrounds it. Otherwise
    // the one-pixel frame keeps the viewport off the border that event() paints.
    m_shadow->setEnabled(!m_embedded);
    update();
}

void AccDataTable::updateScrollBars()
{
    setVerticalScrollBarPolicy(m_scrollable && rowCount() > 0 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // The empty message never scrolls: the (hidden) columns may be wider than it.
    setHorizontalScrollBarPolicy(rowCount() > 0 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // Fixed makes the table exactly as high as sizeHint says, which counts all its rows when it
    // does not scroll.
    setSizePolicy(QSizePolicy::Expanding, m_scrollable ? QSizePolicy::Expanding : QSizePolicy::Fixed);
    updateGeometry();
}

void AccDataTable::setSelectedRows(const QSet<int> &rows)
{
    if (selectedRows() == rows)
        return;
    // Rows outside the table are skipped. If none is left, the empty selection with ClearAndSelect
    // simply clears the marks.
    QItemSelection selection;
    const int columns = columnCount();
    for (const int row : rows)
        if (row >= 0 && row < rowCount() && columns > 0)
            selection.select(m_model->index(row, 0), m_model->index(row, columns - 1));
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

QSet<int> AccDataTable::selectedRows() const
{
    QSet<int> rows;
    // One range may span several rows, so each is unfolded; the set drops rows that appear in more
    // than one range.
    for (const QItemSelectionRange &range : selectionModel()->selection())
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.insert(row);
    return rows;
}

void AccDataTable::setActiveRow(int row)
{
    const int old = activeRow();
    // A row outside the table becomes -1, meaning no active row, so the comparison below works for
    // such values too.
    row = row >= 0 && row < rowCount() && columnCount() > 0 ? row : -1;
    if (old == row)
        return;
    // The keyboard's button belonged to the row being left.
    m_keyColumn = -1;
    m_keyAction = -1;
    if (row < 0)
        selectionModel()->clearCurrentIndex();
    else
        selectionModel()->setCurrentIndex(m_model->index(row, readableColumn(this)), QItemSelectionModel::NoUpdate);
    updateRow(old);
    updateRow(row);
}

int AccDataTable::activeRow() const
{
    const QModelIndex current = selectionModel()->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void AccDataTable::setSelectedRow(int row)
{
    setSelectedRows(row >= 0 ? QSet<int>{row} : QSet<int>{});
    setActiveRow(row);
}

void AccDataTable::setKeyboardNavigation(bool enabled)
{
    m_keyboard = enabled;
    // Focus is taken only with the keyboard switched on; otherwise Tab and clicks pass the table
    // by.
    setFocusPolicy(enabled ? Qt::StrongFocus : Qt::NoFocus);
}

void AccDataTable::setReadingCursor()
{
    setKeyboardNavigation(true);
    // Usually the page decides on a requested row; here the table grants its own requests.
    // UniqueConnection keeps one connection however often this is called.
    connect(this, &AccDataTable::activeRowRequested, this, &AccDataTable::setActiveRow, Qt::UniqueConnection);
}

void AccDataTable::scrollToRow(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    if (m_scrollable) {
        // Rows may have been set just now, so the bar's range is brought up to date before its
        // maximum is used.
        updateGeometries();
        QScrollBar *bar = verticalScrollBar();
        // rowViewportPosition counts from the visible top, scrollTarget from the top of the
        // contents. Scrolled to 300, a row at -40 has its top at 260.
        const int top = rowViewportPosition(row) + bar->value();
        bar->setValue(scrollTarget(bar->value(), viewport()->height(), top, top + rowHeight(row), bar->maximum()));
        return;
    }
    // Every scroll area around the table, the nearest first: a statement's
    // rows scroll in their card, and the card may scroll with its page.
    for (QWidget *ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        auto *area = qobject_cast<QScrollArea *>(ancestor);
        // The table must lie inside the area's scrolled widget; otherwise moving the area's bar
        // would not move the table.
        if (!area || !area->widget() || !area->widget()->isAncestorOf(this))
            continue;
        QScrollBar *bar = area->verticalScrollBar();
        // Mapped into the area's contents, so it must be worked out anew for each area, after the
        // nearer ones have moved.
        const int top = viewport()->mapTo(area->widget(), QPoint(0, rowViewportPosition(row))).y();
        bar->setValue(
            scrollTarget(bar->value(), area->viewport()->height(), top, top + rowHeight(row), bar->maximum()));
    }
}

// --- Widths ------------------------------------------------------------------------

void AccDataTable::layoutColumns()
{
    // Before the first real layout the viewport may have no width; the window's width then gives a
    // usable first guess, and resizeEvent lays out again.
    qreal available = viewport()->width();
    if (available <= 0 && window())
        available = window()->width();
    m_available = available;
    // Widths the user dragged are kept as they are and do not stretch with the table; they are
    // only raised when a column now needs more for its contents.
    if (m_userWidths && m_storedWidths.size() == columnCount()) {
        m_widthsInUse = m_storedWidths;
        for (int column = 0; column < m_widthsInUse.size(); ++column)
            m_widthsInUse[column] = std::max(m_widthsInUse.at(column), leastWidth(column));
    } else {
        QList<AccColumnSpan> spans;
        spans.reserve(columnCount());
        for (int column = 0; column < columnCount(); ++column) {
            const qreal least = leastWidth(column);
            // The preferred width is raised to the minimum as well. A column of width 80 and
            // minimum 60 whose contents need 130 enters as 130 and 130, so it also stretches with
            // that weight.
            spans.append({std::max(m_model->column(column).width, least), least});
        }
        m_widthsInUse = accColumnWidths(spans, available);
    }
    applyPixelWidths();
}

qreal AccDataTable::leastWidth(int column) const
{
    const qreal minimum = m_model->column(column).minWidth;
    // value() gives 0 for a column not measured yet, which leaves the column's own minimum.
    return m_model->column(column).fitContent ? std::max(minimum, m_contentWidths.value(column)) : minimum;
}

void AccDataTable::applyPixelWidths()
{
    const QList<int> pixels = accPixelColumnWidths(m_widthsInUse);
    for (int column = 0; column < pixels.size() && column < m_header->count(); ++column)
        if (m_header->sectionSize(column) != pixels.at(column))
            m_header->resizeSection(column, pixels.at(column));
    // Rows as tall as their texts need at these widths.
    const int rowHeight = m_bodyRowHeight;
    updateRowHeights();
    if (rowHeight != m_bodyRowHeight) {
        updateGeometries();
        updateGeometry();
        viewport()->update();
    }
    // Widgets a page put over cells (setIndexWidget) follow their columns.
    updateEditorGeometries();
    // Asked of the fractional widths, where a difference of up to half a pixel does not count as
    // scrolling. When the answer changes, the size hint must make or give back room for the
    // horizontal bar.
    const bool sideways = accTableScrollsSideways(m_widthsInUse, m_available);
    if (sideways != m_scrollsSideways) {
        m_scrollsSideways = sideways;
        updateGeometry();
    }
}

void AccDataTable::updateActionsColumn()
{
    // Any row's buttons, not only the first's: a list whose first row is
    // posted (no buttons) still pins the column for the drafts under it.
    const int last = columnCount() - 1;
    m_actionsColumn = false;
    // Stops at the first row that has buttons, and peeks so that looking does not make the rows. A
    // table with a single column has nothing to pin it against, so it is left out.
    for (int row = 0; last >= 1 && row < rowCount() && !m_actionsColumn; ++row)
        m_actionsColumn = m_model->peekCell(row, last).kind == AccCellKind::actions;
}

// Gives the last column when its buttons have to be drawn at the visible end side, or -1. The
// answer depends on the current scroll position, so it is asked for afresh wherever it is needed
// and not stored.
int AccDataTable::pinnedColumn() const
{
    const int last = columnCount() - 1;
    if (!m_scrollsSideways || !m_actionsColumn || last < 1 || rowCount() == 0 || m_header->count() <= last)
        return -1;
    // Drawn over the others only while its own place is out of view.
    return columnViewportPosition(last) == pinnedX(last) ? -1 : last;
}

// The first and last pixel of the viewport that the scrolling columns may use, both included. In a
// viewport of 600 with a pinned column of 90 this is 0 to 509 left to right, and 90 to 599 right
// to left.
std::pair<int, int> AccDataTable::scrollingSpan() const
{
    int left = 0;
    int right = viewport()->width() - 1;
    if (const int pinned = pinnedColumn(); pinned >= 0) {
        if (layoutDirection() == Qt::RightToLeft)
            left = pinnedX(pinned) + columnWidth(pinned);
        else
            right = pinnedX(pinned) - 1;
    }
    return {left, right};
}

// Cuts a cell or heading to the part not hidden by the viewport's edge or the pinned column, or
// gives nothing when no pixel is left. With the span 0 to 509, a cell from 480 to 559 keeps 30
// pixels. Painting, hit tests and tooltips share this, so they agree on where a cell is.
std::optional<QRect> AccDataTable::shownPart(const QRect &rect, int column) const
{
    if (column == pinnedColumn())
        return rect;
    const auto [left, right] = scrollingSpan();
    const int from = std::max(rect.left(), left);
    const int to = std::min(rect.right(), right);
    if (from > to)
        return std::nullopt;
    return QRect(from, rect.top(), to - from + 1, rect.height());
}

// The end side of the viewport: its right edge, or its left edge in a right-to-left page.
int AccDataTable::pinnedX(int column) const
{
    return layoutDirection() == Qt::RightToLeft ? 0 : viewport()->width() - columnWidth(column);
}

int AccDataTable::columnX(int column) const
{
    return column == pinnedColumn() ? pinnedX(column) : columnViewportPosition(column);
}

int AccDataTable::columnAtX(int x) const
{
    const int pinned = pinnedColumn();
    // The pinned column is asked first, as it lies over other columns that columnAt would find at
    // the same place.
    if (pinned >= 0 && x >= pinnedX(pinned) && x < pinnedX(pinned) + columnWidth(pinned))
        return pinned;
    return columnAt(x);
}

QRect AccDataTable::cellRect(int row, int column) const
{
    const QRect rect = visualRect(m_model->index(row, column));
    // The pinned column is placed where it is drawn, not where the view has it. A cell completely
    // out of view keeps its full rectangle, so callers still get its place.
    if (column == pinnedColumn())
        return QRect(pinnedX(column), rect.top(), columnWidth(column), rect.height());
    return shownPart(rect, column).value_or(rect);
}

void AccDataTable::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    // A pinned column stays put while the rest moves under it.
    if (dx != 0 && columnCount() > 0 && m_scrollsSideways) {
        // The base class may move pixels already painted, and the pinned strip would move along
        // with them.
        viewport()->update();
        m_header->viewport()->update();
    }
}

// The boundary used for grabbing a column, one past its last pixel when reading left to right;
// gridLineX gives the pixel of the line itself. A column at 100 of width 80 has its edge at 180
// and its line at 179; right to left, both are 100.
int AccDataTable::trailingEdge(int column) const
{
    const int start = columnViewportPosition(column);
    return layoutDirection() == Qt::RightToLeft ? start : start + columnWidth(column);
}

int AccDataTable::gridLineX(int column) const
{
    const int start = columnViewportPosition(column);
    return layoutDirection() == Qt::RightToLeft ? start : start + columnWidth(column) - 1;
}

void AccDataTable::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    layoutColumns();
    if (rowCount() == 0 && !m_scrollable)
        updateGeometry(); // the empty message wraps by the width
}

QSize AccDataTable::sizeHint() const
{
    const int frame = 2 * frameWidth();
    const int width = 240;
    if (rowCount() == 0)
        return QSize(width, frame + emptyStateHeight(viewport()->width()));
    const int sideways = m_scrollsSideways ? horizontalScrollBar()->sizeHint().height() : 0;
    // A scrolling table asks for at most eight rows and scrolls for the others; one that does not
    // scroll asks for all of them.
    const int rows = m_scrollable ? std::min(rowCount(), 8) : rowCount();
    return QSize(width, frame + headerHeight() + rows * m_bodyRowHeight + sideways);
}

QSize AccDataTable::minimumSizeHint() const
{
    // Without scrolling of its own, a table smaller than its hint would hide rows, so the hint is
    // also the minimum. A scrolling one can shrink to two rows.
    if (!m_scrollable || rowCount() == 0)
        return QSize(64, sizeHint().height());
    const int sideways = m_scrollsSideways ? horizontalScrollBar()->sizeHint().height() : 0;
    return QSize(64, 2 * frameWidth() + headerHeight() + std::min(rowCount(), 2) * m_bodyRowHeight + sideways);
}

// --- Painting ----------------------------------------------------------------------

bool AccDataTable::event(QEvent *event)
{
    // This is the paint event of the table's own surface. The viewport's arrives in paintEvent by
    // way of viewportEvent, so ending this one here only keeps the base class from drawing its
    // frame.
    if (event->type() == QEvent::Paint) {
        // The frame: the card (the viewport and the header paint inside it).
        if (!m_embedded) {
            QPainter painter(this);
            AccDecor::card().paint(&painter, rect());
        }
        return true;
    }
    return QTableView::event(event);
}

void AccDataTable::paintEvent(QPaintEvent *event)
{
    if (rowCount() == 0) {
        QPainter painter(viewport());
        paintEmptyState(&painter);
        return;
    }
    // Painting asks for the cells in view and may make new ones. The counts before and after tell
    // whether row heights have to be checked, which is done after the painting has ended.
    const int made = m_model->madeCells();
    QTableView::paintEvent(event);
    if (const int pinned = pinnedColumn(); pinned >= 0) {
        QPainter painter(viewport());
        paintPinnedColumn(&painter, pinned);
    }
    if (m_lineColumn >= 0 && m_lineOpacity > 0) {
        QPainter painter(viewport());
        paintHandleLine(&painter, viewport()->height());
    }
    if (m_model->madeCells() != made)
        followMadeCells();
}

QRect AccDataTable::contentRect(const QRect &cell) const
{
    const int padX = m_metrics.cellPaddingX();
    const int padY = m_metrics.bodyPaddingY();
    // The extra pixel at the bottom is the line between rows.
    return cell.adjusted(padX, padY, -padX, -padY - 1);
}

// Fills `rect` without spilling over the card's rounded corners. The table's rectangle is moved
// into the coordinates of the child being painted, so header and body can share it.
void AccDataTable::fillInCard(QPainter *painter, const QRect &rect, const QColor &color, const QPoint &origin) const
{
    // The card's inside, in the coordinates of the child at `origin`.
    const QRect inner = this->rect().adjusted(1, 1, -1, -1).translated(-origin);
    const int r = cardInnerRadius;
    const QRect corners[] = {QRect(inner.left(), inner.top(), r, r), QRect(inner.right() - r + 1, inner.top(), r, r),
                             QRect(inner.left(), inner.bottom() - r + 1, r, r),
                             QRect(inner.right() - r + 1, inner.bottom() - r + 1, r, r)};
    const bool nearCorner = std::any_of(std::begin(corners), std::end(corners),
                                        [&rect](const QRect &corner) { return rect.intersects(corner); });
    // The plain fill does for an embedded table and for cells away from the corners. Only a cell
    // touching a corner square needs the path clipped to the card, with antialiasing.
    if (m_embedded || !nearCorner) {
        painter->fillRect(rect, color);
        return;
    }
    QPainterPath card;
    card.addRoundedRect(QRectF(inner), r, r);
    QPainterPath box;
    box.addRect(QRectF(rect));
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->fillPath(card.intersected(box), color);
    painter->restore();
}

// Paints one cell in layers: the row's fill, the grid lines, the row's own border over them, then
// the content. The delegate calls it with the cell's place in the view and paintPinnedColumn with
// the fixed place at the end side; `pinnedPlace` tells the two apart, so a pinned cell is not
// drawn twice.
void AccDataTable::paintBodyCell(QPainter *painter, const QRect &rect, int row, int column, bool selected,
                                 bool pinnedPlace)
{
    const int columns = columnCount();
    if (row < 0 || row >= rowCount() || column < 0 || column >= columns)
        return;
    // A cell partly out of view, at the viewport's edge or under the pinned
    // column, is drawn in its shown part: its text cut there with "…".
    // A pinned column's own place lies under its pinned one.
    const std::optional<QRect> shown = shownPart(rect, column);
    if (!shown || (column == pinnedColumn() && !pinnedPlace))
        return;
    const TableCellClip clip(painter, *shown);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const AccRowLook look = accRowLook(row, selected, row == activeRow(), row == m_hoveredRow, m_model->decoration(row));
    if (look.fill.isValid())
        fillInCard(painter, rect, look.fill, viewport()->pos());

    const QColor line = AccColors::color(AccColors::border);
    // The last row has no line beneath it and the last column none at its end, where the table
    // itself ends.
    if (row < rowCount() - 1)
        painter->fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), line);
    if (column < columns - 1)
        painter->fillRect(QRect(rtl ? rect.left() : rect.right(), rect.top(), 1, rect.height()), line);
    // A row's border is put together from its cells: each draws its top and bottom, and only the
    // first and last column close the sides, which swap in a right-to-left page.
    if (look.border.isValid()) {
        painter->fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), look.border);
        painter->fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), look.border);
        const bool first = column == 0, last = column == columns - 1;
        if (first)
            painter->fillRect(QRect(rtl ? rect.right() : rect.left(), rect.top(), 1, rect.height()), look.border);
        if (last)
            painter->fillRect(QRect(rtl ? rect.left() : rect.right(), rect.top(), 1, rect.height()), look.border);
    }

    // The keyboard's button shows only while the table has the focus, and then goes before the
    // pointer's. With the keyboard on button 1 and the mouse over button 0 of the same cell,
    // button 1 is highlighted.
    const bool keyed = m_keyAction >= 0 && column == m_keyColumn && row == activeRow() && hasFocus();
    const int hoveredAction = keyed ? m_keyAction
                              : row == m_hoverActionRow && column == m_hoverActionColumn ? m_hoverAction
                                                                                          : -1;
    // Taken from the shown part, as cellRect does for the pointer, so buttons are hit where they
    // are drawn.
    const QRect content = contentRect(*shown);
    const AccTableCell &whole = m_model->cell(row, column);
    // A text cut at an edge keeps to one line, cut with "…": laid out in its
    // shown part it would wrap into more lines than the row holds.
    AccTableCell oneLine;
    const bool cut = whole.lines > 1 && shown->width() < rect.width();
    if (cut) {
        oneLine = whole;
        oneLine.lines = 1;
    }
    const AccTableCell &cell = cut ? oneLine : whole;
    // The key is the one showToolTip asks with, to learn whether this text was cut.
    m_painter.paint(painter, content, cell, m_model->column(column).align, AccTableCellPainter::key(row, column),
                    hoveredAction, m_spinnerStep);
    if (keyed && m_keyAction < cell.actions.size()) {
        // The keyboard's button: a ring in the text colour, as the focused buttons have.
        const QRect button = m_painter.actionRect(content, cell, m_model->column(column).align, m_keyAction);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(AccColors::color(AccColors::text), 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(button).adjusted(-1, -1, 1, 1), 6, 6);
        painter->restore();
    }
}

void AccDataTable::paintPinnedColumn(QPainter *painter, int column)
{
    const int x = pinnedX(column);
    const int width = columnWidth(column);
    // rowAt gives -1 where there is no row. Under a short list the lower end is therefore the last
    // row.
    const int first = std::max(0, rowAt(0));
    const int last = rowAt(viewport()->height() - 1) < 0 ? rowCount() - 1 : rowAt(viewport()->height() - 1);
    for (int row = first; row <= last && row < rowCount(); ++row) {
        const QRect rect(x, rowViewportPosition(row), width, rowHeight(row));
        // The scrolled columns are already painted here and a row may have no fill of its own, so
        // an opaque ground comes first.
        fillInCard(painter, rect, AccColors::color(AccColors::surface), viewport()->pos());
        paintBodyCell(painter, rect, row, column, selectionModel()->isRowSelected(row, {}), true);
    }
    paintPinnedEdge(painter, x, width, viewport()->height());
}

void AccDataTable::paintPinnedEdge(QPainter *painter, int x, int width, int height)
{
    // A line and a soft shade on its start side, over the columns sliding under it.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int edge = rtl ? x + width - 1 : x;
    constexpr int shade = 6;
    // The shade fades away from the column. With the column at 510 the line is at 510 and the
    // shade covers 504 to 509; right to left, with a width of 90, the line is at 89 and the shade
    // covers 90 to 95.
    QLinearGradient gradient(QPointF(edge, 0), QPointF(rtl ? edge + shade : edge - shade, 0));
    gradient.setColorAt(0, QColor(0, 0, 0, 28));
    gradient.setColorAt(1, QColor(0, 0, 0, 0));
    painter->fillRect(QRect(rtl ? edge + 1 : edge - shade, 0, shade, height), gradient);
    painter->fillRect(QRect(edge, 0, 1, height), AccColors::color(AccColors::border));
}

void AccDataTable::paintHeaderBand(QPainter *painter)
{
    const int columns = std::min(columnCount(), m_header->count());
    if (columns == 0)
        return;
    const int height = m_header->height();
    // The lowest and highest edge are searched for because the first column is not the leftmost in
    // a right-to-left header.
    int left = INT_MAX, right = INT_MIN;
    for (int column = 0; column < columns; ++column) {
        const int start = m_header->sectionViewportPosition(column);
        left = std::min(left, start);
        right = std::max(right, start + m_header->sectionSize(column));
    }
    // The sections may reach past the viewport when the table scrolls sideways; the band ends at
    // its edge.
    const QRect band = QRect(left, 0, right - left, height) & m_header->viewport()->rect();
    fillInCard(painter, band, AccColors::color(headerFill), m_header->pos());
    painter->fillRect(QRect(band.left(), height - 1, band.width(), 1), AccColors::color(AccColors::border));
}

void AccDataTable::paintHeaderSection(QPainter *painter, const QRect &section, int column)
{
    if (column < 0 || column >= columnCount())
        return;
    // A heading partly out of view is cut with "…" where its column is.
    const std::optional<QRect> shown = shownPart(section, column);
    if (!shown)
        return;
    const TableCellClip clip(painter, *shown);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QFont font = AccTableCellPainter::font(m_metrics.headerTextSize(), 800);
    const int padX = m_metrics.cellPaddingX();
    const int padY = m_metrics.headerPaddingY();
    // The row part -1 of the key marks a heading; showToolTip uses the same key to see whether it
    // was cut.
    m_painter.paintText(painter, shown->adjusted(padX, padY, -padX, -padY - 1),
                        m_model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(), font,
                        AccColors::color(headerTextColor), 1, m_model->column(column).align,
                        AccTableCellPainter::key(-1, column));
    if (column < columnCount() - 1)
        painter->fillRect(QRect(rtl ? section.left() : section.right(), 0, 1, section.height()),
                          AccColors::color(AccColors::border));
}

void AccDataTable::paintHandleLine(QPainter *painter, int height)
{
    if (m_lineColumn < 0 || m_lineColumn >= columnCount())
        return;
    QColor red = AccColors::color(AccColors::primary);
    red.setAlphaF(m_lineOpacity);
    // Header and body both draw this line at the same x, so it appears as one line through the
    // table.
    painter->fillRect(QRect(gridLineX(m_lineColumn), 0, 1, height), red);
}

int AccDataTable::emptyStateHeight(int width) const
{
    const int textWidth = width - 2 * emptyPadding;
    // Without a text this is 2 * 32 + 40 = 104. A text counts only if some width is left for it,
    // that is, above 64.
    int height = 2 * emptyPadding + emptyIconSize;
    if (!m_emptyText.isEmpty() && textWidth > 0)
        height += emptyGap
                  + int(std::ceil(m_painter.textHeight(m_emptyText, AccTableCellPainter::font(emptyTextSize, 600),
                                                       textWidth, emptyTextLines, AccAlign::center,
                                                       AccTableCellPainter::key(emptyTextKeyRow(), 0),
                                                       emptyTextSize * emptyLineHeight)));
    return height;
}

void AccDataTable::paintEmptyState(QPainter *painter)
{
    const QRect area = viewport()->rect().adjusted(emptyPadding, emptyPadding, -emptyPadding, -emptyPadding);
    if (area.width() <= 0)
        return;
    const QFont font = AccTableCellPainter::font(emptyTextSize, 600);
    const quint64 key = AccTableCellPainter::key(emptyTextKeyRow(), 0);
    const qreal lineHeight = emptyTextSize * emptyLineHeight;
    // Measured with the same font, key, line count and line height as in emptyStateHeight, so the
    // message fits the height the table asked for.
    const int textHeight = m_emptyText.isEmpty() ? 0
                                                 : int(std::ceil(m_painter.textHeight(m_emptyText, font, area.width(),
                                                                                      emptyTextLines, AccAlign::center,
                                                                                      key, lineHeight)));
    const int block = emptyIconSize + (textHeight > 0 ? emptyGap + textHeight : 0);
    // Centred as a block; if the area is too low, it starts at the top and not above it.
    const int top = area.top() + std::max(0, (area.height() - block) / 2);

    QColor iconColor = AccColors::color(AccColors::mutedText);
    iconColor.setAlphaF(emptyIconOpacity);
    painter->drawPixmap(area.left() + (area.width() - emptyIconSize) / 2, top,
                        AccIconCache::pixmap(AccIcons::tableRows, iconColor, emptyIconSize, false,
                                             viewport()->devicePixelRatio()));
    if (textHeight > 0)
        m_painter.paintText(painter, QRect(area.left(), top + emptyIconSize + emptyGap, area.width(), textHeight),
                            m_emptyText, font, AccColors::color(AccColors::mutedText), emptyTextLines,
                            AccAlign::center, key, lineHeight);
}

void AccDataTable::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange) {
        m_painter.setDirection(layoutDirection());
        // The other reading direction starts at its own start columns.
        horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
        viewport()->update();
        m_header->viewport()->update();
    }
}

// Marks one row for repainting. Rows outside the table are ignored, so callers can pass -1 or a
// row that has since gone.
void AccDataTable::updateRow(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    viewport()->update(QRect(0, rowViewportPosition(row), viewport()->width(), rowHeight(row)));
}

void AccDataTable::updateHandleLine()
{
    if (m_lineColumn < 0 || m_lineColumn >= columnCount())
        return;
    const int x = gridLineX(m_lineColumn);
    // One pixel wider than the line on both sides. Whoever moves the line calls this before the
    // move and after it, so that the old place is cleared as well.
    viewport()->update(QRect(x - 1, 0, 3, viewport()->height()));
    m_header->viewport()->update(QRect(x - 1, 0, 3, m_header->height()));
}

// --- Pointer -----------------------------------------------------------------------

bool AccDataTable::listensTo(void (AccDataTable::*signal)(int)) const
{
    // Tells whether a page has connected to the signal. Clicks act on it: only a table with a
    // listener for double taps has to hold back single ones.
    return isSignalConnected(QMetaMethod::fromSignal(signal));
}

int AccDataTable::handleAt(int x) const
{
    const int pinned = pinnedColumn();
    // No column can be dragged from over the pinned one, whose surroundings hide the edges beneath
    // it.
    if (pinned >= 0 && x >= pinnedX(pinned) - handleHalfWidth && x < pinnedX(pinned) + columnWidth(pinned) + handleHalfWidth)
        return -1;
    int best = -1;
    int bestDistance = INT_MAX;
    for (int column = 0; column < columnCount() && column < m_header->count(); ++column) {
        if (!m_model->column(column).resizable)
            continue;
        const int edge = trailingEdge(column);
        // An edge at 180 is caught from 175 to 184. Where two narrow columns overlap, the nearer
        // edge wins, and at equal distance the earlier column.
        if (x >= edge - handleHalfWidth && x < edge + handleHalfWidth && std::abs(x - edge) < bestDistance) {
            best = column;
            bestDistance = std::abs(x - edge);
        }
    }
    return best;
}

void AccDataTable::setHoveredHandle(int column)
{
    if (m_hoveredHandle == column)
        return;
    m_hoveredHandle = column;
    if (column >= 0) {
        viewport()->setCursor(Qt::SplitHCursor);
        m_header->viewport()->setCursor(Qt::SplitHCursor);
        // Another column's line starts from transparent, after the old line has been marked for
        // clearing. Coming back to the same column keeps the opacity it had.
        if (m_lineColumn != column) {
            updateHandleLine();
            m_lineColumn = column;
            m_lineOpacity = 0;
        }
    } else {
        viewport()->unsetCursor();
        m_header->viewport()->unsetCursor();
    }
    m_lineFade->stop();
    // Starts from the current opacity, so a fade turned round halfway does not jump.
    m_lineFade->setStartValue(m_lineOpacity);
    m_lineFade->setEndValue(column >= 0 ? 1.0 : 0.0);
    m_lineFade->start();
}

void AccDataTable::setHoveredRow(int row)
{
    row = row < 0 ? -1 : row;
    if (m_hoveredRow == row)
        return;
    const int old = m_hoveredRow;
    m_hoveredRow = row;
    // Both rows are repainted, the one left and the one entered, and the signal follows when the
    // new state is in place.
    updateRow(old);
    updateRow(row);
    Q_EMIT hoveredRowChanged(m_hoveredRow);
}

void AccDataTable::setHoveredAction(int row, int column, int action)
{
    // No button means no place either, so moving between cells without a button under the pointer
    // counts as no change.
    if (action < 0)
        row = column = -1;
    if (m_hoverActionRow == row && m_hoverActionColumn == column && m_hoverAction == action)
        return;
    const int old = m_hoverActionRow;
    m_hoverActionRow = row;
    m_hoverActionColumn = column;
    m_hoverAction = action;
    updateRow(old);
    updateRow(row);
}

void AccDataTable::updateHover(const QPoint &pos)
{
    const int column = columnAtX(pos.x());
    // Beside the last column there is no cell, so no row is hovered there even at a row's height.
    const int row = column >= 0 ? rowAt(pos.y()) : -1;
    setHoveredRow(row);
    if (row < 0) {
        setHoveredAction(-1, -1, -1);
        return;
    }
    const AccTableCell &cell = m_model->cell(row, column);
    const QRect content = contentRect(cellRect(row, column));
    setHoveredAction(row, column, m_painter.actionAt(content, cell, m_model->column(column).align, pos));
}

void AccDataTable::pointerPressed(const QPoint &pos, bool inHeader, bool doubleClick)
{
    // The order of the tests decides what a press means: a column edge, a button, a check box, a
    // double tap, and the row last. The header knows only the edges.
    m_press = Press::none;
    const int handle = handleAt(pos.x());
    if (handle >= 0) {
        m_dragColumn = handle;
        m_dragLastX = pos.x();
        return;
    }
    if (inHeader)
        return;
    const int column = columnAtX(pos.x());
    const int row = column >= 0 ? rowAt(pos.y()) : -1;
    if (row < 0)
        return;
    const AccTableCell &cell = m_model->cell(row, column);
    const AccAlign align = m_model->column(column).align;
    const QRect content = contentRect(cellRect(row, column));
    m_pressRow = row;
    m_pressColumn = column;
    if (const int action = m_painter.actionAt(content, cell, align, pos); action >= 0) {
        const AccTableAction &pressed = cell.actions.at(action);
        // A disabled or busy button still takes the press, so it does not turn into a click on the
        // row.
        if (pressed.enabled && !pressed.busy) {
            m_press = Press::action;
            m_pressAction = action;
        }
        return;
    }
    if (cell.kind == AccCellKind::checkBox && m_painter.checkBoxRect(content, align).contains(pos)) {
        if (cell.enabled)
            m_press = Press::checkBox;
        return;
    }
    if (doubleClick && listensTo(&AccDataTable::rowDoubleTapped)) {
        m_tapTimer.stop();
        m_pendingTapRow = -1;
        // m_press stays none, so the release that follows does not count as a click too.
        Q_EMIT rowDoubleTapped(row);
        return;
    }
    // The page selects now: a key pressed before the tap is reported acts on
    // this row. (It may set new rows: the press stays on this row's place.)
    const QPointer<AccDataTable> self(this);
    Q_EMIT rowPressed(row);
    // The slot may have deleted the table or left it with fewer rows, and applyRows clears
    // m_press. The press is therefore noted after the signal; noted before, the tap would be lost.
    if (!self || row >= rowCount())
        return;
    m_pressRow = row;
    m_press = Press::row;
}

void AccDataTable::pointerMoved(const QPoint &pos, Qt::MouseButtons buttons, bool inHeader)
{
    if (m_dragColumn >= 0) {
        int movement = pos.x() - m_dragLastX;
        m_dragLastX = pos.x();
        // Right to left, a column grows when its edge is pulled to the left.
        if (layoutDirection() == Qt::RightToLeft)
            movement = -movement;
        if (movement == 0 || m_dragColumn >= columnCount())
            return;
        // The first real movement takes over the widths in use, so that the other columns stay
        // where they are. From then on, layoutColumns keeps the user's widths.
        if (!m_userWidths || m_storedWidths.size() != columnCount()) {
            m_storedWidths = m_widthsInUse;
            m_userWidths = true;
        }
        updateHandleLine();
        qreal &width = m_storedWidths[m_dragColumn];
        // A width of 120 moved by 15 becomes 135; moved by -40 with a least width of 100 it stops
        // at 100.
        width = accDraggedColumnWidth(width, movement, leastWidth(m_dragColumn));
        m_widthsInUse = m_storedWidths;
        applyPixelWidths();
        updateHandleLine();
        return;
    }
    Q_UNUSED(buttons);
    const int handle = handleAt(pos.x());
    setHoveredHandle(handle);
    // At a column edge or over the header no row is hovered, even though a row may lie under the
    // pointer.
    if (handle >= 0 || inHeader) {
        setHoveredRow(-1);
        setHoveredAction(-1, -1, -1);
        return;
    }
    updateHover(pos);
}

void AccDataTable::pointerReleased(const QPoint &pos, bool inHeader)
{
    if (m_dragColumn >= 0) {
        // The drag ends first, so pointerMoved takes its hovering branch and brings cursor and
        // hover up to date for the place of the release.
        m_dragColumn = -1;
        pointerMoved(pos, Qt::NoButton, inHeader);
        return;
    }
    // Taken and cleared before anything else, so an early return leaves no press behind for a
    // later release.
    const Press press = m_press;
    m_press = Press::none;
    if (press == Press::none || inHeader)
        return;
    const int column = columnAtX(pos.x());
    const int row = column >= 0 ? rowAt(pos.y()) : -1;
    // A click needs press and release on the same row. For the row itself the column may differ; a
    // button or check box must also match its own place.
    if (row != m_pressRow || row < 0)
        return;
    if (press == Press::row) {
        rowClicked(row);
        return;
    }
    if (column != m_pressColumn)
        return;
    // A copy, because slots of the signals below may replace the rows this cell comes from while
    // its key is still in use.
    const AccTableCell cell = m_model->cell(row, column);
    const AccAlign align = m_model->column(column).align;
    const QRect content = contentRect(cellRect(row, column));
    if (press == Press::action && m_painter.actionAt(content, cell, align, pos) == m_pressAction)
        Q_EMIT actionTriggered(row, cell.actions.at(m_pressAction).key);
    else if (press == Press::checkBox && m_painter.checkBoxRect(content, align).contains(pos))
        Q_EMIT checkToggled(row, column, !cell.checked);
}

void AccDataTable::rowClicked(int row)
{
    if (listensTo(&AccDataTable::rowDoubleTapped)) {
        // Wait whether a second click makes it a double tap.
        m_pendingTapRow = row;
        // A second press on the row within this time stops the timer in pointerPressed and reports
        // the double tap alone. The price is that a single tap is reported late.
        m_tapTimer.start(QApplication::doubleClickInterval());
    } else if (listensTo(&AccDataTable::rowTapped)) {
        Q_EMIT rowTapped(row);
    }
}

void AccDataTable::pointerLeft()
{
    // During a drag the pointer may leave the table; the column and its line are kept until the
    // button is released.
    if (m_dragColumn >= 0)
        return;
    setHoveredHandle(-1);
    setHoveredRow(-1);
    setHoveredAction(-1, -1, -1);
}

// Shows a tip for what is under the pointer: a button's own tip, or the full text of a cell or
// heading that was cut. The area handed to Qt is the cell or button, so the tip goes away when the
// pointer leaves it.
bool AccDataTable::showToolTip(const QPoint &pos, const QPoint &globalPos, bool inHeader)
{
    QString text;
    QRect area;
    const int column = columnAtX(pos.x());
    if (column >= 0 && inHeader) {
        area = QRect(columnX(column), 0, columnWidth(column), m_header->height());
        area = shownPart(area, column).value_or(area);
        const int padX = m_metrics.cellPaddingX();
        if (m_painter.isElided(AccTableCellPainter::key(-1, column), area.width() - 2 * padX))
            text = headerText(column);
    } else if (column >= 0) {
        const int row = rowAt(pos.y());
        if (row >= 0) {
            const AccTableCell &cell = m_model->cell(row, column);
            area = cellRect(row, column);
            const QRect content = contentRect(area);
            const AccAlign align = m_model->column(column).align;
            const quint64 key = AccTableCellPainter::key(row, column);
            if (const int action = m_painter.actionAt(content, cell, align, pos); action >= 0) {
                text = cell.actions.at(action).tooltip;
                area = m_painter.actionRect(content, cell, align, action);
            } else if (cell.kind == AccCellKind::text && m_painter.isElided(key, content.width())) {
                text = cell.text;
            } else if (cell.kind == AccCellKind::pill
                       && m_painter.isElided(key, content.width() - 2 * AccTableCellPainter::pillPaddingX)) {
                text = cell.text;
            }
        }
    }
    QWidget *owner = inHeader ? m_header->viewport() : viewport();
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(globalPos, tablePlainToolTip(text), owner, area);
    // Handled even without a text, so that the base class does not look for a tip of its own.
    return true;
}

bool AccDataTable::viewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::ToolTip: {
        auto *help = static_cast<QHelpEvent *>(event);
        return showToolTip(help->pos(), help->globalPos(), false);
    }
    case QEvent::Leave:
        // The base class still gets this event, unlike the tooltip request.
        pointerLeft();
        break;
    default:
        break;
    }
    return QTableView::viewportEvent(event);
}

bool AccDataTable::eventFilter(QObject *watched, QEvent *event)
{
    // Mouse events of the header are used up here, so QHeaderView does no resizing or clicking of
    // its own. Leave is passed on after the hover is cleared.
    if (watched != m_header->viewport())
        return QTableView::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton)
            pointerPressed(mouse->position().toPoint(), true, event->type() == QEvent::MouseButtonDblClick);
        return true;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        pointerMoved(mouse->position().toPoint(), mouse->buttons(), true);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton)
            pointerReleased(mouse->position().toPoint(), true);
        return true;
    }
    case QEvent::Leave:
        pointerLeft();
        return false;
    case QEvent::ToolTip: {
        auto *help = static_cast<QHelpEvent *>(event);
        return showToolTip(help->pos(), help->globalPos(), true);
    }
    default:
        return false;
    }
}

void AccDataTable::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        pointerPressed(event->position().toPoint(), false, false);
        // Read after pointerPressed, which decides whether the press was on a row. A press on a
        // button, check box or edge cannot become the first half of a double tap.
        m_firstPressRow = m_press == Press::row ? m_pressRow : -1;
        m_firstPressClock.start();
    }
    event->accept();
}

void AccDataTable::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // The first press must have landed on this row of this table, within
        // the double-click time; else this is the first press of its own.
        const QPoint pos = event->position().toPoint();
        const int column = columnAtX(pos.x());
        const int row = column >= 0 ? rowAt(pos.y()) : -1;
        const bool sameRow = row >= 0 && row == m_firstPressRow && m_firstPressClock.isValid()
                             && m_firstPressClock.elapsed() <= QApplication::doubleClickInterval();
        pointerPressed(pos, false, sameRow);
        // A finished double tap leaves nothing behind, so a third quick click starts anew.
        // Otherwise this press may be the first of a pair.
        m_firstPressRow = sameRow || m_press != Press::row ? -1 : m_pressRow;
        m_firstPressClock.start();
    }
    event->accept();
}

void AccDataTable::mouseMoveEvent(QMouseEvent *event)
{
    pointerMoved(event->position().toPoint(), event->buttons(), false);
    event->accept();
}

void AccDataTable::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        pointerReleased(event->position().toPoint(), false);
    event->accept();
}

// --- Keyboard ----------------------------------------------------------------------

void AccDataTable::keyPressEvent(QKeyEvent *event)
{
    const int rows = rowCount();
    // A held-down arrow keeps moving; a held-down Enter opens once.
    const int key = event->key();
    const bool arrow = key == Qt::Key_Down || key == Qt::Key_Up || key == Qt::Key_Left || key == Qt::Key_Right
                       || key == Qt::Key_PageDown || key == Qt::Key_PageUp;
    // An ignored key goes on to the parent widget, so a page's own shortcuts keep working while
    // the table is empty or its keyboard is off.
    if (!m_keyboard || rows == 0 || (event->isAutoRepeat() && !arrow)) {
        event->ignore();
        return;
    }
    const auto request = [this](int row) {
        // The same row again (held at the first or the last): the screen
        // reader hears it once the keyboard leaves a button.
        clearKeyboardAction(row == activeRow());
        // The table does not move the active row itself; the page may refuse or choose otherwise.
        Q_EMIT activeRowRequested(row);
        // Once the page has drawn its choice, the row it made active comes into view.
        QTimer::singleShot(0, this, [table = QPointer<AccDataTable>(this), row] {
            if (table && row < table->rowCount() && (table->activeRow() == row || table->selectionModel()->isRowSelected(row, {})))
                table->scrollToRow(row);
        });
    };
    const int active = activeRow();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    switch (key) {
    case Qt::Key_Down:
        // With no active row, Down starts at the first row and Up at the last. At either end the
        // same row is asked for again.
        request(std::clamp((active < 0 ? -1 : active) + 1, 0, rows - 1));
        break;
    case Qt::Key_Up:
        request(std::clamp((active < 0 ? rows : active) - 1, 0, rows - 1));
        break;
    case Qt::Key_Home:
    case Qt::Key_End:
        // Home and End with Shift or Alt are left to others; Ctrl and the keypad are accepted.
        if (event->modifiers() & ~(Qt::ControlModifier | Qt::KeypadModifier))
            return event->ignore();
        request(key == Qt::Key_Home ? 0 : rows - 1);
        break;
    case Qt::Key_PageDown:
        // With ten rows in sight, row 5 leads to row 15. Without an active row it is -1 + 10 = 9,
        // the last row of the first view.
        request(std::clamp((active < 0 ? -1 : active) + rowsInSight(), 0, rows - 1));
        break;
    case Qt::Key_PageUp:
        request(std::clamp((active < 0 ? rows : active) - rowsInSight(), 0, rows - 1));
        break;
    // Left and Right move along the active row's buttons in reading order, so in a right-to-left
    // page Left goes forward.
    case Qt::Key_Right:
    case Qt::Key_Left:
        // A row without buttons leaves the arrows to the table's neighbours.
        if (active < 0 || !moveKeyboardAction((key == Qt::Key_Right) != rtl ? 1 : -1))
            return event->ignore();
        break;
    case Qt::Key_Space:
        if (m_keyAction < 0)
            return event->ignore();
        pressAction(active, m_keyColumn, m_keyAction);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter presses the button the keyboard is on; without one it opens the row.
        if (m_keyAction >= 0)
            pressAction(active, m_keyColumn, m_keyAction);
        else if (active >= 0 && active < rows)
            Q_EMIT activeRowOpened(active);
        break;
    default:
        event->ignore();
        return;
    }
    event->accept();
}

// Moves the keyboard's button by one step along the active row. Gives false only when the row has
// no buttons; at the ends the key still counts as used. Needs an active row, which the caller
// checks.
bool AccDataTable::moveKeyboardAction(int step)
{
    const int row = activeRow();
    // The row's buttons in reading order: the columns in order, each cell's
    // buttons in its own order.
    QList<std::pair<int, int>> buttons;
    for (int column = 0; column < columnCount(); ++column) {
        const AccTableCell &cell = m_model->cell(row, column);
        if (cell.kind == AccCellKind::actions)
            for (int index = 0; index < cell.actions.size(); ++index)
                buttons.append({column, index});
    }
    if (buttons.isEmpty())
        return false;
    const qsizetype at = buttons.indexOf(std::pair{m_keyColumn, m_keyAction});
    // With two buttons, Right goes from the row to the first, then to the second, and stays there.
    // Left from the first gives -1, which returns to the row itself.
    const qsizetype next = at < 0 ? (step > 0 ? 0 : -1) : at + step;
    if (next < 0) {
        clearKeyboardAction(true);
        return true;
    }
    if (next >= buttons.size())
        return true;
    m_keyColumn = buttons.at(next).first;
    m_keyAction = buttons.at(next).second;
    updateRow(row);
    // The screen reader hears the button by its own name.
    if (accTellHeard() && hasFocus()) {
        if (QAccessibleInterface *button = accTableActionAccessible(this, row, m_keyColumn, m_keyAction)) {
            QAccessibleEvent focus(button, QAccessible::Focus);
            accTell(&focus);
        }
    }
    return true;
}

// Takes the keyboard off its button. `tell` announces the row to the screen reader again and is
// meant for when the active row stays the same.
void AccDataTable::clearKeyboardAction(bool tell)
{
    if (m_keyAction < 0)
        return;
    m_keyColumn = -1;
    m_keyAction = -1;
    const int row = activeRow();
    updateRow(row);
    if (tell && row >= 0 && accTellHeard() && hasFocus()) {
        QAccessibleEvent focus(this, QAccessible::Focus);
        focus.setChild(accTableAccessibleIndex(this, row, std::max(currentIndex().column(), 0)));
        accTell(&focus);
    }
}

int AccDataTable::rowsInSight() const
{
    // A table at its full height shows all rows in its own viewport, so the nearest scroll area
    // around it decides how many are really in sight.
    int height = viewport()->height();
    if (!m_scrollable) {
        for (QWidget *ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
            if (auto *area = qobject_cast<QScrollArea *>(ancestor); area && area->widget()
                && area->widget()->isAncestorOf(this)) {
                height = std::min(height, area->viewport()->height());
                break;
            }
        }
    }
    // At least 1, so the page keys move even when the view is lower than a row. A height of 430
    // with rows of 40 gives 10.
    return std::max(1, height / std::max(1, m_bodyRowHeight));
}

QRect AccDataTable::actionButtonRect(int row, int column, int index) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return {};
    const AccTableCell &cell = m_model->cell(row, column);
    if (cell.kind != AccCellKind::actions || index < 0 || index >= cell.actions.size())
        return {};
    // Built from the same shown part as painting and hit tests, so the rectangle matches the
    // button on screen.
    return m_painter.actionRect(contentRect(cellRect(row, column)), cell, m_model->column(column).align, index);
}

// Triggers a button without the pointer, under the same conditions as a mouse press: it must
// exist, be enabled and not be busy. Gives whether the signal was sent.
bool AccDataTable::pressAction(int row, int column, int index)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return false;
    const AccTableCell &cell = m_model->cell(row, column);
    if (cell.kind != AccCellKind::actions || index < 0 || index >= cell.actions.size())
        return false;
    const AccTableAction &action = cell.actions.at(index);
    if (!action.enabled || action.busy)
        return false;
    Q_EMIT actionTriggered(row, action.key);
    return true;
}

void AccDataTable::focusInEvent(QFocusEvent *event)
{
    // Not the item view's: it would move its own current cell.
    QAbstractScrollArea::focusInEvent(event);
    // The ring around the keyboard's button is drawn only with the focus, so its row is repainted
    // when the focus comes and when it goes.
    if (m_keyAction >= 0)
        updateRow(activeRow());
}

void AccDataTable::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    if (m_keyAction >= 0)
        updateRow(activeRow());
}
