#include "data/repositories/acc_repositories.h"
#include "l10n/acc_locale_controller.h"
#include "screens/acc_page_context.h"
#include "screens/acc_page_factory.h"
#include "support/acc_page_bench.h"
#include "support/acc_scripted_questions.h"
#include "support/acc_test_runner.h"
#include "theme/acc_theme.h"
#include "widgets/acc_dialog_shell.h"
#include "widgets/acc_list_page.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

// The form dialog of each page that adds records, as a user meets it:
// Escape closes it at once while nothing was typed; with something typed it
// asks "Discard your changes?" first, stays on Keep editing with the text
// kept, and closes on Discard.
namespace {

QPointer<AccDialogShell> shownDialog(QWidget *window)
{
    for (AccDialogShell *dialog : window->findChildren<AccDialogShell *>())
        if (dialog->isVisible())
            return dialog;
    return nullptr;
}

// Types into the first field of the dialog's form that takes what is typed
// (a date field with a full date takes no more); that field, or none.
QLineEdit *typeIntoFirstField(AccDialogShell *dialog)
{
    for (QLineEdit *field : dialog->body()->findChildren<QLineEdit *>()) {
        if (!field->isVisibleTo(dialog) || !field->isEnabled() || field->isReadOnly())
            continue;
        const QString before = field->text();
        field->setFocus();
        QTest::keyClicks(field, QStringLiteral("12"));
        if (field->text() != before)
            return field;
    }
    return nullptr;
}

} // namespace

class TstAccFormDialogsDiscard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        buildAccTheme().apply(qApp);
        AccLocaleController::instance()->setLocale(AccLocale::en);
    }

    void escapeAsksOnlyAboutTypedWork_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("add"); // the add button's object name
        QTest::newRow("unit") << "units" << "accPageAdd";
        QTest::newRow("warehouse") << "warehouses" << "accPageAdd";
        QTest::newRow("item") << "items" << "accPageAdd";
        QTest::newRow("supplier") << "suppliers" << "accPageAdd";
        QTest::newRow("debt account") << "debt_accounts" << "accPageAdd";
        QTest::newRow("expense type") << "expense_types" << "accPageAdd";
        QTest::newRow("receipt type") << "receipt_types" << "accPageAdd";
        QTest::newRow("cash account") << "cash" << "accPageAdd";
        QTest::newRow("expense voucher") << "expenses" << "accPageAdd";
        QTest::newRow("staff member") << "payroll" << "payrollAdd";
    }
    void escapeAsksOnlyAboutTypedWork()
    {
        QFETCH(QString, key);
        QFETCH(QString, add);
        AccScriptedQuestions questions;
        AccPageBench bench;
        const AccRepositories repositories = AccRepositories::load(bench.api());
        bench.host(AccPageFactory::build({.key = key, .repositories = repositories}, nullptr));
        QVERIFY(bench.settle());
        QPushButton *button = nullptr;
        for (QPushButton *candidate : bench.window()->findChildren<QPushButton *>(add))
            if (candidate->isVisible())
                button = candidate;
        QVERIFY2(button, qPrintable(add));
        QVERIFY(accWaitUntil([&] { return button->isEnabled(); }));
        const auto open = [&]() -> QPointer<AccDialogShell> {
            button->click();
            accWaitUntil([&] { return bench.settle(200) && shownDialog(bench.window()) != nullptr; }, 15000);
            return shownDialog(bench.window());
        };

        // Nothing typed: Escape closes at once.
        QPointer<AccDialogShell> dialog = open();
        QVERIFY(dialog);
        QTest::keyClick(dialog, Qt::Key_Escape);
        QVERIFY(accWaitUntil([&] { return !dialog || !dialog->isVisible(); }));
        QVERIFY(questions.asked().isEmpty());
        // The add has ended (a dialog the page awaits through its runner).
        auto *list = bench.window()->findChild<AccListPage *>();
        QVERIFY(accWaitUntil([&] { return bench.settle(200) && (!list || !list->isRunning(QStringLiteral("add"))); }));

        // Typed: asked; Keep editing keeps it, Discard closes it.
        dialog = open();
        QVERIFY(dialog);
        // A form that loads its choices first (the cash account's currencies)
        // shows its fields once they have come.
        QLineEdit *field = nullptr;
        QVERIFY(accWaitUntil([&] { return dialog && (field = typeIntoFirstField(dialog)) != nullptr; }));
        const QString typed = field->text();
        questions.answer(0);
        QTest::keyClick(field, Qt::Key_Escape);
        QCOMPARE(questions.asked().size(), 1);
        QCOMPARE(questions.asked().first().title, QStringLiteral("Discard your changes?"));
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(field->text(), typed);
        questions.answer(1);
        QTest::keyClick(field, Qt::Key_Escape);
        QCOMPARE(questions.asked().size(), 2);
        QVERIFY(accWaitUntil([&] { return !dialog || !dialog->isVisible(); }));
        QVERIFY(bench.settle());
    }
};

QTEST_MAIN(TstAccFormDialogsDiscard)
#include "tst_acc_form_dialogs_discard.moc"
