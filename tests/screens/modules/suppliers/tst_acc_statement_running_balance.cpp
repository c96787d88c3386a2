#include "core/acc_json.h"
#include "l10n/acc_locale_controller.h"
#include "printing/acc_debt_printer.h"
#include "printing/acc_pdf_reading.h"
#include "printing/acc_supplier_printer.h"
#include "screens/modules/debts/acc_debt_statement_page.h"
#include "screens/modules/suppliers/acc_supplier_statement_page.h"
#include "screens/shared/acc_statement_state.h"
#include "support/acc_page_bench.h"
#include "support/acc_standin.h"
#include "theme/acc_theme.h"
#include "utils/acc_dates.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_date_field.h"
#include "widgets/acc_program_look.h"

#include <QDate>
#include <QLineEdit>
#include <QRegularExpression>
#include <QtTest>

#include <array>
#include <cmath>

namespace {

// The demo's movements are dated back from the real today.
QString daysAgo(int days)
{
    return formatIsoDate(QDate::currentDate().addDays(-days));
}

// A figure as shown or printed ("1,235 د.ع", "−250 $", "—") as a number: "—"
// and the printed "-" alone are 0.
double figure(const QString &text)
{
    QString digits;
    for (const QChar c : text) {
        if (c.isDigit() || c == u'.')
            digits += c;
        else if (c == u'-' || c == accMinusSign)
            digits += u'-';
    }
    return digits == u"-" || digits.isEmpty() ? 0 : digits.toDouble();
}

// "Row N: B ≠ P + D − C" for each row whose balance is not the one before
// plus its debit minus its credit (each as shown, in whole units); the
// first row gives the balance to start from.
QStringList driftedRows(const QList<std::array<double, 3>> &rows)
{
    QStringList drifted;
    for (qsizetype i = 1; i < rows.size(); ++i) {
        const auto &[debit, credit, balance] = rows.at(i);
        const double expected = rows.at(i - 1)[2] + debit - credit;
        if (std::abs(balance - expected) > 0.5)
            drifted << QStringLiteral("row %1: %2 ≠ %3").arg(i).arg(balance, 0, 'f', 0).arg(expected, 0, 'f', 0);
    }
    return drifted;
}

} // namespace

// The demo statements shown in dinars, with rows in dollars and euros among
// them: each running balance is the one before plus the row's debit minus
// its credit, on the page and on paper.
class TestAccStatementRunningBalance : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { accApplyProgramLook(qApp); }
    void cleanup() { AccLocaleController::instance()->setLocale(AccLocale::en); }
    void addsUp_data();
    void addsUp();
};

void TestAccStatementRunningBalance::addsUp_data()
{
    QTest::addColumn<bool>("debt");
    QTest::addColumn<qint64>("id");
    QTest::addColumn<int>("fromDaysAgo");
    QTest::addColumn<int>("rows"); // at least, as shown
    // أبو علي الحداد: debt sales and a payment in dollars, a debt expense.
    QTest::newRow("debt account 1, three months") << true << qint64(1) << 90 << 7;
    QTest::newRow("debt account 1, from an opening") << true << qint64(1) << 25 << 5;
    // A company paid in euros.
    QTest::newRow("debt account 2") << true << qint64(2) << 90 << 4;
    // شركة الرافدين: purchases and a payment in dollars.
    QTest::newRow("supplier 1") << false << qint64(1) << 90 << 9;
    QTest::newRow("supplier 2, dollar invoices") << false << qint64(2) << 30 << 4;
}

void TestAccStatementRunningBalance::addsUp()
{
    QFETCH(bool, debt);
    QFETCH(qint64, id);
    QFETCH(int, fromDaysAgo);
    QFETCH(int, rows);
    AccPageBench bench(AccServiceBenchOptions{.demo = true});
    const AccRepositories repositories = AccRepositories::load(bench.api());
    AccStatementPage *page = debt ? static_cast<AccStatementPage *>(bench.host(new AccDebtStatementPage(repositories, {})))
                                  : bench.host(new AccSupplierStatementPage(repositories, {}));
    QVERIFY(bench.settle());
    page->fromField()->edit()->setText(daysAgo(fromDaysAgo));
    page->toField()->edit()->setText(daysAgo(0));
    AccStatementState *state = page->state();
    for (const AccJsonObject &party : state->parties()) {
        if (party.at("id") == id)
            state->selectParty(party);
    }
    QVERIFY(bench.settle());
    QVERIFY(state->statement());

    AccDataTable *table = page->table();
    QVERIFY2(table->rowCount() >= rows, qPrintable(QString::number(table->rowCount())));
    QList<std::array<double, 3>> shown;
    for (int row = 0; row < table->rowCount(); ++row)
        shown.append({figure(table->cellAt(row, 4).text), figure(table->cellAt(row, 5).text),
                      figure(table->cellAt(row, 6).text)});
    QStringList drifted = driftedRows(shown);
    QVERIFY2(drifted.isEmpty(), qPrintable(drifted.join(u"; ")));

    // On paper: balance, credit, debit … from the left; the brought-forward
    // row first when the period has an opening.
    const AccJsonObject &statement = *state->statement();
    const AccPreviewJob job = debt ? AccDebtPrinter::statementJob(QStringLiteral("IQD"), AccLocale::en, QString(),
                                                                  statement, QString())
                                   : AccSupplierPrinter::statementJob(QStringLiteral("IQD"), AccLocale::en, QString(),
                                                                      statement, QString());
    QList<std::array<double, 3>> printed;
    for (const QString &row : accPdfTableRows(job.document().layout(), QStringLiteral("entries-1"))) {
        const QStringList cells = row.split(u'|');
        printed.append({figure(cells.at(2)), figure(cells.at(1)), figure(cells.at(0))});
    }
    QVERIFY(printed.size() >= rows);
    drifted = driftedRows(printed);
    QVERIFY2(drifted.isEmpty(), qPrintable(drifted.join(u"; ")));
    // The closing balance closes the rows.
    QCOMPARE(std::round(printed.constLast()[2]), std::round(shown.constLast()[2]));
}

QTEST_MAIN(TestAccStatementRunningBalance)
#include "tst_acc_statement_running_balance.moc"
