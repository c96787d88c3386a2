/*
 * Runs measured closures in a shifting order and turns the samples they collect into a printed
 * table. The closures append to sample lists that the caller keeps; accBenchTable later takes the
 * medians of those lists and holds them against the goals. The same options should go to both
 * steps, because the verdicts and the sample count under the table come from the options and not
 * from the lists.
 */
#include "acc_bench.h"

#include <QStringList>

#include <algorithm>

// Takes its list by value because sorting reorders it; the caller's samples keep the order in
// which they were taken. No samples give 0, which accBenchTable treats as having no baseline.
double accBenchMedian(QList<double> samples)
{
    if (samples.isEmpty())
        return 0;
    std::sort(samples.begin(), samples.end());
    const qsizetype middle = samples.size() / 2;
    // Five samples give the one at index 2; four give the mean of those at indexes 1 and 2.
    return samples.size() % 2 == 1 ? samples[middle] : (samples[middle - 1] + samples[middle]) / 2;
}

void accBenchRotate(const AccBenchOptions &options, const QList<std::function<void(bool timed)>> &runs)
{
    if (!options.smoke) {
        for (const auto &run : runs)
            run(false);
    }
    const int iterations = options.smoke ? 1 : options.iterations;
    const qsizetype count = runs.size();
    for (int i = 0; i < iterations; ++i) {
        // With three runs, round 0 goes 0, 1, 2 and round 1 goes 1, 2, 0, so no run keeps the
        // place after the same pause or warm cache.
        for (qsizetype k = 0; k < count; ++k)
            runs[(i + k) % count](true);
    }
}

void accBenchAlternate(const AccBenchOptions &options, const std::function<void(bool timed)> &figure,
                       const std::function<void(bool timed)> &baseline)
{
    accBenchRotate(options, {figure, baseline});
}

namespace {

QString number(double value)
{
    // 3.456 prints as 3.46 and 16.667 as 16.7. The goals are compared with the unrounded values.
    return QString::number(value, 'f', value < 10 ? 2 : 1);
}

} // namespace

QString accBenchTable(const QList<AccBenchRow> &rows, const AccBenchOptions &options)
{
    const QStringList heading{QStringLiteral("figure"), QStringLiteral("median"), QStringLiteral("baseline"),
                              QStringLiteral("ratio"), QStringLiteral("goal"), QStringLiteral("")};
    QList<QStringList> cells{heading};
    for (const AccBenchRow &row : rows) {
        const double figure = accBenchMedian(row.figure);
        const double baseline = accBenchMedian(row.baseline);
        // A baseline of 0 has no ratio: the cell shows a dash and a ratio goal counts as missed.
        const bool hasRatio = baseline > 0;
        const double ratio = hasRatio ? figure / baseline : 0;
        QString goal = QStringLiteral("-");
        bool meets = true;
        if (row.goal) {
            goal = QStringLiteral("<= ") + number(*row.goal) + u' ' + row.unit;
            meets = figure <= *row.goal;
        }
        // With both goals set, the column shows only this one, but the verdict needs both to be
        // met.
        if (row.ratioGoal) {
            goal = QStringLiteral("<= ") + QString::number(*row.ratioGoal, 'f', 2) + u'x';
            meets = meets && hasRatio && ratio <= *row.ratioGoal;
        }
        QString verdict;
        if (row.goal || row.ratioGoal)
            verdict = options.smoke ? QStringLiteral("(smoke)") : meets ? QStringLiteral("meets") : QStringLiteral("MISSES");
        cells << QStringList{row.name,
                             number(figure) + u' ' + row.unit,
                             number(baseline) + u' ' + row.unit,
                             hasRatio ? QString::number(ratio, 'f', 2) + u'x' : QStringLiteral("-"),
                             goal,
                             verdict};
    }
    QList<qsizetype> widths(heading.size(), 0);
    for (const QStringList &line : cells)
        for (qsizetype c = 0; c < line.size(); ++c)
            widths[c] = std::max(widths[c], line[c].size());
    QString table;
    for (qsizetype r = 0; r < cells.size(); ++r) {
        QString line;
        for (qsizetype c = 0; c < cells[r].size(); ++c) {
            // Names left, figures right.
            const QString cell = c == 0 ? cells[r][c].leftJustified(widths[c]) : cells[r][c].rightJustified(widths[c]);
            line += (c == 0 ? QString() : QStringLiteral("  ")) + cell;
        }
        // Trimming drops the padding of an empty last cell, and the rule under the heading takes
        // the trimmed length.
        table += line.trimmed() + u'\n';
        if (r == 0)
            table += QString(line.trimmed().size(), u'-') + u'\n';
    }
    table += QStringLiteral("medians of %1 samples each; figure and baseline alternate; ratio = median / baseline\n")
                 .arg(options.smoke ? 1 : options.iterations);
    const bool sameCard = std::any_of(rows.cbegin(), rows.cend(), [](const AccBenchRow &row) {
        return row.name.endsWith(QLatin1String("(same card)"));
    });
    if (sameCard)
        table += QStringLiteral("start-up and memory baselines: a bare Qt window; \"(same card)\": the program's login "
                                "card built from Qt alone\n");
    return table;
}
