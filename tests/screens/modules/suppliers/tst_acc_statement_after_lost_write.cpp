/*
 * Checks that a statement page catches up after a write whose outcome the client cannot know. The
 * page and the direct API calls share the same repositories, so the lost answer of a call made
 * outside the page can reach the page's state. One body serves the supplier and the debt page
 * through their common base, and the test waits for the new name before it looks at the statement.
 */
#include "core/acc_json.h"
#include "core/acc_json_coercion.h"
#include "core/acc_transport_exception.h"
#include "data/repositories/acc_repositories.h"
#include "screens/modules/debts/acc_debt_statement_page.h"
#include "screens/modules/suppliers/acc_supplier_statement_page.h"
#include "screens/shared/acc_statement_state.h"
#include "services/acc_api.h"
#include "support/acc_page_bench.h"
#include "support/acc_standin.h"
#include "support/acc_test_runner.h"
#include "theme/acc_theme.h"
#include "widgets/acc_program_look.h"

#include <QtTest>

#include <optional>

// A statement shown while a write elsewhere loses its answer is read again:
// the parties (a renamed one under its new name) and the chosen party's
// statement, the choice kept.
class TestAccStatementAfterLostWrite : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { accApplyProgramLook(qApp); }

    void readAgain_data()
    {
        QTest::addColumn<bool>("debt");
        QTest::newRow("supplier statement") << false;
        QTest::newRow("debt statement") << true;
    }
    void readAgain()
    {
        QFETCH(bool, debt);
        AccPageBench bench(AccServiceBenchOptions{.demo = true});
        const AccRepositories repositories = AccRepositories::load(bench.api());
        // The two pages are different types, so one branch is cast to the common base to give the
        // conditional a single type.
        AccStatementPage *page = debt ? static_cast<AccStatementPage *>(
                                            bench.host(new AccDebtStatementPage(repositories, {})))
                                      : bench.host(new AccSupplierStatementPage(repositories, {}));
        QVERIFY(bench.settle());
        AccStatementState *state = page->state();
        for (const AccJsonObject &party : state->parties()) {
            if (asInt(party, "id") == 1)
                state->selectParty(party);
        }
        QVERIFY(bench.settle());
        QVERIFY(state->statement());
        // Taken after the first statement has loaded, so that a higher number later proves a
        // second reading.
        const quint64 revision = state->statementRevision();

        // The party renamed, the answer lost on the way back.
        bench.standin().loseNextWriteAnswer();
        AccJsonObject body;
        body["name"] = "Renamed party";
        if (debt)
            body["type"] = "partner";
        // Only the unknown outcome is caught. A call that succeeds leaves `lost` false and fails
        // the check below.
        bool lost = false;
        try {
            if (debt)
                accRunTask(repositories.api().updateDebtAccount(1, body), 20000);
            else
                accRunTask(repositories.api().updateSupplier(1, body), 20000);
        } catch (const AccOutcomeUnknownException &) {
            lost = true;
        }
        QVERIFY(lost);

        // Reads the name from the state's current list at each call, and gives an empty string
        // while party 1 is absent, so the wait simply goes on.
        const auto shownName = [state] {
            for (const AccJsonObject &party : state->parties()) {
                if (asInt(party, "id") == 1)
                    return asString(party, "name").value_or(QString());
            }
            return QString();
        };
        QVERIFY(accWaitUntil([&] { return shownName() == QStringLiteral("Renamed party"); }, 20000));
        QVERIFY(bench.settle());
        // A statement being present is not enough, since the old one would satisfy that too; the
        // revision tells them apart.
        QVERIFY(state->statementRevision() > revision);
        QVERIFY(state->statement());
        QCOMPARE(state->selectedId(), std::optional<qint64>(1));
    }
};

QTEST_MAIN(TestAccStatementAfterLostWrite)
#include "tst_acc_statement_after_lost_write.moc"
