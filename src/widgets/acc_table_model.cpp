/*
 * Serves a table's rows, columns and lazily made cells to Qt's item views. A request through
 * data() or cell() reaches makeRow(), which runs the column functions for the whole row and keeps
 * the result, so later requests just read it. Row decorations are cached apart from the cells, one
 * row at a time. New rows, new columns and refresh() go through clearCells(), which sizes these
 * caches to the current row count; the accessors index them on that assumption. The caches are
 * mutable because const reads fill them.
 */
#include "widgets/acc_table_model.h"

#include "l10n/acc_l10n.h"

#include <QStringList>
#include <QVariant>

#include <algorithm>

namespace {

// A static cell, so that cell() can return a reference even for a position outside the model.
const AccTableCell &emptyCell()
{
    static const AccTableCell cell;
    return cell;
}

// Leading and trailing rather than left and right, so that a right-to-left layout can mirror the
// columns.
Qt::Alignment alignment(AccAlign align)
{
    switch (align) {
    case AccAlign::start:
        return Qt::AlignLeading | Qt::AlignVCenter;
    case AccAlign::center:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case AccAlign::end:
        return Qt::AlignTrailing | Qt::AlignVCenter;
    }
    return Qt::AlignLeading | Qt::AlignVCenter;
}

bool hasBusy(const AccTableCell &cell)
{
    return std::any_of(cell.actions.cbegin(), cell.actions.cend(), [](const AccTableAction &a) { return a.busy; });
}

} // namespace

AccTableModelBase::AccTableModelBase(QObject *parent) : QAbstractTableModel(parent) {}

AccTableModelBase::~AccTableModelBase() = default;

int AccTableModelBase::rowCount(const QModelIndex &parent) const
{
    // A valid parent means a cell, and cells of a flat table have no children. Before any rows are
    // set the count is 0 too, so code behind a passed row check may dereference m_rows.
    return parent.isValid() || !m_rows ? 0 : m_rows->count();
}

int AccTableModelBase::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant AccTableModelBase::data(const QModelIndex &index, int role) const
{
    const int row = index.row(), column = index.column();
    if (!index.isValid() || index.model() != this || row >= rowCount() || column >= columnCount())
        return {};
    // Answered before the cell is fetched: neither role needs it, and cell() would make the whole
    // row.
    switch (role) {
    case AccTableDecorationRole:
        return decoration(row);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(alignment(m_columns.at(column).align));
    default:
        break;
    }
    const AccTableCell &c = cell(row, column);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
    case Qt::ToolTipRole:
        if (c.kind == AccCellKind::actions) {
            QStringList tips;
            // An action without a tooltip is named by its label, so it still has a part in the
            // joined text.
            for (const AccTableAction &action : c.actions)
                tips.append(action.tooltip.isEmpty() ? action.label : action.tooltip);
            return tips.join(QStringLiteral(", "));
        }
        return c.text;
    case Qt::ForegroundRole:
        return c.kind == AccCellKind::empty ? QVariant() : QVariant(QColor::fromRgba(c.color));
    case Qt::BackgroundRole:
        return c.kind == AccCellKind::pill ? QVariant(QColor::fromRgba(c.background)) : QVariant();
    case Qt::CheckStateRole:
        return c.kind == AccCellKind::checkBox ? QVariant(int(c.checked ? Qt::Checked : Qt::Unchecked)) : QVariant();
    case AccTableCellRole:
        return QVariant::fromValue(c);
    case AccTableKindRole:
        return int(c.kind);
    case AccTableChipRole:
        return c.kind == AccCellKind::pill ? c.text : QString();
    case AccTableActionsRole: {
        QStringList keys;
        for (const AccTableAction &action : c.actions)
            keys.append(action.key);
        return keys;
    }
    default:
        return {};
    }
}

QVariant AccTableModelBase::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        // A row is named by its number (1 onwards), as screen readers read it.
        if (section < 0 || section >= rowCount() || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
            return {};
        return QString::number(section + 1);
    }
    if (section < 0 || section >= m_columns.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return headerText(section);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(alignment(m_columns.at(section).align));
    default:
        return {};
    }
}

Qt::ItemFlags AccTableModelBase::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

QString AccTableModelBase::headerText(int column) const
{
    if (column < 0 || column >= m_columns.size())
        return {};
    const Column &described = m_columns.at(column);
    // The key is looked up at each call and nothing is stored, so after a change of language the
    // view just has to ask again; refresh() tells it to.
    return described.labelKey.isEmpty() ? described.label : accT(described.labelKey);
}

// Callers store the new rows or columns first, since the sizes come from rowCount(). Without a
// decoration function both decoration lists stay empty.
void AccTableModelBase::clearCells()
{
    const size_t rows = size_t(rowCount());
    m_cells.assign(rows, {});
    m_decorations.assign(m_decoration ? rows : 0, QColor());
    m_decorationMade.assign(m_decoration ? rows : 0, false);
    m_tallCells.clear();
    m_busyCells = 0;
    m_made = 0;
}

void AccTableModelBase::setColumnList(QList<Column> columns)
{
    beginResetModel();
    m_columns = std::move(columns);
    clearCells();
    endResetModel();
}

void AccTableModelBase::setRowList(std::shared_ptr<const AccTableRowsBase> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    clearCells();
    endResetModel();
}

// The cells do not depend on the decoration, so they are kept and no reset is needed; views are
// told that this one role changed.
void AccTableModelBase::setDecoration(Decoration decoration)
{
    m_decoration = std::move(decoration);
    const size_t rows = size_t(rowCount());
    m_decorations.assign(m_decoration ? rows : 0, QColor());
    m_decorationMade.assign(m_decoration ? rows : 0, false);
    if (rows > 0 && !m_columns.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(int(rows) - 1, columnCount() - 1), {AccTableDecorationRole});
}

void AccTableModelBase::refresh(int rows)
{
    clearCells();
    prepare(rows);
    const int count = rowCount(), columns = columnCount();
    // With no rows or no columns there is no last cell to name, so the signal is left out.
    if (count > 0 && columns > 0)
        Q_EMIT dataChanged(index(0, 0), index(count - 1, columns - 1));
    if (columns > 0)
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, columns - 1);
}

void AccTableModelBase::makeRow(int row) const
{
    QList<AccTableCell> &cells = m_cells[size_t(row)];
    // An empty list marks a row not made yet. Returning early for a made row also keeps its tall
    // and busy cells from being counted twice.
    if (!cells.isEmpty() || m_columns.isEmpty())
        return;
    cells.reserve(m_columns.size());
    for (const Column &described : m_columns) {
        // A column without a function still gets a default cell, so positions in the list match
        // column numbers.
        AccTableCell made = described.cell && m_rows ? described.cell(*m_rows, row) : AccTableCell{};
        if (made.kind == AccCellKind::text && made.lines > 1)
            m_tallCells.append({row, int(cells.size())});
        if (hasBusy(made))
            ++m_busyCells;
        cells.append(std::move(made));
        ++m_made;
    }
}

void AccTableModelBase::prepare(int rows) const
{
    // Asking for 50 rows of 12 makes 12; zero or a negative number makes none.
    rows = std::min(rows, rowCount());
    for (int row = 0; row < rows; ++row)
        makeRow(row);
}

// The reference points into the row's kept list, so it must not be held across clearCells(), which
// replaces the lists.
const AccTableCell &AccTableModelBase::cell(int row, int column) const
{
    if (row < 0 || column < 0 || row >= rowCount() || column >= m_columns.size())
        return emptyCell();
    // A row's cells are made together, so a row is never half in one language.
    makeRow(row);
    return m_cells[size_t(row)].at(column);
}

AccTableCell AccTableModelBase::peekCell(int row, int column) const
{
    if (row < 0 || column < 0 || row >= rowCount() || column >= m_columns.size())
        return emptyCell();
    const QList<AccTableCell> &made = m_cells[size_t(row)];
    if (!made.isEmpty())
        return made.at(column);
    // Made for this call alone: the cell is not stored and does not enter the tall, busy or made
    // counts, so asking again runs the column function again.
    const Column &described = m_columns.at(column);
    return described.cell && m_rows ? described.cell(*m_rows, row) : AccTableCell{};
}

QColor AccTableModelBase::decoration(int row) const
{
    if (!m_decoration || row < 0 || row >= rowCount() || size_t(row) >= m_decorations.size())
        return {};
    // A separate flag is needed because an invalid colour is a valid answer (no decoration);
    // testing the colour itself would call the function again for such rows.
    if (!m_decorationMade[size_t(row)]) {
        m_decorations[size_t(row)] = m_decoration(*m_rows, row);
        m_decorationMade[size_t(row)] = true;
    }
    return m_decorations[size_t(row)];
}
