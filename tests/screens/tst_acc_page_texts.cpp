#include "l10n/acc_locale_controller.h"
#include "models/acc_customer_models.h"
#include "screens/acc_page_factory.h"
#include "screens/acc_shell_screen.h"
#include "screens/modules/payroll/acc_payroll_page.h"
#include "screens/modules/reports/acc_reports_screen.h"
#include "support/acc_pixels.h"
#include "support/acc_service_bench.h"
#include "support/acc_test_runner.h"
#include "theme/acc_theme.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_program_look.h"
#include "widgets/acc_table_cell_painter.h"
#include "widgets/acc_table_model.h"

#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QtTest>

// Rules of the kit that hold on every page the page factory builds, in the
// five languages at the two window sizes a user runs:
// - a cell that identifies its row or holds a figure, a date or a status
//   (a pill) is never cut, and a status column has room for every state;
// - a text that begins with a date or a figure keeps the interface's
//   paragraph direction;
// - a text with amounts of several currencies keeps each amount beside its
//   sign (each pair a left-to-right isolate).
namespace {

// The program's caption bar above the shell.
constexpr int captionHeight = 32;

const QRegularExpression &currencySigns()
{
    static const QRegularExpression signs(QStringLiteral("د\\.ع|IQD|USD|EUR|\\$|€"));
    return signs;
}

// The text without the marks that only steer its direction or breaks.
QString bare(QString text)
{
    static const QRegularExpression marks(QStringLiteral("[\\x{200E}\\x{200F}\\x{2066}-\\x{2069}\\x{2060}]"));
    return text.remove(marks);
}

// A figure, a date, a time, a code or a reference, with or without its
// currency: what a key column holds.
bool isKeyText(const QString &text)
{
    QString rest = bare(text);
    if (!rest.contains(QRegularExpression(QStringLiteral("[0-9]"))))
        return false;
    rest.remove(currencySigns());
    rest.remove(QRegularExpression(QStringLiteral("[0-9\\s,./:()%#_+\\-\\x{2212}\\x{2014}\\x{00D7}]")));
    static const QRegularExpression codeLetters(QStringLiteral("^(?:[A-Z]*|AM|PM|[صم]*)$"));
    return codeLetters.match(rest).hasMatch();
}

// Whether each figure of `text` stands inside a left-to-right isolate.
bool figuresIsolated(const QString &text)
{
    static const QRegularExpression figure(QStringLiteral("[0-9][0-9,.]*"));
    for (auto matches = figure.globalMatch(text); matches.hasNext();) {
        const qsizetype at = matches.next().capturedStart();
        const QString before = text.left(at);
        if (before.count(QChar(0x2066)) <= before.count(QChar(0x2069)))
            return false;
    }
    return true;
}

bool startsWithFigure(const QString &text)
{
    for (const QChar c : bare(text)) {
        if (c.isDigit())
            return true;
        if (c.isLetter())
            return false;
    }
    return false;
}

bool hasRightToLeftLetter(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.direction() == QChar::DirR || c.direction() == QChar::DirAL;
    });
}

// What breaks the rules on the shown part of `window`.
QStringList faults(QWidget *window, const QString &page, AccLocale language, int &keyCells)
{
    QStringList found;
    const bool rtl = language.textDirection() == Qt::RightToLeft;
    for (AccDataTable *table : window->findChildren<AccDataTable *>()) {
        if (!table->isVisibleTo(window))
            continue;
        const int padding = 2 * (table->isCompact() ? 6 : 8) + 1;
        // A status column has room for each of its states, shown or not.
        const auto *model = dynamic_cast<const AccTableModelBase *>(table->model());
        for (int column = 0; model && column < table->columnCount(); ++column) {
            const auto &possible = model->column(column).possibleCells;
            const int room = table->horizontalHeader()->sectionSize(column);
            for (const AccTableCell &cell : possible ? possible() : QList<AccTableCell>()) {
                if (AccTableCellPainter::naturalWidth(cell) + padding > room)
                    found << QStringLiteral("%1: state «%2» would be cut in column «%3» (%4 px)")
                                 .arg(page, bare(cell.text), table->headerText(column))
                                 .arg(room);
            }
        }
        for (int row = 0; row < std::min(table->rowCount(), 25); ++row) {
            for (int column = 0; column < table->columnCount(); ++column) {
                const AccTableCell cell = table->cellAt(row, column);
                const bool key = cell.kind == AccCellKind::pill
                                 || (cell.kind == AccCellKind::text && cell.lines == 1 && isKeyText(cell.text));
                const int room = table->horizontalHeader()->sectionSize(column);
                keyCells += key ? 1 : 0;
                if (key && AccTableCellPainter::naturalWidth(cell) + padding > room)
                    found << QStringLiteral("%1: «%2» cut in column «%3» (%4 px)")
                                 .arg(page, bare(cell.text), table->headerText(column))
                                 .arg(room);
                if (cell.kind == AccCellKind::text && cell.text.count(currencySigns()) > 1
                    && !figuresIsolated(cell.text))
                    found << QStringLiteral("%1: «%2» mixes amounts and signs").arg(page, bare(cell.text));
            }
        }
    }
    for (QLabel *label : window->findChildren<QLabel *>()) {
        const QString text = label->text();
        if (!label->isVisibleTo(window) || text.isEmpty() || label->textFormat() == Qt::RichText)
            continue;
        if (startsWithFigure(text) && hasRightToLeftLetter(text) && text.isRightToLeft() != rtl)
            found << QStringLiteral("%1: «%2» reads in the other direction").arg(page, bare(text));
        if (text.count(currencySigns()) > 1 && !figuresIsolated(text))
            found << QStringLiteral("%1: «%2» mixes amounts and signs").arg(page, bare(text));
    }
    return found;
}

} // namespace

class TstAccPageTexts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { accApplyProgramLook(qApp); }
    void cleanup() { AccLocaleController::instance()->setLocale(AccLocale::en); }

    void everyPage_data()
    {
        QTest::addColumn<int>("locale");
        QTest::addColumn<QSize>("size");
        for (const AccLocale locale : AccLocale::all())
            for (const QSize size : {QSize(1366, 768), QSize(1024, 700)})
                QTest::addRow("%s_%d", qPrintable(locale.code()), size.width()) << int(locale.index()) << size;
    }
    void everyPage()
    {
        QFETCH(int, locale);
        QFETCH(QSize, size);
        const AccLocale language(static_cast<AccLocale::Value>(locale));
        AccLocaleController::instance()->setLocale(language);
        AccPageFactory::clearTestBuilders();
        AccServiceBench bench({.demo = true});
        AccShellScreen shell(bench.api(), *AccLocaleController::instance(), QStringLiteral("مطعم الديوان"),
                             {QStringLiteral("acc.manage")});
        shell.resize(size.width(), size.height() - captionHeight);
        shell.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shell));
        QVERIFY(bench.settle());
        QStringList found;
        int keyCells = 0;
        for (const QString &key : AccPageFactory::keys()) {
            shell.navigateTo(key);
            QVERIFY(bench.settle());
            QCoreApplication::processEvents();
            found << faults(&shell, key, language, keyCells);
        }
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
        // The demo data fills the lists: the rule was held on many cells.
        QVERIFY2(keyCells > 200, qPrintable(QString::number(keyCells)));
    }

    // The voucher journal, the manufacturing list, the debt report and a
    // staff member's detail at 1024×700 in Arabic, Kurdish and Turkish.
    void pictures_data()
    {
        QTest::addColumn<QString>("scene");
        QTest::addColumn<int>("locale");
        for (const char *scene : {"vouchers", "manufacturing_issue", "debt_report", "staff_detail"})
            for (const AccLocale locale : {AccLocale(AccLocale::ar), AccLocale(AccLocale::ku), AccLocale(AccLocale::tr)})
                QTest::addRow("%s_%s", scene, qPrintable(locale.code()))
                    << QString::fromLatin1(scene) << int(locale.index());
    }
    void pictures()
    {
        ACC_PICTURES_ONLY();
        QFETCH(QString, scene);
        QFETCH(int, locale);
        const AccLocale language(static_cast<AccLocale::Value>(locale));
        AccLocaleController::instance()->setLocale(language);
        AccServiceBench bench({.demo = true});
        AccShellScreen shell(bench.api(), *AccLocaleController::instance(), QStringLiteral("مطعم الديوان"),
                             {QStringLiteral("acc.manage")});
        shell.resize(1024, 700 - captionHeight);
        shell.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shell));
        QVERIFY(bench.settle());
        const QString key = scene == u"debt_report"    ? QStringLiteral("reports")
                            : scene == u"staff_detail" ? QStringLiteral("payroll")
                                                       : scene;
        shell.navigateTo(key);
        QVERIFY(bench.settle());
        QWidget *page = shell.hostedPage(key);
        QVERIFY(page);
        if (scene == u"debt_report") {
            auto *reports = page->findChild<AccReportsScreen *>();
            if (!reports)
                reports = qobject_cast<AccReportsScreen *>(page);
            QVERIFY(reports);
            reports->chooseKind(AccReportKind::debt);
        } else if (scene == u"staff_detail") {
            auto *payroll = page->findChild<AccPayrollPage *>();
            if (!payroll)
                payroll = qobject_cast<AccPayrollPage *>(page);
            QVERIFY(payroll);
            auto *table = payroll->findChild<AccDataTable *>();
            QVERIFY(table && table->rowCount() > 0);
            const AccStaffMember *first = table->rowData<AccStaffMember>(0);
            QVERIFY(first);
            payroll->openDetail(*first);
        }
        QVERIFY(bench.settle());
        QCoreApplication::processEvents();
        QVERIFY(accSavePicture(shell.grab().toImage(),
                               QStringLiteral("texts_%1.png").arg(QString::fromLatin1(QTest::currentDataTag()))));
    }
};

QTEST_MAIN(TstAccPageTexts)
#include "tst_acc_page_texts.moc"
