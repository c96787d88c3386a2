/*
 * Drives the purchase return form's state and the catalog that saves and posts it, against a
 * scripted or demo service. Tests build a Bench, open an invoice, type quantities and run save()
 * or post() to the end, then read what that left: the request sent, the question asked, the snack
 * bar text and the calls that tell the shell and reload the list. An invoice opened from JSON text
 * costs no request, while one opened by its demo id costs a GET, which the request counts must
 * allow for. The clock, the locale and the question seam are shared by the whole program, so
 * init(), cleanup() and Bench set them up and release them.
 */
#include "screens/modules/purchases/acc_purchase_reversal_state.h"

#include "screens/modules/purchases/acc_purchase_reversal_catalog.h"

#include "core/acc_json_coercion.h"
#include "l10n/acc_locale_controller.h"
#include "services/acc_api.h"
#include "support/acc_pixels.h"
#include "support/acc_service_bench.h"
#include "support/acc_settle.h"
#include "theme/acc_theme.h"
#include "utils/acc_clock.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_action.h"
#include "widgets/acc_confirm.h"
#include "widgets/acc_host.h"
#include "widgets/acc_program_look.h"
#include "widgets/acc_question_dialog.h"
#include "widgets/acc_snack_bar.h"

#include <QCoroTimer>
#include <QPushButton>
#include <QtTest>

#include <chrono>
#include <memory>
#include <optional>

using Mode = AccPurchaseReversalState::Mode;
using Text = AccPurchaseReversalState::Text;

namespace {

// The save and post addresses of invoice 77. A scripted answer is matched on verb and address, so
// the same constants serve for scripting and for checking where the request went.
const QByteArray kPath = "/api/v1/accounting/purchases/77/reversal-draft";
const QByteArray kPostPath = "/api/v1/accounting/purchases/77/reversal-draft/post";

// Invoice 77, not in the demo data: its requests are scripted. Line 11 has
// plenty left to return, line "12" (an id sent as text) three units.
const char *kInvoice = R"({"id": 77, "invoice_no": "PUR-77", "currency_code": "IQD", "discount": 0, "subtotal": 0,
    "lines": [{"id": 11, "item": {"sku": "RICE-01", "name_en": "Basmati rice", "name_ar": "رز بسمتي"},
               "qty": 2000, "reversed_qty": 0, "remaining_qty": 2000, "unit_cost": 500},
              {"id": "12", "item": {"sku": "OIL-01", "name": "Sunflower oil"},
               "qty": 5, "reversed_qty": 2, "remaining_qty": 3, "unit_cost": 100}]})";

AccJson json(const char *text)
{
    return AccJson::parse(text);
}

// "11=2;12=1,500": the quantity texts to type, by line id.
void typeQuantities(AccPurchaseReversalState &state, const QString &typed)
{
    // Entries are parted by semicolons because a comma belongs to the quantity: "12=1,500" must
    // reach the field as "1,500". Empty parts are skipped, so typing "" touches no field, while
    // "11=" does write an empty text into field 11. Every entry needs its equals sign.
    for (const QString &entry : typed.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        state.setQtyText(entry.left(equals).toLongLong(), entry.mid(equals + 1));
    }
}

// The quantity texts of every field, "11=2;12=" in id order.
QString quantities(const AccPurchaseReversalState &state)
{
    QStringList entries;
    // The ids come from the state itself, so the joined text also shows which fields exist: a
    // field that is missing or one too many fails a comparison just as a wrong quantity does.
    for (const qint64 id : state.qtyFieldIds())
        entries << QStringLiteral("%1=%2").arg(id).arg(state.qtyText(id));
    return entries.join(QLatin1Char(';'));
}

// A catalog load that takes a moment, so that a post can be seen to wait.
struct CatalogProbe
{
    int started = 0;
    int finished = 0;

    QCoro::Task<> load()
    {
        ++started;
        co_await QCoro::sleepFor(std::chrono::milliseconds(30));
        ++finished;
    }
};

// The demo service, signed in, the repositories over it, a window for the
// messages, and the returns' catalog over all of them: its form is the state
// under test, its actions save and post it.
struct Bench
{
    AccServiceBench service{AccServiceBenchOptions{.demo = true}};
    AccStandin &standin = service.standin();
    AccApi *api = &service.api();
    std::optional<AccRepositories> repositories = AccRepositories::load(service.api());
    QWidget window;
    AccWidgetHost host{&window};
    AccActionRunner *runner = new AccActionRunner(&window, &host);
    CatalogProbe catalog;
    // One entry for each call of onFormOpenChanged, in order: {true, false} means the form was
    // opened once and then closed once.
    QList<bool> shellTold;
    QList<AccQuestion> asked;
    // An index into the question's choices, Cancel being 0 and Return 1; no value means the
    // question was dismissed. The answerer reads it when the question comes, so a test may change
    // it after the bench is built.
    std::optional<int> answer = 1; // the confirm button
    std::unique_ptr<AccPurchaseReversalCatalog> returns;
    // Borrowed from returns. It must not be used once returns has been reset.
    AccPurchaseReversalState *state = nullptr;

    Bench()
    {
        window.resize(640, 480);
        window.show();

        // The seam is static and the lambda holds this bench, so the destructor has to take it out
        // again. Questions are recorded before they are answered, which lets a cancelled one be
        // checked too.
        AccQuestionSeam::setAnswerer([this](const AccQuestion &question) {
            asked.append(question);
            return answer;
        });
        AccPurchaseReversalCatalog::Options options;
        options.host = &host;
        options.runner = runner;
        options.onFormOpenChanged = [this](bool open) { shellTold.append(open); };
        options.reloadList = [this] { return catalog.load(); };
        returns = std::make_unique<AccPurchaseReversalCatalog>(*repositories, std::move(options));
        state = returns->form();
    }

    ~Bench()
    {
        // Taken out first, because the wait below runs the event loop and a question arriving then
        // must not reach a bench that is being torn down.
        AccQuestionSeam::setAnswerer({});
        // No answer may resume a task after the client is gone (the bench
        // waits for the requests in flight as it goes).
        accWaitUntil([this] { return catalog.started == catalog.finished; });
    }

    // Hands the parsed invoice straight to the state. Nothing is fetched, so the service's request
    // count stays at 0.
    void open(const char *invoice) { state->applyPurchase(AccPurchase(json(invoice))); }
    // Fetches the invoice first, so one GET is logged before the test's own action. Clear the
    // requests after it when counting.
    void open(qint64 demoId) { state->applyPurchase(accRunTask(api->getPurchase(demoId))); }

    QString message()
    {
        // No bar gives an empty text, so an empty result stands for "nothing was said".
        AccSnackBar *bar = AccSnackBar::current(&window);
        return bar ? bar->text() : QString();
    }

    // Parsed and written out again, so that spacing in the request does not matter. The expected
    // body is put through the same two steps.
    QByteArray lastBody() const { return QByteArray::fromStdString(standin.last().json().dump()); }

    // The demo invoice as the service now holds it.
    AccJsonObject stored(qint64 id) { return accRunTask(api->getPurchase(id)).toJson(); }
};

} // namespace

// Qt Test calls initTestCase() once, and init() and cleanup() around each row of a test's data, so
// a row never sees the bench, the date or the locale of the row before it. A slot ending in _data
// fills the table for the test of the same name.
class TstAccPurchaseReversalState : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void requestBodies_data();
    void requestBodies();
    void summary_data();
    void summary();
    void refusedBeforeSending_data();
    void refusedBeforeSending();
    void draftFillsTheForm_data();
    void draftFillsTheForm();
    void fieldsFollowTheOpenInvoice();
    void postAsksThenPosts_data();
    void postAsksThenPosts();
    void saveStoresTheDraftAndCloses();
    void refusalKeepsTheForm_data();
    void refusalKeepsTheForm();
    void secondPressDoesNothing();
    void stateGoneWhileSaving();
    void questionAndMessageLook_data();
    void questionAndMessageLook();
};

void TstAccPurchaseReversalState::initTestCase()
{
    accApplyProgramLook(qApp);
}

void TstAccPurchaseReversalState::init()
{
    AccLocaleController::instance()->setLocale(AccLocale::en);
    // Today is fixed at 3 June 2026. The "2026-06-03" expected in later tests is this day, filled
    // in when neither the invoice nor the user gives a date.
    AccClock::set([] { return QDateTime(QDate(2026, 6, 3), QTime(10, 0)); });
}

void TstAccPurchaseReversalState::cleanup()
{
    AccClock::set({});
}

void TstAccPurchaseReversalState::requestBodies_data()
{
    QTest::addColumn<bool>("post");
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("notes");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QByteArray>("body");

    // A save sends the empty date as an empty text, so that a draft can be stored without one.
    // Notes made of spaces alone count as none, and their key is left out.
    QTest::newRow("save full, empty date, blank notes")
        << false << Mode::full << "" << "   " << "" << QByteArray(R"({"reversal_date":"","is_full":true})");
    // A full return names no lines at all: what was typed in partial mode stays in the fields but
    // does not travel.
    QTest::newRow("save full ignores typed quantities")
        << false << Mode::full << "11=5;12=1" << "" << "2026-06-02"
        << QByteArray(R"({"reversal_date":"2026-06-02","is_full":true})");
    // Typed as 12 then 11, sent as 11 then 12, the order of the invoice. The comma in "1,500" is
    // grouping and gives 1500, the notes lose their outer spaces, and " 2026-6-2 " is trimmed and
    // padded to "2026-06-02".
    QTest::newRow("save partial in line order, grouping read, date written out")
        << false << Mode::partial << "12=1;11=1,500" << " torn bags " << " 2026-6-2 "
        << QByteArray(R"({"reversal_date":"2026-06-02","notes":"torn bags","is_full":false,)"
                      R"("lines":[{"line_id":11,"qty":1500.0},{"line_id":12,"qty":1.0}]})");
    QTest::newRow("save partial: a blank field is 0, 0.0001 above the remaining still goes")
        << false << Mode::partial << "11=;12=3.0001" << "" << "2026-06-02"
        << QByteArray(R"({"reversal_date":"2026-06-02","is_full":false,"lines":[{"line_id":12,"qty":3.0001}]})");
    // Here post differs from save: with no date typed the key is left out, where save sends it
    // empty.
    QTest::newRow("post full leaves an empty date out")
        << true << Mode::full << "11=5" << "" << "" << QByteArray(R"({"is_full":true})");
    QTest::newRow("post partial")
        << true << Mode::partial << "11=2.5" << "damaged" << "2026-06-02"
        << QByteArray(R"({"reversal_date":"2026-06-02","notes":"damaged","is_full":false,)"
                      R"("lines":[{"line_id":11,"qty":2.5}]})");
}

void TstAccPurchaseReversalState::requestBodies()
{
    QFETCH(bool, post);
    QFETCH(Mode, mode);
    QFETCH(QString, typed);
    QFETCH(QString, notes);
    QFETCH(QString, date);
    QFETCH(QByteArray, body);
    Bench bench;
    // Both answers are scripted for every row. The verb and path checked below show which one was
    // asked for.
    bench.standin.scriptJson("PUT", kPath, AccJson::object());
    bench.standin.scriptJson("POST", kPostPath, {{"message", "ok"}, {"purchase", json(kInvoice)}});
    bench.open(kInvoice);
    // Typed while the invoice is still in full mode, its mode when it has no draft, and before the
    // mode is set. The partial rows therefore also prove that switching mode keeps the texts.
    typeQuantities(*bench.state, typed);
    bench.state->setMode(mode);
    bench.state->setText(Text::notes, notes);
    bench.state->setText(Text::reversalDate, date);

    accRunTask(post ? bench.returns->post() : bench.returns->save());

    // The invoice came from text and the list reload is a probe, so the one request is the save or
    // the post itself.
    QCOMPARE(bench.standin.count(), 1);
    QCOMPARE(bench.standin.last().verb, post ? QByteArray("POST") : QByteArray("PUT"));
    QCOMPARE(bench.standin.last().path, post ? kPostPath : kPath);
    QCOMPARE(bench.lastBody(), QByteArray::fromStdString(AccJson::parse(body.toStdString()).dump()));
    QCOMPARE(bench.asked.size(), post ? 1 : 0);
    QCOMPARE(bench.message(), post ? QStringLiteral("Return completed") : QStringLiteral("Return draft saved"));
}

void TstAccPurchaseReversalState::summary_data()
{
    QTest::addColumn<QByteArray>("invoice");
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("amount");
    QTest::addColumn<int>("lines");

    // Builds an invoice from two raw JSON pieces: header is a run of members without a comma at
    // either end, and lines is a whole array.
    const auto invoice = [](const char *header, const char *lines) {
        return QByteArray(R"({"id": 5, )") + header + R"(, "lines": )" + lines + "}";
    };
    const char *oneLine = R"([{"id": 1, "remaining_qty": 5, "unit_cost": 500}])";
    // 2 × 500 = 1000. The return carries its share of the invoice discount, 1000 × 1000 / 10000 =
    // 100, which leaves 900.
    QTest::newRow("discount shared by the subtotal")
        << invoice(R"("discount": 1000, "subtotal": 10000)", oneLine) << Mode::partial << "1=2" << 900.0 << 1;
    // With no subtotal to share by, the discount is dropped instead of dividing by zero: the
    // amount stays 2 × 500 = 1000.
    QTest::newRow("subtotal 0 ignores the discount")
        << invoice(R"("discount": 1000, "subtotal": 0)", oneLine) << Mode::partial << "1=2" << 1000.0 << 1;
    QTest::newRow("no subtotal ignores the discount")
        << invoice(R"("discount": "1000")", oneLine) << Mode::partial << "1=2" << 1000.0 << 1;
    // 3 × 100 + 2.5 × 10 = 325 over two lines. The line with nothing remaining is not counted, the
    // one without an id is, its quantity is read from text, and the element that is not an object
    // is passed over. The typed "1=1" has no say in full mode.
    QTest::newRow("full mode takes every remaining quantity")
        << invoice(R"("discount": 0)", R"([{"id": 1, "remaining_qty": 3, "unit_cost": 100},
                                           {"id": 2, "remaining_qty": 0, "unit_cost": 50},
                                           {"remaining_qty": "2.5", "unit_cost": 10}, "not a line"])")
        << Mode::full << "1=1" << 325.0 << 2;
    // 1500 × 2 = 3000. Read as a decimal comma, the same text would give 1.5 × 2 = 3.
    QTest::newRow("1,500 reads 1500")
        << invoice(R"("discount": 0)", R"([{"id": 1, "remaining_qty": 2000, "unit_cost": 2}])") << Mode::partial
        << "1=1,500" << 3000.0 << 1;
    QTest::newRow("a blank field is 0") << invoice(R"("discount": 0)", oneLine) << Mode::partial << "1= " << 0.0 << 0;
    // A comma followed by one digit is not grouping, so the text is no number. The summary leaves
    // the line out quietly; the refusal comes at save or post.
    QTest::newRow("1,5 counts nothing") << invoice(R"("discount": 0)", oneLine) << Mode::partial << "1=1,5" << 0.0
                                        << 0;
    // 5.0001 × 500 = 2500.05: the allowed excess is included, and the amount uses the quantity as
    // typed.
    QTest::newRow("exactly 0.0001 above the remaining counts")
        << invoice(R"("discount": 0)", oneLine) << Mode::partial << "1=5.0001" << 2500.05 << 1;
    // Past the allowed excess the whole line drops out. It is not cut to the remaining 5, which
    // would have given 2500.
    QTest::newRow("0.0002 above the remaining is left out")
        << invoice(R"("discount": 0)", oneLine) << Mode::partial << "1=5.0002" << 0.0 << 0;
}

void TstAccPurchaseReversalState::summary()
{
    QFETCH(QByteArray, invoice);
    QFETCH(Mode, mode);
    QFETCH(QString, typed);
    QFETCH(double, amount);
    QFETCH(int, lines);
    Bench bench;
    // Before an invoice is opened the summary must already be usable, with no lines.
    QCOMPARE(bench.state->returnSummary().lineCount, 0);
    bench.open(invoice.constData());
    typeQuantities(*bench.state, typed);
    bench.state->setMode(mode);
    const AccPurchaseReversalState::Summary summary = bench.state->returnSummary();
    // QCOMPARE compares doubles with a relative tolerance, so rounding in a result such as 2500.05
    // does not fail the row.
    QCOMPARE(summary.amount, amount);
    QCOMPARE(summary.lineCount, lines);
}

void TstAccPurchaseReversalState::refusedBeforeSending_data()
{
    QTest::addColumn<bool>("post");
    QTest::addColumn<QByteArray>("invoice");
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("message");

    // One line has 0 remaining and the other has no remaining quantity at all; both count as
    // nothing to return.
    const QByteArray nothingLeft = R"({"id": 77, "lines": [{"id": 11, "remaining_qty": 0, "unit_cost": 5},
                                                          {"id": 12, "unit_cost": 5}]})";
    const QString invalid = QStringLiteral("Return quantity of RICE-01 — Basmati rice is not a valid number");
    const QString above = QStringLiteral("Return quantity of OIL-01 — Sunflower oil is above the remaining quantity");
    const QString required = QStringLiteral("Enter a return qty for at least one line");
    // Save and post share the same checks, so each case is made twice, with the action put before
    // its name to keep the row names apart.
    for (const bool post : {false, true}) {
        const QByteArray action = post ? "post: " : "save: ";
        // Fills the post column and returns the open row, so the caller's first value belongs to
        // the invoice column.
        const auto row = [&](const char *name) -> QTestData & { return QTest::newRow((action + name).constData()) << post; };
        row("nothing remaining") << nothingLeft << Mode::full << "" << "" << required;
        row("no quantity typed") << QByteArray(kInvoice) << Mode::partial << "11= " << "" << required;
        row("1,5") << QByteArray(kInvoice) << Mode::partial << "11=1,5;12=1" << "" << invalid;
        row("letters") << QByteArray(kInvoice) << Mode::partial << "12=1;11=abc" << "" << invalid;
        row("two points") << QByteArray(kInvoice) << Mode::partial << "11=1.2.3" << "" << invalid;
        row("0.0002 above the remaining") << QByteArray(kInvoice) << Mode::partial << "11=1;12=3.0002" << ""
                                          << above;
        row("no invoice") << QByteArray() << Mode::full << "" << "" << QStringLiteral("Select an invoice");
        // The invoice does open, but "x" gives no id to build an address from, so it is refused
        // with the same words as no invoice.
        row("invoice without an id") << QByteArray(R"({"id": "x", "lines": [{"id": 1, "remaining_qty": 1}]})")
                                     << Mode::full << "" << "" << QStringLiteral("Select an invoice");
        // It has the shape of a date, but February has no 30th day.
        row("not a date") << QByteArray(kInvoice) << Mode::full << "" << "2026-02-30"
                          << QStringLiteral("Enter a valid date");
    }
}

void TstAccPurchaseReversalState::refusedBeforeSending()
{
    QFETCH(bool, post);
    QFETCH(QByteArray, invoice);
    QFETCH(Mode, mode);
    QFETCH(QString, typed);
    QFETCH(QString, date);
    QFETCH(QString, message);
    Bench bench;
    // An empty column means that no invoice is opened, not that an empty one is parsed.
    if (!invoice.isEmpty())
        bench.open(invoice.constData());
    typeQuantities(*bench.state, typed);
    bench.state->setMode(mode);
    if (!date.isEmpty())
        bench.state->setText(Text::reversalDate, date);
    const QString before = quantities(*bench.state);

    accRunTask(post ? bench.returns->post() : bench.returns->save());

    // A refusal is a message and nothing else: no request, no question, and the invoice and the
    // typed texts stay as they were, so the user can correct them.
    QCOMPARE(bench.message(), message);
    QCOMPARE(bench.standin.count(), 0);
    QCOMPARE(bench.asked.size(), 0);
    QCOMPARE(bench.state->openedInvoice().has_value(), !invoice.isEmpty());
    QCOMPARE(quantities(*bench.state), before);
    QVERIFY(!bench.returns->saving() && !bench.returns->posting());
}

void TstAccPurchaseReversalState::draftFillsTheForm_data()
{
    QTest::addColumn<QByteArray>("draft");
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("notes");
    QTest::addColumn<QString>("typed");

    // Without a draft the form starts as a full return dated today, with empty quantities.
    QTest::newRow("no draft") << QByteArray("null") << Mode::full << "2026-06-03" << "" << "11=;12=";
    QTest::newRow("full draft")
        << QByteArray(R"({"is_full": true, "reversal_date": "2026-05-28", "notes": "torn", "lines": []})")
        << Mode::full << "2026-05-28" << "torn" << "11=;12=";
    // Only a JSON true makes a draft full. The number 1 here and the text "true" in the next row
    // both open as partial.
    QTest::newRow("is_full 1 is partial") << QByteArray(R"({"is_full": 1, "lines": [{"line_id": 11, "qty": 2}]})")
                                          << Mode::partial << "2026-06-03" << "" << "11=2;12=";
    // A null date is filled with today, as a missing one is. An empty text, in the last row below,
    // is a stored choice and stays empty.
    QTest::newRow("is_full as text is partial") << QByteArray(R"({"is_full": "true", "reversal_date": null})")
                                                << Mode::partial << "2026-06-03" << "" << "11=;12=";
    QTest::newRow("lines: a line not on the invoice, an id as text, no quantity, inputs unrounded")
        << QByteArray(R"({"is_full": false, "reversal_date": "2026-05-28 09:30:00", "notes": 7,
                          "lines": [{"line_id": 99, "qty": 4}, {"line_id": "12", "qty": 0.125},
                                    {"line_id": 11}, {"qty": 1}, "junk"]})")
        << Mode::partial << "2026-05-28" << "7" << "11=;12=0.125";
    QTest::newRow("large quantity written without grouping")
        << QByteArray(R"({"is_full": false, "reversal_date": "", "lines": [{"line_id": 11, "qty": 1500}]})")
        << Mode::partial << "" << "" << "11=1500;12=";
}

void TstAccPurchaseReversalState::draftFillsTheForm()
{
    QFETCH(QByteArray, draft);
    QFETCH(Mode, mode);
    QFETCH(QString, date);
    QFETCH(QString, notes);
    QFETCH(QString, typed);
    Bench bench;
    AccJson invoice = json(kInvoice);
    // The draft travels inside the invoice. For the first row this stores a JSON null, which has
    // to read like no draft.
    invoice["reversal_draft"] = AccJson::parse(draft.toStdString());
    // What was typed for another invoice does not stay.
    bench.state->setMode(Mode::partial);
    bench.state->setText(Text::notes, QStringLiteral("old"));
    bench.state->applyPurchase(AccPurchase(invoice));

    QCOMPARE(bench.state->mode(), mode);
    QCOMPARE(bench.state->reversalDateText(), date);
    QCOMPARE(bench.state->notesText(), notes);
    QCOMPARE(quantities(*bench.state), typed);
    QCOMPARE(bench.state->invoiceText(), QStringLiteral("PUR-77"));
    // Told once, by the opening; setting the mode and the notes beforehand, with no invoice open,
    // told the shell nothing.
    QCOMPARE(bench.shellTold, QList<bool>{true});
}

void TstAccPurchaseReversalState::fieldsFollowTheOpenInvoice()
{
    Bench bench;
    QSignalSpy qtySignals(bench.state, &AccPurchaseReversalState::qtyTextChanged);
    // Ids as a whole number, a text and a real; a line without an id and an
    // element that is not a line get no field.
    bench.open(R"({"id": 1, "invoice_no": 501, "lines": [{"id": 11, "remaining_qty": 4}, {"id": "12", "remaining_qty": 0},
                   {"id": 13.7, "remaining_qty": 1.5}, {"remaining_qty": 9}, 7]})");
    QCOMPARE(bench.state->qtyFieldIds(), (QList<qint64>{11, 12, 13}));
    QCOMPARE(bench.state->invoiceText(), QStringLiteral("501"));

    bench.state->setMode(Mode::partial);
    // 99 has no field, so its text must not create one.
    typeQuantities(*bench.state, QStringLiteral("11=1;12=2;99=5"));
    QCOMPARE(quantities(*bench.state), QStringLiteral("11=1;12=2;13="));
    // Full mode takes every line with something remaining, with an id or not.
    bench.state->setMode(Mode::full);
    QCOMPARE(bench.state->returnSummary().lineCount, 3);
    bench.state->setMode(Mode::partial);
    QCOMPARE(quantities(*bench.state), QStringLiteral("11=1;12=2;13="));

    // Filling keeps the mode; a line with nothing remaining keeps its text.
    bench.state->fillAllRemaining();
    QCOMPARE(quantities(*bench.state), QStringLiteral("11=4;12=2;13=1.5"));
    bench.state->fillLineRemaining(12, 0.3);
    QCOMPARE(bench.state->qtyText(12), QStringLiteral("0.3"));
    QCOMPARE(bench.state->mode(), Mode::partial);
    // Five texts have changed by now: 11 and 12 typed, 11 and 13 filled together, then 12 filled
    // alone. More signals are accepted, fewer are not.
    QVERIFY(qtySignals.count() >= 5);

    // Another invoice leaves exactly its own line ids, all empty.
    bench.open(R"({"id": 2, "lines": [{"id": 12, "remaining_qty": 1}, {"id": 14, "remaining_qty": 1}]})");
    QCOMPARE(quantities(*bench.state), QStringLiteral("12=;14="));
    QCOMPARE(bench.state->invoiceText(), QString());
    QCOMPARE(bench.state->mode(), Mode::full);

    bench.state->setText(Text::notes, QStringLiteral("n"));
    bench.state->setText(Text::reversalDate, QStringLiteral("2026-01-01"));
    bench.state->clearInvoice();
    QVERIFY(!bench.state->openedInvoice());
    QVERIFY(bench.state->qtyFieldIds().isEmpty());
    QCOMPARE(bench.state->notesText(), QString());
    QCOMPARE(bench.state->reversalDateText(), QStringLiteral("2026-06-03"));
    QCOMPARE(bench.shellTold, (QList<bool>{true, true, false}));
    // Clearing the invoice started the only reload; opening one starts none. The load may still be
    // in its sleep here, and the Bench destructor waits for it.
    QCOMPARE(bench.catalog.started, 1);
}

void TstAccPurchaseReversalState::postAsksThenPosts_data()
{
    QTest::addColumn<qint64>("invoice");
    QTest::addColumn<std::optional<int>>("answer");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("status"); // empty: nothing posted

    // Invoice 4: rice 5 × 2,000 and chicken 2.5 × 6,500 of a 215,000 subtotal
    // with a 3,000 discount: 26,250 − 366.28.
    const QString partial = QStringLiteral("Return the specified quantities?\n\nLines to return: 2\nReturn amount: ")
                            + accLtrIsolated(QStringLiteral("25,883.72 IQD"));
    // Invoice 5, every remaining quantity: cola 216 × 0.5 and sugar 30 × 0.9, in dollars.
    const QString full = QStringLiteral("Return all remaining quantities of this invoice? Stock and the supplier’s "
                                        "balance will be updated.\n\nLines to return: 2\nReturn amount: ")
                         + accLtrIsolated(QStringLiteral("135 USD"));
    QTest::newRow("partial draft confirmed") << qint64(4) << std::optional<int>(1) << partial
                                             << QStringLiteral("partially_reversed");
    QTest::newRow("full draft confirmed") << qint64(5) << std::optional<int>(1) << full << QStringLiteral("reversed");
    QTest::newRow("cancelled") << qint64(4) << std::optional<int>(0) << partial << QString();
    QTest::newRow("dismissed") << qint64(5) << std::optional<int>() << full << QString();
}

void TstAccPurchaseReversalState::postAsksThenPosts()
{
    QFETCH(qint64, invoice);
    QFETCH(std::optional<int>, answer);
    QFETCH(QString, question);
    QFETCH(QString, status);
    Bench bench;
    bench.answer = answer;
    bench.open(invoice);
    // Drops the GET that opened the invoice, so that the counts below begin with the post.
    bench.standin.clearRequests();
    const QString typed = quantities(*bench.state);

    accRunTask(bench.returns->post());

    QCOMPARE(bench.asked.size(), 1);
    QCOMPARE(bench.asked.first().title, QStringLiteral("Confirm return"));
    QCOMPARE(bench.asked.first().text, question);
    QCOMPARE(bench.asked.first().choices, (QStringList{QStringLiteral("Cancel"), QStringLiteral("Return")}));
    QVERIFY(!bench.returns->posting());
    if (status.isEmpty()) {
        // Cancelled or dismissed, the question has the last word: nothing is sent, and the form
        // stays open with its quantities.
        QCOMPARE(bench.standin.count(), 0);
        QVERIFY(bench.state->openedInvoice());
        QCOMPARE(quantities(*bench.state), typed);
        QCOMPARE(bench.shellTold, QList<bool>{true});
        QCOMPARE(bench.catalog.started, 0);
        return;
    }
    // The post carries the form's content itself; no save goes out before it.
    QCOMPARE(bench.standin.count(), 1);
    QCOMPARE(bench.message(), QStringLiteral("Return completed"));
    QVERIFY(!bench.state->openedInvoice());
    QVERIFY(bench.state->qtyFieldIds().isEmpty());
    QCOMPARE(bench.shellTold, (QList<bool>{true, false}));
    // The post ended only after the catalog had loaded again.
    QCOMPARE(bench.catalog.started, 1);
    QCOMPARE(bench.catalog.finished, 1);

    // Fetches the invoice again and so adds a request. It has to stay below the count.
    const AccJsonObject stored = bench.stored(invoice);
    QCOMPARE(asString(stored, "status"), std::optional<QString>(status));
    QVERIFY(!asMap(stored, "reversal_draft"));
}

void TstAccPurchaseReversalState::saveStoresTheDraftAndCloses()
{
    Bench bench;
    bench.open(2); // posted, no draft yet
    QCOMPARE(bench.state->mode(), Mode::full);
    bench.state->setMode(Mode::partial);
    // Taken before the save, because closing the form empties the list of fields and the ids are
    // needed again after reopening.
    const QList<qint64> ids = bench.state->qtyFieldIds();
    QCOMPARE(ids.size(), 2);
    bench.state->fillLineRemaining(ids.last(), 10);
    bench.state->setText(Text::notes, QStringLiteral("كراتين تالفة"));
    bench.standin.clearRequests();

    accRunTask(bench.returns->save());

    QCOMPARE(bench.message(), QStringLiteral("Return draft saved"));
    QVERIFY(!bench.state->openedInvoice());
    QVERIFY(!bench.returns->saving());
    QCOMPARE(bench.shellTold, (QList<bool>{true, false}));
    QCOMPARE(bench.catalog.started, 1);
    QCOMPARE(bench.standin.count(), 1);
    QCOMPARE(bench.standin.last().verb, QByteArray("PUT"));

    // Opened again, the invoice shows the stored draft.
    bench.open(2);
    QCOMPARE(bench.state->mode(), Mode::partial);
    QCOMPARE(bench.state->notesText(), QStringLiteral("كراتين تالفة"));
    QCOMPARE(bench.state->reversalDateText(), QStringLiteral("2026-06-03"));
    // The line left blank was not sent, so it comes back blank and not as 0.
    QCOMPARE(bench.state->qtyText(ids.first()), QString());
    QCOMPARE(bench.state->qtyText(ids.last()), QStringLiteral("10"));
}

void TstAccPurchaseReversalState::refusalKeepsTheForm_data()
{
    QTest::addColumn<bool>("post");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("message");

    const QByteArray refusal = R"({"message": "الكمية أكبر من المتبقي"})";
    QTest::newRow("save refused") << false << 422 << refusal << QStringLiteral("الكمية أكبر من المتبقي");
    QTest::newRow("post refused") << true << 422 << refusal << QStringLiteral("الكمية أكبر من المتبقي");
    // The reply is no JSON and holds no message to show. The empty column tells the test to ask
    // only that some text appears.
    QTest::newRow("post fails with a page") << true << 502 << QByteArray("<html>Bad gateway</html>")
                                            << QString(); // the client's own text for it
}

void TstAccPurchaseReversalState::refusalKeepsTheForm()
{
    QFETCH(bool, post);
    QFETCH(int, status);
    QFETCH(QByteArray, answer);
    QFETCH(QString, message);
    Bench bench;
    // The type follows the first character of the answer, so the page arrives as HTML and not as
    // broken JSON.
    bench.standin.script(post ? "POST" : "PUT", post ? kPostPath : kPath, status, answer,
                         answer.startsWith('{') ? "application/json" : "text/html");
    bench.open(kInvoice);
    bench.state->setMode(Mode::partial);
    typeQuantities(*bench.state, QStringLiteral("11=2;12=1"));
    bench.state->setText(Text::notes, QStringLiteral("n"));
    bench.state->setText(Text::reversalDate, QStringLiteral("2026-06-01"));

    accRunTask(post ? bench.returns->post() : bench.returns->save());

    // One request even after the failure: nothing is tried again on its own.
    QCOMPARE(bench.standin.count(), 1);
    QVERIFY(!bench.message().isEmpty());
    if (!message.isEmpty())
        QCOMPARE(bench.message(), message);
    QVERIFY(bench.state->openedInvoice());
    QCOMPARE(bench.state->mode(), Mode::partial);
    QCOMPARE(quantities(*bench.state), QStringLiteral("11=2;12=1"));
    QCOMPARE(bench.state->notesText(), QStringLiteral("n"));
    QCOMPARE(bench.state->reversalDateText(), QStringLiteral("2026-06-01"));
    QVERIFY(!bench.returns->saving() && !bench.returns->posting());
    // The shell was not told of a close and the list was not reloaded, because nothing has changed
    // on the service.
    QCOMPARE(bench.shellTold, QList<bool>{true});
    QCOMPARE(bench.catalog.started, 0);
}

void TstAccPurchaseReversalState::secondPressDoesNothing()
{
    Bench bench;
    // The answer is held back 150 ms, so that the first save is still running when the next two
    // actions come.
    bench.standin.script("PUT", kPath, AccStandinReply::json(200, AccJson::object(), 150));
    bench.open(kInvoice);
    // A QCoro task starts to run when it is called, so saving() must be true before the event loop
    // has turned once.
    QCoro::Task<> first = bench.returns->save();
    QVERIFY(bench.returns->saving());
    accRunTask(bench.returns->save());
    // A running save blocks post as well, and before its question: an answer given then would
    // confirm something that cannot start.
    accRunTask(bench.returns->post());
    QVERIFY(bench.asked.isEmpty());
    accRunTask(std::move(first));
    QCOMPARE(bench.standin.count(), 1);
    QVERIFY(!bench.returns->saving());
}

void TstAccPurchaseReversalState::stateGoneWhileSaving()
{
    Bench bench;
    bench.standin.script("PUT", kPath, AccStandinReply::json(200, AccJson::object(), 100));
    bench.open(kInvoice);
    QCoro::Task<> save = bench.returns->save();
    // Destroys the catalog while its save waits for the answer. The task is held by the test, so
    // it still resumes, and must then end without touching the object that is gone.
    bench.returns.reset();
    accRunTask(std::move(save));
    QCOMPARE(bench.standin.count(), 1);
    // The save reached the service, but nobody is left to close the form or reload the list, so
    // neither callback is called.
    QCOMPARE(bench.shellTold, QList<bool>{true});
    QCOMPARE(bench.catalog.started, 0);
}

// The real question and a message over a window, saved as pictures to be
// looked at in both directions.
void TstAccPurchaseReversalState::questionAndMessageLook_data()
{
    QTest::addColumn<AccLocale>("locale");
    QTest::newRow("ar") << AccLocale(AccLocale::ar);
    QTest::newRow("en") << AccLocale(AccLocale::en);
}

void TstAccPurchaseReversalState::questionAndMessageLook()
{
    ACC_PICTURES_ONLY();
    QFETCH(AccLocale, locale);
    AccLocaleController::instance()->setLocale(locale);
    Bench bench;
    // Takes out the bench's answerer, so that post() opens the real dialog.
    AccQuestionSeam::setAnswerer({});
    bench.window.resize(900, 600);
    QVERIFY(QTest::qWaitForWindowExposed(&bench.window));
    // The first placeholder stays open and takes the picture's name later. The locale code keeps
    // the two rows from writing over each other.
    const QString name = QStringLiteral("/purchase_reversal_%1_") + locale.code() + QStringLiteral(".png");
    bench.open(4);

    bool shown = false;
    // Queued before post() is called, since that call does not return until the dialog is
    // answered; this runs from the event loop inside it.
    QTimer::singleShot(0, &bench.window, [&] {
        auto *dialog = bench.window.findChild<AccQuestionDialog *>();
        // A failed QVERIFY leaves only this lambda, not the test. The shown flag, set after the
        // picture is stored, lets the test notice that.
        QVERIFY(dialog);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QVERIFY(accLookSettled(dialog));
        QVERIFY(dialog->grab().toImage().save(accTestOutputFolder() + name.arg(u"confirm")));
        shown = true;
        dialog->buttons().first()->click(); // Cancel
    });
    accRunTask(bench.returns->post(), 5000);
    QVERIFY(shown);
    QCOMPARE(bench.standin.count(), 1); // the invoice's GET only

    // The quantity 11 makes save() answer with a message that names the item, so the picture shows
    // a Latin code within the sentence in both directions.
    bench.state->setQtyText(bench.state->qtyFieldIds().last(), QStringLiteral("11"));
    accRunTask(bench.returns->save());
    QVERIFY(bench.message().contains(QStringLiteral("CHK-01")));
    QVERIFY(accLookSettled(&bench.window));
    QVERIFY(bench.window.grab().toImage().save(accTestOutputFolder() + name.arg(u"message")));
}

QTEST_MAIN(TstAccPurchaseReversalState)
#include "tst_acc_purchase_reversal_state.moc"
