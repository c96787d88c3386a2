#include "data/repositories/acc_repositories.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "screens/acc_kit_sources.h"
#include "support/acc_page_bench.h"
#include "support/acc_page_test.h"
#include "support/acc_standin.h"
#include "support/acc_test_runner.h"
#include "theme/acc_theme.h"
#include "widgets/acc_program_look.h"
#include "widgets/acc_warehouse_filter.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

// The warehouse filter button against the demo's warehouses: the choice
// list and its names in the language on show, a second press while the warehouses are read, and a read that fails.
namespace {

// Scripts and the request count both use this path.
const QByteArray kWarehouses = "/api/v1/accounting/warehouses";

} // namespace

class TestAccWarehouseFilter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { accApplyProgramLook(qApp); }
    void init()
    {
        // Set before the button is built, because tests switch to Arabic and cleanup does not
        // switch back.
        AccLocaleController::instance()->setLocale(AccLocale::en);
        m_bench = std::make_unique<AccPageBench>();
        m_button = m_bench->host(
            new AccWarehouseFilterButton(accWarehouseList(AccRepositories::load(m_bench->api())),
                                         QStringLiteral("inventory.filterWarehouse"),
                                         QStringLiteral("inventory.allWarehouses")));
    }
    void cleanup() { m_bench.reset(); }

    void choosesAWarehouse()
    {
        // The spy has to listen before the click so that no signal is missed.
        QSignalSpy chosen(m_button, &AccWarehouseFilterButton::chosen);
        QCOMPARE(m_button->text(), QStringLiteral("All warehouses"));
        m_button->click();
        QPointer<QWidget> dialog;
        // The single equals sign is meant: it stores the dialog and tests it in one step. The
        // guarded pointer turns null if the dialog is deleted.
        QVERIFY(accWaitUntil([&] { return bool(dialog = choiceList()); }));
        const QList<QPushButton *> entries = dialog->findChildren<QPushButton *>(QStringLiteral("accChoiceEntry"));
        QCOMPARE(entries.size(), 4); // all, then the three warehouses
        // Index 2 is the second warehouse, because the entry for all of them stands at index 0.
        QCOMPARE(entries.at(2)->findChild<QLabel *>()->text(), QStringLiteral("KITCHEN — Kitchen"));
        QTest::mouseClick(entries.at(2), Qt::LeftButton);
        QVERIFY(accWaitUntil([&] { return chosen.size() == 1; }));
        QCOMPARE(m_button->value().id, std::optional<qint64>(2));
        QCOMPARE(m_button->text(), QStringLiteral("Kitchen"));
        // The chosen warehouse is named in the language on show.
        AccLocaleController::instance()->setLocale(AccLocale::ar);
        QCOMPARE(m_button->text(), QStringLiteral("مخزن المطبخ"));
        QCOMPARE(m_button->value().name, std::optional<QString>(QStringLiteral("مخزن المطبخ")));
        // Setting the value from code changes the text but emits nothing, so the spy below still
        // holds the single signal of the click.
        m_button->setValue({});
        QCOMPARE(m_button->text(), accT(QStringLiteral("inventory.allWarehouses")));
        QCOMPARE(chosen.size(), 1);
    }

    // In Arabic every entry names its warehouse in Arabic and stands at the
    // right, the Latin codes too.
    void entriesFollowTheLanguage()
    {
        // Switched before the press, so the list is built in Arabic.
        AccLocaleController::instance()->setLocale(AccLocale::ar);
        m_button->click();
        QPointer<QWidget> dialog;
        QVERIFY(accWaitUntil([&] { return bool(dialog = choiceList()); }));
        QStringList texts;
        for (const QPushButton *entry : dialog->findChildren<QPushButton *>(QStringLiteral("accChoiceEntry"))) {
            const QLabel *label = entry->findChild<QLabel *>();
            texts << label->text();
            // AlignAbsolute matters: without it Qt mirrors AlignRight to the left in a
            // right-to-left layout. The mask leaves the vertical part out of the comparison.
            QCOMPARE(label->alignment() & (Qt::AlignHorizontal_Mask | Qt::AlignAbsolute),
                     Qt::AlignRight | Qt::AlignAbsolute);
        }
        // The first entry, for all warehouses, is skipped because it names none.
        QCOMPARE(texts.mid(1), QStringList({QStringLiteral("MAIN — المخزن الرئيسي"), QStringLiteral("KITCHEN — مخزن المطبخ"),
                                            QStringLiteral("BAR — مخزن المشروبات")}));
        dialog->close();
    }

    // While the warehouses are read the button rests: a second press reads
    // nothing more.
    void restsWhileItReads()
    {
        // The held answer keeps the button in its reading state until the test releases it, so
        // nothing depends on timing.
        m_bench->standin().script("GET", kWarehouses,
                                  AccStandinReply::json(200, {{"warehouses", AccJson::array()}}).heldBack());
        m_button->click();
        QVERIFY(accWaitUntil([&] { return m_bench->standin().heldCount() == 1; }));
        QVERIFY(m_button->isReading() && !m_button->isEnabled());
        // Called directly because click does nothing on a disabled button and would not show that
        // pick itself refuses a second read.
        m_button->pick();
        QCOMPARE(m_bench->standin().requestsTo(kWarehouses), 1);
        m_bench->standin().releaseHeld();
        QPointer<QWidget> dialog;
        // The choice list opens even when the service returns no warehouses.
        QVERIFY(accWaitUntil([&] { return bool(dialog = choiceList()); }));
        QVERIFY(!m_button->isReading() && m_button->isEnabled());
        dialog->close();
    }

    // A read that fails shows its text and opens nothing.
    void aFailedReadShowsItsText()
    {
        m_bench->standin().script("GET", kWarehouses,
                                  AccStandinReply::message(500, QStringLiteral("Warehouses are unavailable")));
        m_button->click();
        QVERIFY(accWaitUntil([&] { return !accSnackText(*m_bench).isEmpty(); }));
        QVERIFY(accSnackText(*m_bench).contains(QStringLiteral("Warehouses are unavailable")));
        // Lets everything pending finish first, so a dialog that opened late would be caught by
        // the next check.
        QVERIFY(m_bench->settle());
        QVERIFY(!choiceList());
        // After the failure the button can be pressed again, and its text shows that the value has
        // not changed.
        QVERIFY(m_button->isEnabled());
        QCOMPARE(m_button->text(), QStringLiteral("All warehouses"));
    }

private:
    QWidget *choiceList() const
    {
        // Gives null while no choice list exists, which the waits and the failure test rely on.
        return m_bench->window()->findChild<QWidget *>(QStringLiteral("accChoiceListDialog"));
    }

    std::unique_ptr<AccPageBench> m_bench;
    // Set anew by init for each test and valid only as long as that test's bench.
    AccWarehouseFilterButton *m_button = nullptr;
};

QTEST_MAIN(TestAccWarehouseFilter)
#include "tst_acc_warehouse_filter.moc"
