#pragma once

#include "screens/acc_shell_navigation.h"
#include "widgets/acc_filled_box.h"

#include <QHash>
#include <QList>
#include <QString>

class AccElidedLabel;
class AccShellSidebarItem;
class QToolButton;

// The shell's navigation panel: the program's mark with the restaurant's
// name, then the visible groups with their entries in a scrolling list.
// Shown as a fixed side panel on wide windows and inside the drawer on
// narrow ones, where its header also offers a close button.
class AccShellSidebar : public AccFilledBox
{
    Q_OBJECT

public:
    static constexpr int panelWidth = 248;

    AccShellSidebar(const QList<AccShellNavigation::NavGroup> &groups, const QString &restaurantName,
                    QWidget *parent = nullptr);

    void setCurrentKey(const QString &key);
    void setInDrawer(bool inDrawer);
    bool isInDrawer() const { return m_inDrawer; }

    // The entry of `key`, or null when the panel does not show it.
    AccShellSidebarItem *item(const QString &key) const { return m_items.value(key); }
    // The entries in display order.
    QList<AccShellSidebarItem *> items() const { return m_ordered; }

Q_SIGNALS:
    // An entry was chosen.
    void navSelected(const QString &key);
    // The drawer's close button was pressed.
    void closeRequested();

private:
    QWidget *buildHeader(const QString &restaurantName);
    QWidget *buildGroups(const QList<AccShellNavigation::NavGroup> &groups);

    QHash<QString, AccShellSidebarItem *> m_items;
    QList<AccShellSidebarItem *> m_ordered;
    QToolButton *m_close = nullptr;
    bool m_inDrawer = false;
};
