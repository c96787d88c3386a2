#pragma once

#include "widgets/acc_table_cell.h"
#include "widgets/acc_table_column.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QMetaType>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

// The rows an AccTableModel holds, whatever their type (the model keeps a
// shared copy; QList copies are cheap).
struct AccTableRowsBase
{
    virtual ~AccTableRowsBase() = default;
    virtual int count() const = 0;
};

template <typename T>
struct AccTableRows : AccTableRowsBase
{
    explicit AccTableRows(QList<T> rows) : list(std::move(rows)) {}
    int count() const override { return int(list.size()); }
    QList<T> list;
};

// What the model tells beyond Qt's own roles (Qt::DisplayRole and
// Qt::AccessibleTextRole: the cell's text; Qt::ForegroundRole: its tone;
// Qt::BackgroundRole: a pill's fill; Qt::TextAlignmentRole: the column's
// alignment; Qt::CheckStateRole: a check box; Qt::ToolTipRole: the text).
enum AccTableRole : int {
    // The whole description, an AccTableCell.
    AccTableCellRole = Qt::UserRole + 1,
    // The cell's kind (AccCellKind as an int).
    AccTableKindRole,
    // A pill cell's text (empty for other kinds).
    AccTableChipRole,
    // The keys of an actions cell's buttons (a QStringList).
    AccTableActionsRole,
    // The page's own background of the row (a QColor, invalid: none).
    AccTableDecorationRole,
};

Q_DECLARE_METATYPE(AccTableCell)

// The rows of a list table and the cells its columns make of them, as Qt's
// item views read them. The model owns the rows and the cells: a row's cells
// are made once by the columns' `cell` functions, the first time anything
// asks for one of them (painting, a role, cellAt), and kept until the rows or
// the columns change or the language changes (refresh()). Rows and columns are held
// without their type, so columns of one row type over rows of another show
// empty cells.
//
//   AccTableModel<AccUnit> model;
//   model.setColumns(columns);   // AccTableColumn<AccUnit>, as AccDataTable takes them
//   model.setRows(units);
//   model.data(model.index(0, 1), Qt::DisplayRole);   // the first unit's name
class AccTableModelBase : public QAbstractTableModel
{
public:
    struct Column
    {
        QString label;
        QString labelKey;
        AccAlign align = AccAlign::start;
        qreal width = 100;
        qreal minWidth = 40;
        bool fitContent = false;
        bool resizable = true;
        std::function<AccTableCell(const AccTableRowsBase &rows, int index)> cell;
        std::function<QList<AccTableCell>()> possibleCells;
    };
    using Decoration = std::function<QColor(const AccTableRowsBase &rows, int index)>;

    explicit AccTableModelBase(QObject *parent = nullptr);
    ~AccTableModelBase() override;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Each in a model reset. Another number of columns than before is for
    // the view to notice (columnCount()).
    void setColumnList(QList<Column> columns);
    void setRowList(std::shared_ptr<const AccTableRowsBase> rows);
    // A background of the page's own for single rows (none: an empty function).
    void setDecoration(Decoration decoration);
    // Makes every cell and decoration again (the language changed): the
    // cells of the first `rows` rows at once, the others when asked for.
    void refresh(int rows);
    // Makes the cells of rows [0, rows) now.
    void prepare(int rows) const;

    const AccTableRowsBase *rows() const { return m_rows.get(); }
    const Column &column(int column) const { return m_columns.at(column); }
    QString headerText(int column) const;
    // The cell (made now if it was not yet); an empty cell outside the model.
    const AccTableCell &cell(int row, int column) const;
    // The cell as cell() has it, without making the row's cells when they are
    // not made yet (for measuring rows nobody looks at).
    AccTableCell peekCell(int row, int column) const;
    // The row's decoration (invalid: none).
    QColor decoration(int row) const;
    // The cells made so far whose text may take several lines (rows are as
    // high as the tallest of them needs at its column's width), and whether a
    // cell made so far has a busy action.
    struct TallCell
    {
        int row = 0;
        int column = 0;
    };
    const QList<TallCell> &tallCells() const { return m_tallCells; }
    bool hasBusyAction() const { return m_busyCells > 0; }
    // The number of cells made since the rows or columns last changed.
    int madeCells() const { return m_made; }

private:
    void clearCells();
    // Makes the row's cells unless they are made (its list of cells then has
    // one per column).
    void makeRow(int row) const;

    QList<Column> m_columns;
    std::shared_ptr<const AccTableRowsBase> m_rows;
    Decoration m_decoration;
    // One list of cells per row, empty until the row is first asked for.
    mutable std::vector<QList<AccTableCell>> m_cells;
    mutable std::vector<QColor> m_decorations;
    mutable std::vector<bool> m_decorationMade;
    mutable QList<TallCell> m_tallCells;
    mutable int m_busyCells = 0;
    mutable int m_made = 0;
};

// The column descriptions of AccTableColumn<T> without their row type.
template <typename T>
QList<AccTableModelBase::Column> accTableColumnList(const QList<AccTableColumn<T>> &columns)
{
    QList<AccTableModelBase::Column> list;
    list.reserve(columns.size());
    for (const AccTableColumn<T> &column : columns) {
        AccTableModelBase::Column described{column.label,    column.labelKey,   column.align,     column.width,
                                            column.minWidth, column.fitContent, column.resizable, {},
                                            column.possibleCells};
        if (column.cell)
            described.cell = [cell = column.cell](const AccTableRowsBase &rows, int index) -> AccTableCell {
                const auto *typed = dynamic_cast<const AccTableRows<T> *>(&rows);
                if (!typed || index < 0 || index >= typed->list.size())
                    return {};
                return cell(index, typed->list.at(index));
            };
        list.append(std::move(described));
    }
    return list;
}

template <typename T>
AccTableModelBase::Decoration accTableDecoration(std::function<QColor(int index, const T &row)> decoration)
{
    if (!decoration)
        return {};
    return [decoration = std::move(decoration)](const AccTableRowsBase &rows, int index) -> QColor {
        const auto *typed = dynamic_cast<const AccTableRows<T> *>(&rows);
        if (!typed || index < 0 || index >= typed->list.size())
            return {};
        return decoration(index, typed->list.at(index));
    };
}

// The row at `index` of `rows` when they are of type T (nullptr otherwise).
template <typename T>
const T *accTableRow(const AccTableRowsBase *rows, int index)
{
    const auto *typed = dynamic_cast<const AccTableRows<T> *>(rows);
    if (!typed || index < 0 || index >= typed->list.size())
        return nullptr;
    return &typed->list.at(index);
}

// The model over rows of type Row.
template <typename Row>
class AccTableModel : public AccTableModelBase
{
public:
    using AccTableModelBase::AccTableModelBase;

    void setColumns(const QList<AccTableColumn<Row>> &columns) { setColumnList(accTableColumnList(columns)); }
    void setRows(const QList<Row> &rows) { setRowList(std::make_shared<const AccTableRows<Row>>(rows)); }
    void setRowDecoration(std::function<QColor(int index, const Row &row)> decoration)
    {
        setDecoration(accTableDecoration(std::move(decoration)));
    }
    const Row *row(int index) const { return accTableRow<Row>(rows(), index); }
};
