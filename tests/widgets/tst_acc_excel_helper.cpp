#include "core/acc_api_client.h"
#include "core/acc_failure_words.h"
#include "l10n/acc_locale_controller.h"
#include "services/api/acc_excel_api.h"
#include "support/acc_pixels.h"
#include "support/acc_scripted_file_dialogs.h"
#include "support/acc_service_bench.h"
#include "theme/acc_theme.h"
#include "utils/acc_clock.h"
#include "widgets/acc_confirm.h"
#include "widgets/acc_excel_helper.h"
#include "widgets/acc_program_look.h"
#include "widgets/acc_question_dialog.h"
#include "widgets/acc_snack_bar.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The spreadsheet actions against the stand-in service, with the file
// dialogs answered from a script: the names offered, where the bytes go, what
// the user is told, and which of the page's callbacks run, in which order.
class TestAccExcelHelper : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void exportIsNamedByTheClockWhenTheBytesArrive();
    void templateKeepsItsName();
    void savedFileIsTheServiceBytes();
    void completesTheExtension_data();
    void completesTheExtension();
    void failedDownloadWritesNothing_data();
    void failedDownloadWritesNothing();
    void unwritableTargetShowsWhy();
    void cancelledSaveDialogShowsNothing();

    void importMessages_data();
    void importMessages();
    void importUploadsOnePartNamedFile();
    void failedImportShowsWhy_data();
    void failedImportShowsWhy();
    void cancelledOpenDialogStartsNothing();

    void leftPageGetsNoCallback_data();
    void leftPageGetsNoCallback();

    void pictures_data();
    void pictures();

private:
    // The page's callbacks, recording each call in `calls` in order.
    AccExcelHelper::Callback record(const QString &name);
    AccExcelHelper::MessageCallback recordMessage();
    QCoro::Task<> exportPurchases();
    QCoro::Task<> importItems();
    // Only joins the path: the file need not exist, which the tests of missing files and folders
    // rely on.
    QString file(const QString &name) const { return m_dir.filePath(name); }

    std::unique_ptr<AccServiceBench> m_bench;
    // Built on the client of m_bench, so it has to be destroyed before the bench.
    std::unique_ptr<ExcelApi> m_excel;
    std::unique_ptr<AccScriptedFileDialogs> m_dialogs;
    std::unique_ptr<QWidget> m_window;
    // Owned by m_window. A QPointer, because leftPageGetsNoCallback() deletes the page in the
    // middle of an action and then checks that this has become null.
    QPointer<QWidget> m_page;
    // Lives as long as the test object, so files outlast a single test unless init() removes them.
    QTemporaryDir m_dir;
    // Callback names and "message: ..." texts in the order they ran; the tests compare the whole
    // list, so an extra or misplaced call fails as well.
    QStringList m_calls;
    QList<AccQuestion> m_questions;
};

namespace {

// The length is given because the sixth byte is zero: read as a C string the array would end after
// 5 bytes. 8 bytes of head, 10 of text and 2 at the end make 20.
const QByteArray kWorkbook("PK\x03\x04\x14\x00\x06\x00 workbook \xd8\xb1", 20);
const QByteArray kWorkbookType("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
const QByteArray kPurchasesExport("/api/v1/accounting/purchases/export");
const QByteArray kItemsTemplate("/api/v1/accounting/items/import-template");
const QByteArray kItemsImport("/api/v1/accounting/items/import");

// A file that cannot be opened reads as empty, so comparing with non-empty bytes also proves that
// the file exists.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces whatever the file held. A failed check leaves just this helper: the test is marked as
// failed but its body goes on. The file is closed, and so flushed, on return.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

void TestAccExcelHelper::initTestCase()
{
    accApplyProgramLook(qApp);
    // When this fails, Qt Test skips the test functions, so none of them runs without its folder.
    QVERIFY(m_dir.isValid());
}

// Called before every data row, so rows share no requests, dialog answers or recorded calls.
void TestAccExcelHelper::init()
{
    AccLocaleController::instance()->setLocale(AccLocale::en);
    m_bench = std::make_unique<AccServiceBench>();
    m_excel = std::make_unique<ExcelApi>(m_bench->client());
    m_dialogs = std::make_unique<AccScriptedFileDialogs>();
    m_window = std::make_unique<QWidget>();
    m_page = new QWidget(m_window.get());
    m_calls.clear();
    m_questions.clear();
    // By default a question is recorded and answered with index 1, "Replace". A test that expects
    // no question checks that m_questions is empty, as the answer alone would not show it.
    AccQuestionSeam::setAnswerer([this](const AccQuestion &question) -> std::optional<int> {
        m_questions << question;
        return 1;
    });
    // Several tests end by checking that the folder is empty, so files of an earlier row must go
    // first, hidden ones included. Sub-folders are not removed; a test that makes one has to
    // delete it.
    const QStringList left = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : left)
        QFile::remove(file(name));
}

void TestAccExcelHelper::cleanup()
{
    // Both hooks are global and outlive a test. The clock set by
    // exportIsNamedByTheClockWhenTheBytesArrive() refers to a local variable that no longer exists
    // here, so it is taken out before anything else runs.
    AccQuestionSeam::setAnswerer({});
    AccClock::set({});
    QVERIFY(m_bench->settle());
    // The API object goes before the bench, whose client it was built on.
    m_dialogs.reset();
    m_window.reset();
    m_excel.reset();
    m_bench.reset();
}

// The name is copied into the callback, so it stays valid however late the action calls it.
AccExcelHelper::Callback TestAccExcelHelper::record(const QString &name)
{
    return [this, name] { m_calls << name; };
}

// The prefix keeps a message apart from a callback: the service text "done" is recorded as
// "message: done", not as "done".
AccExcelHelper::MessageCallback TestAccExcelHelper::recordMessage()
{
    return [this](const QString &text) { m_calls << QStringLiteral("message: ") + text; };
}

QCoro::Task<> TestAccExcelHelper::exportPurchases()
{
    // A stem made at run time, as a page's own is.
    co_await AccExcelHelper::saveExport(
        m_page, QString::fromLatin1("purchases"), [this] { return m_excel->exportPurchases(); },
        record(QStringLiteral("done")), recordMessage(), record(QStringLiteral("start")));
}

// The callbacks are passed as done, message, start, success, but a successful import runs them as
// start, message, success, done. Mind the difference when adding one.
QCoro::Task<> TestAccExcelHelper::importItems()
{
    co_await AccExcelHelper::importFile(m_page, record(QStringLiteral("done")), recordMessage(),
                                        record(QStringLiteral("start")), record(QStringLiteral("success")),
                                        [this](QString path) { return m_excel->importItems(path); });
}

void TestAccExcelHelper::exportIsNamedByTheClockWhenTheBytesArrive()
{
    // The clock reads 14:05 from the moment the request has been answered.
    QDateTime now(QDate(2025, 3, 7), QTime(13, 59));
    // The clock reads `now` through a reference, so the change made by the slot below is seen at
    // the next reading.
    AccClock::set([&now] { return now; });
    // The signal moves the time on while the action is under way. A name made when the export
    // began would end in 1359, one made after the answer ends in 1405.
    connect(&m_bench->standin(), &AccStandin::requestRecorded, this,
            [&now] { now = QDateTime(QDate(2025, 3, 7), QTime(14, 5, 59)); });
    m_bench->standin().script("GET", kPurchasesExport, 200, kWorkbook, kWorkbookType);
    // Cancelling is enough here: the dialog's request, with the suggested name, is recorded
    // whatever the answer.
    m_dialogs->cancelSave();

    accRunTask(exportPurchases());
    QCOMPARE(m_dialogs->saveRequests().size(), 1);
    const AccSaveFileRequest &asked = m_dialogs->saveRequests().constFirst();
    // 14:05:59 gives 1405: the seconds are dropped, not rounded up.
    QCOMPARE(asked.suggestedName, QStringLiteral("purchases-2025-03-07_1405.xlsx"));
    QCOMPARE(asked.title, QStringLiteral("Export Excel"));
    QCOMPARE(asked.extensions, QStringList{QStringLiteral("xlsx")});
    // Western digits and the same pattern in every language.
    QCOMPARE(AccExcelHelper::exportFileName(QStringLiteral("report-daily"), QDateTime(QDate(2024, 12, 31), QTime(0, 9))),
             QStringLiteral("report-daily-2024-12-31_0009.xlsx"));
}

// Run in Arabic to show what follows the language and what does not: the dialog title and the
// message are translated, the suggested file name stays as the page gave it.
void TestAccExcelHelper::templateKeepsItsName()
{
    AccLocaleController::instance()->setLocale(AccLocale::ar);
    m_bench->standin().script("GET", kItemsTemplate, 200, kWorkbook, kWorkbookType);
    m_dialogs->answerSave(file(QStringLiteral("قالب.xlsx")));

    // A name made at run time (a page's own): its text lives on the heap.
    const QString name = QStringLiteral("items") + QStringLiteral("-import-template.xlsx");
    // Here the fetch function comes before the name, the other way round from saveExport().
    accRunTask(AccExcelHelper::downloadTemplate(
        m_page, [this] { return m_excel->itemsImportTemplate(); }, name,
        record(QStringLiteral("done")), recordMessage(), record(QStringLiteral("start"))));
    const AccSaveFileRequest &asked = m_dialogs->saveRequests().constFirst();
    QCOMPARE(asked.suggestedName, QStringLiteral("items-import-template.xlsx"));
    QCOMPARE(asked.title, QStringLiteral("تحميل النموذج"));
    QCOMPARE(asked.extensions, QStringList{QStringLiteral("xlsx")});
    QCOMPARE(readAll(file(QStringLiteral("قالب.xlsx"))), kWorkbook);
    QCOMPARE(m_calls, (QStringList{QStringLiteral("start"), QStringLiteral("message: تم حفظ النموذج بنجاح"),
                                   QStringLiteral("done")}));
}

void TestAccExcelHelper::savedFileIsTheServiceBytes()
{
    // A real workbook's size, so that a short write would show.
    QByteArray bytes = kWorkbook;
    // Starts behind the 20 bytes of kWorkbook. As 7 is odd, char(i * 7) runs through all 256 byte
    // values, so a write that altered zeros or line ends would show too.
    for (int i = 0; bytes.size() < 300000; ++i)
        bytes.append(char(i * 7));
    m_bench->standin().script("GET", kPurchasesExport, 200, bytes, kWorkbookType);
    writeAll(file(QStringLiteral("purchases.xlsx")), QByteArray("an older, longer file of the same name ..."));
    m_dialogs->answerSave(file(QStringLiteral("purchases.xlsx")));

    accRunTask(exportPurchases());
    QCOMPARE(readAll(file(QStringLiteral("purchases.xlsx"))), bytes);
    QCOMPARE(m_calls, (QStringList{QStringLiteral("start"), QStringLiteral("message: Excel file saved"),
                                   QStringLiteral("done")}));
    // The dialog asked about this very name itself: no second question.
    QVERIFY(m_questions.isEmpty());
    // One export is one request: the bytes that were saved are those of the first answer.
    QCOMPARE(m_bench->standin().count(), 1);
    QCOMPARE(m_bench->standin().last().target, kPurchasesExport);
}

void TestAccExcelHelper::completesTheExtension_data()
{
    QTest::addColumn<QString>("confirmed");
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<int>("answer"); // the choice in the question: 1 replace, 0 cancel, -1 dismissed
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("saved");

    QTest::newRow("upper-case extension kept") << "report.XLSX" << "report.XLSX" << false << 1 << false << true;
    QTest::newRow("no extension") << "report" << "report.xlsx" << false << 1 << false << true;
    QTest::newRow("xls gets xlsx behind it") << "report.xls" << "report.xls.xlsx" << false << 1 << false << true;
    QTest::newRow("completed name exists, replace") << "report.xls" << "report.xls.xlsx" << true << 1 << true << true;
    QTest::newRow("completed name exists, cancel") << "report.xls" << "report.xls.xlsx" << true << 0 << true << false;
    QTest::newRow("completed name exists, dismissed")
        << "report.csv" << "report.csv.xlsx" << true << -1 << true << false;
    // The answer 0 would cancel, yet the file is saved: the name was not changed, so no question
    // is put and the answer goes unused.
    QTest::newRow("confirmed name exists") << "report.xlsx" << "report.xlsx" << true << 0 << false << true;
}

void TestAccExcelHelper::completesTheExtension()
{
    QFETCH(QString, confirmed);
    QFETCH(QString, written);
    QFETCH(bool, exists);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, saved);

    // The naming rule is checked by itself first, then through a whole export.
    QCOMPARE(AccExcelHelper::withXlsxExtension(confirmed), written);
    const QByteArray older("the user's own file");
    // The older file gets the completed name, not the typed one, as that is the file at risk.
    if (exists)
        writeAll(file(written), older);
    // Takes the place of the answerer from init(). A negative number becomes an empty optional, a
    // question closed without a choice, which must count as a cancel.
    AccQuestionSeam::setAnswerer([this, answer](const AccQuestion &question) -> std::optional<int> {
        m_questions << question;
        return answer < 0 ? std::nullopt : std::optional<int>(answer);
    });
    m_bench->standin().script("GET", kPurchasesExport, 200, kWorkbook, kWorkbookType);
    m_dialogs->answerSave(file(confirmed));

    accRunTask(exportPurchases());
    // Both rows that save nothing have an older file in place, so its bytes must be found
    // untouched.
    QCOMPARE(readAll(file(written)), saved ? kWorkbook : older);
    // A completed name leaves the typed one alone.
    QCOMPARE(QFileInfo::exists(file(confirmed)), confirmed == written);
    QCOMPARE(m_questions.size(), asked ? 1 : 0);
    if (asked) {
        QCOMPARE(m_questions.constFirst().title, QStringLiteral("Export Excel"));
        QCOMPARE(m_questions.constFirst().text,
                 QStringLiteral("«%1» already exists. Replace it?").arg(QFileInfo(written).fileName()));
        // The order gives the answers their meaning: index 0 is Cancel and index 1 is Replace.
        QCOMPARE(m_questions.constFirst().choices, (QStringList{QStringLiteral("Cancel"), QStringLiteral("Replace")}));
        QVERIFY(m_questions.constFirst().destructive);
    }
    // After a cancel there is no message, but "done" still runs; a page that clears its busy flag
    // there would otherwise stay busy.
    const QStringList expected = saved ? QStringList{QStringLiteral("start"), QStringLiteral("message: Excel file saved"),
                                                     QStringLiteral("done")}
                                       : QStringList{QStringLiteral("start"), QStringLiteral("done")};
    QCOMPARE(m_calls, expected);
}

void TestAccExcelHelper::failedDownloadWritesNothing_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QString>("shown");

    // The text of a 422 is shown as it came, while the other rows expect the number in brackets
    // before it.
    QTest::newRow("refused with 422") << 422 << QByteArray(R"({"message": "لا توجد بيانات للتصدير"})")
                                      << QByteArray("application/json") << QStringLiteral("لا توجد بيانات للتصدير");
    QTest::newRow("server failure") << 500 << QByteArray(R"({"message": "Export crashed"})")
                                    << QByteArray("application/json") << QStringLiteral("[500] Export crashed");
    // A 200 with a JSON body counts as a failure: its message is shown with [500], although the
    // service answered 200.
    QTest::newRow("JSON instead of a workbook")
        << 200 << QByteArray(R"({"message": "Nothing to export"})") << QByteArray("application/json")
        << QStringLiteral("[500] Nothing to export");
    // In this row and the next the content type is that of a workbook, so the refusal has to come
    // from the bytes. "PK\x03" equals the first three bytes of kWorkbook, and three are still too
    // few.
    QTest::newRow("bytes that are not a zip")
        << 200 << QByteArray("ID,Name\n1,Rice\n") << kWorkbookType
        << "[500] " + AccFailureWords::text(AccFailureWords::Word::unexpectedAnswer, 200);
    QTest::newRow("three bytes") << 200 << QByteArray("PK\x03") << kWorkbookType
                                 << "[500] " + AccFailureWords::text(AccFailureWords::Word::unexpectedAnswer, 200);
}

void TestAccExcelHelper::failedDownloadWritesNothing()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    QFETCH(QString, shown);

    m_bench->standin().script("GET", kPurchasesExport, status, body, contentType);
    // An answer is ready although no dialog should open: if one did, out.xlsx would be written and
    // the check for an empty folder would fail.
    m_dialogs->answerSave(file(QStringLiteral("out.xlsx")));

    accRunTask(exportPurchases());
    QCOMPARE(m_calls, (QStringList{QStringLiteral("start"), QStringLiteral("message: ") + shown, QStringLiteral("done")}));
    // The bytes come first: no dialog is shown for a failed request.
    QVERIFY(m_dialogs->saveRequests().isEmpty());
    QVERIFY(QDir(m_dir.path()).isEmpty());
}

void TestAccExcelHelper::unwritableTargetShowsWhy()
{
    m_bench->standin().script("GET", kPurchasesExport, 200, kWorkbook, kWorkbookType);
    // The parent folder does not exist, so the file cannot be created, and the action must not
    // create the folder either.
    const QString target = file(QStringLiteral("missing-folder/out.xlsx"));
    m_dialogs->answerSave(target);

    accRunTask(exportPurchases());
    // Checked before at(1) is used, which needs a list of at least two.
    QCOMPARE(m_calls.size(), 3);
    QCOMPARE(m_calls.constFirst(), QStringLiteral("start"));
    // The reason after the path comes from the system and differs between platforms, so just the
    // start is compared; the path is shown with native separators.
    QVERIFY2(m_calls.at(1).startsWith(QStringLiteral("message: ") + QDir::toNativeSeparators(target) + QStringLiteral(": ")),
             qPrintable(m_calls.at(1)));
    QCOMPARE(m_calls.constLast(), QStringLiteral("done"));
    QVERIFY(QDir(m_dir.path()).isEmpty());
}

void TestAccExcelHelper::cancelledSaveDialogShowsNothing()
{
    m_bench->standin().script("GET", kPurchasesExport, 200, kWorkbook, kWorkbookType);
    m_dialogs->cancelSave();

    accRunTask(exportPurchases());
    QCOMPARE(m_calls, (QStringList{QStringLiteral("start"), QStringLiteral("done")}));
    QCOMPARE(m_dialogs->saveRequests().size(), 1);
    // The request was made even so: the bytes are fetched before the user is asked where to put
    // them.
    QCOMPARE(m_bench->standin().count(), 1);
    QVERIFY(QDir(m_dir.path()).isEmpty());
}

// The first line is the service's message or, when that is missing or null, a text of the program
// that depends on whether there are errors. Up to three errors follow, a line each. Errors count
// when they are a list; a map or a plain text is passed over.
void TestAccExcelHelper::importMessages_data()
{
    QTest::addColumn<int>("locale");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("shown");

    const int en = int(AccLocale::en);
    QTest::newRow("message and four errors: three shown")
        << en << QByteArray(R"({"message": "12 rows imported", "errors": ["Row 2: no name", "Row 5: bad unit",
                              "Row 9: duplicate", "Row 11: no price"]})")
        << "12 rows imported\nRow 2: no name\nRow 5: bad unit\nRow 9: duplicate";
    QTest::newRow("no message, no errors") << en << QByteArray(R"({"errors": []})") << "Data imported successfully";
    QTest::newRow("null message") << en << QByteArray(R"({"message": null})") << "Data imported successfully";
    QTest::newRow("errors as a map") << en << QByteArray(R"({"message": "Done", "errors": {"file": ["bad"]}})")
                                     << "Done";
    QTest::newRow("errors as a text") << en << QByteArray(R"({"message": "Done", "errors": "bad"})") << "Done";
    QTest::newRow("no message, two errors")
        << en << QByteArray(R"({"errors": ["Row 2: no name", "Row 3: no unit"]})")
        << "Import finished with errors\nRow 2: no name\nRow 3: no unit";
    // The map does not count as errors, so the first line is the one for success, unlike in the
    // row above.
    QTest::newRow("no message, errors as a map") << en << QByteArray(R"({"errors": {"row": "2"}})")
                                                 << "Data imported successfully";
    // Values that are no text are written as JSON: 5 as "5", the object without spaces. A null
    // entry becomes an empty line, hence the line break at the end.
    QTest::newRow("entries and message that are not texts")
        << en << QByteArray(R"({"message": 5, "errors": [{"row": 2}, 7.5, null]})") << "5\n{\"row\":2}\n7.5\n";
    // The program's own first line follows the language; the row errors are shown as the service
    // wrote them.
    QTest::newRow("Arabic, errors only") << int(AccLocale::ar) << QByteArray(R"({"errors": ["الصف 2: الاسم مفقود"]})")
                                         << QStringLiteral("اكتمل الاستيراد مع وجود أخطاء\nالصف 2: الاسم مفقود");
    QTest::newRow("Arabic, nothing") << int(AccLocale::ar) << QByteArray("{}")
                                     << QStringLiteral("تم استيراد البيانات بنجاح");
}

void TestAccExcelHelper::importMessages()
{
    QFETCH(int, locale);
    QFETCH(QByteArray, answer);
    QFETCH(QString, shown);

    AccLocaleController::instance()->setLocale(AccLocale(static_cast<AccLocale::Value>(locale)));
    const AccJson parsed = accJsonParse(answer.toStdString());
    // The next line takes a reference to the value as an object, so the kind has to be checked
    // first.
    QVERIFY(parsed.is_object());
    QCOMPARE(AccExcelHelper::importMessage(parsed.get_ref<const AccJsonObject &>()), shown);

    // The same through an upload: the text shown, and the page reloads
    // even after row errors (some rows may have been imported).
    writeAll(file(QStringLiteral("items.xlsx")), kWorkbook);
    m_bench->standin().script("POST", kItemsImport, 200, answer);
    m_dialogs->answerOpen(file(QStringLiteral("items.xlsx")));
    accRunTask(importItems());
    QCOMPARE(m_calls, (QStringList{QStringLiteral("start"), QStringLiteral("message: ") + shown,
                                   QStringLiteral("success"), QStringLiteral("done")}));
}

void TestAccExcelHelper::importUploadsOnePartNamedFile()
{
    const QString path = file(QStringLiteral("أصناف مارس.xlsx"));
    QByteArray bytes = kWorkbook;
    // With kWorkbook in front the file has 70,020 bytes, more than 64 KiB, so an upload cut off at
    // a buffer of that size would show.
    bytes.append(QByteArray(70000, 'x'));
    writeAll(path, bytes);
    m_bench->standin().script("POST", kItemsImport, 200, QByteArray(R"({"message": "تم"})"));
    m_dialogs->answerOpen(path);

    accRunTask(importItems());
    QCOMPARE(m_dialogs->openRequests().size(), 1);
    const AccOpenFileRequest &asked = m_dialogs->openRequests().constFirst();
    QCOMPARE(asked.title, QStringLiteral("Import Excel"));
    // Import offers three kinds of file, while the save dialogs of export and template offer xlsx
    // alone.
    QCOMPARE(asked.extensions, (QStringList{QStringLiteral("xlsx"), QStringLiteral("xls"), QStringLiteral("csv")}));
    QCOMPARE(m_bench->standin().count(), 1);
    const AccRecordedRequest &sent = m_bench->standin().last();
    QCOMPARE(sent.verb, QByteArray("POST"));
    QCOMPARE(sent.target, kItemsImport);
    // Checked before constFirst(), which must not be called on an empty list.
    QCOMPARE(sent.parts.size(), 1);
    QCOMPARE(sent.parts.constFirst().name, QByteArray("file"));
    // The name without its folder, as UTF-8 bytes: the Arabic letters must arrive unchanged, and
    // the user's path must not be sent.
    QCOMPARE(sent.parts.constFirst().fileName, QStringLiteral("أصناف مارس.xlsx").toUtf8());
    QCOMPARE(sent.parts.constFirst().data, bytes);
    QCOMPARE(m_calls, (QStringList{QStringLiteral("start"), QStringLiteral("message: تم"), QStringLiteral("success"),
                                   QStringLiteral("done")}));
}

void TestAccExcelHelper::failedImportShowsWhy_data()
{
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("shown");

    // The message wins over the entry under "errors"; the next row shows that entry used when
    // there is no message.
    QTest::newRow("refused with 422")
        << true << 422 << QByteArray(R"({"message": "The file must be a workbook.", "errors": {"file": ["x"]}})")
        << "The file must be a workbook.";
    QTest::newRow("refusal without message") << true << 422 << QByteArray(R"({"errors": {"file": ["Too large"]}})")
                                             << "Too large";
    // Status and body go unused, as no request is made. The expected text is left empty because it
    // comes from the system; the test checks how it starts instead.
    QTest::newRow("file gone before the upload") << false << 200 << QByteArray("{}") << QString();
}

void TestAccExcelHelper::failedImportShowsWhy()
{
    QFETCH(bool, fileExists);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, shown);

    const QString path = file(QStringLiteral("items.xlsx"));
    if (fileExists)
        writeAll(path, kWorkbook);
    m_bench->standin().script("POST", kItemsImport, status, body);
    // The dialog hands over the path whether or not the file exists, which stands for a file
    // deleted after it was chosen.
    m_dialogs->answerOpen(path);

    accRunTask(importItems());
    // Start, message and done: "success" is missing, so the page does not reload after a failure.
    // "start" comes first even when the file is gone.
    QCOMPARE(m_calls.size(), 3);
    QCOMPARE(m_calls.constFirst(), QStringLiteral("start"));
    if (fileExists) {
        QCOMPARE(m_calls.at(1), QStringLiteral("message: ") + shown);
    } else {
        // The file system's own text, naming the file; nothing was sent.
        QVERIFY2(m_calls.at(1).startsWith(QStringLiteral("message: ") + path), qPrintable(m_calls.at(1)));
        QCOMPARE(m_bench->standin().count(), 0);
    }
    QCOMPARE(m_calls.constLast(), QStringLiteral("done"));
}

// Import asks for the file before it starts, so a cancel runs no callback at all, not even "done".
// Export starts first and asks later, so its cancel gives "start" and "done".
void TestAccExcelHelper::cancelledOpenDialogStartsNothing()
{
    m_dialogs->cancelOpen();
    accRunTask(importItems());
    QCOMPARE(m_dialogs->openRequests().size(), 1);
    QVERIFY(m_calls.isEmpty());
    QCOMPARE(m_bench->standin().count(), 0);

    // An empty file: said so, nothing sent, nothing started.
    writeAll(file(QStringLiteral("empty.xlsx")), QByteArray());
    // The second run in this test. m_calls was just found empty, so the list checked below belongs
    // to this run alone.
    m_dialogs->answerOpen(file(QStringLiteral("empty.xlsx")));
    accRunTask(importItems());
    QCOMPARE(m_calls, QStringList{QStringLiteral("message: The chosen file is empty; choose a file with data")});
    QCOMPARE(m_bench->standin().count(), 0);
}

// Each action waits twice, for the service and for the user; the page is deleted during one of
// these waits per row.
void TestAccExcelHelper::leftPageGetsNoCallback_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("stage");
    QTest::newRow("import, during the upload") << "import" << "request";
    QTest::newRow("import, in the open dialog") << "import" << "dialog";
    QTest::newRow("export, during the download") << "export" << "request";
    QTest::newRow("export, in the save dialog") << "export" << "dialog";
}

void TestAccExcelHelper::leftPageGetsNoCallback()
{
    QFETCH(QString, action);
    QFETCH(QString, stage);

    const bool import = action == QLatin1String("import");
    // The answer is held back for 400 ms, so the page is gone well before it arrives. In the
    // dialog rows nothing needs to wait.
    const int delay = stage == QLatin1String("request") ? 400 : 0;
    writeAll(file(QStringLiteral("items.xlsx")), kWorkbook);
    m_bench->standin().script("POST", kItemsImport, 200, QByteArray(R"({"message": "late"})"),
                                "application/json; charset=utf-8", delay);
    m_bench->standin().script("GET", kPurchasesExport, 200, kWorkbook, kWorkbookType, delay);
    m_dialogs->answerOpen(file(QStringLiteral("items.xlsx")));
    m_dialogs->answerSave(file(QStringLiteral("out.xlsx")));
    if (stage == QLatin1String("request"))
        connect(&m_bench->standin(), &AccStandin::requestRecorded, this, [this] { delete m_page.data(); });
    else
        m_dialogs->whileOpen([this] { delete m_page.data(); });

    // The recorders capture the test object and not the page, so a callback that ran too late
    // would be recorded and fail the comparison.
    accRunTask(import ? importItems() : exportPurchases());
    QVERIFY(!m_page);
    // Only what ran before the page went: never a message, a reload or the
    // end of the busy flag, which went away with the page.
    const bool started = stage == QLatin1String("request") || !import;
    // Export calls "start" before its request, import after its dialog. So the import row with the
    // dialog is the one that expects no call, and for the same reason no request.
    QCOMPARE(m_calls, started ? QStringList{QStringLiteral("start")} : QStringList());
    QVERIFY(!QFileInfo::exists(file(QStringLiteral("out.xlsx"))));
    QCOMPARE(m_bench->standin().count(), started ? 1 : 0);
}

void TestAccExcelHelper::pictures_data()
{
    QTest::addColumn<int>("locale");
    QTest::newRow("ar") << int(AccLocale::ar);
    QTest::newRow("en") << int(AccLocale::en);
}

// What the user reads: a partly failed import in the snack bar, and the
// question before a completed name replaces a file.
void TestAccExcelHelper::pictures()
{
    ACC_PICTURES_ONLY();
    QFETCH(int, locale);
    const AccLocale language(static_cast<AccLocale::Value>(locale));
    AccLocaleController::instance()->setLocale(language);
    const bool ar = language == AccLocale::ar;
    // Takes out the recorder set by init(), so that the real question dialog opens in the second
    // half.
    AccQuestionSeam::setAnswerer({});
    m_window->resize(900, 560);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    const auto snack = [this](const QString &text) { showAccSnackBar(m_page, text); };

    const QByteArray answer =
        ar ? QStringLiteral(R"({"errors": ["الصف 2: اسم المادة مطلوب", "الصف 5: الوحدة «كارتون» غير موجودة",
                           "الصف 9: الرمز مكرر", "الصف 11: السعر غير صالح"]})").toUtf8()
           : QByteArray(R"({"errors": ["Row 2: the item name is required", "Row 5: unit «Carton» not found",
                        "Row 9: duplicate code", "Row 11: invalid price"]})");
    writeAll(file(QStringLiteral("items.xlsx")), kWorkbook);
    m_bench->standin().script("POST", kItemsImport, 200, answer);
    m_dialogs->answerOpen(file(QStringLiteral("items.xlsx")));
    // The page's other callbacks are passed empty: the action must do without them.
    accRunTask(AccExcelHelper::importFile(m_page, {}, snack, {}, {},
                                          [this](QString path) { return m_excel->importItems(path); }));
    AccSnackBar *bar = AccSnackBar::current(m_window.get());
    QVERIFY(bar);
    // The answer holds four errors. The program's first line and three of them make four lines,
    // which is three line breaks.
    QVERIFY2(bar->text().count(QLatin1Char('\n')) == 3, qPrintable(bar->text()));
    QVERIFY(m_window->rect().contains(bar->geometry()));
    QVERIFY(m_window->grab().toImage().save(
        accTestOutputFolder() + QStringLiteral("/excel_import_errors_%1.png").arg(language.code())));

    // The bar of the import is removed so that it does not linger in the window during the export.
    delete bar;
    // report.xls is the name confirmed below; completed, it is report.xls.xlsx, which now exists,
    // so the question has to come.
    writeAll(file(QStringLiteral("report.xls.xlsx")), QByteArray("older"));
    m_bench->standin().script("GET", kPurchasesExport, 200, kWorkbook, kWorkbookType);
    m_dialogs->answerSave(file(QStringLiteral("report.xls")));
    QImage question;
    // Queued before the export runs, because accRunTask() does not return until the question is
    // answered. The lambda runs inside that wait and can safely use the locals by reference.
    QTimer::singleShot(0, m_window.get(), [&] {
        // After the download: wait for the question.
        AccQuestionDialog *dialog = nullptr;
        accWaitUntil([&] { return (dialog = m_window->findChild<AccQuestionDialog *>()) && dialog->isVisible(); });
        // Without a dialog the picture stays null, and the check after the export reports it. A
        // QVERIFY in here would leave the lambda alone, not the test.
        if (!dialog)
            return;
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        question = dialog->grab().toImage();
        // Choices are listed with Cancel first, so this refuses the replacement; the last check
        // finds the older bytes still there.
        dialog->buttons().constFirst()->click(); // cancel
    });
    accRunTask(AccExcelHelper::saveExport(m_page, QStringLiteral("purchases"),
                                          [this] { return m_excel->exportPurchases(); }, {}, snack, {}));
    QVERIFY(!question.isNull());
    QVERIFY(question.save(accTestOutputFolder() + QStringLiteral("/excel_replace_question_%1.png").arg(language.code())));
    QCOMPARE(readAll(file(QStringLiteral("report.xls.xlsx"))), QByteArray("older"));
}

QTEST_MAIN(TestAccExcelHelper)
#include "tst_acc_excel_helper.moc"
