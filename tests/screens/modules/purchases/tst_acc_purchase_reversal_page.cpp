#include "screens/modules/purchases/acc_purchase_reversal_page.h"

#include "core/acc_json_coercion.h"
#include "l10n/acc_locale_controller.h"
#include "screens/acc_page_factory.h"
#include "screens/modules/purchases/acc_purchase_reversal_catalog.h"
#include "screens/modules/purchases/acc_purchase_reversal_form_view.h"
#include "screens/modules/purchases/acc_purchase_reversal_header.h"
#include "support/acc_page_bench.h"
#include "support/acc_pixels.h"
#include "support/acc_settle.h"
#include "support/acc_table_clicks.h"
#include "support/acc_typing.h"
#include "theme/acc_theme.h"
#include "utils/acc_clock.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_busy_button.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_dual_choice_selector.h"
#include "widgets/acc_elided_label.h"
#include "widgets/acc_empty_state.h"
#include "widgets/acc_meta_field.h"
#include "widgets/acc_list_page.h"
#include "widgets/acc_page_layout.h"
#include "widgets/acc_page_toolbar.h"
#include "widgets/acc_program_look.h"
#include "widgets/acc_record_count.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QtTest>

#include <memory>

using Mode = AccPurchaseReversalState::Mode;

// The purchase returns page on the demo service: the list of drafts, its
// loading and error views, the invoice header and the return form.
namespace {

// The list request with its query, as scripts are keyed here. Tests that want a load to fail, wait
// or come back empty script this path; with no script the demo data answers with two drafts.
const QByteArray kPending = "/api/v1/accounting/purchases/for-reversal?scope=pending";

struct PageBench
{
    std::unique_ptr<AccPageBench> bench;
    // The open flags in the order the page reported them: opening an invoice and saving it gives
    // {true, false}. Declared after `bench`, so by default it would be destroyed first, while the
    // page could still report into it.
    QList<bool> told;
    AccPurchaseReversalPage *page = nullptr;

    // With no first answer the constructor returns once the demo list has loaded. With one it
    // returns at once, since that answer may be held back and the wait could not end; the test
    // then does its own waiting.
    explicit PageBench(QSize window = {1280, 800}, const AccStandinReply *firstAnswer = nullptr)
    {
        bench = std::make_unique<AccPageBench>(AccServiceBenchOptions{.demo = true}, window);
        // Scripted before the page is built, so that even the page's first load meets this answer.
        if (firstAnswer)
            bench->standin().script("GET", kPending, *firstAnswer);
        AccPageContext context{.key = QStringLiteral("purchase_reversal"),
                               .repositories = AccRepositories::load(bench->api()),
                               .restaurantName = QStringLiteral("Diwan")};
        context.onFormOpenChanged = AccFormOpenCallback([this](bool open, const QString &) { told.append(open); });
        QWidget *built = AccPageFactory::build(context, nullptr);
        page = bench->host(qobject_cast<AccPurchaseReversalPage *>(built));
        if (!firstAnswer)
            accWaitUntil([this] { return !page->list()->isLoading(); });
    }

    ~PageBench()
    {
        // Held replies go out first, because settling waits for requests that would otherwise stay
        // open. The bench is then reset by hand while `told` is still alive, instead of being left
        // to member destruction, which would take `told` away first.
        bench->standin().releaseHeld();
        (void)bench->settle();
        // The page tells `told` as it goes.
        bench.reset();
    }

    AccPurchaseReversalCatalog *catalog() const { return page->catalog(); }
    AccPurchaseReversalState *form() const { return page->catalog()->form(); }
    AccPurchaseReversalFormView *formView() const { return page->formView(); }

    // Rows are looked up by id, as text, in the order shown. An id that is not in the list gives
    // -1, which is no row to click.
    int rowOf(qint64 id) const { return int(page->list()->shownIds().indexOf(QString::number(id))); }

    // Opens the form the way a user does, so the list must be loaded and must show the id. The
    // last round of events lets queued work, such as layout, run before the caller reads positions
    // or sizes.
    void openInvoice(qint64 id)
    {
        accDoubleClickTableRow(page->catalogTable(), rowOf(id));
        accWaitUntil([this] { return page->showsForm(); });
        QCoreApplication::processEvents();
    }

    // The cells of one column of the lines table.
    QStringList lineColumn(int column) const
    {
        // Cells that hold an input widget give an empty string here: the quantity typed into a
        // field is in the widget and not in the cell text.
        QStringList cells;
        AccDataTable *table = formView()->linesTable();
        for (int row = 0; row < table->rowCount(); ++row)
            cells << table->cellAt(row, column).text;
        return cells;
    }
};

} // namespace

// The slots ending in _data supply rows to the slot of the same name, which runs once per row.
// init and cleanup surround each of those runs, so a row may change the locale without touching
// the next one.
class TstAccPurchaseReversalPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void catalogShowsTheDrafts();
    void emptyCatalog();
    void buttonsFollowTheSelection();
    void loadingAndErrorNeverHideTheForm();
    void headerWrapsBelow720_data();
    void headerWrapsBelow720();
    void headerFigures_data();
    void headerFigures();
    void formColumnsAndQuantityCells();
    void typingUpdatesTheFooter();
    void dateFieldTakesDigitsAndDashes();
    void saveStaysDisabledUntilTheSaveEnds();
    void narrowFormScrollsItsTopBlock();
    void leavingTellsTheShellOnce();
    void pictures_data();
    void pictures();
};

void TstAccPurchaseReversalPage::initTestCase()
{
    // Applied once, before any widget exists, because several tests measure widths and heights
    // that depend on the style and fonts in use.
    accApplyProgramLook(qApp);
}

void TstAccPurchaseReversalPage::init()
{
    // The expected texts are English unless a test switches the language itself, and the clock
    // stands still so that nothing derived from the current day can change a result.
    AccLocaleController::instance()->setLocale(AccLocale::en);
    AccClock::set([] { return QDateTime(QDate(2026, 6, 3), QTime(10, 0)); });
}

void TstAccPurchaseReversalPage::cleanup()
{
    // Qt Test calls this after a failed check too, so a test that returns early while in Arabic,
    // or with the fixed clock in place, leaves neither behind.
    AccClock::set({});
    AccLocaleController::instance()->setLocale(AccLocale::en);
}

// Row 0 is invoice 5, a full return in dollars, and row 1 is invoice 4, a partial one in dinars.
// Other tests rely on this order when they click a row by number.
void TstAccPurchaseReversalPage::catalogShowsTheDrafts()
{
    PageBench b;
    AccDataTable *table = b.page->catalogTable();
    QVERIFY(table->isVisible());
    QCOMPARE(table->rowCount(), 2);
    AccRecordCount *count = b.page->frame()->toolbar()->recordCount();
    QCOMPARE(count->text(), QStringLiteral("2 invoices"));
    QVERIFY(count->isVisible());
    // The full dollar draft: 216 + 30 remaining at 0.5 and 0.9.
    QCOMPARE(table->cellAt(0, 0).text, QStringLiteral("PUR-2026-0528-160000"));
    QCOMPARE(table->cellAt(0, 0).color, AccColors::primary);
    // Dates and figures come wrapped for left-to-right display, so the expected text needs the
    // same wrapping or the comparison fails on characters that cannot be seen.
    QCOMPARE(table->cellAt(0, 1).text, accLtrIsolated(QStringLiteral("2026-05-28")));
    QCOMPARE(table->cellAt(0, 2).text, QStringLiteral("Erbil Fresh Produce"));
    // The warehouse as every page names it: its code and its name in the
    // interface language.
    QCOMPARE(table->cellAt(0, 3).text, QStringLiteral("MAIN — Main store"));
    // The cell is read straight after the switch, with no reload and no wait, so its text has to
    // follow the locale at once. English comes back before the status and header checks further
    // down, which expect English words.
    AccLocaleController::instance()->setLocale(AccLocale::ar);
    QCOMPARE(table->cellAt(0, 3).text, QStringLiteral("MAIN — المخزن الرئيسي"));
    AccLocaleController::instance()->setLocale(AccLocale::en);
    QCOMPARE(table->cellAt(0, 4).text, accLtrIsolated(QStringLiteral("246")));
    // 216 × 0.5 is 108 and 30 × 0.9 is 27, together 135.
    QCOMPARE(table->cellAt(0, 5).text, accLtrIsolated(QStringLiteral("135 USD")));
    // The partial draft, its share of the discount taken off.
    QCOMPARE(table->cellAt(1, 4).text, accLtrIsolated(QStringLiteral("7.5")));
    // The lines come to 26,250. Their share of the discount is 26,250 × 3,000 / 215,000 = 366.28,
    // which leaves 25,883.72.
    QCOMPARE(table->cellAt(1, 5).text, accLtrIsolated(QStringLiteral("25,883.72 IQD")));
    QCOMPARE(table->cellAt(1, 6).text, QStringLiteral("Return draft"));
    QCOMPARE(table->cellAt(1, 6).color, QRgb(0xFFF59E0B));
    QCOMPARE(table->headerText(4), QStringLiteral("Return qty"));
    QVERIFY(b.page->invoiceField()->isReadOnly());
    QCOMPARE(b.page->invoiceField()->focusPolicy(), Qt::NoFocus);
}

void TstAccPurchaseReversalPage::emptyCatalog()
{
    // The reply does hold a purchase, but its draft is null. The list must drop it, so 0 rows here
    // also covers the filtering and not just an empty array.
    const AccStandinReply none = AccStandinReply::json(200, AccJson::parse(R"({"purchases": [{"id": 2, "reversal_draft": null}]})"));
    PageBench b({1280, 800}, &none);
    QVERIFY(accWaitUntil([&] { return !b.page->list()->isLoading(); }));
    // The kit's empty list: its text in the table, the count at 0.
    QCOMPARE(b.page->frame()->shown(), AccPageLayout::Shown::body);
    QCOMPARE(b.page->catalogTable()->rowCount(), 0);
    QCOMPARE(b.page->catalogTable()->emptyText(), QStringLiteral("No pending return drafts"));
    QCOMPARE(b.page->frame()->toolbar()->recordCount()->text(), QStringLiteral("0 invoices"));
}

void TstAccPurchaseReversalPage::buttonsFollowTheSelection()
{
    PageBench b;
    // Read afresh at each call, in the order print, post, delete, so one comparison covers all
    // three buttons.
    const auto enabled = [&] {
        return QList<bool>{b.page->printButton()->isEnabled(), b.page->postButton()->isEnabled(),
                           b.page->deleteButton()->isEnabled()};
    };
    QCOMPARE(enabled(), QList<bool>({false, false, false}));
    QVERIFY(accClickTableRow(b.page->catalogTable(), 1));
    QCOMPARE(b.page->list()->selectedId(), QStringLiteral("4"));
    QCOMPARE(enabled(), QList<bool>({true, true, true}));
    QCOMPARE(b.page->catalogTable()->selectedRows(), QSet<int>({1}));
    // A second click clears the selection and the buttons.
    QVERIFY(accClickTableRow(b.page->catalogTable(), 1));
    QCOMPARE(enabled(), QList<bool>({false, false, false}));
    QVERIFY(b.page->catalogTable()->selectedRows().isEmpty());
    // A double click opens the row in the form.
    accDoubleClickTableRow(b.page->catalogTable(), 0);
    QVERIFY(accWaitUntil([&] { return b.page->showsForm(); }));
    // Exactly one report: the single clicks before it, which select and deselect, must not count
    // as opening a form.
    QCOMPARE(b.told, QList<bool>({true}));
}

void TstAccPurchaseReversalPage::loadingAndErrorNeverHideTheForm()
{
    // A held reply keeps the load under way for as long as the test needs, so the spinner can be
    // checked without racing the answer.
    const AccStandinReply held = AccStandinReply::json(200, {{"purchases", AccJson::array()}}).heldBack();
    PageBench b({1280, 800}, &held);
    // A held count of 1 means the request has reached the service, so the page is truly waiting
    // for its answer.
    QVERIFY(accWaitUntil([&] { return b.bench->standin().heldCount() == 1; }));
    QCOMPARE(b.page->frame()->shown(), AccPageLayout::Shown::spinner);
    b.bench->standin().releaseHeld();
    QVERIFY(accWaitUntil([&] { return !b.page->list()->isLoading(); }));

    // A failed load: the error view with Retry.
    b.bench->standin().script("GET", kPending, AccStandinReply::message(422, QStringLiteral("The list is not available")));
    b.page->reload();
    QVERIFY(accWaitUntil([&] { return b.page->frame()->shown() == AccPageLayout::Shown::error; }));
    QCOMPARE(b.page->frame()->errorState()->message(), QStringLiteral("The list is not available"));
    QCOMPARE(b.page->frame()->errorState()->tone(), AccEmptyTone::error);
    // The failing script has to go before Retry is clicked, or the retry could meet the same
    // error. The demo data then answers, hence the two rows.
    b.bench->standin().clearScripts();
    QTest::mouseClick(b.page->frame()->errorState()->actionButton(), Qt::LeftButton);
    QVERIFY(accWaitUntil([&] { return b.page->frame()->shown() == AccPageLayout::Shown::body; }));
    QCOMPARE(b.page->list()->shownIds().size(), 2);

    // With an invoice open, a load under way or failed leaves the form on screen.
    b.openInvoice(4);
    b.bench->standin().script("GET", kPending, AccStandinReply::message(422, QStringLiteral("late")).heldBack());
    b.page->reload();
    QVERIFY(accWaitUntil([&] { return b.bench->standin().heldCount() == 1; }));
    QVERIFY(b.page->showsForm());
    b.bench->standin().releaseHeld();
    QVERIFY(b.bench->settle());
    QCoreApplication::processEvents();
    // Checked after the failed reply has been delivered and its events have run; an earlier look
    // would pass without testing the failure.
    QVERIFY(b.page->showsForm());
    // The failure is not dropped: the list shows it once the form closes.
    QCOMPARE(b.page->list()->errorText(), std::optional<QString>(QStringLiteral("late")));
    // This time the failure is not held back, so a list load set off by closing the form can end
    // by itself and the wait below can finish.
    b.bench->standin().script("GET", kPending, AccStandinReply::message(422, QStringLiteral("late")));
    b.form()->clearInvoice();
    QVERIFY(accWaitUntil([&] { return !b.page->list()->isLoading(); }));
    QVERIFY(!b.page->showsForm());
    QCOMPARE(b.page->frame()->shown(), AccPageLayout::Shown::error);
}

void TstAccPurchaseReversalPage::headerWrapsBelow720_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("oneRow");
    // The two widths sit on either side of the limit: 720 is still one row, one pixel less wraps.
    QTest::newRow("720") << 720 << true;
    QTest::newRow("719") << 719 << false;
}

void TstAccPurchaseReversalPage::headerWrapsBelow720()
{
    QFETCH(int, width);
    QFETCH(bool, oneRow);
    AccPurchaseReversalHeader header;
    // The number is long enough to be cut at both widths, so the title has to take all the room it
    // is given.
    header.setInvoice(AccPurchase(AccJson::parse(
        R"({"invoice_no": "PUR-2026-0525-093000-WITH-A-LONG-TAIL-OF-TEXT-THAT-NEEDS-ROOM-ON-ITS-LINE",
            "status": "posted", "invoice_date": "2026-05-25", "total": 1000})")));
    header.resize(width, 200);
    header.show();
    // Positions are read only after the window is exposed, when the layout has placed the
    // children.
    QVERIFY(QTest::qWaitForWindowExposed(&header));
    QCOMPARE(header.isSingleRow(), oneRow);
    const int chipTop = header.findChildren<AccDecoratedBox *>().first()->geometry().top();
    const int buttonTop = header.changeButton()->geometry().top();
    // In one row the chip and the button may differ a little in top edge because their heights
    // differ, so 20 pixels are allowed. Beyond that the button counts as being on a second row.
    QCOMPARE(buttonTop > chipTop + 20, !oneRow);
    // The title takes the free width of the line, and is cut.
    auto *title = header.findChild<AccElidedLabel *>(QStringLiteral("accReversalTitle"));
    QVERIFY(title->width() > 400);
    QVERIFY(title->isElided());
    // Four figures share one line when wide.
    const QList<AccMetaField *> &figures = header.figures();
    // This holds at 719 as well: the figures stay on one line although the button has moved down.
    QCOMPARE(figures.first()->geometry().top() == figures.last()->geometry().top(), true);
    if (oneRow)
        QCOMPARE(figures.first()->width(), figures.last()->width());
}

void TstAccPurchaseReversalPage::headerFigures_data()
{
    QTest::addColumn<QString>("invoice");
    QTest::addColumn<QString>("chip");
    // QRgb is an unsigned int, so the colours travel as uint and their literals need the u suffix
    // to match the column type.
    QTest::addColumn<uint>("color");
    QTest::addColumn<QString>("warehouse");
    QTest::addColumn<QString>("total");

    // The total is given in dinars and shown in the invoice currency: 730,000 / 1,460 = 500 USD.
    QTest::newRow("USD at 1460") << R"({"status": "posted", "currency_code": "USD", "exchange_rate": 1460, "total": 730000,
                                        "warehouse": {"code": "MAIN", "name": "Main store"}})"
                                 << "Posted" << 0xFF10B981u << "MAIN — Main store" << "500 USD";
    QTest::newRow("partially reversed, name alone")
        << R"({"status": "partially_reversed", "total": 94000, "warehouse": {"name": "Kitchen"}})"
        << "Partially reversed" << 0xFFF59E0Bu << "Kitchen" << "94,000 IQD";
    // A code of only spaces counts as missing, just like a null name, so a dash stands in for the
    // warehouse.
    QTest::newRow("reversed, no warehouse name or code")
        << R"({"status": "reversed", "total": 5, "warehouse": {"code": " ", "name": null}})" << "Reversed" << 0xFFDC2626u
        << "—" << "5 IQD";
    // An unknown status falls back to the Posted chip, and a missing total with no currency reads
    // as 0 IQD.
    QTest::newRow("any other status") << R"({"status": "odd"})" << "Posted" << 0xFF10B981u << "—" << "0 IQD";
}

void TstAccPurchaseReversalPage::headerFigures()
{
    QFETCH(QString, invoice);
    QFETCH(QString, chip);
    QFETCH(uint, color);
    QFETCH(QString, warehouse);
    QFETCH(QString, total);
    AccPurchaseReversalHeader header;
    header.setInvoice(AccPurchase(AccJson::parse(invoice.toStdString())));
    // None of the rows carries an invoice number, so the title is a dash in every case.
    QCOMPARE(header.title(), QStringLiteral("—"));
    QCOMPARE(header.chipText(), chip);
    QCOMPARE(header.chipColor(), QRgb(color));
    QCOMPARE(header.figures().at(2)->value(), warehouse);
    QCOMPARE(header.figures().at(3)->value(), accLtrIsolated(total));
    QCOMPARE(header.figures().at(3)->valueColor(), AccColors::primary);
    QCOMPARE(header.figures().at(1)->value(), QStringLiteral("—"));
}

void TstAccPurchaseReversalPage::formColumnsAndQuantityCells()
{
    PageBench b;
    // Invoice 5: cola with 216 left, and (below) a line with nothing left and one without an id.
    AccJson &stored = *b.bench->standin().collection("purchases").find(5);
    // A remainder of 0.00005 is treated as nothing left: the cell shows 0 and the line gets no
    // field in partial mode.
    stored["lines"].push_back({{"id", 900}, {"qty", 3}, {"reversed_qty", 2.99995}, {"remaining_qty", 0.00005},
                               {"unit_cost", 1}});
    // Three are left on this line, but without an id there is nothing to file a typed quantity
    // under, so it shows a dash and not a field.
    stored["lines"].push_back({{"qty", 3}, {"remaining_qty", 3}, {"unit_cost", 1}});
    b.page->reload();
    QVERIFY(accWaitUntil([&] { return !b.page->list()->isLoading(); }));
    b.openInvoice(5);
    AccDataTable *lines = b.formView()->linesTable();
    QCOMPARE(b.form()->mode(), Mode::full);
    QCOMPARE(lines->columnCount(), 6);
    QCOMPARE(b.lineColumn(0), QStringList({"COLA-01", "SUG-01", "—", "—"}));
    QCOMPARE(b.lineColumn(4), QStringList({accLtrIsolated("216"), accLtrIsolated("30"), accLtrIsolated("0"),
                                           accLtrIsolated("3")}));
    QCOMPARE(b.lineColumn(5).first(), accLtrIsolated(QStringLiteral("0.5 USD")));
    QVERIFY(!b.formView()->fillAllButton()->isVisible());

    // Partial: the seventh column, a field only where something can be returned.
    QTest::mouseClick(b.formView()->modeSelector(), Qt::LeftButton, {},
                      b.formView()->modeSelector()->segmentRect(1).center());
    QCOMPARE(b.form()->mode(), Mode::partial);
    QCOMPARE(b.formView()->modeSelector()->selectedIndex(), 1);
    QCOMPARE(lines->columnCount(), 7);
    QVERIFY(b.formView()->fillAllButton()->isVisible());
    // Ids are taken from the form in line order, so the test need not know the ids in the demo
    // data.
    const QList<qint64> ids = b.form()->qtyFieldIds();
    QVERIFY(b.formView()->qtyField(ids.at(0)));
    QVERIFY(b.formView()->qtyField(ids.at(1)));
    QVERIFY(!b.formView()->qtyField(900));
    // Empty text marks the two rows covered by a field; the two that cannot be returned show a
    // grey dash instead.
    QCOMPARE(b.lineColumn(6), QStringList({QString(), QString(), "—", "—"}));
    QCOMPARE(lines->cellAt(2, 6).color, QRgb(0xFF6B7280));
    // The fill button writes the remaining quantity into its line's field.
    auto *fill = lines->indexWidget(lines->model()->index(0, 6))->findChild<QToolButton *>();
    QVERIFY(fill);
    QCOMPARE(fill->toolTip(), QStringLiteral("All remaining"));
    // Each field lies over its own cell.
    for (int row = 0; row < 2; ++row) {
        const QRect cell = lines->visualRect(lines->model()->index(row, 6));
        QVERIFY(cell.contains(lines->indexWidget(lines->model()->index(row, 6))->geometry().center()));
    }
    fill->click();
    QCOMPARE(b.formView()->qtyField(ids.at(0))->text(), QStringLiteral("216"));
    // Only the filled line counts. The other returnable line has an empty field and adds nothing
    // to the summary.
    QCOMPARE(b.formView()->summaryLines()->value(), QStringLiteral("1"));
}

void TstAccPurchaseReversalPage::typingUpdatesTheFooter()
{
    PageBench b;
    b.openInvoice(4);
    // The stored partial draft: 2 lines, 25,883.72 IQD.
    QCOMPARE(b.formView()->summaryLines()->value(), QStringLiteral("2"));
    QCOMPARE(b.formView()->summaryAmount()->value(), accLtrIsolated(QStringLiteral("25,883.72 IQD")));
    // This field starts empty, so the keys typed below make up its whole text: "2", then "21".
    const qint64 second = b.form()->qtyFieldIds().at(1);
    QLineEdit *field = b.formView()->qtyField(second);
    QVERIFY(field);
    field->setFocus();
    accTypeText(field, QStringLiteral("2"));
    // 2 × 3,500 less its share of 3,000 / 215,000, at once.
    QCOMPARE(b.formView()->summaryLines()->value(), QStringLiteral("3"));
    // The goods rise from 26,250 to 33,250 and the discount share to 463.95, leaving about
    // 32,786.05. The expected text goes through the form's own money format, so rounding and
    // separators match.
    QCOMPARE(b.formView()->summaryAmount()->value(),
             accLtrIsolated(AccPurchaseReversalState::formatMoney(QStringLiteral("IQD"),
                                                                  33250.0 - 33250.0 * 3000 / 215000)));
    // Updating the footer must not rebuild or refocus the field, or the next key typed would be
    // lost.
    QVERIFY(field->hasFocus());
    // Above the remaining (20): neither count nor amount moves.
    accTypeText(field, QStringLiteral("1"));
    QCOMPARE(field->text(), QStringLiteral("21"));
    // 21 is more than the 20 left, so this line drops out and the count falls from 3 back to 2,
    // while the typed text stays for the user to correct.
    QCOMPARE(b.formView()->summaryLines()->value(), QStringLiteral("2"));
    // Letters do not go in.
    accTypeText(field, QStringLiteral("a/"));
    QCOMPARE(field->text(), QStringLiteral("21"));
}

void TstAccPurchaseReversalPage::dateFieldTakesDigitsAndDashes()
{
    PageBench b;
    b.openInvoice(5);
    QLineEdit *date = b.formView()->dateField();
    QCOMPARE(date->text(), QStringLiteral("2026-06-02"));
    date->clear();
    date->setFocus();
    // The slash and the letter are refused, which leaves 2026, 07 and -01-. That makes ten
    // characters, the length of a full date, so the nines no longer fit.
    accTypeText(date, QStringLiteral("2026/07a-01-99999"));
    QCOMPARE(date->text(), QStringLiteral("202607-01-"));
    // The form keeps the text as typed even when it is not a valid date; nothing is corrected or
    // cleared during typing.
    QCOMPARE(b.form()->reversalDateText(), QStringLiteral("202607-01-"));
    QCOMPARE(date->placeholderText(), QStringLiteral("YYYY-MM-DD"));
}

void TstAccPurchaseReversalPage::saveStaysDisabledUntilTheSaveEnds()
{
    PageBench b;
    b.openInvoice(4);
    AccBusyButton *save = b.formView()->saveButton();
    QVERIFY(save->isEnabled());
    // Holding the reply keeps the save in progress, which gives the second click below a chance to
    // send a second request.
    b.bench->standin().script("PUT", "/api/v1/accounting/purchases/4/reversal-draft",
                              AccStandinReply::message(200, QStringLiteral("ok")).heldBack());
    QTest::mouseClick(save, Qt::LeftButton);
    QVERIFY(accWaitUntil([&] { return b.bench->standin().heldCount() == 1; }));
    QVERIFY(!save->isEnabled());
    QVERIFY(save->isBusy());
    QTest::mouseClick(save, Qt::LeftButton);
    b.bench->standin().releaseHeld();
    QVERIFY(accWaitUntil([&] { return !b.page->catalog()->saving(); }));
    // Counted after the save has ended, so a repeated request from the second click would show up
    // as 2.
    QCOMPARE(b.bench->standin().requestsTo("/api/v1/accounting/purchases/4/reversal-draft"), 1);
    // Saved: back to the catalog.
    QVERIFY(accWaitUntil([&] { return !b.page->showsForm() && !b.page->list()->isLoading(); }));
    QCOMPARE(b.told, QList<bool>({true, false}));
}

void TstAccPurchaseReversalPage::narrowFormScrollsItsTopBlock()
{
    // 420 pixels is well under the header's limit of 720, so the header and the settings both
    // start out wrapped.
    PageBench b({420, 760});
    b.openInvoice(4);
    AccPurchaseReversalFormView *view = b.formView();
    QVERIFY(!view->settingsInOneRow());
    QVERIFY(!view->header()->isSingleRow());
    QVERIFY(view->linesTable()->isVisible());
    QVERIFY(view->linesTable()->height() > 60);
    // At most two thirds of what the footer leaves.
    QVERIFY(view->topScroll()->height() <= (view->height() - view->saveButton()->parentWidget()->height()) * 2 / 3 + 2);

    // The same view is widened in place, so the layout has to switch back without the form being
    // opened again.
    b.bench->window()->resize(1280, 800);
    QVERIFY(accWaitUntil([&] { return view->settingsInOneRow(); }));
    QCoreApplication::processEvents();
    QVERIFY(view->header()->isSingleRow());
    QCOMPARE(view->topScroll()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

void TstAccPurchaseReversalPage::leavingTellsTheShellOnce()
{
    PageBench b;
    b.openInvoice(4);
    QCOMPARE(b.told, QList<bool>({true}));
    // The report must come from the destructor itself, as nothing waits in between. The pointer in
    // the bench dangles from here on, so the page accessors may no longer be used; the bench's own
    // cleanup does not touch it.
    delete b.page;
    QCOMPARE(b.told, QList<bool>({true, false}));
}

void TstAccPurchaseReversalPage::pictures_data()
{
    QTest::addColumn<int>("locale");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<bool>("form");

    // Two views, two languages and two window sizes give eight pictures. The row name becomes part
    // of the file name, so it has to be unique.
    for (const bool form : {false, true}) {
        const char *what = form ? "form" : "catalog";
        QTest::addRow("%s_ar_wide", what) << int(AccLocale::ar) << QSize(1280, 800) << form;
        QTest::addRow("%s_en_wide", what) << int(AccLocale::en) << QSize(1280, 800) << form;
        QTest::addRow("%s_ar_narrow", what) << int(AccLocale::ar) << QSize(420, 760) << form;
        QTest::addRow("%s_en_narrow", what) << int(AccLocale::en) << QSize(420, 760) << form;
    }
}

void TstAccPurchaseReversalPage::pictures()
{
    ACC_PICTURES_ONLY();
    QFETCH(int, locale);
    QFETCH(QSize, window);
    QFETCH(bool, form);
    const AccLocale language(static_cast<AccLocale::Value>(locale));
    // The language is set before the page is built, so the page starts out in it; the check on
    // layout direction confirms that Arabic runs right to left.
    AccLocaleController::instance()->setLocale(language);
    PageBench b(window);
    QCOMPARE(b.page->layoutDirection(), language.textDirection());
    if (form) {
        b.openInvoice(4);
        // A line filled, one typed.
        const QList<qint64> ids = b.form()->qtyFieldIds();
        // Quantity and notes are set on the form state and not typed, which leaves no focus or
        // caret in the fields for the picture to catch.
        b.form()->setQtyText(ids.at(1), QStringLiteral("4"));
        b.form()->setText(AccPurchaseReversalState::Text::notes, language == AccLocale::ar
                                                                     ? QStringLiteral("أكياس ممزقة")
                                                                     : QStringLiteral("Torn bags"));
    } else {
        QVERIFY(accClickTableRow(b.page->catalogTable(), 1));
    }
    // Past the mode selector's slide.
    QVERIFY(accLookSettled(b.bench->window()));
    // Invoice 4 holds a partial draft, so the selector must rest on its second segment by the time
    // the picture is taken.
    if (form)
        QCOMPARE(b.formView()->modeSelector()->selectedIndex(), 1);
    const QImage image = b.bench->window()->grab().toImage();
    const QString name = QStringLiteral("/reversal_page_%1.png").arg(QString::fromLatin1(QTest::currentDataTag()));
    // Saving returns false when the file cannot be written, so a missing output folder fails the
    // test instead of passing without a picture.
    QVERIFY(image.save(accTestOutputFolder() + name));
}

// Supplies main with the application object that widgets need. The moc include after it is
// required because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TstAccPurchaseReversalPage)
#include "tst_acc_purchase_reversal_page.moc"
