#pragma once

#include <QString>

#include <functional>
#include <utility>

// A page's report that its form (or detail view) opened or closed, with the
// title its work session shows in the dock (blank: the page's name):
//
//     context.onFormOpenChanged(true);                  // the form opened
//     context.onFormOpenChanged(true, QStringLiteral("PI-000123"));
//     context.onFormOpenChanged(false);                 // closed, and from the destructor
//
// A page whose form can hold unsaved work reports it; the shell then keeps the
// page, with all its state, while the user is elsewhere.
//
// A form stands alone with its own top bar, so the shell hides its own; a
// detail view (a staff member's payroll, a shift) only takes the list's place
// under the shell's top bar, which stays:
//
//     context.onFormOpenChanged(true, {}, AccFormOpenCallback::Shown::detail);
class AccFormOpenCallback
{
public:
    enum class Shown { form, detail };
    using Report = std::function<void(bool open, const QString &title)>;
    // A report that also hears how the opened view shows.
    using ShownReport = std::function<void(bool open, const QString &title, Shown shown)>;

    AccFormOpenCallback() = default;
    explicit AccFormOpenCallback(Report report) : m_report(std::move(report)) {}
    explicit AccFormOpenCallback(ShownReport report) : m_shownReport(std::move(report)) {}

    void operator()(bool open, const QString &title = {}, Shown shown = Shown::form) const
    {
        if (m_shownReport)
            m_shownReport(open, title, shown);
        else if (m_report)
            m_report(open, title);
    }
    explicit operator bool() const { return m_report || m_shownReport; }

private:
    Report m_report;
    ShownReport m_shownReport;
};
