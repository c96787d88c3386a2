#include "core/acc_api_client.h"
#include "l10n/acc_locale_controller.h"
#include "support/acc_service_bench.h"
#include "theme/acc_snack_bar.h"
#include "theme/acc_theme.h"
#include "widgets/acc_submit.h"

#include <QPointer>
#include <QtTest>

#include <memory>

// The save runner against the stand-in service: the snack bar it shows and
// its result.
class TestAccSubmit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void reportsTheOutcome_data();
    void reportsTheOutcome();
    void unreachableServiceShowsTheShortText();
    void closedPageShowsNothing_data();
    void closedPageShowsNothing();

private:
    std::unique_ptr<AccServiceBench> m_bench;
    std::unique_ptr<QWidget> m_window;
    // Owned by m_window; turns null by itself when a test deletes the page early.
    QPointer<QWidget> m_page;
};

namespace {

const QString kPath = QStringLiteral("/api/v1/accounting/payroll/staff");

// The path is taken by value so that the coroutine keeps its own copy while suspended; the client
// is only pointed to and must outlive the task. The task carries no value, so a failure reaches
// accSubmit() as an exception.
QCoro::Task<> postVia(AccApiClient *client, QString path)
{
    co_await client->post(path, AccJsonObject());
}

// Without a bar the text is empty, which matches none of the expected texts.
QString snackText(QWidget *window)
{
    AccSnackBar *bar = AccSnackBar::current(window);
    return bar ? bar->text() : QString();
}

} // namespace

void TestAccSubmit::initTestCase()
{
    buildAccTheme().apply(qApp);
}

void TestAccSubmit::init()
{
    // The locale controller is shared by the whole program, and one data row switches it to
    // Arabic.
    AccLocaleController::instance()->setLocale(AccLocale::en);
    m_bench = std::make_unique<AccServiceBench>();
    m_window = std::make_unique<QWidget>();
    m_window->resize(800, 600);
    m_page = new QWidget(m_window.get());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestAccSubmit::cleanup()
{
    QVERIFY(m_bench->settle());
    m_window.reset();
    m_bench.reset();
}

void TestAccSubmit::reportsTheOutcome_data()
{
    QTest::addColumn<int>("locale");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("shown");

    QTest::newRow("saved, English") << int(AccLocale::en) << 200 << QByteArray("{}") << true << "Saved";
    QTest::newRow("saved, Arabic") << int(AccLocale::ar) << 200 << QByteArray("{}") << true
                                   << QStringLiteral("تم الحفظ");
    // The refusal's own message is shown as it came, even in the English interface, while the 500
    // below gets its status in front.
    QTest::newRow("service refusal shows its message")
        << int(AccLocale::en) << 422 << QStringLiteral(R"({"message": "الاسم مستخدم"})").toUtf8() << false
        << QStringLiteral("الاسم مستخدم");
    QTest::newRow("server failure") << int(AccLocale::en) << 500 << QByteArray(R"({"message": "Database down"})")
                                    << false << "[500] Database down";
}

void TestAccSubmit::reportsTheOutcome()
{
    QFETCH(int, locale);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, result);
    QFETCH(QString, shown);

    AccLocaleController::instance()->setLocale(AccLocale(static_cast<AccLocale::Value>(locale)));
    m_bench->standin().script("POST", kPath.toUtf8(), status, body);
    QCOMPARE(accRunTask(accSubmit(m_page, postVia(&m_bench->client(), kPath))), result);
    QCOMPARE(snackText(m_window.get()), shown);
    // One request in each case: a failed save must not be sent again.
    QCOMPARE(m_bench->standin().count(), 1);
}

void TestAccSubmit::unreachableServiceShowsTheShortText()
{
    AccApiClient offline(accClosedAddress());
    accRunTask(offline.saveToken(QStringLiteral("tok")));
    QVERIFY(!accRunTask(accSubmit(m_page, postVia(&offline, kPath))));
    QCOMPARE(snackText(m_window.get()), QStringLiteral("لا يمكن الوصول إلى الخادم. تحقق من اتصال الإنترنت."));
    // This client is local to the test, so its requests must be over before it goes out of scope.
    QTRY_COMPARE(offline.requestsInFlight(), 0);
}

void TestAccSubmit::closedPageShowsNothing_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("result");
    QTest::newRow("completes") << 200 << true;
    QTest::newRow("fails") << 422 << false;
}

void TestAccSubmit::closedPageShowsNothing()
{
    QFETCH(int, status);
    QFETCH(bool, result);
    m_bench->standin().script("POST", kPath.toUtf8(), status, QByteArray(R"({"message": "late"})"),
                                "application/json; charset=utf-8", 300);
    // The page goes away while the request is still under way. Having m_page as context drops the
    // timer should the page be gone already.
    QTimer::singleShot(50, m_page, [this] { delete m_page.data(); });
    QCOMPARE(accRunTask(accSubmit(m_page, postVia(&m_bench->client(), kPath))), result);
    // Shows that the page really was deleted, so the missing bar below is not for want of a
    // deletion; the window itself is still there.
    QVERIFY(!m_page);
    QCOMPARE(AccSnackBar::current(m_window.get()), nullptr);
}

QTEST_MAIN(TestAccSubmit)
#include "tst_acc_submit.moc"
