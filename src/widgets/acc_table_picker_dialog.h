#pragma once

#include "core/acc_async.h"
#include "l10n/acc_l10n.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_dialog_end.h"
#include "widgets/acc_form_kit.h"

#include <QCoroSignal>
#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <exception>
#include <functional>
#include <optional>

class AccElidedLabel;
class AccSpinner;
class QLineEdit;
class QScrollArea;

// The cells of picker tables: one line of `text` at size 11, weight `weight`
// (600 unless given), in `color` (ink unless given), cut with "…".
struct AccTablePickerCells
{
    static AccTableCell text(const QString &text, std::optional<QRgb> color = std::nullopt, int weight = 600);
};

// The body of the table picker, whatever its rows: the search field, the count
// line with its spinner, the error line and the table in its scroll view, and
// the search state. AccTablePicker<T> adds the rows; open it through
// showAccTablePickerDialog.
//
// The search text q is the field's text trimmed (not lower-cased). Without a
// server search the table shows every row while q is empty and the rows the
// matching rule accepts for q otherwise. With one, it shows every row while q
// is empty and otherwise the answer of the server search for q, which starts
// 350 ms after the last change of the field (at once for the text the dialog
// opens with). Searches are numbered: only the answer or failure of the last
// one started counts, and emptying the field voids every search in flight.
//
// By keyboard: Down (or Enter) in the search goes into the table, on the
// selected row or the first; there Up, Down, Home, End, PageUp and PageDown
// move the selected row, Enter chooses it (as "Select" does) and Escape goes
// back to the search. Enter in the search chooses nothing.
class AccTablePickerView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int pauseMs = 350;

    QLineEdit *searchField() const { return m_search; }
    AccDataTable *table() const { return m_table; }
    QScrollArea *tableScroll() const { return m_scroll; }
    AccElidedLabel *countLine() const { return m_count; }
    AccElidedLabel *errorLine() const { return m_error; }
    AccSpinner *spinner() const { return m_spinner; }

    bool isServerMode() const { return m_serverMode; }
    // The search text: the field's text trimmed.
    QString query() const;
    int shownCount() const { return m_shownCount; }
    int selectedIndex() const { return m_selected; }
    bool isSearching() const { return m_searching; }
    bool isPausing() const { return m_pause.isActive(); }
    const std::optional<QString> &errorText() const { return m_errorText; }
    int searchSequence() const { return m_sequence; }
    bool isClosed() const { return m_closed; }

    // The "Select" action: the selected row when it is shown, else the only
    // row shown; nothing with two or more rows and none selected.
    void selectPressed();
    // Ends the searches when the dialog closes: a later answer is dropped and
    // no pause runs out.
    void stopSearching();

    // As tall as the dialog lets it be (its maxHeight), whatever the rows.
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return false; }

Q_SIGNALS:
    // A row was chosen (the typed picker keeps it); the dialog closes.
    void chosen();

protected:
    AccTablePickerView(const QString &searchHint, const QString &emptyText, const QString &countKey,
                       bool serverMode, qreal maxHeight);

    // Puts `initialQuery` into the field and shows the first rows; starts the
    // server search at once when the text is not blank.
    void start(const QString &initialQuery);

    // The rows for the current state, given to the table; their number.
    virtual int applyShownRows() = 0;
    // Keeps shown row `index` as the choice.
    virtual void keepChoice(int index) = 0;
    bool eventFilter(QObject *watched, QEvent *event) override;
    virtual void dropServerResults() = 0;
    // Runs the server search for `query` (fire and forget; see runSearch).
    virtual void launchSearch(const QString &query) = 0;

    // A server search starts: numbered, searching, no error. Returns its number.
    int beginSearch();
    // Whether search `sequence` is the last one started and the dialog still open.
    bool isCurrent(int sequence) const { return !m_closed && sequence == m_sequence; }
    // The current search ended, with a failure's text or without.
    void endSearch(std::optional<QString> failure);
    // Shows the rows, the count, the error and the spinner for the state.
    void refresh();

private:
    void onTextChanged();
    void choose(int index);

    QLineEdit *m_search = nullptr;
    AccElidedLabel *m_count = nullptr;
    AccSpinner *m_spinner = nullptr;
    AccElidedLabel *m_error = nullptr;
    QScrollArea *m_scroll = nullptr;
    AccDataTable *m_table = nullptr;
    QString m_countKey;
    qreal m_maxHeight;
    bool m_serverMode;

    QTimer m_pause;
    int m_selected = -1;
    int m_shownCount = 0;
    bool m_searching = false;
    int m_sequence = 0;
    std::optional<QString> m_errorText;
    bool m_closed = false;
};

// The table picker over rows of type T.
template <typename T>
class AccTablePicker final : public AccTablePickerView
{
public:
    using Matches = std::function<bool(const T &row, const QString &query)>;
    using Search = std::function<QCoro::Task<QList<T>>(QString query)>;

    AccTablePicker(const QList<AccTableColumn<T>> &columns, QList<T> rows, Matches matches, Search asyncSearch,
                   const QString &searchHint, const QString &emptyText, const QString &countKey, qreal maxHeight)
        : AccTablePickerView(searchHint, emptyText, countKey, bool(asyncSearch), maxHeight),
          m_rows(std::move(rows)), m_matches(std::move(matches)), m_asyncSearch(std::move(asyncSearch))
    {
        table()->setColumns(columns);
    }

    using AccTablePickerView::start;

    const QList<T> &shownRows() const { return m_shown; }
    const std::optional<T> &choice() const { return m_choice; }

protected:
    int applyShownRows() override
    {
        m_shown = computeShown();
        table()->setRows(m_shown);
        return int(m_shown.size());
    }

    void keepChoice(int index) override { m_choice.emplace(m_shown.at(index)); }

    void dropServerResults() override { m_server.reset(); }

    void launchSearch(const QString &query) override { runSearch(query); }

private:
    QList<T> computeShown() const
    {
        const QString q = query();
        if (q.isEmpty())
            return m_rows;
        if (isServerMode())
            return m_server.value_or(QList<T>());
        QList<T> shown;
        for (const T &row : m_rows)
            if (!m_matches || m_matches(row, q))
                shown.append(row);
        return shown;
    }

    QCoro::Task<> runSearch(QString query)
    {
        QPointer<AccTablePickerView> self(this);
        const int sequence = beginSearch();
        std::optional<QString> failure;
        try {
            QList<T> found = co_await m_asyncSearch(query);
            if (!self || !isCurrent(sequence))
                co_return;
            m_server = std::move(found);
        } catch (...) {
            failure = accErrorText(std::current_exception());
        }
        if (!self || !isCurrent(sequence))
            co_return;
        if (failure)
            m_server = QList<T>();
        endSearch(failure);
    }

    QList<T> m_rows;
    Matches m_matches;
    Search m_asyncSearch;
    std::optional<QList<T>> m_server;
    QList<T> m_shown;
    std::optional<T> m_choice;
};

// Opens the table picker over the window of `context` and gives the row the
// user chose, or none when the dialog is closed without a choice (its "Close"
// button, the header's close button, Escape, or its window going away).
//
// `countKey` is the label key of the count line ("{n}" the number of rows
// shown, in the plural form that number takes: "1 record", "5 records"). With
// `asyncSearch` the dialog searches on the server (see AccTablePickerView) and
// `matches` is not used. A click on a row chooses it; "Select" chooses the
// selected row, else the only row shown. Enter in the search field chooses
// nothing: it goes into the table, where Enter chooses the row the keyboard
// is on.
//
//   const std::optional<AccJsonObject> unit = co_await showAccTablePickerDialog<AccJsonObject>(
//       this, accT(QStringLiteral("items.unitPickerTitle")), AccIcons::straighten, columns, units,
//       matchesUnit, typed, accT(QStringLiteral("items.unitPickerSearchHint")),
//       accT(QStringLiteral("items.unitPickerEmpty")), QStringLiteral("common.recordCount"));
//   if (!self || !unit) co_return;
template <typename T>
QCoro::Task<std::optional<T>> showAccTablePickerDialog(
    QWidget *context, QString title, char16_t icon, QList<AccTableColumn<T>> columns, QList<T> rows,
    typename AccTablePicker<T>::Matches matches, QString initialQuery, QString searchHint, QString emptyText,
    QString countKey, typename AccTablePicker<T>::Search asyncSearch = {},
    qreal maxHeight = AccDialogShell::defaultMaxHeight, qreal maxWidth = 560)
{
    auto *picker = new AccTablePicker<T>(columns, std::move(rows), std::move(matches), std::move(asyncSearch),
                                         searchHint, emptyText, countKey, maxHeight);
    const QPointer<AccTablePicker<T>> body(picker);
    const QPointer<AccDialogShell> dialog =
        AccFormKit::dialogShell(context, title, icon, picker, nullptr, {}, maxWidth, false, maxHeight);
    const auto dismiss = [dialog] {
        if (dialog)
            dialog->reject();
    };
    dialog->setOnClose(dismiss);
    // Its search is no typed work: Escape closes it at once.
    dialog->setAsksBeforeDiscarding(false);
    dialog->setActions(AccFormKit::dialogActions(accT(QStringLiteral("purchases.close")),
                                                    accT(QStringLiteral("purchases.itemPickerSelect")), dismiss,
                                                    [body] {
                                                        if (body)
                                                            body->selectPressed();
                                                    }));
    // The table reads as what it lists.
    picker->table()->setAccessibleName(title);
    QObject::connect(picker, &AccTablePickerView::chosen, dialog, &QDialog::accept);
    QObject::connect(dialog, &QDialog::finished, picker, &AccTablePickerView::stopSearching);
    picker->start(initialQuery);

    AccDialogEnd end(dialog);
    dialog->open();
    picker->searchField()->setFocus();
    co_await qCoro(&end, &AccDialogEnd::ended);
    std::optional<T> choice;
    if (dialog) {
        if (body && body->choice())
            choice.emplace(*body->choice());
        dialog->deleteLater();
    }
    co_return std::move(choice);
}
