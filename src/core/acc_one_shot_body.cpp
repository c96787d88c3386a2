/*
 * Serves three runs of bytes as one forward-only stream, with a single count of bytes read telling
 * which run the next byte comes from.
 */
#include "core/acc_one_shot_body.h"

#include <algorithm>
#include <cstring>
#include <utility>

AccOneShotBody::AccOneShotBody(QByteArray data, QObject *parent)
    : AccOneShotBody(std::move(data), nullptr, 0, QByteArray(), parent)
{
}

// A null middle counts as 0 bytes, whatever middleSize says.
AccOneShotBody::AccOneShotBody(QByteArray head, std::unique_ptr<QIODevice> middle, qint64 middleSize, QByteArray tail,
                               QObject *parent)
    : QIODevice(parent),
      m_head(std::move(head)),
      m_middle(std::move(middle)),
      m_tail(std::move(tail)),
      m_size(m_head.size() + (m_middle ? middleSize : 0) + m_tail.size())
{
    // Unbuffered, so that QIODevice reads nothing ahead and m_read counts only what the reader was
    // handed.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

AccOneShotBody::~AccOneShotBody() = default;

qint64 AccOneShotBody::bytesAvailable() const
{
    return m_size - m_read;
}

bool AccOneShotBody::atEnd() const
{
    return m_read >= m_size;
}

qint64 AccOneShotBody::readData(char *data, qint64 maxSize)
{
    if (m_read >= m_size)
        return -1;
    qint64 done = 0;
    // With a head of 10 bytes, a middle of 100 and a tail of 5, m_size is 115 and middleEnd 110,
    // so the tail covers offsets 110 to 114.
    const qint64 middleEnd = m_size - m_tail.size();
    while (done < maxSize && m_read < m_size) {
        qint64 got = 0;
        if (m_read < m_head.size()) {
            got = std::min(maxSize - done, m_head.size() - m_read);
            std::memcpy(data + done, m_head.constData() + m_read, size_t(got));
        } else if (m_read < middleEnd) {
            // Capped at middleEnd, so a file that has grown meanwhile cannot push the body past
            // its announced size.
            got = m_middle->read(data + done, std::min(maxSize - done, middleEnd - m_read));
            if (got <= 0) {
                // The file ended early or cannot be read: the body cannot be whole.
                setErrorString(m_middle->errorString());
                // Bytes already copied are delivered first; the next call asks the middle again
                // and returns -1 if it still gives nothing.
                return done > 0 ? done : -1;
            }
        } else {
            const qint64 at = m_read - middleEnd;
            got = std::min(maxSize - done, m_tail.size() - at);
            std::memcpy(data + done, m_tail.constData() + at, size_t(got));
        }
        done += got;
        m_read += got;
    }
    return done;
}

qint64 AccOneShotBody::writeData(const char *, qint64)
{
    return -1;
}
