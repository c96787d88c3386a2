#include "l10n/acc_locale_controller.h"
#include "screens/acc_dashboard_screen.h"
#include "screens/acc_page_context.h"
#include "screens/acc_page_factory.h"
#include "screens/acc_page_updates.h"
#include "support/acc_layout_probe.h"
#include "support/acc_service_bench.h"
#include "theme/acc_icons.h"
#include "theme/acc_theme.h"
#include "utils/acc_clock.h"
#include "widgets/acc_busy_button.h"
#include "widgets/acc_elided_label.h"
#include "widgets/acc_program_look.h"
#include "widgets/acc_stat_chip.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>
#include <set>
#include <string>

// The dashboard over the demo service: what the rights allow, today's
// figures, the boot summary's cash and counts, the tiles' layout, its
// shortcuts and a failed load.
class TestAccDashboardScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void rights_data();
    void rights();
    void todayPanel_data();
    void todayPanel();
    void cashAndTiles_data();
    void cashAndTiles();
    void tilesFollowTheWidth_data();
    void tilesFollowTheWidth();
    void everyLinkNavigates();
    void failedLoadKeepsTheFigures();
    void manyFiguresInOnePass();
    void newBootOnlyRedraws();
    void reportsRightTurnedOn();
    void relabelsInPlace();
    void destroyedWhileLoading();

private:
    // A shown window of `width` hosting a dashboard built as the shell builds it.
    AccDashboardScreen *show(bool canViewReports, std::optional<BootstrapResult> boot = std::nullopt, int width = 1200);
    AccStandin &standin() { return m_bench->standin(); }

    // Set from initTestCase() to cleanupTestCase(); standin() must not be called outside that
    // span.
    std::unique_ptr<AccServiceBench> m_bench;
    // Owns the page that show() returns, so that pointer dies with the next reset or the next
    // show().
    std::unique_ptr<QWidget> m_window;
    // The page's context is given a bare pointer to this, so it must outlive the page in m_window.
    std::unique_ptr<AccPageUpdates> m_updates;
    // Keys the page asked to open, in order; nothing is really opened.
    QStringList m_navigated;
};

namespace {

// Without the query: scripts and requestsTo() match it although the page's requests add from and
// to.
const char *const kDailyPath = "/api/v1/accounting/reports/daily";

template <typename T = QWidget>
T *part(const QWidget *page, const QString &name)
{
    // Searches the whole subtree and yields null when no child has both this name and this type.
    return page->findChild<T *>(name);
}

bool shown(const QWidget *page, const QString &name)
{
    // isVisibleTo(page) asks whether the widget would show if the page did, so the answer does not
    // depend on the window being on screen yet. A missing widget and one inside a hidden panel
    // both count as not shown.
    const QWidget *widget = part(page, name);
    return widget && widget->isVisibleTo(page);
}

BootstrapResult bootOf(const QByteArray &json)
{
    const AccJson parsed = AccJson::parse(json.toStdString());
    return BootstrapResult(parsed.get_ref<const AccJsonObject &>(), 200);
}

QList<AccStatChip *> chips(const QWidget *page)
{
    // The figures panel exists even when it is hidden, which is why a day with no figures can be
    // counted as 0 here.
    return part(page, QStringLiteral("dashboardFigures"))->findChildren<AccStatChip *>();
}

int figureCount(const QWidget *page)
{
    return int(chips(page).size());
}

} // namespace

void TestAccDashboardScreen::initTestCase()
{
    // The look goes on before any widget is built, and English is set because the tests compare
    // English texts unless they switch the language themselves.
    accApplyProgramLook(qApp);
    AccLocaleController::instance()->setLocale(AccLocale::en);
    m_bench = std::make_unique<AccServiceBench>(AccServiceBenchOptions{.demo = true});
}

void TestAccDashboardScreen::init()
{
    // The page asks for the current day, so the clock is fixed before the page is built; rights()
    // compares the whole query.
    AccClock::set([] { return QDateTime(QDate(2026, 3, 7), QTime(9, 30)); });
    m_navigated.clear();
    standin().clearRequests();
}

void TestAccDashboardScreen::cleanup()
{
    // The order matters: the page goes first, while the updates object it was given is still
    // alive. Held answers are then released and the bench settles, so that nothing left over
    // reaches the next test's request log or page.
    m_window.reset();
    m_updates.reset();
    standin().clearScripts();
    standin().releaseHeld();
    QVERIFY(m_bench->settle());
    AccClock::set({});
}

void TestAccDashboardScreen::cleanupTestCase()
{
    m_bench.reset();
}

// Returns null when the factory builds some other type for the key. The boot summary is handed
// over twice, in the updates object and in the context, and both times before the page exists, so
// it is part of the first drawing and not a change. The daily report is still to come when this
// returns; it needs the event loop.
AccDashboardScreen *TestAccDashboardScreen::show(bool canViewReports, std::optional<BootstrapResult> boot, int width)
{
    m_window = std::make_unique<QWidget>();
    m_window->resize(width, 800);
    m_updates = std::make_unique<AccPageUpdates>();
    m_updates->setBoot(boot, std::nullopt);
    AccPageContext context{.key = QStringLiteral("dashboard"), .repositories = AccRepositories::load(m_bench->api())};
    context.updates = m_updates.get();
    context.boot = boot;
    context.canViewReports = canViewReports;
    context.navigateTo = [this](const QString &key) { m_navigated.append(key); };
    auto *page = qobject_cast<AccDashboardScreen *>(AccPageFactory::build(context, m_window.get()));
    if (!page)
        return nullptr;
    auto *column = new QVBoxLayout(m_window.get());
    // No margins, so the page is as wide as the window; the tile tests rely on that width.
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(page);
    m_window->show();
    return page;
}

void TestAccDashboardScreen::rights_data()
{
    QTest::addColumn<bool>("canViewReports");
    QTest::newRow("reports right") << true;
    QTest::newRow("no reports right") << false;
}

// With the right, exactly one request for today; without it none, and none
// of the parts that lead to the reports.
void TestAccDashboardScreen::rights()
{
    QFETCH(bool, canViewReports);
    AccDashboardScreen *page = show(canViewReports);
    QVERIFY(page);
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // A load may be queued and start after the first wait, or a second one may follow the first.
    // The extra round of events and the second settle give both time to show up before the count.
    QVERIFY(m_bench->settle());
    QCoreApplication::processEvents();
    QVERIFY(m_bench->settle());

    if (canViewReports) {
        QCOMPARE(standin().count(), 1);
        QCOMPARE(standin().last().target,
                 QByteArray("/api/v1/accounting/reports/daily?from=2026-03-07&to=2026-03-07"));
        QVERIFY(page->dailyReport().has_value());
    } else {
        QCOMPARE(standin().count(), 0);
        // The right is checked inside loadDaily() itself, not just by hiding the button that calls
        // it.
        page->loadDaily();
        QCOMPARE(standin().count(), 0);
    }
    for (const char *name : {"dashboardRefresh", "dashboardToday", "dashboardQuickReports", "dashboardShortcut_reports"})
        QCOMPARE(shown(page, QString::fromLatin1(name)), canViewReports);
    for (const char *name : {"shellPageTitle", "dashboardTiles", "dashboardShortcut_purchases", "dashboardShortcut_cash",
                             "dashboardTip"})
        QVERIFY2(shown(page, QString::fromLatin1(name)), name);
    QCOMPARE(part<QPushButton>(page, QStringLiteral("dashboardShortcut_reports"))->text(), QStringLiteral("Open reports"));
}

void TestAccDashboardScreen::todayPanel_data()
{
    // Empty: no script is set, and the demo service answers with its own day.
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("figures"); // 0: the no-activity card
    QTest::addColumn<QString>("first"); // the first figure's label and value

    QTest::newRow("all zero") << QByteArray(R"({"totals":{"income_iqd":0,"income_usd":0.0004,
                                  "expenses_by_currency":[{"currency_code":"IQD","total":0}]}})")
                              << 0 << QString();
    QTest::newRow("one IQD expense row") << QByteArray(R"({"totals":{"expenses_by_currency":[
                                              {"currency_code":"IQD","currency_symbol":"IQD","total":125000}]}})")
                                         << 1 << QStringLiteral("Total expenses|125,000 IQD");
    QTest::newRow("an IQD and a USD row") << QByteArray(R"({"totals":{"expenses_by_currency":[
                                               {"currency_code":"IQD","currency_symbol":"IQD","total":125000},
                                               {"currency_code":"USD","currency_symbol":"$","total":12.5}]}})")
                                          << 2 << QStringLiteral("Total expenses (IQD)|125,000 IQD");
    QTest::newRow("the demo day") << QByteArray() << 9 << QStringLiteral("Posted income (IQD)|1,875,000 د.ع");
}

void TestAccDashboardScreen::todayPanel()
{
    QFETCH(QByteArray, answer);
    QFETCH(int, figures);
    QFETCH(QString, first);
    if (!answer.isEmpty())
        standin().script("GET", kDailyPath, 200, answer);
    AccDashboardScreen *page = show(true);
    // Before the first read starts the page waits: it does not tell of a day
    // with no activity, nor build the card that would.
    QVERIFY(shown(page, QStringLiteral("dashboardDailySpinner")));
    QVERIFY(!part(page, QStringLiteral("dashboardNoActivity")));
    QVERIFY(accWaitUntil([&] { return page->dailyReport().has_value(); }));
    QCOMPARE(figureCount(page), figures);
    QCOMPARE(shown(page, QStringLiteral("dashboardFigures")), figures > 0);
    QCOMPARE(shown(page, QStringLiteral("dashboardNoActivity")), figures == 0);
    if (figures == 0) {
        QCOMPARE(part<QLabel>(page, QStringLiteral("dashboardNoActivityText"))->text(),
                 QStringLiteral("No posted activity yet today"));
        return;
    }
    const AccStatChip *chip = chips(page).first();
    QCOMPARE(chip->label() + QLatin1Char('|') + chip->value(), first);
    QVERIFY(chip->showsIcon()); // tinted and not compact
    // Every chip is as wide as its texts.
    for (const AccStatChip *each : chips(page)) {
        // Takes in all the chip's elided labels, the amount among them, since an amount cut short
        // could be misread.
        for (const AccElidedLabel *text : each->findChildren<AccElidedLabel *>())
            QVERIFY2(!text->isElided(), qPrintable(text->text()));
    }
}

void TestAccDashboardScreen::cashAndTiles_data()
{
    QTest::addColumn<QByteArray>("boot"); // empty: no summary yet
    QTest::addColumn<QString>("cash");    // empty: no cash card
    QTest::addColumn<bool>("red");
    QTest::addColumn<QStringList>("counts");
    QTest::addColumn<QString>("subtitle");

    const QString minus(QChar(0x2212));
    const QString subtitle = QStringLiteral("A quick look at stock, cash, and today’s summary");
    const QStringList dashes{"—", "—", "—", "—"};
    // 0 suppliers shows as "0" but a null stock_lines as a dash: a known zero is kept apart from
    // an unknown count. "3" as text is read as a number, and the spaces around the name are
    // trimmed.
    QTest::newRow("negative IQD balance")
        << QByteArray(R"({"restaurant":{"name":"  Diwan  "},"cash":{"balance":-2500,"currency_code":"IQD"},
                         "summary":{"items":1250,"warehouses":"3","suppliers":0,"stock_lines":null}})")
        << minus + QStringLiteral("2,500 د.ع") << true << QStringList{"1,250", "3", "0", "—"}
        << QStringLiteral("Diwan — ") + subtitle;
    QTest::newRow("unrounded dollars") << QByteArray(R"({"cash":{"balance":"1250.756","currency_code":"usd"}})")
                                       << QStringLiteral("$1,250.76") << false << dashes << subtitle;
    QTest::newRow("any other currency in dinars") << QByteArray(R"({"cash":{"balance":1125,"currency_code":"TRY"}})")
                                                  << QStringLiteral("1,125 د.ع") << false << dashes << subtitle;
    // A blank name leaves out both the name and its dash; missing counts become dashes while the
    // one that is there still shows.
    QTest::newRow("no cash block") << QByteArray(R"({"restaurant":{"name":" "},"summary":{"items":2}})") << QString()
                                   << false << QStringList{"2", "—", "—", "—"} << subtitle;
    QTest::newRow("no summary") << QByteArray() << QString() << false << dashes << subtitle;
}

void TestAccDashboardScreen::cashAndTiles()
{
    QFETCH(QByteArray, boot);
    QFETCH(QString, cash);
    QFETCH(bool, red);
    QFETCH(QStringList, counts);
    QFETCH(QString, subtitle);
    AccDashboardScreen *page = show(false, boot.isEmpty() ? std::nullopt : std::optional(bootOf(boot)));
    QCOMPARE(shown(page, QStringLiteral("dashboardCash")), !cash.isEmpty());
    if (!cash.isEmpty()) {
        const auto *value = part<AccElidedLabel>(page, QStringLiteral("dashboardCashValue"));
        QCOMPARE(value->text(), cash);
        QCOMPARE(value->style().color, red ? AccColors::error : AccColors::text);
    }
    QStringList shownCounts;
    for (const char *key : {"items", "warehouses", "suppliers", "inventory"}) {
        // The count label has the same name in all four tiles, so the search starts at the tile
        // and not at the page.
        shownCounts.append(part(page, QStringLiteral("dashboardTile_") + QString::fromLatin1(key))
                               ->findChild<AccElidedLabel *>(QStringLiteral("dashboardTileCount"))->text());
    }
    QCOMPARE(shownCounts, counts);
    QCOMPARE(part<AccElidedLabel>(page, QStringLiteral("dashboardSubtitle"))->text(), subtitle);
}

void TestAccDashboardScreen::tilesFollowTheWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("rows");
    QTest::newRow("1200: one row") << 1200 << 1;
    QTest::newRow("880: two per row") << 880 << 2;
    QTest::newRow("500: one per row") << 500 << 4;
}

void TestAccDashboardScreen::tilesFollowTheWidth()
{
    QFETCH(int, width);
    QFETCH(int, rows);
    AccDashboardScreen *page = show(false, bootOf(R"({"summary":{"items":1}})"), width);
    // Positions and widths mean nothing until the window has been laid out.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Distinct tops count the rows, and a single distinct width proves equal tiles. At 880 the
    // four tiles have two tops, at 500 four.
    std::set<int> tops;
    std::set<int> widths;
    for (const char *key : {"items", "warehouses", "suppliers", "inventory"}) {
        const QWidget *tile = part(page, QStringLiteral("dashboardTile_") + QString::fromLatin1(key));
        tops.insert(tile->y());
        widths.insert(tile->width());
    }
    QCOMPARE(int(tops.size()), rows);
    QCOMPARE(int(widths.size()), 1); // equal parts
    const int space = part(page, QStringLiteral("dashboardTiles"))->width();
    const int perRow = 4 / rows;
    // The tiles of a row and the 12-pixel gaps between them must fill the panel. With two per row
    // and a panel 801 wide, a tile of 394 gives 394 * 2 + 12 = 800, and the pixel lost to
    // whole-number division is within the allowed 2.
    QVERIFY(qAbs(*widths.begin() * perRow + 12 * (perRow - 1) - space) <= perRow);
}

void TestAccDashboardScreen::everyLinkNavigates()
{
    // The summary has a cash balance and the right is on, since the cash card and the report links
    // are hidden otherwise.
    AccDashboardScreen *page = show(true, bootOf(R"({"cash":{"balance":1,"currency_code":"IQD"}})"));
    QVERIFY(accWaitUntil([&] { return page->dailyReport().has_value(); }));
    // Paired by position with the keys expected below: the five report links in the middle all
    // lead to "reports".
    const QStringList names{
        "dashboardCash",           "dashboardTile_items",       "dashboardTile_warehouses",
        "dashboardTile_suppliers", "dashboardTile_inventory",   "dashboardViewDaily",
        "dashboardReport_daily",   "dashboardReport_sales",     "dashboardReport_purchases",
        "dashboardReport_cash",    "dashboardShortcut_purchases", "dashboardShortcut_expenses",
        "dashboardShortcut_pos_sales", "dashboardShortcut_cash", "dashboardShortcut_reports"};
    for (const QString &name : names) {
        QWidget *link = part(page, name);
        QVERIFY2(link && link->isVisibleTo(page), qPrintable(name));
        QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
    }
    // Comparing the whole list also shows that one click navigates once.
    QCOMPARE(m_navigated, (QStringList{"cash", "items", "warehouses", "suppliers", "inventory", "reports", "reports",
                                       "reports", "reports", "reports", "purchases", "expenses", "pos_sales", "cash",
                                       "reports"}));
    // The keyboard opens a card too.
    m_navigated.clear();
    QWidget *tile = part(page, QStringLiteral("dashboardTile_suppliers"));
    tile->setFocus();
    QTest::keyClick(tile, Qt::Key_Return);
    QCOMPARE(m_navigated, QStringList{"suppliers"});
}

// A failed reload shows its text above the figures, which stay; the refresh
// button is disabled while a load runs, and a second load does not start.
void TestAccDashboardScreen::failedLoadKeepsTheFigures()
{
    AccDashboardScreen *page = show(true);
    QVERIFY(accWaitUntil([&] { return page->dailyReport().has_value(); }));
    QCOMPARE(figureCount(page), 9);

    // A held answer stays with the service until releaseHeld(), which leaves the page in mid-load
    // for as long as the checks need.
    standin().script("GET", kDailyPath, AccStandinReply::message(500, QStringLiteral("تعذر حساب التقرير")).heldBack());
    auto *refresh = part<AccBusyButton>(page, QStringLiteral("dashboardRefresh"));
    QTest::mouseClick(refresh, Qt::LeftButton);
    QVERIFY(page->isLoadingDaily());
    QVERIFY(!refresh->isEnabled());
    QVERIFY(refresh->isBusy());
    QVERIFY(!shown(page, QStringLiteral("dashboardDailySpinner"))); // figures are already there
    page->loadDaily();
    QVERIFY(accWaitUntil([&] { return standin().heldCount() == 1; }));
    // The first load and the click make 2; a third would mean that loadDaily() had started over a
    // running load.
    QCOMPARE(standin().requestsTo(kDailyPath), 2);

    QCOMPARE(standin().releaseHeld(), 1);
    QVERIFY(accWaitUntil([&] { return !page->isLoadingDaily(); }));
    const QString error = QStringLiteral("[500] تعذر حساب التقرير"); // the service's own text
    QCOMPARE(page->dailyError(), std::optional<QString>(error));
    QVERIFY(shown(page, QStringLiteral("dashboardDailyBanner")));
    QCOMPARE(part<QLabel>(page, QStringLiteral("dashboardDailyError"))->text(), error);
    // Plain text, so markup in a message from the service is shown as typed.
    QCOMPARE(part<QLabel>(page, QStringLiteral("dashboardDailyError"))->textFormat(), Qt::PlainText);
    QCOMPARE(figureCount(page), 9);
    QVERIFY(refresh->isEnabled());
    QVERIFY(!refresh->isBusy());

    // Retried: the banner goes.
    standin().clearScripts();
    QTest::mouseClick(refresh, Qt::LeftButton);
    QVERIFY(!shown(page, QStringLiteral("dashboardDailyBanner"))); // cleared as the load starts
    QVERIFY(accWaitUntil([&] { return !page->isLoadingDaily(); }));
    QVERIFY(!page->dailyError());
    QCOMPARE(standin().requestsTo(kDailyPath), 3);
}

// A day of expenses in many currencies: a refresh puts the new figures in
// place at once, the panel laid out a few times, not once per figure.
void TestAccDashboardScreen::manyFiguresInOnePass()
{
    AccJson rows = AccJson::array();
    // 150 distinct codes and no zero total, so no row is dropped: C0 with 1000 up to C149 with
    // 1149.
    for (int i = 0; i < 150; ++i)
        rows.push_back({{"currency_code", std::string("C").append(std::to_string(i))}, {"total", 1000 + i}});
    standin().scriptJson("GET", kDailyPath, {{"totals", {{"expenses_by_currency", rows}}}});
    AccDashboardScreen *page = show(true);
    QVERIFY(accWaitUntil([&] { return page->dailyReport().has_value(); }));
    QCOMPARE(figureCount(page), 150);
    // Put in place after the first build, so it counts the refresh alone.
    AccLayoutProbe *probe = accLayoutProbe(part(page, QStringLiteral("dashboardFigures"))->layout());
    QTest::mouseClick(part<AccBusyButton>(page, QStringLiteral("dashboardRefresh")), Qt::LeftButton);
    QVERIFY(accWaitUntil([&] { return !page->isLoadingDaily(); }));
    // Layout requests are posted events; running them here gets them into the count before it is
    // read.
    QCoreApplication::processEvents();
    QCOMPARE(figureCount(page), 150);
    // One pass per figure would give at least 150, so 8 leaves room for a few passes and still
    // catches that.
    QVERIFY2(probe->passes() <= 8, QByteArray::number(probe->passes()).constData());
}

// A new boot summary or boot failure from the shell redraws the page and
// asks for nothing.
void TestAccDashboardScreen::newBootOnlyRedraws()
{
    AccDashboardScreen *page = show(true, bootOf(R"({"summary":{"items":5}})"));
    QVERIFY(accWaitUntil([&] { return page->dailyReport().has_value(); }));
    QVERIFY(!shown(page, QStringLiteral("dashboardBootBanner")));
    // Taken once the first load is done, so that a higher count at the end points to the boot
    // changes.
    const int requests = standin().count();

    const BootstrapResult boot = bootOf(R"({"summary":{"items":7},"cash":{"balance":10,"currency_code":"EUR"}})");
    m_updates->setBoot(boot, QStringLiteral("Server error <b>500</b>"));
    QVERIFY(shown(page, QStringLiteral("dashboardBootBanner")));
    QCOMPARE(part<QLabel>(page, QStringLiteral("shellBootError"))->text(), QStringLiteral("Server error <b>500</b>"));
    QCOMPARE(part<QLabel>(page, QStringLiteral("shellBootError"))->textFormat(), Qt::PlainText);
    QCOMPARE(part(page, QStringLiteral("dashboardTile_items"))->findChild<AccElidedLabel *>(QStringLiteral("dashboardTileCount"))->text(),
             QStringLiteral("7"));
    QCOMPARE(part<AccElidedLabel>(page, QStringLiteral("dashboardCashValue"))->text(), QStringLiteral("€10"));

    // Losing the summary takes the count back to a dash and hides the cash card; the 7 and the €10
    // are not kept.
    m_updates->setBoot(std::nullopt, QStringLiteral("   "));
    QVERIFY(!shown(page, QStringLiteral("dashboardBootBanner"))); // a blank text shows no banner
    QVERIFY(!shown(page, QStringLiteral("dashboardCash")));
    QCOMPARE(part(page, QStringLiteral("dashboardTile_items"))->findChild<AccElidedLabel *>(QStringLiteral("dashboardTileCount"))->text(),
             QStringLiteral("—"));
    QVERIFY(m_bench->settle());
    QCOMPARE(standin().count(), requests);
}

void TestAccDashboardScreen::reportsRightTurnedOn()
{
    AccDashboardScreen *page = show(false);
    QVERIFY(m_bench->settle());
    QCOMPARE(standin().count(), 0);
    // Turning the right on is enough to start the load, once and with no click. Until the answer
    // arrives the spinner shows, as a day not read yet must not pass for one with no activity.
    page->setCanViewReports(true);
    QVERIFY(shown(page, QStringLiteral("dashboardToday")));
    QVERIFY(shown(page, QStringLiteral("dashboardDailySpinner"))); // nothing loaded yet
    QVERIFY(!shown(page, QStringLiteral("dashboardNoActivity")));
    QVERIFY(accWaitUntil([&] { return page->dailyReport().has_value(); }));
    QCOMPARE(standin().requestsTo(kDailyPath), 1);
    QVERIFY(!shown(page, QStringLiteral("dashboardDailySpinner")));
}

// A change of language re-labels the page and keeps what it loaded.
void TestAccDashboardScreen::relabelsInPlace()
{
    AccDashboardScreen *page = show(true, bootOf(R"({"restaurant":{"name":"Diwan"}})"));
    QVERIFY(accWaitUntil([&] { return page->dailyReport().has_value(); }));
    const int requests = standin().count();
    AccLocaleController::instance()->setLocale(AccLocale::ar);
    QCOMPARE(part<QLabel>(page, QStringLiteral("shellPageTitle"))->text(), QStringLiteral("لوحة التحكم"));
    QCOMPARE(part<AccElidedLabel>(page, QStringLiteral("dashboardSubtitle"))->text(),
             QStringLiteral("Diwan — نظرة سريعة على المخزون والصندوق وملخص اليوم"));
    QCOMPARE(chips(page).first()->label(), QStringLiteral("وارد مرحّل (دينار)"));
    QCOMPARE(part<QPushButton>(page, QStringLiteral("dashboardShortcut_reports"))->text(), QStringLiteral("فتح التقارير"));
    QCOMPARE(figureCount(page), 9);
    // The cash card's chevron points to the end edge: left, right to left.
    const auto chevron = [page](bool mirrored) {
        return part<QLabel>(page, QStringLiteral("dashboardCashChevron"))->pixmap().toImage()
            == accIconPixmap(AccIcons::chevronRight, AccColors::color(AccColors::mutedText), 22, mirrored).toImage();
    };
    QVERIFY(chevron(true));
    // Going back checks the other direction and leaves English set for the test that follows.
    AccLocaleController::instance()->setLocale(AccLocale::en);
    QVERIFY(chevron(false));
    QCOMPARE(chips(page).first()->label(), QStringLiteral("Posted income (IQD)"));
    QCOMPARE(standin().count(), requests);
}

void TestAccDashboardScreen::destroyedWhileLoading()
{
    standin().script("GET", kDailyPath, AccStandinReply::json(200, {{"totals", {{"income", 5}}}}).heldBack());
    // QPointer turns null when the page is deleted, which proves below that closing the window
    // took the page with it.
    QPointer<AccDashboardScreen> page = show(true);
    // The request must have reached the service first; otherwise the window would close before
    // there was a load to interrupt.
    QVERIFY(accWaitUntil([&] { return standin().heldCount() == 1; }));
    m_window.reset();
    QVERIFY(!page);
    // The answer now arrives for a page that is gone, and its handling must not touch it. settle()
    // lets that delivery happen here, inside the test.
    standin().releaseHeld();
    QVERIFY(m_bench->settle());
}

QTEST_MAIN(TestAccDashboardScreen)
#include "tst_acc_dashboard_screen.moc"
