#pragma once

#include <QByteArray>
#include <QIODevice>

#include <memory>

// The body of a write, readable once only. The network stack sends a request
// again when its connection closes before any answer (it takes that for a
// stale kept-alive connection), but only when it can rewind the body: this
// one cannot be rewound, so a request that carries it goes out once at most
// and fails instead of being repeated (QNetworkReply::ContentReSendError).
//
// Sequential, of a known size: the request must carry that size as its
// Content-Length and the DoNotBufferUploadDataAttribute, or the stack copies
// the body into a buffer of its own that it can rewind.
//
// The bytes are `head`, then those `middle` gives (a file streamed from
// disk), then `tail`.
class AccOneShotBody : public QIODevice
{
    Q_OBJECT

public:
    explicit AccOneShotBody(QByteArray data, QObject *parent = nullptr);
    // `middle` is open for reading and holds `middleSize` bytes from where it stands.
    AccOneShotBody(QByteArray head, std::unique_ptr<QIODevice> middle, qint64 middleSize, QByteArray tail,
                   QObject *parent = nullptr);
    ~AccOneShotBody() override;

    bool isSequential() const override { return true; }
    qint64 size() const override { return m_size; }
    qint64 bytesAvailable() const override;
    bool atEnd() const override;
    // Never: what was read has gone.
    bool reset() override { return false; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 maxSize) override;

private:
    QByteArray m_head;
    std::unique_ptr<QIODevice> m_middle;
    QByteArray m_tail;
    qint64 m_size = 0;
    qint64 m_read = 0;
};
