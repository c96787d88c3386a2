/*
 * Shows one dining table's orders as cards on a panel that can be dragged over the dimmed window.
 * The constructor sorts the orders and builds the fixed frame of header, scroll area and close
 * button; the texts and cards come from rebuild(), which is tied to language changes because the
 * strings are resolved while the widgets are made. Each card joins a strip with time, type and
 * payment, an items grid and a totals block fed by accPosOrderTotals(). The panel's place is its
 * centred position plus m_offset, so coverChanged() and the drag in eventFilter() both end in
 * placePanel().
 */
#include "screens/modules/pos/acc_pos_table_orders_dialog.h"

#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "l10n/acc_localized_name.h"
#include "screens/modules/pos/acc_pos_values.h"
#include "theme/acc_colors.h"
#include "theme/acc_icons.h"
#include "theme/acc_text.h"
#include "theme/acc_theme.h"
#include "utils/acc_display_text.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_currency_amount_text.h"
#include "widgets/acc_dialog_end.h"
#include "widgets/acc_fill_hidden.h"
#include "widgets/acc_form_kit.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kMargin = 16;
constexpr QRgb kItemsHeader = 0xFF2B2B2E;

// The isolation keeps the digits and the dinar sign in one left-to-right run, so text in a
// right-to-left language around them can't reorder the amount.
QString dinars(double value)
{
    return accLtrIsolated(accPosWhole(value, accPosDinar));
}

// Plain text is forced because QLabel otherwise guesses the format, and an item name or label from
// the service that contains tags would be rendered as rich text.
QLabel *plainLabel(const QString &text, const AccTextStyle &style, const QString &name = {})
{
    QLabel *label = accStyledLabel(text, style);
    label->setTextFormat(Qt::PlainText);
    if (!name.isEmpty())
        label->setObjectName(name);
    return label;
}

// The line is returned without a parent; the layout it is added to gives it one, and with it an
// owner.
QFrame *rule()
{
    auto *line = new QFrame;
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(AccColors::css(AccColors::border)));
    return line;
}

} // namespace

// The lines are read from the order, not calculated, so the grand total isn't checked against the
// lines above it. An order with subtotal 20000, discount_amount 2000, no taxes and order_total
// 18000 gives three lines: subtotal, discount and grand total.
QList<AccPosTotalLine> accPosOrderTotals(const AccJsonObject &order)
{
    double subtotal = accPosNumber(order, "chargeable_subtotal");
    // A missing key reads as 0, so this covers both an absent and a zero chargeable subtotal. The
    // total below falls back in the same way.
    if (!(subtotal > 0))
        subtotal = accPosNumber(order, "subtotal");
    const double discount = accPosNumber(order, "discount_amount");
    const double stateTax = accPosNumber(order, "tax_state_amount");
    const double service = accPosNumber(order, "tax_service_amount");
    double total = accPosNumber(order, "order_total");
    if (!(total > 0))
        total = accPosNumber(order, "amount_iqd_equiv");

    QList<AccPosTotalLine> lines;
    if (subtotal > 0)
        lines.append({accT(QStringLiteral("posSales.subtotal")), dinars(subtotal)});
    // The minus sign goes inside the isolated text together with the amount, so that it stays in
    // front of the digits in a right-to-left layout.
    if (discount > 0)
        lines.append({accPosDiscountLabel(order), accLtrIsolated(QString(accMinusSign) + accPosWhole(discount, accPosDinar)),
                      accPosGreen});
    // The service may name the tax itself; a label that is missing or only blanks is replaced by
    // the translated default.
    if (stateTax > 0) {
        const QString label = accPosText(order, "tax_state_label").trimmed();
        lines.append({label.isEmpty() ? accT(QStringLiteral("posSales.taxStateDefault")) : label, dinars(stateTax)});
    }
    if (service > 0) {
        const QString label = accPosText(order, "tax_service_label").trimmed();
        lines.append({label.isEmpty() ? accT(QStringLiteral("posSales.taxServiceDefault")) : label, dinars(service)});
    }
    // Added without a condition, so the list has at least this line, and an order without amounts
    // shows a total of 0.
    lines.append({accT(QStringLiteral("posSales.orderTotal")), dinars(total), accPosRed, true});
    return lines;
}

// The comparison is of text, so it follows the clock only for zero-padded fields with the year
// first: "2024-05-01 09:05" comes before "2024-05-01 10:00". An order with neither field has a
// single blank as its key and sorts ahead of dated ones.
QList<AccJsonObject> accPosOrdersByTime(QList<AccJsonObject> orders)
{
    const auto when = [](const AccJsonObject &order) {
        return accPosText(order, "order_date") + QLatin1Char(' ') + accPosText(order, "order_time");
    };
    // The stable sort keeps orders with the same date and time in the sequence in which they were
    // handed over.
    std::stable_sort(orders.begin(), orders.end(),
                     [&when](const AccJsonObject &a, const AccJsonObject &b) { return when(a) < when(b); });
    return orders;
}

// The orders are taken by value and sorted once here, so the caller's list keeps its own order and
// each rebuild can use m_orders as it stands.
AccPosTableOrdersDialog::AccPosTableOrdersDialog(QString tableKey, QList<AccJsonObject> orders, QWidget *parent)
    : AccOverlayDialog(parent), m_tableKey(std::move(tableKey)), m_orders(accPosOrdersByTime(std::move(orders)))
{
    setObjectName(QStringLiteral("posTableOrdersDialog"));
    setBarrierColor(dimming);

    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("posTableOrdersPanel"));
    // The selector names this one frame. Labels are QFrames too, so a rule without the name would
    // draw the border and radius around them as well.
    m_panel->setStyleSheet(QStringLiteral("QFrame#posTableOrdersPanel { background-color: %1; border: 1px solid %2;"
                                          " border-radius: %3px; }")
                               .arg(AccColors::css(AccColors::surface), AccColors::css(AccColors::border))
                               .arg(AccTheme::dialogRadius));
    auto *column = new QVBoxLayout(m_panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The header, which is the drag handle.
    m_header = new QWidget;
    m_header->setObjectName(QStringLiteral("posTableOrdersHeader"));
    m_header->setCursor(Qt::OpenHandCursor);
    // The header is a plain QWidget, so its mouse events are handled in the dialog's
    // eventFilter(). Presses on the two title labels arrive there too, because a plain-text QLabel
    // ignores them and Qt passes them on to the parent.
    m_header->installEventFilter(this);
    auto *headerRow = new QHBoxLayout(m_header);
    headerRow->setContentsMargins(18, 14, 10, 12);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    m_title = plainLabel(QString(), AccTextStyle{16, 800, AccColors::text, 0}, QStringLiteral("posTableOrdersTitle"));
    m_count = plainLabel(QString(), AccTextStyle{12, 600, AccColors::mutedText, 0}, QStringLiteral("posTableOrdersCount"));
    titles->addWidget(m_title);
    titles->addWidget(m_count);
    headerRow->addLayout(titles, 1);
    m_closeIcon = AccFormKit::suffixIconButton(AccIcons::close, [this] { reject(); });
    m_closeIcon->setObjectName(QStringLiteral("posTableOrdersCloseIcon"));
    headerRow->addWidget(m_closeIcon, 0, Qt::AlignTop);
    column->addWidget(m_header);
    column->addWidget(rule());

    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    m_cardList = new QWidget;
    m_cardList->setObjectName(QStringLiteral("posTableOrdersCards"));
    m_cardColumn = new QVBoxLayout(m_cardList);
    m_cardColumn->setContentsMargins(14, 12, 14, 12);
    m_cardColumn->setSpacing(12);
    // This stretch has to remain the last item: rebuild() inserts the cards before it, and it
    // takes up the spare height so that a few cards stay at the top at their natural size.
    m_cardColumn->addStretch(1);
    scroll->setWidget(m_cardList);
    // These two calls must follow setWidget(), which switches the widget's autoFillBackground on.
    // Made earlier, the second would be undone and the card list would paint its own background
    // over the panel's.
    scroll->viewport()->setAutoFillBackground(false);
    m_cardList->setAutoFillBackground(false);
    column->addWidget(scroll, 1);

    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(14, 8, 14, 12);
    bottom->addStretch(1);
    m_close = new QPushButton;
    m_close->setObjectName(QStringLiteral("posTableOrdersClose"));
    // Push buttons in a QDialog are auto-default, so without this the Enter key could close the
    // dialog.
    m_close->setAutoDefault(false);
    accSetButtonKind(m_close, AccButtonKind::outlined);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    bottom->addWidget(m_close);
    column->addLayout(bottom);

    // The title, the count, the close texts and the cards are set nowhere but in rebuild(), so a
    // text added to this dialog belongs there and not in the constructor.
    accOnLocaleChanged(this, [this] { rebuild(); });
    // Gives the panel its first size and position, which needs m_panel to exist already.
    coverChanged();
}

// Reads the cards from the widget tree, so there is no second list to keep in step with it. The
// direct-children option keeps the search out of the cards' own contents.
QList<QFrame *> AccPosTableOrdersDialog::cards() const
{
    return m_cardList->findChildren<QFrame *>(QStringLiteral("posOrderCard"), Qt::FindDirectChildrenOnly);
}

// Cards are replaced rather than updated, since item names, order types and totals are turned into
// text of the current language while a card is built.
void AccPosTableOrdersDialog::rebuild()
{
    m_title->setText(accT(QStringLiteral("posSales.tableOrdersTitle"), {{QStringLiteral("table"), m_tableKey}}));
    m_count->setText(accTn(QStringLiteral("posSales.tableOrdersCount"), m_orders.size(),
                           {{QStringLiteral("count"), m_orders.size()}}));
    m_closeIcon->setToolTip(accT(QStringLiteral("purchases.close")));
    m_close->setText(accT(QStringLiteral("purchases.close")));
    accFillHidden(m_cardList, [this] {
        // cards() returns a list of its own, so deleting while looping over it does no harm. An
        // immediate delete also takes the card out of the layout, which leaves only the stretch
        // and makes index 0 the top again. With three orders the new cards take indexes 0 to 2 and
        // the stretch moves to 3.
        for (QFrame *card : cards())
            delete card;
        int at = 0;
        for (const AccJsonObject &order : std::as_const(m_orders))
            m_cardColumn->insertWidget(at++, orderCard(order));
    });
}

// Returns a card without a parent; inserting it into m_cardColumn makes m_cardList its owner.
QFrame *AccPosTableOrdersDialog::orderCard(const AccJsonObject &order)
{
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("posOrderCard"));
    card->setStyleSheet(QStringLiteral("QFrame#posOrderCard { border: 1px solid %1; border-radius: 10px; }")
                            .arg(AccColors::css(AccColors::border)));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(8);

    auto *strip = new QHBoxLayout;
    strip->setSpacing(8);
    strip->addWidget(plainLabel(accFormatTime12h(accPosText(order, "order_time")),
                                AccTextStyle{13, 800, AccColors::text, 0}, QStringLiteral("posOrderTime")),
                     0, Qt::AlignTop);
    strip->addWidget(plainLabel(accT(accPosOrderTypeKey(order)), AccTextStyle{12, 600, AccColors::mutedText, 0},
                                QStringLiteral("posOrderType")),
                     0, Qt::AlignTop);
    strip->addStretch(1);
    auto *paid = new AccCurrencyAmountText;
    paid->setObjectName(QStringLiteral("posOrderPaid"));
    // accPosPaidRows() returns a list of row objects, while the amount widget is given one JSON
    // array, so the rows are repacked here.
    AccJson rows = AccJson::array();
    for (const AccJsonObject &row : accPosPaidRows(order))
        rows.push_back(row);
    paid->setAmounts(rows);
    paid->setMaxLines(2);
    paid->setTextStyle(AccTextStyle{13, 800, AccColors::text, 0});
    paid->setTextAlign(Qt::AlignTrailing);
    // The amount has the same stretch factor as the gap before it, so the two share the spare
    // width and several currencies have room before the text needs its second line.
    strip->addWidget(paid, 1);
    const AccPosPostLook post = accPosOrderPost(order);
    strip->addWidget(plainLabel(post.text, AccTextStyle{12, 800, post.color, 0}, QStringLiteral("posOrderPost")), 0,
                     Qt::AlignTop);
    column->addLayout(strip);

    // A missing "items" key gives an empty list just as an empty array does, so both show the
    // notice instead of a table with only a header.
    const QList<AccJsonObject> items = accPosObjects(order, "items");
    if (items.isEmpty()) {
        column->addWidget(plainLabel(accT(QStringLiteral("posSales.orderItemsEmpty")),
                                     AccTextStyle{12, 600, AccColors::mutedText, 0}, QStringLiteral("posOrderNoItems")));
    } else {
        column->addWidget(itemsTable(items));
    }
    column->addWidget(totalsBlock(order));
    return card;
}

// The grid has no spacing so that the header cells' backgrounds join into one band and the rules
// run unbroken; the gaps between texts come from the labels' own margins.
QWidget *AccPosTableOrdersDialog::itemsTable(const QList<AccJsonObject> &items)
{
    auto *table = new QWidget;
    table->setObjectName(QStringLiteral("posOrderItems"));
    auto *grid = new QGridLayout(table);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(0);
    // Shares of the width, out of 64: a table 640 pixels wide gives about 300 to the name, 100 to
    // the quantity and 120 to each amount, as far as the contents allow.
    const int stretches[] = {30, 10, 12, 12};
    for (int c = 0; c < 4; ++c)
        grid->setColumnStretch(c, stretches[c]);
    // Used for headings and cells alike so that they line up; leading and trailing swap sides in a
    // right-to-left layout.
    const Qt::Alignment aligns[] = {Qt::AlignLeading, Qt::AlignHCenter, Qt::AlignTrailing, Qt::AlignTrailing};
    const QString headers[] = {QStringLiteral("posSales.colItemName"), QStringLiteral("posSales.colItemQty"),
                               QStringLiteral("posSales.colItemPrice"), QStringLiteral("posSales.colLineTotal")};
    for (int c = 0; c < 4; ++c) {
        QLabel *head = plainLabel(accT(headers[c]), AccTextStyle{11, 800, 0xFFFFFFFF, 0});
        head->setAlignment(aligns[c] | Qt::AlignVCenter);
        head->setContentsMargins(8, 6, 8, 6);
        head->setStyleSheet(QStringLiteral("background: %1; color: white;").arg(AccColors::css(kItemsHeader)));
        grid->addWidget(head, 0, c);
    }
    // Row 0 holds the headings. Each item after the first is preceded by a rule in a grid row of
    // its own, so three items use rows 1, 3 and 5 and the rules rows 2 and 4.
    int line = 1;
    for (const AccJsonObject &item : items) {
        if (line > 1)
            grid->addWidget(rule(), line++, 0, 1, 4);
        const QString cells[] = {AccLocalizedName::resolve(item, accLanguage()),
                                 accLtrIsolated(accPosQty(accPosNumber(item, "qty"))),
                                 dinars(accPosNumber(item, "price")), dinars(accPosNumber(item, "line_total"))};
        for (int c = 0; c < 4; ++c) {
            QLabel *cell = plainLabel(cells[c], AccTextStyle{12, c == 3 ? 800 : 600, AccColors::text, 0},
                                      QStringLiteral("posItemCell%1").arg(c));
            cell->setAlignment(aligns[c] | Qt::AlignVCenter);
            cell->setWordWrap(true);
            // Caps a cell at two lines of text; the 10 is the top and bottom margin of 5 each set
            // below. With a line spacing of 15 the cap is 40 pixels, and a longer name is clipped.
            cell->setMaximumHeight(cell->fontMetrics().lineSpacing() * 2 + 10);
            cell->setContentsMargins(8, 5, 8, 5);
            grid->addWidget(cell, line, c);
        }
        ++line;
    }
    return table;
}

// Keeps the order of accPosOrderTotals(); the rule and the heavier type depend on the line's grand
// flag, not on its position.
QWidget *AccPosTableOrdersDialog::totalsBlock(const AccJsonObject &order)
{
    auto *block = new QWidget;
    block->setObjectName(QStringLiteral("posOrderTotals"));
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    for (const AccPosTotalLine &total : accPosOrderTotals(order)) {
        if (total.grand)
            column->addWidget(rule());
        auto *row = new QHBoxLayout;
        const int weight = total.grand ? 900 : 600;
        row->addWidget(plainLabel(total.label, AccTextStyle{12, weight, AccColors::text, 0},
                                  QStringLiteral("posTotalLabel")));
        row->addStretch(1);
        // A colour of 0 stands for "none set", as on the subtotal and tax lines, and is replaced
        // by the normal text colour.
        row->addWidget(plainLabel(total.value, AccTextStyle{12, weight, total.color ? total.color : AccColors::text, 0},
                                  QStringLiteral("posTotalValue")));
        column->addLayout(row);
    }
    return block;
}

// Fits the panel to the dialog's current area, less a margin on both sides. An area of 500 × 800
// gives a panel of 468 × 560: the width is limited by the area, the height by panelMaxHeight. The
// offset is left alone, so a dragged panel keeps its distance from the new centre.
void AccPosTableOrdersDialog::coverChanged()
{
    // Covers a call that comes before the constructor has made the panel.
    if (!m_panel)
        return;
    const QRect area = contentsRect();
    // The lower bound of 0 matters when the area is smaller than the two margins together, since
    // the difference is then negative and no valid size.
    m_panel->setFixedSize(qMax(0, qMin(panelMaxWidth, area.width() - 2 * kMargin)),
                          qMax(0, qMin(panelMaxHeight, area.height() - 2 * kMargin)));
    placePanel();
}

// The position is worked out afresh from the centre each time. In an area of 1000 × 700 starting
// at 0, a panel of 640 × 560 is centred at (180, 70); an offset of (30, -20) puts it at (210, 50).
void AccPosTableOrdersDialog::placePanel()
{
    const QRect area = contentsRect();
    const QPoint centred(area.left() + (area.width() - m_panel->width()) / 2,
                         area.top() + (area.height() - m_panel->height()) / 2);
    m_panel->move(centred + m_offset);
}

// Runs the header drag: a left press starts it, moves add to m_offset and a release ends it.
// Events used for the drag return true and go no further; the rest reach the base class.
bool AccPosTableOrdersDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_header) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::LeftButton) {
                // Dragging starts: nothing keeps the keyboard meanwhile.
                if (QWidget *focused = QApplication::focusWidget())
                    focused->clearFocus();
                m_dragging = true;
                // Global coordinates are needed because the header moves along with the panel; a
                // position relative to the header would change with each move the drag itself
                // makes.
                m_dragFrom = mouse->globalPosition();
                m_header->setCursor(Qt::ClosedHandCursor);
                return true;
            }
            break;
        }
        case QEvent::MouseMove: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (m_dragging && (mouse->buttons() & Qt::LeftButton)) {
                const QPointF now = mouse->globalPosition();
                // Adds only the step since the last event and then makes the current point the new
                // start. Going from (100, 100) to (112, 95) adds (12, -5); without the update that
                // distance would be counted again on the next move.
                m_offset += (now - m_dragFrom).toPoint();
                m_dragFrom = now;
                placePanel();
                return true;
            }
            break;
        }
        case QEvent::MouseButtonRelease:
            if (m_dragging) {
                m_dragging = false;
                m_header->setCursor(Qt::OpenHandCursor);
                return true;
            }
            break;
        default:
            break;
        }
    }
    // The base class must still see what the drag didn't use, including events of other objects it
    // may be watching.
    return AccOverlayDialog::eventFilter(watched, event);
}

// The list and the key are taken by value, so they belong to the coroutine and don't depend on the
// caller's variables.
QCoro::Task<> showAccPosTableOrdersDialog(QWidget *parent, QList<AccJsonObject> orders, QString tableKey)
{
    QPointer<AccPosTableOrdersDialog> dialog = new AccPosTableOrdersDialog(std::move(tableKey), std::move(orders), parent);
    // The dialog deletes itself on closing, so it must not be used after the await; the QPointer
    // turns null at that point instead of dangling.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QCoro::Task<int> opening = accOpenDialog(dialog);
    co_await std::move(opening);
}
