#pragma once

#include <QFile>
#include <QString>

#include <chrono>
#include <cstdio>

// What a process measured by tools/bench tells the bench, one line each on
// its standard output: "acc-bench <key> <value>". Header only, so that the
// bench's bare-window baseline reports the same way without linking the
// program's libraries.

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
