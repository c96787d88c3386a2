/*
 * Opens the item form from a loaded items page and checks what its saves send and how a refused,
 * repeated or abandoned save leaves the dialog. init() waits until the page has its rows, because
 * open() looks up the item to edit among them. open() also empties the request log once the dialog
 * is on screen, so writes() returns just the changes made through that dialog, without the page's
 * own loading. Tests that need a save to stay unfinished hold its answer back and release it
 * later.
 */
#include "core/acc_api_exception.h"
#include "core/acc_json_coercion.h"
#include "l10n/acc_locale_controller.h"
#include "screens/modules/inventory/acc_item_form.h"
#include "screens/modules/inventory/acc_item_form_dialog.h"
#include "screens/modules/inventory/acc_items_page.h"
#include "support/acc_page_bench.h"
#include "support/acc_pixels.h"
#include "support/acc_settle.h"
#include "support/acc_test_runner.h"
#include "theme/acc_theme.h"
#include "widgets/acc_dialog_actions.h"
#include "widgets/acc_lookup_field.h"
#include "widgets/acc_program_look.h"
#include "widgets/acc_snack_bar.h"

#include <QList>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

// The item dialog inside the items page, against the demo service: the body
// it sends, the minimum stock as typed and as filled, a refused SKU on its
// field, one request per save, and Cancel while a save runs.
class TstAccItemFormDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { accApplyProgramLook(qApp); }
    void init();
    void cleanup();

    void newItemSendsNineKeys();
    void editSendsAllKeysByPatch();
    void longNotesShownCutAreSentWhole();
    void minStock_data();
    void minStock();
    void refusedSkuShowsOnTheField_data();
    void refusedSkuShowsOnTheField();
    void saveTwiceSendsOnce();
    void cancelWhileSavingReloadsWhenItEnds();
    void pictures_data();
    void pictures();

private:
    // Without a SKU this opens an empty form for a new item. It returns null when the SKU is not
    // among the page's rows or the dialog does not come up, so callers verify the result before
    // using it.
    AccItemFormDialog *open(std::optional<QByteArray> sku = std::nullopt);
    QList<AccRecordedRequest> writes() const;

    std::unique_ptr<AccPageBench> m_bench;
    AccItemsPage *m_page = nullptr;
};

void TstAccItemFormDialog::init()
{
    // The error texts are compared in English, so the language is set before the page and its
    // dialogs are built.
    AccLocaleController::instance()->setLocale(AccLocale::en);
    m_bench = std::make_unique<AccPageBench>();
    m_page = m_bench->host(new AccItemsPage(AccRepositories::load(m_bench->api()), QStringLiteral("Demo")));
    QVERIFY(accWaitUntil([this] { return m_page->isSetupLoaded() && !m_page->isLoading(); }, 10000));
}

void TstAccItemFormDialog::cleanup()
{
    // Runs after a failed test too, when a save may still be held back or a dialog still open.
    // Held answers go first, since a request without its answer would keep the bench from
    // settling; the dialog is closed next, and the bench goes last.
    m_bench->standin().releaseHeld();
    if (auto *dialog = m_bench->window()->findChild<AccItemFormDialog *>())
        dialog->cancel();
    QVERIFY(m_bench->settle());
    m_bench.reset();
}

AccItemFormDialog *TstAccItemFormDialog::open(std::optional<QByteArray> sku)
{
    std::optional<AccJsonRecord> existing;
    if (sku) {
        for (const AccJsonObject &row : m_page->rows()) {
            if (asString(row, "sku") == QString::fromUtf8(*sku))
                existing = AccJsonRecord(row);
        }
        // A SKU that was asked for but not found must not fall through: openForm() without a
        // record would open the form for a new item, and the test would go on with the wrong
        // dialog.
        if (!existing)
            return nullptr;
    }
    // A dialog closed a moment ago may still wait for its deletion: take the new one.
    const QList<AccItemFormDialog *> before = m_bench->window()->findChildren<AccItemFormDialog *>();
    m_page->openForm(existing);
    AccItemFormDialog *dialog = nullptr;
    for (AccItemFormDialog *found : m_bench->window()->findChildren<AccItemFormDialog *>()) {
        if (!before.contains(found))
            dialog = found;
    }
    // Waits until the window is really on screen, as later checks look at its visibility and send
    // it clicks and keys.
    if (!dialog || !QTest::qWaitForWindowExposed(dialog))
        return nullptr;
    // Cleared last, so that requests made while the form was opening do not count as the test's
    // own.
    m_bench->standin().clearRequests();
    return dialog;
}

QList<AccRecordedRequest> TstAccItemFormDialog::writes() const
{
    QList<AccRecordedRequest> found;
    for (const AccRecordedRequest &request : m_bench->standin().requests()) {
        // GET requests are left out because the page reloads after a save, which would otherwise
        // be counted as a second write.
        if (request.verb != "GET")
            found << request;
    }
    return found;
}

// Only SKU, Kurdish name and unit are filled in, which is enough to save. The POST itself counts
// as one request to the items path, so the second one waited for at the end is the page's reload.
void TstAccItemFormDialog::newItemSendsNineKeys()
{
    AccItemFormDialog *dialog = open();
    QVERIFY(dialog);
    dialog->skuField()->setText(QStringLiteral(" lemon-01 "));
    dialog->nameKuField()->setText(QStringLiteral("لیمۆ"));
    dialog->unitField()->lineEdit()->setText(QStringLiteral("KG"));
    // submit() turns the typed "KG" into a chosen unit, which is why the body holds unit_id 1 and
    // not the text.
    dialog->unitField()->submit();
    dialog->save();
    // A closed dialog may be deleted while this waits, so the condition holds a QPointer and takes
    // null as closed.
    QVERIFY(accWaitUntil([dialog = QPointer(dialog)] { return !dialog || !dialog->isVisible(); }, 10000));
    const QList<AccRecordedRequest> sent = writes();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].verb, QByteArray("POST"));
    QCOMPARE(sent[0].path, QByteArray("/api/v1/accounting/items"));
    // Comparing the whole text pins the key order as well, and shows that fields left empty are
    // sent as null and not left out. The SKU loses its outer spaces but keeps its lower case.
    QCOMPARE(QByteArray::fromStdString(sent[0].json().dump()),
             QByteArray(R"({"sku":"lemon-01","name":null,"name_ar":null,"name_ku":"لیمۆ","unit_id":1,"barcode":null,)"
                        R"("min_stock":null,"notes":null,"is_active":true})"));
    // The page reloads the page it shows.
    QVERIFY(accWaitUntil([this] { return m_bench->standin().requestsTo("/api/v1/accounting/items") >= 2; }, 10000));
}

void TstAccItemFormDialog::editSendsAllKeysByPatch()
{
    AccItemFormDialog *dialog = open("OLIVE-01");
    QVERIFY(dialog);
    // Filled without grouping; saved untouched it sends the same number.
    QCOMPARE(dialog->minStockField()->text(), QStringLiteral("2000"));
    // Only this field is changed. The body still has to carry the other values as they were, with
    // null for the cleared name.
    dialog->nameArField()->clear();
    dialog->save();
    QVERIFY(accWaitUntil([this] { return !writes().isEmpty(); }, 10000));
    QVERIFY(accWaitUntil([dialog = QPointer(dialog)] { return !dialog || !dialog->isVisible(); }, 10000));
    // A copy, because the list returned by writes() is gone at the end of this statement.
    const AccRecordedRequest sent = writes().constFirst();
    QCOMPARE(sent.verb, QByteArray("PATCH"));
    QCOMPARE(sent.path, QByteArray("/api/v1/accounting/items/10"));
    QCOMPARE(QByteArray::fromStdString(sent.json().dump()),
             QByteArray(R"({"sku":"OLIVE-01","name":"Olive oil","name_ar":null,"name_ku":"ڕۆنی زەیتوون","unit_id":2,)"
                        R"("barcode":null,"min_stock":2000,"notes":"Extra virgin","is_active":true})"));
}

// Notes longer than a field shows are shown cut; saved untouched, the whole
// notes go back, and edited, what the field holds goes.
void TstAccItemFormDialog::longNotesShownCutAreSentWhole()
{
    // 5000 characters with a different last one, so the "!" in the body proves that the part cut
    // from view was sent as well.
    const std::string notes = std::string(4999, 'n') + "!";
    // The stored row is changed in place. The page still has its old copy and the dialog is filled
    // from the page's rows, hence the reload that follows.
    for (AccJson &row : m_bench->standin().collection("items").rows()) {
        if (row["sku"] == "OLIVE-01")
            row["notes"] = notes;
    }
    m_page->reload();
    QVERIFY(accWaitUntil([this] { return !m_page->isLoading(); }, 10000));

    // The untouched pass has to come first: the edited one stores "Short", after which there would
    // be no long notes left to cut.
    for (const bool edited : {false, true}) {
        AccItemFormDialog *dialog = open("OLIVE-01");
        QVERIFY(dialog);
        auto *field = dialog->findChild<QPlainTextEdit *>(QStringLiteral("accItemNotes"));
        QVERIFY(field);
        QCOMPARE(field->toPlainText(), QString(4000, QLatin1Char('n')) + QChar(0x2026));
        if (edited)
            field->setPlainText(QStringLiteral("Short"));
        dialog->save();
        QVERIFY(accWaitUntil([this] { return !writes().isEmpty(); }, 10000));
        QVERIFY(accWaitUntil([dialog = QPointer(dialog)] { return !dialog || !dialog->isVisible(); }, 10000));
        const AccJson sent = writes().constFirst().json();
        QCOMPARE(sent["notes"], edited ? AccJson("Short") : AccJson(notes));
        // Lets the reload after the save finish, so that the next open() reads settled rows.
        QVERIFY(m_bench->settle());
    }
}

void TstAccItemFormDialog::minStock_data()
{
    QTest::addColumn<QByteArray>("sku");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("filled");
    QTest::addColumn<QByteArray>("sent"); // empty: nothing is sent
    // A null typed text means the field is left as it was filled, so this row shows that three
    // decimals survive opening and saving.
    QTest::newRow("0.125 stays exact") << QByteArray("CHS-01") << QString() << "0.125" << QByteArray("0.125");
    // The minimum is stored as text here but goes back as a number: the expected 2.5 has no
    // quotes.
    QTest::newRow("text 2.50 filled as 2.5") << QByteArray("MILK-01") << QString() << "2.5" << QByteArray("2.5");
    // A comma is accepted only where it groups thousands: 1,500 is sent as 1500, while 1,5 further
    // down is refused and not read as 15 or 1.5.
    QTest::newRow("grouped 1,500") << QByteArray("CHS-01") << "1,500" << "0.125" << QByteArray("1500");
    // A blank is not a null QString, so it is typed into the field and clears the minimum. The
    // word null is what is sent; an empty value in this column would mean no request.
    QTest::newRow("empty is null") << QByteArray("CHS-01") << " " << "0.125" << QByteArray("null");
    QTest::newRow("1.2.3 refused") << QByteArray("CHS-01") << "1.2.3" << "0.125" << QByteArray();
    QTest::newRow("1,5 refused") << QByteArray("CHS-01") << "1,5" << "0.125" << QByteArray();
}

void TstAccItemFormDialog::minStock()
{
    QFETCH(QByteArray, sku);
    QFETCH(QString, typed);
    QFETCH(QString, filled);
    QFETCH(QByteArray, sent);
    AccItemFormDialog *dialog = open(sku);
    QVERIFY(dialog);
    QCOMPARE(dialog->minStockField()->text(), filled);
    if (!typed.isNull())
        dialog->minStockField()->setText(typed);
    dialog->save();
    if (sent.isEmpty()) {
        // The refusal comes from the form itself, before any request. The bench is still left to
        // settle before writes() is checked, so that a request on its way would be noticed.
        QCOMPARE(dialog->minStockError(), std::optional<QString>(QStringLiteral("Enter a valid number")));
        QVERIFY(!dialog->isSaving());
        QVERIFY(m_bench->settle());
        QVERIFY(writes().isEmpty());
        return;
    }
    QVERIFY(accWaitUntil([this] { return !writes().isEmpty(); }, 10000));
    QCOMPARE(QByteArray::fromStdString(writes().constFirst().json()["min_stock"].dump()), sent);
}

void TstAccItemFormDialog::refusedSkuShowsOnTheField_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("shown");
    // Of several messages for the field the first is shown, and the general message "x" is not.
    // The second row has no errors object; there the message text alone leads to the form's own
    // wording.
    QTest::newRow("errors.sku") << QByteArray(R"({"message":"x","errors":{"sku":["SKU taken","other"]}})")
                                << "SKU taken";
    QTest::newRow("1062") << QByteArray(R"({"message":"SQLSTATE[23000]: 1062 entry"})")
                          << "Another item already uses this SKU";
}

void TstAccItemFormDialog::refusedSkuShowsOnTheField()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, shown);
    AccItemFormDialog *dialog = open("RICE-01");
    QVERIFY(dialog);
    // The path ends in 1 because that is the id of RICE-01. The answer has to be scripted after
    // open() and before save().
    m_bench->standin().script("PATCH", "/api/v1/accounting/items/1", 422, answer);
    dialog->save();
    QVERIFY(accWaitUntil([dialog] { return dialog->skuError().has_value(); }, 10000));
    QCOMPARE(*dialog->skuError(), shown);
    QVERIFY(!dialog->isSaving());
    QVERIFY(dialog->isVisible());
    // One typed key is enough to remove the error, since the refused value is no longer what the
    // field holds.
    QTest::keyClick(dialog->skuField(), Qt::Key_X);
    QVERIFY(!dialog->skuError());
}

void TstAccItemFormDialog::saveTwiceSendsOnce()
{
    AccItemFormDialog *dialog = open("RICE-01");
    QVERIFY(dialog);
    // The answer is held back so that the first save is still running when the second call and the
    // button click arrive. If it were answered at once, a later save could rightly send again.
    AccStandinReply held = AccStandinReply::json(200, {{"item", AccJson::object()}}).heldBack();
    m_bench->standin().script("PATCH", "/api/v1/accounting/items/1", held);
    dialog->save();
    dialog->save();
    QTest::mouseClick(dialog->actionsRow()->confirmButton(), Qt::LeftButton);
    QVERIFY(accWaitUntil([this] { return !writes().isEmpty(); }, 10000));
    QVERIFY(dialog->isSaving());
    m_bench->standin().releaseHeld();
    QVERIFY(m_bench->settle());
    // Counted after the release and once all is settled, so a save that had merely been queued
    // behind the first would show up here.
    QCOMPARE(writes().size(), 1);
}

void TstAccItemFormDialog::cancelWhileSavingReloadsWhenItEnds()
{
    AccItemFormDialog *dialog = open();
    QVERIFY(dialog);
    dialog->skuField()->setText(QStringLiteral("NEW-01"));
    dialog->nameEnField()->setText(QStringLiteral("New"));
    dialog->unitField()->lineEdit()->setText(QStringLiteral("KG"));
    dialog->unitField()->submit();
    // Holding the answer gives the test time to cancel between the request and its result.
    AccStandinReply held = AccStandinReply::json(201, {{"item", AccJson::object()}}).heldBack();
    m_bench->standin().script("POST", "/api/v1/accounting/items", held);
    dialog->save();
    QVERIFY(accWaitUntil([this] { return !writes().isEmpty(); }, 10000));
    QVERIFY(dialog->actionsRow()->cancelButton()->isEnabled());
    dialog->cancel();
    // Nothing but the held save is in flight: no reload started.
    QCoreApplication::processEvents();
    // Cancel closes the dialog but does not abort the save: the one request still in flight is the
    // POST.
    QCOMPARE(m_bench->api().client().requestsInFlight(), 1);
    // The POST goes to the same path as the list, so it is subtracted: 1 − 1 = 0 before the
    // release and 2 − 1 = 1 after the reload.
    const auto loads = [this] { return m_bench->standin().requestsTo("/api/v1/accounting/items") - writes().size(); };
    QCOMPARE(loads(), 0);
    // The item may have been stored even though the dialog was cancelled, so the page has to load
    // its list again when the answer comes.
    m_bench->standin().releaseHeld();
    QVERIFY(accWaitUntil([&] { return loads() == 1; }, 10000));
}

void TstAccItemFormDialog::pictures_data()
{
    QTest::addColumn<AccLocale>("locale");
    QTest::addColumn<int>("width");
    QTest::newRow("ar wide") << AccLocale(AccLocale::ar) << 1280;
    QTest::newRow("en wide") << AccLocale(AccLocale::en) << 1280;
    QTest::newRow("ar narrow") << AccLocale(AccLocale::ar) << 480;
    QTest::newRow("en narrow") << AccLocale(AccLocale::en) << 480;
}

void TstAccItemFormDialog::pictures()
{
    ACC_PICTURES_ONLY();
    QFETCH(AccLocale, locale);
    QFETCH(int, width);
    AccLocaleController::instance()->setLocale(locale);
    m_bench->window()->resize(width, 800);
    AccItemFormDialog *dialog = open("OLIVE-01");
    QVERIFY(dialog);
    // Refusing the save keeps the dialog open with an error under the SKU, which is the state to
    // be pictured. The message comes from the service and stays Arabic in the English pictures
    // too.
    m_bench->standin().script("PATCH", "/api/v1/accounting/items/10", 422,
                              R"({"message":"x","errors":{"sku":["يوجد صنف آخر بنفس الرمز"]}})");
    dialog->save();
    QVERIFY(accWaitUntil([dialog] { return dialog->skuError().has_value(); }, 10000));
    QVERIFY(accLookSettled(dialog));
    const QString dir = qEnvironmentVariable("ACC_TEST_OUTPUT", QStringLiteral("."));
    // Pictures go to the folder named by the environment variable, or to the current one if it is
    // unset. mkpath() also succeeds when the folder exists already.
    QDir().mkpath(dir);
    // The width decides the ending: 1280 gives "wide" and 480 "narrow", with the limit at 600.
    const QString name = QStringLiteral("item_form_dialog_%1_%2.png")
                             .arg(locale.code(), width > 600 ? QStringLiteral("wide") : QStringLiteral("narrow"));
    QVERIFY(dialog->grab().save(dir + QLatin1Char('/') + name));
    dialog->cancel();
    QVERIFY(accWaitUntil([dialog = QPointer(dialog)] { return !dialog || !dialog->isVisible(); }, 10000));
    // The page behind it once it closed (the page's own pictures are tst_acc_items_page's).
    QVERIFY(m_bench->window()->grab().save(dir + QLatin1Char('/') + QString(name).replace(QStringLiteral("item_form_dialog"), QStringLiteral("item_form_dialog_closed"))));
}

QTEST_MAIN(TstAccItemFormDialog)
#include "tst_acc_item_form_dialog.moc"
