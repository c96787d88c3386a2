/*
 * Checks the text a user gets to see for a failure, through friendlyMessage for a given exception
 * and through accErrorText for whatever a catch block caught. The table holds exceptions of
 * several types behind one shared pointer to std::exception, because a column has a single type.
 * Expected standard texts come from AccFailureWords and are not spelled out, so the rows fix which
 * failure gets which text and not its wording.
 */
#include "core/acc_network_errors.h"
#include "core/acc_async.h"
#include "core/acc_api_exception.h"
#include "core/acc_failure_words.h"
#include "core/acc_transport_exception.h"

#include <QtTest>

#include <memory>
#include <stdexcept>

using ErrorFactory = std::shared_ptr<std::exception>;
// Lets the pointer travel in a QVariant, which addColumn and QFETCH rely on.
Q_DECLARE_METATYPE(ErrorFactory)

namespace {

// The program's own texts (in English: no language layer runs here).
const QString kHandshake = AccFailureWords::text(AccFailureWords::Word::handshake);
const QString kUnreachable = AccFailureWords::text(AccFailureWords::Word::unreachable);
const QString kTimeout = AccFailureWords::text(AccFailureWords::Word::timeout);

// Returns the base pointer type, because Qt Test requires a value to have exactly the type of its
// column. The rows that build other exceptions wrap them in ErrorFactory for the same reason.
ErrorFactory network(QNetworkReply::NetworkError code, const QString &text)
{
    return std::make_shared<AccNetworkException>(code, text);
}

} // namespace

class TstAccNetworkErrors : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void friendlyMessage_data()
    {
        QTest::addColumn<ErrorFactory>("error");
        QTest::addColumn<QString>("expected");

        QTest::newRow("TLS handshake") << network(QNetworkReply::SslHandshakeFailedError, "SSL handshake failed")
                                       << kHandshake;
        QTest::newRow("host not found") << network(QNetworkReply::HostNotFoundError, "Host x not found")
                                        << kUnreachable;
        QTest::newRow("refused") << network(QNetworkReply::ConnectionRefusedError, "Connection refused")
                                 << kUnreachable;
        QTest::newRow("remote closed") << network(QNetworkReply::RemoteHostClosedError, "closed") << kUnreachable;
        QTest::newRow("network unreachable by text")
            << network(QNetworkReply::UnknownNetworkError, "Network unreachable") << kUnreachable;
        QTest::newRow("time-out") << network(QNetworkReply::TimeoutError, "Socket operation timed out") << kTimeout;
        QTest::newRow("other code shows its text")
            << network(QNetworkReply::ProtocolUnknownError, "Protocol \"ftp\" is unknown")
            << QStringLiteral("Protocol \"ftp\" is unknown");
        QTest::newRow("format failure shows its text")
            << ErrorFactory(std::make_shared<AccFormatException>(QStringLiteral("not valid UTF-8")))
            << QStringLiteral("not valid UTF-8");
        // This exception carries no network code, so the words "timed out" in its text must
        // decide, and the rest of that text is not shown.
        QTest::newRow("any exception by its text")
            << ErrorFactory(std::make_shared<std::runtime_error>("Connection timed out after 30s")) << kTimeout;

        // The limit is 220 characters: that many pass whole, while 221 are cut to the first 220
        // plus an ellipsis.
        const QString exact(220, QLatin1Char('x'));
        QTest::newRow("220 characters whole") << network(QNetworkReply::UnknownContentError, exact) << exact;
        QTest::newRow("221 characters cut")
            << network(QNetworkReply::UnknownContentError, exact + QLatin1Char('y')) << exact + QChar(0x2026);
        // A character outside the basic plane counts once and is never split.
        const QString wide = QString(219, QLatin1Char('x')) + QStringLiteral("😀") + QStringLiteral("zz");
        // 219 letters and the emoji make 220 characters but 221 UTF-16 units. A cut after 220
        // units would leave half of a surrogate pair, so only the two z may go.
        QTest::newRow("cut keeps a wide character whole")
            << network(QNetworkReply::UnknownContentError, wide)
            << QString(219, QLatin1Char('x')) + QStringLiteral("😀") + QChar(0x2026);
    }
    void friendlyMessage()
    {
        QFETCH(ErrorFactory, error);
        QFETCH(QString, expected);
        QCOMPARE(AccNetworkErrors::friendlyMessage(*error), expected);
    }

    // What a page shows for whatever it caught.
    void errorText()
    {
        // Throws a copy of the argument with its own type, then asks for the current exception
        // inside the handler, since outside it there would be none to return.
        const auto caught = [](auto thrown) {
            try {
                throw thrown;
            } catch (...) {
                return accErrorText(std::current_exception());
            }
        };
        AccJsonObject body;
        body.emplace("message", "الفاتورة غير موجودة");
        // The message in the response body is shown as it is, with no mention of the status 404.
        QCOMPARE(caught(AccApiException(404, body)), QStringLiteral("الفاتورة غير موجودة"));
        QCOMPARE(caught(AccNetworkException(QNetworkReply::ConnectionRefusedError, QStringLiteral("refused"))),
                 kUnreachable);
        QCOMPARE(caught(std::runtime_error("disk full")), QStringLiteral("disk full"));
        // An int has no what() to ask, so a fixed text stands in.
        QCOMPARE(caught(42), QStringLiteral("unknown failure"));
        // A null pointer means that nothing failed and gives an empty text. Rethrowing it would be
        // undefined behaviour, so accErrorText must not do that.
        QCOMPARE(accErrorText(nullptr), QString());
    }
};

QTEST_GUILESS_MAIN(TstAccNetworkErrors)
#include "tst_acc_network_errors.moc"
