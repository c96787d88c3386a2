/*
 * Feeds the same dates to four places that take them and compares what each one answers with a
 * single expected text. told() reduces every place to one string, empty when the dates are taken,
 * so one table of rows can serve them all in every language. Two further tests pin the English
 * wording and drive the real print dialog, to show that a refused period keeps it open and returns
 * nothing.
 */
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "screens/modules/cash/acc_exchange_rules.h"
#include "screens/shared/acc_statement_rules.h"
#include "support/acc_test_runner.h"
#include "theme/acc_theme.h"
#include "widgets/acc_date_field.h"
#include "widgets/acc_labeled_field.h"
#include "widgets/acc_period_filters.h"
#include "widgets/acc_print_period_dialog.h"
#include "widgets/acc_program_look.h"
#include "widgets/acc_question_dialog.h"
#include "widgets/acc_snack_bar.h"

#include <QPushButton>
#include <QtTest>

#include <functional>
#include <optional>

// Every place where a date or a period is typed refuses a text that is no
// calendar day with one text, "Enter a valid date", and a period whose end is
// before its start with another, "The end date is before the start date", in
// each of the five languages; nothing is sent.
namespace {

// Travels through the test table as an int and is cast back before told() is called.
enum class Place { listFilters, printPeriod, statementPeriod, exchangeDate };

// What the place tells for the period (or, for a single date, for `to`);
// empty when it takes it.
QString told(Place place, const QString &from, const QString &to)
{
    switch (place) {
    case Place::listFilters: {
        QWidget page;
        page.resize(600, 400);
        page.show();
        // Declared after the page, so both fields are destroyed before it and leave their parent
        // in time; the page never tries to delete these stack objects.
        AccDateField first(from, &page);
        AccDateField last(to, &page);
        if (accPeriodFilters(&page, &first, &last))
            return QString();
        const AccSnackBar *bar = AccSnackBar::current(&page);
        // A refusal without a message gives "(no text)", not an empty string, because empty means
        // the dates were taken and would let a silent refusal pass.
        return bar ? bar->text() : QStringLiteral("(no text)");
    }
    case Place::printPeriod: {
        AccPrintPeriodView view(from, to);
        if (view.check())
            return QString();
        // The field at fault says why.
        for (auto *label : view.findChildren<AccLabeledField *>())
            if (label->errorText())
                return *label->errorText();
        return QStringLiteral("(no text)");
    }
    case Place::statementPeriod: {
        const std::optional<QString> problem = accStatementPeriodProblem(from, to);
        // This rule returns a text key, not shown text, so it is translated here; the two places
        // above are read as they display it.
        return problem ? accT(*problem) : QString();
    }
    case Place::exchangeDate: {
        // Everything but the date is filled in consistently: 100 at a rate of 1310 makes 131000,
        // and the balance of 1000 is more than the 100 given. That leaves the date as the only
        // thing to refuse. `from` plays no part here.
        AccExchangeDraft draft;
        draft.pair = {QStringLiteral("USD"), QStringLiteral("IQD")};
        draft.fromAmount = QStringLiteral("100");
        draft.toAmount = QStringLiteral("131000");
        draft.rate = QStringLiteral("1310");
        draft.balance = 1000;
        draft.date = to;
        const QString key = accCheckExchange(draft).refusalKey;
        return key.isEmpty() ? QString() : accT(key);
    }
    }
    return QString();
}

} // namespace

class TstAccDateRefusals : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { accApplyProgramLook(qApp); }
    // Runs after every row, so the tests that compare English wording don't inherit the last
    // language of the table.
    void cleanup() { AccLocaleController::instance()->setLocale(AccLocale::en); }

    void oneTextEverywhere_data()
    {
        QTest::addColumn<int>("place");
        QTest::addColumn<int>("locale");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("key"); // empty: taken
        const QString invalid = QStringLiteral("common.dateInvalid");
        const QString reversed = QStringLiteral("common.periodReversed");
        const struct
        {
            const char *name;
            Place place;
            bool period;
        } places[] = {{"filters", Place::listFilters, true},
                      {"print", Place::printPeriod, true},
                      {"statement", Place::statementPeriod, true},
                      {"exchange", Place::exchangeDate, false}};
        // Each language gets 18 rows: five for each of the three periods and three for the
        // exchange date, which has no start to be reversed against.
        for (const auto &place : places) {
            for (const AccLocale locale : AccLocale::all()) {
                // Fills the first two columns and returns the row, so each call below has to
                // stream exactly the remaining three: from, to and key.
                const auto row = [&](const char *text) -> QTestData & {
                    return QTest::addRow("%s %s: %s", place.name, qPrintable(locale.code()), text)
                           << int(place.place) << int(locale.index());
                };
                // The start is a real day in both invalid rows, so only the end can cause the
                // refusal. The text has the right shape, yet February has no 30th.
                row("30 February") << "2025-02-01" << "2025-02-30" << invalid;
                row("month 13") << "2025-02-01" << "2025-13-01" << invalid;
                row("a good day") << "2028-01-15" << "2028-02-01" << QString();
                if (place.period) {
                    row("end before start") << "2028-02-01" << "2028-01-15" << reversed;
                    // The boundary of the reversed rule: an end equal to the start is a period of
                    // one day and is taken.
                    row("one same day") << "2028-02-01" << "2028-02-01" << QString();
                }
            }
        }
    }
    void oneTextEverywhere()
    {
        QFETCH(int, place);
        QFETCH(int, locale);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, key);
        AccLocaleController::instance()->setLocale(AccLocale(static_cast<AccLocale::Value>(locale)));
        // The expected text is looked up after the language is set, so both sides are in the row's
        // language.
        QCOMPARE(told(static_cast<Place>(place), from, to), key.isEmpty() ? QString() : accT(key));
    }

    void theTextsInEnglish()
    {
        QCOMPARE(accT(QStringLiteral("common.dateInvalid")), QStringLiteral("Enter a valid date"));
        QCOMPARE(accT(QStringLiteral("common.periodReversed")), QStringLiteral("The end date is before the start date"));
    }

    // A statement's print dialog keeps a reversed period open with its text
    // under the end date, and gives nothing to print.
    void printDialogSendsNoReversedPeriod()
    {
        QWidget window;
        window.resize(1024, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        bool pressed = false;
        // Queued before the dialog is opened, because the call below waits for its result; the
        // timer fires inside that wait, when the dialog can be found.
        QTimer::singleShot(0, &window, [&window, &pressed] {
            auto *dialog = window.findChild<AccQuestionDialog *>();
            QVERIFY(dialog);
            // The last button is the one that would accept the period; the dialog must still be
            // visible after it.
            dialog->buttons().constLast()->click();
            QVERIFY(dialog->isVisible());
            auto *view = dialog->findChild<AccPrintPeriodView *>();
            QVERIFY(view);
            QVERIFY(!view->period());
            const QList<AccLabeledField *> labels = view->findChildren<AccLabeledField *>();
            // The fields are told apart by position: index 0 is the start and index 1 the end,
            // which carries the message.
            QCOMPARE(labels.size(), 2);
            QCOMPARE(labels.at(1)->errorText(), std::optional<QString>(QStringLiteral("The end date is before the start date")));
            // A failed check in this lambda returns from the lambda alone, so the flag, set after
            // the checks, lets the test below see that they were all reached.
            pressed = true;
            // Closes the dialog through its first button, so that the awaited task ends, with no
            // period.
            dialog->buttons().constFirst()->click();
        });
        const std::optional<AccPrintPeriod> period = accRunTask(
            showAccSupplierPrintDialog(&window, QStringLiteral("2028-02-01"), QStringLiteral("2028-01-15")), 5000);
        QVERIFY(pressed);
        QVERIFY(!period);
    }
};

QTEST_MAIN(TstAccDateRefusals)
#include "tst_acc_date_refusals.moc"
