/*
 * Checks the wording of network and service errors in several interface languages. Each row sets
 * the language on the shared AccLocaleController, builds the exception a failed request would
 * carry, and compares its message with the full expected sentence. The rows come from the matching
 * _data slots, and cleanup() puts the language back afterwards.
 */
#include "core/acc_api_exception.h"
#include "core/acc_network_errors.h"
#include "core/acc_transport_exception.h"
#include "l10n/acc_locale_controller.h"

#include <QtTest>

// The client's own failure texts (no answer, an answer that is not JSON)
// follow the interface language once the language controller runs; the
// Arabic texts stay as they were, and a status code shows once.
class TstAccFailureWords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AccLocaleController::instance(); }
    // Qt Test calls this after each row, failed ones included, so a language set by one row does
    // not carry over into the next.
    void cleanup() { AccLocaleController::instance()->setLocale(AccLocale::en); }

    void connectionTexts_data()
    {
        // The language travels as an int and is cast back to AccLocale::Value in the test, so the
        // column type here and the QFETCH there must change together.
        QTest::addColumn<int>("locale");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("expected");
        const int unreachable = QNetworkReply::HostNotFoundError;
        const int timeout = QNetworkReply::TimeoutError;
        QTest::newRow("ar unreachable") << int(AccLocale::ar) << unreachable
                                        << QStringLiteral("لا يمكن الوصول إلى الخادم. تحقق من اتصال الإنترنت.");
        QTest::newRow("ku unreachable") << int(AccLocale::ku) << unreachable
                                        << QStringLiteral("ڕاژەکار بەردەست نییە. پەیوەندی ئینتەرنێتەکە بپشکنە.");
        QTest::newRow("fa unreachable") << int(AccLocale::fa) << unreachable
                                        << QStringLiteral("دسترسی به سرور ممکن نیست. اتصال اینترنت را بررسی کنید.");
        QTest::newRow("tr unreachable") << int(AccLocale::tr) << unreachable
                                        << QStringLiteral("Sunucuya ulaşılamıyor. İnternet bağlantınızı kontrol edin.");
        QTest::newRow("en unreachable") << int(AccLocale::en) << unreachable
                                        << QStringLiteral("The service cannot be reached. Check the internet connection.");
        QTest::newRow("ar time-out") << int(AccLocale::ar) << timeout
                                     << QStringLiteral("انتهت مهلة الاتصال بالخادم. حاول مرة أخرى.");
        QTest::newRow("en time-out") << int(AccLocale::en) << timeout
                                     << QStringLiteral("The connection to the service timed out. Try again.");
    }
    void connectionTexts()
    {
        QFETCH(int, locale);
        QFETCH(int, code);
        QFETCH(QString, expected);
        AccLocaleController::instance()->setLocale(AccLocale(static_cast<AccLocale::Value>(locale)));
        // "raw" appears in no expected text, so a row passes only if the message is chosen from
        // the error code and the language, not copied from the exception.
        const AccNetworkException error(static_cast<QNetworkReply::NetworkError>(code), QStringLiteral("raw"));
        QCOMPARE(AccNetworkErrors::friendlyMessage(error), expected);
    }

    // The service's own message of a 5xx answer keeps its status in front;
    // an empty one reads "Error (502)" in the language.
    void statusShowsOnce_data()
    {
        QTest::addColumn<int>("locale");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");
        QTest::newRow("service's words") << int(AccLocale::en) << QByteArray(R"({"message":"boom"})")
                                         << QStringLiteral("[502] boom");
        // This message already names the status, so no "[502]" goes in front, unlike "boom" above.
        // The raw string needs its json delimiter because the text itself contains )" and would
        // end a plain R"( literal early.
        QTest::newRow("the client's own text") << int(AccLocale::en)
                                               << QByteArray(R"json({"message":"Service error (502)"})json")
                                               << QStringLiteral("Service error (502)");
        QTest::newRow("no message, en") << int(AccLocale::en) << QByteArray("{}") << QStringLiteral("Error (502)");
        QTest::newRow("no message, ar") << int(AccLocale::ar) << QByteArray("{}") << QStringLiteral("خطأ (502)");
        QTest::newRow("no message, tr") << int(AccLocale::tr) << QByteArray("{}") << QStringLiteral("Hata (502)");
    }
    void statusShowsOnce()
    {
        QFETCH(int, locale);
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        // Set before the exception is built, so the row holds whether the words are chosen in the
        // constructor or in message().
        AccLocaleController::instance()->setLocale(AccLocale(static_cast<AccLocale::Value>(locale)));
        // The parsed value needs a name because get_ref() returns a reference into it. Each body
        // must be a JSON object: get_ref() throws for another kind.
        const AccJson parsed = AccJson::parse(body.toStdString());
        const AccApiException error(502, parsed.get_ref<const AccJsonObject &>());
        QCOMPARE(error.message(), expected);
    }
};

// The class is declared in a .cpp file, so its moc output has to be included below it for the
// Q_OBJECT members to link.
QTEST_MAIN(TstAccFailureWords)
#include "tst_acc_failure_words.moc"
