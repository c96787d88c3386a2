#pragma once

#include "screens/acc_shell_navigation.h"

#include <QString>

// A page that holds unsaved work while the user is elsewhere: shown as a chip
// in the shell's dock, from which it is restored or closed.
struct AccWorkSession
{
    // The page's entry of the navigation: its key, name and icon.
    AccShellNavigation::Nav nav;
    // The title the page reported (a document's number, say); empty when it
    // reported none, and the chip then shows the page's name in the current
    // language.
    QString title;

    const QString &key() const { return nav.key; }
    bool operator==(const AccWorkSession &other) const { return nav.key == other.nav.key && title == other.title; }
};
