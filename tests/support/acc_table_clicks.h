#pragma once

#include "support/acc_test_runner.h"
#include "widgets/acc_data_table.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPoint>
#include <QSet>
#include <QSignalSpy>
#include <QString>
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

// Types `text` into `field` (emptied first), a field beside the lines `table`
// whose row `chosen` is marked, and tells what the keystrokes did to the
// table: empty when it was neither rebuilt nor lost its mark.
[[nodiscard]] inline QString accTypingBesideTable(QLineEdit *field, AccDataTable *table, int chosen,
                                                  const QString &text)
{
    if (table->selectedRows() != QSet<int>{chosen})
        return QStringLiteral("row %1 is not marked before typing").arg(chosen);
    QSignalSpy resets(table->model(), &QAbstractItemModel::modelReset);
    field->clear();
    QTest::keyClicks(field, text);
    QCoreApplication::processEvents();
    if (!resets.isEmpty())
        return QStringLiteral("the table was rebuilt %1 times").arg(resets.size());
    if (table->selectedRows() != QSet<int>{chosen})
        return QStringLiteral("row %1 lost its mark").arg(chosen);
    return {};
}
