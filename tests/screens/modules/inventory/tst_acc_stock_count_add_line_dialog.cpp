/*
 * Drives the real add-line dialog in a shown window, with an in-process demo service answering its
 * requests. A typical test scripts an answer if it needs a special one, opens the dialog, chooses
 * an item by SKU, waits for the figures, types a counted quantity, then compares the texts on show
 * and the line that Save returns. Scripts have to be set before the item is chosen, because
 * choosing sends the request. The service, the repositories and the item list are shared by the
 * whole run, while the window, the scripts and the request log start afresh for each data row.
 */
#include "core/acc_json_coercion.h"
#include "data/repositories/acc_repositories.h"
#include "l10n/acc_locale_controller.h"
#include "screens/modules/inventory/acc_stock_count_add_line_dialog.h"
#include "services/acc_api.h"
#include "support/acc_line_dialog_probe.h"
#include "support/acc_pixels.h"
#include "support/acc_scripted_questions.h"
#include "support/acc_service_bench.h"
#include "support/acc_typing.h"
#include "theme/acc_theme.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_dialog_actions.h"
#include "widgets/acc_dialog_header.h"
#include "widgets/acc_dialog_shell.h"
#include "widgets/acc_elided_label.h"
#include "widgets/acc_lookup_field.h"
#include "widgets/acc_program_look.h"
#include "widgets/acc_snack_bar.h"
#include "widgets/acc_stat_panel.h"
#include "widgets/acc_table_picker_dialog.h"
#include "widgets/acc_value_box.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>

#include <memory>

using LineItemStats = AccStockCountAddLineView::LineItemStats;

// QtTest carries column values through the meta-type system, so a type used in addColumn and
// QFETCH has to be declared here. A QList of a declared type needs no line of its own, which is
// why the list of optional figures is missing.
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(AccStandinReply)

// The stock count's add-line dialog against the demo service: the valuation
// price and the figures' reading, the request for them and its stale and
// failed answers, the counted quantity and Save, edited lines, closing, and
// pictures of the dialog.
class TestAccStockCountAddLineDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls initTestCase() and cleanupTestCase() once for the run, and init() and cleanup()
    // around each test, for a data-driven test around each row. Rows therefore can't see one
    // another's dialogs or scripts.
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    // QtTest pairs a slot ending in _data with the test of the same name and runs the test once
    // per row, so the two names must stay in step.
    void valuationPrice_data();
    void valuationPrice();
    void figuresRead_data();
    void figuresRead();
    void normalizedAsOfDate_data();
    void normalizedAsOfDate();

    void requestTarget_data();
    void requestTarget();
    void chosenItemIsValuedAndSaved();
    void noPositiveFigure_data();
    void noPositiveFigure();
    void laterItemDropsTheEarlierAnswer();
    void failedAnswerLeavesTheFigures_data();
    void failedAnswerLeavesTheFigures();
    void clearingTheItemRemovesTheFigures();
    void countedQuantity_data();
    void countedQuantity();
    void varianceValueRow_data();
    void varianceValueRow();
    void editedLineKeepsItsFigures();
    void editedLineWhoseItemIsGone();
    void storedLineKeepsItsValuation();
    void closingReturnsNone_data();
    void closingReturnsNone();
    void pictures_data();
    void pictures();

private:
    // Opens the dialog over the window; the view of the dialog on show.
    AccStockCountAddLineView *open(std::optional<AccStockCountLineDraft> edit = std::nullopt,
                                   QString asOfDate = QStringLiteral("2024-3-5"),
                                   std::optional<qint64> warehouseId = 2);
    AccDialogShell *shell() const { return m_probe.shell(); }
    AccDialogActions *actions() const { return m_probe.actions(); }
    // Erases the item field, types `sku` and presses Enter.
    void chooseBySku(AccStockCountAddLineView *view, const QString &sku) const
    {
        m_probe.choose(view->itemField(), sku);
    }
    // Switches to the item of `sku` through the item table, which searches
    // the service: the item on show is never dropped on the way.
    bool switchInTable(AccStockCountAddLineView *view, const QString &sku);
    // Waits until the figures request has been answered.
    bool figuresLoaded(AccStockCountAddLineView *view);
    // Presses Save and waits for the dialog's end.
    std::optional<AccStockCountLineDraft> saveAndWait();
    QString snackText() const { return m_probe.snackText(); }
    bool settle();

    // Members are destroyed in reverse order, so the bench declared first outlives what is built
    // on it. cleanupTestCase() keeps the same order by hand.
    std::unique_ptr<AccServiceBench> m_bench;
    // Borrowed from m_bench and valid only as long as it lives.
    AccStandin *m_standin = nullptr;
    // Loaded once through the bench's api and handed by reference to each dialog, so it must not
    // be reset while one is open.
    std::unique_ptr<AccRepositories> m_repositories;
    // Filled once from the demo's rows. An id that is not in it, such as 99, stands for an item
    // that is gone.
    QList<AccJsonObject> m_items;
    // Parent of the dialog and of the item table, which is why switchInTable() searches for the
    // picker below it. Made anew by init().
    std::unique_ptr<QWidget> m_window;
    AccLineDialogProbe<AccStockCountLineDraft, AccStockCountAddLineView> m_probe;
};

namespace {

const QString kDash = QStringLiteral("\u2014");

// The figures request of `itemId` in warehouse 2 on 2024-03-05.
QByteArray statsTarget(qint64 itemId)
{
    // The parameters have to match what the dialog sends under open()'s default arguments: the
    // date "2024-3-5" goes out as 2024-03-05. A test that opens with another date or warehouse
    // can't use this target for its scripts.
    return QByteArrayLiteral("/api/v1/accounting/purchases/item-stats?item_id=") + QByteArray::number(itemId)
           + "&warehouse_id=2&as_of_date=2024-03-05";
}

// System quantities of the count's warehouse; the flour is not listed.
QHash<qint64, double> quantities()
{
    // Two kinds of zero are covered: item 6 is listed with 0, while the flour (item 5) is absent
    // and must still show 0.
    return {{1, 12.5}, {2, 40}, {3, 6}, {4, 3}, {6, 0}};
}

// A money figure as the dialog shows it, with the currency when `iqd`.
QString money(const QString &figure, bool iqd = false)
{
    // Only a real figure is wrapped for left-to-right display; the dash stays bare. With `iqd` the
    // currency follows in both cases, so a missing valuation reads as the dash and then " IQD".
    const QString shown = figure == kDash ? kDash : accLtrIsolated(figure);
    return iqd ? shown + QStringLiteral(" IQD") : shown;
}

// A 200 answer with `body` as it stands.
AccStandinReply rawReply(const QByteArray &body)
{
    // Takes bytes rather than JSON, so a test can send an answer that does not parse or that has
    // no "stats".
    AccStandinReply reply;
    reply.body = body;
    return reply;
}

QString qty(const QString &figure)
{
    return accLtrIsolated(figure);
}

// The texts of the panel's rows, from the last purchase quantity to the
// counted value.
QStringList panelTexts(const AccStockCountAddLineView *view)
{
    // The order here is the contract with riceFigures() and noFigures(): a row moved in one has to
    // move in all three.
    return {view->lastPurchaseQtyRow()->value(), view->lastPurchaseRow()->value(),
            view->avgMonthPriceRow()->value(),  view->firstPurchasePriceRow()->value(),
            view->minPurchasePriceRow()->value(), view->avgCostRow()->value(),
            view->valuationRow()->value(),       view->countedValueRow()->value()};
}

// The panel of the demo's rice: its first price and average cost come as texts.
QStringList riceFigures(const QString &countedValue)
{
    // The valuation row repeats the month average of 1,975, the first positive price in the order
    // that valuationPrice() follows. Only the counted value depends on what was typed, hence the
    // parameter.
    return {qty(QStringLiteral("40")),          money(QStringLiteral("2,000")), money(QStringLiteral("1,975")),
            money(QStringLiteral("1,900")),     money(QStringLiteral("1,850")), money(QStringLiteral("1,961")),
            money(QStringLiteral("1,975"), true), money(countedValue, true)};
}

QStringList noFigures()
{
    // The first six rows show a bare dash. The valuation and the counted value keep their currency
    // even without a figure.
    return {kDash, kDash, kDash, kDash, kDash, kDash, money(kDash, true), money(kDash, true)};
}

} // namespace

void TestAccStockCountAddLineDialog::initTestCase()
{
    // The look and the language are set before any widget is built. English is needed because the
    // tests compare English messages such as "Select item".
    accApplyProgramLook(qApp);
    AccLocaleController::instance()->setLocale(AccLocale::en);
    m_bench = std::make_unique<AccServiceBench>(AccServiceBenchOptions{.demo = true});
    // Kept as a plain pointer to save going through the bench; cleanupTestCase() clears it before
    // the bench goes.
    m_standin = &m_bench->standin();
    m_repositories = std::make_unique<AccRepositories>(AccRepositories::load(m_bench->api()));
    // The demo's items, as the form holds them.
    for (const AccJson &row : m_standin->collection("items").rows())
        m_items.append(row.get_ref<const AccJsonObject &>());
}

void TestAccStockCountAddLineDialog::init()
{
    AccLocaleController::instance()->setLocale(AccLocale::en);
    // Tests count requests from zero, such as the single one in requestTarget(), so the log of the
    // row before must go. Scripts left behind would likewise answer this row's requests.
    m_standin->clearRequests();
    m_standin->clearScripts();
    m_window = std::make_unique<QWidget>();
    m_window->resize(1200, 800);
    m_window->show();
    // Focus, clicks and isVisible() depend on a window that is really on screen. If this check
    // fails, QtTest skips the test itself.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestAccStockCountAddLineDialog::cleanup()
{
    // The dialog is closed first, while its parent window is alive. Answers still held are
    // released only then, so they arrive when the dialog has ended, and the window goes once the
    // service has settled.
    QVERIFY(m_probe.close());
    m_standin->releaseHeld();
    QVERIFY(settle());
    m_window.reset();
    // Puts English back after pictures(), which may have switched to Arabic.
    AccLocaleController::instance()->setLocale(AccLocale::en);
}

void TestAccStockCountAddLineDialog::cleanupTestCase()
{
    // The repositories were loaded through the bench's api, so they go before the bench does.
    m_repositories.reset();
    m_standin = nullptr;
    m_bench.reset();
}

AccStockCountAddLineView *TestAccStockCountAddLineDialog::open(std::optional<AccStockCountLineDraft> edit,
                                                               QString asOfDate, std::optional<qint64> warehouseId)
{
    // The date is passed on as typed, because normalizing it is part of what the dialog is tested
    // for. The probe keeps hold of the dialog's end, which saveAndWait() and the closing tests
    // read back. Callers check the returned view before using it.
    return m_probe.open(m_window.get(),
                        showAccStockCountAddLineDialog(m_window.get(), std::move(asOfDate), std::move(edit), m_items,
                                                       *m_repositories, quantities(), warehouseId));
}

bool TestAccStockCountAddLineDialog::switchInTable(AccStockCountAddLineView *view, const QString &sku)
{
    // Setting the text sends no key events. Typing would drop the chosen item and its figures, as
    // clearingTheItemRemovesTheFigures() shows, and the tests that switch items need those figures
    // to stay.
    view->itemField()->lineEdit()->setText(sku);
    QTest::mouseClick(view->itemField()->tableButton(), Qt::LeftButton);
    AccTablePickerView *picker = nullptr;
    // The picker appears only after the click, so it is looked up again on each try. Waiting for
    // exactly one row of a finished search ensures that selectPressed() takes the item of `sku`
    // and not the first of a longer list.
    const bool found = accWaitUntil([&] {
        picker = m_window->findChild<AccTablePickerView *>();
        return picker && picker->isVisible() && !picker->isSearching() && picker->shownCount() == 1;
    });
    if (!found)
        return false;
    picker->selectPressed();
    // The choice counts as made once the view holds the new item. By then the figures may still be
    // loading, so callers wait for those separately.
    return accWaitUntil([&] { return view->item() && asString(*view->item(), "sku") == sku; });
}

bool TestAccStockCountAddLineDialog::figuresLoaded(AccStockCountAddLineView *view)
{
    // Loading starts in the same call that chooses the item, as chosenItemIsValuedAndSaved()
    // checks, so this wait can't pass before the request has begun. It also ends when the answer
    // is a failure.
    return accWaitUntil([view] { return !view->isLoading(); }) && settle();
}

std::optional<AccStockCountLineDraft> TestAccStockCountAddLineDialog::saveAndWait()
{
    QTest::mouseClick(actions()->confirmButton(), Qt::LeftButton);
    // An empty result means either that the dialog did not end or that it ended without a line.
    // Tests expecting a line therefore verify it before reading it.
    if (!m_probe.waitDone())
        return std::nullopt;
    return m_probe.line();
}

bool TestAccStockCountAddLineDialog::settle()
{
    const bool idle = m_bench->settle(10000);
    // Runs the events still queued after the service has gone idle, so that the checks that follow
    // see their effect on the widgets.
    QCoreApplication::processEvents();
    return idle;
}

// ---- The figures ----

void TestAccStockCountAddLineDialog::valuationPrice_data()
{
    // Month average, last price, unit valuation, average cost, first price.
    QTest::addColumn<QList<std::optional<double>>>("figures");
    // With no usable figure the price is 0 and not an empty value, so callers must read 0 as "no
    // price".
    QTest::addColumn<double>("price");

    const std::optional<double> none;
    QTest::newRow("month average first") << QList<std::optional<double>>{1975, 2000, 1950, 1960, 1900} << 1975.0;
    // Zero is passed over just as a missing figure is: the month average of 0 gives way to the
    // last price, although 1,200, 1,100 and 1,000 are there as well.
    QTest::newRow("month average 0, last 1,500") << QList<std::optional<double>>{0, 1500, 1200, 1100, 1000} << 1500.0;
    // A negative figure is passed over too: with no month average and a last price of -1, the unit
    // valuation of 1,200 is taken.
    QTest::newRow("then the unit valuation") << QList<std::optional<double>>{none, -1, 1200, 1100, 1000} << 1200.0;
    QTest::newRow("then the average cost") << QList<std::optional<double>>{none, none, 0, 1100, 1000} << 1100.0;
    // The average cost of 0 is passed over, and 0.5 shows that any amount above zero will do, even
    // below one.
    QTest::newRow("then the first price") << QList<std::optional<double>>{none, none, none, 0, 0.5} << 0.5;
    QTest::newRow("no positive figure") << QList<std::optional<double>>{0, -5, 0, none, -1} << 0.0;
    QTest::newRow("no figure at all") << QList<std::optional<double>>{none, none, none, none, none} << 0.0;
}

void TestAccStockCountAddLineDialog::valuationPrice()
{
    QFETCH(QList<std::optional<double>>, figures);
    QFETCH(double, price);
    LineItemStats stats;
    // The list follows the order of precedence given in valuationPrice_data(). Mixing up two
    // positions here would test another order than the row names claim.
    stats.avgPurchasePriceMonth = figures.at(0);
    stats.lastPurchasePrice = figures.at(1);
    stats.unitValuation = figures.at(2);
    stats.avgCost = figures.at(3);
    stats.firstPurchasePrice = figures.at(4);
    // The lowest price never values a line.
    stats.minPurchasePrice = 999;
    QCOMPARE(stats.valuationPrice(), price);
}

void TestAccStockCountAddLineDialog::figuresRead_data()
{
    // The value is a piece of raw JSON, so a text brings its own quotation marks.
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<std::optional<double>>("figure");

    QTest::newRow("number") << QByteArray("1975.5") << std::optional<double>(1975.5);
    // Zero is read as a figure, unlike null. valuationPrice() ignores both, but the difference
    // survives in the saved line, as noPositiveFigure() shows.
    QTest::newRow("zero") << QByteArray("0") << std::optional<double>(0);
    // Blanks around a text and the grouping commas are dropped before it is read, so " 1,250 "
    // gives 1250.
    QTest::newRow("text with grouping") << QByteArray(R"(" 1,250 ")") << std::optional<double>(1250);
    QTest::newRow("text with decimals") << QByteArray(R"("1,250.75")") << std::optional<double>(1250.75);
    QTest::newRow("null") << QByteArray("null") << std::optional<double>();
    QTest::newRow("empty text") << QByteArray(R"("  ")") << std::optional<double>();
    QTest::newRow("dash") << QByteArray(R"("—")") << std::optional<double>();
    QTest::newRow("hyphen") << QByteArray(R"("-")") << std::optional<double>();
    QTest::newRow("words") << QByteArray(R"("n/a")") << std::optional<double>();
    // A boolean is no figure: true must not turn into 1.
    QTest::newRow("boolean") << QByteArray("true") << std::optional<double>();
    QTest::newRow("object") << QByteArray(R"({"v": 1})") << std::optional<double>();
}

void TestAccStockCountAddLineDialog::figuresRead()
{
    QFETCH(QByteArray, value);
    QFETCH(std::optional<double>, figure);
    // A readable last price stands beside the value under test, to show that one unreadable figure
    // does not spoil the others. The first price is left out altogether and has to read as
    // missing.
    const AccJson stats = AccJson::parse("{\"avg_cost\": " + value.toStdString() + ", \"last_purchase_price\": 10}");
    const LineItemStats read = LineItemStats::fromJson(stats.get_ref<const AccJsonObject &>());
    QCOMPARE(read.avgCost, figure);
    QCOMPARE(read.lastPurchasePrice, std::optional<double>(10));
    QCOMPARE(read.firstPurchasePrice, std::nullopt);
    // A missing "stats" reads as an empty object: no figure at all.
    QCOMPARE(LineItemStats::fromJson(AccJsonObject()), LineItemStats{});
}

void TestAccStockCountAddLineDialog::normalizedAsOfDate_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<std::optional<QString>>("date");

    QTest::newRow("short month and day") << "2024-3-5" << std::optional<QString>(QStringLiteral("2024-03-05"));
    QTest::newRow("blanks around") << " 2024-12-31 " << std::optional<QString>(QStringLiteral("2024-12-31"));
    QTest::newRow("one short part") << "2024-11-7" << std::optional<QString>(QStringLiteral("2024-11-07"));
    // An empty or blank date gives no value at all, and the request then leaves out as_of_date;
    // see the "no date" row of requestTarget_data().
    QTest::newRow("empty") << "" << std::optional<QString>();
    QTest::newRow("blank") << "   " << std::optional<QString>();
    QTest::newRow("another form as it is") << "5/3/2024" << std::optional<QString>(QStringLiteral("5/3/2024"));
    // The text is padded as a whole or not at all: as the day has three digits, the month stays
    // "3" too.
    QTest::newRow("three-digit day as it is") << "2024-3-123" << std::optional<QString>(QStringLiteral("2024-3-123"));
}

void TestAccStockCountAddLineDialog::normalizedAsOfDate()
{
    QFETCH(QString, typed);
    QFETCH(std::optional<QString>, date);
    QCOMPARE(AccStockCountAddLineView::normalizedAsOfDate(typed), date);
}

// ---- The dialog against the service ----

void TestAccStockCountAddLineDialog::requestTarget_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QVariant>("warehouse"); // null: none
    QTest::addColumn<QByteArray>("target");

    // Item 5 is the flour, FLR-01. The order of the parameters counts, since the target is
    // compared as one piece of text.
    const QByteArray path = "/api/v1/accounting/purchases/item-stats?item_id=5";
    QTest::newRow("short date") << "2024-3-5" << QVariant(2) << path + "&warehouse_id=2&as_of_date=2024-03-05";
    QTest::newRow("no date") << " " << QVariant(2) << path + "&warehouse_id=2";
    // Without a warehouse the parameter is left out and not sent empty.
    QTest::newRow("no warehouse") << "2024-03-05" << QVariant() << path + "&as_of_date=2024-03-05";
}

void TestAccStockCountAddLineDialog::requestTarget()
{
    QFETCH(QString, date);
    QFETCH(QVariant, warehouse);
    QFETCH(QByteArray, target);
    AccStockCountAddLineView *view =
        open(std::nullopt, date, warehouse.isNull() ? std::nullopt : std::optional<qint64>(warehouse.toLongLong()));
    QVERIFY(view);
    chooseBySku(view, QStringLiteral("FLR-01"));
    QVERIFY(figuresLoaded(view));
    // One request in all since init() cleared the log: opening the dialog and choosing by SKU send
    // nothing else, as the item is found in the list handed to the dialog.
    QCOMPARE(m_standin->count(), 1);
    QCOMPARE(m_standin->last().verb, QByteArray("GET"));
    QCOMPARE(m_standin->last().target, target);
    // Not listed in the warehouse: nothing on hand by the books.
    QCOMPARE(view->systemQtyBox()->text(), qty(QStringLiteral("0")));
    // The price is the same in all three rows, so a missing date or warehouse does not stop the
    // valuation.
    QCOMPARE(view->valuationRow()->value(), money(QStringLiteral("900"), true));
}

void TestAccStockCountAddLineDialog::chosenItemIsValuedAndSaved()
{
    AccStockCountAddLineView *view = open();
    QVERIFY(view);
    QVERIFY(!view->varianceValueRow()->isVisible());
    // Typed in lower case on purpose: the lookup ignores case, and the saved line below carries
    // "RICE-01" as the item has it.
    chooseBySku(view, QStringLiteral("rice-01"));
    QCOMPARE(view->descriptionBox()->text(), QStringLiteral("Basmati rice"));
    QCOMPARE(view->systemQtyBox()->text(), qty(QStringLiteral("12.5")));
    // Checked before anything waits for events, so it proves that loading shows from the moment of
    // the choice. The description and the system quantity are there already, since neither comes
    // from the request.
    QVERIFY(shell()->isLoading());
    QVERIFY(figuresLoaded(view));
    QVERIFY(!shell()->isLoading());
    QCOMPARE(panelTexts(view), riceFigures(kDash));

    QTest::keyClicks(view->countedQtyField(), QStringLiteral("14"));
    // 14 counted less 12.5 by the books. A surplus is drawn in the error colour.
    QCOMPARE(view->varianceBox()->text(), qty(QStringLiteral("1.5")));
    QCOMPARE(view->varianceBox()->label()->style().color, AccColors::error);
    // 14 × 1,975 and 1.5 × 1,975 (2,962.5 shown whole).
    QCOMPARE(view->countedValueBox()->text(), money(QStringLiteral("27,650"), true));
    QCOMPARE(panelTexts(view), riceFigures(QStringLiteral("27,650")));
    QVERIFY(view->varianceValueRow()->isVisible());
    QCOMPARE(view->varianceValueRow()->value(), money(QStringLiteral("2,963"), true));

    // After the two quantities the expected line holds the first price 1,900, the last price
    // 2,000, the last quantity 40, the month average 1,975 and the unit valuation. The last is the
    // price worked out by the dialog, here the month average again.
    const std::optional<AccStockCountLineDraft> line = saveAndWait();
    QVERIFY(line);
    // The lowest price and the average cost are shown but not kept.
    QCOMPARE(*line, AccStockCountLineDraft(1, QStringLiteral("RICE-01"), QStringLiteral("Basmati rice"), 12.5, 14,
                                           1900, 2000, 40, 1975, 1975));
}

void TestAccStockCountAddLineDialog::noPositiveFigure_data()
{
    QTest::addColumn<QByteArray>("stats");
    QTest::addColumn<QString>("valuation");
    QTest::addColumn<QString>("countedValue");
    // Without a positive price the line keeps the service's own unit_valuation as it came, be it
    // missing, zero or negative. The dialog shows a dash in these cases, so the screen alone does
    // not tell them apart.
    QTest::addColumn<std::optional<double>>("savedValuation");

    QTest::newRow("all null") << QByteArray(R"({"stats": {"first_purchase_price": null, "min_purchase_price": null,
        "last_purchase_price": null, "last_purchase_qty": null, "avg_purchase_price_month": null, "avg_cost": null,
        "unit_valuation": null}})") << kDash << kDash << std::optional<double>();
    // An answer without "stats" behaves like one whose figures are all null, and Save still works.
    QTest::newRow("no stats object") << QByteArray(R"({"message": "ok"})") << kDash << kDash << std::optional<double>();
    // No figure is above zero, so the rows show a dash, yet -5 is what gets saved.
    QTest::newRow("own valuation negative") << QByteArray(R"({"stats": {"first_purchase_price": 0,
        "last_purchase_price": "0", "avg_purchase_price_month": 0, "avg_cost": -2, "unit_valuation": -5}})")
                                            << kDash << kDash << std::optional<double>(-5);
    QTest::newRow("own valuation zero") << QByteArray(R"({"stats": {"unit_valuation": "0"}})") << kDash << kDash
                                        << std::optional<double>(0);
    // The positive last price wins over the service's valuation of 1,200, on screen and in the
    // saved line. Two counted at 1,500 make 3,000.
    QTest::newRow("month average 0, last 1,500") << QByteArray(R"({"stats": {"avg_purchase_price_month": 0,
        "last_purchase_price": "1,500", "unit_valuation": 1200}})") << "1,500" << "3,000" << std::optional<double>(1500);
}

void TestAccStockCountAddLineDialog::noPositiveFigure()
{
    QFETCH(QByteArray, stats);
    QFETCH(QString, valuation);
    QFETCH(QString, countedValue);
    QFETCH(std::optional<double>, savedValuation);
    // Item 4 is the tomato, TOM-01, with 3 in stock by quantities(). The script is in place before
    // the choice sends the request.
    m_standin->script("GET", statsTarget(4), rawReply(stats));
    AccStockCountAddLineView *view = open();
    QVERIFY(view);
    chooseBySku(view, QStringLiteral("TOM-01"));
    QVERIFY(figuresLoaded(view));
    accTypeText(view->countedQtyField(), QStringLiteral("2"));
    QCOMPARE(view->valuationRow()->value(), money(valuation, true));
    QCOMPARE(view->countedValueRow()->value(), money(countedValue, true));
    QCOMPARE(view->countedValueBox()->text(), money(countedValue, true));
    const std::optional<AccStockCountLineDraft> line = saveAndWait();
    QVERIFY(line);
    QCOMPARE(line->unitValuation(), savedValuation);
    QCOMPARE(line->systemQty(), 3.0);
    QCOMPARE(line->countedQty(), 2.0);
}

void TestAccStockCountAddLineDialog::laterItemDropsTheEarlierAnswer()
{
    AccStockCountAddLineView *view = open();
    QVERIFY(view);
    chooseBySku(view, QStringLiteral("RICE-01"));
    QVERIFY(figuresLoaded(view));
    QCOMPARE(panelTexts(view), riceFigures(kDash));

    // The oil's answer is held back: the rice's figures stay meanwhile, with
    // the oil's system quantity.
    m_standin->script("GET", statsTarget(2),
                      AccStandinReply::json(200, {{"stats", {{"last_purchase_price", 111}}}}).heldBack());
    QVERIFY(switchInTable(view, QStringLiteral("OIL-01")));
    // Makes sure that the oil's request has reached the service before the next item is chosen.
    // Otherwise the answers could not arrive in the wrong order.
    QVERIFY(accWaitUntil([this] { return m_standin->heldCount() == 1; }));
    QVERIFY(view->isLoading());
    QCOMPARE(view->systemQtyBox()->text(), qty(QStringLiteral("40")));
    QCOMPARE(panelTexts(view), riceFigures(kDash));

    // The chicken answers first; the oil's late answer is dropped.
    QVERIFY(switchInTable(view, QStringLiteral("CHK-01")));
    // Waits for the chicken's own price, because the oil's request is still unanswered at this
    // point.
    QVERIFY(accWaitUntil([view] { return view->lastPurchaseRow()->value() == money(QStringLiteral("6,500")); }));
    // Loading follows the latest request only: it ends with the chicken's answer although the
    // oil's is still held.
    QVERIFY(!view->isLoading());
    QCOMPARE(m_standin->releaseHeld(), 1);
    QVERIFY(settle());
    // Had the late answer been taken, the oil's 111 would stand here.
    QCOMPARE(view->lastPurchaseRow()->value(), money(QStringLiteral("6,500")));
    QCOMPARE(view->valuationRow()->value(), money(QStringLiteral("6,400"), true));
    QVERIFY(!view->isLoading());
    // One request for each of the three items; dropping the late answer does not cause a new one.
    QCOMPARE(m_standin->requestsTo("/api/v1/accounting/purchases/item-stats"), 3);
}

void TestAccStockCountAddLineDialog::failedAnswerLeavesTheFigures_data()
{
    QTest::addColumn<AccStandinReply>("reply");
    QTest::addColumn<QString>("snack");

    // The service's own message is shown word for word, whatever the dialog's language.
    QTest::newRow("refused") << AccStandinReply::message(422, QStringLiteral("الصنف غير موجود"))
                             << QStringLiteral("الصنف غير موجود");
    // These bytes are no valid JSON. Such an answer ends the loading without any message, hence
    // the empty text.
    QTest::newRow("unreadable answer") << rawReply(QByteArray("\xff\xfe{")) << QString();
}

void TestAccStockCountAddLineDialog::failedAnswerLeavesTheFigures()
{
    QFETCH(AccStandinReply, reply);
    QFETCH(QString, snack);
    AccStockCountAddLineView *view = open();
    QVERIFY(view);
    chooseBySku(view, QStringLiteral("RICE-01"));
    QVERIFY(figuresLoaded(view));
    // Only the oil's target is scripted, so the rice has already been valued by the demo's answer
    // and there are figures on show to keep.
    m_standin->script("GET", statsTarget(2), reply);
    QVERIFY(switchInTable(view, QStringLiteral("OIL-01")));
    QVERIFY(figuresLoaded(view));
    QVERIFY(!shell()->isLoading());
    QCOMPARE(snackText(), snack);
    QCOMPARE(view->descriptionBox()->text(), QStringLiteral("Sunflower oil"));
    // The form already describes the oil while the panel still holds the rice's figures, as a
    // failed answer changes nothing in the panel.
    QCOMPARE(panelTexts(view), riceFigures(kDash));
}

void TestAccStockCountAddLineDialog::clearingTheItemRemovesTheFigures()
{
    AccStockCountAddLineView *view = open();
    QVERIFY(view);
    chooseBySku(view, QStringLiteral("RICE-01"));
    QVERIFY(figuresLoaded(view));
    QTest::keyClicks(view->countedQtyField(), QStringLiteral("20"));
    QVERIFY(view->varianceValueRow()->isVisible());
    // A single key in the item field is enough: once the text is edited, the item no longer
    // stands.
    QTest::keyClick(view->itemField()->lineEdit(), Qt::Key_X);
    QCOMPARE(view->item(), std::nullopt);
    QCOMPARE(view->itemStats(), std::nullopt);
    QCOMPARE(view->descriptionBox()->text(), kDash);
    QCOMPARE(view->systemQtyBox()->text(), qty(QStringLiteral("0")));
    // Without an item the system quantity is 0, so the whole count of 20 becomes the variance. The
    // typed quantity itself is kept.
    QCOMPARE(view->varianceBox()->text(), qty(QStringLiteral("20")));
    QCOMPARE(panelTexts(view), noFigures());
    // Positive variance but nothing to value it with.
    QCOMPARE(view->varianceValueRow()->value(), money(kDash, true));
    // Still the one request for the rice: clearing the item asks the service for nothing.
    QCOMPARE(m_standin->requestsTo("/api/v1/accounting/purchases/item-stats"), 1);
    QTest::mouseClick(actions()->confirmButton(), Qt::LeftButton);
    QCOMPARE(snackText(), QStringLiteral("Select item"));
    QVERIFY(!m_probe.isDone());
}

void TestAccStockCountAddLineDialog::countedQuantity_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("variance"); // as shown, system quantity 12.5; none for unreadable text
    QTest::addColumn<QString>("countedValue");
    QTest::addColumn<QVariant>("saved"); // null: refused with "Invalid quantity"

    // What Save refuses previews no variance and marks the field.
    QTest::newRow("two points") << "1.2.3" << kDash << kDash << QVariant();
    // A comma is accepted between groups of thousands, as in "1,250.5", but not as a decimal sign,
    // so "1,5" is refused and not read as 15 or 1.5.
    QTest::newRow("decimal comma") << "1,5" << kDash << kDash << QVariant();
    QTest::newRow("comma alone") << "," << kDash << kDash << QVariant();
    // Saved as 0, with the full 12.5 missing from the count. The counted value is then 0 and shows
    // as a dash.
    QTest::newRow("empty counts as 0") << "" << "\u221212.5" << kDash << QVariant(0.0);
    // 1,250.5 less 12.5 is 1,238, and 1,250.5 × 1,975 = 2,469,737.5, shown whole as 2,469,738.
    QTest::newRow("grouping and decimals") << "1,250.5" << "1,238" << "2,469,738" << QVariant(1250.5);
    // Rounding is for display only: the variance of -12.375 shows as 12.38 with its sign, and
    // 0.125 × 1,975 = 246.875 as 247, while the line keeps 0.125.
    QTest::newRow("three decimals") << "0.125" << "\u221212.38" << "247" << QVariant(0.125);
    // The field lets the minus fall away and keeps the 3, so the variance is 3 less 12.5 and the
    // value 3 × 1,975 = 5,925.
    QTest::newRow("a minus is not taken") << "-3" << "\u22129.5" << "5,925" << QVariant(3.0);
}

void TestAccStockCountAddLineDialog::countedQuantity()
{
    QFETCH(QString, typed);
    QFETCH(QString, variance);
    QFETCH(QString, countedValue);
    QFETCH(QVariant, saved);
    AccStockCountAddLineView *view = open();
    QVERIFY(view);
    chooseBySku(view, QStringLiteral("RICE-01"));
    QVERIFY(figuresLoaded(view));
    accTypeText(view->countedQtyField(), typed);
    QCOMPARE(view->varianceBox()->text(), variance == kDash ? kDash : qty(variance));
    QCOMPARE(view->countedValueBox()->text(), money(countedValue, true));
    // The expected colour follows from the sign in the text: plain for an unreadable count, muted
    // for a shortage and the error colour for a surplus. The sign looked for is U+2212, the one
    // the dialog shows, not the hyphen.
    QCOMPARE(view->varianceBox()->label()->style().color,
             variance == kDash                  ? AccColors::text
             : variance.startsWith(QChar(0x2212)) ? AccColors::mutedText
                                                  : AccColors::error);
    // The field is marked in exactly the rows that Save refuses, before Save is pressed.
    QCOMPARE(accFieldHasError(view->countedQtyField()), saved.isNull());
    if (saved.isNull()) {
        // Kept to show that a refused Save leaves the typed text alone for the user to correct.
        const QString shown = view->countedQtyField()->text();
        QTest::mouseClick(actions()->confirmButton(), Qt::LeftButton);
        QCOMPARE(snackText(), QStringLiteral("Invalid quantity"));
        QVERIFY(!m_probe.isDone());
        QCOMPARE(view->countedQtyField()->text(), shown);
        // The dialog is still open here; cleanup() closes it.
        return;
    }
    const std::optional<AccStockCountLineDraft> line = saveAndWait();
    QVERIFY(line);
    QCOMPARE(line->countedQty(), saved.toDouble());
}

void TestAccStockCountAddLineDialog::varianceValueRow_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QRgb>("color");

    QTest::newRow("equal") << "12.5" << false << AccColors::text;
    // The difference of 0.00005 counts as none, so the row stays hidden and the variance keeps the
    // plain colour.
    QTest::newRow("within the tolerance") << "12.50005" << false << AccColors::text;
    // The limit itself still belongs to the tolerance: a difference of 0.0001 is not a surplus
    // yet.
    QTest::newRow("at the tolerance") << "12.5001" << false << AccColors::text;
    QTest::newRow("surplus") << "13" << true << AccColors::error;
    // The value row is for a surplus only. A shortage shows in the muted colour and has no value
    // row.
    QTest::newRow("shortage") << "12" << false << AccColors::mutedText;
}

void TestAccStockCountAddLineDialog::varianceValueRow()
{
    QFETCH(QString, typed);
    QFETCH(bool, shown);
    QFETCH(QRgb, color);
    AccStockCountAddLineView *view = open();
    QVERIFY(view);
    chooseBySku(view, QStringLiteral("RICE-01"));
    QVERIFY(figuresLoaded(view));
    accTypeText(view->countedQtyField(), typed);
    QCOMPARE(view->varianceValueRow()->isVisible(), shown);
    QCOMPARE(view->varianceBox()->label()->style().color, color);
    // 0.5 over the books × 1,975 = 987.5, shown whole as 988.
    if (shown)
        QCOMPARE(view->varianceValueRow()->value(), money(QStringLiteral("988"), true));
}

void TestAccStockCountAddLineDialog::editedLineKeepsItsFigures()
{
    // The service's answer is held: the line's own figures show meanwhile.
    m_standin->script("GET", statsTarget(1),
                      AccStandinReply::json(200, {{"stats", {{"avg_purchase_price_month", 2100}}}}).heldBack());
    const AccStockCountLineDraft edited(1, QStringLiteral("RICE-01"), QStringLiteral("Basmati rice"), 7, 2.375, 1800,
                                        1900, 25, std::nullopt, 1850);
    // Opening with a line sends the request at once, without the item being chosen again.
    AccStockCountAddLineView *view = open(edited);
    QVERIFY(view);
    QCOMPARE(view->itemField()->lineEdit()->text(), QStringLiteral("RICE-01"));
    QCOMPARE(view->countedQtyField()->text(), QStringLiteral("2.375"));
    // With the item known, typing starts at the quantity. When the item is gone, the item field
    // has the focus instead; see editedLineWhoseItemIsGone().
    QVERIFY(view->countedQtyField()->hasFocus());
    // Its own system quantity, not the warehouse's 12.5.
    QCOMPARE(view->systemQtyBox()->text(), qty(QStringLiteral("7")));
    QVERIFY(accWaitUntil([this] { return m_standin->heldCount() == 1; }));
    QVERIFY(shell()->isLoading());
    // The line has no month average, so the last price of 1,900 values it and not its own 1,850,
    // as this line is not a stored one. 2.375 × 1,900 = 4,512.5 shows as 4,513. The lowest price
    // and the average cost are dashes because a line does not keep them.
    QCOMPARE(panelTexts(view),
             (QStringList{qty(QStringLiteral("25")), money(QStringLiteral("1,900")), kDash,
                          money(QStringLiteral("1,800")), kDash, kDash, money(QStringLiteral("1,900"), true),
                          money(QStringLiteral("4,513"), true)}));
    QCOMPARE(m_standin->releaseHeld(), 1);
    QVERIFY(figuresLoaded(view));
    QCOMPARE(view->valuationRow()->value(), money(QStringLiteral("2,100"), true));

    const std::optional<AccStockCountLineDraft> line = saveAndWait();
    QVERIFY(line);
    QCOMPARE(line->countedQty(), 2.375);
    // The answer replaces the line's figures as a whole. It held only a month average, so the
    // first price, the last price and the last quantity are gone and not carried over, while the
    // quantities 7 and 2.375 stay.
    QCOMPARE(*line, AccStockCountLineDraft(1, QStringLiteral("RICE-01"), QStringLiteral("Basmati rice"), 7, 2.375,
                                           std::nullopt, std::nullopt, std::nullopt, 2100, 2100));
}

// A line the service stored is valued at its own unit valuation when it is
// edited (the row and the totals show the same); choosing another item, or a
// line not yet stored, prices by the figures again.
void TestAccStockCountAddLineDialog::storedLineKeepsItsValuation()
{
    // Scripted with a last price above the unit valuation, so the two ways of pricing give
    // different results: 1,500 by the figures, 1,200 by the stored valuation. Both openings below
    // are measured against it.
    m_standin->script("GET", statsTarget(1),
                      AccStandinReply::json(200, {{"stats", {{"last_purchase_price", 1500}, {"unit_valuation", 1200}}}}));
    AccJson stored = {{"system_qty", 10}, {"counted_qty", 12},
                      {"pricing", {{"last_purchase_price", 1500}, {"unit_valuation", 1200}}}};
    // Building the line from the service's form is what marks its valuation as stored; the line
    // made by the constructor further down has no such mark.
    const AccStockCountLineDraft line = AccStockCountLineDraft::fromApiLine(
        stored.get_ref<const AccJsonObject &>(), 1, QStringLiteral("Basmati rice"), QStringLiteral("RICE-01"));
    QVERIFY(line.hasStoredValuation());
    // 12 counted × 1,200.
    QCOMPARE(line.countedValue(), 14400.0);

    AccStockCountAddLineView *view = open(line);
    QVERIFY(view);
    QVERIFY(figuresLoaded(view));
    // Holds after the answer has arrived too: the last price of 1,500 in it would otherwise come
    // first.
    QCOMPARE(view->valuationPrice(), 1200.0);
    QCOMPARE(view->countedValueBox()->text(), money(QStringLiteral("14,400"), true));
    std::optional<AccStockCountLineDraft> saved = saveAndWait();
    QVERIFY(saved);
    QCOMPARE(saved->unitValuation(), std::optional<double>(1200));
    // The mark has to survive the edit, or the next opening of the same line would value it at
    // 1,500.
    QVERIFY(saved->hasStoredValuation());
    QCOMPARE(saved->countedValue(), 14400.0);

    // The same line before it was stored: the last purchase price.
    const AccStockCountLineDraft fresh(1, QStringLiteral("RICE-01"), QStringLiteral("Basmati rice"), 10, 12,
                                       std::nullopt, 1500, std::nullopt, std::nullopt, 1500);
    // The first dialog ended with Save, so its view must not be used again and the pointer is set
    // anew.
    view = open(fresh);
    QVERIFY(view);
    QVERIFY(figuresLoaded(view));
    QCOMPARE(view->valuationPrice(), 1500.0);
    // 12 counted × 1,500, against 14,400 for the stored line.
    QCOMPARE(view->countedValueBox()->text(), money(QStringLiteral("18,000"), true));
    QVERIFY(m_probe.close());
}

void TestAccStockCountAddLineDialog::editedLineWhoseItemIsGone()
{
    AccStockCountAddLineView *view =
        open(AccStockCountLineDraft(99, QStringLiteral("OLD-01"), QStringLiteral("Old item"), 3, 4, 100, 120));
    QVERIFY(view);
    // The id is not in the item list, so no item is chosen and the SKU "OLD-01" is not put into
    // the field. The quantity and the line's own prices are still shown.
    QCOMPARE(view->item(), std::nullopt);
    QCOMPARE(view->itemField()->lineEdit()->text(), QString());
    QVERIFY(view->itemField()->lineEdit()->hasFocus());
    QCOMPARE(view->countedQtyField()->text(), QStringLiteral("4"));
    QCOMPARE(view->lastPurchaseRow()->value(), money(QStringLiteral("120")));
    QVERIFY(settle());
    // Without an item there is nothing to ask for, so no request goes out even after the service
    // has settled.
    QCOMPARE(m_standin->count(), 0);
    QTest::mouseClick(actions()->confirmButton(), Qt::LeftButton);
    QCOMPARE(snackText(), QStringLiteral("Select item"));
    QVERIFY(!m_probe.isDone());
}

void TestAccStockCountAddLineDialog::closingReturnsNone_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel") << "cancel";
    QTest::newRow("close button") << "close";
    QTest::newRow("Escape") << "escape";
}

void TestAccStockCountAddLineDialog::closingReturnsNone()
{
    QFETCH(QString, how);
    // Closed while the figures are still on their way.
    m_standin->script("GET", statsTarget(1), AccStandinReply::json(200, {{"stats", AccJson::object()}}).heldBack());
    AccStockCountAddLineView *view = open();
    QVERIFY(view);
    chooseBySku(view, QStringLiteral("RICE-01"));
    QTest::keyClicks(view->countedQtyField(), QStringLiteral("4"));
    // A typed figure is asked about before it goes, on Cancel as on Escape
    // and the close button: Discard (the second choice) lets the dialog close.
    AccScriptedQuestions questions;
    // Three ways out that must behave alike: each asks the question once and then ends the dialog
    // without a line.
    if (how == u"cancel")
        QTest::mouseClick(actions()->cancelButton(), Qt::LeftButton);
    else if (how == u"close")
        QTest::mouseClick(shell()->header()->closeButton(), Qt::LeftButton);
    else
        QTest::keyClick(view->countedQtyField(), Qt::Key_Escape);
    // The dialog has to end although its request is still unanswered. cleanup() releases the
    // answer afterwards, when there is no dialog left to take it.
    QVERIFY(m_probe.waitDone());
    QCOMPARE(m_probe.line(), std::nullopt);
    QCOMPARE(questions.asked().size(), 1);
    QCOMPARE(questions.asked().first().title, QStringLiteral("Discard your changes?"));
}

void TestAccStockCountAddLineDialog::pictures_data()
{
    QTest::addColumn<int>("locale");
    QTest::addColumn<QSize>("window");
    // Gives four rows, from ar_wide to en_narrow. The tag also ends up in the picture's file name,
    // so it must stay unique.
    for (const AccLocale language : {AccLocale(AccLocale::ar), AccLocale(AccLocale::en)}) {
        for (const bool wide : {true, false}) {
            const QString tag = QStringLiteral("%1_%2").arg(language.code(), wide ? QStringLiteral("wide")
                                                                                  : QStringLiteral("narrow"));
            QTest::newRow(qPrintable(tag)) << int(language) << (wide ? QSize(1280, 800) : QSize(480, 800));
        }
    }
}

// The dialog as the user sees it, saved as pictures to be looked at: the
// rice chosen and counted above the books.
void TestAccStockCountAddLineDialog::pictures()
{
    ACC_PICTURES_ONLY();
    QFETCH(int, locale);
    QFETCH(QSize, window);
    const AccLocale language(static_cast<AccLocale::Value>(locale));
    // Set before the dialog is opened, so that it is built in the row's language.
    AccLocaleController::instance()->setLocale(language);
    m_window->resize(window);
    AccStockCountAddLineView *view = open();
    QVERIFY(view);
    chooseBySku(view, QStringLiteral("RICE-01"));
    QVERIFY(figuresLoaded(view));
    QTest::keyClicks(view->countedQtyField(), QStringLiteral("14.25"));
    // Below a width of 600 the figures move under the form: 480 puts them there, 1280 keeps them
    // beside it.
    QCOMPARE(view->isPanelBelow(), window.width() < 600);
    QVERIFY(view->varianceValueRow()->isVisible());
    QCoreApplication::processEvents();
    AccDialogShell *dialog = shell();
    QCOMPARE(dialog->title(), language == AccLocale::ar ? QStringLiteral("بند الجرد") : QStringLiteral("Count line"));
    const QImage image = dialog->grab().toImage();
    QWidget *content = dialog->scrollArea()->widget();
    // Looks at one pixel near the corner of the content, so that a picture without the dialog's
    // background fails here and is not saved.
    ACC_VERIFY_COLOUR(accPixelAt(image, dialog, content, {3, 3}), AccColors::surface);
    const QString name =
        QStringLiteral("/stock_count_add_line_%1").arg(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(image.save(accTestOutputFolder() + name + QStringLiteral(".png")));
    if (view->isPanelBelow()) {
        // Scrolled down to the figures under the form.
        QScrollBar *scroll = dialog->scrollArea()->verticalScrollBar();
        scroll->setValue(scroll->maximum());
        QCoreApplication::processEvents();
        QVERIFY(dialog->grab().save(accTestOutputFolder() + name + QStringLiteral("_scrolled.png")));
    }
}

// Supplies main() with the application object that widgets need. The include after it brings in
// the meta-object code, which is needed because the Q_OBJECT class is defined in a source file and
// not in a header.
QTEST_MAIN(TestAccStockCountAddLineDialog)
#include "tst_acc_stock_count_add_line_dialog.moc"
