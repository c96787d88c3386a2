#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// One row of the bench's table: a figure and its baseline, each the median
// of the samples taken in this run, and the goal the figure is held to.
struct AccBenchRow
{
    QString name;
    QString unit; // "ms" or "MB"
    QList<double> figure;
    QList<double> baseline;
    std::optional<double> goal = std::nullopt; // at most this much; none: printed with its ratio only
    std::optional<double> ratioGoal = std::nullopt; // the ratio at most this much
};

// What every figure is run with.
struct AccBenchOptions
{
    int iterations = 15;
    // Each pair once, with no warm-up round.
    bool smoke = false;
};

double accBenchMedian(QList<double> samples);

// Runs each of `runs` `iterations` times, after one untimed round of all of
// them (none when smoking). Round i starts with run i (modulo their number)
// and goes on in turn, so that each takes each place in a round equally
// often. Each call records its own samples.
void accBenchRotate(const AccBenchOptions &options, const QList<std::function<void(bool timed)>> &runs);

// accBenchRotate of two: `figure` and `baseline`, alternating which of the
// two goes first.
void accBenchAlternate(const AccBenchOptions &options, const std::function<void(bool timed)> &figure,
                       const std::function<void(bool timed)> &baseline);

// Milliseconds `work` took.
inline double accBenchMs(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

// The table: each row's two medians, their ratio, the goal and whether the
// figure meets it.
QString accBenchTable(const QList<AccBenchRow> &rows, const AccBenchOptions &options);
