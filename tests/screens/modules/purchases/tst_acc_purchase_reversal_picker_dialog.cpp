#include "screens/modules/purchases/acc_purchase_reversal_picker_dialog.h"

#include "core/acc_json_coercion.h"
#include "l10n/acc_locale_controller.h"
#include "support/acc_pixels.h"
#include "support/acc_service_bench.h"
#include "support/acc_table_clicks.h"
#include "support/acc_typing.h"
#include "theme/acc_theme.h"
#include "utils/acc_clock.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_date_field.h"
#include "widgets/acc_dialog_actions.h"
#include "widgets/acc_elided_label.h"
#include "widgets/acc_program_look.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

// The picker of invoices to return, against the demo service (its recent
// posted invoices are dated 2026-05-10 to 2026-05-28, older ones up to
// 2026-05-08; the clock says 2026-05-25).
namespace {

// Tests append the whole query to this and compare the full target, so the order of parameters
// (search, from, to, scope) is checked too.
const QByteArray kPath = "/api/v1/accounting/purchases/for-reversal";

// What the picker gave back once it closed.
struct PickOutcome
{
    // Kept apart from the row because a picker closed without a choice also leaves the row empty;
    // this tells "still open" from "closed with nothing".
    bool done = false;
    std::optional<AccPurchase> row;
};

// Both parameters are taken by value so that the coroutine frame owns them: the caller goes on
// running while the picker is open, and the outcome outlives a reset of m_pick.
QCoro::Task<> keepOutcome(QCoro::Task<std::optional<AccPurchase>> picker, std::shared_ptr<PickOutcome> pick)
{
    // The row is written before the flag, so a test that sees done can read the row.
    pick->row = co_await std::move(picker);
    pick->done = true;
}

} // namespace

// QtTest runs the private slots as tests and pairs each one with the slot of the same name plus
// "_data", so a test and its table must be renamed together.
class TstAccPurchaseReversalPickerDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void requests_data();
    void requests();
    void rowsShowAsListed();
    void selectRules_data();
    void selectRules();
    void doubleClickReturnsAtOnce();
    void closingReturnsNone();
    void failedReloadKeepsTheRows();
    void onlyTheLatestLoadCounts();
    void clearPutsTodayBack();
    void emptyDayShowsTheEmptyText();
    void pictures_data();
    void pictures();

private:
    // Opens the picker on `initialQuery` and waits for its first load.
    AccPurchaseReversalPickerDialog *open(const QString &initialQuery = QString());
    // From 2026-05-09 on, no end date, and loads: the four recent reversible invoices.
    void showRecent();
    QStringList shownInvoices() const;

    std::unique_ptr<AccServiceBench> m_bench;
    std::optional<AccRepositories> m_repositories;
    std::unique_ptr<QWidget> m_window;
    std::shared_ptr<PickOutcome> m_pick;
    // Turns null by itself once the dialog is deleted, so cleanup() never touches a dialog that is
    // gone.
    QPointer<AccPurchaseReversalPickerDialog> m_dialog;
};

void TstAccPurchaseReversalPickerDialog::initTestCase()
{
    accApplyProgramLook(qApp);
}

void TstAccPurchaseReversalPickerDialog::init()
{
    AccLocaleController::instance()->setLocale(AccLocale::en);
    // The dialog fills both date fields with today, so the expected queries hold only while this
    // date is fixed before the dialog opens.
    AccClock::set([] { return QDateTime(QDate(2026, 5, 25), QTime(10, 0)); });
    m_bench = std::make_unique<AccServiceBench>(AccServiceBenchOptions{.demo = true});
    m_repositories = AccRepositories::load(m_bench->api());
    // Forgets the requests recorded up to here, so that opening the dialog brings count() to
    // exactly 1.
    m_bench->standin().clearRequests();
    m_window = std::make_unique<QWidget>();
    m_window->resize(1200, 800);
    m_window->show();
    // Checks of isVisible() on the dialog's children need a parent window that is really shown.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

// Also runs after a test that stopped at a failed check, so the dialog may be open, closed or
// never opened.
void TstAccPurchaseReversalPickerDialog::cleanup()
{
    // Rejecting a dialog that is still open ends the awaiting coroutine; without it the wait below
    // would run into its timeout.
    if (m_dialog)
        m_dialog->reject();
    if (m_pick)
        QVERIFY(accWaitUntil([this] { return m_pick->done; }));
    m_pick.reset();
    // Answers still held back are let go here, so that none is pending when the bench goes away.
    m_bench->standin().releaseHeld();
    QVERIFY(m_bench->settle());
    QCoreApplication::processEvents();
    // The dialog's parent goes first, then the repositories, and last the bench whose api they
    // were loaded from.
    m_window.reset();
    m_repositories.reset();
    m_bench.reset();
    AccClock::set({});
}

// Starts the picker and returns the dialog, or null if none appeared, which callers must check.
// The task runs at once up to its first suspension, so the dialog is already a child of the window
// when keepOutcome() returns. Dropping the returned task does not stop it.
AccPurchaseReversalPickerDialog *TstAccPurchaseReversalPickerDialog::open(const QString &initialQuery)
{
    m_pick = std::make_shared<PickOutcome>();
    keepOutcome(showAccPurchaseReversalInvoicePickerDialog(m_window.get(), initialQuery, *m_repositories), m_pick);
    m_dialog = m_window->findChild<AccPurchaseReversalPickerDialog *>();
    if (m_dialog)
        accWaitUntil([this] { return !m_dialog->loading(); });
    return m_dialog;
}

// Needs open() first. The search text is left alone, so a dialog opened with a search shows only
// the matches: "0510" leaves one of the four.
void TstAccPurchaseReversalPickerDialog::showRecent()
{
    m_dialog->fromField()->setText(QStringLiteral("2026-05-09"));
    m_dialog->toField()->setText(QString());
    QTest::mouseClick(m_dialog->applyButton(), Qt::LeftButton);
    QVERIFY(accWaitUntil([this] { return !m_dialog->loading(); }));
}

// Reads the first column from top to bottom, so comparing the list checks the order of the rows as
// well as their number.
QStringList TstAccPurchaseReversalPickerDialog::shownInvoices() const
{
    QStringList shown;
    for (int row = 0; row < m_dialog->table()->rowCount(); ++row)
        shown << m_dialog->table()->cellAt(row, 0).text;
    return shown;
}

void TstAccPurchaseReversalPickerDialog::requests_data()
{
    QTest::addColumn<QString>("initialQuery");
    QTest::addColumn<QString>("typedFrom"); // "=": left as the dialog opened
    QTest::addColumn<QString>("typedTo");
    QTest::addColumn<QByteArray>("query"); // of the last request; empty: none sent after opening

    QTest::newRow("opens on today") << "" << "=" << "=" << QByteArray("from=2026-05-25&to=2026-05-25&scope=reversible");
    // The field keeps the text as given, spaces included; only the request is trimmed to "a&b c",
    // where "&" becomes %26 and the inner space "+".
    QTest::newRow("search encoded, trimmed")
        << "  a&b c " << "=" << "=" << QByteArray("search=a%26b+c&from=2026-05-25&to=2026-05-25&scope=reversible");
    QTest::newRow("Arabic search") << "دجلة" << "=" << "="
                                   << QByteArray("search=%D8%AF%D8%AC%D9%84%D8%A9&from=2026-05-25&to=2026-05-25&scope=reversible");
    QTest::newRow("emptied dates left out") << "PUR" << "" << "" << QByteArray("search=PUR&scope=reversible");
    QTest::newRow("one date") << "" << "2026-05-01" << "" << QByteArray("from=2026-05-01&scope=reversible");
    QTest::newRow("a short date is written out") << "" << "2026-5-1" << "2026-5-31"
                                                 << QByteArray("from=2026-05-01&to=2026-05-31&scope=reversible");
    // Only digits and dashes, so the field accepts it, but February has no 30th: the check at
    // loading must catch it.
    QTest::newRow("not a date: nothing sent") << "" << "2026-02-30" << "=" << QByteArray();
    // The field takes digits and "-" only: "202605" is left, not a date.
    QTest::newRow("letters and slashes are refused") << "" << "2026/05/ab" << "=" << QByteArray();
    // Of the 14 characters typed the first ten stay, "2026-05-01", which is a valid date; the end
    // date is untouched and remains today.
    QTest::newRow("stops at 10 characters") << "" << "2026-05-011234" << "=" << QByteArray("from=2026-05-01&to=2026-05-25&scope=reversible");
}

void TstAccPurchaseReversalPickerDialog::requests()
{
    QFETCH(QString, initialQuery);
    QFETCH(QString, typedFrom);
    QFETCH(QString, typedTo);
    QFETCH(QByteArray, query);
    AccStandin &standin = m_bench->standin();
    AccPurchaseReversalPickerDialog *dialog = open(initialQuery);
    QVERIFY(dialog);
    QCOMPARE(dialog->searchField()->text(), initialQuery);
    QCOMPARE(dialog->fromField()->text(), QStringLiteral("2026-05-25"));
    QCOMPARE(dialog->toField()->text(), QStringLiteral("2026-05-25"));
    QCOMPARE(standin.count(), 1);
    // With "=" in both columns nothing is reloaded, and the request checked below is the one sent
    // on opening.
    const bool typing = typedFrom != u"=" || typedTo != u"=";
    if (typing) {
        for (auto [field, typed] : {std::pair{dialog->fromField(), typedFrom}, std::pair{dialog->toField(), typedTo}}) {
            if (typed == u"=")
                continue;
            // Today's ten characters must go first, or the field would be full. The text is then
            // typed key by key, so the field's own refusal of characters is put to the test.
            field->edit()->clear();
            field->edit()->setFocus();
            accTypeText(field->edit(), typed);
        }
        // Enter in the search field loads as Apply does.
        dialog->searchField()->setFocus();
        QTest::keyClick(dialog->searchField(), Qt::Key_Return);
        QVERIFY(accWaitUntil([&] { return !dialog->loading(); }));
    }
    // A bad date stops the load before anything is sent: the count stays at the one request from
    // opening, and the error line tells why.
    if (query.isEmpty()) {
        QCOMPARE(standin.count(), 1);
        QCOMPARE(dialog->errorText(), std::optional<QString>(QStringLiteral("Enter a valid date")));
        QVERIFY(dialog->errorLine()->isVisible());
        return;
    }
    QCOMPARE(standin.count(), typing ? 2 : 1);
    QCOMPARE(standin.last().target, kPath + '?' + query);
    QVERIFY(!dialog->errorText());
}

void TstAccPurchaseReversalPickerDialog::rowsShowAsListed()
{
    AccPurchaseReversalPickerDialog *dialog = open();
    QVERIFY(dialog);
    showRecent();
    // Newest first; the row numbers used below and in the other tests rely on this order.
    QCOMPARE(shownInvoices(), QStringList({"PUR-2026-0528-160000", "PUR-2026-0525-093000", "PUR-2026-0520-141000",
                                           "PUR-2026-0510-110500"}));
    QCOMPARE(dialog->countLine()->text(), QStringLiteral("4 invoices"));
    AccDataTable *table = dialog->table();
    // The dollar invoice's total as stored, not converted; statuses in their colours.
    QCOMPARE(table->cellAt(0, 4).text, accLtrIsolated(QStringLiteral("147 USD")));
    QCOMPARE(table->cellAt(1, 4).text, accLtrIsolated(QStringLiteral("212,000 IQD")));
    QCOMPARE(table->cellAt(0, 5).text, QStringLiteral("Partially reversed"));
    // QRgb holds alpha in its top byte, so the expected value needs the leading FF to match an
    // opaque colour.
    QCOMPARE(table->cellAt(0, 5).color, QRgb(0xFFF59E0B));
    QCOMPARE(table->cellAt(1, 5).text, QStringLiteral("Posted"));
    QCOMPARE(table->cellAt(1, 5).color, QRgb(0xFF10B981));
    QCOMPARE(table->cellAt(0, 2).text, QStringLiteral("Erbil Fresh Produce"));
    QCOMPARE(table->cellAt(0, 3).text, QStringLiteral("MAIN — Main store"));
    QCOMPARE(table->cellAt(0, 1).text, accLtrIsolated(QStringLiteral("2026-05-28")));
}

// With nothing selected, a single listed row counts as the choice, while two are ambiguous and
// none leaves nothing to return.
void TstAccPurchaseReversalPickerDialog::selectRules_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<int>("clicked"); // the row clicked first; -1: none
    QTest::addColumn<QString>("chosen"); // empty: Select does nothing

    QTest::newRow("one row, none selected") << "0510" << -1 << "PUR-2026-0510-110500";
    QTest::newRow("two rows, none selected") << "الرافدين" << -1 << "";
    QTest::newRow("two rows, the second selected") << "الرافدين" << 1 << "PUR-2026-0520-141000";
    QTest::newRow("no rows") << "nothing like it" << -1 << "";
}

void TstAccPurchaseReversalPickerDialog::selectRules()
{
    QFETCH(QString, search);
    QFETCH(int, clicked);
    QFETCH(QString, chosen);
    AccPurchaseReversalPickerDialog *dialog = open(search);
    QVERIFY(dialog);
    showRecent();
    if (clicked >= 0) {
        QVERIFY(accClickTableRow(dialog->table(), clicked));
        QCOMPARE(dialog->selectedIndex(), clicked);
        // A second click keeps it selected.
        QVERIFY(accClickTableRow(dialog->table(), clicked));
        QCOMPARE(dialog->selectedIndex(), clicked);
        QCOMPARE(dialog->table()->selectedRows(), QSet<int>({clicked}));
    }
    QTest::mouseClick(dialog->footer()->confirmButton(), Qt::LeftButton);
    // Gives a dialog that wrongly accepted the press the chance to finish, so the check that it is
    // not done means something.
    QCoreApplication::processEvents();
    if (chosen.isEmpty()) {
        QVERIFY(!m_pick->done);
        QVERIFY(dialog->isVisible());
        return;
    }
    QVERIFY(accWaitUntil([this] { return m_pick->done; }));
    QVERIFY(m_pick->row);
    QCOMPARE(asString(m_pick->row->json(), "invoice_no"), std::optional<QString>(chosen));
}

void TstAccPurchaseReversalPickerDialog::doubleClickReturnsAtOnce()
{
    AccPurchaseReversalPickerDialog *dialog = open();
    QVERIFY(dialog);
    showRecent();
    // Row 2 counts from zero: the third newest, PUR-2026-0520-141000.
    accDoubleClickTableRow(dialog->table(), 2);
    QVERIFY(accWaitUntil([this] { return m_pick->done; }));
    QVERIFY(m_pick->row);
    // The row as listed: the id the page fetches the whole invoice by.
    QCOMPARE(m_pick->row->id(), std::optional<qint64>(2));
}

void TstAccPurchaseReversalPickerDialog::closingReturnsNone()
{
    AccPurchaseReversalPickerDialog *dialog = open();
    QVERIFY(dialog);
    showRecent();
    // A row is selected first, so Cancel has to discard a real selection and not merely find none.
    QVERIFY(accClickTableRow(dialog->table(), 0));
    QTest::mouseClick(dialog->footer()->cancelButton(), Qt::LeftButton);
    QVERIFY(accWaitUntil([this] { return m_pick->done; }));
    QVERIFY(!m_pick->row);
}

void TstAccPurchaseReversalPickerDialog::failedReloadKeepsTheRows()
{
    AccPurchaseReversalPickerDialog *dialog = open();
    QVERIFY(dialog);
    showRecent();
    QVERIFY(accClickTableRow(dialog->table(), 1));
    QCOMPARE(dialog->selectedIndex(), 1);

    // The script answers this exact target. It has no "to" because showRecent() emptied the end
    // date, and "from" is still the date typed there.
    m_bench->standin().script("GET", kPath + "?search=x&from=2026-05-09&scope=reversible",
                              AccStandinReply::message(422, QStringLiteral("The service is down")));
    dialog->searchField()->setText(QStringLiteral("x"));
    QTest::mouseClick(dialog->applyButton(), Qt::LeftButton);
    QVERIFY(accWaitUntil([&] { return !dialog->loading(); }));
    QCOMPARE(shownInvoices().size(), 4);
    // The old rows stay but the selection does not, so with four rows listed Select has nothing to
    // return until a row is clicked again.
    QCOMPARE(dialog->selectedIndex(), -1);
    QVERIFY(dialog->table()->selectedRows().isEmpty());
    QCOMPARE(dialog->errorText(), std::optional<QString>(QStringLiteral("The service is down")));
    QVERIFY(dialog->errorLine()->isVisible());
    QCOMPARE(dialog->errorLine()->style().color, AccColors::error);
    QCOMPARE(dialog->countLine()->text(), QStringLiteral("4 invoices"));
    QVERIFY(dialog->applyButton()->isEnabled());

    // Apply tries again.
    m_bench->standin().clearScripts();
    QTest::mouseClick(dialog->applyButton(), Qt::LeftButton);
    QVERIFY(accWaitUntil([&] { return !dialog->loading(); }));
    QVERIFY(!dialog->errorLine()->isVisible());
    QCOMPARE(shownInvoices(), QStringList());
}

void TstAccPurchaseReversalPickerDialog::onlyTheLatestLoadCounts()
{
    AccPurchaseReversalPickerDialog *dialog = open();
    QVERIFY(dialog);
    // The first search's answer is held; a second search by Enter answers first.
    AccJson late = {{"purchases", {{{"id", 99}, {"invoice_no", "LATE-1"}}}}};
    // Both dates are emptied below, so the target holds only the search and the scope.
    m_bench->standin().script("GET", kPath + "?search=late&scope=reversible", AccStandinReply::json(200, late).heldBack());
    dialog->fromField()->setText(QString());
    dialog->toField()->setText(QString());
    dialog->searchField()->setText(QStringLiteral("late"));
    QTest::mouseClick(dialog->applyButton(), Qt::LeftButton);
    // Waits until the first request has reached the service, so the second is certain to be the
    // later one.
    QVERIFY(accWaitUntil([this] { return m_bench->standin().heldCount() == 1; }));
    dialog->searchField()->setText(QStringLiteral("0510"));
    QTest::keyClick(dialog->searchField(), Qt::Key_Return);
    // Loading ends although the first answer is still held: only the newest load decides it.
    QVERIFY(accWaitUntil([&] { return !dialog->loading(); }));
    QCOMPARE(shownInvoices(), QStringList({"PUR-2026-0510-110500"}));
    // A result of 1 shows that the outdated answer was still waiting and is delivered only now;
    // the rows must not change to LATE-1.
    QCOMPARE(m_bench->standin().releaseHeld(), 1);
    QVERIFY(m_bench->settle());
    QCoreApplication::processEvents();
    QCOMPARE(shownInvoices(), QStringList({"PUR-2026-0510-110500"}));
    QVERIFY(!dialog->loading());
}

void TstAccPurchaseReversalPickerDialog::clearPutsTodayBack()
{
    AccPurchaseReversalPickerDialog *dialog = open(QStringLiteral("erbil"));
    QVERIFY(dialog);
    showRecent();
    QCOMPARE(shownInvoices().size(), 1);
    // Clear loads by itself, without Apply, and the list goes back to the one invoice dated today.
    QTest::mouseClick(dialog->clearButton(), Qt::LeftButton);
    QVERIFY(accWaitUntil([&] { return !dialog->loading(); }));
    QCOMPARE(dialog->fromField()->text(), QStringLiteral("2026-05-25"));
    QCOMPARE(dialog->toField()->text(), QStringLiteral("2026-05-25"));
    QCOMPARE(dialog->searchField()->text(), QString());
    QCOMPARE(m_bench->standin().last().target, kPath + "?from=2026-05-25&to=2026-05-25&scope=reversible");
    QCOMPARE(shownInvoices(), QStringList({"PUR-2026-0525-093000"}));
}

void TstAccPurchaseReversalPickerDialog::emptyDayShowsTheEmptyText()
{
    // Replaces the date pinned in init() and must come before open(), which fills the fields and
    // loads. No demo invoice is dated 3 June.
    AccClock::set([] { return QDateTime(QDate(2026, 6, 3), QTime(10, 0)); });
    AccPurchaseReversalPickerDialog *dialog = open();
    QVERIFY(dialog);
    QCOMPARE(dialog->table()->rowCount(), 0);
    QCOMPARE(dialog->countLine()->text(), QStringLiteral("0 invoices"));
    QCOMPARE(dialog->table()->emptyText(), QStringLiteral("No posted invoices to return"));
    // Nothing to choose: Select does nothing.
    dialog->selectPressed();
    QVERIFY(!m_pick->done);
}

void TstAccPurchaseReversalPickerDialog::pictures_data()
{
    QTest::addColumn<int>("locale");
    QTest::addColumn<QSize>("window");

    // The locale travels as an int and is cast back in the test; the row name ends up in the
    // picture's file name, as in reversal_picker_ar_wide.png.
    QTest::newRow("ar_wide") << int(AccLocale::ar) << QSize(1280, 800);
    QTest::newRow("en_wide") << int(AccLocale::en) << QSize(1280, 800);
    QTest::newRow("ar_narrow") << int(AccLocale::ar) << QSize(420, 760);
    QTest::newRow("en_narrow") << int(AccLocale::en) << QSize(420, 760);
}

void TstAccPurchaseReversalPickerDialog::pictures()
{
    ACC_PICTURES_ONLY();
    QFETCH(int, locale);
    QFETCH(QSize, window);
    const AccLocale language(static_cast<AccLocale::Value>(locale));
    // Language and window size are set before open(), so the dialog is built in that language and
    // its layout direction can be compared with it.
    AccLocaleController::instance()->setLocale(language);
    m_window->resize(window);
    QCoreApplication::processEvents();
    AccPurchaseReversalPickerDialog *dialog = open();
    QVERIFY(dialog);
    // The recent invoices of May.
    dialog->fromField()->setText(QStringLiteral("2026-05-09"));
    dialog->toField()->setText(QStringLiteral("2026-05-31"));
    dialog->load();
    QVERIFY(accWaitUntil([&] { return !dialog->loading(); }));
    QCOMPARE(dialog->table()->rowCount(), 4);
    QVERIFY(accClickTableRow(dialog->table(), 1));
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QCOMPARE(dialog->layoutDirection(), language.textDirection());
    QCoreApplication::processEvents();
    QVERIFY(dialog->applyButton()->isEnabled());
    // The tonal Apply: a light tint of the accent with its text in a deep shade of it.
    const QImage apply = dialog->applyButton()->grab().toImage();
    // Four pixels from the left edge at half height lies beside the text, on the plain background.
    // The OR forces full alpha, so only the colour is compared.
    ACC_VERIFY_COLOUR(apply.pixel(4, apply.height() / 2) | 0xFF000000u, 0xFFFCE0E2);
    // Starts at the sum for white, 765. If no pixel is darker, ink stays 0 and fails the check
    // below, as 0 is not greater than 0.
    int darkest = 255 * 3;
    QRgb ink = 0;
    // Walks the middle row for its darkest pixel, which stands for the text colour because
    // smoothed letter edges blend into the light background.
    for (int x = 0; x < apply.width(); ++x) {
        const QRgb pixel = apply.pixel(x, apply.height() / 2);
        if (qRed(pixel) + qGreen(pixel) + qBlue(pixel) < darkest) {
            darkest = qRed(pixel) + qGreen(pixel) + qBlue(pixel);
            ink = pixel;
        }
    }
    // Asks for a dark red rather than one exact value: red 150 with green 40 passes, black fails
    // the second half, and the background's red of 252 fails the first.
    QVERIFY2(qRed(ink) < 170 && qRed(ink) > 2 * qGreen(ink), qPrintable(accColourName(ink)));
    const QImage image = dialog->grab().toImage();
    const QString name = QStringLiteral("/reversal_picker_%1.png").arg(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(image.save(accTestOutputFolder() + name));
}

// The class is declared in a .cpp, so its generated moc code has to be included at the end of this
// same file.
QTEST_MAIN(TstAccPurchaseReversalPickerDialog)
#include "tst_acc_purchase_reversal_picker_dialog.moc"
