#pragma once

#include "core/acc_json.h"
#include "data/repositories/acc_repositories.h"
#include "l10n/acc_locale.h"
#include "models/acc_queries.h"
#include "screens/shared/acc_statement_state.h"
#include "widgets/acc_host.h"
#include "widgets/acc_sheets_holder.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QRgb>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class AccBusyButton;
class AccDataTable;
class AccDateField;
class AccActionBar;
class AccEmptyState;
class AccFilterChip;
class AccPageLayout;
class AccLookupField;
class AccSheetActions;
class AccStatementTiles;
class QEvent;
class QLabel;
class QScrollArea;
class QStackedWidget;
class QToolButton;

// The pill of one entry type of a statement's rows.
struct AccStatementTypeLook
{
    QString type;
    QString labelKey;
    QRgb text = 0;
    QRgb fill = 0;
    char16_t glyph = 0;
};

// What one kind of party's statement page (a supplier's, a debt account's)
// has of its own: where its data comes from, how a party is named and
// picked, its texts and its entry types.
struct AccStatementPageSetup
{
    // The navigation key: the page is named "shellPage_" and the key.
    QString key;
    AccStatementSource source;
    // The service's workbook of a statement.
    std::function<QCoro::Task<QByteArray>(qint64 id, AccStatementExportQuery query)> exportStatement;
    // Opens the preview of a fetched statement and completes when it closes.
    std::function<QCoro::Task<>(QWidget *context, QString displayCurrency, AccLocale locale, QString userName,
                                AccJsonObject statement, QString restaurantName)>
        print;
    // The statement to print, completed with what the party chosen on the
    // page knows and the fetched statement lacks (none: printed as fetched).
    std::function<AccJsonObject(AccJsonObject statement, const AccJsonObject &party)> completeForPrint = {};
    // A party's text in the lookup field, and its table.
    std::function<QString(const AccJsonObject &party)> display;
    std::function<QCoro::Task<std::optional<AccJsonObject>>(QWidget *context, QList<AccJsonObject> parties,
                                                             QString query)>
        picker;
    // Label keys: the lookup's label and hint, the hint until a party is
    // chosen, the message of export or print without one, the export
    // button and its done text, the print button.
    QString nameKey;
    QString lookupHintKey;
    QString selectHintKey;
    QString selectFirstKey;
    QString exportKey;
    QString exportDoneKey;
    QString printKey;
    // The workbook's name begins with it ("supplier-statement").
    QString fileStem;
    // The pills of the known entry types; any other type shows as it stands
    // in grey, with `otherGlyph`.
    QList<AccStatementTypeLook> types;
    char16_t otherGlyph = 0;
};

// The account of one party for one period. The frame is the page layout
// without its title bar: the page's toolbar in the filter area, the
// statement below it. While the party list loads the statement gives way to
// the spinner; a failed load shows the error state, whose retry reloads the
// list without keeping the chosen party.
//
// On a window too short for the statement's rows (eight at most) under the
// toolbar, the page scrolls as a whole. The toolbar: the party lookup, then
// one wrapping row of the period shortcuts, the two period fields, the
// display currency (the chips of each choice on one line), export, print and
// refresh (which reloads the list keeping the choice). The statement: a hint
// until a party is chosen, a spinner while its statement loads, the failure
// with Retry when the first load of a party failed, else a card of its rows
// (Up and Down move the selection and keep it in view) and the four summary
// tiles.
//
// Export saves the service's workbook of the page's period; print asks for a
// period of its own, fetches that statement afresh and opens its preview,
// leaving the page's period and statement as they are. Each rests both
// buttons while it runs (print from its press, its dialog included).
//
// The page starts on the current month up to today, with no party chosen,
// and loads the party list once. It tells its work scope whether a party is
// chosen, so the shell keeps it while one is.
class AccStatementPage : public QWidget, public AccSheetsHolder
{
    Q_OBJECT

public:
    AccStatementPage(AccRepositories repositories, QString restaurantName, AccStatementPageSetup setup,
                     QWidget *parent = nullptr);

    AccStatementState *state() const { return m_state; }
    AccPageLayout *frame() const { return m_frame; }
    const QString &restaurantName() const { return m_restaurantName; }
    // Where the toolbar and the statement go (each with a vertical layout).
    QWidget *toolbarArea() const { return m_toolbarArea; }
    QWidget *statementArea() const { return m_statementArea; }

    // ---- the toolbar --------------------------------------------------------------------
    AccLookupField *partyField() const { return m_party; }
    AccDateField *fromField() const { return m_from; }
    AccDateField *toField() const { return m_to; }
    // This month, last month.
    QList<AccFilterChip *> periodChips() const { return m_periodChips; }
    // IQD, USD, EUR.
    QList<AccFilterChip *> currencyChips() const { return m_currencyChips; }
    // Print (as its button runs it: asks for the period to print, fetches
    // that statement and previews it), its button and its run.
    AccActionBar *actions() const { return m_actions; }
    QToolButton *refreshButton() const { return m_refresh; }

    // ---- the statement ------------------------------------------------------------------
    // The hint, the spinner, the failure or the statement card.
    QStackedWidget *statementStack() const { return m_bodyStack; }
    QWidget *hint() const { return m_hint; }
    AccEmptyState *statementFailure() const { return m_failure; }
    QWidget *statementCard() const { return m_card; }
    AccDataTable *table() const { return m_table; }
    QScrollArea *tableScroll() const { return m_tableScroll; }
    QLabel *noRowsLabel() const { return m_noRows; }
    AccStatementTiles *tiles() const { return m_tiles; }


protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildToolbar();
    // Lets the page grow (and scroll) so that the rows keep their lines, up
    // to eight, in view.
    void keepRowsInView();
    void buildStatement();
    void redraw();
    void redrawStatement();
    void redrawTiles();
    void showPeriodTexts();
    void onRowRequested(int row);
    void onRowPressed(int row);
    QCoro::Task<QByteArray> exportRequest();
    QCoro::Task<> printFetched(AccJsonObject statement);

    AccRepositories m_repositories;
    QString m_restaurantName;
    AccStatementPageSetup m_setup;
    AccStatementState *m_state = nullptr;
    QScrollArea *m_pageScroll = nullptr;
    QWidget *m_pageContent = nullptr;
    AccPageLayout *m_frame = nullptr;
    QWidget *m_toolbarArea = nullptr;
    QWidget *m_statementArea = nullptr;

    AccLookupField *m_party = nullptr;
    AccDateField *m_from = nullptr;
    AccDateField *m_to = nullptr;
    QList<AccFilterChip *> m_periodChips;
    QList<AccFilterChip *> m_currencyChips;
    std::unique_ptr<AccWidgetHost> m_host;
    AccActionBar *m_actions = nullptr;
    QToolButton *m_refresh = nullptr;

    QStackedWidget *m_bodyStack = nullptr;
    QWidget *m_hint = nullptr;
    QWidget *m_spinner = nullptr;
    AccEmptyState *m_failure = nullptr;
    QWidget *m_card = nullptr;
    QStackedWidget *m_rowsStack = nullptr;
    AccDataTable *m_table = nullptr;
    QScrollArea *m_tableScroll = nullptr;
    QLabel *m_noRows = nullptr;
    AccStatementTiles *m_tiles = nullptr;
    // What the rows and tiles show: the statement's revision and the display
    // currency they were drawn for.
    quint64 m_shownRevision = ~quint64(0);
    int m_shownCurrency = -1;
    bool m_tableFocused = false;
};
