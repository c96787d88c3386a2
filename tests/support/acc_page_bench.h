#pragma once

#include "support/acc_service_bench.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

// The set-up of a page test: the service bench with the demo data, signed in,
// and a shown window that hosts the page under test.
//
//     AccPageBench bench;
//     auto *page = bench.host(new UnitsPage(bench.api()));
//     QVERIFY(bench.settle());
class AccPageBench
{
public:
    explicit AccPageBench(AccServiceBenchOptions options = {.demo = true}, QSize window = {1280, 800});
    ~AccPageBench();

    AccServiceBench &service() { return m_service; }
    AccStandin &standin() { return m_service.standin(); }
    AccApi &api() { return m_service.api(); }
    QWidget *window() const { return m_window.get(); }

    // Puts `page` into the window (which owns it), shows it and returns it.
    template <typename Page>
    Page *host(Page *page)
    {
        place(page);
        return page;
    }
    // Waits until no request is in flight (see AccServiceBench::settle).
    [[nodiscard]] bool settle(int timeoutMs = 20000) { return m_service.settle(timeoutMs); }
    // Waits until the service is idle (see AccServiceBench::idle).
    [[nodiscard]] bool idle(int timeoutMs = 20000) { return m_service.idle(timeoutMs); }

private:
    void place(QWidget *page);

    AccServiceBench m_service;
    std::unique_ptr<QWidget> m_window;
};

// How the lifetime test drives one page: every list page adds its case to
// tst_acc_page_lifetime (destroyed while loading, answers out of order, an
// error then retry).
struct AccPageCase
{
    // The GET the page loads (its path, without the query).
    QByteArray path;
    // A valid answer to it without rows.
    QByteArray emptyAnswer;
    // Builds the page (its first load starts).
    std::function<QWidget *(AccPageBench &bench)> make;
    // Loads again, as the refresh or retry button does.
    std::function<void(QWidget *page)> reload;
    std::function<int(QWidget *page)> rowCount;
    std::function<bool(QWidget *page)> showsError;
};
