#include "acc_standin.h"

#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <memory>

QByteArray AccRecordedRequest::header(QByteArrayView name) const
{
    for (const auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    return {};
}

bool AccRecordedRequest::hasHeader(QByteArrayView name) const
{
    for (const auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

AccJson AccRecordedRequest::json() const
{
    return accJsonParse(std::string_view(body.constData(), size_t(body.size())));
}

std::optional<QString> AccRecordedRequest::queryValue(QStringView name) const
{
    for (const QByteArray &pair : query.split('&')) {
        const qsizetype equals = pair.indexOf('=');
        // "+" becomes a blank before the percent-decoding, so that an encoded plus survives:
        // "1%2B2+3" reads as "1+2 3". The other order would turn both into blanks.
        const QByteArray key = QByteArray::fromPercentEncoding(QByteArray(pair.left(equals)).replace('+', ' '));
        if (QString::fromUtf8(key) != name)
            continue;
        const QByteArray value = equals < 0 ? QByteArray() : QByteArray(pair.mid(equals + 1)).replace('+', ' ');
        return QString::fromUtf8(QByteArray::fromPercentEncoding(value));
    }
    return std::nullopt;
}

AccStandinReply AccStandinReply::json(int status, const AccJson &value, int delayMs)
{
    AccStandinReply r;
    r.status = status;
    r.body = QByteArray::fromStdString(value.dump());
    r.delayMs = delayMs;
    return r;
}

AccStandinReply AccStandinReply::message(int status, const QString &message)
{
    return json(status, AccJson{{"message", message.toStdString()}});
}

AccStandinReply AccStandinReply::heldBack() const
{
    AccStandinReply reply = *this;
    reply.held = true;
    return reply;
}

AccStandinReply AccStandinReply::droppedConnection()
{
    AccStandinReply reply;
    reply.dropped = true;
    return reply;
}

// A row that brings an integer id pushes the counter past it: after id 7 in an empty collection
// the next row gets 8, while a lower id leaves the counter alone. Anything that is not an object
// is replaced by an empty one, so that an id can be set on it. Duplicate ids are not refused;
// find() and remove() act on the first match. The returned reference points into the vector, so a
// later insert or removal can invalidate it.
AccJson &AccStandinCollection::insert(AccJson row)
{
    if (!row.is_object())
        row = AccJson::object();
    const AccJson *id = accJsonFind(row, "id");
    if (id && id->is_number_integer()) {
        m_nextId = std::max<qint64>(m_nextId, id->get<qint64>() + 1);
    } else {
        row["id"] = m_nextId++;
    }
    m_rows.push_back(std::move(row));
    return m_rows.back();
}

// Rows without an integer id are passed over. The pointer is good only until rows are next added
// or removed.
AccJson *AccStandinCollection::find(qint64 id)
{
    for (auto &row : m_rows) {
        const AccJson *v = accJsonFind(row, "id");
        if (v && v->is_number_integer() && v->get<qint64>() == id)
            return &row;
    }
    return nullptr;
}

bool AccStandinCollection::remove(qint64 id)
{
    for (auto it = m_rows.begin(); it != m_rows.end(); ++it) {
        const AccJson *v = accJsonFind(*it, "id");
        if (v && v->is_number_integer() && v->get<qint64>() == id) {
            m_rows.erase(it);
            return true;
        }
    }
    return false;
}

// A page number or page size below 1 counts as 1. The filter runs before the paging, so the totals
// and page borders refer to the kept rows; pointers are collected so that only the rows of the
// page are copied.
AccJson AccStandinCollection::page(int page, int perPage, const std::function<bool(const AccJson &row)> &keep) const
{
    page = std::max(1, page);
    perPage = std::max(1, perPage);
    std::vector<const AccJson *> kept;
    for (const AccJson &row : m_rows) {
        if (!keep || keep(row))
            kept.push_back(&row);
    }
    const qint64 total = qint64(kept.size());
    // Division rounded up: 21 rows at 10 a page give (21 + 9) / 10 = 3. An empty collection still
    // reports one page.
    const qint64 lastPage = std::max<qint64>(1, (total + perPage - 1) / perPage);
    AccJson data = AccJson::array();
    // Page 3 of 21 rows at 10 a page runs from index 20 and stops at 21, giving one row; a page
    // past the end gives an empty array. The 64-bit product keeps a huge page number from
    // overflowing int.
    for (qint64 i = qint64(page - 1) * perPage; i < total && i < qint64(page) * perPage; ++i)
        data.push_back(*kept[size_t(i)]);
    return AccJson{{"data", data},
                   {"meta", {{"total", total}, {"page", page}, {"per_page", perPage}, {"last_page", lastPage}}}};
}

AccStandin::AccStandin(QObject *parent) : QAbstractHttpServer(parent) {}

AccStandin::~AccStandin() = default;

quint16 AccStandin::start(quint16 port)
{
    m_port = listen(QHostAddress::LocalHost, port);
    return m_port;
}

void AccStandin::stop()
{
    // Only the listening ends. m_port keeps its value, so baseUrl() goes on naming the address
    // that has stopped accepting connections.
    for (QTcpServer *server : servers())
        server->close();
}

QString AccStandin::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

void AccStandin::script(const QByteArray &verb, const QByteArray &target, const AccStandinReply &reply)
{
    // Scripting the same verb and target again replaces the earlier reply. The verb is upper-cased
    // to match the recorded ones; the target is compared byte for byte.
    m_scripts[{verb.toUpper(), target}] = reply;
}

void AccStandin::script(const QByteArray &verb, const QByteArray &target, int status, const QByteArray &body,
                        const QByteArray &contentType, int delayMs)
{
    AccStandinReply r;
    r.status = status;
    r.body = body;
    r.contentType = contentType;
    r.delayMs = delayMs;
    script(verb, target, r);
}

void AccStandin::scriptJson(const QByteArray &verb, const QByteArray &target, const AccJson &value, int status)
{
    script(verb, target, AccStandinReply::json(status, value));
}

void AccStandin::clearScripts()
{
    m_scripts.clear();
}

void AccStandin::route(const QByteArray &verb, const QByteArray &pattern, AccStandinHandler handler)
{
    // answer() splits request paths the same way, so the segment counts agree: "/a/{id}" gives an
    // empty segment, "a" and "{id}".
    m_routes.push_back({verb.toUpper(), pattern.split('/'), std::move(handler)});
}

static QByteArray verbName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get: return "GET";
    case QHttpServerRequest::Method::Put: return "PUT";
    case QHttpServerRequest::Method::Delete: return "DELETE";
    case QHttpServerRequest::Method::Post: return "POST";
    case QHttpServerRequest::Method::Head: return "HEAD";
    case QHttpServerRequest::Method::Options: return "OPTIONS";
    case QHttpServerRequest::Method::Patch: return "PATCH";
    default: return "UNKNOWN";
    }
}

int AccStandin::requestsTo(QByteArrayView path) const
{
    return int(std::count_if(m_requests.cbegin(), m_requests.cend(),
                             [path](const AccRecordedRequest &request) { return request.path == path; }));
}

QList<quint16> AccStandin::peerPorts() const
{
    QList<quint16> ports;
    for (const AccRecordedRequest &request : m_requests)
        ports.append(request.peerPort);
    return ports;
}

static bool isPlaceholder(const QByteArray &segment)
{
    return segment.startsWith('{') && segment.endsWith('}');
}

// Both routes must have the same number of segments, which answer() ensures by comparing only
// routes that match the same path. Two patterns with placeholders in the same places give false,
// so the route added first stays the best.
bool AccStandin::moreSpecific(const Route &candidate, const Route &best)
{
    for (qsizetype i = 0; i < candidate.segments.size(); ++i) {
        const bool literal = !isPlaceholder(candidate.segments[i]);
        if (literal != !isPlaceholder(best.segments[i]))
            return literal;
    }
    return false;
}

AccStandinReply AccStandin::answer(const AccRecordedRequest &request)
{
    if (auto it = m_scripts.find({request.verb, request.target}); it != m_scripts.end())
        return it->second;
    if (auto it = m_scripts.find({request.verb, request.path}); it != m_scripts.end())
        return it->second;

    const QList<QByteArray> segments = request.path.split('/');
    const Route *best = nullptr;
    QStringList bestArgs;
    for (const Route &route : m_routes) {
        if (route.verb != request.verb || route.segments.size() != segments.size())
            continue;
        QStringList args;
        bool match = true;
        // Literal segments are compared in their encoded form, and only placeholder values are
        // decoded. An encoded slash therefore does not split a segment: "a%2Fb" matches one
        // placeholder and reaches the handler as "a/b".
        for (qsizetype i = 0; i < segments.size() && match; ++i) {
            const QByteArray &want = route.segments[i];
            if (isPlaceholder(want))
                args << QUrl::fromPercentEncoding(segments[i]);
            else
                match = want == segments[i];
        }
        if (match && (!best || moreSpecific(route, *best))) {
            best = &route;
            bestArgs = args;
        }
    }
    if (best)
        return best->handler(request, bestArgs);
    return AccStandinReply::message(404, QStringLiteral("Not found"));
}

// The pointer turns null once the socket is deleted; the state check covers a socket that is
// closed or closing but not yet freed.
static bool isOpen(const QPointer<QTcpSocket> &connection)
{
    return connection && connection->state() == QAbstractSocket::ConnectedState;
}

int AccStandin::releaseHeld()
{
    // The list is emptied before anything is sent, so an answer that becomes held meanwhile lands
    // in the new list and not in the one being walked. Answers whose connection has gone are
    // discarded here and not counted.
    std::vector<Held> held;
    held.swap(m_held);
    int sent = 0;
    for (const Held &answer : held) {
        if (isOpen(answer.connection)) {
            answer.send();
            ++sent;
        }
    }
    return sent;
}

int AccStandin::heldOpen() const
{
    return int(std::count_if(m_held.cbegin(), m_held.cend(), [](const Held &answer) { return isOpen(answer.connection); }));
}

// Returns true even when the connection is closed without an answer, since true tells the base
// class that the request has been dealt with.
bool AccStandin::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    AccRecordedRequest rec;
    rec.verb = verbName(request.method());
    const QUrl url = request.url();
    rec.path = url.path(QUrl::FullyEncoded).toLatin1();
    rec.query = url.query(QUrl::FullyEncoded).toLatin1();
    // A bare question mark is kept: "/x?" has an empty query, but hasQuery() tells it from "/x".
    rec.target = rec.query.isEmpty() && !url.hasQuery() ? rec.path : rec.path + '?' + rec.query;
    rec.headers = request.headers();
    rec.body = request.body();
    rec.peerPort = socket->peerPort();
    const QByteArray contentType = rec.header("content-type");
    if (contentType.toLower().startsWith("multipart/form-data"))
        rec.parts = accParseMultipart(contentType, rec.body);
    m_requests.append(rec);
    Q_EMIT requestRecorded(rec);

    // Taken before the route runs: the request that asks to lose the next
    // answer, or to drop the next write, is answered itself.
    const bool write = rec.verb != "GET";
    // With both flags set, the drop takes this write and the loss stays armed for the write after
    // it.
    const bool drop = m_dropNextWrite && write;
    const bool lose = m_loseNextWrite && write && !drop;
    if (drop)
        m_dropNextWrite = false;
    if (lose)
        m_loseNextWrite = false;
    AccStandinReply reply = drop ? AccStandinReply::droppedConnection() : answer(rec);
    reply.dropped = reply.dropped || lose;
    if (reply.dropped) {
        socket->disconnectFromHost();
        return true;
    }
    // A responder can be moved but not copied, while the std::function that stores a held answer
    // needs a copyable callable; sharing the responder makes the lambda copyable.
    auto responder = std::make_shared<QHttpServerResponder>(makeResponder(request, socket));
    // A client that gave up (an aborted or timed-out request) has closed the
    // connection, and the server frees its socket: nothing to write to then.
    const QPointer<QTcpSocket> connection(socket);
    auto send = [responder, reply, connection]() {
        if (!isOpen(connection))
            return;
        responder->writeStatusLine(QHttpServerResponder::StatusCode(reply.status));
        if (!reply.contentType.isEmpty())
            responder->writeHeader("Content-Type", reply.contentType);
        for (const auto &h : reply.extraHeaders)
            responder->writeHeader(h.first, h.second);
        // The length in bytes tells a client where the body ends on a connection that stays open.
        responder->writeHeader("Content-Length", QByteArray::number(reply.body.size()));
        responder->writeBody(reply.body);
    };
    if (reply.held)
        m_held.push_back({connection, send});
    else if (reply.delayMs > 0)
        QTimer::singleShot(reply.delayMs, this, send);
    else
        send();
    return true;
}

void AccStandin::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
}

// The key must be given in lower case, because each piece is lowered before the comparison; the
// value keeps its case. Including "=" in the match keeps a longer name that begins with the key
// from being taken for it. An absent parameter gives an empty array.
static QByteArray headerParam(const QByteArray &header, const QByteArray &key)
{
    // key="value" or key=value inside a header such as Content-Disposition.
    for (QByteArray piece : header.split(';')) {
        piece = piece.trimmed();
        if (!piece.toLower().startsWith(key + '='))
            continue;
        QByteArray value = piece.mid(key.size() + 1).trimmed();
        // The size check keeps a single quote mark from counting as both the opening and the
        // closing one.
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2).replace("\\\"", "\"");
        return value;
    }
    return {};
}

// Walks from one delimiter to the next. Without a boundary there are no parts, and a body that is
// cut off yields just the parts that were completed by a following delimiter.
QList<AccRecordedPart> accParseMultipart(const QByteArray &contentType, const QByteArray &body)
{
    QList<AccRecordedPart> parts;
    const QByteArray boundary = headerParam(contentType, "boundary");
    if (boundary.isEmpty())
        return parts;
    const QByteArray delimiter = "--" + boundary;
    qsizetype pos = body.indexOf(delimiter);
    while (pos >= 0) {
        pos += delimiter.size();
        if (body.mid(pos, 2) == "--")
            break; // closing delimiter
        if (body.mid(pos, 2) == "\r\n")
            pos += 2;
        const qsizetype headerEnd = body.indexOf("\r\n\r\n", pos);
        if (headerEnd < 0)
            break;
        // The line break before a delimiter belongs to the delimiter, so data that ends in a line
        // break of its own keeps it. For an empty part the match is right at headerEnd + 4, and
        // the data has length 0.
        const qsizetype next = body.indexOf("\r\n" + delimiter, headerEnd + 4);
        if (next < 0)
            break;
        AccRecordedPart part;
        // Splitting at the line feed leaves a carriage return at the end of each line, which
        // trimmed() takes off.
        for (const QByteArray &line : body.mid(pos, headerEnd - pos).split('\n')) {
            const QByteArray l = line.trimmed();
            const qsizetype colon = l.indexOf(':');
            if (colon < 0)
                continue;
            const QByteArray name = l.left(colon).trimmed().toLower();
            const QByteArray value = l.mid(colon + 1).trimmed();
            if (name == "content-disposition") {
                part.name = headerParam(value, "name");
                part.fileName = headerParam(value, "filename");
            } else if (name == "content-type") {
                part.contentType = value;
            }
        }
        part.data = body.mid(headerEnd + 4, next - headerEnd - 4);
        parts.append(part);
        // Steps over the line break only, so the search below finds this same delimiter, now as
        // the start of the next part.
        pos = next + 2;
        pos = body.indexOf(delimiter, pos);
    }
    return parts;
}
