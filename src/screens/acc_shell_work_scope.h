#pragma once

#include <QString>
#include <QWidget>

#include <functional>

// The box the shell puts around each page it hosts. Through it a page that
// holds work without an open form (a statement with an account selected)
// tells the shell to keep it when the user goes elsewhere:
//
//     void AccStatementState::selectParty(...)
//     {
//         ...
//         AccShellWorkScope::setActive(this, m_supplier.has_value());
//     }
//
// Outside a shell (a page in a test, say) setActive() does nothing.
class AccShellWorkScope : public QWidget
{
    Q_OBJECT

public:
    // The shell's bookkeeping: page key, active, and a title for the dock
    // (empty: none).
    using SetWorkActive = std::function<void(const QString &key, bool active, const QString &title)>;

    AccShellWorkScope(QString navKey, SetWorkActive setWorkActive, QWidget *parent = nullptr);

    // The key of the page inside.
    const QString &navKey() const { return m_navKey; }
    // The page inside, or null before it is placed.
    QWidget *page() const { return m_page; }
    // Places `page` inside (it becomes the scope's child and fills it).
    void setPage(QWidget *page);

    // Reports the page's work active or not.
    void setWorkActive(bool active, const QString &title = {});

    // The scope around `widget`: the nearest one among it and its parents, or
    // null outside a shell.
    static AccShellWorkScope *maybeOf(const QWidget *widget);
    // Reports the work of the page that holds `widget` active or not; does
    // nothing outside a shell.
    static void setActive(const QWidget *widget, bool active);

private:
    QString m_navKey;
    SetWorkActive m_setWorkActive;
    QWidget *m_page = nullptr;
};
