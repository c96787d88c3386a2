#pragma once

#include "data/repositories/acc_repositories.h"
#include "l10n/acc_locale_controller.h"
#include "support/acc_service_bench.h"
#include "support/acc_standin.h"
#include "support/acc_test_runner.h"
#include "theme/acc_theme.h"
#include "utils/acc_clock.h"
#include "widgets/acc_confirm.h"
#include "widgets/acc_dialog_shell.h"
#include "widgets/acc_program_look.h"

#include <QApplication>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

// The steps every document form test takes around its cases: the stand-in
// service with the demo data and the repositories over it, made once per test
// case, and the clean slate each case starts from and leaves.
//
//     void initTestCase() { accStartFormBench(m_bench, m_repositories); }
//     void init() { accBeginFormTest(*m_bench, QDateTime(QDate(2025, 3, 5), QTime(14, 20))); }
//     void cleanup() { QVERIFY(accCloseFormDialogs(m_page.get())); ...; m_page.reset(); accEndFormTest(); }
//     void cleanupTestCase() { accStopFormBench(m_bench, m_repositories); }

inline void accStartFormBench(std::unique_ptr<AccServiceBench> &bench, std::optional<AccRepositories> &repositories)
{
    accApplyProgramLook(qApp);
    bench = std::make_unique<AccServiceBench>(AccServiceBenchOptions{.demo = true});
    repositories.emplace(AccRepositories::load(bench->api()));
}

inline void accStopFormBench(std::unique_ptr<AccServiceBench> &bench, std::optional<AccRepositories> &repositories)
{
    repositories.reset();
    bench.reset();
}

// English, the clock fixed at `now`, no scripted answers left from another case.
inline void accBeginFormTest(AccServiceBench &bench, const QDateTime &now)
{
    AccLocaleController::instance()->setLocale(AccLocale::en);
    AccClock::set([now] { return now; });
    bench.standin().clearScripts();
}

// Drops the scripted answers to questions and closes every dialog `page`
// left open; false when one is still open after the wait.
[[nodiscard]] inline bool accCloseFormDialogs(QWidget *page)
{
    AccQuestionSeam::setAnswerer({});
    const QPointer<QWidget> guard(page);
    if (guard) {
        for (AccDialogShell *dialog : guard->findChildren<AccDialogShell *>())
            dialog->reject();
    }
    return accWaitUntil([guard] { return !guard || guard->findChildren<AccDialogShell *>().isEmpty(); });
}

// After the page is gone: its deferred deletes run, the real clock and English again.
inline void accEndFormTest()
{
    QCoreApplication::processEvents();
    AccClock::set({});
    AccLocaleController::instance()->setLocale(AccLocale::en);
}

// The requests that write (every verb but GET), in the order they came.
inline QList<AccRecordedRequest> accWriteRequests(const AccStandin &standin)
{
    QList<AccRecordedRequest> found;
    for (const AccRecordedRequest &request : standin.requests()) {
        if (request.verb != "GET")
            found << request;
    }
    return found;
}
