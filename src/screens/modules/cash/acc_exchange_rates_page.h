#pragma once

#include "core/acc_page_load.h"
#include "data/repositories/acc_repositories.h"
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
class AccLabeledField;
class AccNumberEdit;
class AccPageLayout;
class AccStatChip;
class QGridLayout;
class QLabel;
class QToolButton;
struct AccPageContext;

// The rates of the foreign currencies against the base currency, one card
// each with its rate and a preview line, saved all at once; the point of sale
// uses the same rates. The currencies are those the service lists for
// exchange, else USD and EUR at the point of sale's rates.
class AccExchangeRatesPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int sideBySideFrom = 600;

    explicit AccExchangeRatesPage(AccRepositories repositories, QWidget *parent = nullptr);
    ~AccExchangeRatesPage() override;

    const QString &baseCurrency() const { return m_base; }
    const QList<AccFxRow> &rows() const { return m_rows; }

    AccPageLayout *frame() const { return m_frame; }
    AccStatChip *baseChip() const { return m_baseChip; }
    // Save (as its button runs it), its button and its run.
    AccActionBar *actions() const { return m_actions; }
    QToolButton *refreshButton() const { return m_refresh; }
    // The rate field and the preview of each row, in order.
    const QList<AccNumberEdit *> &rateFields() const { return m_rateFields; }
    const QList<QLabel *> &previews() const { return m_previews; }
    // The currencies' names on the cards, in the interface language.
    const QList<QLabel *> &names() const { return m_names; }
    QList<QWidget *> rateCards() const { return m_cards; }
    QLabel *emptyHint() const { return m_emptyHint; }

    void load();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showRows();
    QWidget *rateCard(int index);
    // The cards' texts in the current language, the cards and what is typed
    // in them kept.
    std::optional<QString> refuseSave();
    void relabelCards();
    void arrangeCards();
    void redraw();

    AccRepositories m_repositories;
    QList<AccFxRow> m_rows;
    // The rates as loaded: a row whose text differs holds typed work.
    QStringList m_loadedRates;
    QString m_base = QStringLiteral("IQD");
    AccPageLoad m_load{[this] { redraw(); }};

    AccPageLayout *m_frame = nullptr;
    std::unique_ptr<AccWidgetHost> m_host;
    AccActionBar *m_actions = nullptr;
    AccStatChip *m_baseChip = nullptr;
    QToolButton *m_refresh = nullptr;
    QWidget *m_cardsBox = nullptr;
    QGridLayout *m_cardsGrid = nullptr;
    QLabel *m_emptyHint = nullptr;
    QList<QWidget *> m_cards;
    QList<AccNumberEdit *> m_rateFields;
    QList<QLabel *> m_previews;
    QList<QLabel *> m_names;
    QList<AccLabeledField *> m_rateLabels;
    int m_arranged = -1;
};

// The shell's builder of the "exchange_rates" page.
QWidget *accExchangeRatesPage(const AccPageContext &context, QWidget *parent);
