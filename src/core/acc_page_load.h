#pragma once

#include "core/acc_async.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
// The load of a page that is not a list (a page of cards, a form's set-up):
// numbered like AccLoadTicket, with its busy flag and its failure's text, and
// `changed` called after every change of them, so that the page redraws. It
// is a member of the page that runs it (the callbacks run only while the page
// lives).
//
//     AccPageLoad m_load{[this] { redraw(); }};
//     m_load.run(this, [repos = m_repos] { return repos.cash().getExchangeRates(); },
//                [this](const ExchangeRatesEntity &rates) { showRates(rates); });
//     ... in redraw(): m_frame->setLoading(m_load.isLoading()); m_frame->setError(m_load.error());
class AccPageLoad
{
public:
    explicit AccPageLoad(std::function<void()> changed, bool loading = true)
        : m_changed(std::move(changed)), m_loading(loading)
    {
    }

    bool isLoading() const { return m_loading; }
    // The text of the latest load's failure; none while it runs or once it succeeded.
    const std::optional<QString> &error() const { return m_error; }

    // Starts a load (voiding the one in flight): `done` gets the answer of
    // the latest load only; a failure, also one that `done` throws, becomes
    // error().
    template <typename Start, typename Done>
    void run(QObject *owner, Start start, Done done)
    {
        const quint64 load = m_tickets.next();
        m_loading = true;
        m_error.reset();
        notify();
        const QPointer<QObject> guard(owner);
        accRun(
            owner, std::move(start),
            [this, load, guard, done = std::move(done)](auto &&...value) {
                if (!m_tickets.isCurrent(load))
                    return;
                m_loading = false;
                done(std::forward<decltype(value)>(value)...);
                if (guard)
                    notify();
            },
            [this, load](const QString &text) {
                if (!m_tickets.isCurrent(load))
                    return;
                m_loading = false;
                m_error = text;
                notify();
            });
    }

private:
    void notify()
    {
        if (m_changed)
            m_changed();
    }

    std::function<void()> m_changed;
    AccLoadTicket m_tickets;
    bool m_loading;
    std::optional<QString> m_error;
};
