/*
 * Shows one point-of-sale shift in full: a header card with its date, hours, status, post button
 * and totals, above a table of its orders. The constructor keeps the shift, takes the orders out
 * of it once and builds the widgets; render() then writes the texts, so a change of language needs
 * no rebuild. No method here alters the shift or its orders afterwards. Posting runs as an action
 * of the action bar, and once the service has taken it the page calls its saved callback and then
 * its close callback. A tap in the order column opens the orders that share a table, found with
 * the x that the event filter noted at the press.
 */
#include "screens/modules/pos/acc_pos_shift_detail_page.h"

#include "l10n/acc_l10n.h"
#include "screens/modules/pos/acc_pos_posting.h"
#include "screens/modules/pos/acc_pos_table_orders_dialog.h"
#include "screens/modules/pos/acc_pos_values.h"
#include "theme/acc_colors.h"
#include "theme/acc_icons.h"
#include "theme/acc_text.h"
#include "utils/acc_dates.h"
#include "utils/acc_display_text.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_action.h"
#include "widgets/acc_action_bar.h"
#include "widgets/acc_busy_button.h"
#include "widgets/acc_content_card.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_form_body.h"
#include "widgets/acc_host.h"
#include "widgets/acc_info_pill.h"
#include "widgets/acc_record_count.h"
#include "widgets/acc_summary_tiles.h"
#include "widgets/acc_table_column.h"
#include "widgets/acc_wrap_layout.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The glyph of an order label that can be opened; orderLabelCell() gives it only to orders with a
// table key.
constexpr char16_t kOpenInNew = 0xe89e;
// Names the action for the bar. postAction(), post() and isPosting() must use the same key, or the
// last two would ask for an action the bar does not hold.
const QString kShiftPost = QStringLiteral("post");

// The label starts empty, since render() writes its text. Plain text is forced because a QLabel
// otherwise guesses the format, and a value that looks like markup would be drawn as such.
QLabel *shiftLabel(const AccTextStyle &style, const QString &name)
{
    QLabel *label = accStyledLabel(QString(), style);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The pill with the open glyph goes by the same test as openTableOrders(), a non-empty table key,
// so an order that looks clickable is one that opens. A blank label becomes a dash in both forms.
AccTableCell orderLabelCell(const AccJsonObject &order)
{
    const QString label = accPosText(order, "order_label");
    if (accPosTableKey(order).isEmpty())
        return accTextCell(label.isEmpty() ? accDash : label, AccColors::text, 800);
    return accPillCell(label.isEmpty() ? accDash : label, accPosBlue, kOpenInNew);
}

// Shows the discount as a negative amount, with the percent in brackets only when the discount was
// given as one. An amount of 500 with type "percent" and value 10 reads as minus 500 followed by
// (10%); with another type, or a value of 0, the brackets are left out.
AccTableCell discountCell(const AccJsonObject &order)
{
    const double amount = accPosNumber(order, "discount_amount");
    // Written as a negated comparison so that a NaN gets the dash too, along with zero and
    // negative amounts.
    if (!(amount > 0))
        return accTextCell(accDash, AccColors::mutedText);
    QString text = QString(accMinusSign) + accPosWhole(amount, accPosDinar);
    const double percent = accPosNumber(order, "discount_value");
    if (accPosText(order, "discount_type") == u"percent" && percent > 0)
        text += QStringLiteral(" (") + accPosPercent(percent) + QStringLiteral("%)");
    // Isolated as left-to-right text, or the minus sign and the brackets could change places
    // inside a right-to-left language.
    return accTextCell(accLtrIsolated(text), accPosGreen, 800);
}

// Amounts read from the payment lines are stacked, and the cell asks for as many lines as there
// are currencies: none still asks for 1, three ask for 3, six are held at 4. Other amounts are
// joined by dots and may wrap onto a second line.
AccTableCell amountCell(const AccJsonObject &order)
{
    const AccCurrencyAmounts::Rows rows = accPosPaidRows(order);
    // One currency a line, up to four (the rows are as high as the tallest cell).
    if (accPosPaidFromLines(order))
        return accTextCell(accPosAmountsText(rows, QStringLiteral("\n")), AccColors::text, 800)
            .withLines(std::clamp(int(rows.size()), 1, 4));
    return accTextCell(accPosAmountsText(rows, QStringLiteral(" · ")), AccColors::text, 800).withLines(2);
}

// An order that posting does not apply to gets muted plain text instead of a pill, so it does not
// look like one that is posted or waiting.
AccTableCell shiftPostCell(const AccJsonObject &order)
{
    const AccPosPostLook look = accPosOrderPost(order);
    if (!look.applicable)
        return accTextCell(look.text, AccColors::mutedText);
    return accPillCell(look.text, look.color);
}

// The constructor compares the tapped column with orderColumn, so that constant must go on
// matching the place of the order column when columns are added or moved here.
QList<AccTableColumn<AccJsonObject>> orderColumns()
{
    return {
        {.labelKey = QStringLiteral("reports.colDate"), .width = 96,
         .fitContent = true, .cell = [](int, const AccJsonObject &o) {
             return accTextCell(formatApiDateOnly(accPosText(o, "order_date")));
         }},
        {.labelKey = QStringLiteral("reports.colTime"), .width = 88,
         .fitContent = true,
         .cell = [](int, const AccJsonObject &o) { return accTextCell(accFormatTime12h(accPosText(o, "order_time"))); }},
        {.labelKey = QStringLiteral("reports.colOrder"), .width = 110,
         .fitContent = true, .cell = [](int, const AccJsonObject &o) { return orderLabelCell(o); }},
        {.labelKey = QStringLiteral("reports.colEntryType"), .width = 72,
         .fitContent = true, .cell = [](int, const AccJsonObject &o) {
             return accPillCell(accT(accPosOrderTypeKey(o)), accPosOrderTypeColor(o));
         },
         .possibleCells = [] {
             // The labels are translated inside the function, at each call. The constructor sets
             // the columns only once, so texts fetched outside would stay in the language of that
             // moment.
             QList<AccTableCell> cells;
             for (const char *key : {"posSales.typeCash", "posSales.typeDebt", "posSales.typeHospitality"})
                 cells.append(accPillCell(accT(QString::fromLatin1(key)), accPosBlue));
             return cells;
         }},
        {.labelKey = QStringLiteral("posSales.discount"), .align = AccAlign::end, .width = 110,
         .fitContent = true, .cell = [](int, const AccJsonObject &o) { return discountCell(o); }},
        {.labelKey = QStringLiteral("reports.colAmount"), .align = AccAlign::end, .width = 140,
         .fitContent = true, .cell = [](int, const AccJsonObject &o) { return amountCell(o); }},
        {.labelKey = QStringLiteral("reports.colNotes"), .width = 120,
         .cell = [](int, const AccJsonObject &o) {
             // The notes column carries the name of the debt account. With no name the cell stays
             // blank, without the dash the discount column uses.
             return accTextCell(accPosText(o, "debt_account_name").trimmed());
         }},
        {.labelKey = QStringLiteral("posSales.post"), .width = 88, .fitContent = true, .resizable = false,
         .cell = [](int, const AccJsonObject &o) { return shiftPostCell(o); },
         .possibleCells = [] {
             QList<AccTableCell> cells;
             for (const char *key : {"posSales.statusPosted", "posSales.statusPending"})
                 cells.append(accPillCell(accT(QString::fromLatin1(key)), accPosGreen));
             return cells;
         }},
    };
}

} // namespace

// The orders are read from the member m_shift, because the parameter has already been moved from
// by then. Members are initialised in the order the class declares them, so m_shift has to be
// declared before m_orders.
AccPosSalesShiftDetailPage::AccPosSalesShiftDetailPage(AccRepositories repositories, AccJsonObject shift,
                                                       std::function<void()> onClose, std::function<void()> onSaved,
                                                       QWidget *parent)
    : QWidget(parent),
      m_repositories(std::move(repositories)),
      m_shift(std::move(shift)),
      m_orders(accPosObjects(m_shift, "orders")),
      m_onClose(std::move(onClose)),
      m_onSaved(std::move(onSaved)),
      m_host(std::make_unique<AccWidgetHost>(this))
{
    accSetFormSurface(this, QStringLiteral("accPosShiftDetailPage"));
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(12, 12, 12, 12);
    page->setSpacing(12);

    // The header card: back, the title block, the status, Post shift; the
    // tiles and the hint under them.
    auto *header = new QWidget;
    auto *headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(0, 0, 0, 0);
    headerColumn->setSpacing(10);
    auto *barBox = new QWidget;
    auto *bar = new AccWrapLayout(12, 8, barBox);
    bar->setCentredInLine(true);
    m_back = accFormBackButton(QStringLiteral("posShiftBack"), barBox);
    // The callback is copied before it is called: the owner may delete the page inside it, and the
    // member would go while still running. The test skips an empty callback, which would throw
    // when called.
    connect(m_back, &QPushButton::clicked, this, [this] {
        if (const std::function<void()> close = m_onClose)
            close();
    });
    auto *titles = new QWidget;
    titles->setMinimumWidth(140);
    titles->setMaximumWidth(320);
    auto *titleColumn = new QVBoxLayout(titles);
    titleColumn->setContentsMargins(0, 0, 0, 0);
    titleColumn->setSpacing(2);
    m_caption = shiftLabel(AccTextStyle{11, 700, AccColors::mutedText, 0}, QStringLiteral("posShiftCaption"));
    m_date = shiftLabel(AccTextStyle{20, 900, AccColors::text, 0}, QStringLiteral("posShiftDate"));
    m_window = shiftLabel(AccTextStyle{12, 600, AccColors::mutedText, 0}, QStringLiteral("posShiftWindow"));
    titleColumn->addWidget(m_caption);
    titleColumn->addWidget(m_date);
    titleColumn->addWidget(m_window);
    m_pill = new AccInfoPill;
    m_pill->setObjectName(QStringLiteral("posShiftStatus"));
    m_pill->setCompact(true);
    // Made at each press: the question names the hours in the language
    // shown. A shift with nothing pending keeps it resting; a post tells why.
    m_actions = new AccActionBar(this, m_host.get(), barBox);
    m_post = m_actions->add([this] { return postAction(); }, [this] { return accPosPostable(m_shift); });
    bar->addWidget(m_back);
    bar->addWidget(titles);
    bar->addWidget(m_pill);
    bar->addWidget(m_post);
    headerColumn->addWidget(barBox);
    m_tiles = new AccSummaryTiles;
    headerColumn->addWidget(m_tiles);
    m_hint = shiftLabel(AccTextStyle{11, 600, AccColors::mutedText, 0}, QStringLiteral("posShiftHint"));
    m_hint->setWordWrap(true);
    headerColumn->addWidget(m_hint);
    page->addWidget(new AccContentCard(nullptr, header));

    // The orders card.
    auto *ordersBox = new QWidget;
    auto *ordersColumn = new QVBoxLayout(ordersBox);
    ordersColumn->setContentsMargins(0, 0, 0, 0);
    ordersColumn->setSpacing(8);
    auto *heading = new QHBoxLayout;
    m_ordersTitle = shiftLabel(AccText::section, QStringLiteral("posShiftOrdersTitle"));
    m_count = new AccRecordCount;
    m_count->setObjectName(QStringLiteral("posShiftOrdersCount"));
    heading->addWidget(m_ordersTitle);
    heading->addStretch(1);
    heading->addWidget(m_count);
    ordersColumn->addLayout(heading);
    auto *divider = new QFrame;
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(AccColors::css(AccColors::border)));
    ordersColumn->addWidget(divider);
    m_table = new AccDataTable;
    m_table->setObjectName(QStringLiteral("posShiftOrders"));
    m_table->setEmbedded(true);
    m_table->setScrollable(true);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_table->setColumns(orderColumns());
    // The row numbers the table reports are used as indexes into m_orders, so both must keep the
    // same order.
    m_table->setRows(m_orders);
    // Mouse presses of a scroll area arrive at its viewport, so the filter has to sit there and
    // not on the table. It notes the x of the press, because rowTapped tells only the row.
    m_table->viewport()->installEventFilter(this);
    connect(m_table, &AccDataTable::rowTapped, this, [this](int row) {
        if (m_table->columnAt(m_pressX) == orderColumn)
            openTableOrders(row);
    });
    ordersColumn->addWidget(m_table, 1);
    page->addWidget(new AccContentCard(nullptr, ordersBox), 1);

    // Comes last because render() uses nearly every widget made above without testing for null.
    accOnLocaleChanged(this, [this] { render(); });
}

AccPosSalesShiftDetailPage::~AccPosSalesShiftDetailPage() = default;

// Writes every text again from m_shift and may run any number of times. A new label belongs here
// and not in the constructor, or it would keep its old language after a change.
void AccPosSalesShiftDetailPage::render()
{
    m_caption->setText(accT(QStringLiteral("posSales.shiftDetails")));
    m_date->setText(formatApiDateOnly(accPosText(m_shift, "shift_date")));
    m_window->setText(accPosShiftWindow(m_shift));
    m_back->setToolTip(accT(QStringLiteral("posSales.backToList")));
    const AccPosStatus status = accPosShiftStatus(m_shift);
    m_pill->setLabel(accT(status.labelKey));
    // As wide as its label: the wrapping row would squeeze it.
    m_pill->setContentWidth(QFontMetrics(AccText::font(11, 800)).horizontalAdvance(m_pill->label()) + 4);
    m_pill->setColors(status.color, AccColors::withOpacity(status.color, 0.12));
    m_hint->setText(accT(QStringLiteral("posSales.cashOnlyPostHint")));
    m_ordersTitle->setText(accT(QStringLiteral("posSales.ordersDetail")));
    m_table->setEmptyText(accT(QStringLiteral("posSales.empty")));
    m_count->setCount(m_orders.size());
    // Joins the amounts of the shift into one line, a currency at a time; the two names are the
    // keys of the rows per currency and of the plain total.
    const auto amounts = [this](const char *rows, const char *total) {
        return accPosAmountsText(accPosShiftAmounts(m_shift, rows, total), QStringLiteral(" · "));
    };
    m_tiles->setTiles({
        {accT(QStringLiteral("posSales.pendingCount")), accPosShownAsSent(m_shift, "order_count"), AccColors::text},
        {accT(QStringLiteral("posSales.pending")), amounts("pending_by_currency", "pending_total"), accPosAmber},
        {accT(QStringLiteral("posSales.postedTotal")), amounts("posted_by_currency", "posted_total"), accPosGreen},
        {accT(QStringLiteral("posSales.hospitalityTotal")), accPosWhole(hospitalityTotal()), accPosViolet},
        {accT(QStringLiteral("posSales.discountTotal")), accPosWhole(discountTotal()), accPosGreen},
    });
    m_actions->refresh();
}

// Takes the value the service sent if there is one, whatever the order type. Otherwise only a
// hospitality order counts, at subtotal plus both taxes less the discount: 100 + 10 + 5 - 20 gives
// 95.
double AccPosSalesShiftDetailPage::hospitalityValueOf(const AccJsonObject &order)
{
    if (accJsonFind(order, "hospitality_value"))
        return accPosNumber(order, "hospitality_value");
    if (accPosText(order, "order_type") != u"hospitality")
        return 0;
    const double subtotal = accPosNumber(order, "subtotal");
    // Without a subtotal above zero the order counts as 0, even if taxes were sent with it.
    if (!(subtotal > 0))
        return 0;
    return subtotal + accPosNumber(order, "tax_state_amount") + accPosNumber(order, "tax_service_amount")
           - accPosNumber(order, "discount_amount");
}

// The total sent with the shift wins over the sum of its orders, and the two are never mixed. The
// sum is the fallback for a shift that comes without the key.
double AccPosSalesShiftDetailPage::hospitalityTotal() const
{
    if (accJsonFind(m_shift, "hospitality_total"))
        return accPosNumber(m_shift, "hospitality_total");
    double total = 0;
    for (const AccJsonObject &order : m_orders)
        total += hospitalityValueOf(order);
    return total;
}

// Follows the same rule as hospitalityTotal(). The fallback adds each amount as sent, without the
// above-zero test that discountCell() makes.
double AccPosSalesShiftDetailPage::discountTotal() const
{
    if (accJsonFind(m_shift, "discount_total"))
        return accPosNumber(m_shift, "discount_total");
    double total = 0;
    for (const AccJsonObject &order : m_orders)
        total += accPosNumber(order, "discount_amount");
    return total;
}

// ---- posting ------------------------------------------------------------------------------

AccAction<> AccPosSalesShiftDetailPage::postAction()
{
    // Copied here so that the question and the request name the same date, and the request need
    // not read the page.
    const QString date = accPosText(m_shift, "shift_date");
    AccAction<> action{.key = kShiftPost, .labelKey = QStringLiteral("posSales.postShift"), .glyph = AccIcons::publish,
            .kind = AccButtonKind::filled, .objectName = QStringLiteral("posShiftPost"),
            .refuse = [this]() -> std::optional<QString> {
                // The same test that rests the button is made again here, because post() triggers
                // the action by its key and not through the button.
                if (accPosPostable(m_shift))
                    return std::nullopt;
                return accT(QStringLiteral("posSales.alreadyPosted"));
            },
            .question = {.titleKey = QStringLiteral("posSales.post"),
                         .textKey = QStringLiteral("posSales.postShiftConfirm"),
                         .textParams = {{QStringLiteral("count"), accPosCount(m_shift, "pending_count")},
                                        {QStringLiteral("date"), date},
                                        {QStringLiteral("window"), accPosShiftWindow(m_shift)}},
                         .count = accPosCount(m_shift, "pending_count")}};
    // The request captures copies of the repositories and the date, while the last function
    // captures the page, since it needs the callbacks.
    accThenAnswer<AccPosPosted>(
        action, [repositories = m_repositories, date] { return accPosPostShifts(repositories, {date}, false); },
        [](const AccPosPosted &posted) { return posted.text; },
        [this](AccPosPosted posted) {
            // When nothing was taken, neither callback runs: the page stays open and the shift can
            // be posted again.
            if (!posted.taken)
                return;
            // The list loads again behind the detail, which goes back.
            if (const std::function<void()> saved = m_onSaved)
                saved();
            // Closing comes after the saved callback because the owner may delete the page here;
            // nothing below it in this function may read a member. The copy keeps the callback
            // alive during its own call.
            if (const std::function<void()> close = m_onClose)
                close();
        });
    return action;
}

// Goes through the action bar and not straight to the service, so it runs the same action as the
// button and isPosting() sees it.
QCoro::Task<> AccPosSalesShiftDetailPage::post()
{
    return m_actions->trigger(kShiftPost);
}

bool AccPosSalesShiftDetailPage::isPosting() const
{
    return m_actions->isRunning(kShiftPost);
}

// ---- the table's orders ---------------------------------------------------------------------

bool AccPosSalesShiftDetailPage::eventFilter(QObject *watched, QEvent *event)
{
    // Only the press is noted, not the release, so the column is the one where the click began.
    if (watched == m_table->viewport() && event->type() == QEvent::MouseButtonPress)
        m_pressX = int(static_cast<QMouseEvent *>(event)->position().x());
    // The event is passed on, not swallowed; returning true would keep the press from the table,
    // and its rows could not be tapped.
    return QWidget::eventFilter(watched, event);
}

// Opens all orders of this shift that share the tapped order's table key, in the order of the
// list. With keys A, B, A, a tap on row 2 gathers rows 0 and 2.
void AccPosSalesShiftDetailPage::openTableOrders(int row)
{
    if (row < 0 || row >= m_orders.size())
        return;
    const QString key = accPosTableKey(m_orders.at(row));
    // Must return before the loop: an empty key would match every order without a table and show
    // them as if they belonged together.
    if (key.isEmpty())
        return;
    QList<AccJsonObject> table;
    for (const AccJsonObject &order : std::as_const(m_orders)) {
        if (accPosTableKey(order) == key)
            table.append(order);
    }
    showAccPosTableOrdersDialog(this, std::move(table), key);
}
