/*
 * Runs the searchable table from which a dialog lets the user pick one row, without knowing the
 * row type: the subclass supplies the rows, the stored choice and the server search through
 * virtual calls. Changes of the text or of the search state end in refresh(), which asks the
 * subclass for the rows first and then sets selection, count, spinner and error. Typing filters at
 * once, or in server mode restarts a pause whose timeout launches a numbered search. Clicks, Enter
 * in the table and selectPressed() meet in choose(). start() is called once after construction,
 * and after stopSearching() input and late answers have no effect.
 */
#include "widgets/acc_table_picker_dialog.h"

#include "l10n/acc_l10n.h"
#include "theme/acc_spinner.h"
#include "widgets/acc_elided_label.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr qreal cellTextSize = 11;
constexpr qreal countTextSize = 9;
constexpr int pickerSpinnerDiameter = 14;
constexpr qreal pickerSpinnerStroke = 2;
// Below this the table's scroll view does not shrink (a header and a row or two).
constexpr int tableMinimumHeight = 96;

} // namespace

AccTableCell AccTablePickerCells::text(const QString &text, std::optional<QRgb> color, int weight)
{
    return accTextCell(text, color.value_or(AccColors::text), weight).withSize(cellTextSize);
}

// Builds and wires the widgets but fills in no rows: that needs applyShownRows(), which the
// subclass has not yet provided while this constructor runs. start() does it afterwards.
AccTablePickerView::AccTablePickerView(const QString &searchHint, const QString &emptyText,
                                       const QString &countKey, bool serverMode, qreal maxHeight)
    : m_countKey(countKey), m_maxHeight(maxHeight), m_serverMode(serverMode)
{
    setObjectName(QStringLiteral("accTablePicker"));
    m_search = AccFormKit::inlineTextField(nullptr, searchHint);
    m_search->setObjectName(QStringLiteral("accPickerSearch"));
    m_search->setAccessibleName(searchHint);
    m_search->installEventFilter(this);

    m_count = new AccElidedLabel(AccFormKit::labelStyle(countTextSize), this);
    m_count->setObjectName(QStringLiteral("accPickerCount"));
    m_count->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_spinner = new AccSpinner(this, true);
    m_spinner->setDiameter(pickerSpinnerDiameter, pickerSpinnerStroke);
    m_spinner->setVisible(false);

    m_error = new AccElidedLabel(AccFormKit::labelStyle(countTextSize).withColor(AccColors::error), this);
    m_error->setObjectName(QStringLiteral("accPickerError"));
    m_error->setMaxLines(2);
    m_error->setVisible(false);

    m_table = new AccDataTable;
    m_table->setObjectName(QStringLiteral("accPickerTable"));
    m_table->setEmptyText(emptyText);
    m_table->setKeyboardNavigation(true);
    m_table->installEventFilter(this);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("accPickerScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    // A permanent scroll bar keeps the table's width the same while filtering changes the number
    // of rows.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setMinimumHeight(tableMinimumHeight);
    m_scroll->setWidget(m_table);

    auto *countRow = new QHBoxLayout;
    countRow->setContentsMargins(0, 0, 0, 0);
    countRow->setSpacing(8);
    countRow->addWidget(m_count);
    countRow->addWidget(m_spinner);
    countRow->addStretch(1);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_search);
    column->addSpacing(10);
    column->addLayout(countRow);
    column->addWidget(m_error);
    column->addSpacing(8);
    column->addWidget(m_scroll, 1);

    m_pause.setSingleShot(true);
    m_pause.setInterval(pauseMs);
    // The query is read when the pause runs out, so the search gets the latest text.
    connect(&m_pause, &QTimer::timeout, this, [this] {
        const QString q = query();
        if (!m_closed && !q.isEmpty())
            launchSearch(q);
    });
    connect(m_table, &AccDataTable::rowTapped, this, &AccTablePickerView::choose);
    // The keyboard's row is the selected one, for Enter and for "Select".
    connect(m_table, &AccDataTable::activeRowRequested, this, [this](int row) {
        if (m_closed || row < 0 || row >= m_shownCount)
            return;
        m_selected = row;
        m_table->setSelectedRow(row);
    });
    connect(m_table, &AccDataTable::activeRowOpened, this, &AccTablePickerView::choose);
}

bool AccTablePickerView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || m_closed)
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // Keypad Enter carries the keypad flag, so that flag is ignored here; a key with Shift, Ctrl
    // or Alt keeps its usual handling.
    if (key->modifiers() & ~Qt::KeypadModifier)
        return QWidget::eventFilter(watched, event);
    // Down (or Enter) from the search goes into the table, on the selected
    // row or the first; Escape in the table goes back to the search.
    if (watched == m_search
        && (key->key() == Qt::Key_Down || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        // The key is consumed even without rows, so Enter does not travel on to the dialog, where
        // it could press a default button.
        if (m_shownCount == 0)
            return true;
        // A selection that no longer fits falls back to the first row: index 4 with three rows
        // shown gives row 0.
        const int row = m_selected >= 0 && m_selected < m_shownCount ? m_selected : 0;
        m_selected = row;
        m_table->setSelectedRow(row);
        m_table->setFocus(Qt::TabFocusReason);
        m_table->scrollToRow(row);
        return true;
    }
    if (watched == m_table && key->key() == Qt::Key_Escape) {
        m_search->setFocus(Qt::BacktabFocusReason);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

QString AccTablePickerView::query() const
{
    return m_search->text().trimmed();
}

// The text is set before the signal is connected, so the opening text starts no pause and its
// search can begin at once. A second call would connect the signal twice.
void AccTablePickerView::start(const QString &initialQuery)
{
    m_search->setText(initialQuery);
    connect(m_search, &QLineEdit::textChanged, this, &AccTablePickerView::onTextChanged);
    refresh();
    const QString q = query();
    if (m_serverMode && !q.isEmpty())
        launchSearch(q);
}

void AccTablePickerView::onTextChanged()
{
    if (m_closed)
        return;
    // The index belongs to the old rows and could point at a different row after the change.
    m_selected = -1;
    if (m_serverMode) {
        m_pause.stop();
        if (!query().isEmpty()) {
            // Each change restarts the pause: edits at 0 and 200 ms lead to one search, at 550 ms.
            // Until its answer arrives the rows of the previous answer stay on show.
            m_pause.start();
        } else {
            // Every search in flight is void: its answer would bring back
            // rows, or its failure an error, under the full list.
            ++m_sequence;
            // Without this, the next text typed would first show the rows of the old answer
            // instead of an empty list.
            dropServerResults();
            // A voided search returns without calling endSearch(), so the spinner's flag has to be
            // cleared here.
            m_searching = false;
            m_errorText.reset();
        }
    }
    refresh();
}

// The caller keeps the returned number and checks it with isCurrent() after its wait. If search 4
// starts while 3 is running, the answer to 3 no longer matches m_sequence and is dropped.
int AccTablePickerView::beginSearch()
{
    ++m_sequence;
    m_searching = true;
    m_errorText.reset();
    refresh();
    return m_sequence;
}

// Call this only after isCurrent() has confirmed the search; the number is not checked here, and
// an outdated call would turn off the spinner of a newer search.
void AccTablePickerView::endSearch(std::optional<QString> failure)
{
    m_searching = false;
    m_errorText = std::move(failure);
    refresh();
}

void AccTablePickerView::refresh()
{
    // This comes first because the selection and the count below depend on the new number of rows.
    m_shownCount = applyShownRows();
    m_table->setSelectedRow(m_selected >= 0 && m_selected < m_shownCount ? m_selected : -1);
    m_count->setText(accTn(m_countKey, m_shownCount));
    m_spinner->setVisible(m_searching);
    m_error->setText(m_errorText.value_or(QString()));
    m_error->setVisible(m_errorText.has_value());
}

// With nothing selected, a single row shown is chosen as row 0, while five rows shown leave the
// dialog as it is.
void AccTablePickerView::selectPressed()
{
    if (m_closed)
        return;
    if (m_selected >= 0 && m_selected < m_shownCount)
        choose(m_selected);
    else if (m_shownCount == 1)
        choose(0);
}

void AccTablePickerView::choose(int index)
{
    if (m_closed || index < 0 || index >= m_shownCount)
        return;
    m_selected = index;
    m_table->setSelectedRow(index);
    // The choice is stored before the signal goes out, because chosen() accepts the dialog and its
    // opener then reads the stored row.
    keepChoice(index);
    Q_EMIT chosen();
}

void AccTablePickerView::stopSearching()
{
    // A running search is not cancelled; this flag makes isCurrent() false, so its answer is
    // discarded when it comes.
    m_closed = true;
    m_pause.stop();
    disconnect(m_search, &QLineEdit::textChanged, this, &AccTablePickerView::onTextChanged);
}

QSize AccTablePickerView::sizeHint() const
{
    // As tall as the dialog lets it be, so the dialog keeps its height while
    // the rows shown change.
    return {QWidget::sizeHint().width(), int(m_maxHeight)};
}
