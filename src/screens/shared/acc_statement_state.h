#pragma once

#include "core/acc_async.h"
#include "core/acc_json.h"
#include "models/acc_queries.h"
#include "screens/shared/acc_statement_rules.h"
#include "utils/acc_statement_figures.h"

#include <QCoroTask>
#include <QDate>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

// Where a statement page reads its parties and their statements: a supplier's
// or a debt account's. Each is a plain function returning the service's
// answer as JSON; a failure is thrown.
struct AccStatementSource
{
    // The parties offered for choice, each its service object.
    std::function<QCoro::Task<QList<AccJsonObject>>()> list;
    // The statement of party `id` for a period, the service's object.
    std::function<QCoro::Task<AccJson>(qint64 id, AccPeriod period)> statement;
};

// The data and the rules of a party's statement page, without widgets: the
// party list, the chosen party, the period as typed, the statement of the
// chosen party for that period, and the display currency. The page owns one
// and draws it; tests drive it against the stand-in service.
//
// Loads never throw. Only the latest statement load counts: choosing party A
// and then B while A's answer is on its way shows B's statement only. A
// failed statement load clears the spinner and shows its text; the statement
// held before stays, and the period goes back to that statement's, so that
// the figures shown are always those of the dates shown. With no statement
// held the failure's text stays (statementError) until the next load.
//
//   m_state = new AccStatementState(source, this, this);
//   connect(m_state, &AccStatementState::changed, this, &Page::redraw);
//   m_state->loadList();
//   m_state->selectParty(row);           // the lookup's choice
//   m_state->applyLastMonth();           // a period chip
class AccStatementState : public QObject
{
    Q_OBJECT

public:
    // `context`: the page. Messages appear over its window, and its work
    // scope hears whether a party is chosen. The period starts at the first
    // of the current month and ends today (AccClock).
    AccStatementState(AccStatementSource source, QWidget *context, QObject *parent = nullptr);

    // ---- parties -----------------------------------------------------------------------

    const QList<AccJsonObject> &parties() const { return m_parties; }
    bool loadingList() const { return m_loadingList; }
    // The text of the last failed list load; none after a load succeeded.
    const std::optional<QString> &listError() const { return m_listError; }
    // Reloads the list. With `keepSelection` the chosen party is looked up in
    // the new list: found, it is chosen again and its statement reloaded;
    // gone, the choice and the statement are cleared. Without it (the retry
    // of the error state) the choice and the statement are cleared at once.
    void loadList(bool keepSelection = true);

    const std::optional<AccJsonObject> &selectedParty() const { return m_selected; }
    // The chosen party's "id" as an integer (a real cut, a text of an integer
    // read, else 0); none without a choice.
    std::optional<qint64> selectedId() const;
    // A new choice (none: the choice is cleared): the statement and the row
    // selection are cleared, the work scope is told whether a party is
    // chosen, and a chosen party's statement is loaded.
    void selectParty(std::optional<AccJsonObject> party);

    // ---- period -------------------------------------------------------------------------

    // The period's texts as typed.
    const QString &fromText() const { return m_fromText; }
    const QString &toText() const { return m_toText; }
    // Trimmed: what is sent.
    QString from() const { return m_fromText.trimmed(); }
    QString to() const { return m_toText.trimmed(); }
    // Typing changes the text only; nothing is loaded.
    void setFromText(const QString &text);
    void setToText(const QString &text);

    // Whether the period may be loaded; when not, shows why
    // ("common.dateInvalid", "common.periodReversed"), puts the period of
    // the statement shown back in the fields (the fields always name what
    // is shown; with no statement held they keep what was typed) and gives
    // false.
    bool validatePeriod();
    // The period of the statement shown, which Print offers; the fields'
    // when none is held.
    AccPeriod shownPeriod() const;
    // The shortcuts: the period is written and a chosen party's statement
    // reloaded.
    void applyThisMonth();
    void applyLastMonth();
    void setPeriod(QDate first, QDate last);
    // Enter in a period field: reloads when a party is chosen and the period
    // is valid; without a choice nothing happens and nothing shows.
    void applyPeriodFromFields();
    // Opens the date picker at the field's date (today when it holds none),
    // writes the chosen day and reloads a chosen party's statement.
    QCoro::Task<> pickDate(bool fromField);
    // Whether the period is exactly a shortcut's (marks its chip).
    bool isThisMonth() const;
    bool isLastMonth() const;

    // ---- statement ----------------------------------------------------------------------

    // Validates the period and loads the statement of party `id`.
    void loadStatement(qint64 id);
    // Loads the chosen party's statement again (the retry of a failed load).
    void retryStatement();
    const std::optional<AccJsonObject> &statement() const { return m_statement; }
    // The text of the last failed statement load while no statement is held;
    // cleared when a load starts or the choice changes.
    const std::optional<QString> &statementError() const { return m_statementError; }
    // Counts every change of the statement held (a new one, or none), so a
    // view redraws its rows only when they changed.
    quint64 statementRevision() const { return m_statementRevision; }
    bool loadingStatement() const { return m_loadingStatement; }
    QList<AccJsonObject> rows() const;
    AccJsonObject summary() const;

    AccStatementCurrency displayCurrency() const { return m_display; }
    // Only the figures change; nothing is loaded.
    void setDisplayCurrency(AccStatementCurrency currency);
    AccStatementAmount rowAmount(const AccJsonObject &row, const QString &side) const;
    AccStatementAmount rowDebit(const AccJsonObject &row) const;
    AccStatementAmount rowCredit(const AccJsonObject &row) const;
    AccStatementAmount rowBalance(const AccJsonObject &row) const;
    AccStatementAmount summaryAmount(const QString &figure) const;

    // The selected statement row; cleared when a load starts or the party
    // changes.
    std::optional<int> selectedRow() const { return m_selectedRow; }
    void setSelectedRow(std::optional<int> row);

Q_SIGNALS:
    // Anything shown changed.
    void changed();
    // The period's texts were written by a shortcut, the picker or a failed
    // load that put the held statement's period back.
    void periodTextChanged();

private:
    void showMessage(const QString &text) const;
    void tellWork() const;
    void clearStatement();

    AccStatementSource m_source;
    QPointer<QWidget> m_context;

    QList<AccJsonObject> m_parties;
    bool m_loadingList = true;
    std::optional<QString> m_listError;
    AccLoadTicket m_listLoads;

    std::optional<AccJsonObject> m_selected;
    std::optional<AccJsonObject> m_statement;
    // The period texts the held statement was loaded for.
    QString m_statementFrom;
    QString m_statementTo;
    std::optional<QString> m_statementError;
    quint64 m_statementRevision = 0;
    bool m_loadingStatement = false;
    AccLoadTicket m_statementLoads;
    std::optional<int> m_selectedRow;

    QString m_fromText;
    QString m_toText;
    AccStatementCurrency m_display = AccStatementCurrency::iqd;
};
