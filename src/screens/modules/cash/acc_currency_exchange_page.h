#pragma once

#include "core/acc_json.h"
#include "core/acc_page_load.h"
#include "core/acc_settled.h"
#include "data/repositories/acc_repositories.h"
#include "models/acc_queries.h"
#include "screens/modules/cash/acc_exchange_rules.h"
#include "widgets/acc_host.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>

class AccActionBar;
class AccBusyButton;
class AccCard;
class AccDataTable;
class AccDateField;
class AccEmptyState;
class AccLabeledField;
class AccNumberEdit;
class AccPageLayout;
class AccSpinner;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
struct AccPageContext;

// Moves money between the cash accounts of two currencies, and lists the
// exchanges of a period below the form.
//
// The rate is proposed from both currencies' rates against the dinar (the
// point of sale's USD and EUR rates win over the currency list) and may be
// changed: the amount in follows the amount out at the proposed rate, or at a
// typed one until the amount out changes again. While the rate field holds
// the text the page wrote, the exact rate goes out, not its four decimals,
// so that the rate sent and the amount in agree.
//
// Post checks the form, asks, sends, and on success clears the amounts and
// notes and loads again; the date goes out as yyyy-MM-dd. Without two active
// accounts of different currencies the page says so instead of the form.
class AccCurrencyExchangePage : public QWidget
{
    Q_OBJECT

public:
    explicit AccCurrencyExchangePage(AccRepositories repositories, QWidget *parent = nullptr);
    ~AccCurrencyExchangePage() override;

    // What was loaded and chosen.
    const AccRateTable &rates() const { return m_rates; }
    QStringList codes() const { return accExchangeCodes(m_accounts); }
    const AccExchangePair &pair() const { return m_pair; }
    double sourceBalance() const;
    const QList<AccJsonObject> &history() const { return m_history; }

    // The parts of the screen.
    AccPageLayout *frame() const { return m_frame; }
    AccEmptyState *needTwoState() const { return m_needTwo; }
    QWidget *form() const { return m_content; }
    // The part above the history (heading, fields, notes and the history's
    // period), in its scrolling area, and the six labelled fields.
    QScrollArea *formScroll() const { return m_formScroll; }
    const QList<AccLabeledField *> &fieldBoxes() const { return m_fields; }
    AccDateField *dateField() const { return m_date; }
    QComboBox *fromBox() const { return m_fromBox; }
    QComboBox *toBox() const { return m_toBox; }
    AccNumberEdit *fromAmountField() const { return m_fromAmount; }
    AccNumberEdit *toAmountField() const { return m_toAmount; }
    AccNumberEdit *rateField() const { return m_rate; }
    QLineEdit *notesField() const { return m_notes; }
    QLabel *balanceLabel() const { return m_balanceText; }
    // Post (as its button runs it), its button and its run.
    AccActionBar *actions() const { return m_actions; }
    QToolButton *refreshButton() const { return m_refresh; }
    AccDateField *historyFromField() const { return m_historyFrom; }
    AccDateField *historyToField() const { return m_historyTo; }
    QPushButton *todayButton() const { return m_today; }
    QPushButton *thisMonthButton() const { return m_thisMonth; }
    QPushButton *applyButton() const { return m_apply; }
    AccDataTable *historyTable() const { return m_table; }
    AccEmptyState *historyError() const { return m_historyError; }
    QStackedWidget *historyStack() const { return m_historyStack; }

    // What the controls do.
    void load();
    void loadHistory();
    void chooseCurrencies(std::optional<QString> from, std::optional<QString> to);
    void showToday();
    void showThisMonth();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Loaded;
    static QCoro::Task<Loaded> fetch(AccRepositories repositories);
    static QCoro::Task<QList<AccJsonObject>> fetchHistory(AccRepositories repositories, AccPeriod period);

    QWidget *buildForm();
    QWidget *buildHistory();
    void applyLoaded(const Loaded &loaded);
    void recalcFromAmount();
    void onRateChanged();
    void writeRate(double rate);
    void writeToAmount(double amount);
    std::optional<QString> refusePost();
    QCoro::Task<QString> confirmAndSend();
    void posted();
    // A post whose answer was lost, settled by the exchanges of its date read
    // again.
    QCoro::Task<AccSettled> settlePost();
    int fieldsWidth() const;
    void arrangeFields();
    void arrangeSplit();
    void placeFilters(bool withHistory);
    void redraw();

    AccRepositories m_repositories;
    QList<AccJsonObject> m_accounts; // the active ones
    AccRateTable m_rates;
    AccExchangePair m_pair;
    AccPageLoad m_load{[this] { redraw(); }};

    QList<AccJsonObject> m_history;
    AccPageLoad m_historyLoad{[this] { redraw(); }, false};

    // Set while the page writes the rate or the amount in: the handlers of
    // the fields do not run for the page's own writes.
    bool m_writing = false;
    std::optional<double> m_writtenRate;
    QString m_writtenRateText;
    // What the last press of Post checked and is about to send.
    AccExchangeCheck m_pending;
    bool m_sent = false;

    AccPageLayout *m_frame = nullptr;
    QStackedWidget *m_bodyStack = nullptr;
    AccEmptyState *m_needTwo = nullptr;
    QWidget *m_content = nullptr;
    QScrollArea *m_formScroll = nullptr;
    QWidget *m_formPart = nullptr;
    QWidget *m_historyCard = nullptr;
    QVBoxLayout *m_formColumn = nullptr;
    QWidget *m_filters = nullptr;

    std::unique_ptr<AccWidgetHost> m_host;
    AccActionBar *m_actions = nullptr;
    QToolButton *m_refresh = nullptr;

    AccCard *m_fieldsCard = nullptr;
    QWidget *m_fieldsBox = nullptr;
    QGridLayout *m_fieldsGrid = nullptr;
    QList<AccLabeledField *> m_fields;
    int m_fieldColumns = 0;
    AccDateField *m_date = nullptr;
    QComboBox *m_fromBox = nullptr;
    QComboBox *m_toBox = nullptr;
    AccNumberEdit *m_fromAmount = nullptr;
    AccNumberEdit *m_toAmount = nullptr;
    AccNumberEdit *m_rate = nullptr;
    QWidget *m_balanceStrip = nullptr;
    QLabel *m_balanceIcon = nullptr;
    QLabel *m_balanceText = nullptr;
    QLineEdit *m_notes = nullptr;

    AccDateField *m_historyFrom = nullptr;
    AccDateField *m_historyTo = nullptr;
    QPushButton *m_today = nullptr;
    QPushButton *m_thisMonth = nullptr;
    QPushButton *m_apply = nullptr;
    QStackedWidget *m_historyStack = nullptr;
    QWidget *m_historySpinner = nullptr;
    AccEmptyState *m_historyError = nullptr;
    AccDataTable *m_table = nullptr;
};

// The shell's builder of the "currency_exchange" page.
QWidget *accCurrencyExchangePage(const AccPageContext &context, QWidget *parent);
