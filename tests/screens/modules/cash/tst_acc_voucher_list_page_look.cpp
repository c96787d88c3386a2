#include "screens/modules/cash/acc_voucher_list_page.h"

#include "core/acc_json_coercion.h"
#include "data/repositories/acc_repositories.h"
#include "l10n/acc_locale_controller.h"
#include "support/acc_page_bench.h"
#include "support/acc_pixels.h"
#include "support/acc_settle.h"
#include "support/acc_standin.h"
#include "support/acc_standin_demo.h"
#include "support/acc_test_runner.h"
#include "theme/acc_theme.h"
#include "widgets/acc_action.h"
#include "widgets/acc_list_page.h"
#include "widgets/acc_pagination_bar.h"
#include "widgets/acc_program_look.h"
#include "widgets/acc_question_dialog.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QtTest>

#include <optional>

namespace {

QCoro::Task<std::optional<AccVoucherSaved>> savedAs(AccVoucherSaved saved)
{
    co_return saved;
}

} // namespace

// Pictures of the expense and receipt lists at the two window sizes a user
// runs, on their first page with a row selected and the pagination bar,
// built in Arabic and switched to English in place; then the offer to
// preview a voucher just saved, in each language. Every button shown lies
// inside the window.
class TstAccVoucherListPageLook : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { accApplyProgramLook(qApp); }
    void cleanup() { AccLocaleController::instance()->setLocale(AccLocale::en); }

    void pictures_data()
    {
        QTest::addColumn<bool>("expense");
        QTest::addColumn<QSize>("size");
        for (const char *kind : {"expenses", "receipts"}) {
            QTest::addRow("%s_1366", kind) << (kind[0] == 'e') << QSize(1366, 768);
            QTest::addRow("%s_1024", kind) << (kind[0] == 'e') << QSize(1024, 700);
        }
    }

    void pictures()
    {
        QFETCH(bool, expense);
        QFETCH(QSize, size);
        AccLocaleController::instance()->setLocale(AccLocale::ar);
        AccPageBench bench({.demo = true}, size);
        if (!expense) {
            // Enough receipts for a second page.
            AccStandinCollection &receipts = bench.standin().collection("receipts");
            const AccJson first = receipts.rows().at(2);
            for (int i = 0; i < 40; ++i) {
                AccJson copy = first;
                copy.erase("id");
                copy["receipt_no"] = "RCV-1" + std::to_string(100 + i);
                receipts.insert(copy);
            }
        }
        AccVoucherSaved saved;
        const AccJson stored = accDemoVoucher(bench.standin(), expense, 1);
        saved.record.emplace(*asMap(stored));
        const AccVoucherListPage::DialogOpener dialog = [saved](QWidget *, AccVoucherFormState::Options) {
            return savedAs(saved);
        };
        const AccRepositories repositories = AccRepositories::load(bench.api());
        AccVoucherListPage *page =
            bench.host(new AccVoucherListPage(expense ? AccVoucherKind::expense : AccVoucherKind::receipt, repositories,
                                              QStringLiteral("مطعم الديوان"), nullptr, dialog));
        QVERIFY(bench.settle());
        page->list()->setSelectedId(QStringLiteral("1"));
        QVERIFY(page->list()->pagination()->isVisible());
        const QString kind = expense ? QStringLiteral("expenses") : QStringLiteral("receipts");
        const QString tag = QString::number(size.width());
        shoot(bench.window(), QStringLiteral("%1_%2").arg(kind, tag));

        // The offer, over the list reloaded after the save: the alert is a
        // window of its own over the page, its picture holds both. An open
        // alert keeps the language it was asked in: one picture a language.
        for (const AccLocale language : {AccLocale(AccLocale::ar), AccLocale(AccLocale::en)}) {
            AccLocaleController::instance()->setLocale(language);
            page->addVoucher();
            QPointer<AccQuestionDialog> offer;
            QVERIFY(accWaitUntil([&] {
                for (AccQuestionDialog *shown : bench.window()->findChildren<AccQuestionDialog *>())
                    offer = shown->isVisible() ? shown : offer.data();
                return offer && offer->isVisible() && !page->list()->isLoading();
            }));
            QVERIFY(QTest::qWaitForWindowExposed(offer));
            QVERIFY(accLookSettled(offer));
            checkButtons(offer);
            // The card: the print glyph in its circle, Later outlined and
            // Preview filled with its icon, both of one width.
            QVERIFY(offer->glyphLabel() && offer->glyphLabel()->isVisible());
            QCOMPARE(offer->buttons().size(), 2);
            QCOMPARE(accButtonKind(offer->buttons().at(0)), AccButtonKind::outlined);
            QCOMPARE(accButtonKind(offer->buttons().at(1)), AccButtonKind::filled);
            QVERIFY(offer->buttons().at(0)->icon().isNull());
            QVERIFY(!offer->buttons().at(1)->icon().isNull());
            QCOMPARE(offer->buttons().at(0)->width(), offer->buttons().at(1)->width());
            QVERIFY(offer->glyphLabel()->y() < offer->titleLabel()->y());
            QVERIFY(offer->grab().toImage().save(
                accTestOutputFolder()
                + QStringLiteral("/voucher_list_%1_offer_%2_%3.png").arg(kind, tag, language.code())));
            offer->reject();
            // Until the dialog's run has ended (the alert closes first).
            QVERIFY(accWaitUntil([&] {
                return page->list()->runner()->canStart(QStringLiteral("add"), QStringLiteral("form"));
            }));
            QVERIFY(bench.settle());
        }
    }

private:
    // Every button shown with a text lies inside `window`.
    static void checkButtons(QWidget *window)
    {
        const QRect shown = window->rect();
        for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
            if (!button->isVisible() || button->text().isEmpty())
                continue;
            const QRect at(button->mapTo(window, QPoint(0, 0)), button->size());
            QVERIFY2(shown.contains(at), qPrintable(button->text()));
        }
    }

    // A picture of the page's window in Arabic, then in English (switched in place).
    static void shoot(QWidget *window, const QString &name)
    {
        for (const AccLocale language : {AccLocale(AccLocale::ar), AccLocale(AccLocale::en)}) {
            AccLocaleController::instance()->setLocale(language);
            QVERIFY(accLookSettled(window));
            checkButtons(window);
            const QImage image = window->grab().toImage();
            QVERIFY(image.save(accTestOutputFolder()
                               + QStringLiteral("/voucher_list_%1_%2.png").arg(name, language.code())));
        }
        AccLocaleController::instance()->setLocale(AccLocale::ar);
    }
};

QTEST_MAIN(TstAccVoucherListPageLook)
#include "tst_acc_voucher_list_page_look.moc"
