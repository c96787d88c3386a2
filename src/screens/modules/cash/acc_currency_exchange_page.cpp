/*
 * Exchanges an amount of one cash currency for another and lists the exchanges of a chosen period.
 * load() reads accounts and rates, and applyLoaded() derives the pair and the rate from them
 * before it starts loadHistory(). Posting runs through refusePost(), confirmAndSend() and
 * posted(), with settlePost() for a lost answer. m_pending carries the checked exchange through
 * these steps, m_sent tells posted() that it was stored, and m_writing marks texts the page writes
 * itself. redraw() sets the widgets from the members and then arranges form and history.
 */
#include "screens/modules/cash/acc_currency_exchange_page.h"

#include "core/acc_json_coercion.h"
#include "core/acc_lost_answers.h"
#include "data/repositories/acc_record_matches.h"
#include "data/repositories/acc_written_record.h"
#include "core/acc_transport_exception.h"
#include "domain/entities/acc_cash_entities.h"
#include "domain/mappers/acc_dto_mappers.h"
#include "domain/repositories/acc_cash_repository.h"
#include "l10n/acc_l10n.h"
#include "screens/acc_page_context.h"
#include "services/acc_api.h"
#include "theme/acc_card.h"
#include "theme/acc_colors.h"
#include "theme/acc_icons.h"
#include "theme/acc_spinner.h"
#include "theme/acc_text.h"
#include "theme/acc_theme.h"
#include "utils/acc_date_input.h"
#include "utils/acc_dates.h"
#include "utils/acc_json_display.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_action.h"
#include "widgets/acc_action_bar.h"
#include "widgets/acc_busy_button.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_date_field.h"
#include "widgets/acc_period_filters.h"
#include "widgets/acc_empty_state.h"
#include "widgets/acc_labeled_field.h"
#include "widgets/acc_number_edit.h"
#include "widgets/acc_page_layout.h"
#include "widgets/acc_form_kit.h"
#include "widgets/acc_section_actions.h"
#include "widgets/acc_table_cell.h"
#include "widgets/acc_typed_work.h"
#include "widgets/acc_wrap_layout.h"

#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMargins>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace {

// Serves both the six fields and the history's period: from this width on, each stands in a single
// row.
constexpr int kOneRowFrom = 720;
constexpr int kSplitBelow = 600;
constexpr int kFilterDateWidth = 150;
constexpr int kFieldMinWidth = 120;
// What the history keeps of a low window: its heading and a few rows.
constexpr int kHistoryMinHeight = 160;
constexpr int kSplitGap = 12;
constexpr QRgb kNegative = 0xFFDC2626;
constexpr QRgb kReceived = 0xFF0F766E;
const QString kPost = QStringLiteral("post");

AccTableCell figureCell(const AccJsonObject &row, std::string_view amount, std::string_view currency, QRgb color)
{
    // The trim drops the space left over when the row names no currency. The isolation keeps
    // figure and code in this order in a right-to-left language.
    const QString text = accExchangeFigureOf(accJsonFind(row, amount)) + QLatin1Char(' ') + accJsonTrimmed(row, currency);
    return accTextCell(accLtrIsolated(text.trimmed()), color, 800);
}

QList<AccTableColumn<AccJsonObject>> historyColumns()
{
    using Column = AccTableColumn<AccJsonObject>;
    return {
        Column{.labelKey = QStringLiteral("reports.colDate"), .width = 100, .minWidth = 40,
               .fitContent = true, .cell = [](int, const AccJsonObject &row) {
                   const QString date = formatApiDateOnly(accJsonTrimmed(row, "voucher_date"), QString());
                   return accTextCell(date.isEmpty() ? accDash : accLtrIsolated(date));
               }},
        Column{.labelKey = QStringLiteral("currencyExchange.colFrom"), .align = AccAlign::end, .width = 130,
               .minWidth = 40,
               .fitContent = true, .cell = [](int, const AccJsonObject &row) {
                   return figureCell(row, "from_amount", "from_currency", AccColors::text);
               }},
        Column{.labelKey = QStringLiteral("currencyExchange.colTo"), .align = AccAlign::end, .width = 130,
               .minWidth = 40,
               .fitContent = true,
               .cell = [](int, const AccJsonObject &row) { return figureCell(row, "to_amount", "to_currency", kReceived); }},
        Column{.labelKey = QStringLiteral("currencyExchange.colRate"), .align = AccAlign::end, .width = 90,
               .minWidth = 40,
               .fitContent = true, .cell = [](int, const AccJsonObject &row) {
                   const QString rate = accExchangeImpliedRate(row);
                   return accTextCell(rate == accDash ? rate : accLtrIsolated(rate));
               }},
        Column{.labelKey = QStringLiteral("reports.colNotes"), .width = 180, .minWidth = 40,
               .cell = [](int, const AccJsonObject &row) {
                   // The notes are cleaned before the test for emptiness, so a note that the
                   // cleaning leaves empty shows the dash as well.
                   const QString notes = accCleanNoteZeros(accJsonTrimmed(row, "notes"));
                   return accTextCell(notes.isEmpty() ? accDash : notes).withLines(2);
               }},
    };
}

// A labelled field that follows the language.
AccLabeledField *labeled(const char *key, QWidget *field)
{
    AccLabeledField *box = AccFormKit::labeledField(accLabel(key), field);
    // The lambda keeps the bare pointer `key` for as long as the box lives, so callers must pass a
    // string literal or another text that lasts as long.
    accOnLocaleChanged(box, [box, key] { box->setLabel(accLabel(key)); });
    return box;
}

QComboBox *currencyBox(const QString &objectName)
{
    auto *box = new QComboBox;
    box->setObjectName(objectName);
    box->setFont(AccTextStyle{.size = 12, .weight = 700}.font());
    box->setFrame(false);
    // Seen while no currency is chosen, which redraw() expresses with index -1.
    box->setPlaceholderText(accLabel("cash.currencyRequired"));
    accOnLocaleChanged(box, [box] { box->setPlaceholderText(accLabel("cash.currencyRequired")); });
    return box;
}

QPushButton *textButton(const char *key, AccButtonKind kind, QWidget *parent)
{
    auto *button = new QPushButton(accLabel(key), parent);
    accSetButtonKind(button, kind);
    accOnLocaleChanged(button, [button, key] { button->setText(accLabel(key)); });
    return button;
}

} // namespace

// What one load brings. Accounts and rates arrive as one value, so the page does not combine new
// accounts with rates of an earlier load.
struct AccCurrencyExchangePage::Loaded
{
    QList<AccJsonObject> accounts;
    // An object (a task's value must be assignable).
    AccJson rates;
};

AccCurrencyExchangePage::AccCurrencyExchangePage(AccRepositories repositories, QWidget *parent)
    : QWidget(parent), m_repositories(std::move(repositories))
{
    setObjectName(QStringLiteral("shellPage_currency_exchange"));
    m_host = std::make_unique<AccWidgetHost>(this);
    m_actions = new AccActionBar(this, m_host.get());
    connect(m_actions, &AccActionBar::changed, this, &AccCurrencyExchangePage::redraw);
    // Typed amounts and notes are work: signing out or closing asks first.
    accDeclareTypedWork(this, [this] {
        // The rate is left out because the page fills it in by itself, so a text there does not
        // show that anyone typed. The fields are created further down, in buildForm(), hence the
        // test for null.
        for (const QLineEdit *field : std::initializer_list<const QLineEdit *>{m_fromAmount, m_toAmount, m_notes}) {
            if (field && !field->text().trimmed().isEmpty())
                return true;
        }
        return false;
    });

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_frame = new AccPageLayout(this);
    m_frame->setHideToolbar(true);
    m_frame->setOnRetry([this] { load(); });
    column->addWidget(m_frame);

    m_bodyStack = new QStackedWidget;
    m_needTwo = new AccEmptyState(m_bodyStack);
    m_needTwo->setObjectName(QStringLiteral("accExchangeNeedTwo"));
    m_needTwo->setIcon(AccIcons::currencyExchange);
    m_needTwo->setAction([this] { load(); });
    m_bodyStack->addWidget(m_needTwo);

    // The form above the history, placed by arrangeSplit() (no layout: the
    // form's height must not become the page's minimum, or a window made
    // smaller would keep the old split).
    m_content = new QWidget(m_bodyStack);
    m_formScroll = new QScrollArea(m_content);
    m_formScroll->setObjectName(QStringLiteral("accExchangeFormScroll"));
    m_formScroll->setFrameShape(QFrame::NoFrame);
    // The form takes the width of the viewport, so with the horizontal bar off only its height can
    // scroll.
    m_formScroll->setWidgetResizable(true);
    m_formScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // buildForm() creates the fields and m_formPart, so it has to run before the event filters and
    // connections below use them.
    m_formScroll->setWidget(buildForm());
    m_formScroll->viewport()->setAutoFillBackground(false);
    m_historyCard = buildHistory();
    m_historyCard->setParent(m_content);
    m_bodyStack->addWidget(m_content);
    m_frame->setBody(m_bodyStack);
    // Three sources can change the arrangement: the viewport's width, the size of the content, and
    // the form asking for a new layout. eventFilter() tells them apart.
    m_formScroll->viewport()->installEventFilter(this);
    m_content->installEventFilter(this);
    m_formPart->installEventFilter(this);

    // A programmatic change, as when posted() clears the field, must not start a calculation, so
    // the flag is tested. onRateChanged() makes the same test itself.
    connect(m_fromAmount, &QLineEdit::textChanged, this, [this] {
        if (!m_writing)
            recalcFromAmount();
    });
    connect(m_rate, &QLineEdit::textChanged, this, [this] { onRateChanged(); });
    accOnLocaleChanged(this, [this] {
        m_needTwo->setMessage(accLabel("currencyExchange.needTwoAccounts"));
        m_needTwo->setActionLabel(accLabel("currencyExchange.refresh"));
        m_refresh->setToolTip(accLabel("currencyExchange.refresh"));
        redraw();
    });
    // A write whose answer was lost may have moved the balances: they are
    // read again, with the history.
    connect(AccLostAnswers::instance(), &AccLostAnswers::writeLost, this, [this] { load(); });
    // Puts the widgets into a defined state before the first load starts; the accounts and rates
    // come in later through applyLoaded().
    redraw();
    load();
}

AccCurrencyExchangePage::~AccCurrencyExchangePage() = default;

// ---- building ------------------------------------------------------------------------------

QWidget *AccCurrencyExchangePage::buildForm()
{
    // Built without a parent: the scroll area becomes its owner through setWidget().
    m_formPart = new QWidget;
    m_formPart->setObjectName(QStringLiteral("accExchangeForm"));
    auto *column = new QVBoxLayout(m_formPart);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    // The heading with Refresh and Post.
    auto *titles = new QWidget;
    auto *titleColumn = new QVBoxLayout(titles);
    titleColumn->setContentsMargins(0, 0, 0, 0);
    titleColumn->setSpacing(2);
    QLabel *title = accStyledLabel(accLabel("currencyExchange.newExchange"), AccText::pageTitle, titles);
    QLabel *subtitle = accStyledLabel(accLabel("currencyExchange.subtitle"), AccText::pageSubtitle, titles);
    subtitle->setWordWrap(true);
    accOnLocaleChanged(titles, [title, subtitle] {
        title->setText(accLabel("currencyExchange.newExchange"));
        subtitle->setText(accLabel("currencyExchange.subtitle"));
    });
    titleColumn->addWidget(title);
    titleColumn->addWidget(subtitle);
    m_refresh = AccFormKit::suffixIconButton(AccIcons::refresh, [this] { load(); });
    m_refresh->setObjectName(QStringLiteral("accExchangeRefresh"));
    // The steps of one post. `refuse` checks the fields and fills m_pending, `answer` asks and
    // sends, `settle` finds out what became of a request whose answer was lost, and `then` clears
    // the form, which posted() does only when m_sent is set.
    AccBusyButton *postButton = m_actions->add({
        .key = kPost, .labelKey = QStringLiteral("currencyExchange.post"), .glyph = AccIcons::currencyExchange,
        .kind = AccButtonKind::filled, .objectName = QStringLiteral("accExchangePost"),
        .refuse = [this] { return refusePost(); },
        .answer = [this] { return confirmAndSend(); },
        .settle = [this] { return settlePost(); },
        .then = [this] { posted(); },
    });
    column->addWidget(new AccSectionActions(titles, {m_refresh, postButton}));

    // The six fields, the balance of the source and the notes.
    auto *card = m_fieldsCard = new AccCard;
    card->setObjectName(QStringLiteral("accExchangeCard"));
    auto *cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(14, 14, 14, 14);
    cardColumn->setSpacing(12);
    m_date = AccFormKit::dateField(todayIso());
    m_fromBox = currencyBox(QStringLiteral("accExchangeFrom"));
    m_toBox = currencyBox(QStringLiteral("accExchangeTo"));
    m_fromAmount = AccFormKit::inlineNumberField();
    m_toAmount = AccFormKit::inlineNumberField();
    m_rate = AccFormKit::inlineNumberField(nullptr, accLabel("currencyExchange.rateHint"));
    accOnLocaleChanged(m_rate, [this] { m_rate->setPlaceholderText(accLabel("currencyExchange.rateHint")); });
    // activated comes only from a choice by the user, so refilling the boxes in redraw() does not
    // lead back here. The side not chosen is passed as nullopt.
    connect(m_fromBox, &QComboBox::activated, this,
            [this](int index) { chooseCurrencies(m_fromBox->itemText(index), std::nullopt); });
    connect(m_toBox, &QComboBox::activated, this,
            [this](int index) { chooseCurrencies(std::nullopt, m_toBox->itemText(index)); });
    // The order is the order on the page, filled row by row. In two columns that pairs date with
    // source currency, source amount with target currency, and target amount with rate.
    m_fields = {labeled("currencyExchange.fieldDate", m_date),
                labeled("currencyExchange.fieldFromCurrency", AccFormKit::fieldShell({m_fromBox})),
                labeled("currencyExchange.fieldFromAmount", m_fromAmount),
                labeled("currencyExchange.fieldToCurrency", AccFormKit::fieldShell({m_toBox})),
                labeled("currencyExchange.fieldToAmount", m_toAmount),
                labeled("currencyExchange.fieldRate", m_rate)};
    m_fieldsBox = new QWidget(card);
    // The grid stays empty here; arrangeFields() puts the fields in once the width is known.
    m_fieldsGrid = new QGridLayout(m_fieldsBox);
    m_fieldsGrid->setContentsMargins(0, 0, 0, 0);
    m_fieldsGrid->setHorizontalSpacing(12);
    m_fieldsGrid->setVerticalSpacing(12);
    cardColumn->addWidget(m_fieldsBox);

    m_balanceStrip = new QWidget(card);
    m_balanceStrip->setObjectName(QStringLiteral("accExchangeBalance"));
    auto *strip = new QHBoxLayout(m_balanceStrip);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(6);
    m_balanceIcon = new QLabel(m_balanceStrip);
    m_balanceText = new QLabel(m_balanceStrip);
    // The text contains a currency code from the service; plain text keeps it from being read as
    // markup.
    m_balanceText->setTextFormat(Qt::PlainText);
    strip->addWidget(m_balanceIcon);
    strip->addWidget(m_balanceText, 1);
    cardColumn->addWidget(m_balanceStrip);

    m_notes = AccFormKit::inlineTextField();
    m_notes->setObjectName(QStringLiteral("accExchangeNotes"));
    cardColumn->addWidget(labeled("currencyExchange.fieldNotes", AccFormKit::fieldShell({m_notes})));
    column->addWidget(card);

    // The history's period.
    auto *filters = m_filters = new QWidget;
    filters->setObjectName(QStringLiteral("accExchangeFilters"));
    auto *row = new AccWrapLayout(8, 8, filters);
    row->setContentsMargins(0, 0, 0, 0);
    row->setBottomInLine(true);
    row->setSingleRowFrom(kOneRowFrom);
    m_historyFrom = AccFormKit::dateField(todayIso());
    m_historyTo = AccFormKit::dateField(todayIso());
    for (auto [key, field] : {std::pair{"currencyExchange.filterFrom", m_historyFrom},
                              std::pair{"currencyExchange.filterTo", m_historyTo}}) {
        AccLabeledField *box = labeled(key, field);
        box->setParent(filters);
        box->setFixedWidth(kFilterDateWidth);
        row->addWidget(box);
        // Enter in either date does the same as the Apply button.
        connect(field->edit(), &QLineEdit::returnPressed, this, &AccCurrencyExchangePage::loadHistory);
    }
    m_today = textButton("reports.today", AccButtonKind::outlined, filters);
    m_thisMonth = textButton("reports.thisMonth", AccButtonKind::outlined, filters);
    m_apply = textButton("currencyExchange.applyFilters", AccButtonKind::tonal, filters);
    m_apply->setObjectName(QStringLiteral("accExchangeApply"));
    connect(m_today, &QPushButton::clicked, this, &AccCurrencyExchangePage::showToday);
    connect(m_thisMonth, &QPushButton::clicked, this, &AccCurrencyExchangePage::showThisMonth);
    connect(m_apply, &QPushButton::clicked, this, &AccCurrencyExchangePage::loadHistory);
    row->addWidget(m_today);
    row->addWidget(m_thisMonth);
    row->addTrailingWidget(m_apply);
    column->addWidget(filters);
    // The stretch must remain the last item: placeFilters() counts on it when it puts the period
    // back into the form.
    column->addStretch();
    // Kept so that placeFilters() can take the period out of this column and insert it again.
    m_formColumn = column;
    return m_formPart;
}

// Builds a stack of three pages, a spinner, an error with a retry, and the table; redraw() picks
// one from the state of m_historyLoad.
QWidget *AccCurrencyExchangePage::buildHistory()
{
    auto *card = new AccCard;
    card->setObjectName(QStringLiteral("accExchangeHistory"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(1, 1, 1, 1);
    m_historyStack = new QStackedWidget(card);

    m_historySpinner = new QWidget(m_historyStack);
    auto *spinner = new QVBoxLayout(m_historySpinner);
    spinner->addWidget(new AccSpinner(m_historySpinner), 0, Qt::AlignCenter);
    m_historyStack->addWidget(m_historySpinner);

    m_historyError = new AccEmptyState(m_historyStack);
    m_historyError->setObjectName(QStringLiteral("accExchangeHistoryError"));
    m_historyError->setTone(AccEmptyTone::error);
    m_historyError->setIcon(AccIcons::errorOutline);
    m_historyError->setAction([this] { loadHistory(); });
    m_historyStack->addWidget(m_historyError);

    m_table = new AccDataTable(m_historyStack);
    m_table->setObjectName(QStringLiteral("accExchangeHistoryTable"));
    // The card around the table already provides the frame, with margins of 1 for its border.
    m_table->setEmbedded(true);
    m_table->setColumns(historyColumns());
    m_table->setEmptyText(accLabel("currencyExchange.emptyHistory"));
    accOnLocaleChanged(m_table, [this] { m_table->setEmptyText(accLabel("currencyExchange.emptyHistory")); });
    m_historyStack->addWidget(m_table);
    column->addWidget(m_historyStack);
    return card;
}

// ---- loading -------------------------------------------------------------------------------

QCoro::Task<AccCurrencyExchangePage::Loaded> AccCurrencyExchangePage::fetch(AccRepositories repositories)
{
    // One after the other; each task is named before it is awaited.
    Loaded loaded;
    QCoro::Task<CashSetupEntity> settingUp = repositories.cash().getCashSetup();
    const CashSetupEntity setup = co_await std::move(settingUp);
    loaded.accounts = accEntityObjects(setup.accounts());
    QCoro::Task<ExchangeRatesEntity> reading = repositories.cash().getExchangeRates();
    const ExchangeRatesEntity rates = co_await std::move(reading);
    loaded.rates = rates.raw().json();
    co_return loaded;
}

void AccCurrencyExchangePage::load()
{
    // The read works on a copy of the bundle and does not capture the page; only the second
    // function, which applies the result, uses members.
    m_load.run(
        this, [repositories = m_repositories] { return fetch(repositories); },
        [this](const Loaded &loaded) { applyLoaded(loaded); });
}

void AccCurrencyExchangePage::applyLoaded(const Loaded &loaded)
{
    // The codes offered and the source balance are both taken from this filtered list, so an
    // account that is not active plays no part in either.
    m_accounts = accActiveCashAccounts(loaded.accounts);
    // Rates that are not an object give an empty table. The currencies can still be chosen then,
    // but without a cross rate no rate is filled in.
    const AccJsonObject *rates = asMap(loaded.rates);
    m_rates = accExchangeRateTable(rates ? *rates : AccJsonObject());
    // The present pair is handed in, so that a refresh can take account of what was chosen before.
    m_pair = accDefaultExchangePair(codes(), m_pair);
    redraw();
    // New rates may change the cross rate of an unchanged pair, so rate and target amount are
    // worked out again from the source amount.
    recalcFromAmount();
    loadHistory();
}

QCoro::Task<QList<AccJsonObject>> AccCurrencyExchangePage::fetchHistory(AccRepositories repositories, AccPeriod period)
{
    QCoro::Task<AccReportGenericResult> reading = repositories.api().reportCurrencyExchange(period);
    const AccReportGenericResult report = co_await std::move(reading);
    // A missing "pairs" counts as no exchanges. One that is present but no list raises an error,
    // so that an unreadable answer does not pass for an empty history.
    const AccJson *pairs = accJsonFind(report.json(), "pairs");
    if (pairs && !pairs->is_array())
        throw AccFormatException(QStringLiteral("The exchanges cannot be read: \"pairs\" is not a list."));
    QList<AccJsonObject> rows = pairs ? mapList(*pairs) : QList<AccJsonObject>();
    // Sorted here, so both callers, the history and settlePost(), receive the rows in the same
    // order.
    accSortExchangeHistory(rows);
    co_return rows;
}

void AccCurrencyExchangePage::loadHistory()
{
    // Typed dates go out as yyyy-MM-dd; an empty one is left out.
    const std::optional<QMap<QString, QString>> filters = accPeriodFilters(this, m_historyFrom, m_historyTo);
    // Without usable dates nothing is requested and the rows shown so far stay.
    if (!filters)
        return;
    AccPeriod period;
    // A side without a date stays unset in the period, which leaves the range open there.
    if (filters->contains(QStringLiteral("from")))
        period.from = filters->value(QStringLiteral("from"));
    if (filters->contains(QStringLiteral("to")))
        period.to = filters->value(QStringLiteral("to"));
    // The period is copied into the read, so typing in the date fields meanwhile does not alter a
    // request under way.
    m_historyLoad.run(
        this, [repositories = m_repositories, period] { return fetchHistory(repositories, period); },
        [this](const QList<AccJsonObject> &rows) { m_history = rows; });
}

void AccCurrencyExchangePage::showToday()
{
    // Setting the text does not load by itself, since only Enter and the buttons do; the history
    // is therefore asked for once, after both dates are set.
    m_historyFrom->setText(todayIso());
    m_historyTo->setText(todayIso());
    loadHistory();
}

void AccCurrencyExchangePage::showThisMonth()
{
    const QString today = todayIso();
    // The first eight characters of yyyy-MM-dd are year, month and both dashes, so adding 01 gives
    // the first day of the month.
    m_historyFrom->setText(today.left(8) + QStringLiteral("01"));
    m_historyTo->setText(today);
    loadHistory();
}

// ---- the fields ----------------------------------------------------------------------------

void AccCurrencyExchangePage::chooseCurrencies(std::optional<QString> from, std::optional<QString> to)
{
    // Only the side that was given is a new choice. The pair is replaced as a whole, because
    // choosing the other side's code changes both.
    m_pair = accChooseExchangeCurrency(m_pair, from, to);
    // The boxes and the balance follow the new pair first; then the rate and the target amount are
    // calculated for it.
    redraw();
    recalcFromAmount();
}

void AccCurrencyExchangePage::writeRate(double rate)
{
    // The number is kept beside its text because the text may carry fewer digits. refusePost()
    // hands over both, so the check can tell an untouched rate from a typed one.
    m_writtenRate = rate;
    m_writtenRateText = accExchangeInputText(rate);
    // setText() emits textChanged before it returns. Without the flag onRateChanged() would take
    // the page's own rate for a typed one.
    m_writing = true;
    m_rate->setText(m_writtenRateText);
    m_writing = false;
}

void AccCurrencyExchangePage::writeToAmount(double amount)
{
    m_writing = true;
    // Typing in this field calculates nothing. An amount entered by hand stays until a new source
    // amount, rate, pair or load overwrites it.
    m_toAmount->setText(accExchangeInputText(amount));
    m_writing = false;
}

// Fills in the table's rate for the pair and the target amount that follows from it: 20 at a cross
// rate of 1500 gives 30000. It also runs on each change of the source amount, so a rate typed
// earlier gives way to the table's rate whenever there is one.
void AccCurrencyExchangePage::recalcFromAmount()
{
    if (!m_pair.from || !m_pair.to)
        return;
    const std::optional<double> cross = accCrossRate(m_rates, *m_pair.from, *m_pair.to);
    // Without a usable cross rate both fields keep their texts, so a rate can be typed by hand.
    if (!cross || *cross <= 0)
        return;
    writeRate(*cross);
    // An empty or unreadable amount counts as 0 and leaves the target amount as it stands; only
    // the rate is written then.
    const double amountOut = m_fromAmount->value().value_or(0);
    // Multiplies by the full cross rate, not by the text in the rate field, so shortening that
    // text does not change the amount.
    if (amountOut > 0)
        writeToAmount(amountOut * *cross);
}

// Applies a rate typed by the user: 20 at 1480 gives 29600. The remembered m_writtenRate stays
// what the page wrote last, and the source amount is left alone, so the two calculations do not
// set each other off.
void AccCurrencyExchangePage::onRateChanged()
{
    if (m_writing || !m_pair.from || !m_pair.to)
        return;
    const double rate = m_rate->value().value_or(0);
    const double amountOut = m_fromAmount->value().value_or(0);
    // While the rate is being retyped it may be empty or 0 for a moment; the target amount then
    // stays instead of dropping to 0.
    if (rate > 0 && amountOut > 0)
        writeToAmount(amountOut * rate);
}

double AccCurrencyExchangePage::sourceBalance() const
{
    return m_pair.from ? accExchangeBalance(m_accounts, *m_pair.from) : 0;
}

// ---- posting -------------------------------------------------------------------------------

std::optional<QString> AccCurrencyExchangePage::refusePost()
{
    // The amounts and the rate go in as the texts typed; reading and judging them is left to
    // accCheckExchange(), which returns either a refusal key or the body to send.
    const AccExchangeDraft draft{.pair = m_pair,
                                 .fromAmount = m_fromAmount->text(),
                                 .toAmount = m_toAmount->text(),
                                 .rate = m_rate->text(),
                                 .date = m_date->text(),
                                 .notes = m_notes->text(),
                                 .balance = sourceBalance(),
                                 .writtenRate = m_writtenRate,
                                 .writtenRateText = m_writtenRateText};
    m_pending = accCheckExchange(draft);
    // Set on each attempt, so the mark on the date also disappears when the date is right and
    // something else is refused.
    accSetFieldError(m_date, m_pending.refusalKey == accDateInvalidKey()
                                 || m_pending.refusalKey == QLatin1String("movements.dateRequired"));
    if (!m_pending.refusalKey.isEmpty())
        return accT(m_pending.refusalKey);
    // Writes back the date exactly as the body holds it, so the field shows what will be sent.
    m_date->setText(asString(m_pending.body, "voucher_date").value_or(QString()));
    return std::nullopt;
}

QCoro::Task<QString> AccCurrencyExchangePage::confirmAndSend()
{
    // Reset before the question, so that after a cancel or a failed request posted() finds nothing
    // to do and the input stays.
    m_sent = false;
    // A copy, so the exchange described in the question is the one sent, even if m_pending changes
    // while the question is open.
    const AccExchangeCheck pending = m_pending;
    const QString from = asString(pending.body, "from_currency").value_or(QString());
    const QString to = asString(pending.body, "to_currency").value_or(QString());
    // Builds one line with the amount given, an arrow and the amount received. It is isolated as
    // left to right below, so the arrow keeps pointing from source to target in either reading
    // direction.
    const QString line = accExchangeFigure(pending.fromAmount) + QLatin1Char(' ') + from + QStringLiteral("  \u2192  ")
                         + accExchangeFigure(pending.toAmount) + QLatin1Char(' ') + to;
    AccQuestion question{.title = accLabel("currencyExchange.confirmTitle"),
                         .text = accLabel("currencyExchange.confirmMessage") + QStringLiteral("\n\n") + accLtrIsolated(line),
                         .choices = {accLabel("common.cancel"), accLabel("currencyExchange.post")}};
    // The page can be destroyed during either wait below, so `self` is tested after each one
    // before members are used.
    const QPointer<AccCurrencyExchangePage> self(this);
    AccHost *host = m_host.get();
    QCoro::Task<bool> asking = accConfirmed(host, std::move(question));
    const bool yes = co_await std::move(asking);
    if (!self || !yes)
        co_return QString();
    // Counts on refusePost() having accepted the fields, which is what leaves an object in the
    // body; the pointer is not tested again.
    AccJsonObject body = *asMap(pending.body);
    QCoro::Task<AccJsonObject> sending = m_repositories.api().cash().exchangeCurrency(std::move(body));
    const AccJsonObject answer = co_await std::move(sending);
    if (!self)
        co_return QString();
    // Reached only with an answer in hand. If the request throws, the flag stays down and the
    // typed values are kept.
    m_sent = true;
    const QString message = asString(answer, "message").value_or(QString()).trimmed();
    // The service's own message is preferred; a blank one is replaced by the page's text.
    co_return message.isEmpty() ? accLabel("currencyExchange.postSuccess") : message;
}

QCoro::Task<AccSettled> AccCurrencyExchangePage::settlePost()
{
    const QPointer<AccCurrencyExchangePage> self(this);
    // m_pending still holds the exchange that was sent, and its body is what the rows read again
    // are compared with. If it is no object, an empty one takes its place.
    const AccJsonObject body = asMap(m_pending.body) ? *asMap(m_pending.body) : AccJsonObject();
    const QString date = asString(body, "voucher_date").value_or(QString());
    // The exchanges of its date read again (the rows name nobody who made
    // them); the balances are read again as every lost write makes them.
    QCoro::Task<AccWrittenRecord> finding = accSettleCreated(
        fetchHistory(m_repositories, AccPeriod{.from = date, .to = date}), accExchangeMatch(), body, QString());
    AccWrittenRecord found = co_await std::move(finding);
    if (!self)
        co_return found.settled;
    // Only an exchange that was found gets the follow-up; with any other outcome the form keeps
    // its input.
    if (found.settled.outcome == AccSettled::Outcome::stored) {
        // As after its answer: the amounts go, the balances are read again.
        found.settled.textKey = QStringLiteral("currencyExchange.postSuccess");
        found.settled.then = [self] {
            if (!self)
                return;
            // confirmAndSend() never reached this assignment because its answer was lost, and
            // posted() returns at once without it. The page is tested again above, since this
            // function may run later.
            self->m_sent = true;
            self->posted();
        };
    }
    co_return found.settled;
}

void AccCurrencyExchangePage::posted()
{
    if (!m_sent)
        return;
    // Lowered at once, so that a second call without a new exchange clears nothing.
    m_sent = false;
    // Clearing the source amount emits textChanged; under the flag it does not write a rate or an
    // amount into the form being emptied.
    m_writing = true;
    m_fromAmount->clear();
    m_toAmount->clear();
    m_writing = false;
    m_notes->clear();
    // Reads the changed balances; applyLoaded() then also loads the history with the new exchange
    // in it.
    load();
}

// ---- drawing -------------------------------------------------------------------------------

// The sizes are read once the layouts have given them: the fields follow the
// width of the form's viewport (never the form's own width, which its fields
// widen), the split follows the height of the content and the form's height
// at that width, whatever the order of resizes and loads.
bool AccCurrencyExchangePage::eventFilter(QObject *watched, QEvent *event)
{
    // The viewport's width decides the number of columns, and that decides the form's height, so
    // the fields are arranged before the split.
    if (watched == m_formScroll->viewport() && event->type() == QEvent::Resize) {
        arrangeFields();
        arrangeSplit();
    } else if ((watched == m_content && event->type() == QEvent::Resize)
               || (watched == m_formPart && event->type() == QEvent::LayoutRequest)) {
        arrangeSplit();
    }
    // The events are only watched and still reach their widgets.
    return QWidget::eventFilter(watched, event);
}

// The room inside the card: the viewport's width less the card's margins and its frame on both
// sides. With margins of 14 and a frame of 1, a viewport of 760 leaves 730.
int AccCurrencyExchangePage::fieldsWidth() const
{
    const QMargins margins = m_fieldsCard->layout()->contentsMargins();
    return m_formScroll->viewport()->width() - margins.left() - margins.right() - 2 * m_fieldsCard->frameWidth();
}

// Six in a row from 720 wide; else two from 360 wide, else one, each at
// least 120 wide (in the row they share what there is, so that they never
// widen the form beyond the page).
void AccCurrencyExchangePage::arrangeFields()
{
    const int width = fieldsWidth();
    const int columns = width >= kOneRowFrom ? 6 : (width >= 360 ? 2 : 1);
    // Nothing is taken out of the grid while the number of columns stays the same, so the many
    // resize steps of a dragged window do not rebuild it.
    if (columns == m_fieldColumns)
        return;
    m_fieldColumns = columns;
    for (AccLabeledField *field : std::as_const(m_fields)) {
        m_fieldsGrid->removeWidget(field);
        field->setMinimumWidth(columns == 6 ? 0 : kFieldMinWidth);
    }
    // All six columns are set, because a stretch left over from the wide form would keep reserving
    // width for columns that are empty now.
    for (int i = 0; i < 6; ++i)
        m_fieldsGrid->setColumnStretch(i, i < columns ? 1 : 0);
    // Integer division gives the row and the remainder the column: in two columns the field at
    // index 4 goes to row 2, column 0.
    for (int i = 0; i < int(m_fields.size()); ++i)
        m_fieldsGrid->addWidget(m_fields.at(i), i / columns, i % columns, Qt::AlignTop);
}

// Narrow, the form scrolls in two thirds of the height and the history takes
// the rest; wide, the form takes its natural height at its width (the
// history keeps room for a few rows, the form scrolling above it when the
// window is too low for both).
//
// From 600 wide the history's period stands with the history, above its
// table, so that it never scrolls out of sight; narrower it scrolls with the
// form.
void AccCurrencyExchangePage::arrangeSplit()
{
    const int width = m_content->width();
    const int height = m_content->height();
    const bool wide = width >= kSplitBelow;
    // Must come before the measuring: the period adds to the form's height while it stands inside
    // the form.
    placeFilters(wide);
    // The wrapping subtitle makes the height depend on the width, so the plain size hint serves
    // only a form that has no height for a width.
    const int natural = m_formPart->hasHeightForWidth() ? m_formPart->heightForWidth(width)
                                                        : m_formPart->sizeHint().height();
    const int filters = !wide ? 0
                        : m_filters->hasHeightForWidth() ? m_filters->heightForWidth(width)
                                                         : m_filters->sizeHint().height();
    // What the wide form must leave free. For a height of 700, a natural height of 400 and a
    // period of 50, this is 234: the form keeps its 400 and the history gets 226. At a height of
    // 500 the form shrinks to 266 and scrolls, and the history gets exactly 160.
    const int below = wide ? filters + 2 * kSplitGap + kHistoryMinHeight : 0;
    // The lower bound of 0 matters when the window is lower than the room kept free. Narrow, a
    // height of 600 gives the form 400 and, after the gap, the history 188.
    const int form = std::max(0, wide ? std::min(natural, height - below) : height * 2 / 3);
    m_formScroll->setGeometry(0, 0, width, form);
    int top = form + kSplitGap;
    if (wide) {
        m_filters->setGeometry(0, top, width, filters);
        top += filters + kSplitGap;
    }
    m_historyCard->setGeometry(0, top, width, std::max(0, height - top));
}

void AccCurrencyExchangePage::placeFilters(bool withHistory)
{
    // The parent tells where the period stands now. Returning early also ends the round that a
    // move starts, since moving it makes the form ask for a new layout, which calls arrangeSplit()
    // again.
    if (withHistory == (m_filters->parentWidget() == m_content))
        return;
    if (withHistory) {
        // With the content as its parent the period belongs to no layout, and arrangeSplit() sets
        // its geometry itself.
        m_formColumn->removeWidget(m_filters);
        m_filters->setParent(m_content);
    } else {
        m_filters->setParent(m_formPart);
        // Before the closing stretch.
        m_formColumn->insertWidget(m_formColumn->count() - 1, m_filters);
    }
    // Qt hides a widget whose parent changes, so it has to be shown again after either move.
    m_filters->show();
}

// Brings the widgets in line with the members and can be called at any time. It changes neither
// the pair nor the amounts, so repeated calls do no harm to what was typed.
void AccCurrencyExchangePage::redraw()
{
    const bool posting = m_actions->isPosting();
    m_frame->setError(m_load.error());
    m_frame->setLoading(m_load.isLoading());
    const QStringList offered = codes();
    // An exchange needs two different currencies; with fewer the form is replaced by the note,
    // whose button loads again.
    m_bodyStack->setCurrentWidget(offered.size() < 2 ? static_cast<QWidget *>(m_needTwo) : m_content);

    // Each side offers every code; choosing the other side's code swaps
    // the two (chooseCurrencies).
    for (auto [box, mine] : {std::pair{m_fromBox, m_pair.from}, std::pair{m_toBox, m_pair.to}}) {
        // Emptying and refilling a box changes its current index several times; the blocker keeps
        // these passing states from being announced.
        const QSignalBlocker quiet(box);
        box->clear();
        box->addItems(offered);
        // A chosen code that is no longer offered gives -1 as well, and the box then shows its
        // placeholder.
        box->setCurrentIndex(mine ? int(offered.indexOf(*mine)) : -1);
        box->setEnabled(!posting);
    }
    // Read-only rather than disabled, so the figures of the exchange under way stay readable and
    // can be selected.
    for (QLineEdit *edit : {m_date->edit(), static_cast<QLineEdit *>(m_fromAmount),
                            static_cast<QLineEdit *>(m_toAmount), static_cast<QLineEdit *>(m_rate), m_notes})
        edit->setReadOnly(posting);
    m_refresh->setEnabled(!posting);
    m_actions->refresh();

    m_balanceStrip->setVisible(m_pair.from.has_value());
    if (m_pair.from) {
        const double balance = sourceBalance();
        const QRgb color = balance < 0 ? kNegative : AccColors::text;
        m_balanceIcon->setPixmap(accIconPixmap(AccIcons::accountBalanceWallet, AccColors::color(color), 18));
        m_balanceText->setText(accLabel("currencyExchange.availableBalance") + QStringLiteral(": ")
                               + accLtrIsolated(accExchangeFigure(balance) + QLatin1Char(' ') + *m_pair.from));
        AccTextStyle{13, 800, color, 0}.applyTo(m_balanceText);
    }

    for (QPushButton *button : {m_today, m_thisMonth, m_apply})
        button->setEnabled(!m_historyLoad.isLoading());
    // Loading is tested before the error, so a retry shows the spinner and not an older message.
    if (m_historyLoad.isLoading()) {
        m_historyStack->setCurrentWidget(m_historySpinner);
    } else if (m_historyLoad.error()) {
        m_historyError->setMessage(*m_historyLoad.error());
        m_historyStack->setCurrentWidget(m_historyError);
    } else {
        m_table->setRows(m_history);
        m_historyStack->setCurrentWidget(m_table);
    }
    // Comes last, because showing or hiding the balance strip and changing its text can alter the
    // height the form needs.
    arrangeFields();
    arrangeSplit();
}

QWidget *accCurrencyExchangePage(const AccPageContext &context, QWidget *parent)
{
    return new AccCurrencyExchangePage(context.repositories, parent);
}
