#pragma once

#include "widgets/acc_data_table.h"

#include <QApplication>
#include <QSignalSpy>
#include <QtTest>

// Clicks on the rows of an AccDataTable as a mouse makes them (in its second
// column, clear of action cells).

// One click; with both tap signals listened to, the table reports it once the
// double-click time is over, so this waits that long, and on a busy machine
// until the tap has been reported.
inline void accClickTableRow(AccDataTable *table, int row)
{
    const QPoint pos = table->visualRect(table->model()->index(row, 1)).center();
    QSignalSpy tapped(table, &AccDataTable::rowTapped);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, pos);
    QTest::qWait(QApplication::doubleClickInterval() + 60);
    if (tapped.isEmpty())
        tapped.wait(5000);
}

// A double click: press, release, double click, release.
inline void accDoubleClickTableRow(AccDataTable *table, int row)
{
    const QPoint pos = table->visualRect(table->model()->index(row, 1)).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, pos);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, pos);
    QTest::mouseRelease(table->viewport(), Qt::LeftButton, {}, pos);
}
