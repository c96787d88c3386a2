/*
 * Presents an AccDataTable to assistive tools as a tree, with the table at the root, headers and
 * cells below it, and the buttons of actions cells below those. Qt enters through the factory;
 * from there each level makes a child when it is first asked for, registers it with QAccessible
 * and keeps its id for later requests. A child holds the table and a position, and reads its text,
 * geometry and state from the live table when queried. The kept ids must be dropped when rows or
 * columns change, because a position then means another cell.
 */
#include "widgets/acc_data_table_accessible.h"

#include "widgets/acc_data_table.h"
#include "widgets/acc_table_cell.h"

#include <QAbstractItemModel>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QList>
#include <QModelIndex>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace {

// The children of a table: the corner and the header row first, then one row
// of children per table row, each led by its row header (the item views send
// focus and selection events with these numbers).
enum class Part { corner, columnHeader, rowHeader, cell };

// The name a button of an actions cell reads by: its tooltip, else its
// label, else its key.
QString actionName(const AccTableAction &action)
{
    if (!action.tooltip.isEmpty())
        return action.tooltip;
    return action.label.isEmpty() ? action.key : action.label;
}

// One button of an actions cell, a child of its cell: named by its own name,
// focused while the keyboard is on it, pressed as a click would.
class AccTableActionAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    AccTableActionAccessible(AccDataTable *table, int row, int column, int index)
        : m_table(table), m_row(row), m_column(column), m_index(index)
    {
    }

    // The object can outlast its button: if a cell had three buttons and now has two, the one with
    // index 2 fails 2 < 2 and turns invalid, though it stays registered until its cell is deleted.
    bool isValid() const override { return m_table && m_index >= 0 && m_index < actions().size(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_table ? m_table->window()->windowHandle() : nullptr; }

    QAccessibleInterface *parent() const override
    {
        // The cell is looked up through the table on each call, so no pointer to it has to be kept
        // valid. A destroyed table or a position out of range gives null.
        QAccessibleInterface *table = QAccessible::queryAccessibleInterface(m_table.data());
        QAccessibleTableInterface *grid = table ? table->tableInterface() : nullptr;
        return grid ? grid->cellAt(m_row, m_column) : nullptr;
    }

    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString &) override {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind != QAccessible::Name || !isValid())
            return {};
        return actionName(actions().at(m_index));
    }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect button = m_table->actionButtonRect(m_row, m_column, m_index);
        // The button's rectangle is relative to the viewport, while accessibility clients expect
        // screen coordinates, so its corner is mapped and its size kept.
        return QRect(m_table->viewport()->mapToGlobal(button.topLeft()), button.size());
    }

    QAccessible::Role role() const override { return QAccessible::Button; }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        const AccTableAction &action = actions().at(m_index);
        state.disabled = !action.enabled;
        state.busy = action.busy;
        state.focusable = m_table->focusPolicy() != Qt::NoFocus;
        // The cell claims the focus only while keyboardAction() is negative, and a button only
        // when it equals its index, so the two do not both report it.
        state.focused = m_table->hasFocus() && m_row == m_table->activeRow()
                        && m_column == m_table->keyboardActionColumn() && m_index == m_table->keyboardAction();
        const QRect shown(m_table->viewport()->mapToGlobal(QPoint(0, 0)), m_table->viewport()->size());
        state.invisible = !shown.intersects(rect());
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The caller casts the void pointer straight to the interface type, so it must already
        // point at that base; with several bases, a plain `this` could be a different address.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    QStringList actionNames() const override
    {
        if (!isValid() || !actions().at(m_index).enabled || actions().at(m_index).busy)
            return {};
        return {pressAction()};
    }

    QString localizedActionName(const QString &action) const override
    {
        return QAccessibleActionInterface::localizedActionName(action);
    }
    QString localizedActionDescription(const QString &action) const override
    {
        return QAccessibleActionInterface::localizedActionDescription(action);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

    void doAction(const QString &action) override
    {
        // The two pressAction() calls differ: the first is Qt's static name for the standard press
        // action, the second the table's method that carries it out.
        if (action == pressAction() && isValid())
            m_table->pressAction(m_row, m_column, m_index);
    }

private:
    QList<AccTableAction> actions() const
    {
        if (!m_table)
            return {};
        // Fetched anew on each call, so a changed label, tooltip or busy flag needs no update
        // here. A cell that is no longer of the actions kind gives an empty list, which makes
        // isValid() false.
        const AccTableCell cell = m_table->cellAt(m_row, m_column);
        return cell.kind == AccCellKind::actions ? cell.actions : QList<AccTableAction>{};
    }

    QPointer<AccDataTable> m_table;
    int m_row;
    int m_column;
    int m_index;
};

// One child of the table at a fixed position, whose Part decides what it answers. A header carries
// -1 for the coordinate it lacks: the header of column 2 has row -1 and column 2.
class AccTableCellAccessible : public QAccessibleInterface,
                               public QAccessibleTableCellInterface,
                               public QAccessibleActionInterface
{
public:
    AccTableCellAccessible(AccDataTable *table, Part part, int row, int column)
        : m_table(table), m_part(part), m_row(row), m_column(column)
    {
    }

    ~AccTableCellAccessible() override
    {
        // Registering handed the buttons to QAccessible, so they are deleted by id, which also
        // takes them out of its registry; a plain delete would leave a dead pointer there.
        for (const QAccessible::Id id : std::as_const(m_buttons))
            QAccessible::deleteAccessibleInterface(id);
    }

    bool isValid() const override
    {
        if (!m_table)
            return false;
        // Each part tests just the coordinates it uses. Testing both for a header would make it
        // invalid, since its other coordinate is -1.
        const bool rowIn = m_row >= 0 && m_row < m_table->rowCount();
        const bool columnIn = m_column >= 0 && m_column < m_table->columnCount();
        switch (m_part) {
        case Part::corner:
            return true;
        case Part::columnHeader:
            return columnIn;
        case Part::rowHeader:
            return rowIn;
        case Part::cell:
            return rowIn && columnIn;
        }
        return false;
    }

    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_table ? m_table->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_table.data()); }
    // An actions cell holds its buttons.
    int childCount() const override { return int(buttons().size()); }

    QAccessibleInterface *child(int index) const override
    {
        // The range is checked against the current buttons before the cache is read, so an
        // interface left over from a longer list is not handed out.
        if (index < 0 || index >= childCount())
            return nullptr;
        if (const auto known = m_buttons.constFind(index); known != m_buttons.constEnd())
            return QAccessible::accessibleInterface(*known);
        auto *made = new AccTableActionAccessible(m_table, m_row, m_column, index);
        m_buttons.insert(index, QAccessible::registerAccessibleInterface(made));
        return made;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // Searches only the interfaces already made by child(); a pointer that is not among them
        // gives -1.
        for (auto known = m_buttons.cbegin(); known != m_buttons.cend(); ++known)
            if (QAccessible::accessibleInterface(known.value()) == child)
                return known.key();
        return -1;
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        for (int index = 0; index < childCount(); ++index)
            if (QAccessibleInterface *button = child(index); button->rect().contains(x, y))
                return button;
        return nullptr;
    }

    void setText(QAccessible::Text, const QString &) override {}

    QString text(QAccessible::Text kind) const override
    {
        if (!isValid())
            return {};
        const QAbstractItemModel *model = m_table->model();
        if (kind == QAccessible::Name) {
            // Names come from the model under Qt::AccessibleTextRole, so the model has to answer
            // that role for its headers as well as its cells; without an answer the name is empty.
            switch (m_part) {
            case Part::corner:
                return {};
            case Part::columnHeader:
                return model->headerData(m_column, Qt::Horizontal, Qt::AccessibleTextRole).toString();
            case Part::rowHeader:
                return model->headerData(m_row, Qt::Vertical, Qt::AccessibleTextRole).toString();
            case Part::cell:
                return model->index(m_row, m_column).data(Qt::AccessibleTextRole).toString();
            }
        }
        return {};
    }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        // The corner and the row headers report no place on screen, and state() marks them
        // invisible to match.
        switch (m_part) {
        case Part::corner:
        case Part::rowHeader:
            return {};
        case Part::columnHeader: {
            const QHeaderView *header = m_table->horizontalHeader();
            // sectionViewportPosition() already takes off the scroll offset: a section that starts
            // at 300 in a header scrolled by 120 gives 180.
            const QRect section(header->sectionViewportPosition(m_column), 0, header->sectionSize(m_column),
                                header->height());
            return QRect(header->viewport()->mapToGlobal(section.topLeft()), section.size());
        }
        case Part::cell: {
            const QRect cell = m_table->cellRect(m_row, m_column);
            return QRect(m_table->viewport()->mapToGlobal(cell.topLeft()), cell.size());
        }
        }
        return {};
    }

    QAccessible::Role role() const override
    {
        switch (m_part) {
        case Part::corner:
            return QAccessible::Pane;
        case Part::columnHeader:
            return QAccessible::ColumnHeader;
        case Part::rowHeader:
            return QAccessible::RowHeader;
        case Part::cell:
            break;
        }
        return QAccessible::Cell;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        if (m_part != Part::cell) {
            state.invisible = m_part != Part::columnHeader || m_table->horizontalHeader()->isHidden();
            return state;
        }
        // Both rectangles are in screen coordinates, so a cell scrolled fully out of the viewport
        // does not intersect it and is marked invisible.
        const QRect shown(m_table->viewport()->mapToGlobal(QPoint(0, 0)), m_table->viewport()->size());
        state.invisible = !shown.intersects(rect());
        state.selectable = true;
        state.selected = isSelected();
        state.focusable = m_table->focusPolicy() != Qt::NoFocus;
        // While the keyboard is on a button, the button has the focus.
        state.focused = m_table->hasFocus() && m_table->keyboardAction() < 0 && m_row == m_table->activeRow()
                        && m_column == m_table->currentIndex().column();
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // Headers and the corner offer neither interface, so a client does not take them for data
        // cells or look for actions on them.
        if (type == QAccessible::TableCellInterface && m_part == Part::cell)
            return static_cast<QAccessibleTableCellInterface *>(this);
        if (type == QAccessible::ActionInterface && m_part == Part::cell)
            return static_cast<QAccessibleActionInterface *>(this);
        return nullptr;
    }

    bool isSelected() const override
    {
        // isValid() goes first because it also covers a destroyed table. Selection is asked for
        // the whole row, so the cells of one row answer alike.
        return isValid() && m_table->selectionModel()->isRowSelected(m_row, {});
    }

    QList<QAccessibleInterface *> columnHeaderCells() const override
    {
        QAccessibleInterface *table = parent();
        // Row -1 means the header row in the child numbering. When the table is gone parent() is
        // null, and the index is then not computed, as that would read the table.
        QAccessibleInterface *header = table ? table->child(accTableAccessibleIndex(m_table, -1, m_column)) : nullptr;
        return header ? QList<QAccessibleInterface *>{header} : QList<QAccessibleInterface *>{};
    }

    QList<QAccessibleInterface *> rowHeaderCells() const override
    {
        QAccessibleInterface *table = parent();
        // Column -1 means the row header, the first child of its row: with 3 columns, row 2 gives
        // (2 + 1) * 4 - 1 + 1 = 12.
        QAccessibleInterface *header = table ? table->child(accTableAccessibleIndex(m_table, m_row, -1)) : nullptr;
        return header ? QList<QAccessibleInterface *>{header} : QList<QAccessibleInterface *>{};
    }

    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return parent(); }

    // The cell's buttons that a press would act on, by their tooltips.
    QStringList actionNames() const override
    {
        QStringList names;
        for (const AccTableAction &action : buttons())
            if (action.enabled && !action.busy)
                names << actionName(action);
        return names;
    }

    QString localizedActionName(const QString &action) const override { return action; }
    QString localizedActionDescription(const QString &action) const override { return action; }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

    void doAction(const QString &action) override
    {
        // Turns a name from actionNames() back into a button position; both use actionName(), so
        // they must keep using the same rule. For an invalid cell the list is empty and m_table is
        // not touched.
        const QList<AccTableAction> actions = buttons();
        for (int index = 0; index < actions.size(); ++index) {
            if (actionName(actions.at(index)) == action) {
                m_table->pressAction(m_row, m_column, index);
                return;
            }
        }
    }

private:
    QList<AccTableAction> buttons() const
    {
        if (!isValid() || m_part != Part::cell)
            return {};
        const AccTableCell cell = m_table->cellAt(m_row, m_column);
        return cell.kind == AccCellKind::actions ? cell.actions : QList<AccTableAction>{};
    }

    QPointer<AccDataTable> m_table;
    Part m_part;
    int m_row;
    int m_column;
    // Button index to registered id. It is mutable because child() is const but fills it on first
    // request.
    mutable QHash<int, QAccessible::Id> m_buttons;
};

// Takes its general widget behaviour from QAccessibleWidget but replaces the child functions, so
// that clients find cells below the table instead of its child widgets.
class AccTableAccessible : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    explicit AccTableAccessible(AccDataTable *table) : QAccessibleWidget(table, QAccessible::Table) {}
    ~AccTableAccessible() override { forgetCells(); }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // The headers add one row and one column: 3 rows of 4 columns give 4 * 5 = 20 children. A
    // table without rows still has its header row.
    int childCount() const override { return (rows() + 1) * (columns() + 1); }

    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        if (const auto known = m_cells.constFind(index); known != m_cells.constEnd())
            return QAccessible::accessibleInterface(*known);
        // Undoes accTableAccessibleIndex(). With 3 columns the width is 4, so index 6 gives row 6
        // / 4 - 1 = 0 and column 6 % 4 - 1 = 1, a cell; index 3 gives row -1 and column 2, a
        // column header; index 4 gives row 0 and column -1, a row header.
        const int width = columns() + 1;
        const int row = index / width - 1;
        const int column = index % width - 1;
        const Part part = row < 0 ? (column < 0 ? Part::corner : Part::columnHeader)
                          : column < 0 ? Part::rowHeader
                                       : Part::cell;
        auto *made = new AccTableCellAccessible(grid(), part, row, column);
        m_cells.insert(index, QAccessible::registerAccessibleInterface(made));
        return made;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (auto known = m_cells.cbegin(); known != m_cells.cend(); ++known)
            if (QAccessible::accessibleInterface(known.value()) == child)
                return known.key();
        return -1;
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        // The point arrives in screen coordinates, while indexAt() works in those of the viewport.
        // A point over no item gives null.
        const QPoint at = grid()->viewport()->mapFromGlobal(QPoint(x, y));
        const QModelIndex index = grid()->indexAt(at);
        return index.isValid() ? cellAt(index.row(), index.column()) : nullptr;
    }

    QAccessibleInterface *focusChild() const override
    {
        const int row = grid()->activeRow();
        if (!grid()->hasFocus() || row < 0)
            return nullptr;
        if (grid()->keyboardAction() >= 0)
            return accTableActionAccessible(grid(), row, grid()->keyboardActionColumn(), grid()->keyboardAction());
        // An invalid current index has column -1, which std::max() turns into 0, so the first cell
        // of the active row is given.
        return cellAt(row, std::max(grid()->currentIndex().column(), 0));
    }

    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }

    QAccessibleInterface *cellAt(int row, int column) const override
    {
        // Without this test a column past the end would run into the next row: with 3 columns, row
        // 0 and column 3 make index 8, which is the header of row 1.
        if (row < 0 || row >= rows() || column < 0 || column >= columns())
            return nullptr;
        return child(accTableAccessibleIndex(grid(), row, column));
    }

    // Selected rows count in full, so 2 rows in a table of 5 columns make 10 cells, as many as
    // selectedCells() lists.
    int selectedCellCount() const override { return selectedRowCount() * columns(); }

    QList<QAccessibleInterface *> selectedCells() const override
    {
        QList<QAccessibleInterface *> cells;
        for (const int row : selectedRows())
            for (int column = 0; column < columns(); ++column)
                cells << cellAt(row, column);
        return cells;
    }

    QString columnDescription(int column) const override
    {
        return grid()->model()->headerData(column, Qt::Horizontal, Qt::AccessibleTextRole).toString();
    }

    QString rowDescription(int row) const override
    {
        return grid()->model()->headerData(row, Qt::Vertical, Qt::AccessibleTextRole).toString();
    }

    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return int(grid()->selectedRows().size()); }
    int columnCount() const override { return columns(); }
    int rowCount() const override { return rows(); }
    QList<int> selectedColumns() const override { return {}; }

    QList<int> selectedRows() const override
    {
        // The set has no order of its own, so the rows are sorted; selectedCells() relies on this
        // to list its cells from top to bottom.
        const QSet<int> rows = grid()->selectedRows();
        QList<int> sorted(rows.cbegin(), rows.cend());
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    }

    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override { return grid()->selectionModel()->isRowSelected(row, {}); }
    // The page decides which rows are selected.
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }

    // Rows or columns changed: the cells are made again as they are asked for.
    void modelChange(QAccessibleTableModelChangeEvent *) override { forgetCells(); }

private:
    // The cast holds because the constructor accepts nothing but an AccDataTable.
    AccDataTable *grid() const { return static_cast<AccDataTable *>(widget()); }
    int rows() const { return grid()->rowCount(); }
    int columns() const { return grid()->columnCount(); }

    void forgetCells()
    {
        // The map is emptied before the deletions start, so a lookup made meanwhile finds no id of
        // a deleted interface. Each cell deletes its own buttons in turn.
        const QHash<int, QAccessible::Id> cells = std::exchange(m_cells, {});
        for (const QAccessible::Id id : cells)
            QAccessible::deleteAccessibleInterface(id);
    }

    // Child index to registered id. The meaning of an index depends on the column count: index 6
    // is row 0, column 1 with 3 columns, but row 0, column 0 with 4, so entries must not survive a
    // change of columns.
    mutable QHash<int, QAccessible::Id> m_cells;
};

QAccessibleInterface *tableFactory(const QString &className, QObject *object)
{
    // Qt tries the class names along an object's inheritance chain, so a subclass of AccDataTable
    // gets here under this name too. Null leaves the object to other factories.
    if (className != QLatin1String("AccDataTable"))
        return nullptr;
    auto *table = qobject_cast<AccDataTable *>(object);
    return table ? new AccTableAccessible(table) : nullptr;
}

} // namespace

void accInstallTableAccessibility()
{
    // A static local is initialised once, so further calls do not install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(tableFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

int accTableAccessibleIndex(const AccDataTable *table, int row, int column)
{
    // The + 1 offsets make room for the headers at -1. With 3 columns, row 1 and column 2 give 2 *
    // 4 + 2 + 1 = 11. AccTableAccessible::child() reverses this sum, so the two must change
    // together.
    return (row + 1) * (table->columnCount() + 1) + column + 1;
}

QAccessibleInterface *accTableActionAccessible(AccDataTable *table, int row, int column, int index)
{
    // Goes down the same path a client would, so it returns the cached button or makes and
    // registers it. A null at one step passes through to the result.
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(table);
    QAccessibleTableInterface *grid = face ? face->tableInterface() : nullptr;
    QAccessibleInterface *cell = grid ? grid->cellAt(row, column) : nullptr;
    return cell ? cell->child(index) : nullptr;
}
