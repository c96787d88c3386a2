#include "data/repositories/acc_repositories.h"
#include "l10n/acc_locale_controller.h"
#include "screens/acc_page_context.h"
#include "screens/acc_page_factory.h"
#include "support/acc_page_bench.h"
#include "support/acc_scripted_questions.h"
#include "support/acc_test_runner.h"
#include "theme/acc_theme.h"
#include "widgets/acc_dialog_actions.h"
#include "widgets/acc_dialog_header.h"
#include "widgets/acc_dialog_shell.h"
#include "widgets/acc_list_page.h"
#include "widgets/acc_program_look.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QToolButton>
#include <QtTest>

// The form dialog of each page that adds records, as a user meets it:
// Escape, Cancel and the close button alike close it at once while nothing
// was typed; with something typed they ask "Discard your changes?" first,
// stay on Keep editing with the text kept, and close on Discard.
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

// How the dialog is left: Escape in the field, its Cancel, its close button.
void leave(AccDialogShell *dialog, QLineEdit *field, const QString &how)
{
    if (how == u"escape") {
        QTest::keyClick(field ? static_cast<QWidget *>(field) : dialog, Qt::Key_Escape);
    } else if (how == u"cancel") {
        auto *actions = qobject_cast<AccDialogActions *>(dialog->actions());
        QVERIFY(actions && actions->cancelButton()->isEnabled());
        QTest::mouseClick(actions->cancelButton(), Qt::LeftButton);
    } else {
        QVERIFY(dialog->header()->closeButton()->isVisible());
        QTest::mouseClick(dialog->header()->closeButton(), Qt::LeftButton);
    }
}

} // namespace

class TstAccFormDialogsDiscard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        accApplyProgramLook(qApp);
        AccLocaleController::instance()->setLocale(AccLocale::en);
    }

    void leavingAsksOnlyAboutTypedWork_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("add"); // the add button's object name
        QTest::addColumn<QString>("how"); // escape, cancel, close
        const struct
        {
            const char *name;
            const char *key;
            const char *add;
        } dialogs[] = {
            {"unit", "units", "accPageAdd"},
            {"warehouse", "warehouses", "accPageAdd"},
            {"item", "items", "accPageAdd"},
            {"supplier", "suppliers", "accPageAdd"},
            {"debt account", "debt_accounts", "accPageAdd"},
            {"expense type", "expense_types", "accPageAdd"},
            {"receipt type", "receipt_types", "accPageAdd"},
            {"cash account", "cash", "accPageAdd"},
            {"expense voucher", "expenses", "accPageAdd"},
            {"staff member", "payroll", "payrollAdd"},
        };
        for (const auto &dialog : dialogs) {
            for (const char *how : {"escape", "cancel", "close"})
                QTest::addRow("%s, %s", dialog.name, how) << dialog.key << dialog.add << how;
        }
    }
    void leavingAsksOnlyAboutTypedWork()
    {
        QFETCH(QString, key);
        QFETCH(QString, add);
        QFETCH(QString, how);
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

        // Nothing typed: it closes at once.
        QPointer<AccDialogShell> dialog = open();
        QVERIFY(dialog);
        // A form that loads its choices first (the cash account's currencies)
        // may be left only once it shows.
        QVERIFY(accWaitUntil([&] { return dialog && !dialog->isLoading() && bench.settle(200); }, 15000));
        leave(dialog, nullptr, how);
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
        leave(dialog, field, how);
        QCOMPARE(questions.asked().size(), 1);
        QCOMPARE(questions.asked().first().title, QStringLiteral("Discard your changes?"));
        QCOMPARE(questions.asked().first().choices,
                 (QStringList{QStringLiteral("Keep editing"), QStringLiteral("Discard")}));
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(field->text(), typed);
        questions.answer(1);
        leave(dialog, field, how);
        QCOMPARE(questions.asked().size(), 2);
        QVERIFY(accWaitUntil([&] { return !dialog || !dialog->isVisible(); }));
        QVERIFY(bench.settle());
    }
};

QTEST_MAIN(TstAccFormDialogsDiscard)
#include "tst_acc_form_dialogs_discard.moc"
