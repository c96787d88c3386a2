/*
 * Drives accConfirm to an answer in two ways: through an answerer installed in AccQuestionSeam,
 * where no dialog appears, and through real input on the alert opened over a test window. init()
 * gives every data row a fresh exposed window, and cleanup() removes the answerer and the window
 * again. For the alert, confirmWith queues the input first and then runs the task, because the
 * call does not return until the question is over. Dismissing the question, or losing its window,
 * has to come back as AccAnswer::none, distinct from a plain no.
 */
#include "l10n/acc_locale_controller.h"
#include "support/acc_mouse.h"
#include "support/acc_test_runner.h"
#include "theme/acc_theme.h"
#include "widgets/acc_confirm.h"
#include "widgets/acc_program_look.h"
#include "widgets/acc_question_dialog.h"

#include <QFrame>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>

// Lets QVariant carry the enum, which the test data columns and QTEST need.
Q_DECLARE_METATYPE(AccAnswer)

// Yes/no questions: through the seam that tests answer, and by clicks in the
// alert.
class TestAccConfirm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void seamAnswers_data();
    void seamAnswers();
    void alertAnswers_data();
    void alertAnswers();
    void alertLooksAsAsked();
    void windowGoingAwayIsNoAnswer();

private:
    // Runs accConfirm while `act` works on the open alert.
    AccAnswer confirmWith(std::function<void(AccQuestionDialog *)> act, bool destructive = true);

    std::unique_ptr<QWidget> m_window;
};

void TestAccConfirm::initTestCase()
{
    accApplyProgramLook(qApp);
    AccLocaleController::instance()->setLocale(AccLocale::en);
}

void TestAccConfirm::init()
{
    m_window = std::make_unique<QWidget>();
    m_window->resize(900, 600);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestAccConfirm::cleanup()
{
    // The answerer set in seamAnswers() holds a reference to a local list, so it must not outlive
    // that test, even when a check fails and returns early.
    AccQuestionSeam::setAnswerer({});
    m_window.reset();
}

AccAnswer TestAccConfirm::confirmWith(std::function<void(AccQuestionDialog *)> act, bool destructive)
{
    // Queued before accConfirm is called, so it fires from the event loop that accRunTask turns,
    // when the dialog is expected to be a child of the window. A failed QVERIFY in here leaves
    // just the lambda; the outer call still waits for its own end.
    QTimer::singleShot(0, m_window.get(), [this, act] {
        auto *dialog = m_window->findChild<AccQuestionDialog *>();
        QVERIFY(dialog);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        act(dialog);
    });
    return accRunTask(accConfirm(m_window.get(), QStringLiteral("Delete the voucher?"),
                                 QStringLiteral("This cannot be undone."), QStringLiteral("Cancel"),
                                 QStringLiteral("Delete"), destructive),
                      5000);
}

void TestAccConfirm::seamAnswers_data()
{
    QTest::addColumn<int>("choice"); // -1: dismissed
    QTest::addColumn<AccAnswer>("answer");
    QTest::newRow("confirm") << 1 << AccAnswer::yes;
    QTest::newRow("cancel") << 0 << AccAnswer::no;
    QTest::newRow("dismissed") << -1 << AccAnswer::none;
    // There are two choices, so index 5 names none of them and must not be taken for a yes.
    QTest::newRow("a choice that is not there") << 5 << AccAnswer::none;
}

void TestAccConfirm::seamAnswers()
{
    QFETCH(int, choice);
    QList<AccQuestion> asked;
    AccQuestionSeam::setAnswerer([&asked, choice](const AccQuestion &question) -> std::optional<int> {
        asked << question;
        return choice < 0 ? std::nullopt : std::optional(choice);
    });
    const AccAnswer answer = accRunTask(accConfirm(m_window.get(), QStringLiteral("Post?"), QStringLiteral("Sure?"),
                                                   QStringLiteral("Cancel"), QStringLiteral("Post"), false));
    QTEST(answer, "answer");
    // Also guards the first() calls below, which need a non-empty list.
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().title, QStringLiteral("Post?"));
    QCOMPARE(asked.first().text, QStringLiteral("Sure?"));
    // Cancel comes first, which is why index 0 means no and index 1 means yes in the data rows.
    QCOMPARE(asked.first().choices, QStringList({"Cancel", "Post"}));
    QVERIFY(!asked.first().destructive);
    QVERIFY(!m_window->findChild<AccQuestionDialog *>());
}

void TestAccConfirm::alertAnswers_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<AccAnswer>("answer");
    QTest::newRow("confirm button") << "confirm" << AccAnswer::yes;
    QTest::newRow("cancel button") << "cancel" << AccAnswer::no;
    QTest::newRow("Escape") << "escape" << AccAnswer::none;
    QTest::newRow("click beside the alert") << "outside" << AccAnswer::none;
}

void TestAccConfirm::alertAnswers()
{
    QFETCH(QString, action);
    // The final branch, "outside", sends a bare press at (5, 5) in the dialog's own coordinates, a
    // corner well away from the centred panel.
    const AccAnswer answer = confirmWith([action](AccQuestionDialog *dialog) {
        if (action == QLatin1String("confirm"))
            QTest::mouseClick(dialog->buttons().at(1), Qt::LeftButton);
        else if (action == QLatin1String("cancel"))
            QTest::mouseClick(dialog->buttons().at(0), Qt::LeftButton);
        else if (action == QLatin1String("escape"))
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            accSendMouse(dialog, QEvent::MouseButtonPress, QPoint(5, 5));
    });
    QTEST(answer, "answer");
    // Retried because the dialog may be deleted on a later turn of the event loop than the one
    // that delivers the answer.
    QTRY_VERIFY(!m_window->findChild<AccQuestionDialog *>());
}

void TestAccConfirm::alertLooksAsAsked()
{
    // Set after the last comparison in the lambda, so it stays false if the lambda never ran or
    // stopped early.
    bool checked = false;
    confirmWith([&checked](AccQuestionDialog *dialog) {
        QCOMPARE(dialog->buttons().size(), 2);
        QPushButton *cancel = dialog->buttons().at(0);
        QPushButton *confirm = dialog->buttons().at(1);
        QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
        QCOMPARE(confirm->text(), QStringLiteral("Delete"));
        QCOMPARE(accButtonKind(cancel), AccButtonKind::text);
        QCOMPARE(accButtonKind(confirm), AccButtonKind::filled);
        QVERIFY(confirm->property("accDestructive").toBool());
        // The confirm button is last in reading order, the panel centred.
        QVERIFY(cancel->x() < confirm->x());
        QVERIFY(qAbs(dialog->panel()->geometry().center().x() - dialog->rect().center().x()) <= 1);
        QVERIFY(dialog->panel()->width() <= AccQuestionDialog::panelMaxWidth);
        checked = true;
        confirm->click();
    });
    QVERIFY(checked);
}

void TestAccConfirm::windowGoingAwayIsNoAnswer()
{
    const AccAnswer answer = confirmWith([this](AccQuestionDialog *) {
        // Deferred by one more timer so that the window, parent of the dialog and context of the
        // running timer, is not destroyed inside its own callback.
        QTimer::singleShot(0, [this] { m_window.reset(); });
    });
    QCOMPARE(answer, AccAnswer::none);
}

QTEST_MAIN(TestAccConfirm)
#include "tst_acc_confirm.moc"
