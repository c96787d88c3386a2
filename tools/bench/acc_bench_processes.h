#pragma once

#include "acc_bench.h"

#include <QString>

// The figures measured on the real program from outside, each against the
// bare Qt window of the same size in a process of its own:
// - start-up: launch to the window's first paint, and to the login card
//   drawn and ready for typing (ACC_BENCH_STARTUP);
// - memory: VmRSS and VmHWM after signing in as demo against acc-standin
//   running as a process of its own, and after visiting the first ten pages
//   of the shell's navigation (ACC_BENCH_SIGNIN).
struct AccBenchPrograms
{
    QString program;    // korvane-accounting-bench: the program with the bench's hooks
    QString bareWindow; // acc-bench-window
    QString standin;    // acc-standin
};

QList<AccBenchRow> accBenchStartup(const AccBenchPrograms &programs, const AccBenchOptions &options);
QList<AccBenchRow> accBenchMemory(const AccBenchPrograms &programs, const AccBenchOptions &options);
