#pragma once

#include "core/acc_json.h"

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QTcpSocket;
#include <map>
#include <optional>
#include <string>
#include <vector>

// One part of a multipart/form-data body.
struct AccRecordedPart
{
    QByteArray name;
    QByteArray fileName;
    QByteArray contentType;
    QByteArray data;
};

// A request exactly as it reached the stand-in service.
struct AccRecordedRequest
{
    QByteArray verb;    // "GET", "POST", "PUT", "PATCH", "DELETE"
    QByteArray target;  // path with the raw query as sent: "/api/v1/x?a=1&b=c+d"
    QByteArray path;    // the path alone
    QByteArray query;   // the raw query without "?" (empty when none)
    QList<QPair<QByteArray, QByteArray>> headers; // as sent, in order
    QByteArray body;
    QList<AccRecordedPart> parts; // filled for multipart/form-data bodies
    quint16 peerPort = 0;         // the client's end of the connection it came on

    // Value of a header (name compared case-insensitively); empty when absent.
    QByteArray header(QByteArrayView name) const;
    bool hasHeader(QByteArrayView name) const;
    // The body parsed as JSON; a discarded value when it is not JSON.
    AccJson json() const;
    // The decoded value of the first query key `name` ("+" read as a blank);
    // none when the query has no such key.
    std::optional<QString> queryValue(QStringView name) const;
};

// What the stand-in answers. The body goes out byte for byte.
struct AccStandinReply
{
    int status = 200;
    QByteArray contentType = "application/json; charset=utf-8"; // empty: no Content-Type header
    QByteArray body;
    int delayMs = 0;
    // Held answers go out only when the test releases them (releaseHeld());
    // one that is never released is a service that accepts the request and
    // never answers.
    bool held = false;
    // No answer at all: the connection is closed once the request is in (a
    // service, or a proxy before it, that loses the answer).
    bool dropped = false;
    QList<QPair<QByteArray, QByteArray>> extraHeaders;

    static AccStandinReply json(int status, const AccJson &value, int delayMs = 0);
    static AccStandinReply message(int status, const QString &message); // {"message": ...}
    // This answer, held until released.
    AccStandinReply heldBack() const;
    // The connection closed without an answer.
    static AccStandinReply droppedConnection();
};

// A collection of rows with integer ids, for stateful routes.
class AccStandinCollection
{
public:
    // Adds a row, giving it the next id unless it carries one; returns the stored row.
    AccJson &insert(AccJson row);
    AccJson *find(qint64 id);
    bool remove(qint64 id);
    std::vector<AccJson> &rows() { return m_rows; }
    // {"data": [rows of the page], "meta": {"total", "page", "per_page", "last_page"}},
    // counting only the rows `keep` accepts (all rows without it).
    AccJson page(int page, int perPage, const std::function<bool(const AccJson &row)> &keep = {}) const;

private:
    std::vector<AccJson> m_rows;
    qint64 m_nextId = 1;
};

using AccStandinHandler =
    std::function<AccStandinReply(const AccRecordedRequest &request, const QStringList &args)>;

// An HTTP service on 127.0.0.1 for tests and for running the client locally.
// It records every request and answers, in this order of precedence:
//  1. a scripted answer for (verb, path with query exactly), then (verb, path);
//  2. a route whose pattern matches the path ("{id}" and "{name}" match one
//     segment each and are handed to the handler in order); where several
//     match, a literal segment wins over a placeholder at the first segment
//     where they differ, whatever the order they were added in (so
//     "purchases/export" is never taken for "purchases/{id}");
//  3. 404 {"message": "Not found"}.
// Answers go out once their delay has passed, or when released if held; an
// answer whose connection the client has closed in the meantime is dropped.
// After loseNextWriteAnswer(), the next POST, PUT, PATCH or DELETE is
// answered as usual (a route does its work) but the answer never leaves: the
// connection is closed instead. After dropNextWrite(), the next one is
// recorded and nothing more: no route runs, nothing is stored, and the
// connection is closed without an answer.
class AccStandin : public QAbstractHttpServer
{
    Q_OBJECT
public:
    explicit AccStandin(QObject *parent = nullptr);
    ~AccStandin() override;

    // Listens on 127.0.0.1 (port 0 picks a free one); returns the port or 0.
    quint16 start(quint16 port = 0);
    quint16 port() const { return m_port; }
    // Stops listening: from now on the service cannot be reached.
    void stop();
    QString baseUrl() const; // "http://127.0.0.1:<port>"

    void script(const QByteArray &verb, const QByteArray &target, const AccStandinReply &reply);
    void script(const QByteArray &verb, const QByteArray &target, int status, const QByteArray &body,
                const QByteArray &contentType = "application/json; charset=utf-8", int delayMs = 0);
    void scriptJson(const QByteArray &verb, const QByteArray &target, const AccJson &value, int status = 200);
    void clearScripts();

    void route(const QByteArray &verb, const QByteArray &pattern, AccStandinHandler handler);

    const QList<AccRecordedRequest> &requests() const { return m_requests; }
    int count() const { return int(m_requests.size()); }
    const AccRecordedRequest &last() const { return m_requests.constLast(); }
    void clearRequests() { m_requests.clear(); }
    // The requests received for `path` (the query left aside).
    int requestsTo(QByteArrayView path) const;
    // Requests that came on more than one connection have distinct peer ports.
    QList<quint16> peerPorts() const;

    // The next write is done and its answer lost (see above).
    void loseNextWriteAnswer() { m_loseNextWrite = true; }
    // The next write is dropped unstored, its answer lost (see above).
    void dropNextWrite() { m_dropNextWrite = true; }

    // Sends the held answers whose client is still there; returns how many went out.
    int releaseHeld();
    int heldCount() const { return int(m_held.size()); }
    // Held answers whose client has not closed the connection.
    int heldOpen() const;

    // In-memory data for stateful routes, by collection name.
    AccStandinCollection &collection(const std::string &name) { return m_collections[name]; }
    // Free-form state for routes (tokens, flags).
    AccJson &state() { return m_state; }

Q_SIGNALS:
    void requestRecorded(const AccRecordedRequest &request);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    struct Route
    {
        QByteArray verb;
        QList<QByteArray> segments;
        AccStandinHandler handler;
    };
    AccStandinReply answer(const AccRecordedRequest &request);
    static bool moreSpecific(const Route &candidate, const Route &best);

    quint16 m_port = 0;
    QList<AccRecordedRequest> m_requests;
    std::map<std::pair<QByteArray, QByteArray>, AccStandinReply> m_scripts;
    std::vector<Route> m_routes;
    struct Held
    {
        QPointer<QTcpSocket> connection;
        std::function<void()> send;
    };
    std::vector<Held> m_held;
    std::map<std::string, AccStandinCollection> m_collections;
    AccJson m_state = AccJson::object();
    bool m_loseNextWrite = false;
    bool m_dropNextWrite = false;
};

// Parses a multipart/form-data body with the boundary of its content type.
QList<AccRecordedPart> accParseMultipart(const QByteArray &contentType, const QByteArray &body);
