#include "screens/modules/pos/acc_pos_shift_detail_page.h"

#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "screens/modules/pos/acc_pos_table_orders_dialog.h"
#include "screens/modules/pos/acc_pos_values.h"
#include "support/acc_layout_probe.h"
#include "support/acc_page_bench.h"
#include "support/acc_page_test.h"
#include "support/acc_pixels.h"
#include "support/acc_scripted_questions.h"
#include "support/acc_settle.h"
#include "support/acc_standin.h"
#include "support/acc_test_runner.h"
#include "theme/acc_theme.h"
#include "widgets/acc_busy_button.h"
#include "widgets/acc_currency_amount_text.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_info_pill.h"
#include "widgets/acc_program_look.h"
#include "widgets/acc_record_count.h"
#include "widgets/acc_summary_tiles.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// Takes out the bidirectional isolates (U+2066 to U+2069) and the left-to-right mark, which can't
// be seen in a failure message but would make a comparison with a plain literal fail. Other
// characters stay, so a wrong minus sign or line separator still shows up.
QString plain(QString text)
{
    for (const QChar mark : {QChar(0x2066), QChar(0x2067), QChar(0x2068), QChar(0x2069), QChar(0x200E)})
        text.remove(mark);
    return text;
}

// The parsed value is a temporary that lives until the end of the return statement, so the object
// must be returned by value; a reference would dangle.
AccJsonObject object(const char *json)
{
    return AccJson::parse(json).get_ref<const AccJsonObject &>();
}

// A shift of 2025-03-05 with three orders: two at table T1 (listed 12:10
// before 09:30), one without a table or a label.
AccJsonObject sampleShift()
{
    // The padded " T1 " must fall under the same table as "T1", and the padded debt account name
    // must be shown trimmed. The confirmation's count of 2 comes from pending_count, not from the
    // orders, of which just the first is postable and not yet posted.
    return object(R"({"shift_date": "2025-03-05", "pos_shift_start": "08:05", "pos_shift_end": "23:30",
        "pending_count": 2, "posted_count": 1, "order_count": 3,
        "pending_by_currency": [{"currency_code": "IQD", "currency_symbol": "د.ع", "amount": 24500, "direction": "receipt"},
                                {"currency_code": "USD", "currency_symbol": "$", "amount": 10, "direction": "receipt"}],
        "posted_total": 6000,
        "orders": [
          {"order_label": "T1-02", "table_label": "T1", "order_date": "2025-03-05", "order_time": "12:10",
           "order_type": "cash", "is_postable": true, "is_posted": false, "amount": 15000,
           "discount_amount": 2500, "discount_type": "percent", "discount_value": 10,
           "items": [{"name": "كباب", "name_en": "Kebab", "qty": 2.5, "price": 6000, "line_total": 15000}]},
          {"order_label": "T1-01", "table_label": " T1 ", "order_date": "2025-03-05", "order_time": "09:30",
           "order_type": "hospitality", "is_postable": true, "is_posted": true, "subtotal": 10000,
           "tax_state_amount": 500, "tax_service_amount": 1000, "discount_amount": 1500,
           "amount_lines": [{"currency_code": "USD", "currency_symbol": "$", "amount": 10, "direction": "receipt"},
                            {"currency_code": "IQD", "currency_symbol": "د.ع", "amount": 9500, "direction": "receipt"}]},
          {"order_label": "", "order_date": "2025-03-05", "order_time": "15:00", "order_type": "debt",
           "is_postable": false, "is_posted": true, "amount": 0, "debt_account_name": " شركة النخيل "}]})");
}

} // namespace

// The table orders dialog and the shift detail over a shift of the test's own.
class TstAccPosShiftDetailPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the first test, so the widgets of all tests are built under the program's
    // look.
    void initTestCase() { accApplyProgramLook(qApp); }
    void init();
    void cleanup();
    void tableKeyAndOrder();
    void orderTotals_data();
    void orderTotals();
    void dialogCards();
    void manyCardsRelabelInOnePass();
    void dragMovesThePanelWithoutBounds();
    void tiles_data();
    void tiles();
    void cells_data();
    void cells();
    void labelOpensTheTable();
    void postingAsksThenCloses();
    void postingThatPostsNothingStays();
    void postingFailureShowsItsText();
    void pictures_data();
    void pictures();

private:
    // The shift is taken by value because the page keeps it: open() moves it on into the
    // constructor.
    AccPosSalesShiftDetailPage *open(AccJsonObject shift, QSize window = {1280, 800});
    AccPosTableOrdersDialog *shownDialog();

    // Declared before m_questions, so that the questions also go first if the test object is
    // destroyed with both still set, the order cleanup() uses.
    std::unique_ptr<AccPageBench> m_bench;
    std::unique_ptr<AccScriptedQuestions> m_questions;
    // Not owned here: the page is handed to the bench by host(), and cleanup() clears the pointer
    // before the bench ends.
    AccPosSalesShiftDetailPage *m_page = nullptr;
    QStringList m_calls; // "saved", "closed" in the order told
};

void TstAccPosShiftDetailPage::init()
{
    // The bench is given the morning of 2025-03-05, the date of the sample shift.
    m_bench = accStartPageTest(QDateTime(QDate(2025, 3, 5), QTime(10, 0)));
    m_questions = std::make_unique<AccScriptedQuestions>();
    m_calls.clear();
}

// Qt Test calls this after a failed test too, so a dialog may still be open and the bench may be
// missing. Dialogs are rejected first and the bench settles next, so that nothing still running
// reaches a page or questions that are gone.
void TstAccPosShiftDetailPage::cleanup()
{
    if (m_bench) {
        for (QDialog *dialog : m_bench->window()->findChildren<QDialog *>())
            dialog->reject();
        QVERIFY(m_bench->settle());
        QCoreApplication::processEvents();
    }
    m_page = nullptr;
    m_questions.reset();
    accEndPageTest(m_bench);
}

AccPosSalesShiftDetailPage *TstAccPosShiftDetailPage::open(AccJsonObject shift, QSize window)
{
    // The window gets its size before the page is hosted, so the page is laid out for that size
    // from the start.
    m_bench->window()->resize(window);
    // The constructor takes the close callback before the saved one, the reverse of the order in
    // which a successful post calls them. Swapping the two lambdas would still compile and would
    // turn the order in m_calls around.
    m_page = m_bench->host(new AccPosSalesShiftDetailPage(
        AccRepositories::load(m_bench->api()), std::move(shift), [this] { m_calls << QStringLiteral("closed"); },
        [this] { m_calls << QStringLiteral("saved"); }));
    QCoreApplication::processEvents();
    return m_page;
}

AccPosTableOrdersDialog *TstAccPosShiftDetailPage::shownDialog()
{
    // Waits until the dialog exists and is visible, since a tap opens it with a delay. If the wait
    // runs out, the result is what the last lookup found, which is null when there is no dialog,
    // so callers check it.
    AccPosTableOrdersDialog *found = nullptr;
    accWaitUntil([&] { return (found = m_bench->window()->findChild<AccPosTableOrdersDialog *>()) && found->isVisible(); });
    return found;
}

void TstAccPosShiftDetailPage::tableKeyAndOrder()
{
    // The table label wins when it has text after trimming; a blank one gives way to the trimmed
    // order label. With a null label and no order label the key is empty, which is the case where
    // a click opens nothing.
    QCOMPARE(accPosTableKey(object(R"({"table_label": "  ", "order_label": " TA-7 "})")), QStringLiteral("TA-7"));
    QCOMPARE(accPosTableKey(object(R"({"table_label": " T4 ", "order_label": "TA-7"})")), QStringLiteral("T4"));
    QCOMPARE(accPosTableKey(object(R"({"table_label": null})")), QString());
    // By date, then by time, as texts.
    const QList<AccJsonObject> sorted = accPosOrdersByTime({
        object(R"({"order_date": "2025-03-05", "order_time": "12:10"})"),
        object(R"({"order_date": "2025-03-05", "order_time": "09:30"})"),
        object(R"({"order_date": "2025-03-04", "order_time": "23:00"})"),
    });
    QStringList times;
    for (const AccJsonObject &order : sorted)
        times << accPosText(order, "order_time");
    // 23:00 comes first because its date is a day earlier, which shows that the date decides
    // before the time. Comparing as text works because dates and times are zero-padded: "09:30"
    // sorts before "12:10", while "9:30" would not.
    QCOMPARE(times, (QStringList{"23:00", "09:30", "12:10"}));
}

void TstAccPosShiftDetailPage::orderTotals_data()
{
    QTest::addColumn<QByteArray>("order");
    // The expected lines are in display order, so a row also fixes the sequence: subtotal, taxes,
    // discount, grand total. Lines with a zero amount are left out, except for the grand total.
    QTest::addColumn<QStringList>("lines"); // "label = value"
    QTest::newRow("chargeable 0: the subtotal") << QByteArray(R"({"chargeable_subtotal": 0, "subtotal": 20000, "order_total": 20000})")
                                                << QStringList{"Subtotal = 20,000 د.ع", "Grand total = 20,000 د.ع"};
    QTest::newRow("both 0: no subtotal, total 0") << QByteArray(R"({"chargeable_subtotal": 0, "subtotal": 0})")
                                                  << QStringList{"Grand total = 0 د.ع"};
    // A grand total of 0 counts as not given, so the IQD equivalent steps in, here sent as text
    // and read as a number.
    QTest::newRow("total 0: the IQD equivalent") << QByteArray(R"({"order_total": 0, "amount_iqd_equiv": "18000"})")
                                                 << QStringList{"Grand total = 18,000 د.ع"};
    QTest::newRow("state tax unnamed, no service")
        << QByteArray(R"({"subtotal": 1000, "tax_state_amount": 500, "tax_state_label": " ", "tax_service_amount": 0, "order_total": 1500})")
        << QStringList{"Subtotal = 1,000 د.ع", "State tax = 500 د.ع", "Grand total = 1,500 د.ع"};
    // 1250.4 is shown as 1,250, since IQD amounts here have no decimals. The service charge keeps
    // its own name, while the state tax takes the trimmed label that came with the order.
    QTest::newRow("named taxes")
        << QByteArray(R"({"tax_state_amount": 500, "tax_state_label": " VAT ", "tax_service_amount": 1250.4, "order_total": 1750})")
        << QStringList{"VAT = 500 د.ع", "Service charge = 1,250 د.ع", "Grand total = 1,750 د.ع"};
    // The minus is U+2212, not a hyphen. The grand total stays 0 because the order carries no
    // total: it is read from the order and not worked out from the lines above it.
    QTest::newRow("percent 15") << QByteArray(R"({"discount_amount": 1500, "discount_type": "percent", "discount_value": 15})")
                                << QStringList{"Discount (15%) = −1,500 د.ع", "Grand total = 0 د.ع"};
    QTest::newRow("percent 7.5 as text") << QByteArray(R"({"discount_amount": "750", "discount_type": "percent", "discount_value": "7.5"})")
                                         << QStringList{"Discount (7.5%) = −750 د.ع", "Grand total = 0 د.ع"};
    // The discount value goes into the label only for the type "percent"; for "fixed" the 7.5 is
    // dropped and the amount alone is shown.
    QTest::newRow("another type") << QByteArray(R"({"discount_amount": 750, "discount_type": "fixed", "discount_value": 7.5})")
                                  << QStringList{"Discount = −750 د.ع", "Grand total = 0 د.ع"};
    // Text that isn't a number, a decimal comma and a boolean all count as 0, so just the grand
    // total is left.
    QTest::newRow("unreadable numbers") << QByteArray(R"({"subtotal": "abc", "discount_amount": "1,5", "order_total": true})")
                                        << QStringList{"Grand total = 0 د.ع"};
}

void TstAccPosShiftDetailPage::orderTotals()
{
    QFETCH(QByteArray, order);
    QFETCH(QStringList, lines);
    QStringList shown;
    const QList<AccPosTotalLine> totals = accPosOrderTotals(object(order.constData()));
    for (const AccPosTotalLine &line : totals)
        shown << plain(line.label + QStringLiteral(" = ") + line.value);
    // A mismatch ends the test here. As the data rows all expect at least a grand total, last()
    // below has an element to return.
    QCOMPARE(shown, lines);
    QVERIFY(totals.last().grand);
    QCOMPARE(totals.last().color, accPosRed);
}

// The cards: sorted by time, the empty items text with the totals, the
// quantities, the paid amount and the post label.
void TstAccPosShiftDetailPage::dialogCards()
{
    // The later order is listed first, so the cards must be sorted by the dialog. The bare 7 among
    // the items is not an object and must get no line of its own.
    QList<AccJsonObject> orders = {
        object(R"({"order_date": "2025-03-05", "order_time": "12:10", "order_type": "debt", "is_postable": false,
                   "is_posted": true, "amount": 3000, "order_total": 3000, "items": []})"),
        object(R"({"order_date": "2025-03-05", "order_time": "09:30", "is_postable": true, "amount_iqd_equiv": 18000,
                   "items": [{"name_en": "Tea", "qty": 2.5, "price": 500, "line_total": 1250},
                             {"name_en": "Rice", "qty": "3", "price": 1000, "line_total": 3000},
                             {"name": "كبة", "qty": 1.239, "price": 1000, "line_total": 1239}, 7]})"),
    };
    // The dialog lives on the stack although it has a parent; it is destroyed at the end of the
    // function, while the bench window still exists, and takes itself off the parent then.
    AccPosTableOrdersDialog dialog(QStringLiteral("T1"), orders, m_bench->window());
    dialog.open();
    QCOMPARE(dialog.barrierColor(), AccPosTableOrdersDialog::dimming);
    QCOMPARE(dialog.titleLabel()->text(), QStringLiteral("Table T1 orders"));
    QCOMPARE(dialog.countLabel()->text(), QStringLiteral("2 orders"));
    QVERIFY(dialog.panel()->width() <= AccPosTableOrdersDialog::panelMaxWidth);
    QVERIFY(dialog.panel()->height() <= AccPosTableOrdersDialog::panelMaxHeight);
    const QList<QFrame *> cards = dialog.cards();
    QCOMPARE(cards.size(), 2);
    const auto label = [](QWidget *card, const char *name) {
        return plain(card->findChild<QLabel *>(QString::fromLatin1(name))->text());
    };
    // 09:30 first: a cash order, pending, paid 18,000 from its IQD equivalent.
    QCOMPARE(label(cards.at(0), "posOrderTime"), QStringLiteral("9:30 AM"));
    // This order has no order_type, so Cash is what a missing type is shown as.
    QCOMPARE(label(cards.at(0), "posOrderType"), QStringLiteral("Cash"));
    // Postable with no is_posted at all: a missing flag counts as not posted.
    QCOMPARE(label(cards.at(0), "posOrderPost"), QStringLiteral("Pending"));
    QCOMPARE(plain(cards.at(0)->findChild<AccCurrencyAmountText *>()->text()), QStringLiteral("18,000 د.ع"));
    QStringList quantities;
    for (QLabel *cell : cards.at(0)->findChildren<QLabel *>(QStringLiteral("posItemCell1")))
        quantities << plain(cell->text());
    // Quantities have at most two decimals and no trailing zeros: 1.239 becomes 1.24, and "3" sent
    // as text stays 3. Three entries for four items show that the 7 was skipped.
    QCOMPARE(quantities, (QStringList{"2.5", "3", "1.24"}));
    // The third item has no name_en, so its name is shown even while the dialog is in English.
    QCOMPARE(plain(cards.at(0)->findChildren<QLabel *>(QStringLiteral("posItemCell0")).at(2)->text()), QStringLiteral("كبة"));
    // 12:10: no items, its totals all the same; not postable.
    QCOMPARE(label(cards.at(1), "posOrderNoItems"), accT(QStringLiteral("posSales.orderItemsEmpty")));
    // The order has is_posted true, yet shows a dash: not being postable decides before the posted
    // state is looked at.
    QCOMPARE(label(cards.at(1), "posOrderPost"), QStringLiteral("—"));
    QCOMPARE(label(cards.at(1), "posOrderType"), QStringLiteral("Debt"));
    // The grand total is the last of the totals, so the last value label is the one to compare.
    QCOMPARE(plain(cards.at(1)->findChildren<QLabel *>(QStringLiteral("posTotalValue")).last()->text()),
             QStringLiteral("3,000 د.ع"));

    // Both close controls close it; a change of language relabels it.
    AccLocaleController::instance()->setLocale(AccLocale::ar);
    QCOMPARE(dialog.titleLabel()->text(), accT(QStringLiteral("posSales.tableOrdersTitle"), {{QStringLiteral("table"), QStringLiteral("T1")}}));
    // The cards are asked for again because the change of language rebuilds them; the pointers in
    // the list taken earlier must not be used from here on.
    QCOMPARE(dialog.cards().size(), 2);
    // The same dialog is opened again after this close, so closing may only hide it. A dialog that
    // deleted itself on close would also free an object on the stack.
    QTest::mouseClick(dialog.closeButton(), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    dialog.open();
    QTest::mouseClick(dialog.closeIcon(), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
}

// A change of language rebuilds the cards of an open dialog at once: its list
// is laid out a few times, not once per order.
void TstAccPosShiftDetailPage::manyCardsRelabelInOnePass()
{
    QList<AccJsonObject> orders;
    for (int i = 0; i < 150; ++i)
        orders << object(R"({"order_time": "12:10", "order_type": "cash", "amount": 3000,
                             "items": [{"name_en": "Tea", "qty": 2, "price": 500, "line_total": 1000}]})");
    AccPosTableOrdersDialog dialog(QStringLiteral("T1"), orders, m_bench->window());
    dialog.open();
    // Lets the layout work of the first opening finish before the probe is taken, so that the
    // count below belongs to the change of language.
    QCoreApplication::processEvents();
    QCOMPARE(dialog.cards().size(), 150);
    // The probe is taken from the layout that holds the cards, not from a card, because the cards
    // are replaced while that layout has to outlive them.
    AccLayoutProbe *probe = accLayoutProbe(dialog.cards().first()->parentWidget()->layout());
    AccLocaleController::instance()->setLocale(AccLocale::ar);
    QCoreApplication::processEvents();
    QCOMPARE(dialog.cards().size(), 150);
    QCOMPARE(dialog.cards().first()->findChild<QLabel *>(QStringLiteral("posOrderType"))->text(),
             accT(QStringLiteral("posSales.typeCash")));
    // The limit is a small fixed number far below the 150 orders: laying out the list once for an
    // added card would give at least 150 passes. On failure the message is the number counted.
    QVERIFY2(probe->passes() <= 6, QByteArray::number(probe->passes()).constData());
}

void TstAccPosShiftDetailPage::dragMovesThePanelWithoutBounds()
{
    AccPosTableOrdersDialog dialog(QStringLiteral("T1"), {object(R"({"order_time": "09:30"})")}, m_bench->window());
    dialog.open();
    // Gives the focus to a button so that the press on the header can be seen to take it away.
    dialog.closeButton()->setFocus();
    const QPoint start = dialog.panel()->pos();
    QWidget *header = dialog.header();
    const QPoint at(20, 10);
    // The pointer on the screen; the header moves under it.
    const QPoint origin = header->mapToGlobal(at);
    // Positions are given as a distance from the press point on the screen. The local position is
    // worked out anew for each event, because the header has moved with the panel since the last
    // one; reusing the old local point would describe a different pointer position.
    const auto send = [header, origin](QEvent::Type type, QPoint moved, Qt::MouseButton button, Qt::MouseButtons buttons) {
        const QPoint global = origin + moved;
        QMouseEvent event(type, QPointF(header->mapFromGlobal(global)), QPointF(global), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(header, &event);
    };
    send(QEvent::MouseButtonPress, {}, Qt::LeftButton, Qt::LeftButton);
    QVERIFY(!dialog.closeButton()->hasFocus());
    // Past the window's right edge and back up by 30.
    const int past = m_bench->window()->width() - dialog.panel()->geometry().right() + 200;
    send(QEvent::MouseMove, QPoint(past, 0), Qt::NoButton, Qt::LeftButton);
    // Both moves are measured from the press, so the panel must end at (past, -30). An
    // implementation that added up distances from the press would end at twice past.
    send(QEvent::MouseMove, QPoint(past, -30), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, QPoint(past, -30), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(dialog.offset(), QPoint(past, -30));
    QCOMPARE(dialog.panel()->pos(), start + QPoint(past, -30));
    // In a window 1280 wide with a panel 900 wide at x 190, right() is 1089, so past is 1280 -
    // 1089 + 200 = 391. The left edge lands at 581, above the bound of 1280 - 900 + 199 = 579,
    // which a panel held inside the window (x at most 380) could not reach.
    QVERIFY(dialog.panel()->geometry().left() > m_bench->window()->width() - dialog.panel()->width() + 199);
    // A move without the button pressed does nothing.
    send(QEvent::MouseMove, {}, Qt::NoButton, Qt::NoButton);
    // The move went back to the press point, so a drag still going on would have brought the
    // offset back to zero.
    QCOMPARE(dialog.offset(), QPoint(past, -30));
}

void TstAccPosShiftDetailPage::tiles_data()
{
    QTest::addColumn<QByteArray>("shift");
    QTest::addColumn<QStringList>("values"); // count, pending, posted, hospitality, discount
    QTest::addColumn<int>("records");
    // With nothing to show, the two money tiles have a dash, while the count, hospitality and
    // discount tiles have 0.
    QTest::newRow("no orders") << QByteArray(R"({"pending_count": 0})") << QStringList{"0", "—", "—", "0", "0"} << 0;
    // A total the shift carries is used even when it is 0: hospitality stays 0 despite an order of
    // 10,000, and the discount is 700, not the 99 of the order. The empty order still counts as a
    // row.
    QTest::newRow("carried totals win")
        << QByteArray(R"({"order_count": "2", "hospitality_total": 0, "discount_total": "700", "pending_total": 1500,
                          "orders": [{"order_type": "hospitality", "subtotal": 10000, "discount_amount": 99}, {}]})")
        << QStringList{"2", "1,500 د.ع", "—", "0", "700"} << 2;
    // Hospitality is 10,000 from the first order, whose taxes of 1,500 and discount of 1,500
    // cancel out, plus the 2,500 the cash order carries. The third order adds nothing for its
    // subtotal of 0, despite the service tax of 800. The discount is 1,500 + 250 = 1,750.
    QTest::newRow("added up from the orders")
        << QByteArray(R"({"order_count": 4, "posted_by_currency": [{"currency_code": "USD", "amount": 12.5}, {"currency_code": "IQD", "amount": 3000}],
                          "orders": [{"order_type": "hospitality", "subtotal": 10000, "tax_state_amount": 500,
                                      "tax_service_amount": 1000, "discount_amount": 1500},
                                     {"order_type": "cash", "hospitality_value": "2500", "discount_amount": 250},
                                     {"order_type": "hospitality", "subtotal": 0, "tax_service_amount": 800},
                                     {"order_type": "debt", "subtotal": 5000}]})")
        << QStringList{"4", "—", "$12.5 · 3,000 د.ع", "12,500", "1,750"} << 4;
}

void TstAccPosShiftDetailPage::tiles()
{
    QFETCH(QByteArray, shift);
    QFETCH(QStringList, values);
    QFETCH(int, records);
    open(object(shift.constData()));
    QStringList shown;
    for (const AccSummaryTiles::Tile &tile : m_page->tiles()->tiles())
        shown << plain(tile.value);
    QCOMPARE(shown, values);
    QCOMPARE(m_page->recordCount()->count(), records);
    // The count label and the table are compared with the same number, so the two can't drift
    // apart.
    QCOMPARE(m_page->table()->rowCount(), records);
    QCOMPARE(m_page->table()->emptyText(), accT(QStringLiteral("posSales.empty")));
    QCOMPARE(AccSummaryTiles::perLine(700), 3);
    QCOMPARE(AccSummaryTiles::perLine(400), 2);
}

void TstAccPosShiftDetailPage::cells_data()
{
    QTest::addColumn<QByteArray>("order");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("post");
    QTest::newRow("percent 10, IQD amount")
        << QByteArray(R"({"discount_amount": 2500, "discount_type": "percent", "discount_value": 10, "amount": 15000,
                          "is_postable": true, "is_posted": true})")
        << "−2,500 د.ع (10%)" << "15,000 د.ع" << "Posted";
    // 12.5 keeps its decimal in the brackets, and an amount of 0 becomes a dash instead of a zero.
    QTest::newRow("percent 12.5, amount 0")
        << QByteArray(R"({"discount_amount": 2500, "discount_type": "percent", "discount_value": 12.5, "amount": 0,
                          "is_postable": true})")
        << "−2,500 د.ع (12.5%)" << "—" << "Pending";
    // The currency rows keep the order they came in, one to a line, and the symbol is found from
    // the code alone since none is given.
    QTest::newRow("another type, two currency rows, not postable")
        << QByteArray(R"({"discount_amount": 2500, "discount_type": "fixed", "discount_value": 10, "is_postable": false, "is_posted": true,
                          "amount_lines": [{"currency_code": "USD", "amount": 10}, {"currency_code": "IQD", "amount": 9500}]})")
        << "−2,500 د.ع" << "$10\n9,500 د.ع" << "—";
    // The text "true" is not the boolean true, so the order counts as not postable and gets a
    // dash.
    QTest::newRow("no discount, USD amount, postable as text")
        << QByteArray(R"({"discount_amount": 0, "amount": 20, "currency_code": "USD", "is_postable": "true"})")
        << "—" << "$20" << "—";
}

void TstAccPosShiftDetailPage::cells()
{
    QFETCH(QByteArray, order);
    QFETCH(QString, discount);
    QFETCH(QString, amount);
    QFETCH(QString, post);
    AccJsonObject shift = sampleShift();
    // Replaces the three sample orders with the one under test, so row 0 is that order.
    shift["orders"] = AccJson::array({AccJson::parse(order.constData())});
    open(shift);
    AccDataTable *table = m_page->table();
    // The checks below go by column number, so a column added or moved must be followed here: 4 is
    // the discount, 5 the amount and 7 the posting state.
    QCOMPARE(table->columnCount(), 8);
    QCOMPARE(plain(table->cellAt(0, 4).text), discount);
    // The cell parts its currency rows with U+2028; it is turned into a newline to match the
    // expected text.
    QCOMPARE(plain(table->cellAt(0, 5).text).replace(QChar::LineSeparator, QLatin1Char('\n')), amount);
    QCOMPARE(plain(table->cellAt(0, 7).text), post);
}

// A click on an order's label shows the orders of its table; an order without
// a table or a label opens nothing.
void TstAccPosShiftDetailPage::labelOpensTheTable()
{
    open(sampleShift());
    AccDataTable *table = m_page->table();
    // Row 2 is the order without a table whether rows are listed as sent or sorted by time, and
    // row 0 is an order of T1 either way.
    QCOMPARE(plain(table->cellAt(2, 6).text), QStringLiteral("شركة النخيل"));
    const auto click = [table](int row, int column) {
        // The click goes to the viewport because an item view receives its mouse events there, and
        // visualRect() is given in viewport coordinates.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualRect(table->model()->index(row, column)).center());
    };
    // What a click sets going has run its course: its tap, once any
    // double-click interval has passed, and what the tap opens.
    const auto settled = [this, table] {
        return accWaitUntil([table] { return !table->tapPending(); }) && m_bench->idle();
    };
    click(2, AccPosSalesShiftDetailPage::orderColumn);
    QVERIFY(settled());
    // A missing dialog proves something only because the tap has run out by now; straight after
    // the click there would be none in any case.
    QVERIFY(!m_bench->window()->findChild<AccPosTableOrdersDialog *>());
    // Another column of a row with a table opens nothing either.
    click(0, 5);
    QVERIFY(settled());
    QVERIFY(!m_bench->window()->findChild<AccPosTableOrdersDialog *>());
    click(0, AccPosSalesShiftDetailPage::orderColumn);
    AccPosTableOrdersDialog *dialog = shownDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->titleLabel()->text(), QStringLiteral("Table T1 orders"));
    QStringList times;
    for (const AccJsonObject &order : dialog->orders())
        times << accPosText(order, "order_time");
    // Two of the three orders, the earlier first: " T1 " was matched to "T1" after trimming, and
    // the order without a table was left out.
    QCOMPARE(times, (QStringList{"09:30", "12:10"}));
    dialog->reject();
}

// Cancel sends nothing; yes posts the date, tells the service's text, then
// onSaved and onClose. A shift with nothing pending cannot be posted.
void TstAccPosShiftDetailPage::postingAsksThenCloses()
{
    AccStandin &standin = m_bench->standin();
    // The service starts with just the sample shift, so the post finds the same pending orders as
    // the page shows.
    standin.collection("pos_shifts").rows().clear();
    standin.collection("pos_shifts").insert(AccJson(sampleShift()));
    open(sampleShift());
    QVERIFY(m_page->postButton()->isEnabled());
    QCOMPARE(m_page->statusPill()->label(), QStringLiteral("Partially posted"));
    QCOMPARE(m_page->windowLabel()->text(), QStringLiteral("8:05 AM — 11:30 PM"));

    // The answer has to be set before the post runs, because the question is asked inside it.
    m_questions->answer(0);
    accRunTask(m_page->post());
    QCOMPARE(m_questions->asked().size(), 1);
    QCOMPARE(m_questions->asked().first().title, QStringLiteral("Post"));
    QCOMPARE(m_questions->asked().first().text,
             QStringLiteral("Post 2 invoices for shift 2025-03-05 (8:05 AM — 11:30 PM) to cash?"));
    QVERIFY(accRequestLines(*m_bench).isEmpty());
    QVERIFY(m_calls.isEmpty());

    m_questions->answer(1);
    accRunTask(m_page->post());
    // One request after two calls of post(), so the cancelled one has left nothing behind.
    QCOMPARE(accRequestLines(*m_bench), QStringList{"POST /api/v1/accounting/pos-sales/post"});
    QCOMPARE(standin.requests().last().json(), AccJson({{"date", "2025-03-05"}}));
    // The service's message is shown as it came, in Arabic, although the page itself is in
    // English.
    QCOMPARE(accSnackText(*m_bench), QStringLiteral("تم ترحيل 2 فاتورة إلى الصندوق"));
    QCOMPARE(m_calls, (QStringList{"saved", "closed"}));

    // Without a message: the page's own text.
    m_calls.clear();
    // The count sent as the text "3" must still be read as a number above 0, or the page would
    // stay open. The message of blanks counts as none.
    standin.scriptJson("POST", "/api/v1/accounting/pos-sales/post", {{"posted_count", "3"}, {"message", "  "}});
    accRunTask(m_page->post());
    QCOMPARE(accSnackText(*m_bench), accT(QStringLiteral("posSales.postSuccess")));
    QCOMPARE(m_calls, (QStringList{"saved", "closed"}));

    // Nothing pending: the button rests, and a post tells why.
    AccJsonObject posted = sampleShift();
    posted["pending_count"] = 0;
    posted["posted_count"] = 3;
    // open() overwrites m_page, so the old page is given up here while the pointer to it is still
    // at hand.
    m_page->deleteLater();
    open(posted);
    QVERIFY(!m_page->postButton()->isEnabled());
    QCOMPARE(m_page->statusPill()->label(), QStringLiteral("Posted"));
    // Forgets the questions of the earlier posts, so that the empty list below speaks for this
    // post alone.
    m_questions->clearAsked();
    // Called directly, past the disabled button, to show that post() itself stops when nothing is
    // pending.
    accRunTask(m_page->post());
    QVERIFY(m_questions->asked().isEmpty());
    QCOMPARE(accSnackText(*m_bench), accT(QStringLiteral("posSales.alreadyPosted")));
}

void TstAccPosShiftDetailPage::postingThatPostsNothingStays()
{
    // A reply that succeeds but has posted 0 orders is no success for the page: the trimmed
    // message is shown, neither callback is told, and the button works again for another try.
    m_bench->standin().scriptJson("POST", "/api/v1/accounting/pos-sales/post",
                                  {{"posted_count", 0}, {"message", " Already posted "}});
    open(sampleShift());
    accRunTask(m_page->post());
    QCOMPARE(accSnackText(*m_bench), QStringLiteral("Already posted"));
    QVERIFY(m_calls.isEmpty());
    QVERIFY(!m_page->isPosting());
    QVERIFY(m_page->postButton()->isEnabled());

    // With no message in the reply, the page shows its own text for nothing to post, which differs
    // from its text for success.
    m_bench->standin().scriptJson("POST", "/api/v1/accounting/pos-sales/post", {{"posted_count", 0}});
    accRunTask(m_page->post());
    QCOMPARE(accSnackText(*m_bench), accT(QStringLiteral("posSales.noPendingToPost")));
    QVERIFY(m_calls.isEmpty());
}

// A refusal and a dropped connection both show their text; the detail stays.
void TstAccPosShiftDetailPage::postingFailureShowsItsText()
{
    m_bench->standin().script("POST", "/api/v1/accounting/pos-sales/post",
                              AccStandinReply::message(422, QStringLiteral("الوردية مغلقة")));
    open(sampleShift());
    accRunTask(m_page->post());
    QCOMPARE(accSnackText(*m_bench), QStringLiteral("الوردية مغلقة"));
    // Stops the service, so the next post gets no reply at all rather than a refusal.
    m_bench->standin().stop();
    accRunTask(m_page->post());
    QVERIFY(!accSnackText(*m_bench).isEmpty());
    // The wording for a dropped connection isn't fixed here; it must only differ from the refusal
    // before it, so that a text left over from then can't pass for the new one.
    QVERIFY(accSnackText(*m_bench) != QStringLiteral("الوردية مغلقة"));
    QVERIFY(m_calls.isEmpty());
    QVERIFY(!m_page->isPosting());
    QVERIFY(m_page->postButton()->isEnabled());
}

void TstAccPosShiftDetailPage::pictures_data()
{
    QTest::addColumn<int>("locale");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<bool>("dialog");
    QTest::addColumn<bool>("switched");
    // Arabic and English give two sizes by two views plus one switched row, 5 each; the three
    // languages further down add two dialog rows each, so 16 pictures in all.
    for (const auto &[tag, locale] : {std::pair{"ar", AccLocale::ar}, std::pair{"en", AccLocale::en}}) {
        for (const auto &[size, window] : {std::pair{"wide", QSize(1366, 768)}, std::pair{"narrow", QSize(1024, 700)}}) {
            for (const bool dialog : {false, true}) {
                QTest::newRow(qPrintable(QStringLiteral("%1_%2_%3").arg(QLatin1String(dialog ? "dialog" : "detail"),
                                                                       QLatin1String(tag), QLatin1String(size))))
                    << int(locale) << window << dialog << false;
            }
        }
        QTest::newRow(qPrintable(QStringLiteral("dialog_%1_switched").arg(QLatin1String(tag))))
            << int(locale) << QSize(1366, 768) << true << true;
    }
    // The dialog in the other three languages: menu items named as on the
    // sales reports.
    for (const auto &[tag, locale] :
         {std::pair{"ku", AccLocale::ku}, std::pair{"fa", AccLocale::fa}, std::pair{"tr", AccLocale::tr}}) {
        for (const auto &[size, window] : {std::pair{"wide", QSize(1366, 768)}, std::pair{"narrow", QSize(1024, 700)}})
            QTest::newRow(qPrintable(QStringLiteral("dialog_%1_%2").arg(QLatin1String(tag), QLatin1String(size))))
                << int(locale) << window << true << false;
    }
}

void TstAccPosShiftDetailPage::pictures()
{
    ACC_PICTURES_ONLY();
    QFETCH(int, locale);
    QFETCH(QSize, window);
    QFETCH(bool, dialog);
    QFETCH(bool, switched);
    const AccLocale shown(static_cast<AccLocale::Value>(locale));
    // A switched row starts in the other language, English for Arabic and the reverse, and changes
    // to the wanted one once the dialog is open. The picture then shows a dialog that was
    // relabelled, not one built in that language.
    AccLocaleController::instance()->setLocale(switched ? AccLocale(shown == AccLocale::ar ? AccLocale::en : AccLocale::ar) : shown);
    // Today's demo shift: every kind of order, tables shared.
    const AccJson demo = m_bench->standin().collection("pos_shifts").rows().front();
    open(demo.get_ref<const AccJsonObject &>(), window);
    if (dialog) {
        // Opens the dialog for row 0 directly, without a click and the delay of its tap.
        m_page->openTableOrders(0);
        QVERIFY(shownDialog());
    }
    if (switched)
        AccLocaleController::instance()->setLocale(shown);
    // Nothing may still be moving or loading when the picture is taken, or two runs could differ.
    QVERIFY(accLookSettled(m_bench->window()));
    QImage picture = m_bench->window()->grab().toImage();
    if (AccPosTableOrdersDialog *over = m_bench->window()->findChild<AccPosTableOrdersDialog *>()) {
        QPainter painter(&picture);
        // The dialog is painted on top because the grab of a window leaves out other windows. Its
        // place is the difference of the two positions: a window at (100, 50) and a dialog at
        // (110, 70) put it at (10, 20).
        painter.drawPixmap(over->geometry().topLeft() - m_bench->window()->geometry().topLeft(), over->grab());
    }
    // The row's name goes into the file name, as in pos_shift_dialog_ar_wide.png, so row names
    // must stay unique or one picture would overwrite another.
    const QString name = QStringLiteral("/pos_shift_%1.png").arg(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(picture.save(accTestOutputFolder() + name));
}

// Supplies main() with the application object that the widgets need. The .moc include below must
// stay, because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TstAccPosShiftDetailPage)
#include "tst_acc_pos_shift_detail_page.moc"
