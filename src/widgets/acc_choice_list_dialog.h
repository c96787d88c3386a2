#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

class QWidget;

// One entry of a choice list.
struct AccChoiceEntry
{
    QString text;
    // Drawn in weight 700 (an "all" entry before the values), else 600.
    bool bold = false;
};

// A short choice over the window of `context`: the title, then one row per
// entry, each a button across the panel; a click chooses its entry and closes
// the dialog. Gives the chosen entry's index, or none when the dialog is
// closed without a choice (Escape, a click beside the panel). The filters of
// the list pages use it (all warehouses, then each warehouse).
//
//   const std::optional<int> chosen = co_await showAccChoiceListDialog(this, title, entries);
//   if (!self || !chosen) co_return;
QCoro::Task<std::optional<int>> showAccChoiceListDialog(QWidget *context, QString title,
                                                        QList<AccChoiceEntry> entries, int panelWidth = 320);
