#pragma once

#include "acc_bench.h"

#include <QString>

// The figures measured on the real program from outside, each against the
// bare Qt window of the same size in a process of its own, and the start-up
// and the memory at sign-in also against the same login card built from Qt
// alone (its first paint, its card ready, its memory then):
// - start-up: launch to the window's first paint, and to the login card
//   drawn and ready for typing (ACC_BENCH_STARTUP);
// - memory: VmRSS and VmHWM after signing in as demo against acc-standin
//   running as a process of its own, and after visiting the first ten pages
//   of the shell's navigation (ACC_BENCH_SIGNIN).
// The programs take turns, each round starting with the next one.
struct AccBenchPrograms
{
    QString program;    // korvane-accounting-bench: the program with the bench's hooks
    QString bareWindow; // acc-bench-window
    QString cardWindow; // acc-bench-card
    QString standin;    // acc-standin
};

QList<AccBenchRow> accBenchStartup(const AccBenchPrograms &programs, const AccBenchOptions &options);
QList<AccBenchRow> accBenchMemory(const AccBenchPrograms &programs, const AccBenchOptions &options);
