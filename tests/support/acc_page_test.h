#pragma once

#include "l10n/acc_locale_controller.h"
#include "support/acc_page_bench.h"
#include "support/acc_standin.h"
#include "utils/acc_clock.h"
#include "widgets/acc_snack_bar.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>

// What page tests read and set around an AccPageBench (header only: the
// bench's library has no screens).

// The text of the snack bar over the bench's window; empty without one.
inline QString accSnackText(const AccPageBench &bench)
{
    AccSnackBar *bar = AccSnackBar::current(bench.window());
    return bar ? bar->text() : QString();
}

// The requests the stand-in received, each as "VERB target".
inline QStringList accRequestLines(AccPageBench &bench)
{
    QStringList lines;
    for (const AccRecordedRequest &request : bench.standin().requests())
        lines << QString::fromLatin1(request.verb + ' ' + request.target);
    return lines;
}

// The start of a page test held at one moment: English, the clock at `now`,
// then a new bench.
inline std::unique_ptr<AccPageBench> accStartPageTest(const QDateTime &now)
{
    AccLocaleController::instance()->setLocale(AccLocale::en);
    AccClock::set([now] { return now; });
    return std::make_unique<AccPageBench>();
}

// Its end: the bench goes first, then the clock and the language come back.
inline void accEndPageTest(std::unique_ptr<AccPageBench> &bench)
{
    bench.reset();
    AccClock::set({});
    AccLocaleController::instance()->setLocale(AccLocale::en);
}
