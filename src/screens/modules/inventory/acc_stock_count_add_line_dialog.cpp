/*
 * Builds the form that enters or changes one line of a stock count and works out its variance and
 * value as the quantity is typed. Choosing an item runs itemChosen(), which sets the system
 * quantity, redraws, and asks the service for purchase figures that land in m_itemStats.
 * showFigures() turns the system quantity, the typed quantity and those figures into the texts on
 * screen, so code that changes one of them has to call it afterwards. save() reads the same
 * countedQty() and valuationPrice() as the display. The free function at the end shows the view in
 * a dialog and hands back the draft.
 */
#include "screens/modules/inventory/acc_stock_count_add_line_dialog.h"

#include "core/acc_api_exception.h"
#include "core/acc_async.h"
#include "core/acc_json_coercion.h"
#include "core/acc_request_scope.h"
#include "domain/repositories/acc_purchases_repository.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "l10n/acc_localized_name.h"
#include "screens/acc_kit_sources.h"
#include "theme/acc_icons.h"
#include "theme/acc_theme.h"
#include "utils/acc_number_format.h"
#include "utils/acc_typed_number.h"
#include "widgets/acc_elided_label.h"
#include "widgets/acc_form_kit.h"
#include "widgets/acc_line_dialog.h"
#include "widgets/acc_line_item_view.h"
#include "widgets/acc_lookup_field.h"
#include "widgets/acc_snack_bar.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLineEdit>
#include <QRegularExpression>

namespace {

constexpr qreal dialogMaxWidth = 680;
constexpr qreal dialogMaxHeight = 520;
// Space between the fields of the form.
constexpr int fieldGap = 10;

// A quantity that may be unknown.
QString optionalQuantityText(std::optional<double> quantity)
{
    // Unknown reads as a dash, which keeps it apart from a known quantity of 0.
    return quantity ? accLineQuantityText(*quantity) : accDash;
}

// A figure of the service: a number, or a text without blanks and commas.
std::optional<double> figureOf(const AccJsonObject &stats, std::string_view key)
{
    const AccJson *value = accJsonFind(stats, key);
    // A missing key and an explicit null mean the same here: the figure is unknown.
    if (!value || value->is_null())
        return std::nullopt;
    if (value->is_number())
        return asDouble(*value);
    // A text is cleaned before it is read as a number: " 12,500.5 " is trimmed, loses its comma
    // and gives 12500.5.
    QString text = asString(*value).value_or(QString()).trimmed();
    text.remove(QLatin1Char(','));
    // A dash is the written form of "no figure", so it is answered here instead of going on to the
    // number reading.
    if (text.isEmpty() || text == accDash || text == u"-")
        return std::nullopt;
    // The cleaned text is wrapped as a JSON string so that asDouble() does the reading for texts
    // as well as for numbers.
    return asDouble(AccJson(text.toStdString()));
}

// The variance's colour: red above the tolerance, grey below it, else ink.
QRgb varianceColor(double variance)
{
    // Both comparisons are strict, so a variance exactly at the tolerance stays ink. The band
    // around 0 also keeps the rounding rests of double arithmetic, as in 0.1 + 0.2 - 0.3, from
    // colouring a line that balances.
    if (variance > kAccStockCountVarianceTolerance)
        return AccColors::error;
    if (variance < -kAccStockCountVarianceTolerance)
        return AccColors::mutedText;
    return AccColors::text;
}

// A hairline across the figures panel.
QFrame *panelDivider()
{
    auto *line = new QFrame;
    line->setFixedHeight(1);
    // A plain widget does not fill its own background; without this the palette colour set below
    // would not show.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, AccColors::color(AccColors::border));
    line->setPalette(palette);
    return line;
}

} // namespace

// ---- LineItemStats ----

AccStockCountAddLineView::LineItemStats AccStockCountAddLineView::LineItemStats::fromJson(const AccJsonObject &stats)
{
    // The values go in by position and must follow the order in which the struct declares its
    // fields. All seven have the same type, so two swapped entries would still compile and put a
    // figure in the wrong row.
    return {figureOf(stats, "first_purchase_price"),     figureOf(stats, "min_purchase_price"),
            figureOf(stats, "last_purchase_price"),      figureOf(stats, "last_purchase_qty"),
            figureOf(stats, "avg_purchase_price_month"), figureOf(stats, "avg_cost"),
            figureOf(stats, "unit_valuation")};
}

double AccStockCountAddLineView::LineItemStats::valuationPrice() const
{
    // The order of this list is the order of preference. The minimum price is left out on purpose
    // of the rule stated in the header, and the last purchase quantity is no price.
    for (const std::optional<double> &price :
         {avgPurchasePriceMonth, lastPurchasePrice, unitValuation, avgCost, firstPurchasePrice}) {
        // A known price of 0 or less is passed over like an unknown one: with a month's average of
        // 0 and a last purchase price of 1,250 the result is 1250.
        if (price && *price > 0)
            return *price;
    }
    // 0 stands for "no price": formatMoney() shows it as a dash, and save() then falls back on the
    // figures' own unit valuation.
    return 0;
}

// ---- The view ----

AccStockCountAddLineView::AccStockCountAddLineView(AccRepositories repositories, QList<AccJsonObject> items,
                                                   QHash<qint64, double> warehouseQtyByItemId,
                                                   std::optional<qint64> warehouseId, QString asOfDate,
                                                   std::optional<AccStockCountLineDraft> edit, QWidget *parent)
    : AccLineItemView(parent)
    , m_repositories(std::move(repositories))
    , m_quantities(std::move(warehouseQtyByItemId))
    , m_warehouseId(warehouseId)
    , m_asOfDate(std::move(asOfDate))
{
    setObjectName(QStringLiteral("accStockCountAddLine"));
    if (edit) {
        // The quantity comes from the line itself and not from the warehouse quantities, so
        // opening a line for editing does not change its variance.
        m_systemQty = edit->systemQty();
        // The edited line supplies five of the seven figures. The minimum price and the average
        // cost are left unknown, so their rows show a dash until the service answers.
        m_itemStats = LineItemStats{edit->firstPurchasePrice(), std::nullopt, edit->lastPurchasePrice(),
                                    edit->lastPurchaseQty(),    edit->avgPurchasePriceMonth(), std::nullopt,
                                    edit->unitValuation()};
        // The item is remembered together with its valuation, because the valuation holds just for
        // that item; see keepsStoredValuation().
        if (edit->hasStoredValuation()) {
            m_storedItemId = edit->itemId();
            m_storedValuation = edit->unitValuation();
        }
        // This has to precede setItemField(), which is given item() as its starting value and
        // takes the item list away with std::move.
        setInitialItem(accLineItemById(items, edit->itemId()));
    }

    setItemField(accLineItemField(this, accItemSearch(m_repositories.api()), item(), std::move(items), m_quantities,
                                  [this](const std::optional<AccJsonObject> &row) { chooseItem(row); }),
                 QStringLiteral("stockCounts.fieldItem"));
    m_systemQtyBox = AccFormKit::readOnlyValueBox(QString(), AccColors::text, 600);
    m_countedQty = accLineQuantityField();
    if (edit)
        m_countedQty->setText(accNumberInputText(edit->countedQty()));
    m_variance = AccFormKit::readOnlyValueBox(QString(), AccColors::text, 700);
    m_countedValue = AccFormKit::readOnlyValueBox(QString(), AccColors::primary, 800);

    auto *form = new QWidget(this);
    form->setObjectName(QStringLiteral("accStockCountAddLineForm"));
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(fieldGap);
    m_systemQtyLabel = AccFormKit::labeledField(QString(), m_systemQtyBox);
    m_countedQtyLabel = AccFormKit::labeledField(QString(), m_countedQty);
    m_varianceLabel = AccFormKit::labeledField(QString(), m_variance);
    m_countedValueLabel = AccFormKit::labeledField(QString(), m_countedValue);
    column->addWidget(itemRow());
    column->addWidget(descriptionRow());
    column->addWidget(m_systemQtyLabel);
    column->addWidget(m_countedQtyLabel);
    auto *values = new QHBoxLayout;
    values->setSpacing(fieldGap);
    values->addWidget(m_varianceLabel, 1);
    values->addWidget(m_countedValueLabel, 1);
    column->addLayout(values);

    m_lastPurchaseQtyRow = AccFormKit::statRow(QString(), accDash);
    m_lastPurchaseRow = AccFormKit::statRow(QString(), accDash);
    m_avgMonthRow = AccFormKit::statRow(QString(), accDash, true);
    m_firstPriceRow = AccFormKit::statRow(QString(), accDash);
    m_minPriceRow = AccFormKit::statRow(QString(), accDash);
    m_avgCostRow = AccFormKit::statRow(QString(), accDash);
    m_valuationRow = AccFormKit::statRow(QString(), accDash, true);
    m_countedValueRow = AccFormKit::statRow(QString(), accDash);
    m_varianceValueRow = AccFormKit::statRow(QString(), accDash);
    // The divider parts the purchase figures above from the three rows below it, which depend on
    // the price that values the line.
    m_panel = AccFormKit::statPanel(QString(), {m_lastPurchaseQtyRow, m_lastPurchaseRow, m_avgMonthRow,
                                                   m_firstPriceRow, m_minPriceRow, m_avgCostRow, panelDivider(),
                                                   m_valuationRow, m_countedValueRow, m_varianceValueRow});
    setParts(form, m_panel);

    // Connected after the fields and rows exist: showFigures() writes to all of them, and the
    // setText() of an edited quantity further up would otherwise call it while they are still
    // null.
    connect(m_countedQty, &QLineEdit::textChanged, this, [this] { showFigures(); });
    showItem();
    accOnLocaleChanged(this, [this] { relabel(); });
    // An edited line asks for current figures too. They replace the ones it brought along, while a
    // stored valuation stays in force.
    if (item())
        startLoadingItemStats();
}

std::optional<QString> AccStockCountAddLineView::normalizedAsOfDate(const QString &typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // Anchored at both ends, so a date followed by a time does not match and is passed on
    // unchanged. The pattern looks at the shape and not at the calendar. Being static, it is
    // compiled once.
    static const QRegularExpression shortDate(QStringLiteral("^([0-9]{4})-([0-9]{1,2})-([0-9]{1,2})$"));
    const QRegularExpressionMatch match = shortDate.match(text);
    if (!match.hasMatch())
        return text;
    // "2024-11-5" has the parts 2024, 11 and 5; month and day are filled to two digits, which
    // gives "2024-11-05". The three-argument arg() replaces the markers in one pass, so inserted
    // digits are not mistaken for markers.
    return QStringLiteral("%1-%2-%3")
        .arg(match.captured(1), match.captured(2).rightJustified(2, QLatin1Char('0')),
             match.captured(3).rightJustified(2, QLatin1Char('0')));
}

void AccStockCountAddLineView::relabel()
{
    // The labels and row titles were built with empty texts; this method gives them their words in
    // the current language.
    m_systemQtyLabel->setLabel(accT(QStringLiteral("stockCounts.fieldSystemQty")));
    m_countedQtyLabel->setLabel(accT(QStringLiteral("stockCounts.fieldCountedQty")));
    m_varianceLabel->setLabel(accT(QStringLiteral("stockCounts.fieldVariance")));
    m_countedValueLabel->setLabel(accT(QStringLiteral("stockCounts.colCountedValue")));
    m_panel->setTitle(accT(QStringLiteral("stockCounts.fieldItem")));
    m_lastPurchaseQtyRow->setLabel(accT(QStringLiteral("purchases.lastPurchaseQty")));
    m_lastPurchaseRow->setLabel(accT(QStringLiteral("purchases.colLastPurchase")));
    m_avgMonthRow->setLabel(accT(QStringLiteral("stockCounts.colAvgMonthPrice")));
    m_firstPriceRow->setLabel(accT(QStringLiteral("purchases.firstPurchasePrice")));
    m_minPriceRow->setLabel(accT(QStringLiteral("purchases.minPurchasePrice")));
    m_avgCostRow->setLabel(accT(QStringLiteral("stockCounts.colAvgCost")));
    m_valuationRow->setLabel(accT(QStringLiteral("stockCounts.colUnitValuation")));
    m_countedValueRow->setLabel(accT(QStringLiteral("stockCounts.colCountedValue")));
    m_varianceValueRow->setLabel(accT(QStringLiteral("stockCounts.colVarianceValue")));
    // The currency's name is the one of the language.
    showFigures();
}

void AccStockCountAddLineView::itemChosen()
{
    // An item the warehouse quantities do not list counts as 0 in stock, so its whole counted
    // quantity becomes variance.
    if (item()) {
        // The figures on show stay until the new item's answer.
        m_systemQty = m_quantities.value(accLineItemId(*item()), 0.0);
    } else {
        m_systemQty = 0;
        m_itemStats.reset();
        // An answer still under way is for the item dropped.
        dropFigures();
    }
    showItem();
    if (item())
        startLoadingItemStats();
}

void AccStockCountAddLineView::showItem()
{
    // The system quantity is written here and not in showFigures(), because typing a counted
    // quantity cannot change it.
    m_systemQtyBox->setText(accLineQuantityText(m_systemQty));
    showFigures();
}

std::optional<double> AccStockCountAddLineView::countedQty() const
{
    // An empty field counts as nothing counted.
    const QString typed = m_countedQty->text().trimmed();
    return typed.isEmpty() ? std::optional<double>(0) : accParseTypedNumber(typed);
}

bool AccStockCountAddLineView::keepsStoredValuation() const
{
    // With a stored line for item 7, choosing item 9 makes this false and the price comes from the
    // figures; choosing item 7 again brings the stored valuation back.
    return m_storedItemId && item() && accLineItemId(*item()) == *m_storedItemId;
}

double AccStockCountAddLineView::valuationPrice() const
{
    // A stored line without a unit valuation gives 0 and does not fall through to the figures, so
    // editing its quantity does not give it a new price.
    if (keepsStoredValuation())
        return m_storedValuation.value_or(0);
    return m_itemStats ? m_itemStats->valuationPrice() : 0;
}

QString AccStockCountAddLineView::formatMoney(std::optional<double> amount)
{
    // Written as a negated comparison so that a NaN, for which every comparison is false, also
    // ends up as a dash.
    if (!amount || !(*amount > 0))
        return accDash;
    return accLtrIsolated(accFormatWholeAmount(*amount));
}

QString AccStockCountAddLineView::withCurrency(const QString &money) const
{
    // The currency is added to a dash as well, so an unknown value still shows which currency the
    // field is in.
    return money + QLatin1Char(' ') + accT(QStringLiteral("stockCounts.currencyIqd"));
}

void AccStockCountAddLineView::showFigures()
{
    // An unreadable quantity marks its field and shows no variance or value.
    const std::optional<double> counted = countedQty();
    // The field is marked or cleared on each pass, so the mark goes away as soon as the text can
    // be read again.
    accSetFieldError(m_countedQty, !counted);
    // Nothing counted: no variance (0 for its colour).
    const double variance = counted.value_or(m_systemQty) - m_systemQty;
    // Worked example: with 10 in the system, 12 counted and a price of 1,250 the variance is 2,
    // the counted value 15,000 and the variance value 2,500.
    const double price = valuationPrice();
    m_variance->setText(counted ? accLineQuantityText(variance) : accDash);
    m_variance->label()->setStyle(AccFormKit::valueStyle(varianceColor(variance), 12, 700));
    const QString countedValue = withCurrency(formatMoney(counted ? std::optional<double>(*counted * price)
                                                                  : std::nullopt));
    m_countedValue->setText(countedValue);

    // Without figures an empty set stands in, and its unknown fields turn the purchase rows into
    // dashes without a separate branch.
    const LineItemStats stats = m_itemStats.value_or(LineItemStats{});
    m_lastPurchaseQtyRow->setValue(optionalQuantityText(stats.lastPurchaseQty));
    m_lastPurchaseRow->setValue(formatMoney(stats.lastPurchasePrice));
    m_avgMonthRow->setValue(formatMoney(stats.avgPurchasePriceMonth));
    m_firstPriceRow->setValue(formatMoney(stats.firstPurchasePrice));
    m_minPriceRow->setValue(formatMoney(stats.minPurchasePrice));
    m_avgCostRow->setValue(formatMoney(stats.avgCost));
    m_valuationRow->setValue(withCurrency(formatMoney(price)));
    m_countedValueRow->setValue(countedValue);
    // The variance value has a row just for a surplus. A shortage, a variance within the tolerance
    // and an unreadable quantity hide it.
    const bool surplus = counted && variance > kAccStockCountVarianceTolerance;
    m_varianceValueRow->setValue(surplus ? withCurrency(formatMoney(price * variance)) : QString());
    // The row is touched only when its state differs, which spares the panel a new layout on every
    // key press. isVisibleTo() is asked because isVisible() is false as long as the window itself
    // is not shown.
    if (m_varianceValueRow->isVisibleTo(m_panel) != surplus)
        m_varianceValueRow->setVisible(surplus);
}

void AccStockCountAddLineView::startLoadingItemStats()
{
    // The callers check item() first; the 0 merely keeps the expression valid without one. The
    // query is complete before the request starts, so later changes of the view do not reach it.
    const AccPurchaseItemStatsQuery query{.itemId = item() ? accLineItemId(*item()) : 0,
                                          .warehouseId = m_warehouseId,
                                          .asOfDate = normalizedAsOfDate(m_asOfDate)};
    // The request works on its own copy of the repositories and the query, so it does not reach
    // back into the view while it runs.
    loadFigures(
        [repositories = m_repositories, query] { return repositories.purchases().getPurchaseItemStats(query); },
        [this](JsonSnapshot stats) {
            // The answer replaces the set as a whole: a figure the service does not know turns
            // into a dash even if the edited line had brought one.
            m_itemStats = LineItemStats::fromJson(stats.json());
            showFigures();
        },
        [this](std::exception_ptr failure) {
            // A refusal of the service is shown; anything else leaves the
            // figures as they were, without a word.
            if (const std::optional<AccApiException> refusal = accApiRefusal(failure))
                showAccSnackBar(this, refusal->message());
        });
}

std::optional<AccStockCountLineDraft> AccStockCountAddLineView::save()
{
    if (!item()) {
        showAccSnackBar(this, accT(QStringLiteral("stockCounts.itemRequired")));
        return std::nullopt;
    }
    // Unreadable text is refused.
    const std::optional<double> counted = countedQty();
    // 0 is accepted, since counting nothing is a valid result; an empty field therefore saves as
    // 0. Unreadable text and negative numbers are refused.
    if (!counted || *counted < 0) {
        showAccSnackBar(this, accT(QStringLiteral("stockCounts.qtyRequired")));
        return std::nullopt;
    }
    const double price = valuationPrice();
    const std::optional<LineItemStats> &stats = m_itemStats;
    // Reads one field by member pointer and gives none when there are no figures at all, which
    // spares each argument below the same test.
    const auto figure = [&stats](std::optional<double> LineItemStats::*field) {
        return stats ? (*stats).*field : std::nullopt;
    };
    // A stored line keeps its own valuation; a new one takes the price worked
    // out, else the figures' own unit valuation.
    const bool stored = keepsStoredValuation();
    // The last branch is reached when no usable price was found, so the unit valuation it passes
    // on is itself unknown or not above 0. A stored line hands back its optional as it is, so an
    // absent valuation stays absent and does not become 0.
    const std::optional<double> unitValuation = stored      ? m_storedValuation
                                                : price > 0 ? std::optional<double>(price)
                                                            : figure(&LineItemStats::unitValuation);
    // The name is resolved in the language in force at the moment of saving. The final argument
    // carries the stored mark on, so that the line is treated as stored if it is opened again.
    return AccStockCountLineDraft(accLineItemId(*item()), asString(*item(), "sku").value_or(QString()),
                                  AccLocalizedName::resolve(*item(), accLanguage()), m_systemQty, *counted,
                                  figure(&LineItemStats::firstPurchasePrice), figure(&LineItemStats::lastPurchasePrice),
                                  figure(&LineItemStats::lastPurchaseQty),
                                  figure(&LineItemStats::avgPurchasePriceMonth), unitValuation, stored);
}

// ---- The dialog ----

QCoro::Task<std::optional<AccStockCountLineDraft>>
showAccStockCountAddLineDialog(QWidget *context, QString asOfDate, std::optional<AccStockCountLineDraft> edit,
                               QList<AccJsonObject> items, AccRepositories repositories,
                               QHash<qint64, double> warehouseQtyByItemId, std::optional<qint64> warehouseId)
{
    // The arguments arrive by value because this is a coroutine: a reference parameter could
    // outlive the caller's object once the function is suspended.
    auto *view = new AccStockCountAddLineView(std::move(repositories), std::move(items),
                                              std::move(warehouseQtyByItemId), warehouseId, std::move(asOfDate),
                                              std::move(edit));
    // A new line starts at the item, an edited one at its counted quantity.
    QWidget *focus = view->item() ? view->countedQtyField() : view->itemField()->lineEdit();
    // Named first: g++ 12 destroys a temporary of a co_await expression twice.
    QCoro::Task<std::optional<AccStockCountLineDraft>> dialog = accShowLineDialog<AccStockCountLineDraft>(
        context, view, {AccIcons::inventory, QStringLiteral("stockCounts.addLineTitle"), dialogMaxWidth, dialogMaxHeight},
        focus);
    co_return co_await std::move(dialog);
}
