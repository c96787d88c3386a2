#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QObject>
#include <QString>

#include <chrono>
#include <cstdio>
#include <functional>
#include <utility>

// What a process measured by tools/bench tells the bench, one line each on
// its standard output: "acc-bench <key> <value>". Header only, so that the
// bench's baselines (a bare window, the login card built from Qt alone)
// report the same way without linking the program's libraries.

// Now on the system's monotonic clock, in nanoseconds: the bench compares it
// with the moment it launched the process (same clock, so across processes).
inline qint64 accBenchNowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

inline void accBenchReport(const char *key, qint64 value)
{
    std::printf("acc-bench %s %lld\n", key, static_cast<long long>(value));
    std::fflush(stdout);
}

// Reports this process's resident memory (VmRSS) and its peak (VmHWM), in
// kB as the kernel counts them, as "<prefix>-rss-kb" and "<prefix>-hwm-kb".
inline void accBenchReportMemory(const char *prefix)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return;
    for (const QByteArray &line : status.readAll().split('\n')) {
        for (const char *field : {"VmRSS:", "VmHWM:"}) {
            if (!line.startsWith(field))
                continue;
            const QByteArray key = QByteArray(prefix) + (field[2] == 'R' ? "-rss-kb" : "-hwm-kb");
            accBenchReport(key.constData(), line.mid(6).trimmed().split(' ').value(0).toLongLong());
        }
    }
}

// Watches the paints of an application (install it with
// qApp->installEventFilter): reports the first paint of `window` as
// "first-paint-ns", and runs `ready` on the next turn of the event loop after
// the first paint of an object `last` accepts (the window itself when none is
// given), once the frame is flushed and the event loop is free again.
class AccBenchPaintProbe : public QObject
{
public:
    AccBenchPaintProbe(QObject &window, std::function<bool(QObject *)> last, std::function<void()> ready,
                       QObject *parent = nullptr)
        : QObject(parent), m_window(window), m_last(std::move(last)), m_ready(std::move(ready))
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        if (!m_windowPainted && watched == &m_window) {
            m_windowPainted = true;
            accBenchReport("first-paint-ns", accBenchNowNs());
        }
        if (!m_lastPainted && (m_last ? m_last(watched) : watched == &m_window)) {
            m_lastPainted = true;
            QMetaObject::invokeMethod(this, m_ready, Qt::QueuedConnection);
        }
        return false;
    }

private:
    QObject &m_window;
    std::function<bool(QObject *)> m_last;
    std::function<void()> m_ready;
    bool m_windowPainted = false;
    bool m_lastPainted = false;
};
