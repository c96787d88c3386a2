/*
 * Shows one editable card per currency with its rate against a base currency, and sends the rates
 * back through the cash repository. A load turns the answer into m_rows, keeps a copy of the rate
 * texts in m_loadedRates, and builds the cards from the rows. Typing writes straight into m_rows,
 * so the save body, the validity check and the unsaved-work test read the rows and not the fields.
 * The card widgets are held in lists that share the index of m_rows, which is why a load replaces
 * rows and cards together.
 */
#include "screens/modules/cash/acc_exchange_rates_page.h"

#include "domain/repositories/acc_cash_repository.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "screens/acc_page_context.h"
#include "theme/acc_card.h"
#include "theme/acc_colors.h"
#include "theme/acc_icons.h"
#include "theme/acc_text.h"
#include "theme/acc_theme.h"
#include "utils/acc_currency_names.h"
#include "widgets/acc_action.h"
#include "widgets/acc_action_bar.h"
#include "widgets/acc_busy_button.h"
#include "widgets/acc_content_card.h"
#include "widgets/acc_form_kit.h"
#include "widgets/acc_labeled_field.h"
#include "widgets/acc_number_edit.h"
#include "widgets/acc_page_layout.h"
#include "widgets/acc_stat_chip.h"
#include "widgets/acc_toolbar_card.h"
#include "widgets/acc_typed_work.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace {

const QString kSave = QStringLiteral("save");
constexpr QRgb kEur = 0xFF2563EB;
constexpr QRgb kUsd = 0xFF15803D;
constexpr QRgb kOther = 0xFFE9252E;
// The Material Icons glyph "sync".
constexpr char16_t kSyncGlyph = 0xe627;

// The comparison is exact and case-sensitive: "EUR" gives kEur, while "eur" or any other code
// falls through to kOther.
QRgb accentOf(const QString &code)
{
    if (code == QLatin1String("EUR"))
        return kEur;
    if (code == QLatin1String("USD"))
        return kUsd;
    return kOther;
}

// Gives the colour as text for a style sheet. HexArgb keeps the alpha; the default name() would
// drop it and paint the tint opaque.
QString tint(QRgb color, qreal opacity)
{
    return AccColors::color(AccColors::withOpacity(color, opacity)).name(QColor::HexArgb);
}

// Sends the rates; the answer is not used.
QCoro::Task<> sendRates(AccRepositories repositories, AccJsonObject body)
{
    // Both parameters are taken by value, so the coroutine holds its own copies for as long as the
    // request is awaited, whatever happens to the caller's objects.
    QCoro::Task<ExchangeRatesEntity> saving = repositories.cash().updateExchangeRates(std::move(body));
    co_await std::move(saving);
}

} // namespace

// Builds the fixed parts once: the bar, the panel with an empty card grid, and the note. The cards
// come only with a load.
AccExchangeRatesPage::AccExchangeRatesPage(AccRepositories repositories, QWidget *parent)
    : QWidget(parent), m_repositories(std::move(repositories))
{
    setObjectName(QStringLiteral("shellPage_exchange_rates"));
    m_host = std::make_unique<AccWidgetHost>(this);
    m_actions = new AccActionBar(this, m_host.get());
    connect(m_actions, &AccActionBar::changed, this, &AccExchangeRatesPage::redraw);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_frame = new AccPageLayout(this);
    m_frame->setHideToolbar(true);
    m_frame->setOnRetry([this] { load(); });
    column->addWidget(m_frame);

    // The actions bar: the base currency, Save and Refresh.
    auto *bar = new AccToolbarCard;
    bar->setObjectName(QStringLiteral("accExchangeRatesBar"));
    m_baseChip = new AccStatChip(bar);
    m_baseChip->setIcon(AccIcons::payments);
    m_baseChip->setColor(kOther);
    // Save cannot be pressed during a load, when the rows are about to be replaced. The body is
    // built from m_rows when the task starts; value_or covers the case where no body can be made,
    // which refuseSave is there to catch first. Loading again afterwards also renews
    // m_loadedRates, so the saved texts stop counting as unsaved work.
    AccBusyButton *save = m_actions->add({
        .key = kSave, .labelKey = QStringLiteral("common.save"), .glyph = AccIcons::save,
        .kind = AccButtonKind::filled, .objectName = QStringLiteral("accExchangeRatesSave"),
        .enabled = [this] { return !m_load.isLoading(); },
        .refuse = [this] { return refuseSave(); },
        .task = [this] { return sendRates(m_repositories, accFxSaveBody(m_rows).value_or(AccJsonObject())); },
        .doneKey = QStringLiteral("common.saved"),
        .then = [this] { load(); },
    });
    m_refresh = AccFormKit::suffixIconButton(AccIcons::refresh, [this] { load(); });
    m_refresh->setObjectName(QStringLiteral("accExchangeRatesRefresh"));
    bar->setChildren({m_baseChip, new AccToolbarGap, save, m_refresh});
    m_frame->setFilters(bar);

    // The rates.
    auto *panel = new QWidget;
    auto *panelColumn = new QVBoxLayout(panel);
    panelColumn->setContentsMargins(6, 6, 6, 6);
    panelColumn->setSpacing(6);
    QLabel *title = accStyledLabel(accLabel("exchangeRates.panelTitle"), {15, 800, AccColors::text, 0}, panel);
    QLabel *hint = accStyledLabel(accLabel("exchangeRates.panelHint"), AccText::pageSubtitle, panel);
    panelColumn->addWidget(title);
    panelColumn->addWidget(hint);
    panelColumn->addSpacing(8);
    m_cardsBox = new QWidget(panel);
    m_cardsGrid = new QGridLayout(m_cardsBox);
    m_cardsGrid->setContentsMargins(0, 0, 0, 0);
    m_cardsGrid->setSpacing(12);
    m_cardsBox->installEventFilter(this);
    panelColumn->addWidget(m_cardsBox);
    m_emptyHint = accStyledLabel(accLabel("exchangeRates.panelHint"), AccText::body, panel);
    m_emptyHint->setObjectName(QStringLiteral("accExchangeRatesNone"));
    panelColumn->addWidget(m_emptyHint);
    panelColumn->addSpacing(8);

    auto *note = new QWidget(panel);
    note->setObjectName(QStringLiteral("accExchangeRatesSync"));
    note->setAttribute(Qt::WA_StyledBackground);
    // The selector names this one widget, so the border and background do not spread to the icon
    // and text labels inside it.
    note->setStyleSheet(QStringLiteral("#accExchangeRatesSync { background: #EFF6FF; border: 1px solid #BFDBFE;"
                                       " border-radius: 10px; }"));
    auto *noteRow = new QHBoxLayout(note);
    noteRow->setContentsMargins(12, 10, 12, 10);
    noteRow->setSpacing(8);
    auto *noteIcon = new QLabel(note);
    noteIcon->setPixmap(accIconPixmap(kSyncGlyph, QColor(0xFF1D4ED8), 18));
    QLabel *noteText = accStyledLabel(accLabel("exchangeRates.syncNote"), {12, 600, 0xFF1E3A8A, 0}, note);
    noteText->setWordWrap(true);
    noteRow->addWidget(noteIcon, 0, Qt::AlignTop);
    noteRow->addWidget(noteText, 1);
    panelColumn->addWidget(note);
    panelColumn->addStretch();

    auto *card = new AccContentCard(nullptr, panel);
    card->setObjectName(QStringLiteral("accExchangeRatesCard"));
    m_frame->setBody(card);

    // A language change rewrites the texts in place instead of building the cards again, so rates
    // being typed stay in their fields.
    accOnLocaleChanged(this, [this, title, hint, noteText] {
        title->setText(accLabel("exchangeRates.panelTitle"));
        hint->setText(accLabel("exchangeRates.panelHint"));
        m_emptyHint->setText(accLabel("exchangeRates.panelHint"));
        noteText->setText(accLabel("exchangeRates.syncNote"));
        m_baseChip->setLabel(accLabel("exchangeRates.baseCurrency"));
        m_refresh->setToolTip(accLabel("common.refresh"));
        relabelCards();
    });
    // A rate typed and not saved is work: signing out or closing asks first.
    accDeclareTypedWork(this, [this] {
        for (int i = 0; i < int(m_rows.size()); ++i) {
            if (i >= m_loadedRates.size() || m_rows.at(i).rateText != m_loadedRates.at(i))
                return true;
        }
        return false;
    });
    // These come last because redraw uses the frame, the chip, the refresh button and the action
    // bar, all of which must exist by then.
    redraw();
    load();
}

AccExchangeRatesPage::~AccExchangeRatesPage() = default;

// Used by the first opening, Refresh, the frame's retry and the follow-up of a save. The answer
// replaces every row, including rates typed but not saved. The base currency and the rows are set
// before showRows, since the cards draw their previews from both.
void AccExchangeRatesPage::load()
{
    m_load.run(
        this, [repositories = m_repositories] { return repositories.cash().getExchangeRates(); },
        [this](const ExchangeRatesEntity &rates) {
            const AccJsonObject answer = rates.raw().toJson();
            m_base = accFxBaseCurrency(answer);
            m_rows = accFxRows(answer);
            m_loadedRates.clear();
            for (const AccFxRow &row : std::as_const(m_rows))
                m_loadedRates.append(row.rateText);
            showRows();
        });
}

// The cards of the rows, made afresh (the rows' texts are kept in m_rows).
void AccExchangeRatesPage::showRows()
{
    // Deleting a card deletes its fields and labels too, so the lists pointing at them are emptied
    // in the same step. It also ends the old fields' connections, whose row indexes belonged to
    // the previous rows.
    qDeleteAll(m_cards);
    m_cards.clear();
    m_rateFields.clear();
    m_previews.clear();
    m_names.clear();
    m_rateLabels.clear();
    // rateCard appends to the field, preview, name and label lists itself, so going through the
    // rows in order keeps each list index equal to the row index.
    for (int i = 0; i < int(m_rows.size()); ++i)
        m_cards.append(rateCard(i));
    m_emptyHint->setVisible(m_rows.isEmpty());
    m_cardsBox->setVisible(!m_rows.isEmpty());
    // Forces a new arrangement. With two cards side by side before and after a load, the column
    // count would still be 2 and arrangeCards would return without placing the new cards.
    m_arranged = -1;
    arrangeCards();
}

// Builds the card of one row and registers its widgets in the parallel lists, so it must be called
// once per row, in row order.
QWidget *AccExchangeRatesPage::rateCard(int index)
{
    const AccFxRow &row = m_rows.at(index);
    const QRgb accent = accentOf(row.code);
    auto *card = new QWidget(m_cardsBox);
    card->setObjectName(QStringLiteral("accRateCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("#accRateCard { background: %1; border: 1px solid %2; border-radius: 12px; }")
                            .arg(tint(accent, 0.05), tint(accent, 0.25)));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(10);

    auto *header = new QHBoxLayout;
    header->setSpacing(10);
    auto *icon = new QLabel(card);
    icon->setFixedSize(36, 36);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(accIconPixmap(AccIcons::currencyExchange, AccColors::color(accent), 20));
    icon->setStyleSheet(QStringLiteral("background: %1; border-radius: 10px;").arg(tint(accent, 0.14)));
    header->addWidget(icon);
    auto *names = new QVBoxLayout;
    names->setSpacing(0);
    // The program's name of the currency in the interface language; the
    // service's name only for a currency the program does not know.
    QLabel *name = accStyledLabel(AccCurrencyNames::localizedName(row.code, accLanguage(), row.name),
                                  {14, 800, AccColors::text, 0}, card);
    // Plain text is set because a label otherwise detects markup by itself, and this name may come
    // from the service.
    name->setTextFormat(Qt::PlainText);
    m_names.append(name);
    QLabel *code = accStyledLabel(row.code, {11, 600, AccColors::mutedText, 0}, card);
    code->setTextFormat(Qt::PlainText);
    names->addWidget(name);
    names->addWidget(code);
    header->addLayout(names, 1);
    QLabel *symbol = accStyledLabel(row.symbol, {22, 900, accent, 0}, card);
    symbol->setTextFormat(Qt::PlainText);
    header->addWidget(symbol);
    column->addLayout(header);

    AccNumberEdit *rate = AccFormKit::inlineNumberField(nullptr, accLabel("exchangeRates.rateHint"));
    rate->setObjectName(QStringLiteral("accRate_") + row.code);
    // The text goes in before textChanged is connected, so filling the field does not run the
    // handler below.
    rate->setText(row.rateText);
    AccLabeledField *field = AccFormKit::labeledField(accLabel("exchangeRates.panelHint"), rate);
    column->addWidget(field);

    auto *preview = new QLabel(card);
    preview->setObjectName(QStringLiteral("accRatePreview"));
    preview->setTextFormat(Qt::PlainText);
    AccTextStyle{13, 800, accent, 0}.applyTo(preview);
    preview->setText(accFxPreview(row, m_base));
    preview->setContentsMargins(10, 8, 10, 8);
    preview->setStyleSheet(QStringLiteral("background: white; border-radius: 8px;"));
    column->addWidget(preview);

    // Keeps the row in step with the field on each change and removes the error mark at once. The
    // row is looked up by index rather than by a held reference, because a load replaces the whole
    // list; the bound check covers a shorter one.
    connect(rate, &QLineEdit::textChanged, this, [this, index, preview, rate](const QString &text) {
        accSetFieldError(rate, false);
        if (index >= m_rows.size())
            return;
        m_rows[index].rateText = text;
        preview->setText(accFxPreview(m_rows.at(index), m_base));
    });
    m_rateFields.append(rate);
    m_previews.append(preview);
    m_rateLabels.append(field);
    return card;
}

// The first row whose rate cannot be sent is named and marked; nothing is
// sent.
std::optional<QString> AccExchangeRatesPage::refuseSave()
{
    const std::optional<int> bad = accFxFirstInvalidRow(m_rows);
    // An empty optional equals no index, so when all rows are valid this loop clears every mark.
    // With bad at 1, only the second field is marked and the others are cleared.
    for (int i = 0; i < int(m_rateFields.size()); ++i)
        accSetFieldError(m_rateFields.at(i), bad == i);
    if (!bad)
        return std::nullopt;
    if (*bad < m_rateFields.size())
        m_rateFields.at(*bad)->setFocus();
    return accT(QStringLiteral("exchangeRates.rateInvalid"), {{QStringLiteral("currency"), m_rows.at(*bad).code}});
}

// Only texts are replaced. The code and symbol labels are left alone, as they come from the row
// and not from the language.
void AccExchangeRatesPage::relabelCards()
{
    for (int i = 0; i < int(m_rateFields.size()) && i < int(m_rows.size()); ++i) {
        m_rateFields.at(i)->setPlaceholderText(accLabel("exchangeRates.rateHint"));
        m_rateLabels.at(i)->setLabel(accLabel("exchangeRates.panelHint"));
        m_previews.at(i)->setText(accFxPreview(m_rows.at(i), m_base));
        m_names.at(i)->setText(AccCurrencyNames::localizedName(m_rows.at(i).code, accLanguage(), m_rows.at(i).name));
    }
}

// Needed besides the event filter: while the cards' area is not visible, arrangeCards measures the
// page itself.
void AccExchangeRatesPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrangeCards();
}

// The cards follow the width of their own area (the page keeps its size
// while a load replaces them).
bool AccExchangeRatesPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_cardsBox && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        arrangeCards();
    return QWidget::eventFilter(watched, event);
}

// Side by side in equal widths from 600 wide with fewer than three cards;
// else one above the other.
void AccExchangeRatesPage::arrangeCards()
{
    const int width = m_cardsBox->isVisible() ? m_cardsBox->width() : this->width();
    // At 700 wide, two cards give 2 columns and three cards give 1. With no cards, max keeps the
    // count at 1.
    const int columns = width >= sideBySideFrom && m_cards.size() < 3 ? std::max(1, int(m_cards.size())) : 1;
    if (columns == m_arranged)
        return;
    m_arranged = columns;
    // removeWidget only takes a card out of the grid; it is neither deleted nor hidden, and is
    // added again below.
    for (QWidget *card : std::as_const(m_cards))
        m_cardsGrid->removeWidget(card);
    // Columns no longer used get stretch 0. Going from two columns to one, the second would
    // otherwise keep its share of the width while empty.
    for (int i = 0; i < 3; ++i)
        m_cardsGrid->setColumnStretch(i, i < columns ? 1 : 0);
    // With 2 columns, card 1 lands in row 0, column 1; with 1 column it lands in row 1, column 0.
    for (int i = 0; i < int(m_cards.size()); ++i)
        m_cardsGrid->addWidget(m_cards.at(i), i / columns, i % columns);
}

// Brings the frame, the chip and the buttons in line with the state of loading and saving. The
// cards are not touched here, so a redraw never disturbs a rate being typed.
void AccExchangeRatesPage::redraw()
{
    m_frame->setError(m_load.error());
    m_frame->setLoading(m_load.isLoading());
    m_baseChip->setLabel(accLabel("exchangeRates.baseCurrency"));
    m_baseChip->setValue(m_base);
    // Refresh is also off during a save, so the button cannot start a load that replaces the rows
    // while they are being sent.
    m_refresh->setEnabled(!m_load.isLoading() && !m_actions->isSaving());
    m_actions->refresh();
}

QWidget *accExchangeRatesPage(const AccPageContext &context, QWidget *parent)
{
    return new AccExchangeRatesPage(context.repositories, parent);
}
