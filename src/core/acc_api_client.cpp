#include "core/acc_api_client.h"

#include "core/acc_api_exception.h"
#include "core/acc_failure_words.h"
#include "core/acc_lost_answers.h"
#include "core/acc_one_shot_body.h"
#include "core/acc_request_scope.h"
#include "core/acc_session_watch.h"
#include "core/acc_transport_exception.h"

#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QFutureWatcher>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QPromise>
#include <QStringDecoder>
#include <QThreadPool>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <array>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

namespace {

const QByteArray kJson = QByteArrayLiteral("application/json");
const QByteArray kJsonWithCharset = QByteArrayLiteral("application/json; charset=utf-8");
const QByteArray kSpreadsheet = QByteArrayLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");

const AccHeaders kBaseHeaders = {{"Accept", kJson}, {"Content-Type", kJson}};

// ---- Reading an answer's text ----------------------------------------------

enum class Charset { Utf8, Latin1, Ascii };

struct MediaType
{
    QByteArray type; // lower case, "type/subtype"
    std::optional<QByteArray> charset;
};

bool isTokenChar(char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    return QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
}

// A media type as in a Content-Type header: type "/" subtype, then parameters
// of the form ";" name "=" (value or quoted string). None when it cannot be parsed.
std::optional<MediaType> parseMediaType(const QByteArray &header)
{
    const qsizetype size = header.size();
    qsizetype pos = 0;
    const auto skipSpace = [&] {
        while (pos < size && (header[pos] == ' ' || header[pos] == '\t'))
            ++pos;
    };
    const auto token = [&] {
        const qsizetype start = pos;
        while (pos < size && isTokenChar(header[pos]))
            ++pos;
        return header.mid(start, pos - start);
    };

    MediaType media;
    skipSpace();
    const QByteArray type = token();
    if (type.isEmpty() || pos >= size || header[pos] != '/')
        return std::nullopt;
    ++pos;
    const QByteArray subtype = token();
    if (subtype.isEmpty())
        return std::nullopt;
    media.type = (type + '/' + subtype).toLower();

    for (;;) {
        skipSpace();
        if (pos >= size)
            return media;
        if (header[pos] != ';')
            return std::nullopt;
        ++pos;
        skipSpace();
        if (pos >= size || header[pos] == ';')
            continue;
        const QByteArray name = token().toLower();
        if (name.isEmpty() || pos >= size || header[pos] != '=')
            return std::nullopt;
        ++pos;
        QByteArray value;
        if (pos < size && header[pos] == '"') {
            ++pos;
            for (;;) {
                if (pos >= size)
                    return std::nullopt;
                char c = header[pos++];
                if (c == '"')
                    break;
                if (c == '\\') {
                    if (pos >= size)
                        return std::nullopt;
                    c = header[pos++];
                }
                value += c;
            }
        } else {
            // Lenient beyond tokens: registered charset names may hold ":".
            const qsizetype start = pos;
            while (pos < size && header[pos] > ' ' && header[pos] < 0x7f && header[pos] != ';' && header[pos] != '"')
                ++pos;
            value = header.mid(start, pos - start);
            if (value.isEmpty())
                return std::nullopt;
        }
        if (name == "charset")
            media.charset = value;
    }
}

std::optional<Charset> charsetNamed(const QByteArray &name)
{
    static const std::array<const char *, 2> utf8 = {"utf-8", "csutf8"};
    static const std::array<const char *, 9> latin1 = {"iso-8859-1", "iso_8859-1:1987", "iso-ir-100",
                                                       "iso_8859-1", "latin1",          "l1",
                                                       "ibm819",     "cp819",           "csisolatin1"};
    static const std::array<const char *, 10> ascii = {"us-ascii", "ansi_x3.4-1968",   "iso-ir-6", "ansi_x3.4-1986",
                                                       "iso_646.irv:1991", "iso646-us", "us",       "ibm367",
                                                       "cp367",    "csascii"};
    const QByteArray lower = name.trimmed().toLower();
    const auto in = [&](const auto &names) {
        return std::any_of(names.begin(), names.end(), [&](const char *known) { return lower == known; });
    };
    if (in(utf8))
        return Charset::Utf8;
    if (in(latin1))
        return Charset::Latin1;
    if (in(ascii))
        return Charset::Ascii;
    return std::nullopt;
}

// application/json without a charset is UTF-8; a charset naming UTF-8,
// Latin-1 or US-ASCII is used; anything else, a missing content type included,
// is Latin-1.
Charset charsetOf(const AccHttpAnswer &answer)
{
    if (!answer.contentType)
        return Charset::Latin1;
    const auto media = parseMediaType(*answer.contentType);
    if (!media)
        throw AccFormatException(QStringLiteral("The answer's content type \"%1\" cannot be read.")
                                     .arg(QString::fromLatin1(*answer.contentType)));
    if (!media->charset)
        return media->type == "application/json" ? Charset::Utf8 : Charset::Latin1;
    return charsetNamed(*media->charset).value_or(Charset::Latin1);
}

// The body as text; invalid bytes are a format failure, not replaced.
QString bodyText(const AccHttpAnswer &answer)
{
    switch (charsetOf(answer)) {
    case Charset::Latin1:
        return QString::fromLatin1(answer.body);
    case Charset::Ascii:
        for (const char c : answer.body) {
            if (static_cast<unsigned char>(c) >= 0x80)
                throw AccFormatException(QStringLiteral("The answer is not valid US-ASCII text."));
        }
        return QString::fromLatin1(answer.body);
    case Charset::Utf8: {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = decoder.decode(answer.body);
        if (decoder.hasError())
            throw AccFormatException(QStringLiteral("The answer is not valid UTF-8 text."));
        return text;
    }
    }
    return {};
}

// Where the content of valid UTF-8 text starts: after a byte order mark and
// white space (Unicode white space, as QChar::isSpace() has it).
qsizetype utf8ContentStart(const QByteArray &body)
{
    qsizetype pos = body.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (pos < body.size()) {
        const auto lead = static_cast<unsigned char>(body[pos]);
        if (lead < 0x80) {
            if (!QChar::isSpace(lead))
                break;
            ++pos;
            continue;
        }
        const qsizetype length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        const QString character = QString::fromUtf8(body.constData() + pos, length);
        if (character.isEmpty() || !QChar::isSpace(character.at(0).unicode()))
            break;
        pos += length;
    }
    return pos;
}

// What reading a body gives before anything that needs the main thread
// (labels, the session): the JSON value, or the text of a body that is not JSON.
struct BodyRead
{
    std::optional<AccJson> json;
    QString text;
};

// Validates and parses the body in `charset`; throws AccFormatException when
// it is not valid text in it. Touches nothing but its arguments: it runs on a
// worker thread for a large body.
BodyRead readBody(const AccHttpAnswer &answer, Charset charset)
{
    // Nesting beyond any real answer is refused (see accJsonParse).
    const auto parsedOrText = [](std::string_view json, auto text) {
        AccJson value = accJsonParse(json);
        if (value.is_discarded())
            return BodyRead{std::nullopt, text()};
        return BodyRead{std::move(value), {}};
    };

    if (charset == Charset::Utf8) {
        // Validated and parsed from the bytes themselves: a large answer is
        // never copied into UTF-16 and back.
        if (!answer.body.isValidUtf8())
            throw AccFormatException(QStringLiteral("The answer is not valid UTF-8 text."));
        const auto text = [&answer] { return QString::fromUtf8(answer.body); };
        const qsizetype start = utf8ContentStart(answer.body);
        const char first = start < answer.body.size() ? answer.body[start] : '\0';
        if (first != '{' && first != '[')
            return BodyRead{std::nullopt, text()};
        return parsedOrText(std::string_view(answer.body.constData() + start, size_t(answer.body.size() - start)),
                            text);
    }

    const QString text = bodyText(answer);
    const QString content = text.sliced(std::distance(
        text.cbegin(), std::find_if(text.cbegin(), text.cend(), [](QChar c) { return !c.isSpace(); })));
    if (!content.startsWith(QLatin1Char('{')) && !content.startsWith(QLatin1Char('[')))
        return BodyRead{std::nullopt, text};
    return parsedOrText(content.toStdString(), [&text] { return text; });
}

// readBody() on a worker thread: its result, or its failure to throw again
// on the thread that waits for it.
struct BodyReadOrFailure
{
    BodyRead read;
    std::exception_ptr failure;
};

QString nonJsonMessage(int status, const QString &text)
{
    const QString lower = text.toLower();
    static const std::array<QLatin1String, 5> markers = {
        QLatin1String("bot verification"), QLatin1String("captcha"), QLatin1String("cf-browser-verification"),
        QLatin1String("challenge-platform"), QLatin1String("<!doctype html")};
    for (const auto &marker : markers) {
        if (lower.contains(marker))
            return AccFailureWords::text(AccFailureWords::Word::blocked);
    }
    if (status >= 500)
        return AccFailureWords::text(AccFailureWords::Word::serviceError, status);
    if (status == 401 || status == 403)
        return AccFailureWords::text(AccFailureWords::Word::refused, status);
    return AccApiClient::unexpectedAnswerMessage(status);
}

AccJsonObject messageObject(const QString &message)
{
    AccJsonObject object;
    object.emplace("message", message.toStdString());
    return object;
}

// The answer as decode() has it, from what reading its body gave.
AccJsonObject objectOf(const AccHttpAnswer &answer, BodyRead read)
{
    if (!read.json)
        return messageObject(nonJsonMessage(answer.statusCode, read.text));
    if (read.json->is_object())
        return std::move(*read.json->get_ptr<AccJsonObject *>());
    AccJsonObject wrapped;
    wrapped.emplace("data", std::move(*read.json));
    return wrapped;
}

// ---- Requests ----------------------------------------------------------------

void setHeader(AccHeaders &headers, const QByteArray &name, const QByteArray &value)
{
    for (auto &[key, current] : headers) {
        if (key == name) {
            current = value;
            return;
        }
    }
    headers.append({name, value});
}

bool hasHeader(const AccHeaders &headers, const QByteArray &name)
{
    return std::any_of(headers.cbegin(), headers.cend(), [&name](const auto &header) { return header.first == name; });
}

// Whether a failure without an answer may have come after the request
// reached the service: all but those of a connection never made.
bool mayHaveArrived(QNetworkReply::NetworkError code)
{
    switch (code) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::UnknownProxyError:
    case QNetworkReply::ProtocolUnknownError:
        return false;
    default:
        return true;
    }
}

// A file name inside a quoted Content-Disposition parameter.
QByteArray quotedFileName(const QString &fileName)
{
    QByteArray name = fileName.toUtf8();
    name.replace("\r", "").replace("\n", "").replace("\"", "\\\"");
    return name;
}

// Frees a reply once the coroutine that reads it is done with it, unless
// something else destroyed it first.
class ReplyOwner
{
public:
    explicit ReplyOwner(QNetworkReply *reply) : m_reply(reply) {}
    ~ReplyOwner()
    {
        if (m_reply)
            m_reply->deleteLater();
    }
    ReplyOwner(const ReplyOwner &) = delete;
    ReplyOwner &operator=(const ReplyOwner &) = delete;

    QNetworkReply *get() const { return m_reply; }

private:
    QPointer<QNetworkReply> m_reply;
};

// Resumes the task awaiting a reply once the reply has finished, with the
// request scope it was started in current again, so that the requests the
// task starts next belong to the same owner. A reply aborted because its
// scope died resumes its task from the event loop instead, once the owner's
// destruction is over (the abort happens inside it). A reply destroyed before
// it finished never resumes its task.
class ReplyFinished
{
public:
    ReplyFinished(QNetworkReply *reply, AccRequestScope *scope) : m_reply(reply), m_scope(scope) {}

    bool await_ready() const noexcept { return !m_reply || m_reply->isFinished(); }

    void await_suspend(std::coroutine_handle<> waiting)
    {
        QNetworkReply *reply = m_reply;
        QObject::connect(
            reply, &QNetworkReply::finished, reply,
            [reply, waiting, scope = m_scope] {
                if (AccRequestScope::abortedWithScope(reply)) {
                    QTimer::singleShot(0, reply->manager(), [waiting] { waiting.resume(); });
                    return;
                }
                const AccRequestScope::Use use(scope);
                waiting.resume();
            },
            Qt::SingleShotConnection);
    }

    void await_resume() const noexcept {}

private:
    QPointer<QNetworkReply> m_reply;
    QPointer<AccRequestScope> m_scope;
};

// Resumes the task awaiting a worker's result once it is there, on the
// thread the task waits on (the watcher's), with the request scope that was
// current when it began current again.
template <typename T>
class FutureFinished
{
public:
    FutureFinished(QFuture<T> future, AccRequestScope *scope) : m_future(std::move(future)), m_scope(scope) {}

    bool await_ready() const noexcept { return false; }

    void await_suspend(std::coroutine_handle<> waiting)
    {
        auto *watcher = new QFutureWatcher<T>;
        QObject::connect(
            watcher, &QFutureWatcherBase::finished, watcher,
            [watcher, waiting, scope = m_scope] {
                watcher->deleteLater();
                const AccRequestScope::Use use(scope);
                waiting.resume();
            },
            Qt::SingleShotConnection);
        watcher->setFuture(m_future);
    }

    T await_resume() { return m_future.takeResult(); }

private:
    QFuture<T> m_future;
    QPointer<AccRequestScope> m_scope;
};

} // namespace

// Counts a request from its start until its awaiting task resumes.
class AccApiClient::InFlight
{
public:
    explicit InFlight(int &count) : m_count(count) { ++m_count; }
    ~InFlight() { --m_count; }
    InFlight(const InFlight &) = delete;
    InFlight &operator=(const InFlight &) = delete;

private:
    int &m_count;
};

AccApiClient::AccApiClient(QString baseUrl)
    : m_baseUrl(std::move(baseUrl)),
      m_network(std::make_unique<QNetworkAccessManager>())
{
}

AccApiClient::~AccApiClient() = default;

QUrl AccApiClient::uri(const QString &path) const
{
    return QUrl(m_baseUrl + path);
}

AccHeaders AccApiClient::authHeaders(const QString &token) const
{
    AccHeaders headers = kBaseHeaders;
    headers.append({"Authorization", "Bearer " + token.toUtf8()});
    addLocale(headers);
    return headers;
}

void AccApiClient::addLocale(AccHeaders &headers) const
{
    if (m_requestLocale && !m_requestLocale->trimmed().isEmpty())
        headers.append({"X-Acc-Locale", m_requestLocale->trimmed().toUtf8()});
}

void AccApiClient::setRequestLocale(const QString &code)
{
    const QString trimmed = code.trimmed();
    m_requestLocale = trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

QCoro::Task<std::optional<QString>> AccApiClient::getToken()
{
    co_return co_await m_tokenStorage.read();
}

QCoro::Task<> AccApiClient::saveToken(std::optional<QString> token)
{
    ++m_tokenGeneration;
    AccSessionWatch::clear();
    co_await m_tokenStorage.write(std::move(token));
}

QCoro::Task<QString> AccApiClient::requireToken()
{
    const std::optional<QString> token = co_await m_tokenStorage.read();
    if (!token)
        throw AccApiException(401, messageObject(QStringLiteral("يجب تسجيل الدخول")));
    co_return *token;
}

QCoro::Task<AccJsonObject> AccApiClient::get(QString path)
{
    co_return (co_await getAnswer(std::move(path))).body;
}

QCoro::Task<AccJsonObject> AccApiClient::post(QString path, AccJsonObject body, bool authenticated)
{
    co_return (co_await postAnswer(std::move(path), std::move(body), authenticated)).body;
}

QCoro::Task<AccJsonAnswer> AccApiClient::getAnswer(QString path)
{
    const QString token = co_await requireToken();
    co_return co_await sendJson("GET", uri(path), authHeaders(token), std::nullopt);
}

QCoro::Task<AccJsonAnswer> AccApiClient::postAnswer(QString path, AccJsonObject body, bool authenticated)
{
    AccHeaders headers = kBaseHeaders;
    if (authenticated)
        headers = authHeaders(co_await requireToken());
    co_return co_await sendJson("POST", uri(path), std::move(headers), std::move(body));
}

QCoro::Task<AccJsonObject> AccApiClient::put(QString path, AccJsonObject body)
{
    const QUrl url = uri(path);
    const QString token = co_await requireToken();
    co_return (co_await sendJson("PUT", url, authHeaders(token), std::move(body))).body;
}

QCoro::Task<AccJsonObject> AccApiClient::patch(QString path, AccJsonObject body)
{
    const QUrl url = uri(path);
    const QString token = co_await requireToken();
    co_return (co_await sendJson("PATCH", url, authHeaders(token), std::move(body))).body;
}

QCoro::Task<AccJsonObject> AccApiClient::del(QString path)
{
    const QUrl url = uri(path);
    const QString token = co_await requireToken();
    co_return (co_await sendJson("DELETE", url, authHeaders(token), std::nullopt)).body;
}

QCoro::Task<AccJsonObject> AccApiClient::getPublic(QString path)
{
    AccHeaders headers = kBaseHeaders;
    addLocale(headers);
    co_return (co_await sendJson("GET", uri(path), std::move(headers), std::nullopt)).body;
}

QCoro::Task<QByteArray> AccApiClient::getBytes(QString path)
{
    const QString token = co_await requireToken();
    const quint64 generation = m_tokenGeneration;
    AccHeaders headers = authHeaders(token);
    setHeader(headers, "Accept", kSpreadsheet);
    const AccHttpAnswer answer = co_await answerOf(m_network->get(request(uri(path), headers)), Kind::read);
    checkSession(answer, generation);

    if (answer.statusCode >= 400)
        throw AccApiException(answer.statusCode, decode(answer));
    if (answer.body.size() >= 4 && answer.body.startsWith("PK"))
        co_return answer.body;

    const AccJsonObject decoded = decode(answer);
    const auto message = decoded.find("message");
    AccJsonObject body;
    if (message != decoded.end())
        body["message"] = message->second;
    else
        body["message"] = AccFailureWords::text(AccFailureWords::Word::exportInvalid).toStdString();
    throw AccApiException(500, std::move(body));
}

QCoro::Task<AccJsonObject> AccApiClient::postFileImport(QString filePath, QString path)
{
    const QString token = co_await requireToken();
    const quint64 generation = m_tokenGeneration;
    const QUrl url = uri(path);

    auto file = std::make_unique<QFile>(filePath);
    if (!file->open(QIODevice::ReadOnly))
        throw AccFileException(QStringLiteral("%1: %2").arg(filePath, file->errorString()));

    // multipart/form-data with the one part "file", streamed from disk.
    const QByteArray boundary = "acc-" + QUuid::createUuid().toByteArray(QUuid::Id128);
    const QByteArray head = "--" + boundary + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\""
        + quotedFileName(QFileInfo(filePath).fileName()) + "\"\r\nContent-Type: application/octet-stream\r\n\r\n";
    const QByteArray tail = "\r\n--" + boundary + "--\r\n";
    const qint64 fileSize = file->size();
    auto *body = new AccOneShotBody(head, std::move(file), fileSize, tail);

    AccHeaders headers = {{"Authorization", "Bearer " + token.toUtf8()}, {"Accept", kJson}};
    headers.append({"Content-Type", "multipart/form-data; boundary=\"" + boundary + '"'});
    const AccHttpAnswer answer = co_await answerOf(sendOnce(request(url, headers), "POST", body), Kind::signedWrite);
    checkSession(answer, generation);
    co_return co_await readResponse(answer, Kind::signedWrite);
}

QCoro::Task<AccJsonAnswer> AccApiClient::sendJson(QByteArray verb, QUrl url, AccHeaders headers,
                                                  std::optional<AccJsonObject> body)
{
    QByteArray data;
    if (body) {
        setHeader(headers, "Content-Type", kJsonWithCharset);
        data = QByteArray::fromStdString(AccJson(*body).dump(-1, ' ', false, AccJson::error_handler_t::replace));
    }
    const bool signedCall = hasHeader(headers, "Authorization");
    const quint64 generation = m_tokenGeneration;
    const QNetworkRequest req = request(url, headers);
    const bool read = verb == "GET";
    // DELETE has no body: an empty one (Content-Length 0) keeps it from
    // going out twice all the same.
    QNetworkReply *reply = read ? m_network->get(req) : sendOnce(req, verb, new AccOneShotBody(data));
    const Kind kind = read ? Kind::read : signedCall ? Kind::signedWrite : Kind::write;
    const AccHttpAnswer answer = co_await answerOf(reply, kind);
    if (signedCall)
        checkSession(answer, generation);
    AccJsonObject decoded = co_await readResponse(answer, kind);
    co_return AccJsonAnswer{answer.statusCode, std::move(decoded)};
}

QNetworkReply *AccApiClient::sendOnce(QNetworkRequest request, const QByteArray &verb, QIODevice *body)
{
    request.setHeader(QNetworkRequest::ContentLengthHeader, body->size());
    // Buffered, the body could be rewound and the request sent again.
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    QNetworkReply *reply = m_network->sendCustomRequest(request, verb, body);
    body->setParent(reply);
    return reply;
}

void AccApiClient::checkSession(const AccHttpAnswer &answer, quint64 generation) const
{
    if (generation == m_tokenGeneration)
        AccSessionWatch::noteSignedAnswer(answer.statusCode);
    if (answer.statusCode == 401)
        throw AccApiException(answer.statusCode, decode(answer), true);
}

QNetworkRequest AccApiClient::request(const QUrl &url, const AccHeaders &headers) const
{
    QNetworkRequest req(url);
    for (const auto &[name, value] : headers)
        req.setRawHeader(name, value);
    // A fresh connection for every call: the connection is closed as soon as
    // it is idle (see answerOf()), and says so to the service.
    req.setRawHeader("Connection", "close");
    req.setAttribute(QNetworkRequest::ConnectionCacheExpiryTimeoutSecondsAttribute, 0);
    // A redirect to another origin must not take the bearer token or the
    // sign-in's password with it.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    req.setTransferTimeout(int(m_transferTimeout.count()));
    return req;
}

QCoro::Task<AccHttpAnswer> AccApiClient::answerOf(QNetworkReply *started, Kind kind)
{
    const InFlight counted(m_inFlight);
    const ReplyOwner owner(started);
    AccRequestScope *scope = AccRequestScope::current();
    if (scope && kind == Kind::read)
        scope->adopt(started);
    co_await ReplyFinished(started, scope);
    // The network stack keeps an idle connection for the next request to the
    // same service even when told to close it; with nothing else under way,
    // dropping its connections makes sure the next call opens its own. (With
    // other requests under way their connections stay, and this one closes
    // once idle.)
    if (m_inFlight == 1)
        m_network->clearConnectionCache();
    QNetworkReply *reply = owner.get();
    if (!reply || AccRequestScope::abortedWithScope(reply))
        throw AccNetworkException(QNetworkReply::OperationCanceledError, QStringLiteral("Operation canceled"));
    // No answer: the stack's failure, or, for a signed write that may have
    // reached the service, an outcome that nobody knows.
    const auto fail = [kind](QNetworkReply::NetworkError code, const QString &text) {
        if (kind != Kind::signedWrite || !mayHaveArrived(code))
            throw AccNetworkException(code, text);
        AccLostAnswers::noteLostWrite();
        throw AccOutcomeUnknownException(code, text);
    };
    // Nothing else aborts a request: the stack gave up after transferTimeout()
    // without a byte moving.
    if (reply->error() == QNetworkReply::OperationCanceledError)
        fail(QNetworkReply::TimeoutError, QStringLiteral("Connection timed out"));

    // Qt flags every 4xx and 5xx answer as an error: an answer that arrived
    // whole is the service's, whatever its status. Errors below 200 are those
    // of the connection itself (also when it broke in the middle of an answer).
    // A write whose connection closed before any answer cannot be sent again
    // (its body cannot be rewound): the stack says so, and that is a closed
    // connection.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const auto error = reply->error();
    if (error == QNetworkReply::ContentReSendError && !status.isValid())
        fail(QNetworkReply::RemoteHostClosedError, QStringLiteral("Connection closed"));
    if (!status.isValid() || (error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied))
        fail(error, reply->errorString());

    AccHttpAnswer answer;
    answer.statusCode = status.toInt();
    if (reply->hasRawHeader("Content-Type"))
        answer.contentType = reply->rawHeader("Content-Type");
    answer.body = reply->readAll();
    co_return answer;
}

AccJsonObject AccApiClient::decode(const AccHttpAnswer &answer)
{
    return objectOf(answer, readBody(answer, charsetOf(answer)));
}

AccJsonObject AccApiClient::handleResponse(const AccHttpAnswer &answer)
{
    AccJsonObject decoded = decode(answer);
    if (answer.statusCode >= 400)
        throw AccApiException(answer.statusCode, std::move(decoded));
    return decoded;
}

QCoro::Task<AccJsonObject> AccApiClient::readResponse(AccHttpAnswer answer, Kind kind)
{
    if (answer.body.size() < largeBodySize)
        co_return handleResponse(answer);
    // Only the bytes go to the worker; the labels of a failure's text and
    // the session stay on this thread.
    const Charset charset = charsetOf(answer);
    const QPointer<AccRequestScope> scope = AccRequestScope::current();
    const bool inScope = !scope.isNull();
    auto promise = std::make_shared<QPromise<BodyReadOrFailure>>();
    QFuture<BodyReadOrFailure> reading = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, answer, charset] {
        try {
            promise->addResult(BodyReadOrFailure{readBody(answer, charset), nullptr});
        } catch (...) {
            promise->addResult(BodyReadOrFailure{{}, std::current_exception()});
        }
        promise->finish();
    });
    BodyReadOrFailure outcome;
    {
        const InFlight counted(m_reading);
        outcome = co_await FutureFinished<BodyReadOrFailure>(std::move(reading), scope);
    }
    // A page closed meanwhile has no use for its answer, as if the read had
    // been aborted with it.
    if (kind == Kind::read && inScope && scope.isNull())
        throw AccNetworkException(QNetworkReply::OperationCanceledError, QStringLiteral("Operation canceled"));
    if (outcome.failure)
        std::rethrow_exception(outcome.failure);
    AccJsonObject decoded = objectOf(answer, std::move(outcome.read));
    if (answer.statusCode >= 400)
        throw AccApiException(answer.statusCode, std::move(decoded));
    co_return decoded;
}

QString AccApiClient::unexpectedAnswerMessage(int statusCode, const AccJsonObject &body)
{
    const auto message = body.find("message");
    if (message != body.end() && message->second.is_string()
        && !QString::fromStdString(message->second.get<std::string>()).trimmed().isEmpty()) {
        AccJsonObject only;
        only["message"] = message->second;
        return AccApiException(statusCode, std::move(only)).message();
    }
    return AccFailureWords::text(AccFailureWords::Word::unexpectedAnswer, statusCode);
}
