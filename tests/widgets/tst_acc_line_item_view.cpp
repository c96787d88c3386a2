/*
 * Drives a small line dialog body through item choices and overlapping figure reads. View exposes
 * the base class's protected steps as choose(), load() and drop() and records what comes back in
 * plain members. Each read waits on a Gate, so a test decides when it answers, in what order, and
 * whether it fails. The checks then compare those members, the description text and the
 * loadingChanged signal with what should have happened.
 */
#include "l10n/acc_locale_controller.h"
#include "support/acc_test_runner.h"
#include "theme/acc_theme.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_labeled_field.h"
#include "widgets/acc_line_item_view.h"
#include "widgets/acc_lookup_field.h"
#include "widgets/acc_program_look.h"
#include "widgets/acc_value_box.h"

#include <QCoreApplication>
#include <QCoroSignal>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>
#include <stdexcept>

namespace {

// Answers a read when the test opens it.
class Gate : public QObject
{
    Q_OBJECT

Q_SIGNALS:
    void opened(int value);
};

// Suspends until the gate emits, so the read stays under way for as long as the test likes. One
// signal serves both outcomes: opened(2) returns 2, while opened(-1) throws and comes out as a
// failed read.
QCoro::Task<int> answerOf(Gate *gate)
{
    const int value = co_await qCoro(gate, &Gate::opened);
    if (value < 0)
        throw std::runtime_error("refused");
    co_return value;
}

AccJsonObject rice()
{
    const AccJson row = {{"id", 1}, {"sku", "RICE-01"}, {"name_en", "Basmati rice"}, {"name_ar", "رز بسمتي"}};
    return row.get_ref<const AccJsonObject &>();
}

// The smallest line dialog body: an item and one figure read per item.
class View : public AccLineItemView
{
public:
    View()
    {
        // The resolver finds nothing and the picker answers with no pick, so the tests choose
        // items through choose().
        setItemField(new AccLookupField(
                         std::nullopt, {rice()}, [this](const std::optional<AccJsonObject> &row) { chooseItem(row); },
                         [](const AccJsonObject &) { return QStringLiteral("RICE-01"); },
                         [](const QList<AccJsonObject> &, const QString &) { return std::optional<AccJsonObject>(); },
                         [](QString) { return AccLookupField::noPick(); }),
                     QStringLiteral("transfers.fieldItem"));
        auto *form = new QWidget(this);
        auto *column = new QVBoxLayout(form);
        column->addWidget(itemRow());
        column->addWidget(descriptionRow());
        setParts(form, new QWidget(this));
    }

    void choose(const std::optional<AccJsonObject> &row) { chooseItem(row); }
    void load(Gate *gate)
    {
        loadFigures([gate] { return answerOf(gate); }, [this](int value) { figure = value; },
                    [this](std::exception_ptr) { ++failures; });
    }
    void drop() { dropFigures(); }

    // Empty until a read succeeds, which tells "no answer taken" apart from an answer of 0.
    std::optional<int> figure;
    int failures = 0;
    int chosen = 0;

protected:
    // Runs when the item is cleared as well as when one is picked, so choosing rice and then
    // nothing counts 2.
    void itemChosen() override { ++chosen; }
};

} // namespace

// The kit's body of a line dialog: the item's name in the language on show,
// and the figures' reads of which only the latest counts.
class TestAccLineItemView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        accApplyProgramLook(qApp);
        AccLocaleController::instance()->setLocale(AccLocale::en);
    }

    // The locale controller is one shared instance; without this, a test that stops while Arabic
    // is on show would pass it on to the next.
    void cleanup() { AccLocaleController::instance()->setLocale(AccLocale::en); }

    void itemNameFollowsTheLanguage()
    {
        View view;
        QCOMPARE(view.descriptionBox()->text(), accDash);
        view.choose(rice());
        QCOMPARE(view.chosen, 1);
        QCOMPARE(view.itemField()->lineEdit()->text(), QStringLiteral("RICE-01"));
        QCOMPARE(view.descriptionBox()->text(), QStringLiteral("Basmati rice"));
        AccLocaleController::instance()->setLocale(AccLocale::ar);
        QCOMPARE(view.descriptionBox()->text(), QStringLiteral("رز بسمتي"));
        view.choose(std::nullopt);
        QCOMPARE(view.chosen, 2);
        QCOMPARE(view.item(), std::nullopt);
        QCOMPARE(view.descriptionBox()->text(), accDash);
    }

    // Two reads, the first answering last: only the second one's answer (or
    // failure) counts, and the view rests once it has come.
    void onlyTheLatestReadCounts_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::addColumn<int>("figure"); // -1: none
        QTest::addColumn<int>("failures");

        QTest::newRow("both answer") << 1 << 2 << 2 << 0;
        QTest::newRow("the earlier fails") << -1 << 2 << 2 << 0;
        // The answer 1 comes from the outdated read and is ignored; -1 makes the second read
        // throw, so figure stays empty and value_or(-1) reads -1.
        QTest::newRow("the latest fails") << 1 << -1 << -1 << 1;
    }

    void onlyTheLatestReadCounts()
    {
        QFETCH(int, first);
        QFETCH(int, second);
        View view;
        QSignalSpy loading(&view, &AccLineItemView::loadingChanged);
        Gate a;
        Gate b;
        view.load(&a);
        view.load(&b);
        QVERIFY(view.isLoading());
        // The second load starts while the view is already busy, so it signals no further change.
        QCOMPARE(loading.count(), 1);
        Q_EMIT a.opened(first);
        // Gives the outdated answer its chance to arrive, so the checks below would see it if it
        // were taken.
        QCoreApplication::processEvents();
        QVERIFY(view.isLoading());
        QCOMPARE(view.figure, std::nullopt);
        QCOMPARE(view.failures, 0);
        Q_EMIT b.opened(second);
        QVERIFY(accWaitUntil([&view] { return !view.isLoading(); }));
        QTEST(view.figure.value_or(-1), "figure");
        QTEST(view.failures, "failures");
        // One change when the first read started and one when the latest ended.
        QCOMPARE(loading.count(), 2);
    }

    // Dropping the figures ends the busy state at once; the answer under way
    // changes nothing when it comes.
    void droppedReadChangesNothing()
    {
        View view;
        Gate a;
        view.load(&a);
        view.drop();
        QVERIFY(!view.isLoading());
        Q_EMIT a.opened(5);
        QCoreApplication::processEvents();
        QCOMPARE(view.figure, std::nullopt);
        QVERIFY(!view.isLoading());
    }
};

QTEST_MAIN(TestAccLineItemView)
#include "tst_acc_line_item_view.moc"
