/*
 * Opens the add-line dialog over a bare window, types and clicks in it as a user would, and reads
 * the line it gives back, the snack text or the values on show. open() feeds it from three
 * sources: the items of heldItems(), the stock of quantities() and the demo service, which the
 * item table searches. The probe follows the dialog from open() until it is done, and cleanup()
 * closes one that a test left open. The bench lasts for the whole run, while the window and the
 * request record start afresh for each test.
 */
#include "core/acc_json_coercion.h"
#include "l10n/acc_locale_controller.h"
#include "screens/shared/acc_transfer_add_line_dialog.h"
#include "services/acc_api.h"
#include "support/acc_line_dialog_probe.h"
#include "support/acc_pixels.h"
#include "support/acc_scripted_questions.h"
#include "support/acc_service_bench.h"
#include "support/acc_typing.h"
#include "theme/acc_theme.h"
#include "utils/acc_number_format.h"
#include "utils/acc_typed_number.h"
#include "widgets/acc_dialog_actions.h"
#include "widgets/acc_dialog_header.h"
#include "widgets/acc_labeled_field.h"
#include "widgets/acc_lookup_field.h"
#include "widgets/acc_program_look.h"
#include "widgets/acc_snack_bar.h"
#include "widgets/acc_stat_panel.h"
#include "widgets/acc_table_picker_dialog.h"
#include "widgets/acc_value_box.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>

#include <memory>

// The add-line dialog of the stock documents: choosing the item, the
// quantity checks, edited lines, the layout by width, closing, and the item
// table's search on the service.
class TestAccTransferAddLineDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void saving_data();
    void saving();
    void editedLine_data();
    void editedLine();
    void editedLineWhoseItemIsGone();
    void typingOverTheItemDropsIt();
    void itemTheQuantitiesDoNotListShowsZeroAndSaves();
    void panelPlace_data();
    void panelPlace();
    void closingReturnsNone_data();
    void closingReturnsNone();
    void itemTableSearchesTheService();
    void changeOfLanguageKeepsTheEntries();
    void pictures_data();
    void pictures();

private:
    // Opens the dialog over the window; the view of the dialog on show.
    AccTransferAddLineView *open(std::optional<AccStockLineDraft> edit = std::nullopt);
    AccDialogShell *shell() const { return m_probe.shell(); }
    AccDialogActions *actions() const { return m_probe.actions(); }
    // Erases the item field, types `sku` and presses Enter.
    void chooseBySku(AccTransferAddLineView *view, const QString &sku) const
    {
        m_probe.choose(view->itemField(), sku);
    }
    QString snackText() const { return m_probe.snackText(); }
    // False when the bench did not go idle in the time given.
    bool settle();

    // Owns the service that m_standin and m_api point into, so those two are cleared before it
    // goes.
    std::unique_ptr<AccServiceBench> m_bench;
    AccStandin *m_standin = nullptr;
    AccApi *m_api = nullptr;
    // The parent of the dialog, so the dialog is closed before the window is destroyed.
    std::unique_ptr<QWidget> m_window;
    AccLineDialogProbe<AccStockLineDraft, AccTransferAddLineView> m_probe;
};

namespace {

// Items the calling form holds. The cola's id comes as text.
QList<AccJsonObject> heldItems()
{
    QList<AccJsonObject> rows;
    // Both names are there for the change of language. The barcode lets the cola be chosen by
    // 6281100000017 as well as by its sku.
    const AccJson parsed = AccJson::parse(R"([
        {"id": 1, "sku": "RICE-01", "name": "Basmati rice", "name_en": "Basmati rice", "name_ar": "رز بسمتي"},
        {"id": 2, "sku": "OIL-01", "name": "Sunflower oil", "name_en": "Sunflower oil",
         "name_ar": "زيت زهرة الشمس"},
        {"id": "7", "sku": "COLA-01", "name": "Cola can", "name_en": "Cola can", "name_ar": "علبة كولا",
         "barcode": "6281100000017"}
    ])");
    // The objects are copied into the list, so it does not depend on `parsed`, which ends with the
    // function.
    for (const AccJson &row : parsed)
        rows.append(row.get_ref<const AccJsonObject &>());
    return rows;
}

// On hand in the source warehouse: the cola is not listed.
QHash<qint64, double> quantities()
{
    // Keyed by item id: 12.5 of the rice and 1250 of the oil. Id 7 is left out, so the dialog has
    // to cope with a missing entry.
    return {{1, 12.5}, {2, 1250}};
}

// What the description shows while no item is chosen.
const QString kDash = QStringLiteral("\u2014");

} // namespace

void TestAccTransferAddLineDialog::initTestCase()
{
    accApplyProgramLook(qApp);
    AccLocaleController::instance()->setLocale(AccLocale::en);
    // Built once for the run. The tests here only read from the service, so they need no fresh
    // data.
    m_bench = std::make_unique<AccServiceBench>(AccServiceBenchOptions{.demo = true});
    m_standin = &m_bench->standin();
    m_api = &m_bench->api();
}

void TestAccTransferAddLineDialog::init()
{
    // Set before the window exists, so that texts compared in English do not depend on the test
    // that ran before.
    AccLocaleController::instance()->setLocale(AccLocale::en);
    m_standin->clearRequests();
    m_window = std::make_unique<QWidget>();
    // Wide enough for the panel to stand beside the form; tests of the narrow layout resize it
    // themselves.
    m_window->resize(1200, 800);
    m_window->show();
    // The focus and visibility checks need a window that is really on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestAccTransferAddLineDialog::cleanup()
{
    // The order matters: the dialog is closed first, then its requests are allowed to end, and
    // then the window under both can go.
    QVERIFY(m_probe.close());
    QVERIFY(settle());
    m_window.reset();
    AccLocaleController::instance()->setLocale(AccLocale::en);
}

void TestAccTransferAddLineDialog::cleanupTestCase()
{
    m_api = nullptr;
    m_standin = nullptr;
    m_bench.reset();
}

AccTransferAddLineView *TestAccTransferAddLineDialog::open(std::optional<AccStockLineDraft> edit)
{
    // The dialog is started here, and its pending result goes to the probe, which later tells
    // whether it is done and with which line. Callers check the view for null before using it.
    return m_probe.open(m_window.get(), showAccTransferAddLineDialog(m_window.get(), *m_api, quantities(),
                                                                     std::move(edit), heldItems()));
}

bool TestAccTransferAddLineDialog::settle()
{
    const bool idle = m_bench->settle(10000);
    // Runs the events that the last replies left in the queue before the caller goes on.
    QCoreApplication::processEvents();
    return idle;
}

void TestAccTransferAddLineDialog::saving_data()
{
    QTest::addColumn<QString>("sku");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("snack"); // empty: saved
    QTest::addColumn<double>("qty");

    // The item is checked before the quantity: 5 is valid, yet the snack asks for the item.
    QTest::newRow("no item") << "" << "5" << "Select item" << 0.0;
    QTest::newRow("empty quantity") << "RICE-01" << "" << "Invalid quantity" << 0.0;
    // The sku in small letters still finds the rice. If it did not, the snack would be "Select
    // item" instead.
    QTest::newRow("zero") << "rice-01" << "0" << "Invalid quantity" << 0.0;
    QTest::newRow("zero with decimals") << "RICE-01" << "0.000" << "Invalid quantity" << 0.0;
    // A comma groups thousands and is no decimal sign, so "1,5" is refused and not read as 1.5 or
    // 15.
    QTest::newRow("decimal comma") << "RICE-01" << "1,5" << "Invalid quantity" << 0.0;
    QTest::newRow("two points") << "RICE-01" << "1.2.3" << "Invalid quantity" << 0.0;
    QTest::newRow("Arabic digits are not taken") << "RICE-01" << "١٢" << "Invalid quantity" << 0.0;
    // Here the comma stands before three digits, so it is grouping and the text gives 1250.
    QTest::newRow("grouping commas") << "RICE-01" << "1,250" << "" << 1250.0;
    QTest::newRow("grouping and decimals") << "RICE-01" << "12,345.75" << "" << 12345.75;
    QTest::newRow("three decimals") << "RICE-01" << "0.125" << "" << 0.125;
    // The sign is lost on the way and the 3 is saved; no negative quantity comes out.
    QTest::newRow("a minus is not taken") << "RICE-01" << "-3" << "" << 3.0;
}

void TestAccTransferAddLineDialog::saving()
{
    QFETCH(QString, sku);
    QFETCH(QString, typed);
    QFETCH(QString, snack);
    QFETCH(double, qty);
    AccTransferAddLineView *view = open();
    QVERIFY(view);
    if (!sku.isEmpty())
        chooseBySku(view, sku);
    accTypeText(view->qtyField(), typed);
    // What the field holds can differ from what was typed, so a refused save is compared with this
    // text and not with `typed`.
    const QString shownQty = view->qtyField()->text();
    QTest::mouseClick(actions()->confirmButton(), Qt::LeftButton);
    if (!snack.isEmpty()) {
        // Gives the snack a turn of the event loop to appear.
        QCoreApplication::processEvents();
        QCOMPARE(snackText(), snack);
        // Still open, with everything as entered.
        QVERIFY(!m_probe.isDone());
        QVERIFY(shell());
        QCOMPARE(view->qtyField()->text(), shownQty);
        return;
    }
    QVERIFY(m_probe.waitDone());
    QVERIFY(m_probe.line());
    const AccStockLineDraft &line = *m_probe.line();
    QCOMPARE(line.qty(), qty);
    // Rows that save use the rice, so the item values are fixed here. The 12.5 comes from
    // quantities() and travels with the line.
    QCOMPARE(line.itemId(), qint64(1));
    QCOMPARE(line.sku(), QStringLiteral("RICE-01"));
    QCOMPARE(line.name(), QStringLiteral("Basmati rice"));
    QCOMPARE(line.availableQty(), std::optional<double>(12.5));
}

void TestAccTransferAddLineDialog::editedLine_data()
{
    QTest::addColumn<double>("qty");
    QTest::addColumn<QVariant>("available"); // null: none
    QTest::addColumn<QString>("shownQty");
    QTest::addColumn<QString>("shownAvailable");

    QTest::newRow("three decimals") << 0.125 << QVariant(7.0) << "0.125" << "7";
    // The editable field shows 1250 without a comma, while the panel's figure is grouped as
    // 2,500.5.
    QTest::newRow("no grouping") << 1250.0 << QVariant(2500.5) << "1250" << "2,500.5";
    // In doubles 0.1 + 0.2 is 0.30000000000000004; the field has to show 0.3. With no available
    // quantity the panel shows 0.
    QTest::newRow("binary noise") << 0.1 + 0.2 << QVariant() << "0.3" << "0";
}

void TestAccTransferAddLineDialog::editedLine()
{
    QFETCH(double, qty);
    QFETCH(QVariant, available);
    QFETCH(QString, shownQty);
    QFETCH(QString, shownAvailable);
    // A null QVariant stands for a line that carries no available quantity.
    const std::optional<double> availableQty =
        available.isNull() ? std::nullopt : std::optional<double>(available.toDouble());
    // The warehouse quantities hold 12.5 for the same item: the line keeps its own.
    AccTransferAddLineView *view =
        open(AccStockLineDraft(1, QStringLiteral("RICE-01"), QStringLiteral("Basmati rice"), qty, availableQty));
    QVERIFY(view);
    QCOMPARE(view->itemField()->lineEdit()->text(), QStringLiteral("RICE-01"));
    QCOMPARE(view->descriptionBox()->text(), QStringLiteral("Basmati rice"));
    QCOMPARE(view->qtyField()->text(), shownQty);
    // The item is already known, so the cursor starts at the figure most likely to change.
    QVERIFY(view->qtyField()->hasFocus());
    QCOMPARE(view->availableRow()->value(), accLtrIsolated(shownAvailable));
    // Compared as a bare "0", without the direction marks that the available figure has around it.
    QCOMPARE(view->reservedRow()->value(), QStringLiteral("0"));
    QTest::mouseClick(actions()->confirmButton(), Qt::LeftButton);
    QVERIFY(m_probe.waitDone());
    QVERIFY(m_probe.line());
    // The saved quantity is read from the text on show, so the binary noise is gone: the line
    // returns 0.3.
    QCOMPARE(m_probe.line()->qty(), accParseTypedNumber(shownQty).value());
    // A missing available quantity does not stay missing: the line comes back with 0.
    QCOMPARE(m_probe.line()->availableQty(), std::optional<double>(availableQty.value_or(0)));
}

// Item 99 is not among the held items, so the dialog opens without an item, but the quantity 3 and
// the available 4 of the line are kept. It cannot be saved until an item is chosen.
void TestAccTransferAddLineDialog::editedLineWhoseItemIsGone()
{
    AccTransferAddLineView *view =
        open(AccStockLineDraft(99, QStringLiteral("OLD-01"), QStringLiteral("Old item"), 3, 4));
    QVERIFY(view);
    QCOMPARE(view->item(), std::nullopt);
    QCOMPARE(view->itemField()->lineEdit()->text(), QString());
    // The item is what is missing now, so the cursor starts there and not in the quantity.
    QVERIFY(view->itemField()->lineEdit()->hasFocus());
    QCOMPARE(view->descriptionBox()->text(), kDash);
    QCOMPARE(view->qtyField()->text(), QStringLiteral("3"));
    QCOMPARE(view->availableRow()->value(), accLtrIsolated(QStringLiteral("4")));
    QTest::mouseClick(actions()->confirmButton(), Qt::LeftButton);
    QCOMPARE(snackText(), QStringLiteral("Select item"));
    QVERIFY(!m_probe.isDone());
}

void TestAccTransferAddLineDialog::typingOverTheItemDropsIt()
{
    AccTransferAddLineView *view = open();
    QVERIFY(view);
    QCOMPARE(view->availableRow()->value(), accLtrIsolated(QStringLiteral("0")));
    // Spaces around the sku and its case do not matter: " oil-01 " finds the oil, and the field
    // then shows the sku as stored.
    chooseBySku(view, QStringLiteral(" oil-01 "));
    QCOMPARE(view->itemField()->lineEdit()->text(), QStringLiteral("OIL-01"));
    QCOMPARE(view->descriptionBox()->text(), QStringLiteral("Sunflower oil"));
    QCOMPARE(view->availableRow()->value(), accLtrIsolated(QStringLiteral("1,250")));
    // A single key is enough. The text no longer names the chosen item, so the item goes at once,
    // with its description and its stock, while the typed text stays.
    QTest::keyClick(view->itemField()->lineEdit(), Qt::Key_X);
    QCOMPARE(view->item(), std::nullopt);
    QCOMPARE(view->itemField()->lineEdit()->text(), QStringLiteral("OIL-01x"));
    QCOMPARE(view->descriptionBox()->text(), kDash);
    QCOMPARE(view->availableRow()->value(), accLtrIsolated(QStringLiteral("0")));
}

// Stock missing from the quantities counts as 0 and does not stop the save: 2 are taken with 0 on
// hand.
void TestAccTransferAddLineDialog::itemTheQuantitiesDoNotListShowsZeroAndSaves()
{
    AccTransferAddLineView *view = open();
    QVERIFY(view);
    // Chosen by barcode; the field then shows the sku.
    chooseBySku(view, QStringLiteral("6281100000017"));
    QCOMPARE(view->itemField()->lineEdit()->text(), QStringLiteral("COLA-01"));
    QCOMPARE(view->availableRow()->value(), accLtrIsolated(QStringLiteral("0")));
    QTest::keyClicks(view->qtyField(), QStringLiteral("2"));
    QTest::mouseClick(actions()->confirmButton(), Qt::LeftButton);
    QVERIFY(m_probe.waitDone());
    QVERIFY(m_probe.line());
    // The held item has its id as the text "7", and the line has to carry it as the number 7.
    QCOMPARE(m_probe.line()->itemId(), qint64(7));
    QCOMPARE(m_probe.line()->sku(), QStringLiteral("COLA-01"));
    QCOMPARE(m_probe.line()->qty(), 2.0);
    QCOMPARE(m_probe.line()->availableQty(), std::optional<double>(0));
}

void TestAccTransferAddLineDialog::panelPlace_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<bool>("below");

    QTest::newRow("wide window") << QSize(1200, 800) << false;
    // The layout switches between this row and the next: a 640 window has the panel below, a 672
    // window has it beside the form.
    QTest::newRow("medium window, body below 600") << QSize(640, 800) << true;
    QTest::newRow("medium window, body of 600") << QSize(672, 800) << false;
    QTest::newRow("narrow window") << QSize(560, 800) << true;
}

void TestAccTransferAddLineDialog::panelPlace()
{
    QFETCH(QSize, window);
    QFETCH(bool, below);
    m_window->resize(window);
    AccTransferAddLineView *view = open();
    QVERIFY(view);
    // The place is settled during layout, so the check is repeated while events run instead of
    // being made once.
    QTRY_COMPARE(view->isPanelBelow(), below);
    QTRY_VERIFY(view->form()->width() > 0);
    const QRect form = view->form()->geometry();
    const QRect panel = view->panel()->geometry();
    if (below) {
        // QRect::bottom() is the last row inside the rectangle, top + height − 1, so 1 is added
        // before the gap.
        QCOMPARE(panel.top(), form.bottom() + 1 + AccTransferAddLineView::gap);
        QCOMPARE(panel.width(), view->width());
    } else {
        QCOMPARE(panel.top(), form.top());
        // Side by side the form and the panel share the width as 3 to 2: 360 and 240 would give
        // 720 on both sides. The 5 leaves room for rounding to whole pixels.
        QVERIFY2(qAbs(form.width() * 2 - panel.width() * 3) <= 5,
                 qPrintable(QStringLiteral("%1 and %2").arg(form.width()).arg(panel.width())));
        // The panel stands after the form in reading order, so it is on the left just when the
        // layout runs right to left.
        QCOMPARE(panel.left() < form.left(), view->isRightToLeft());
    }
    // The panel and the form fit without scrolling.
    QCOMPARE(view->height(), view->heightForWidth(view->width()));
    // Narrowing the window while open puts the panel under the form.
    m_window->resize(500, 800);
    // The row may have started with the panel at the side, so this also checks that a dialog
    // already open lays itself out again.
    QTRY_VERIFY(view->isPanelBelow());
    QTRY_VERIFY(view->panel()->geometry().top() > view->form()->geometry().bottom());
}

void TestAccTransferAddLineDialog::closingReturnsNone_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel") << "cancel";
    QTest::newRow("close button") << "close";
    QTest::newRow("Escape") << "escape";
}

void TestAccTransferAddLineDialog::closingReturnsNone()
{
    QFETCH(QString, how);
    AccTransferAddLineView *view = open();
    QVERIFY(view);
    chooseBySku(view, QStringLiteral("RICE-01"));
    QTest::keyClicks(view->qtyField(), QStringLiteral("4"));
    // A typed figure is asked about before it goes, on Cancel as on Escape
    // and the close button: Discard (the second choice) lets the dialog close.
    AccScriptedQuestions questions;
    // Three ways out that have to behave alike; Escape is pressed inside the quantity field, where
    // the cursor is after typing.
    if (how == u"cancel")
        QTest::mouseClick(actions()->cancelButton(), Qt::LeftButton);
    else if (how == u"close")
        QTest::mouseClick(shell()->header()->closeButton(), Qt::LeftButton);
    else
        QTest::keyClick(view->qtyField(), Qt::Key_Escape);
    QVERIFY(m_probe.waitDone());
    // No line comes back, although a valid item and quantity had been entered.
    QCOMPARE(m_probe.line(), std::nullopt);
    // Asked exactly once, so closing does not bring up the same question again on its way out.
    QCOMPARE(questions.asked().size(), 1);
    QCOMPARE(questions.asked().first().title, QStringLiteral("Discard your changes?"));
}

void TestAccTransferAddLineDialog::itemTableSearchesTheService()
{
    AccTransferAddLineView *view = open();
    QVERIFY(view);
    // The leading space is dropped before the search: the table opens with "ric", and the request
    // carries q=ric.
    QTest::keyClicks(view->itemField()->lineEdit(), QStringLiteral(" ric"));
    QTest::mouseClick(view->itemField()->tableButton(), Qt::LeftButton);
    AccTablePickerView *picker = nullptr;
    // The picker is looked up in the window and not in the view, and it has to be visible before
    // its search text is read.
    QVERIFY(accWaitUntil([&] {
        picker = m_window->findChild<AccTablePickerView *>();
        return picker && picker->isVisible();
    }));
    QCOMPARE(picker->searchField()->text(), QStringLiteral("ric"));
    // Both conditions are needed: a finished search alone could be an earlier one, and a count of
    // 1 alone could be read while another is running.
    QVERIFY(accWaitUntil([&] { return !picker->isSearching() && picker->shownCount() == 1; }));
    QCOMPARE(m_standin->last().verb, QByteArray("GET"));
    QCOMPARE(m_standin->last().target, QByteArray("/api/v1/accounting/items/suggest?q=ric&limit=50&active_only=1"));
    // The warehouse quantities go with it.
    QCOMPARE(picker->table()->cellAt(0, 3).text, accLtrIsolated(QStringLiteral("12.5")));
    // With one row shown, this picks it without a selection made by the test.
    picker->selectPressed();
    // The choice reaches the view some events later, so it is waited for and not read at once.
    QVERIFY(accWaitUntil([&] { return view->item().has_value(); }));
    QCOMPARE(view->itemField()->lineEdit()->text(), QStringLiteral("RICE-01"));
    QCOMPARE(view->descriptionBox()->text(), QStringLiteral("Basmati rice"));
    QCOMPARE(view->availableRow()->value(), accLtrIsolated(QStringLiteral("12.5")));
    // Closing the table leaves the add-line dialog open beneath it.
    QVERIFY(shell());
}

void TestAccTransferAddLineDialog::changeOfLanguageKeepsTheEntries()
{
    AccTransferAddLineView *view = open();
    QVERIFY(view);
    chooseBySku(view, QStringLiteral("RICE-01"));
    QTest::keyClicks(view->qtyField(), QStringLiteral("2.5"));
    // The language changes while the dialog is open. The checks follow without a run of the event
    // loop, so the texts have to change within this call.
    AccLocaleController::instance()->setLocale(AccLocale::ar);
    QCOMPARE(shell()->title(), QStringLiteral("بند تحويل"));
    QCOMPARE(actions()->confirmButton()->text(), QStringLiteral("حفظ"));
    QCOMPARE(view->panel()->title(), QStringLiteral("المستودع"));
    // The description moves to the item's Arabic name, while the sku and the typed quantity stay
    // as they are.
    QCOMPARE(view->descriptionBox()->text(), QStringLiteral("رز بسمتي"));
    QCOMPARE(view->qtyField()->text(), QStringLiteral("2.5"));
    QCOMPARE(view->itemField()->lineEdit()->text(), QStringLiteral("RICE-01"));
    QTest::mouseClick(actions()->confirmButton(), Qt::LeftButton);
    QVERIFY(m_probe.waitDone());
    QVERIFY(m_probe.line());
    // The line takes the name in the language at the time of saving, not the one in which the item
    // was chosen.
    QCOMPARE(m_probe.line()->name(), QStringLiteral("رز بسمتي"));
}

void TestAccTransferAddLineDialog::pictures_data()
{
    QTest::addColumn<int>("locale");
    QTest::addColumn<bool>("edit");
    QTest::addColumn<QSize>("window");
    for (const AccLocale language : {AccLocale(AccLocale::ar), AccLocale(AccLocale::en)}) {
        for (const bool edit : {false, true}) {
            for (const bool wide : {true, false}) {
                // Gives tags such as "ar_edit_wide", which also become part of the picture names,
                // so they have to differ from row to row.
                const QString tag = QStringLiteral("%1_%2_%3")
                                        .arg(language.code(), edit ? QStringLiteral("edit") : QStringLiteral("new"),
                                             wide ? QStringLiteral("wide") : QStringLiteral("narrow"));
                QTest::newRow(qPrintable(tag))
                    << int(language) << edit << (wide ? QSize(1280, 800) : QSize(480, 800));
            }
        }
    }
}

// The dialog as the user sees it, saved as pictures to be looked at.
void TestAccTransferAddLineDialog::pictures()
{
    ACC_PICTURES_ONLY();
    QFETCH(int, locale);
    QFETCH(bool, edit);
    QFETCH(QSize, window);
    const AccLocale language(static_cast<AccLocale::Value>(locale));
    AccLocaleController::instance()->setLocale(language);
    m_window->resize(window);
    std::optional<AccStockLineDraft> line;
    // Without `edit` the line stays empty, and the dialog opens as for a new one.
    if (edit)
        line.emplace(1, QStringLiteral("RICE-01"), QStringLiteral("Basmati rice"), 1250.5, 2400);
    AccTransferAddLineView *view = open(line);
    QVERIFY(view);
    // The windows are 1280 and 480 wide, well to either side of the switch, so the window's width
    // can be used in place of the body's.
    QCOMPARE(view->isPanelBelow(), window.width() < 600);
    QCoreApplication::processEvents();
    AccDialogShell *dialog = shell();
    // The body on the panel's white; the title in the language.
    const QImage image = dialog->grab().toImage();
    QWidget *content = dialog->scrollArea()->widget();
    ACC_VERIFY_COLOUR(accPixelAt(image, dialog, content, {3, 3}), AccColors::surface);
    // A new line and an edited one share the same title, so only the language decides.
    QCOMPARE(dialog->title(), language == AccLocale::ar ? QStringLiteral("بند تحويل") : QStringLiteral("Transfer line"));
    const QString name = QStringLiteral("/transfer_add_line_%1").arg(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(image.save(accTestOutputFolder() + name + QStringLiteral(".png")));
    // In the narrow window the panel may lie below the visible part, so a second picture is taken
    // for it.
    if (view->isPanelBelow()) {
        // Scrolled down to the warehouse panel under the form.
        QScrollBar *scroll = dialog->scrollArea()->verticalScrollBar();
        scroll->setValue(scroll->maximum());
        // Lets the scrolled content be laid out and painted before it is grabbed.
        QCoreApplication::processEvents();
        QVERIFY(dialog->grab().save(accTestOutputFolder() + name + QStringLiteral("_scrolled.png")));
    }
}

// The test class is declared in this source file, so its moc output is included right after.
QTEST_MAIN(TestAccTransferAddLineDialog)
#include "tst_acc_transfer_add_line_dialog.moc"
