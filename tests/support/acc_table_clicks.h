#pragma once

#include "support/acc_test_runner.h"
#include "widgets/acc_data_table.h"

#include <QPoint>
#include <QSignalSpy>
#include <QtTest>

// Clicks on the rows of an AccDataTable as a mouse makes them (in its second
// column, clear of action cells).

// One click, and waits until the table has reported the tap: at once when only
// taps are listened to, after the double-click time when double taps are too.
// False when no tap came.
[[nodiscard]] inline bool accClickTableRow(AccDataTable *table, int row)
{
    QSignalSpy tapped(table, &AccDataTable::rowTapped);
    const QPoint pos = table->visualRect(table->model()->index(row, 1)).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, pos);
    return accWaitUntil([&tapped] { return !tapped.isEmpty(); });
}

// A double click: press, release, double click, release.
inline void accDoubleClickTableRow(AccDataTable *table, int row)
{
    const QPoint pos = table->visualRect(table->model()->index(row, 1)).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, pos);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, pos);
    QTest::mouseRelease(table->viewport(), Qt::LeftButton, {}, pos);
}
