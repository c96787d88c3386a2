#pragma once

#include "core/acc_transport_exception.h"
#include "printing/preview/acc_print_bridge.h"
#include "printing/preview/acc_share_bridge.h"

#include <QByteArray>
#include <QCoroTimer>
#include <QList>
#include <QString>
#include <QTimer>

#include <chrono>

#include <optional>

// Stand-ins for the system print dialog and the save-a-copy dialog, installed
// while they live, so that no real dialog opens in a test. Each records what
// it was asked. A "dialog" answers at once unless the bridge holds it: then
// it stays open until release(). An accepted print builds the document as
// the system bridge does; failNext() makes the next answer throw.
//
//   AccFakePrintBridge printer;
//   printer.hold();
//   sidebar->printButton()->click();        // the dialog stays open
//   QCOMPARE(printer.openDialogs(), 1);
//   printer.release();
class AccFakeBridgeGate
{
public:
    AccFakeBridgeGate() { m_held.setSingleShot(true); }

    void hold() { m_holding = true; }
    // Answers every dialog held open (at the next turn of the event loop),
    // and holds no more.
    void release()
    {
        m_holding = false;
        if (m_held.isActive())
            m_held.start(0);
    }
    void failNext(const QString &text) { m_failure = text; }
    int openDialogs() const { return m_open; }

protected:
    // The dialog's time on screen; throws the failure asked for.
    QCoro::Task<> dialog()
    {
        ++m_open;
        if (m_holding) {
            // Held dialogs wait for the timer that release() lets go off.
            if (!m_held.isActive())
                m_held.start(std::chrono::hours(1));
            co_await m_held;
        }
        --m_open;
        if (m_failure) {
            const QString text = *m_failure;
            m_failure.reset();
            throw AccFileException(text);
        }
    }

private:
    bool m_holding = false;
    int m_open = 0;
    std::optional<QString> m_failure;
    QTimer m_held;
};

class AccFakePrintBridge : public AccFakeBridgeGate, public AccPrintBridge
{
public:
    AccFakePrintBridge() { AccPrintBridge::setCurrent(this); }
    ~AccFakePrintBridge() override { AccPrintBridge::setCurrent(nullptr); }

    // Whether the user prints (true, the default) or cancels.
    void setAccepting(bool accepting) { m_accepting = accepting; }
    const QList<AccPrintJob> &jobs() const { return m_jobs; }
    // The documents printed, in order.
    const QList<QByteArray> &printed() const { return m_printed; }

    QCoro::Task<> print(QWidget *, AccPrintJob job) override
    {
        m_jobs << job;
        co_await dialog();
        if (!m_accepting)
            co_return;
        const QByteArray pdf = co_await job.build(job.pageLayout);
        m_printed << pdf;
    }

private:
    bool m_accepting = true;
    QList<AccPrintJob> m_jobs;
    QList<QByteArray> m_printed;
};

class AccFakeShareBridge : public AccFakeBridgeGate, public AccShareBridge
{
public:
    struct Shared
    {
        QString fileName;
        QByteArray pdf;
    };

    AccFakeShareBridge() { AccShareBridge::setCurrent(this); }
    ~AccFakeShareBridge() override { AccShareBridge::setCurrent(nullptr); }

    // Every share asked for, whatever became of it.
    const QList<Shared> &shares() const { return m_shares; }

    QCoro::Task<> share(QWidget *, QByteArray pdf, QString fileName) override
    {
        m_shares << Shared{fileName, pdf};
        co_await dialog();
    }

private:
    QList<Shared> m_shares;
};
