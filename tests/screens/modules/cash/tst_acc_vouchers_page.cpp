#include "core/acc_json_coercion.h"
#include "l10n/acc_locale_controller.h"
#include "screens/acc_page_context.h"
#include "screens/acc_page_factory.h"
#include "screens/modules/cash/acc_voucher_detail_dialog.h"
#include "screens/modules/cash/acc_voucher_display.h"
#include "screens/modules/cash/acc_vouchers_page.h"
#include "support/acc_page_bench.h"
#include "support/acc_page_requests.h"
#include "support/acc_page_test.h"
#include "support/acc_pixels.h"
#include "support/acc_scripted_file_dialogs.h"
#include "support/acc_standin.h"
#include "support/acc_table_clicks.h"
#include "support/acc_test_runner.h"
#include "theme/acc_text.h"
#include "theme/acc_theme.h"
#include "utils/acc_clock.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_date_field.h"
#include "widgets/acc_dialog_actions.h"
#include "widgets/acc_dialog_shell.h"
#include "widgets/acc_elided_label.h"
#include "widgets/acc_excel_button.h"
#include "widgets/acc_labeled_field.h"
#include "widgets/acc_list_page.h"
#include "widgets/acc_page_layout.h"
#include "widgets/acc_program_look.h"
#include "widgets/acc_snack_bar.h"
#include "widgets/acc_value_box.h"

#include <QComboBox>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// Answers are scripted for this bare path while the page asks with a query behind it, so one
// script serves whatever filters are set.
constexpr const char *kVouchers = "/api/v1/accounting/vouchers";
constexpr const char *kExport = "/api/v1/accounting/vouchers/export";

// Wraps a JSON array of vouchers in the object the list request answers with: "[]" becomes
// {"vouchers": []}.
AccJson answerOf(const char *rows)
{
    return {{"vouchers", AccJson::parse(rows)}};
}

// The columns of the table (the row number first).
enum Column { colNo = 1, colDate, colType, colAmount, colCash, colParty, colNotes, colBy };

} // namespace

// The voucher journal and its detail dialog: what the filters send, the
// checked dates, the cells, the selection across loads, a failed load, the
// export, the dialog's fields; and their pictures.
class TestAccVouchersPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this once, before the first init(), so the look is on the application before a
    // page is built.
    void initTestCase() { accApplyProgramLook(qApp); }
    // Runs before each test and each data row. The fixed moment is where the expected "today"
    // filters and the "_0930" in the export's file name come from.
    void init() { m_bench = accStartPageTest(QDateTime(QDate(2025, 3, 5), QTime(9, 30))); }
    void cleanup()
    {
        // The page lives in the bench's window and this is a plain pointer to it, so it is cleared
        // before the bench is ended.
        m_page = nullptr;
        accEndPageTest(m_bench);
    }

    // The first load must carry both dates of the clock's day and no type parameter, because "All
    // types" holds an empty value.
    void opensOnTodayOfEveryType()
    {
        open();
        // Comparing the whole list also proves that opening the page loads once, not twice.
        QCOMPARE(accTakeTargets(*m_bench), QList<QByteArray>({"/api/v1/accounting/vouchers?from=2025-03-05&to=2025-03-05"}));
        QCOMPARE(m_page->fromField()->text(), QStringLiteral("2025-03-05"));
        QCOMPARE(m_page->toField()->text(), QStringLiteral("2025-03-05"));
        QStringList offered;
        // Joins label and stored value, so one comparison covers both: "Receipt" with the value
        // "receipt" reads "Receipt=receipt".
        for (int i = 0; i < m_page->typeBox()->count(); ++i)
            offered << m_page->typeBox()->itemText(i) + '=' + m_page->typeBox()->itemData(i).toString();
        QCOMPARE(offered, QStringList({"All types=", "Receipt=receipt", "Payment=payment"}));
        // The shell builds it for its key.
        AccPageContext context{.key = QStringLiteral("vouchers"), .repositories = AccRepositories::load(m_bench->api())};
        // Built without a parent, so the unique_ptr is the owner. The cast below gives null if the
        // factory returns another kind of page for this key.
        std::unique_ptr<QWidget> built(AccPageFactory::build(context, nullptr));
        QVERIFY(qobject_cast<AccVouchersPage *>(built.get()));
    }

    // The typed filters go to the export as they stand, before any Apply;
    // Apply then lists the same period.
    void filtersSent_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QByteArray>("query"); // "-": none at all; empty: nothing is sent
        // A date typed without leading zeros is sent padded, and an end of blanks counts as no
        // end, so the query has no "to".
        QTest::newRow("receipts, short date, open end") << "2025-3-5" << " " << "receipt"
                                                        << QByteArray("type=receipt&from=2025-03-05");
        QTest::newRow("payments of March") << "2025-03-01" << "2025-03-31" << "payment"
                                           << QByteArray("type=payment&from=2025-03-01&to=2025-03-31");
        // The dash keeps "a request without a query" apart from the empty value, which stands for
        // "no request".
        QTest::newRow("every filter blank") << "" << "" << "" << QByteArray("-");
        // The text has the form of a date but February has no 30th, so neither export nor Apply
        // may send anything.
        QTest::newRow("no such day") << "2025-02-30" << "2025-03-05" << "" << QByteArray();
        // Here the start is valid and the end is not: one bad field is enough to hold the request
        // back.
        QTest::newRow("no such month") << "2025-03-05" << "2025-13" << "receipt" << QByteArray();
    }
    // Takes one set of filters through export first and Apply second, draining the requests
    // between them so that each step is compared on its own.
    void filtersSent()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, type);
        QFETCH(QByteArray, query);
        open();
        // Takes the opening load off the record; otherwise it would show up in the comparison that
        // expects nothing before Apply.
        accTakeTargets(*m_bench);
        m_page->fromField()->setText(from);
        m_page->toField()->setText(to);
        m_page->typeBox()->setCurrentIndex(m_page->typeBox()->findData(type));
        QVERIFY(m_bench->settle());
        QCOMPARE(accTakeTargets(*m_bench), QList<QByteArray>()); // nothing loads before Apply

        // Turns the expected query into the expected targets for a path. With
        // "type=receipt&from=2025-03-05" the export gives
        // ".../vouchers/export?type=receipt&from=2025-03-05"; "-" gives the bare path, and an
        // empty query gives an empty list.
        const auto sent = [&query](const char *path) {
            return query.isEmpty() ? QList<QByteArray>()
                                   : QList<QByteArray>({query == "-" ? QByteArray(path) : path + ("?" + query)});
        };
        AccScriptedFileDialogs dialogs;
        // The request for the sheet is still expected after a cancelled save, so the target can be
        // checked without writing a file.
        dialogs.cancelSave();
        accRunTask(m_page->exportExcel());
        QVERIFY(m_bench->settle());
        QCOMPARE(accTakeTargets(*m_bench), sent(kExport));
        // With a bad date the user gets the message and is not even asked where to save.
        if (query.isEmpty()) {
            QCOMPARE(accSnackText(*m_bench), QStringLiteral("Enter a valid date"));
            QVERIFY(dialogs.saveRequests().isEmpty());
        } else {
            // The name is stamped with the clock, not with the filters: the payments of March get
            // the same 2025-03-05_0930.
            QCOMPARE(dialogs.saveRequests().constFirst().suggestedName, QStringLiteral("vouchers-2025-03-05_0930.xlsx"));
        }

        QTest::mouseClick(m_page->applyButton(), Qt::LeftButton);
        QVERIFY(m_bench->settle());
        // Apply sends the same query as the export but to the list's path, and for a bad date
        // again nothing.
        QCOMPARE(accTakeTargets(*m_bench), sent(kVouchers));
        // Apply writes the padded date back into the field. The ten characters after "from=" are
        // the date itself, so a typed "2025-3-5" must now read "2025-03-05".
        if (query.contains("from="))
            QCOMPARE(m_page->fromField()->text(), QString::fromLatin1(query.mid(query.indexOf("from=") + 5, 10)));
    }

    // Moves all three filters away from their defaults and applies them, so that Clear has
    // something to undo. Clear has to load by itself, without a press on Apply.
    void clearGoesBackToToday()
    {
        open();
        m_page->fromField()->setText(QStringLiteral("2025-01-01"));
        m_page->toField()->setText(QString());
        // Index 2 is "Payment", by the order checked in opensOnTodayOfEveryType().
        m_page->typeBox()->setCurrentIndex(2);
        m_page->applyFilters();
        QVERIFY(m_bench->settle());
        // Drops the opening load and the applied one, which leaves Clear's own request to compare.
        accTakeTargets(*m_bench);
        QTest::mouseClick(m_page->clearButton(), Qt::LeftButton);
        QVERIFY(m_bench->settle());
        QCOMPARE(accTakeTargets(*m_bench), QList<QByteArray>({"/api/v1/accounting/vouchers?from=2025-03-05&to=2025-03-05"}));
        QCOMPARE(m_page->fromField()->text(), QStringLiteral("2025-03-05"));
        QCOMPARE(m_page->toField()->text(), QStringLiteral("2025-03-05"));
        QCOMPARE(m_page->typeBox()->currentIndex(), 0);
    }

    // One voucher a row, each cell that tells something about it.
    void cells()
    {
        // One voucher, the column looked at, and the text and colour that cell must have. The
        // case's place in the list is also its row in the table.
        struct Case
        {
            const char *name;
            const char *voucher;
            int column;
            QString text;
            uint color;
        };
        // Colours as 0xAARRGGBB. Type and amount cells are amber for a supplier return, green for
        // a receipt and red for anything else; the number has the accent and the other columns the
        // ink.
        const uint amber = 0xFFB45309, green = 0xFF10B981, red = 0xFFDC2626, ink = 0xFF1C1C1E, accent = 0xFFE9252E;
        // A supplier return is known by its party type or by the start of its number, in both
        // cases whatever the blanks and capitals, and it wins over the voucher type: "
        // rec-pur-ret-0007" is a receipt and still shows "Return" in amber. Amounts show at most
        // two decimals, and an exact half goes up: 1234567.125 becomes 1,234,567.13. The "#oids:"
        // tail and the dash before it are cut from notes, and what is then blank shows "—".
        const QList<Case> cases = {
            {"padded supplier return", R"({"voucher_type": "payment", "party_type": " Supplier_Return "})", colType, "Return", amber},
            {"return number, lower case", R"({"voucher_type": "receipt", "voucher_no": " rec-pur-ret-0007"})", colType, "Return", amber},
            {"supplier return number", R"({"voucher_no": "REC-SUP-RET-1"})", colType, "Return", amber},
            {"return amount amber", R"({"voucher_no": "REC-SUP-RET-1", "amount": 500})", colAmount, "500", amber},
            {"unknown type as it is", R"({"voucher_type": "transfer"})", colType, "transfer", red},
            {"receipt", R"({"voucher_type": "receipt"})", colType, "Receipt", green},
            {"payment", R"({"voucher_type": "payment"})", colType, "Payment", red},
            {"no type", R"({})", colType, "", red},
            {"amount as text", R"({"voucher_type": "receipt", "amount": "1250.5"})", colAmount, "1,250.5", green},
            {"amount to the fils", R"({"amount": 1234567.125})", colAmount, "1,234,567.13", red},
            {"unreadable amount", R"({"amount": "n/a"})", colAmount, "0", red},
            {"number", R"({"voucher_no": "RCV-00002"})", colNo, "RCV-00002", accent},
            {"no number", R"({})", colNo, "—", accent},
            {"date-time shows its date", R"({"voucher_date": "2025-03-05T10:00:00"})", colDate, "2025-03-05", ink},
            {"cash account by currency", R"({"cash_account": {"currency_code": "usd", "name": "Dollar box"}})", colCash,
             "US Dollar", ink},
            {"cash account, other key", R"({"cashAccount": {"code": "IQD"}})", colCash, "Iraqi Dinar", ink},
            {"cash account by name", R"({"cash_account": {"name": "Petty cash"}})", colCash, "Petty cash", ink},
            {"no cash account", R"({"cash_account": "IQD"})", colCash, "—", ink},
            {"party trimmed", R"({"party_name": " Erbil Fresh "})", colParty, "Erbil Fresh", ink},
            {"blank party", R"({"party_name": "  "})", colParty, "—", ink},
            {"notes without order ids", "{\"notes\": \"Cash — #oids:12,13\"}", colNotes, "Cash", ink},
            {"order ids alone", "{\"notes\": \"— #oids:4\"}", colNotes, "—", ink},
            {"system author", R"({"created_by_name": "SYSTEM"})", colBy, "System", ink},
            {"no author", R"({"created_by_name": " "})", colBy, "—", ink},
        };
        // All cases travel in one answer, so the page loads once. This relies on the table keeping
        // the service's order.
        AccJson rows = AccJson::array();
        for (const Case &c : cases)
            rows.push_back(AccJson::parse(c.voucher));
        // Has to come before open(), whose load reads it.
        m_bench->standin().scriptJson("GET", kVouchers, {{"vouchers", rows}});
        open();
        for (int row = 0; row < int(cases.size()); ++row) {
            const Case &c = cases.at(row);
            const AccTableCell cell = m_page->table()->cellAt(row, c.column);
            // The shown text may carry invisible direction marks around it; they are taken off
            // before comparing with the plain text of the case.
            QVERIFY2(accWithoutIsolates(cell.text) == c.text, qPrintable(QLatin1String(c.name) + u' ' + cell.text));
            QVERIFY2(uint(cell.color) == c.color, c.name);
        }
    }

    // Loads may overlap and return the rows in another order: the selection
    // follows its voucher, and goes when its voucher is gone. A failed load
    // shows no rows, and Retry loads again.
    void selectionAndFailure()
    {
        // P-1 and R-1 share the id 1 and differ in type, so an identity made of the id alone would
        // mix them up.
        const char *three = R"([{"id": 1, "voucher_no": "P-1", "voucher_type": "payment"},
                                {"id": 1, "voucher_no": "R-1", "voucher_type": "receipt"},
                                {"id": 2, "voucher_no": "R-2", "voucher_type": "receipt"}])";
        m_bench->standin().scriptJson("GET", kVouchers, answerOf(three));
        open();
        AccDataTable *table = m_page->table();
        // With nothing selected the first Down takes row 0 (P-1) and the second row 1 (R-1), the
        // receipt of the pair.
        QTest::keyClick(table, Qt::Key_Down);
        QTest::keyClick(table, Qt::Key_Down);
        const QString receipt = m_page->selectedId();
        QVERIFY(!receipt.isEmpty());
        QVERIFY(m_page->viewButton()->isEnabled());

        // P-1 is gone and the other two have changed places, so the rows no longer match the first
        // answer one for one.
        m_bench->standin().scriptJson("GET", kVouchers, answerOf(R"([{"id": 2, "voucher_no": "R-2", "voucher_type": "receipt"},
            {"id": 1, "voucher_no": "R-1", "voucher_type": "receipt"}])"));
        m_page->reload();
        QVERIFY(m_bench->settle());
        QCOMPARE(m_page->selectedId(), receipt);
        // Row 1 of this answer is R-1, which shows that the id kept belongs to the receipt and not
        // to the payment with the same number.
        QCOMPARE(m_page->shownIds().indexOf(receipt), 1);

        m_bench->standin().scriptJson("GET", kVouchers, answerOf(R"([{"id": 2, "voucher_no": "R-2", "voucher_type": "receipt"}])"));
        m_page->reload();
        QVERIFY(m_bench->settle());
        // R-2 is still listed, but the selection must not slide over to it: with its voucher gone
        // it becomes empty and View is switched off.
        QCOMPARE(m_page->selectedId(), QString());
        QVERIFY(!m_page->viewButton()->isEnabled());
        // Export does not depend on a selection, so it stays available while rows are shown.
        QVERIFY(m_page->exportButton()->isEnabled());

        // A refusal with a message: the page has to show the service's own words in place of the
        // table.
        m_bench->standin().script("GET", kVouchers, AccStandinReply::message(422, QStringLiteral("Bad period")));
        m_page->typeBox()->setCurrentIndex(1);
        m_page->applyFilters();
        QVERIFY(m_bench->settle());
        QCOMPARE(m_page->frame()->shown(), AccPageLayout::Shown::error);
        QCOMPARE(m_page->errorText(), std::optional<QString>(QStringLiteral("Bad period")));
        // The rows of the last good load must not stay behind the error, and without them there is
        // nothing to export.
        QCOMPARE(m_page->shownIds(), QStringList());
        QVERIFY(!m_page->exportButton()->isEnabled());

        m_bench->standin().scriptJson("GET", kVouchers, answerOf(three));
        m_page->reload();
        QVERIFY(m_bench->settle());
        // The type filter still stands at "Receipt", yet the payment is listed too: the page shows
        // what the service answers and does not filter it again.
        QCOMPARE(m_page->shownIds().size(), 3);
        QCOMPARE(m_page->frame()->shown(), AccPageLayout::Shown::body);
    }

    // The demo's journal lists the posted receipts of the receipts page (a
    // draft once it is posted), of the period and type asked for.
    void demoJournal()
    {
        // The page opens on the clock's day, so the period is set by hand to one that holds both
        // receipts.
        open();
        m_page->fromField()->setText(QStringLiteral("2026-03-01"));
        m_page->toField()->setText(QStringLiteral("2026-03-05"));
        m_page->typeBox()->setCurrentIndex(1);
        m_page->applyFilters();
        QVERIFY(m_bench->settle());
        QCOMPARE(shownNumbers(), QStringList({"RCV-00002"})); // RCV-00001 is a draft
        QCOMPARE(m_page->table()->cellAt(0, colType).text, QStringLiteral("Receipt"));

        // Posts receipt 1 through the API, behind the page's back; the reload that follows is what
        // brings it into the journal.
        accRunTask(m_bench->api().purchases().postReceipts({1}));
        m_page->reload();
        QVERIFY(m_bench->settle());
        QCOMPARE(shownNumbers(), QStringList({"RCV-00002", "RCV-00001"}));
        // Row 1 is the receipt just posted, so its cash account must have come along with it.
        QCOMPARE(m_page->table()->cellAt(1, colCash).text, QStringLiteral("Iraqi Dinar"));
    }

    void detailFields_data()
    {
        QTest::addColumn<QByteArray>("voucher");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QStringList>("values");
        // The fields both cases have, in the order they are laid out. Party is added between them
        // and Notes when there is one.
        const QStringList six = {"Voucher no.", "Date", "Type", "Amount", "Cash account", "Created by"};
        // (Written without a raw string: the meta-object compiler reads a "#"
        // in one as the start of a directive.)
        QTest::newRow("with party") << QByteArray("{\"voucher_no\": \"REC-PUR-RET-0007\", \"voucher_date\": \"2025-03-05\", "
                                                  "\"voucher_type\": \"receipt\", \"party_type\": \"supplier_return\", "
                                                  "\"party_name\": \" Rafidain Foods \", \"amount\": \"96500\", "
                                                  "\"cash_account\": {\"currency_code\": \"IQD\"}, "
                                                  "\"notes\": \"Damaged rice — #oids:7\", \"created_by_name\": \"system\"}")
            << six + QStringList{"Party", "Notes"}
            << QStringList{"REC-PUR-RET-0007", "2025-03-05", "Return", "96,500", "Iraqi Dinar", "System",
                           "Rafidain Foods", "Damaged rice"};
        // A party name of blanks leaves the Party field out altogether, while blank notes keep
        // their field and show "—". An unknown type is shown as it came.
        QTest::newRow("no party") << QByteArray(R"({"voucher_type": "transfer", "party_name": "  ", "amount": 200})")
                                  << six + QStringList{"Notes"}
                                  << QStringList{"—", "—", "transfer", "200", "—", "—", "—"};
    }
    // Builds the dialog's body alone, without page or service, and checks first its texts, then
    // its geometry, then the style of the amount.
    void detailFields()
    {
        QFETCH(QByteArray, voucher);
        QFETCH(QStringList, labels);
        QFETCH(QStringList, values);
        const AccJson json = AccJson::parse(voucher.toStdString());
        // The label is worked out here and handed over by a function that ignores its argument, so
        // the body shows the type it is given by its caller.
        const QString type = AccVoucherDisplay::typeLabel(AccVoucherDisplay::displayTypeKey(*asMap(json)));
        std::unique_ptr<QWidget> body(accVoucherDetailBody(*asMap(json), [type](const QString &) { return type; }));
        body->resize(600, 500);
        // The body must be shown and its events handled before positions mean anything; until then
        // the layout may not have placed the fields.
        body->show();
        QCoreApplication::processEvents();
        // The children come in the order they were added, which is what lets the lists below be
        // compared one by one.
        const QList<AccLabeledField *> fields = body->findChildren<AccLabeledField *>();
        QStringList shownLabels, shownValues;
        for (AccLabeledField *field : fields) {
            shownLabels << field->label();
            // The cast is unchecked: it holds as long as each labelled field of this body wraps an
            // AccValueBox.
            shownValues << accWithoutIsolates(static_cast<AccValueBox *>(field->field())->text());
        }
        // This comparison also guards the indexing below: it ends the test if the first six fields
        // are not all there.
        QCOMPARE(shownLabels, labels);
        QCOMPARE(shownValues, values);
        // Two to a row, then the full-width fields one under the other.
        for (int i = 0; i < 6; i += 2) {
            // Checks the pairs 0 and 1, 2 and 3, 4 and 5: same height, the first one on the left
            // as English reads.
            QCOMPARE(fields[i]->y(), fields[i + 1]->y());
            QVERIFY(fields[i]->x() < fields[i + 1]->x());
        }
        // The last field is Notes in both cases, and it takes the whole width of the body.
        QCOMPARE(fields.last()->width(), body->width());
        QVERIFY(fields.last()->y() > fields[5]->y());
        auto *notes = static_cast<AccValueBox *>(fields.last()->field());
        QCOMPARE(notes->label()->maxLines(), 5);
        // The minimum height holds even when the notes are a single "—".
        QVERIFY(notes->height() >= 72);
        // The amount in the colour of its type, weight 800.
        const AccTextStyle &amount = static_cast<AccValueBox *>(fields[3]->field())->label()->style();
        // Field 3 is the amount, by the order of the labels. Its colour must be the one the type
        // gives, so a return is amber here as it is in the table.
        QCOMPARE(uint(amount.color), uint(AccVoucherDisplay::typeColor(AccVoucherDisplay::displayTypeKey(*asMap(json)))));
        QCOMPARE(amount.weight, 800);
    }

    // A double click opens the dialog; Close, and a press outside it, close it.
    void detailDialogOpensAndCloses()
    {
        // Goes through the dialog twice, by mouse and by keyboard, and closes it in a different
        // way each time.
        m_bench->standin().scriptJson("GET", kVouchers, answerOf(R"([{"id": 4, "voucher_no": "P-4", "voucher_type": "payment"}])"));
        open();
        accDoubleClickTableRow(m_page->table(), 0);
        QVERIFY(accWaitUntil([&] { return detailDialog() != nullptr; }));
        QCOMPARE(detailDialog()->title(), QStringLiteral("Voucher details"));
        auto *actions = static_cast<AccDialogActions *>(detailDialog()->actions());
        QCOMPARE(actions->confirmButton()->text(), QStringLiteral("Close"));
        QTest::mouseClick(actions->confirmButton(), Qt::LeftButton);
        // The lookup also finds hidden widgets, so null means the dialog has been destroyed and
        // not merely closed. The second half needs that, or it could pick up the old one.
        QVERIFY(accWaitUntil([&] { return detailDialog() == nullptr; }));

        QTest::keyClick(m_page->table(), Qt::Key_Down);
        QTest::keyClick(m_page->table(), Qt::Key_Return);
        // Waits for it to be visible as well, since the press below needs a dialog that is already
        // laid out.
        QVERIFY(accWaitUntil([&] { return detailDialog() != nullptr && detailDialog()->isVisible(); }));
        // The bottom left corner belongs to the dialog's own widget but lies outside the card in
        // it, which is what counts as a press outside.
        QTest::mouseClick(detailDialog(), Qt::LeftButton, {}, QPoint(2, detailDialog()->height() - 2));
        QVERIFY(accWaitUntil([&] { return detailDialog() == nullptr; }));
        QCOMPARE(accTakeTargets(*m_bench).size(), 1); // the load; the dialog asks for nothing
    }

    // The locale travels as its integer value and is turned back into an AccLocale in pictures().
    // The row's name ends up in the names of the picture files.
    void pictures_data()
    {
        QTest::addColumn<int>("locale");
        QTest::addColumn<QSize>("size");
        QTest::newRow("ar_wide") << int(AccLocale::ar) << QSize(1366, 768);
        QTest::newRow("en_wide") << int(AccLocale::en) << QSize(1366, 768);
        QTest::newRow("ar_narrow") << int(AccLocale::ar) << QSize(1024, 700);
        QTest::newRow("en_narrow") << int(AccLocale::en) << QSize(1024, 700);
    }
    void pictures()
    {
        ACC_PICTURES_ONLY();
        QFETCH(int, locale);
        QFETCH(QSize, size);
        // The demo's journal is dated by the real clock.
        AccClock::set({});
        // Replaces the bench made by init() with one of the wanted size and with demo data. It has
        // to happen before open(), which hosts the page on whatever bench is current.
        m_bench = std::make_unique<AccPageBench>(AccServiceBenchOptions{.demo = true}, size);
        // Starts in English for both locales, so that the Arabic pictures show a page that was
        // switched and not one built in Arabic.
        AccLocaleController::instance()->setLocale(AccLocale::en);
        open();
        // Widens the period to the last seven days, since the page by itself opens on today alone.
        m_page->fromField()->setText(QDate::currentDate().addDays(-7).toString(Qt::ISODate));
        m_page->applyFilters();
        QVERIFY(m_bench->settle());
        // The language changes under the page, in place.
        AccLocaleController::instance()->setLocale(AccLocale(static_cast<AccLocale::Value>(locale)));
        // Selects the first row, which both the picture and the Return key below rely on.
        QTest::keyClick(m_page->table(), Qt::Key_Down);
        QCoreApplication::processEvents();
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        QVERIFY(accSavePicture(m_bench->window()->grab().toImage(), "vouchers_page_" + tag + ".png"));
        QTest::keyClick(m_page->table(), Qt::Key_Return);
        QVERIFY(accWaitUntil([&] { return detailDialog() != nullptr && detailDialog()->isVisible(); }));
        QCoreApplication::processEvents();
        QVERIFY(accSavePicture(detailDialog()->grab().toImage(), "voucher_detail_" + tag + ".png"));
        // Closes the dialog here, so that it is not still open when cleanup() ends the bench.
        detailDialog()->reject();
    }

private:
    // Call this after the answers are scripted. The record is cleared before the page exists, so
    // it then starts with the page's own first load. A failed check in here leaves only this
    // helper, and the calling test goes on.
    void open()
    {
        m_bench->standin().clearRequests();
        m_page = m_bench->host(new AccVouchersPage(AccRepositories::load(m_bench->api())));
        QVERIFY(m_bench->settle());
        QVERIFY(!m_page->isLoading());
    }
    // The voucher numbers shown, in order.
    QStringList shownNumbers() const
    {
        // Taken from the cells and not from the ids, so it tells what the user reads, without the
        // direction marks.
        QStringList numbers;
        for (int row = 0; row < int(m_page->shownIds().size()); ++row)
            numbers << accWithoutIsolates(m_page->table()->cellAt(row, colNo).text);
        return numbers;
    }
    // Finds the dialog by its object name under the bench's window; null when there is none.
    AccDialogShell *detailDialog() const
    {
        return m_bench->window()->findChild<AccDialogShell *>(QStringLiteral("accVoucherDetailDialog"));
    }

    // Owns the window the page is hosted in. It is made by init() and may be replaced before
    // open().
    std::unique_ptr<AccPageBench> m_bench;
    // Not owned; valid from open() until cleanup().
    AccVouchersPage *m_page = nullptr;
};

// The class sits in a .cpp file, so the meta-object code for its Q_OBJECT has to be pulled in by
// the .moc include below.
QTEST_MAIN(TestAccVouchersPage)
#include "tst_acc_vouchers_page.moc"
