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
class AccFormOpenCallback
{
public:
    using Report = std::function<void(bool open, const QString &title)>;

    AccFormOpenCallback() = default;
    explicit AccFormOpenCallback(Report report) : m_report(std::move(report)) {}

    void operator()(bool open, const QString &title = {}) const
    {
        if (m_report)
            m_report(open, title);
    }
    explicit operator bool() const { return bool(m_report); }

private:
    Report m_report;
};
