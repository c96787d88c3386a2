#pragma once

#include "core/acc_json.h"
#include "core/acc_token_storage.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>
#include <utility>

class QIODevice;
class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

// One answer of the service, as read off the wire.
struct AccHttpAnswer
{
    int statusCode = 0;
    std::optional<QByteArray> contentType; // none when the answer has no Content-Type header
    QByteArray body;
};

// A decoded answer below 400 together with its status.
struct AccJsonAnswer
{
    int statusCode = 0;
    AccJsonObject body;
};

// Request headers in the order they are set.
using AccHeaders = QList<std::pair<QByteArray, QByteArray>>;

// The only way the program talks to the accounting service.
//
// Callers hand a path under the base address ("/api/v1/accounting/...", with
// the query string built by AccQuery appended) and, where the request has one,
// a JSON body. Every verb completes with the decoded answer, or throws:
//  - AccApiException for an answer with a status of 400 or more, and with
//    status 401 when an authenticated call is made while signed out (nothing
//    is sent then);
//  - AccTransportException (AccNetworkException, AccFormatException,
//    AccFileException) when no answer could be had or read; pages show those
//    through AccNetworkErrors::friendlyMessage().
//
// Every request goes on a connection of its own, closed after the answer,
// follows redirects only within the same origin (scheme, host and port), and
// fails as a network time-out when no byte has moved for transferTimeout()
// (a long upload or download that keeps moving completes). GETs started while
// a request scope is current end with its owner (see AccRequestScope).
// There is no retry and no caching. One client lives for the whole run and is
// shared by all endpoint groups; it must outlive the requests it has started.
//
// A write (POST, PUT, PATCH, DELETE) goes out once at most, whatever the
// connection does: its body cannot be rewound (AccOneShotBody), so the
// network stack cannot send it again. A signed write whose answer is lost
// after it may have reached the service fails as AccOutcomeUnknownException
// and tells AccLostAnswers. A signed call answered 401 fails as an ended
// session (AccApiException::sessionEnded()) and tells AccSessionWatch.
class AccApiClient
{
public:
    // `baseUrl` is used as given: the caller resolves it (without a trailing "/").
    explicit AccApiClient(QString baseUrl);
    ~AccApiClient();

    AccApiClient(const AccApiClient &) = delete;
    AccApiClient &operator=(const AccApiClient &) = delete;

    const QString &baseUrl() const { return m_baseUrl; }

    // baseUrl + path, parsed as a URI.
    QUrl uri(const QString &path) const;

    // "Accept" and "Content-Type" application/json, "Authorization" with the
    // bearer token, and "X-Acc-Locale" when a request language is set.
    AccHeaders authHeaders(const QString &token) const;

    // The value of "X-Acc-Locale"; none means the header is not sent.
    const std::optional<QString> &requestLocale() const { return m_requestLocale; }
    // Stores the code trimmed; a blank code stops the header.
    void setRequestLocale(const QString &code);

    AccTokenStorage &tokenStorage() { return m_tokenStorage; }
    QCoro::Task<std::optional<QString>> getToken();
    QCoro::Task<> saveToken(std::optional<QString> token);

    QCoro::Task<AccJsonObject> get(QString path);
    // With authenticated false no token is needed and neither "Authorization"
    // nor "X-Acc-Locale" is sent (the sign-in request).
    QCoro::Task<AccJsonObject> post(QString path, AccJsonObject body, bool authenticated = true);
    // get() and post() with the status of the answer, for callers that tell
    // an answer that is not what it claims to be (see unexpectedAnswerMessage()).
    QCoro::Task<AccJsonAnswer> getAnswer(QString path);
    QCoro::Task<AccJsonAnswer> postAnswer(QString path, AccJsonObject body, bool authenticated = true);
    QCoro::Task<AccJsonObject> put(QString path, AccJsonObject body);
    QCoro::Task<AccJsonObject> patch(QString path, AccJsonObject body);
    // DELETE without a body.
    QCoro::Task<AccJsonObject> del(QString path);
    // A spreadsheet download: the bytes of an .xlsx file, accepted only when
    // they look like a zip container.
    QCoro::Task<QByteArray> getBytes(QString path);
    // Uploads the file as the multipart part "file".
    QCoro::Task<AccJsonObject> postFileImport(QString filePath, QString path);
    // GET without a token (the update check); "X-Acc-Locale" when set.
    QCoro::Task<AccJsonObject> getPublic(QString path);

    // The answer as a JSON object: an object as it is, any other JSON value
    // under "data", a body that is not JSON as {"message": <short text>}.
    // Throws AccFormatException when the body is not valid in its charset or
    // the content type cannot be parsed.
    static AccJsonObject decode(const AccHttpAnswer &answer);
    // decode(), or AccApiException for a status of 400 or more.
    static AccJsonObject handleResponse(const AccHttpAnswer &answer);
    // The text for an answer below 400 that is not what the request asked
    // for: the answer's own "message" when it has one that is not blank (the
    // short text of a body that is not JSON, or the service's own), shown as
    // a refusal's would be; else "استجابة غير متوقعة من الخادم (<status>)".
    static QString unexpectedAnswerMessage(int statusCode, const AccJsonObject &body = {});

    // Requests sent whose awaiting task has not been resumed yet, those whose
    // answer is still being read included. A request still running when the
    // client goes away never resumes whoever awaits it, so whoever tears the
    // client down in order (tests) waits for this to reach 0 first.
    int requestsInFlight() const { return m_inFlight + m_reading; }
    // Answers whose body is being read on a worker thread right now.
    int answersBeingRead() const { return m_reading; }

    // An answer body of this size or more is validated and parsed on a worker
    // thread while the event loop goes on; a smaller one at once.
    static constexpr qsizetype largeBodySize = 256 * 1024;

    // How long a request may go without any byte moving before it fails.
    static constexpr std::chrono::milliseconds defaultTransferTimeout{60000};
    std::chrono::milliseconds transferTimeout() const { return m_transferTimeout; }
    // For requests sent from now on (tests shorten it).
    void setTransferTimeout(std::chrono::milliseconds timeout) { m_transferTimeout = timeout; }

private:
    class InFlight;

    // What a request is, for awaiting its reply: a read (GET) joins the
    // current request scope; a signed write whose answer is lost fails as
    // AccOutcomeUnknownException.
    enum class Kind
    {
        read,
        write,
        signedWrite,
    };

    QCoro::Task<QString> requireToken();
    void addLocale(AccHeaders &headers) const;
    QCoro::Task<AccJsonAnswer> sendJson(QByteArray verb, QUrl url, AccHeaders headers,
                                        std::optional<AccJsonObject> body);
    QNetworkRequest request(const QUrl &url, const AccHeaders &headers) const;
    // Starts a write whose body goes out once at most.
    QNetworkReply *sendOnce(QNetworkRequest request, const QByteArray &verb, QIODevice *body);
    // Awaits the reply just started.
    QCoro::Task<AccHttpAnswer> answerOf(QNetworkReply *reply, Kind kind);
    // handleResponse(), with a large body read on a worker thread (see
    // largeBodySize). The task resumes in the request scope that was current,
    // and a read whose scope ended meanwhile fails as cancelled.
    QCoro::Task<AccJsonObject> readResponse(AccHttpAnswer answer, Kind kind);
    // After the answer to a call signed while the token was that of
    // `generation`: tells the session watch (unless the token changed in
    // the meantime) and fails a refusal of the session (401) as such.
    void checkSession(const AccHttpAnswer &answer, quint64 generation) const;

    QString m_baseUrl;
    AccTokenStorage m_tokenStorage;
    std::optional<QString> m_requestLocale;
    std::chrono::milliseconds m_transferTimeout = defaultTransferTimeout;
    // Counts the tokens stored: an answer to a call signed with an older
    // one says nothing of the current session.
    quint64 m_tokenGeneration = 0;
    int m_inFlight = 0;
    int m_reading = 0;
    std::unique_ptr<QNetworkAccessManager> m_network;
};
