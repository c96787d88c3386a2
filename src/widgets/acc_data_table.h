#pragma once

#include "widgets/acc_column_widths.h"
#include "widgets/acc_table_cell.h"
#include "widgets/acc_table_cell_painter.h"
#include "widgets/acc_table_column.h"
#include "widgets/acc_table_model.h"

#include <QColor>
#include <QElapsedTimer>
#include <QList>
#include <QSet>
#include <QTableView>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class AccBoxShadow;
class AccDataTableDelegate;
class AccDataTableHeader;
class QVariantAnimation;

// The one list table of the program: list pages, the line tables of the
// document forms, report tables, statements and picker dialogs.
//
//   auto *table = new AccDataTable(this);
//   table->setColumns(QList<AccTableColumn<AccUnit>>{
//       {.labelKey = QStringLiteral("common.rowNum"), .align = AccAlign::center, .width = 36, .minWidth = 32,
//        .resizable = false,
//        .cell = [](int i, const AccUnit &) { return accTextCell(QString::number(i + 1)).withWeight(700); }},
//       {.labelKey = QStringLiteral("units.colName"), .width = 160, .minWidth = 96,
//        .cell = [](int, const AccUnit &u) {
//            return accTextCell(AccLocalizedName::resolveModel(u, AccLocaleController::instance()->locale()));
//        }},
//       {.labelKey = QStringLiteral("common.actions"), .align = AccAlign::center, .width = 76, .minWidth = 68,
//        .resizable = false, .cell = [this](int, const AccUnit &u) { return actionsFor(u); }},
//   });
//   table->setEmptyText(accT(QStringLiteral("units.empty")));
//   table->setRows(units);                        // again whenever the rows or what cells show change
//   table->setSelectedRow(selectedIndex);         // selected and active; -1: none
//   connect(table, &AccDataTable::rowTapped, this, &UnitsPage::onRowTap);
//   connect(table, &AccDataTable::actionTriggered, this, &UnitsPage::onAction);   // (row, "edit")
//
// A form's line table tints single rows and lets the keyboard move its cursor:
//
//   lines->setCompact(true);
//   lines->setEmbedded(true);
//   lines->setRowDecoration<AccLine>([](int, const AccLine &line) {
//       return line.hasSurplus() ? QColor::fromRgba(0x1FDC2626) : QColor();
//   });
//   lines->setKeyboardNavigation(true);
//   connect(lines, &AccDataTable::activeRowRequested, this, [this](int row) {
//       selectLine(row);                          // the page keeps it (by id) and calls setSelectedRow()
//   });
//   connect(lines, &AccDataTable::activeRowOpened, this, &LinesForm::editLine);
//
// What the table does:
// - The rows and their cells live in the table's model (AccTableModelBase,
//   model()), which Qt's views, proxies and the accessibility of screen
//   readers read through its roles. Cells are descriptions (AccTableCell),
//   painted by one delegate: no widget per row or cell. Each column's `cell`
//   runs once for a row after setRows()/setColumns() and after a change of
//   language: at once for the rows a page shows first (every row of a table
//   that does not scroll itself), for the others when they come into view;
//   every text is laid out once per cell and width.
// - Selection and the active row live in the view's QItemSelectionModel
//   (selected rows; the current index's row is the active one). The page
//   keeps its choice by record id and sets the rows again after new rows.
// - A row's action buttons stay reachable: when the table scrolls sideways,
//   a last column of actions (any row's) stays in view at the end edge, its
//   room kept: the other columns scroll beside it and never under it, and a
//   cell cut there, or at the other edge, shows its text cut with "…"
//   (pinnedColumn(), cellRect()).
// - Column widths: shared out over the available width by the preferred
//   widths with the minimums kept (accColumnWidths), again on every resize,
//   until the user drags a column's handle (10 pixels wide on its trailing
//   edge, the whole table high; a red line shows while hovered). From then on
//   the widths stay as the user left them, until a setColumns() with another
//   number of columns. A column declared `fitContent` counts its header and
//   its widest cell as its minimum (measured again with new rows and after a
//   change of language), also against a drag, so it never cuts its text; one
//   that declares its `possibleCells` (a status) counts the widest of those
//   too. The rows made at once are measured at once; the others in short
//   slices from the event loop (measuring()), each widening a column whose
//   later rows need more room, never narrowing one.
//   When the columns need more room than there is, the table scrolls
//   sideways.
// - Rows are one height: header 34, body 32 (compact: 30 and 28; taller when
//   a cell that may take more lines holds a text too long for one line of
//   its column at the widths in use). Text that does not fit is cut with "…"
//   and shows whole as the cell's tooltip.
// - Row backgrounds: selected, else active, else hovered, else a stripe on
//   odd rows; a row the page decorates (setRowDecoration) shows its own colour
//   and red tints when selected, active or hovered instead.
// - Presses and taps, anywhere on a row except on an action button or a
//   check box (actionTriggered, checkToggled): rowPressed at once for the
//   press of a click, which is where a page selects (so that a key or button
//   pressed right after acts on the row shown selected); rowTapped and
//   rowDoubleTapped for what a click or a double click opens. When the page
//   listens to both tap signals, a single click's tap is reported once the
//   double-click interval has passed without a second click, and a double
//   click only as a double tap (its second press is no rowPressed: the page
//   selects the row it opens). A double click counts only when both presses
//   landed on the same row of this table.
// - Keyboard (setKeyboardNavigation): Down and Up ask for the next or previous
//   row (activeRowRequested; from no row, the first or the last; held within
//   the rows; a held-down arrow keeps moving), Home and End for the first and
//   the last, PageDown and PageUp for the row a page of rows further (the
//   rows in sight of the table or of the scroll area around it), Enter opens
//   the active row (activeRowOpened; a held-down Enter opens once). Right and
//   Left (forward and back in reading order) go through the active row's
//   action buttons, the one the keyboard is on drawn with a focus ring; Enter
//   or Space presses it (actionTriggered); Up, Down, or back past the first
//   action return to the row. In a row without buttons Right and Left pass
//   on, as other keys do. The page decides: it sets the active (or selected)
//   row, and the table then brings that row into view, through every scroll
//   area around it. A table that only shows (a report's) may move its active
//   row itself (setReadingCursor).
// - A screen reader reads the table as a table of cells; an actions cell
//   holds its buttons, each named by its tooltip. The screen reader hears the
//   button the keyboard moves to, and the row's cell when it comes back.
// - A form may lay an input over a cell (setIndexWidget on the cell of
//   model()->index(row, column), again after each setRows()); it follows its
//   column as widths change.
// - The table does not sort, load, page or filter; its model holds no data
//   beyond its copy of the rows.
class AccDataTable : public QTableView
{
    Q_OBJECT

public:
    explicit AccDataTable(QWidget *parent = nullptr);
    ~AccDataTable() override;

    // The columns, in display order. Another number of columns than before
    // resets the widths to the columns' own; the same number keeps widths the
    // user dragged. Rows and columns must be of the same type T (a cell of
    // other rows stays empty).
    template <typename T>
    void setColumns(const QList<AccTableColumn<T>> &columns);
    // The rows, in display order; a row is reported by its index in this list.
    // Keeps the widths, the scroll position and the selection marks.
    template <typename T>
    void setRows(const QList<T> &rows);
    // The next rows are another page of the same list: the columns that fit
    // their content keep at least the width they have now, so the table does
    // not change shape from page to page.
    void keepContentWidths() { m_keepContentWidths = true; }
    // A background of the page's own for single rows (an invalid QColor: none).
    template <typename T>
    void setRowDecoration(std::function<QColor(int index, const T &row)> decoration);
    void clearRowDecoration();

    int rowCount() const { return m_model->rowCount(); }
    int columnCount() const { return m_model->columnCount(); }
    // The row at `index` (rows of type T only; nullptr otherwise).
    template <typename T>
    const T *rowData(int index) const;
    // The cell as the column last described it (an empty cell outside the table).
    AccTableCell cellAt(int row, int column) const;
    QString headerText(int column) const;

    // Shown instead of the table when there are no rows.
    void setEmptyText(const QString &text);
    QString emptyText() const { return m_emptyText; }
    // Smaller paddings and a smaller header font.
    void setCompact(bool compact);
    bool isCompact() const { return m_metrics.compact; }
    // Scrolls its rows itself (else it is as high as its rows and the page
    // scrolls it). Switching scrolling on starts at the top.
    void setScrollable(bool scrollable);
    bool isScrollable() const { return m_scrollable; }
    // Whether rows are still being measured for the widths of the columns
    // that fit their content (they may still widen).
    bool measuring() const { return m_measureTimer.isActive(); }
    // A click waits out the double-click interval before it is reported as
    // a tap (only while someone listens to double taps).
    bool tapPending() const { return m_tapTimer.isActive(); }
    // Drawn without its card (inside another card or panel).
    void setEmbedded(bool embedded);
    bool isEmbedded() const { return m_embedded; }

    // Rows drawn as selected, and the active row (the keyboard cursor or the
    // last chosen row; -1: none). setSelectedRow() makes one row both.
    void setSelectedRows(const QSet<int> &rows);
    void setActiveRow(int row);
    void setSelectedRow(int row);
    QSet<int> selectedRows() const;
    int activeRow() const;
    int hoveredRow() const { return m_hoveredRow; }

    // Up, Down and Enter move and open the active row (see above); the table
    // then takes the keyboard focus when clicked.
    void setKeyboardNavigation(bool enabled);
    bool hasKeyboardNavigation() const { return m_keyboard; }
    // Keyboard navigation in a table whose rows only show: the table takes
    // the row asked for as its active row itself (a reading cursor).
    void setReadingCursor();
    // The action button of the active row the keyboard is on: its column and
    // its index in that cell's actions (-1, -1: none, the row itself).
    int keyboardActionColumn() const { return m_keyColumn; }
    int keyboardAction() const { return m_keyAction; }
    // Presses action `index` of the cell at `row`, `column` as a click on it
    // would (actionTriggered); false when there is no such action or it is
    // disabled or busy.
    bool pressAction(int row, int column, int index);
    // Where button `index` of the actions cell at `row`, `column` is shown
    // (viewport; empty without such a button).
    QRect actionButtonRect(int row, int column, int index) const;
    // Scrolls the table, or the scroll area around it, so row `row` is fully
    // in view (moving as little as needed).
    void scrollToRow(int row);

    // The widths in use, the available width they were made for, and whether
    // the user set them by dragging.
    QList<qreal> columnWidths() const { return m_widthsInUse; }
    qreal availableWidth() const { return m_available; }
    bool widthsSetByUser() const { return m_userWidths; }
    int headerHeight() const { return m_metrics.headerHeight(); }
    int bodyRowHeight() const { return m_bodyRowHeight; }
    // The x (viewport) of column `column`'s trailing edge, where its resize
    // handle is centred.
    int trailingEdge(int column) const;
    // The column of action buttons that stays in view at the end edge while
    // the table scrolls sideways, or -1: the last column when any row's cell
    // there holds actions, while its own place is out of view. Its width is
    // kept for it: the other columns scroll beside it, never under it.
    int pinnedColumn() const;
    // Where the cell of `row` and `column` is shown (viewport), a pinned
    // column's too: a cell partly out of view, at the viewport's edge or
    // beside the pinned column, is its shown part (where its content is laid
    // out, its text cut with "…"); one wholly hidden, where it would be.
    QRect cellRect(int row, int column) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // The press of a click on a row (not the second press of a double click).
    void rowPressed(int row);
    void rowTapped(int row);
    void rowDoubleTapped(int row);
    // An action button of an actions cell was clicked (its key).
    void actionTriggered(int row, const QString &action);
    // A check box was clicked: `checked` is the state the user asks for.
    void checkToggled(int row, int column, bool checked);
    // The pointer moved onto another row (-1: off the rows).
    void hoveredRowChanged(int row);
    // Keyboard navigation: the row Down or Up asks for, and Enter on the active row.
    void activeRowRequested(int row);
    void activeRowOpened(int row);

protected:
    bool event(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    friend class AccDataTableDelegate;
    friend class AccDataTableHeader;

    // Replaces rows or columns (`change`, a model reset), keeping the scroll
    // position and the selection marks of rows that are still there.
    void resetModel(const std::function<void()> &change);
    void applyColumns(QList<AccTableModelBase::Column> columns);
    void applyRows(std::shared_ptr<const AccTableRowsBase> rows);
    void applyDecoration(AccTableModelBase::Decoration decoration);
    // Has the model make the cells the table needs at once (the rows shown
    // first) and measures the columns that fit their content.
    void prepareCells();
    void relabel();
    void updateRowHeights();

    // Widths: recomputed for the viewport's width unless the user set them.
    // A column's least width: its minimum, and for a column that fits its
    // content also what its header and its widest cell need.
    qreal leastWidth(int column) const;
    // Measures the header and the made rows now, and starts measuring the
    // rest (measureMore()), instead of a measuring under way.
    void measureContent();
    // Measures further rows for a few milliseconds, widens the columns that
    // need it and goes on from the event loop until every row is measured.
    void measureMore();
    void layoutColumns();
    void applyPixelWidths();
    void updateFrame();
    void updateScrollBars();

    // Painting (delegate and header).
    // `pinnedPlace`: the cell of the pinned column drawn at the end edge.
    void paintBodyCell(QPainter *painter, const QRect &rect, int row, int column, bool selected,
                       bool pinnedPlace = false);
    void paintHeaderBand(QPainter *painter);
    void paintHeaderSection(QPainter *painter, const QRect &section, int column);
    void paintEmptyState(QPainter *painter);
    void paintHandleLine(QPainter *painter, int height);
    void paintPinnedColumn(QPainter *painter, int column);
    void paintPinnedEdge(QPainter *painter, int x, int width, int height);
    // The pinned column's x, a column's shown x, and the column shown at x
    // (viewport), the pinned one over the others.
    int pinnedX(int column) const;
    // The viewport's x span (first and last pixel) of the columns that
    // scroll: all of it less the pinned column's place.
    std::pair<int, int> scrollingSpan() const;
    // The part of `rect` (a cell or heading of `column`, viewport x) inside
    // that span; none when it is wholly out of it. A pinned column's is whole.
    std::optional<QRect> shownPart(const QRect &rect, int column) const;
    // Whether any row's last cell holds actions (the column pins).
    void updateActionsColumn();
    int columnX(int column) const;
    int columnAtX(int x) const;
    // Fills `rect` of the child at `origin` (viewport, header), inside the
    // card's rounded corners when the table has its card.
    void fillInCard(QPainter *painter, const QRect &rect, const QColor &color, const QPoint &origin) const;
    QRect contentRect(const QRect &cell) const;
    int gridLineX(int column) const;
    int emptyStateHeight(int width) const;
    // Cells made while painting may ask for taller rows or a turning spinner.
    void followMadeCells();

    // Pointer: handles, rows, actions and check boxes under a viewport point.
    int handleAt(int x) const;
    void setHoveredHandle(int column);
    void setHoveredRow(int row);
    void setHoveredAction(int row, int column, int action);
    void updateHover(const QPoint &pos);
    void pointerPressed(const QPoint &pos, bool inHeader, bool doubleClick);
    void pointerMoved(const QPoint &pos, Qt::MouseButtons buttons, bool inHeader);
    void pointerReleased(const QPoint &pos, bool inHeader);
    void rowClicked(int row);
    void pointerLeft();
    bool showToolTip(const QPoint &pos, const QPoint &globalPos, bool inHeader);
    bool listensTo(void (AccDataTable::*signal)(int)) const;
    void updateRow(int row);
    // Moves the keyboard to the next (`step` 1) or previous (-1) action
    // button of the active row, in reading order; before the first, back to
    // the row. False: the row has no buttons.
    bool moveKeyboardAction(int step);
    // Back to the row; `tell`: a screen reader hears the row's cell.
    void clearKeyboardAction(bool tell = false);
    // The rows a page of rows holds: those in sight of the table, or of the
    // nearest scroll area around it.
    int rowsInSight() const;
    void updateHandleLine();
    void updateBusyTimer();

    AccTableMetrics m_metrics;
    mutable AccTableCellPainter m_painter; // keeps text layouts
    QString m_emptyText;
    bool m_scrollable = false;
    bool m_embedded = false;
    bool m_keyboard = false;

    int m_hoveredRow = -1;
    int m_hoverActionRow = -1;
    int m_hoverActionColumn = -1;
    int m_hoverAction = -1;
    // The keyboard's action button in the active row (keyboardAction()).
    int m_keyColumn = -1;
    int m_keyAction = -1;

    // Widths.
    QList<qreal> m_storedWidths;
    QList<qreal> m_widthsInUse;
    QList<qreal> m_contentWidths; // per column: what its header and cells need (0: not measured)
    bool m_keepContentWidths = false;
    int m_measuredRows = 0; // rows [0, m_measuredRows) count in m_contentWidths
    QTimer m_measureTimer;
    bool m_userWidths = false;
    qreal m_available = 0;
    int m_bodyRowHeight = 32;
    bool m_scrollsSideways = false;
    bool m_actionsColumn = false;

    // Resize handles.
    int m_hoveredHandle = -1;
    int m_lineColumn = -1;    // the handle whose red line shows (also while fading out)
    qreal m_lineOpacity = 0;
    QVariantAnimation *m_lineFade = nullptr;
    int m_dragColumn = -1;
    int m_dragLastX = 0;

    // Taps.
    enum class Press { none, row, action, checkBox };
    Press m_press = Press::none;
    int m_pressRow = -1;
    int m_pressColumn = -1;
    int m_pressAction = -1;
    int m_pendingTapRow = -1;
    QTimer m_tapTimer;
    // The row the last press on the table's rows landed on, and when.
    int m_firstPressRow = -1;
    QElapsedTimer m_firstPressClock;

    QTimer m_busyTimer;
    int m_spinnerStep = 0;

    AccTableModelBase *m_model = nullptr;
    AccDataTableHeader *m_header = nullptr;
    std::unique_ptr<AccBoxShadow> m_shadow;
};

template <typename T>
void AccDataTable::setColumns(const QList<AccTableColumn<T>> &columns)
{
    applyColumns(accTableColumnList(columns));
}

template <typename T>
void AccDataTable::setRows(const QList<T> &rows)
{
    applyRows(std::make_shared<const AccTableRows<T>>(rows));
}

template <typename T>
void AccDataTable::setRowDecoration(std::function<QColor(int index, const T &row)> decoration)
{
    applyDecoration(accTableDecoration(std::move(decoration)));
}

template <typename T>
const T *AccDataTable::rowData(int index) const
{
    return accTableRow<T>(m_model->rows(), index);
}
