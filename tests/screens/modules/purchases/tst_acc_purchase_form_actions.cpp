#include "screens/modules/purchases/acc_purchase_form_page.h"
#include "screens/modules/purchases/acc_purchase_form_state.h"

#include "core/acc_json_coercion.h"
#include "core/acc_transport_exception.h"
#include "domain/mappers/acc_dto_mappers.h"
#include "l10n/acc_locale_controller.h"
#include "printing/acc_pdf_tools.h"
#include "printing/preview/acc_print_preview_page.h"
#include "services/acc_api.h"
#include "support/acc_fake_print_bridges.h"
#include "support/acc_service_bench.h"
#include "widgets/acc_host.h"
#include "utils/acc_clock.h"
#include "utils/acc_typed_number.h"
#include "widgets/acc_action.h"
#include "widgets/acc_confirm.h"

#include <QtTest>

#include <memory>
#include <optional>

using Text = AccPurchaseFormState::Text;

// Saving, posting, printing and leaving the purchase invoice form, against
// the demo service. Questions are answered by the seam, prints open the print
// preview and are read from the document it prints, and messages are read
// from the snack bar.
namespace {

// The collection path is also the base for single invoices: tests append "/2" or "/77" to script
// the answer for one id.
const QByteArray kPurchases = "/api/v1/accounting/purchases";
const QByteArray kPost = "/api/v1/accounting/purchases/post";
// The id the demo service gives the next purchase it stores.
constexpr qint64 kNewId = 61;  // after its 60 invoices

// The host of the form, scripted: it answers questions with `answer`, keeps
// what it was told and opens previews over its window.
struct Bench : AccHost
{
    // Members are destroyed in reverse order, so the page goes before the window, the repositories
    // and the service it was built on. Keep the page below them when adding members.
    AccServiceBench service{AccServiceBenchOptions{.demo = true}};
    AccStandin &standin = service.standin();
    // Loaded through the service's API and dereferenced unchecked in the constructor, so a bench
    // needs a service from which loading succeeds.
    std::optional<AccRepositories> repositories = AccRepositories::load(service.api());
    QWidget window;
    QStringList told;              // "saved" and "close", in order
    // Grows by one for each question, whatever the answer is, so its size shows how often the form
    // asked.
    QList<AccQuestion> asked;
    // 0 stands for the Cancel choice, which the form lists first, and an empty value for a
    // question dismissed without choosing. The same answer is given to each question until a test
    // changes it.
    std::optional<int> answer = 1; // the confirm button
    // Holds just the latest message. It stays a null string while nothing has been told, which is
    // what the successful saves compare against.
    QString lastTold;
    AccFakePrintBridge printer;
    struct Preview
    {
        QString title;
        QString jobName;
        QString words; // the printed text, without white space
    };
    // Gets one entry for each print whose preview opened; a print that fails before that adds
    // none.
    QList<Preview> previews;
    // The form, its actions run through this host, and its state.
    std::unique_ptr<AccPurchaseFormPage> page;
    // Belongs to the page, so it dangles once a test resets the page.
    AccPurchaseFormState *state = nullptr;

    // An empty record gives a new invoice, and a record with an id gives a stored one. The
    // constructor returns when the form has finished loading, then drops the requests made so far,
    // so request counts in the tests start at 0 with the first action.
    explicit Bench(const AccJson &record = AccJson(), bool viewOnly = false, bool returnView = false)
    {
        window.resize(640, 480);
        window.show();

        AccPurchaseFormState::Options options;
        options.initialRecord = record;
        options.viewOnly = viewOnly;
        options.returnView = returnView;
        options.host = this;
        options.onSaved = [this] { told << QStringLiteral("saved"); };
        options.onClose = [this] { told << QStringLiteral("close"); };
        options.restaurantName = QStringLiteral("Diwan");
        page = std::make_unique<AccPurchaseFormPage>(*repositories, std::move(options));
        state = page->state();
        // The choices in the form come from the state's loaded lists, so filling it earlier could
        // find no warehouse, supplier or currency.
        accWaitUntil([this] { return !state->loading(); });
        standin.clearRequests();
    }

    // Answers without suspending, so an action under test runs straight past its question. The
    // question is recorded first, so even a cancelled action leaves its title, text and choices to
    // check.
    QCoro::Task<std::optional<int>> ask(AccQuestion question) override
    {
        asked.append(question);
        co_return answer;
    }
    void tell(const QString &text) override { lastTold = text; }
    // The job is a by-value parameter and therefore lives in this coroutine's frame until the
    // awaited task ends. That matters when the job is a lambda coroutine, which reads its captures
    // from the job object itself after each suspension.
    QCoro::Task<> open(Job job) override
    {
        QCoro::Task<> opened = job(&window);
        co_await std::move(opened);
    }

    // Returns a pointer into the given list, or null when no record has that code, so the list
    // must outlive the use of the result. A record without a code compares unequal and is skipped.
    const AccJsonObject *byCode(const QList<AccJsonObject> &records, const char *code) const
    {
        for (const AccJsonObject &record : records) {
            if (asString(record, "code") == QLatin1String(code))
                return &record;
        }
        return nullptr;
    }

    // Warehouse MAIN (1), supplier 2, the currency, its rate text, one line of
    // item 1 and the discount.
    void fill(const char *currency = "USD", const QString &rate = QStringLiteral("1480"), double qty = 2,
              double unitCostIqd = 14800, const QString &discount = QStringLiteral("10"))
    {
        // The defaults make a valid invoice with round numbers: the cost is held in IQD, so 14,800
        // at 1,480 is 10 USD, two of them make 20, and the discount of 10 leaves a total of 10.
        // Since that total is above 0, saving it raises no question about a free invoice.
        state->setWarehouse(byCode(state->warehouses(), "MAIN"));
        state->setSupplier(AccPurchaseFormState::findById(state->suppliers(), 2));
        state->setCurrency(byCode(state->currencies(), currency));
        state->setText(Text::rate, rate);
        // Adds to the lines already there, so calling this twice on one bench would leave two
        // lines; the tests that expect a single line call it once.
        state->applyAddedLine(AccPurchaseLineDraft(1, QStringLiteral("RICE-01"), QStringLiteral("Rice"), qty,
                                                   unitCostIqd, QStringLiteral("KG")));
        state->setText(Text::discountValue, discount);
    }

    // "POST /api/v1/accounting/purchases", … for every request since the last clear.
    QStringList requests() const
    {
        QStringList list;
        for (const AccRecordedRequest &request : standin.requests())
            list << QString::fromLatin1(request.verb + ' ' + request.target);
        return list;
    }

    // Dumps the parsed body again, so white space on the wire plays no part, while 10.0 and 10
    // still differ as text. The index counts from the last clear and must be below the number of
    // recorded requests.
    QString body(int index) const { return QString::fromStdString(standin.requests().at(index).json().dump()); }

    QString message() const { return lastTold; }

    // Prints to the end: a preview that opens is read (its title, its job
    // name and the document it prints) and closed.
    void print()
    {
        // Started but not awaited here, because the task does not finish while its preview is
        // open. In this statement page is still the form; the local declared next hides it, and
        // from there on the name means the preview.
        QCoro::Task<bool> task = page->trigger(QStringLiteral("print"));
        QPointer<AccPrintPreviewPage> page;
        accWaitUntil([&] {
            page = AccPrintPreviewPage::current(&window);
            return page || task.isReady();
        });
        // Stays null when the task ended without a preview, as after a failed save, a refused
        // fetch or a print turned away while the form is busy. In that case nothing is printed or
        // recorded.
        if (page) {
            // Prints from the open preview so that the fake printer has a document; its latest one
            // is written to a PDF and read back as words. The title and job name must be read
            // before the page is closed.
            accRunTask(page->printDocument());
            const QString path = accPdfWriteOutput(QStringLiteral("purchase_form_print.pdf"), printer.printed().last());
            previews.append(Preview{page->title(), page->jobName(), accPdfWords(path)});
            page->closePage();
        }
        // Waits for the action itself to end after the preview closes. Without this a following
        // print could still find the first one running and be turned away.
        accWaitUntil([&] { return task.isReady(); });
    }

    // Whether the last printed document shows every one of `texts`.
    bool printedShows(const QStringList &texts) const
    {
        // White space is taken out of the wanted text because the recorded words have none, and a
        // match may sit inside a longer run of text. At least one preview must have been recorded.
        // A negated call means that at least one text is missing, so checks for absence pass a
        // single text.
        for (const QString &text : texts) {
            if (!previews.last().words.contains(accWithoutSpaces(text)))
                return false;
        }
        return true;
    }
};

AccJson json(const char *text)
{
    return AccJson::parse(text);
}

// Sends the expected text through the same parse and dump as body(), so the rows can be laid out
// over several lines and still compare equal.
QString compact(const char *text)
{
    return QString::fromStdString(AccJson::parse(text).dump());
}

} // namespace

// Qt Test calls init and cleanup around every test row, and takes the rows of a test from the slot
// of the same name ending in _data.
class TstAccPurchaseFormActions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void bodies_data();
    void bodies();
    void firstSaveCreatesLaterSavesUpdate();
    void answerWithoutIdIsAFailure();
    void storingFailuresShowTheirText_data();
    void storingFailuresShowTheirText();
    void datesAreCheckedFirst_data();
    void datesAreCheckedFirst();
    void choicesAreCheckedInOrder_data();
    void choicesAreCheckedInOrder();
    void discountsOnTheSubtotal_data();
    void discountsOnTheSubtotal();
    void postAsksSavesAndPostsOnce_data();
    void postAsksSavesAndPostsOnce();
    void refusedPostKeepsTheDraftOpen();
    void printingANewInvoiceStoresItFirst();
    void printingShowsTheStoredCopy();
    void returnViewPrintsTheReturnedLines_data();
    void returnViewPrintsTheReturnedLines();
    void printFailuresShowTheirText_data();
    void printFailuresShowTheirText();
    void backAsksOnlyForAnEditableFormWithLines_data();
    void backAsksOnlyForAnEditableFormWithLines();
    void nothingStartsWhileBusy();
    void aStateGoneWhileSavingTellsNobody();
};

void TstAccPurchaseFormActions::init()
{
    // The expected messages, questions and titles are the English ones, so the locale is set
    // before any form is built.
    AccLocaleController::instance()->setLocale(AccLocale::en);
    // New invoices take their number and date from this moment: 23:59:59 on 31 December 2025 gives
    // PUR-2025-1231-235959 and 2025-12-31. A running clock would change the expected bodies from
    // second to second.
    AccClock::set([] { return QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59)); });
}

void TstAccPurchaseFormActions::cleanup()
{
    // The clock is shared by the whole process, so the fixed function is taken out again after
    // each row.
    AccClock::set({});
}

// Each row gives what is typed and the exact body it must send. Costs are entered in IQD and sent
// in the invoice's currency, while the discount is typed in the invoice's currency already and is
// not divided by the rate.
void TstAccPurchaseFormActions::bodies_data()
{
    QTest::addColumn<QByteArray>("currency");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<double>("unitCostIqd");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<QStringList>("notes"); // supplier invoice no., due date, notes
    QTest::addColumn<QString>("expected");

    // The due date here is the invoice date that the fixed clock gives, and the bodies expected
    // with it have no notes at all: a due date on the invoice's own day adds no line to them.
    const QStringList none{QString(), QStringLiteral("2025-12-31"), QString()};
    const char *usd = R"({"invoice_no": "PUR-2025-1231-235959", "invoice_date": "2025-12-31", "warehouse_id": 1,
        "supplier_id": 2, "discount": 10.0, "currency_code": "USD", "exchange_rate": 1480.0,
        "lines": [{"item_id": 1, "qty": 2.0, "unit_cost": 10.0}]})";
    QTest::newRow("USD at 1480") << QByteArray("USD") << QStringLiteral("1480") << 14800.0 << QStringLiteral("10")
                                 << none << compact(usd);
    // The typed rate is empty, yet the body carries 1480.0, the rate of the currency record, and
    // the cost is still 14,800 / 1,480 = 10. A rate of 0 in the next row is treated the same way,
    // so it never becomes a divisor.
    QTest::newRow("blank rate: the currency's own") << QByteArray("USD") << QString() << 14800.0
                                                    << QStringLiteral("10") << none << compact(usd);
    QTest::newRow("rate 0: the currency's own") << QByteArray("USD") << QStringLiteral("0") << 14800.0
                                                << QStringLiteral("10") << none << compact(usd);
    // The comma groups thousands, so the rate is 1500 and the cost sent is 15,000 / 1,500 = 10.
    QTest::newRow("typed rate 1,500") << QByteArray("USD") << QStringLiteral("1,500") << 15000.0
                                      << QStringLiteral("10") << none
                                      << compact(R"({"invoice_no": "PUR-2025-1231-235959", "invoice_date": "2025-12-31",
        "warehouse_id": 1, "supplier_id": 2, "discount": 10.0, "currency_code": "USD", "exchange_rate": 1500.0,
        "lines": [{"item_id": 1, "qty": 2.0, "unit_cost": 10.0}]})");
    // The rate field still says 1480 here, but an IQD invoice goes out at rate 1, so the cost of
    // 2,500 and the discount of 500 are sent unchanged.
    QTest::newRow("IQD: rate 1, amounts as held")
        << QByteArray("IQD") << QStringLiteral("1480") << 2500.0 << QStringLiteral("500") << none
        << compact(R"({"invoice_no": "PUR-2025-1231-235959", "invoice_date": "2025-12-31", "warehouse_id": 1,
        "supplier_id": 2, "discount": 500.0, "currency_code": "IQD", "exchange_rate": 1.0,
        "lines": [{"item_id": 1, "qty": 2.0, "unit_cost": 2500.0}]})");
    // Two at 2,500 make 5,000, and the discount takes it all. This raises the question about a
    // total of 0, which the bench confirms with its default answer.
    QTest::newRow("discount equal to the subtotal: a free invoice")
        << QByteArray("IQD") << QString() << 2500.0 << QStringLiteral("5,000") << none
        << compact(R"({"invoice_no": "PUR-2025-1231-235959", "invoice_date": "2025-12-31", "warehouse_id": 1,
        "supplier_id": 2, "discount": 5000.0, "currency_code": "IQD", "exchange_rate": 1.0,
        "lines": [{"item_id": 1, "qty": 2.0, "unit_cost": 2500.0}]})");
    // The invoice number, the due date and the free notes become one notes text with a line for
    // each. Their outer white space is trimmed, and 2026-1-5 is written as 2026-01-05.
    QTest::newRow("labelled notes")
        << QByteArray("IQD") << QString() << 2500.0 << QStringLiteral("0")
        << QStringList{QStringLiteral(" A-17 "), QStringLiteral("2026-1-5"), QStringLiteral(" paid in cash\n")}
        << compact(R"({"invoice_no": "PUR-2025-1231-235959", "invoice_date": "2025-12-31", "warehouse_id": 1,
        "supplier_id": 2, "discount": 0.0,
        "notes": "Supplier invoice no.: A-17\nDue date: 2026-01-05\npaid in cash",
        "currency_code": "IQD", "exchange_rate": 1.0, "lines": [{"item_id": 1, "qty": 2.0, "unit_cost": 2500.0}]})");
    // Fields that are blank after trimming leave out their label as well, so the free text stands
    // alone without empty lines.
    QTest::newRow("no due date, free notes only")
        << QByteArray("IQD") << QString() << 2500.0 << QStringLiteral("0")
        << QStringList{QString(), QStringLiteral(" "), QStringLiteral("paid")}
        << compact(R"({"invoice_no": "PUR-2025-1231-235959", "invoice_date": "2025-12-31", "warehouse_id": 1,
        "supplier_id": 2, "discount": 0.0, "notes": "paid", "currency_code": "IQD", "exchange_rate": 1.0,
        "lines": [{"item_id": 1, "qty": 2.0, "unit_cost": 2500.0}]})");
}

// Saves once with save(false) and compares the whole body, so a field that is added, dropped or
// changed shows up here. The notes list must hold exactly the three entries that are indexed
// below.
void TstAccPurchaseFormActions::bodies()
{
    QFETCH(QByteArray, currency);
    QFETCH(QString, rate);
    QFETCH(double, unitCostIqd);
    QFETCH(QString, discount);
    QFETCH(QStringList, notes);
    QFETCH(QString, expected);
    Bench bench;
    bench.fill(currency.constData(), rate, 2, unitCostIqd, discount);
    bench.state->setText(Text::supplierInvoiceNo, notes[0]);
    bench.state->setText(Text::dueDate, notes[1]);
    bench.state->setText(Text::notes, notes[2]);
    QVERIFY(accRunTask(bench.page->save(false)));
    QCOMPARE(bench.requests(), QStringList{QStringLiteral("POST /api/v1/accounting/purchases")});
    QCOMPARE(bench.body(0), expected);
    QCOMPARE(bench.message(), QString());
}

// Follows one invoice through two saves: the id from the first answer turns the second save into
// an update. save(false) stores and keeps the form open, while save() with its default also
// reports "saved" and then "close".
void TstAccPurchaseFormActions::firstSaveCreatesLaterSavesUpdate()
{
    Bench bench;
    bench.fill();
    QVERIFY(accRunTask(bench.page->save(false)));
    QCOMPARE(bench.state->invoiceId(), std::optional<qint64>(kNewId));
    QVERIFY(bench.told.isEmpty()); // the form stays open
    QVERIFY(!bench.page->busy());

    bench.state->setText(Text::discountValue, QStringLiteral("5"));
    // The form has the id 61 now, so this goes out as a PATCH to that invoice. Without the kept id
    // it would store a second invoice and the collection would reach 62 rows.
    QVERIFY(accRunTask(bench.page->save()));
    QCOMPARE(bench.requests(), (QStringList{QStringLiteral("POST /api/v1/accounting/purchases"),
                                            QStringLiteral("PATCH /api/v1/accounting/purchases/61")}));
    QCOMPARE(asDouble(bench.standin.requests().at(1).json(), "discount"), std::optional<double>(5));
    QCOMPARE(bench.told, (QStringList{QStringLiteral("saved"), QStringLiteral("close")}));
    QCOMPARE(bench.standin.collection("purchases").rows().size(), std::size_t(kNewId)); // one stored, not two
}

void TstAccPurchaseFormActions::answerWithoutIdIsAFailure()
{
    Bench bench;
    bench.fill();
    // A success status with a purchase but no id in it. The script stays in force for later
    // requests too, so the post and the print below meet the same answer.
    bench.standin.script("POST", kPurchases, 201, R"({"message": "ok", "purchase": {"invoice_no": "PUR-X"}})");
    QVERIFY(!accRunTask(bench.page->save()));
    QCOMPARE(bench.message(), QStringLiteral("The service did not give the stored purchase's id."));
    QCOMPARE(bench.state->invoiceId(), std::nullopt);
    QVERIFY(!bench.page->busy());
    QVERIFY(bench.told.isEmpty());

    // Neither a post nor a print goes on from it.
    accRunTask(bench.page->trigger(QStringLiteral("post")));
    bench.print();
    // The save, the post and the print each tried to store the invoice, and each stopped there.
    // Three equal requests therefore mean that no posting request and no fetch for a preview
    // followed.
    QCOMPARE(bench.requests(), QStringList(3, QStringLiteral("POST /api/v1/accounting/purchases")));
    QVERIFY(bench.previews.isEmpty());
    QVERIFY(bench.told.isEmpty());
    QVERIFY(!bench.page->runner()->isRunning(QStringLiteral("print")));
}

void TstAccPurchaseFormActions::storingFailuresShowTheirText_data()
{
    QTest::addColumn<bool>("stored"); // the invoice was stored before (the failure is an update's)
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("message");

    // This local hides the json() helper within the function.
    const QByteArray json = "application/json; charset=utf-8";
    // The service's own message is shown as it came, in its language, although the form runs in
    // English.
    QTest::newRow("refused create") << false << json << 422 << QByteArray(R"({"message": "المورد غير نشط"})")
                                    << QStringLiteral("المورد غير نشط");
    QTest::newRow("refused update") << true << json << 422 << QByteArray(R"({"message": "لا يمكن تعديل فاتورة مرحّلة"})")
                                    << QStringLiteral("لا يمكن تعديل فاتورة مرحّلة");
    // The byte 0xff cannot occur in UTF-8, so the answer is unreadable despite its status of 201.
    // The form must report a failure and not take the status as proof that the invoice was stored
    // with a known id.
    QTest::newRow("unreadable answer") << false << json << 201 << QByteArray("\xff\xfe{}")
                                       << QStringLiteral("The answer is not valid UTF-8 text.");
    QTest::newRow("unreadable update answer") << true << json << 200 << QByteArray("{\"purchase\": \xff}")
                                              << QStringLiteral("The answer is not valid UTF-8 text.");
}

void TstAccPurchaseFormActions::storingFailuresShowTheirText()
{
    QFETCH(bool, stored);
    QFETCH(QByteArray, contentType);
    QFETCH(int, status);
    QFETCH(QByteArray, answer);
    QFETCH(QString, message);
    // A record with id 2 makes the save an update, and an empty one makes it a create. The script
    // must name the matching verb and path, or the demo service would answer in its place.
    Bench bench(stored ? json(R"({"id": 2, "invoice_no": "P-2"})") : AccJson());
    bench.fill();
    bench.state->setText(Text::notes, QStringLiteral("kept"));
    bench.standin.script(stored ? "PATCH" : "POST", stored ? kPurchases + "/2" : kPurchases, status, answer,
                         contentType);
    QVERIFY(!accRunTask(bench.page->save()));
    // Only the start of the message is compared, so it may go on with further detail after the
    // expected text.
    QCOMPARE(bench.message().left(message.size()), message);
    QVERIFY(!bench.page->busy());
    QVERIFY(bench.told.isEmpty());
    // A failed create leaves the form without an id, so the next save is a create again; a failed
    // update keeps the id it had.
    QCOMPARE(bench.state->invoiceId(), stored ? std::optional<qint64>(2) : std::nullopt);
    // Everything entered is kept.
    QCOMPARE(bench.state->lines().size(), 1);
    QCOMPARE(bench.state->notesText(), QStringLiteral("kept"));
    QCOMPARE(bench.state->discountValueText(), QStringLiteral("10"));
}

void TstAccPurchaseFormActions::datesAreCheckedFirst_data()
{
    QTest::addColumn<QString>("invoiceDate");
    QTest::addColumn<QString>("dueDate");
    QTest::addColumn<QString>("message"); // empty: saved
    QTest::addColumn<QString>("invoiceAfter");
    QTest::addColumn<QString>("dueAfter");

    QTest::newRow("rewritten as yyyy-MM-dd") << QStringLiteral(" 2026-6-1 ") << QStringLiteral("2026-7-1")
                                             << QString() << QStringLiteral("2026-06-01")
                                             << QStringLiteral("2026-07-01");
    QTest::newRow("blank due date") << QStringLiteral("2026-06-01") << QStringLiteral("  ") << QString()
                                    << QStringLiteral("2026-06-01") << QStringLiteral("  ");
    // Both dates are wrong here, and the message is the one about the invoice date, so that date
    // is checked first.
    QTest::newRow("no invoice date") << QStringLiteral(" ") << QStringLiteral("2026-02-30")
                                     << QStringLiteral("Invoice date is required") << QStringLiteral(" ")
                                     << QStringLiteral("2026-02-30");
    // The first failure ends the check: the due date 2026-7-1 is readable, but it is left as typed
    // because the invoice date already failed.
    QTest::newRow("month 13") << QStringLiteral("2026-13-01") << QStringLiteral("2026-7-1")
                              << QStringLiteral("Enter a valid date")
                              << QStringLiteral("2026-13-01") << QStringLiteral("2026-7-1");
    // The invoice date has passed and been rewritten from 2026-2-1 to 2026-02-01 by the time the
    // due date fails. An unreadable date itself stays as typed, so the user can correct it.
    QTest::newRow("due 30 February") << QStringLiteral("2026-2-1") << QStringLiteral("2026-02-30")
                                     << QStringLiteral("Enter a valid date")
                                     << QStringLiteral("2026-02-01") << QStringLiteral("2026-02-30");
    QTest::newRow("due date with slashes") << QStringLiteral("2026-02-01") << QStringLiteral("01/03/2026")
                                           << QStringLiteral("Enter a valid date")
                                           << QStringLiteral("2026-02-01") << QStringLiteral("01/03/2026");
}

// Covers both the message and what the two fields hold afterwards, since accepted dates are
// written back in padded form even when a later check stops the save.
void TstAccPurchaseFormActions::datesAreCheckedFirst()
{
    QFETCH(QString, invoiceDate);
    QFETCH(QString, dueDate);
    QFETCH(QString, message);
    QFETCH(QString, invoiceAfter);
    QFETCH(QString, dueAfter);
    Bench bench;
    // The dates come before the choices: nothing else is chosen yet.
    if (message.isEmpty())
        bench.fill("IQD");
    // In the failing rows nothing has been chosen, so a check of the warehouse that came before
    // the dates would show its own message here and fail the comparison.
    bench.state->setText(Text::invoiceDate, invoiceDate);
    bench.state->setText(Text::dueDate, dueDate);
    QCOMPARE(accRunTask(bench.page->save(false)), message.isEmpty());
    QCOMPARE(bench.message(), message);
    QCOMPARE(bench.state->invoiceDateText(), invoiceAfter);
    QCOMPARE(bench.state->dueDateText(), dueAfter);
    if (!message.isEmpty()) {
        QCOMPARE(bench.standin.count(), 0);
        return;
    }
    const AccJson sent = bench.standin.last().json();
    QCOMPARE(asString(sent, "invoice_date"), std::optional<QString>(invoiceAfter));
    // A blank due date stays in its field as two spaces but adds nothing to the notes, so the body
    // is expected to have no notes entry.
    const QString due = dueAfter.trimmed();
    QCOMPARE(asString(sent, "notes"),
             due.isEmpty() ? std::nullopt : std::optional<QString>(QStringLiteral("Due date: ") + due));
}

void TstAccPurchaseFormActions::choicesAreCheckedInOrder_data()
{
    QTest::addColumn<int>("chosen"); // how many of the choices are made, in the order they are checked
    QTest::addColumn<QString>("message");
    QTest::newRow("nothing") << 0 << QStringLiteral("Select a warehouse first");
    QTest::newRow("a warehouse") << 1 << QStringLiteral("Select a supplier first");
    QTest::newRow("and a supplier") << 2 << QStringLiteral("Select a currency first");
    // A currency whose code is blank counts as none chosen, so the message is the same as in the
    // row before.
    QTest::newRow("a currency without a code") << 3 << QStringLiteral("Select a currency first");
    QTest::newRow("a currency without cash account") << 4
                                                     << QStringLiteral("No cash account for this currency — create it in Cash");
    QTest::newRow("a currency with one") << 5 << QStringLiteral("Add at least one line");
    // The comma is read as a thousands separator and not as a decimal point, so "1,5" is no
    // number, whereas "1,500" is accepted elsewhere.
    QTest::newRow("a line, an unreadable discount") << 6 << QStringLiteral("Enter a valid discount");
}

// The steps build on each other: a row with 4 also makes choices 1 to 3, and each later currency
// replaces the one before it. This way a row passes all earlier checks and stops at exactly the
// one it names.
void TstAccPurchaseFormActions::choicesAreCheckedInOrder()
{
    QFETCH(int, chosen);
    QFETCH(QString, message);
    Bench bench;
    // Kept as named locals because the currency is handed over by pointer, and a temporary would
    // be gone before the save reads it.
    const AccJson blankCode = json(R"({"code": " ", "rate": 1})");
    const AccJson euro = json(R"({"code": "EUR", "rate": 1600})");
    if (chosen >= 1)
        bench.state->setWarehouse(&bench.state->warehouses().first());
    if (chosen >= 2)
        bench.state->setSupplier(&bench.state->suppliers().first());
    if (chosen >= 3)
        bench.state->setCurrency(asMap(blankCode));
    if (chosen >= 4)
        bench.state->setCurrency(asMap(euro));
    if (chosen >= 5)
        bench.state->setCurrency(bench.byCode(bench.state->currencies(), "USD"));
    if (chosen >= 6) {
        bench.state->applyAddedLine(AccPurchaseLineDraft(1, QStringLiteral("RICE-01"), QStringLiteral("Rice"), 1, 100,
                                                         QStringLiteral("KG")));
        bench.state->setText(Text::discountValue, QStringLiteral("1,5"));
    }
    QVERIFY(!accRunTask(bench.page->save()));
    QCOMPARE(bench.message(), message);
    QCOMPARE(bench.standin.count(), 0);
    QVERIFY(!bench.page->busy());

    // A post stops at the same check, after its question.
    accRunTask(bench.page->trigger(QStringLiteral("post")));
    // The question comes before the checks, so it has been asked although nothing could be saved.
    // The count of 1 also shows that the plain save above asked nothing.
    QCOMPARE(bench.asked.size(), 1);
    QCOMPARE(bench.standin.count(), 0);
}

// A discount above the subtotal is refused with its text and nothing is sent
// (never capped into a free invoice); the subtotal itself is allowed, also
// through the noise of a dollar rate.
void TstAccPurchaseFormActions::discountsOnTheSubtotal_data()
{
    QTest::addColumn<QByteArray>("currency");
    QTest::addColumn<double>("subtotalIqd");
    QTest::addColumn<QString>("percent");  // set after the discount when not blank
    QTest::addColumn<QString>("discount"); // typed
    QTest::addColumn<std::optional<int>>("answer");
    QTest::addColumn<QString>("shown");    // the discount field afterwards
    QTest::addColumn<bool>("asked");       // whether to store an invoice of 0
    QTest::addColumn<QString>("sent");     // "discount" of the body; blank: nothing sent
    QTest::addColumn<QString>("refusal");

    const std::optional<int> yes = 1;
    const QByteArray usd = "USD"; // at 1460
    // Held in IQD this is 96,330.8. Going to IQD and back through the rate is floating-point work,
    // so the subtotal need not come back as exactly 65.98, and a bare comparison could refuse a
    // discount equal to it.
    const double usd6598 = 65.98 * 1460;
    // 10 % of 65.98 is 6.598, which is written as 6.6; the body carries the rounded value from the
    // field and not the longer one.
    QTest::newRow("10 % of 65.98 USD: two decimals")
        << usd << usd6598 << "10" << "0" << yes << "6.6" << false << "6.6" << QString();
    // The field shows 2500 while the body is compared as dumped JSON, where the same amount reads
    // 2500.0.
    QTest::newRow("5 % of 50,000 IQD") << QByteArray("IQD") << 50000.0 << "5" << "0" << yes << "2500" << false
                                      << "2500.0" << QString();
    // 1,460,000 / 1,460 is 1,000 USD, so 10 % is 100: the percent is taken of the subtotal in the
    // invoice's currency and not of the IQD amount.
    QTest::newRow("10 % of 1,460,000 IQD in USD") << usd << 1460000.0 << "10" << "0" << yes << "100" << false
                                                 << "100.0" << QString();
    QTest::newRow("100 % asks too") << usd << usd6598 << "100" << "0" << yes << "65.98" << true << "65.98" << QString();
    QTest::newRow("equal, cancel") << usd << usd6598 << "" << "65.98" << std::optional<int>(0) << "65.98" << true
                                   << QString() << QString();
    QTest::newRow("equal, dismissed") << usd << usd6598 << "" << "65.98" << std::optional<int>() << "65.98" << true
                                      << QString() << QString();
    QTest::newRow("equal, save") << usd << usd6598 << "" << "65.98" << yes << "65.98" << true << "65.98" << QString();
    // One cent of the total is left, 65.98 - 65.97 = 0.01, so no question is asked. The tolerance
    // for rate noise has to stay below a cent, as the refused 65.99 in the next row shows from the
    // other side.
    QTest::newRow("a cent below") << usd << usd6598 << "" << "65.97" << yes << "65.97" << false << "65.97"
                                  << QString();
    QTest::newRow("a cent above") << usd << usd6598 << "" << "65.99" << yes << "65.99" << false << QString()
                                  << "The discount cannot be more than the subtotal";
    QTest::newRow("1,500 on 65.98 USD") << usd << usd6598 << "" << "1,500" << yes << "1,500" << false << QString()
                                        << "The discount cannot be more than the subtotal";
    // A negative discount gets the text for an unreadable one, not the text about the subtotal.
    QTest::newRow("below 0") << usd << usd6598 << "" << "-1" << yes << "-1" << false << QString()
                             << "Enter a valid discount";
}

// A percent writes the discount with at most two decimals; a discount that
// takes the whole subtotal asks once before anything is sent; one above it
// is refused.
void TstAccPurchaseFormActions::discountsOnTheSubtotal()
{
    QFETCH(QByteArray, currency);
    QFETCH(double, subtotalIqd);
    QFETCH(QString, percent);
    QFETCH(QString, discount);
    QFETCH(std::optional<int>, answer);
    QFETCH(QString, shown);
    QFETCH(bool, asked);
    QFETCH(QString, sent);
    QFETCH(QString, refusal);
    Bench bench;
    bench.answer = answer;
    // A quantity of 1 makes the unit cost the subtotal. The IQD row gets the rate text 1460 as
    // well, which an IQD invoice does not use.
    bench.fill(currency.constData(), QStringLiteral("1460"), 1, subtotalIqd, discount);
    // Set after the typed discount because the percent overwrites that field; the rows with a
    // percent start from 0 and must show the calculated amount.
    if (!percent.isEmpty())
        bench.state->setText(Text::discountPercent, percent);
    QCOMPARE(bench.state->discountValueText(), shown);
    // The field is marked as invalid while typing, before any save. A discount equal to the
    // subtotal is not marked, since it is allowed after the question.
    QCOMPARE(bench.state->discountValueInvalid(), !refusal.isEmpty());

    QCOMPARE(accRunTask(bench.page->save(false)), !sent.isEmpty());
    QCOMPARE(bench.asked.size(), asked ? 1 : 0);
    if (asked) {
        QCOMPARE(bench.asked.first().title, QStringLiteral("Save"));
        QCOMPARE(bench.asked.first().text, QStringLiteral("Save an invoice whose total is 0?"));
        QCOMPARE(bench.asked.first().choices, (QStringList{QStringLiteral("Cancel"), QStringLiteral("Save")}));
    }
    QCOMPARE(bench.message(), refusal);
    QVERIFY(!bench.page->busy());
    // The form keeps what was entered, sent or not.
    QCOMPARE(bench.state->discountValueText(), shown);
    QCOMPARE(bench.state->lines().size(), 1);
    // Covers a refused discount as well as a question that was cancelled or dismissed: no request
    // has gone out and the invoice still has no id.
    if (sent.isEmpty()) {
        QCOMPARE(bench.standin.count(), 0);
        QCOMPARE(bench.state->invoiceId(), std::optional<qint64>());
        return;
    }
    QCOMPARE(bench.requests(), QStringList{QStringLiteral("POST /api/v1/accounting/purchases")});
    QCOMPARE(QString::fromStdString(bench.standin.requests().at(0).json().at("discount").dump()), sent);
}

void TstAccPurchaseFormActions::postAsksSavesAndPostsOnce_data()
{
    QTest::addColumn<std::optional<int>>("answer");
    QTest::addColumn<bool>("posted");
    QTest::newRow("cancel") << std::optional<int>(0) << false;
    QTest::newRow("dismissed") << std::optional<int>() << false;
    QTest::newRow("post") << std::optional<int>(1) << true;
}

// Posting asks first, then stores the invoice, then posts it by the id that the store gave.
// Anything but the confirm choice ends it before the first request, so a cancelled post does not
// leave a draft behind.
void TstAccPurchaseFormActions::postAsksSavesAndPostsOnce()
{
    QFETCH(std::optional<int>, answer);
    QFETCH(bool, posted);
    Bench bench;
    bench.fill();
    bench.answer = answer;
    accRunTask(bench.page->trigger(QStringLiteral("post")));

    QCOMPARE(bench.asked.size(), 1);
    QCOMPARE(bench.asked.first().title, QStringLiteral("Post"));
    QCOMPARE(bench.asked.first().text, QStringLiteral("Post this purchase? Stock and supplier balance will update."));
    QCOMPARE(bench.asked.first().choices, (QStringList{QStringLiteral("Cancel"), QStringLiteral("Post")}));
    QVERIFY(!bench.page->busy());
    if (!posted) {
        QCOMPARE(bench.standin.count(), 0);
        QVERIFY(bench.told.isEmpty());
        return;
    }
    QCOMPARE(bench.requests(), (QStringList{QStringLiteral("POST /api/v1/accounting/purchases"),
                                            QStringLiteral("POST /api/v1/accounting/purchases/post")}));
    // The second request names the invoice by the id from the first answer, which is why the two
    // cannot be swapped or sent together.
    QCOMPARE(bench.body(1), QStringLiteral("{\"ids\":[%1]}").arg(kNewId));
    QCOMPARE(bench.told, (QStringList{QStringLiteral("saved"), QStringLiteral("close")}));
    // Looks at the demo service's stored row as well, so the test does not rest on the requests
    // alone.
    QCOMPARE(asString(*bench.standin.collection("purchases").find(kNewId), "status"),
             std::optional<QString>(QStringLiteral("posted")));
}

// Storing and posting are two requests, so the first can succeed and the second fail. The invoice
// then exists as a draft, and the form has to stay open and remember its id, or a second try would
// store it again.
void TstAccPurchaseFormActions::refusedPostKeepsTheDraftOpen()
{
    Bench bench;
    bench.fill();
    bench.standin.script("POST", kPost, 422, R"({"message": "الفترة المحاسبية مغلقة"})");
    accRunTask(bench.page->trigger(QStringLiteral("post")));
    QCOMPARE(bench.message(), QStringLiteral("الفترة المحاسبية مغلقة"));
    QVERIFY(bench.told.isEmpty());
    QVERIFY(!bench.page->busy());
    QCOMPARE(bench.state->invoiceId(), std::optional<qint64>(kNewId));
    QCOMPARE(asString(*bench.standin.collection("purchases").find(kNewId), "status"),
             std::optional<QString>(QStringLiteral("draft")));

    // The next save and the next post keep to the stored invoice.
    bench.standin.clearScripts();
    bench.standin.clearRequests();
    accRunTask(bench.page->trigger(QStringLiteral("post")));
    QCOMPARE(bench.requests(), (QStringList{QStringLiteral("PATCH /api/v1/accounting/purchases/61"),
                                            QStringLiteral("POST /api/v1/accounting/purchases/post")}));
    QCOMPARE(bench.told, (QStringList{QStringLiteral("saved"), QStringLiteral("close")}));

    // A failure that is not a refusal shows its text too.
    Bench other;
    other.fill();
    // The status is 200 but the body is not UTF-8, so the form cannot tell that the post went
    // through and neither reports "saved" nor closes.
    other.standin.script("POST", kPost, 200, "\xff", "application/json; charset=utf-8");
    accRunTask(other.page->trigger(QStringLiteral("post")));
    QCOMPARE(other.message(), QStringLiteral("The answer is not valid UTF-8 text."));
    QVERIFY(other.told.isEmpty());
    QVERIFY(!other.page->busy());
}

// The preview is built from the service's copy, so a new invoice has to be stored before it can be
// fetched. Unlike a post, this leaves the form open with its new id.
void TstAccPurchaseFormActions::printingANewInvoiceStoresItFirst()
{
    Bench bench;
    bench.fill();
    bench.print();
    QCOMPARE(bench.requests(), (QStringList{QStringLiteral("POST /api/v1/accounting/purchases"),
                                            QStringLiteral("GET /api/v1/accounting/purchases/61")}));
    QCOMPARE(bench.state->invoiceId(), std::optional<qint64>(kNewId));
    QVERIFY(bench.told.isEmpty()); // it stays open
    QVERIFY(!bench.page->runner()->isRunning(QStringLiteral("print")));
    QCOMPARE(bench.previews.size(), 1);
    // The job name is the invoice number, here the one made from the fixed clock.
    QCOMPARE(bench.previews.first().jobName, QStringLiteral("PUR-2025-1231-235959"));
    QCOMPARE(bench.previews.first().title, QStringLiteral("Purchase invoice"));
    // The stored copy: its number, its supplier as the service embeds it, the brand.
    QVERIFY(bench.printedShows({QStringLiteral("PUR-2025-1231-235959"), QStringLiteral("Erbil Fresh Produce"),
                                QStringLiteral("Diwan"), QStringLiteral("20.00")}));

    bench.standin.clearRequests();
    bench.print();
    // The invoice has an id by now, so the second print goes straight to the fetch and does not
    // save again.
    QCOMPARE(bench.requests(), QStringList{QStringLiteral("GET /api/v1/accounting/purchases/61")});
    QCOMPARE(bench.previews.size(), 2);
}

// Changes the form after it was opened on a stored invoice and prints without saving. The print
// must neither send the changes nor show them, so the paper agrees with what the service holds.
void TstAccPurchaseFormActions::printingShowsTheStoredCopy()
{
    // The demo's dollar draft (two lines, discount 5), edited but not saved.
    Bench bench(json(R"({"id": 1, "invoice_no": "PUR-2026-0601-101500", "currency_code": "USD",
                         "exchange_rate": 1480})"));
    bench.fill();
    bench.state->setText(Text::discountValue, QStringLiteral("7"));
    bench.print();
    QCOMPARE(bench.requests(), QStringList{QStringLiteral("GET /api/v1/accounting/purchases/1")});
    // 5.00 is the stored discount and 7.00 the one typed above; the single GET confirms that
    // printing saved nothing.
    QVERIFY(bench.printedShows({QStringLiteral("PUR-2026-0601-101500"), QStringLiteral("5.00")}));
    QVERIFY(!bench.printedShows({QStringLiteral("7.00")}));
}

void TstAccPurchaseFormActions::returnViewPrintsTheReturnedLines_data()
{
    QTest::addColumn<QByteArray>("draft");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("notes");

    // The draft's date is trimmed and printed with the day first, so " 2026-05-12 " becomes
    // 12-05-2026.
    QTest::newRow("the draft's date and notes") << QByteArray(R"({"reversal_date": " 2026-05-12 ", "notes": "torn"})")
                                                << QStringLiteral("12-05-2026") << QStringLiteral("torn");
    QTest::newRow("no draft: the invoice's") << QByteArray("null") << QStringLiteral("10-05-2026")
                                             << QStringLiteral("from the invoice");
    // A blank date and null notes are treated as absent, so both fall back to the invoice's, and
    // the time part of its date is dropped.
    QTest::newRow("a draft without a date") << QByteArray(R"({"reversal_date": " ", "notes": null})")
                                            << QStringLiteral("10-05-2026") << QStringLiteral("from the invoice");
}

// Prints a stored invoice as a return: the lines show what was given back, not what was bought,
// and the number gets the prefix RET-.
void TstAccPurchaseFormActions::returnViewPrintsTheReturnedLines()
{
    QFETCH(QByteArray, draft);
    QFETCH(QString, date);
    QFETCH(QString, notes);
    AccJson record = json(R"({"id": 77, "invoice_no": "PUR-77", "invoice_date": "2026-05-10T10:00:00",
        "currency_code": "IQD", "notes": "from the invoice", "subtotal": 0,
        "lines": [{"id": 1, "qty": 50, "reversed_qty": 2, "unit_cost": 900},
                  {"id": 2, "qty": 25, "reversed_qty": "3.5", "unit_cost": 1100},
                  {"id": 3, "qty": 48, "reversed_qty": 0.00005, "unit_cost": 500},
                  {"id": 4, "qty": 10, "unit_cost": 100},
                  {"id": 5, "qty": 10, "reversed_qty": "abc", "unit_cost": 100}, "x"]})");
    record["reversal_draft"] = json(draft.constData());
    Bench bench(record, true, true);
    // The print fetches the invoice again, so the same record, with its draft, has to be the
    // answer as well as the form's starting point.
    bench.standin.scriptJson("GET", kPurchases + "/77", AccJson{{"purchase", record}});
    bench.print();
    QCOMPARE(bench.previews.size(), 1);
    QCOMPARE(bench.previews.first().jobName, QStringLiteral("PUR-77-return"));
    QCOMPARE(bench.previews.first().title, QStringLiteral("Purchase return invoice"));
    // Lines 1 and 2 at their returned quantities (2 × 900 + 3.5 × 1,100),
    // nothing of the others.
    QVERIFY(bench.printedShows({QStringLiteral("RET-PUR-77"), date, notes, QStringLiteral("1,800.00"),
                                QStringLiteral("3,850.00"), QStringLiteral("5,650.00")}));
    QVERIFY(!bench.printedShows({QStringLiteral("500.00")}));
}

void TstAccPurchaseFormActions::printFailuresShowTheirText_data()
{
    QTest::addColumn<QByteArray>("stored"); // the answer to the fetch
    QTest::addColumn<QString>("message");

    // An empty answer means that no script is set: the demo service itself does not know invoice
    // 99 and refuses the fetch with this text.
    QTest::newRow("refused fetch") << QByteArray() << QStringLiteral("الفاتورة غير موجودة");
    // The fetch succeeds, but the warehouse is a text where the printout needs an object, so the
    // failure comes from building the document and names the field at fault.
    QTest::newRow("unprintable record") << QByteArray(R"({"purchase": {"id": 99, "warehouse": "Main"}})")
                                        << QStringLiteral("The purchase cannot be printed: its warehouse is not an object.");
}

void TstAccPurchaseFormActions::printFailuresShowTheirText()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, message);
    Bench bench(json(R"({"id": 99})"));
    if (!stored.isEmpty())
        bench.standin.script("GET", kPurchases + "/99", 200, stored);
    bench.print();
    QCOMPARE(bench.message(), message);
    QVERIFY(bench.previews.isEmpty());
    // A failed print must also give up its running mark, or the next one would be turned away.
    QVERIFY(!bench.page->runner()->isRunning(QStringLiteral("print")));
    QVERIFY(bench.told.isEmpty());
}

void TstAccPurchaseFormActions::backAsksOnlyForAnEditableFormWithLines_data()
{
    QTest::addColumn<bool>("withLines");
    QTest::addColumn<bool>("viewOnly");
    QTest::addColumn<std::optional<int>>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("closed");

    // The answer is 0 in the rows that expect no question. Were one asked by mistake, the form
    // would stay open and the row would fail on that too.
    QTest::newRow("no lines: at once, header edits or not") << false << false << std::optional<int>(0) << false
                                                            << true;
    QTest::newRow("view-only: at once") << true << true << std::optional<int>(0) << false << true;
    QTest::newRow("lines, cancel") << true << false << std::optional<int>(0) << true << false;
    QTest::newRow("lines, dismissed") << true << false << std::optional<int>() << true << false;
    QTest::newRow("lines, leave") << true << false << std::optional<int>(1) << true << true;
}

void TstAccPurchaseFormActions::backAsksOnlyForAnEditableFormWithLines()
{
    QFETCH(bool, withLines);
    QFETCH(bool, viewOnly);
    QFETCH(std::optional<int>, answer);
    QFETCH(bool, asked);
    QFETCH(bool, closed);
    Bench bench(AccJson(), viewOnly);
    bench.answer = answer;
    // A typed note is an edit in every row, yet it does not lead to a question by itself; without
    // lines the form closes at once.
    bench.state->setText(Text::notes, QStringLiteral("typed"));
    if (withLines) {
        bench.state->applyAddedLine(AccPurchaseLineDraft(1, QStringLiteral("RICE-01"), QStringLiteral("Rice"), 1, 100,
                                                         QStringLiteral("KG")));
    }
    accRunTask(bench.page->leave());
    QCOMPARE(bench.asked.size(), asked ? 1 : 0);
    if (asked) {
        QCOMPARE(bench.asked.first().title, QStringLiteral("Back to list"));
        QCOMPARE(bench.asked.first().text, QStringLiteral("Leave this invoice? Unsaved changes will be lost."));
        QCOMPARE(bench.asked.first().choices, (QStringList{QStringLiteral("Cancel"), QStringLiteral("Back to list")}));
    }
    QCOMPARE(bench.told, closed ? QStringList{QStringLiteral("close")} : QStringList());
    QCOMPARE(bench.standin.count(), 0); // leaving never saves
}

// While a save is under way, a second save, a post, a print and leaving must each end at once
// without a question, a preview, a message to the owner or a request. The second half does the
// same for a print that is still open.
void TstAccPurchaseFormActions::nothingStartsWhileBusy()
{
    Bench bench;
    bench.fill();
    bench.standin.script("POST", kPurchases,
                         AccStandinReply::json(201, json(R"({"purchase": {"id": 41}})"), 300));
    // A QCoro task starts running when it is called, so the form is busy as soon as this returns,
    // and the task is kept to be waited for later. Awaiting it here would leave nothing to run
    // into.
    QCoro::Task<bool> save = bench.page->save(false);
    QVERIFY(bench.page->busy());
    QVERIFY(!accRunTask(bench.page->save()));
    accRunTask(bench.page->trigger(QStringLiteral("post")));
    // Ends without a preview, because the print action is turned away while the save runs.
    bench.print();
    accRunTask(bench.page->leave());
    QVERIFY(bench.asked.isEmpty());
    QVERIFY(bench.previews.isEmpty());
    QVERIFY(bench.told.isEmpty());
    QVERIFY(accWaitUntil([&] { return save.isReady(); }));
    QCOMPARE(bench.state->invoiceId(), std::optional<qint64>(41));
    // Checked after the save has ended, so it also shows that none of the refused actions was
    // merely put off and sent later.
    QCOMPARE(bench.requests(), QStringList{QStringLiteral("POST /api/v1/accounting/purchases")});
    QVERIFY(!bench.page->busy());

    // A print under way keeps a second one from starting.
    bench.standin.script("GET", kPurchases + "/41",
                         AccStandinReply::json(200, json(R"({"purchase": {"id": 41}})"), 200));
    QCoro::Task<bool> print = bench.page->trigger(QStringLiteral("print"));
    QVERIFY(bench.page->runner()->isRunning(QStringLiteral("print")));
    // Returns although the first print is still running, so the second one neither waits for it
    // nor takes its place.
    accRunTask(bench.page->trigger(QStringLiteral("print")));
    // The first print's preview stays open until it is left.
    QVERIFY(accWaitUntil([&] { return AccPrintPreviewPage::current(&bench.window) != nullptr; }));
    // The print counts as running until its preview is left, not just until the invoice has been
    // fetched; that is what keeps a second preview from opening over the first.
    QVERIFY(bench.page->runner()->isRunning(QStringLiteral("print")));
    QCOMPARE(bench.window.findChildren<AccPrintPreviewPage *>().size(), 1);
    AccPrintPreviewPage::current(&bench.window)->closePage();
    QVERIFY(accWaitUntil([&] { return print.isReady(); }));
    QVERIFY(!bench.page->runner()->isRunning(QStringLiteral("print")));
}

// The page goes away between the two requests of a post. The coroutine still gets the answer to
// its save and must then stop without using the destroyed state, calling the callbacks or sending
// the posting request.
void TstAccPurchaseFormActions::aStateGoneWhileSavingTellsNobody()
{
    Bench bench;
    bench.fill();
    bench.standin.script("POST", kPurchases,
                         AccStandinReply::json(201, json(R"({"purchase": {"id": 41}})"), 200));
    QCoro::Task<bool> post = bench.page->trigger(QStringLiteral("post"));
    // Waits until the save has reached the service, so the page is destroyed with the request out
    // and its answer still to come.
    QVERIFY(accWaitUntil([&] { return bench.standin.count() == 1; }));
    bench.page.reset();
    QVERIFY(accWaitUntil([&] { return post.isReady(); }));
    QVERIFY(bench.told.isEmpty());
    QCOMPARE(bench.standin.count(), 1); // nothing posted after it went away
}

// Provides main() for this test alone. The class with Q_OBJECT is declared in this source file and
// not in a header, so its generated moc file has to be included below it.
QTEST_MAIN(TstAccPurchaseFormActions)
#include "tst_acc_purchase_form_actions.moc"
