/*
 * Drives the save and open file dialogs without a person at the screen and checks the path their
 * coroutines return. Each dialog test builds a request, starts the task on the page widget and
 * gives it to a helper together with a callback; the helper runs the callback on the dialog once
 * it is visible and hands back the task's result. Window and page are built anew for each test,
 * and the page must exist before a dialog is asked for. A rejected dialog and a deleted page both
 * have to end in an empty optional. The cleaning of names needs no dialog and is a plain table.
 */
#include "support/acc_test_runner.h"
#include "theme/acc_theme.h"
#include "widgets/acc_file_dialogs.h"
#include "widgets/acc_program_look.h"

#include <QFileDialog>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>
#include <optional>

Q_DECLARE_METATYPE(std::optional<QString>)

// The file dialogs as the program shows them (Qt's dialog over the page's
// window, answered here by acting on it) and the safe suggested name.
class TestAccFileDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void safeFileName_data();
    void safeFileName();
    void saveDialogAsAsked();
    void saveDialogAddsTheDefaultSuffix_data();
    void saveDialogAddsTheDefaultSuffix();
    void openDialogAsAsked();
    void pageGoingAwayIsNoAnswer();

private:
    // Runs `task` while `act` works on the file dialog it opens.
    std::optional<QString> answerWith(QCoro::Task<std::optional<QString>> task,
                                      std::function<void(QFileDialog *)> act);

    std::unique_ptr<QWidget> m_window;
    // Owned by m_window through Qt's parent link. The QPointer turns null when the window is
    // reset, or when a test deletes the page under an open dialog.
    QPointer<QWidget> m_page;
    // One folder for the whole run: a file made by one test is still there for the next.
    QTemporaryDir m_dir;
};

void TestAccFileDialogs::initTestCase()
{
    accApplyProgramLook(qApp);
    // A failure in initTestCase() makes QtTest skip the test functions, so none of them builds a
    // path from a folder that does not exist.
    QVERIFY(m_dir.isValid());
}

void TestAccFileDialogs::init()
{
    m_window = std::make_unique<QWidget>();
    m_window->resize(900, 600);
    m_page = new QWidget(m_window.get());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestAccFileDialogs::cleanup()
{
    // Takes the page and any dialog left under it along, so the next test cannot find an old
    // dialog.
    m_window.reset();
}

std::optional<QString> TestAccFileDialogs::answerWith(QCoro::Task<std::optional<QString>> task,
                                                      std::function<void(QFileDialog *)> act)
{
    // Queued before accRunTask() blocks, so that it fires from the event loop running while the
    // task waits for its dialog.
    QTimer::singleShot(0, this, [this, act] {
        QPointer<QFileDialog> dialog;
        // Looks the dialog up again on each poll, as it may not exist at the first. findChild()
        // returns one match, so there should be a single file dialog under the page.
        const bool shown = accWaitUntil([&] {
            dialog = m_page ? m_page->findChild<QFileDialog *>() : nullptr;
            return dialog && dialog->isVisible();
        });
        // A failed QVERIFY leaves only this lambda, which keeps `act` from being called with a
        // null dialog.
        QVERIFY(shown);
        act(dialog);
    });
    return accRunTask(std::move(task));
}

void TestAccFileDialogs::safeFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("safe");
    QTest::newRow("plain") << "purchases-2025-03-07_1405.xlsx" << "purchases-2025-03-07_1405.xlsx";
    QTest::newRow("Arabic and blanks kept") << QStringLiteral("فاتورة شراء 7.pdf") << QStringLiteral("فاتورة شراء 7.pdf");
    // The leading ".." is stripped like other dots at the ends, then each of the three slashes
    // left in "/../etc/passwd" becomes a dash. The inner ".." stays.
    QTest::newRow("separators") << "../../etc/passwd" << "-..-etc-passwd";
    QTest::newRow("Windows path") << "C:\\Users\\x.xlsx" << "C--Users-x.xlsx";
    QTest::newRow("reserved characters") << "a<b>c:d\"e|f?g*h.pdf" << "a-b-c-d-e-f-g-h.pdf";
    QTest::newRow("control characters") << QStringLiteral("a\nb\tc\x01.pdf") << "a-b-c-.pdf";
    QTest::newRow("blanks and dots at the ends") << " .report. " << "report";
    // Stripping may leave an empty string, and no default name is put in its place.
    QTest::newRow("nothing left") << ".." << "";
}

void TestAccFileDialogs::safeFileName()
{
    QFETCH(QString, name);
    QFETCH(QString, safe);
    QCOMPARE(AccFileDialogs::safeFileName(name), safe);
}

void TestAccFileDialogs::saveDialogAsAsked()
{
    AccSaveFileRequest request{QStringLiteral("Export Excel"), QStringLiteral("a/b.xlsx"), {QStringLiteral("xlsx")}};
    // Proves that the checks in the callback ran: the nullopt expected below does not show that by
    // itself.
    bool seen = false;
    const std::optional<QString> path = answerWith(AccFileDialogs::saveFile(m_page, request), [&](QFileDialog *d) {
        seen = true;
        QCOMPARE(d->windowTitle(), QStringLiteral("Export Excel"));
        QCOMPARE(d->acceptMode(), QFileDialog::AcceptSave);
        QCOMPARE(d->defaultSuffix(), QStringLiteral("xlsx"));
        QVERIFY(!d->testOption(QFileDialog::DontConfirmOverwrite));
        QCOMPARE(d->nameFilters(), QStringList{QStringLiteral("XLSX (*.xlsx)")});
        QCOMPARE(d->windowModality(), Qt::WindowModal);
        // The suggestion is a file name, never a path of its own.
        QCOMPARE(QFileInfo(d->selectedFiles().value(0)).fileName(), QStringLiteral("a-b.xlsx"));
        d->reject();
    });
    QVERIFY(seen);
    QCOMPARE(path, std::nullopt);
}

// The suffix is added only to a name that has none: "report" becomes "report.xlsx", but
// "report.xls" stays, although the request names just xlsx.
void TestAccFileDialogs::saveDialogAddsTheDefaultSuffix_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("no extension") << "report" << "report.xlsx";
    QTest::newRow("own extension kept") << "report.xls" << "report.xls";
    QTest::newRow("xlsx") << "report.xlsx" << "report.xlsx";
}

void TestAccFileDialogs::saveDialogAddsTheDefaultSuffix()
{
    QFETCH(QString, typed);
    QFETCH(QString, chosen);
    AccSaveFileRequest request{QStringLiteral("Export Excel"), QStringLiteral("x.xlsx"), {QStringLiteral("xlsx")}};
    const std::optional<QString> path = answerWith(AccFileDialogs::saveFile(m_page, request), [&](QFileDialog *d) {
        d->setDirectory(m_dir.path());
        // No file of this name is in m_dir, so no overwrite question comes up to hold back
        // accept().
        d->selectFile(m_dir.filePath(typed));
        static_cast<QDialog *>(d)->accept(); // QFileDialog hides its own
    });
    QCOMPARE(path, std::optional<QString>(m_dir.filePath(chosen)));
}

void TestAccFileDialogs::openDialogAsAsked()
{
    const QString workbook = m_dir.filePath(QStringLiteral("items.xlsx"));
    QFile file(workbook);
    // ExistingFile mode refuses a name that is not on disk. An empty file is enough, since the
    // dialog does not read it.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    AccOpenFileRequest request{QStringLiteral("Import Excel"),
                               {QStringLiteral("xlsx"), QStringLiteral("xls"), QStringLiteral("csv")}};
    const std::optional<QString> path = answerWith(AccFileDialogs::openFile(m_page, request), [&](QFileDialog *d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Import Excel"));
        QCOMPARE(d->acceptMode(), QFileDialog::AcceptOpen);
        QCOMPARE(d->fileMode(), QFileDialog::ExistingFile);
        // Three extensions make one filter entry, in the order of the request, not three entries.
        QCOMPARE(d->nameFilters(), QStringList{QStringLiteral("XLSX, XLS, CSV (*.xlsx *.xls *.csv)")});
        d->setDirectory(m_dir.path());
        d->selectFile(workbook);
        static_cast<QDialog *>(d)->accept(); // QFileDialog hides its own
    });
    QCOMPARE(path, std::optional<QString>(workbook));
}

// Deleting the page takes the open dialog with it, so nobody accepts or rejects it and the task
// has to end by itself. The window remains for cleanup().
void TestAccFileDialogs::pageGoingAwayIsNoAnswer()
{
    AccOpenFileRequest request{QStringLiteral("Import Excel"), {QStringLiteral("xlsx")}};
    const std::optional<QString> path =
        answerWith(AccFileDialogs::openFile(m_page, request), [this](QFileDialog *) { delete m_page.data(); });
    QCOMPARE(path, std::nullopt);
}

QTEST_MAIN(TestAccFileDialogs)
#include "tst_acc_file_dialogs.moc"
