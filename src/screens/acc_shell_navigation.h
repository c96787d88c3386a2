#pragma once

#include "theme/acc_icons.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The shell's fixed table of 29 page keys in six groups, and the rights test
// that decides which of them a signed-in actor may open.
//
//   const AccShellNavigation navigation(permissions);
//   if (navigation.can(QStringLiteral("reports"))) ...
//   for (const AccShellNavigation::NavGroup &group : navigation.visibleGroups()) ...
class AccShellNavigation
{
public:
    // One page of the table: its key, the label of its name ("nav." and the
    // key) and its icon (a Material Icons code point, in its style).
    struct Nav
    {
        QString key;
        QString labelKey;
        char16_t icon = 0;
        AccIconStyle iconStyle = AccIconStyle::filled;
        // The glyph points somewhere and is drawn flipped right to left.
        bool mirrored = false;
    };

    // A group of the navigation as defined: its title label and its page keys
    // in display order.
    struct NavGroupDef
    {
        QString titleKey;
        QStringList keys;
    };

    // A group as shown: only the pages the actor may open, in display order.
    struct NavGroup
    {
        QString titleKey;
        QList<Nav> items;
    };

    // The right that opens everything.
    static QString manageRight() { return QStringLiteral("acc.manage"); }
    // The page shown first when the actor may open it.
    static QString startKey() { return QStringLiteral("dashboard"); }

    // The 29 pages in table order.
    static const QList<Nav> &table();
    // The six groups in display order.
    static const QList<NavGroupDef> &groupDefs();
    // The first page of the table with that key, or none.
    static std::optional<Nav> navByKey(const QString &key);

    explicit AccShellNavigation(QStringList permissions = {});

    const QStringList &permissions() const { return m_permissions; }

    // Whether the actor may open the page of `key`. Rights are compared
    // exactly, letter case included.
    bool can(const QString &key) const;
    // The groups that hold at least one page the actor may open, each with
    // only those pages; computed afresh on every call.
    QList<NavGroup> visibleGroups() const;
    // Whether a visible group holds `key`.
    bool isVisible(const QString &key) const;
    // The first page of the first visible group, or none when there is none.
    std::optional<Nav> firstVisible() const;

private:
    bool has(const char *right) const;

    QStringList m_permissions;
};
