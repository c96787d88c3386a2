/*
 * Two hosts and a yes/no helper for code that asks through AccHost. The silent host finishes each
 * task at once without a window, while the widget host passes the work to its page as long as that
 * exists. accConfirmed works with either, reading an empty answer as no.
 */
#include "widgets/acc_host.h"

#include "widgets/acc_snack_bar.h"

#include <QWidget>

namespace {

class AccSilentHost final : public AccHost
{
public:
    QCoro::Task<std::optional<int>> ask(AccQuestion) override { co_return std::nullopt; }
    void tell(const QString &) override {}
    QCoro::Task<> open(Job) override { co_return; }
};

} // namespace

AccHost &accSilentHost()
{
    static AccSilentHost silent;
    return silent;
}

QCoro::Task<bool> accConfirmed(AccHost *host, AccQuestion question)
{
    // Taken before the question is moved away. Two choices make 1 the confirming index; with no
    // choices it is -1, and the result is false.
    const int confirm = int(question.choices.size()) - 1;
    QCoro::Task<std::optional<int>> asking = host->ask(std::move(question));
    const std::optional<int> choice = co_await std::move(asking);
    co_return choice && *choice == confirm && confirm >= 0;
}

AccWidgetHost::AccWidgetHost(QWidget *page) : m_page(page) {}

// The waits below touch nothing of the host afterwards: it may go while a
// question or a preview is open.

QCoro::Task<std::optional<int>> AccWidgetHost::ask(AccQuestion question)
{
    // A copy in the coroutine itself, so nothing is read through the host once the wait begins.
    const QPointer<QWidget> page = m_page;
    if (!page)
        co_return std::nullopt;
    QCoro::Task<std::optional<int>> asking = accAsk(page, std::move(question));
    co_return co_await std::move(asking);
}

void AccWidgetHost::tell(const QString &text)
{
    if (m_page && !text.isEmpty())
        showAccSnackBar(m_page, text);
}

QCoro::Task<> AccWidgetHost::open(Job job)
{
    const QPointer<QWidget> page = m_page;
    if (!page || !job)
        co_return;
    QCoro::Task<> opened = job(page);
    co_await std::move(opened);
}
