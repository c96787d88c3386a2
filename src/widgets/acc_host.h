#pragma once

#include "widgets/acc_confirm.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <utility>


// What needs a window, for code that holds none: a form's state or an
// action asks its questions, tells its texts and opens its previews and
// dialogs through the host it was given. The page that shows it is the host
// (AccWidgetHost); a test scripts one instead (tests/support/acc_scripted_host.h)
// and needs no window.
//
//     m_host = std::make_unique<AccWidgetHost>(this);           // the page
//     options.host = m_host.get();                              // the state
//     ...
//     if (!co_await accConfirmed(host, question)) co_return;    // in the state
//     host->tell(accT(QStringLiteral("purchases.postSuccess")));
//     co_await host->open([record](QWidget *over) { return AccPurchasePrinter::printInvoice(over, ...); });
//
// A host outlives what it serves; what it serves checks that it still exists
// after every wait, as always, and only then calls its host again.
class AccHost
{
public:
    // What runs over the host's window and ends when it closes (a print
    // preview, a dialog).
    using Job = std::function<QCoro::Task<>(QWidget *over)>;

    virtual ~AccHost() = default;

    // Asks `question`: the index of the choice taken, none when dismissed.
    virtual QCoro::Task<std::optional<int>> ask(AccQuestion question) = 0;
    // Shows a short text (a snack bar).
    virtual void tell(const QString &text) = 0;
    // Runs `job` over the window and ends when it has.
    virtual QCoro::Task<> open(Job job) = 0;
};

// The host of what was given none: it asks nothing (the answer is none),
// tells nothing and opens nothing.
AccHost &accSilentHost();

// Asks a yes/no question through `host`: true when its last choice (the
// confirm button) was taken.
QCoro::Task<bool> accConfirmed(AccHost *host, AccQuestion question);

namespace AccHostDetail {

template <typename T>
QCoro::Task<> keep(QCoro::Task<std::optional<T>> dialog, std::shared_ptr<std::optional<T>> into)
{
    *into = co_await std::move(dialog);
}

} // namespace AccHostDetail

// Opens a dialog that gives a value through `host`: what the dialog gave,
// none when it was closed without one (or the host opened nothing). While it
// waits for the user it counts as an open question: an action that opened it
// rests rather than turns (its busy state starts once the choice is made).
//
//     const std::optional<AccStockLineDraft> line = co_await accOpenOver<AccStockLineDraft>(
//         host, [=](QWidget *over) { return showAccTransferAddLineDialog(over, ...); });
template <typename T>
QCoro::Task<std::optional<T>> accOpenOver(AccHost *host, std::function<QCoro::Task<std::optional<T>>(QWidget *over)> dialog)
{
    auto value = std::make_shared<std::optional<T>>();
    AccHost::Job job = [dialog = std::move(dialog), value](QWidget *over) {
        return AccHostDetail::keep<T>(dialog(over), value);
    };
    {
        const AccQuestionAsked asked;
        QCoro::Task<> opening = host->open(std::move(job));
        co_await std::move(opening);
    }
    co_return std::move(*value);
}

// The host of a page: questions in the alert over its window (accAsk), texts
// in its snack bar, jobs over it. Once the page has gone nothing is asked
// (the answer is none), told or opened.
class AccWidgetHost final : public AccHost
{
public:
    explicit AccWidgetHost(QWidget *page);

    QWidget *page() const { return m_page; }

    QCoro::Task<std::optional<int>> ask(AccQuestion question) override;
    void tell(const QString &text) override;
    QCoro::Task<> open(Job job) override;

private:
    QPointer<QWidget> m_page;
};
