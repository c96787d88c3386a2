#include "l10n/acc_locale_controller.h"
#include "support/acc_mouse.h"
#include "support/acc_test_runner.h"
#include "theme/acc_theme.h"
#include "widgets/acc_confirm.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_dialog_shell.h"
#include "widgets/acc_press_guard.h"
#include "widgets/acc_program_look.h"
#include "widgets/acc_question_dialog.h"
#include "widgets/acc_table_picker_dialog.h"

#include <QLineEdit>
#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>
#include <optional>

// The presses of a double click stay on their side of a dialog, question,
// picker or menu that opened or closed between them: the second press lands
// on nothing beneath (a table row is not selected, a field's word is not
// selected) and does not close the question the first click opened. A press
// later than the double-click interval, or elsewhere, goes through.
namespace {

struct Row
{
    QString name;
};

QList<AccTableColumn<Row>> columns()
{
    return {{.label = QStringLiteral("Name"), .width = 300,
             .cell = [](int, const Row &row) { return accTextCell(row.name); }}};
}

QList<Row> rows(int count)
{
    QList<Row> list;
    for (int i = 0; i < count; ++i)
        list.append({QStringLiteral("Row %1").arg(i + 1)});
    return list;
}

// The widget of `window` (or a window over it) under the global point.
QWidget *under(QWidget *window, QPoint global)
{
    QWidget *child = window->childAt(window->mapFromGlobal(global));
    return child ? child : window;
}

} // namespace

class TstAccPressGuard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        accApplyProgramLook(qApp);
        AccLocaleController::instance()->setLocale(AccLocale::en);
    }
    void init()
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(900, 640);
        m_time += 100000;
    }
    void cleanup()
    {
        for (QDialog *dialog : m_window->findChildren<QDialog *>())
            dialog->reject();
        QCoreApplication::processEvents();
        m_window.reset();
    }

    void theSecondPressStaysOnItsSide_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<int>("after");   // ms from the first press to the second
        QTest::addColumn<int>("shift");   // pixels the second press lies off the first
        QTest::addColumn<bool>("reaches"); // the second press reaches what lies there
        QTest::newRow("confirm button, table beneath") << "confirm" << 150 << 0 << false;
        QTest::newRow("confirm button, a later click") << "confirm" << 700 << 0 << true;
        QTest::newRow("confirm button, a click elsewhere") << "confirm" << 150 << 40 << true;
        QTest::newRow("picker row, field beneath") << "picker" << 150 << 0 << false;
        QTest::newRow("menu entry, table beneath") << "menu" << 150 << 0 << false;
        QTest::newRow("button, the question it opened") << "opening" << 150 << 0 << false;
        QTest::newRow("button, a later click closes the question") << "opening" << 700 << 0 << true;
    }
    void theSecondPressStaysOnItsSide()
    {
        QFETCH(QString, opener);
        QFETCH(int, after);
        QFETCH(int, shift);
        QFETCH(bool, reaches);
        QVBoxLayout *column = windowColumn();
        // What lies beneath: a table of rows, or a field with a name in it.
        AccDataTable *table = tableOfRows();
        QList<int> pressed;
        connect(table, &AccDataTable::rowPressed, this, [&pressed](int row) { pressed.append(row); });
        auto *field = new QLineEdit(QStringLiteral("Erbil Fresh Produce Trading Company"), m_window.get());
        auto *button = new QPushButton(QStringLiteral("Post"), m_window.get());
        for (QWidget *each : std::initializer_list<QWidget *>{table, field, button})
            each->hide();
        field->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        if (opener == u"picker") {
            field->show();
            column->addWidget(field, 1);
        } else if (opener == u"opening") {
            // At the window's corner: beside the question's panel once it opens.
            button->show();
            column->addWidget(button, 0, Qt::AlignTop | Qt::AlignLeft);
            column->addStretch(1);
        } else {
            table->show();
            column->addWidget(table, 1);
        }
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        const int before = AccPressGuard::instance()->swallowed();

        // The first click, on what opens or closes.
        QPoint at;
        if (opener == u"confirm") {
            accAsk(m_window.get(), {.title = QStringLiteral("Delete"), .text = QString(),
                                    .choices = {QStringLiteral("Cancel"), QStringLiteral("Delete")}});
            auto *question = m_window->findChild<AccQuestionDialog *>();
            QVERIFY(question && question->isVisible());
            at = click(question->buttons().last());
            QVERIFY(!question->isVisible());
        } else if (opener == u"picker") {
            showAccTablePickerDialog<Row>(m_window.get(), QStringLiteral("Pick"), 0, columns(), rows(5),
                                          [](const Row &, const QString &) { return true; }, QString(), QString(),
                                          QString(), QStringLiteral("common.recordCount"));
            auto *picker = m_window->findChild<AccDialogShell *>();
            QVERIFY(picker && picker->isVisible());
            AccDataTable *pickerTable = picker->findChild<AccDataTable *>();
            QVERIFY(pickerTable && pickerTable->rowCount() == 5);
            at = click(pickerTable->viewport(), pickerTable->cellRect(1, 0).center());
            QVERIFY(!picker->isVisible());
        } else if (opener == u"menu") {
            auto *menu = new QMenu(m_window.get());
            QAction *first = menu->addAction(QStringLiteral("Print"));
            menu->addAction(QStringLiteral("Export"));
            bool triggered = false;
            connect(first, &QAction::triggered, this, [&triggered] { triggered = true; });
            menu->popup(m_window->mapToGlobal(QPoint(200, 200)));
            QVERIFY(QTest::qWaitForWindowExposed(menu));
            at = click(menu, menu->actionGeometry(first).center());
            QVERIFY(triggered && !menu->isVisible());
        } else {
            connect(button, &QPushButton::clicked, this, [this] {
                accAsk(m_window.get(), {.title = QStringLiteral("Post"), .text = QString(),
                                        .choices = {QStringLiteral("Cancel"), QStringLiteral("Post")}});
            });
            at = click(button);
            QVERIFY(m_window->findChild<AccQuestionDialog *>());
        }

        // The second press of the double click, where the first one was.
        const QPoint second = at + QPoint(shift, 0);
        auto *question = m_window->findChild<AccQuestionDialog *>();
        QWidget *target = opener == u"opening" ? static_cast<QWidget *>(question) : under(m_window.get(), second);
        const QPoint local = target->mapFromGlobal(second);
        accSendMouse(target, QEvent::MouseButtonDblClick, local, second, m_time + after);
        accSendMouse(target, QEvent::MouseButtonRelease, local, second, m_time + after + 60);
        QCoreApplication::processEvents();

        QCOMPARE(AccPressGuard::instance()->swallowed() - before, reaches ? 0 : 1);
        if (opener == u"picker") {
            // No word of the chosen name is selected, ready to be typed over.
            QCOMPARE(field->selectedText().isEmpty(), !reaches);
        } else if (opener == u"opening") {
            QCOMPARE(question->isVisible(), !reaches);
        } else {
            QCOMPARE(pressed.isEmpty(), !reaches);
        }
    }

    // A press beside an open menu closes it and, handed on by the window
    // system to what lies there, reaches it with its release: the row is
    // pressed and then tapped as after any click.
    void aPressBesideAMenuReachesWhatLiesThere()
    {
        QList<int> pressed;
        QList<int> tapped;
        AccDataTable *table = shownTable(pressed, tapped);
        QVERIFY(table);
        auto *menu = new QMenu(m_window.get());
        menu->addAction(QStringLiteral("Print"));
        menu->popup(m_window->mapToGlobal(QPoint(400, 300)));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        const int before = AccPressGuard::instance()->swallowed();

        const QPoint local = table->cellRect(2, 0).center();
        const QPoint global = table->viewport()->mapToGlobal(local);
        QVERIFY(!menu->geometry().contains(global));
        // The press goes to the open menu, which closes; then it is handed on.
        accSendMouse(menu, QEvent::MouseButtonPress, menu->mapFromGlobal(global), global, m_time);
        QVERIFY(!menu->isVisible());
        accSendMouse(table->viewport(), QEvent::MouseButtonPress, local, global, m_time);
        accSendMouse(table->viewport(), QEvent::MouseButtonRelease, local, global, m_time + 60);
        QCOMPARE(pressed, QList<int>{2});
        QTRY_COMPARE(tapped, QList<int>{2});
        QCOMPARE(AccPressGuard::instance()->swallowed(), before);
    }

    // A dialog that closes under a press takes that press's release with it;
    // when the release never comes here (it went to the closed window), the
    // next click, later and elsewhere, still reaches its row whole.
    void aLostReleaseTakesNoLaterClick()
    {
        QList<int> pressed;
        QList<int> tapped;
        AccDataTable *table = shownTable(pressed, tapped);
        QVERIFY(table);
        auto *dialog = new QDialog(m_window.get());
        dialog->resize(200, 100);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        const int before = AccPressGuard::instance()->swallowed();

        accSendMouse(dialog, QEvent::MouseButtonPress, QPoint(20, 20), dialog->mapToGlobal(QPoint(20, 20)), m_time);
        dialog->hide();
        delete dialog;

        const QPoint local = table->cellRect(3, 0).center();
        const QPoint global = table->viewport()->mapToGlobal(local);
        const quint64 later = m_time + 5000;
        accSendMouse(table->viewport(), QEvent::MouseButtonPress, local, global, later);
        accSendMouse(table->viewport(), QEvent::MouseButtonRelease, local, global, later + 60);
        QCOMPARE(pressed, QList<int>{3});
        QTRY_COMPARE(tapped, QList<int>{3});
        QCOMPARE(AccPressGuard::instance()->swallowed(), before);
    }

private:
    // The test window's layout: one column, no margins.
    QVBoxLayout *windowColumn()
    {
        auto *column = new QVBoxLayout(m_window.get());
        column->setContentsMargins(0, 0, 0, 0);
        return column;
    }
    // A table of 40 rows alone in the shown test window, its presses and taps
    // recorded; none when the window does not show.
    AccDataTable *shownTable(QList<int> &pressed, QList<int> &tapped)
    {
        AccDataTable *table = tableOfRows();
        windowColumn()->addWidget(table, 1);
        connect(table, &AccDataTable::rowPressed, this, [&pressed](int row) { pressed.append(row); });
        connect(table, &AccDataTable::rowTapped, this, [&tapped](int row) { tapped.append(row); });
        m_window->show();
        return QTest::qWaitForWindowExposed(m_window.get()) ? table : nullptr;
    }
    // A table of 40 rows in the test window.
    AccDataTable *tableOfRows()
    {
        auto *table = new AccDataTable(m_window.get());
        table->setColumns(columns());
        table->setRows(rows(40));
        table->setScrollable(true);
        return table;
    }

    // A press and a release on the centre of `widget` (or at `local`), at the
    // test's time; the global point it landed on.
    QPoint click(QWidget *widget, std::optional<QPoint> local = std::nullopt)
    {
        const QPoint point = local.value_or(widget->rect().center());
        const QPoint global = widget->mapToGlobal(point);
        accSendMouse(widget, QEvent::MouseButtonPress, point, global, m_time);
        accSendMouse(widget, QEvent::MouseButtonRelease, point, global, m_time + 60);
        QCoreApplication::processEvents();
        return global;
    }

    std::unique_ptr<QWidget> m_window;
    quint64 m_time = 1000000;
};

QTEST_MAIN(TstAccPressGuard)
#include "tst_acc_press_guard.moc"
