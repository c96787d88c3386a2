/*
 * Builds voucher forms in fixed situations, checks them and saves each as a PNG in the test output
 * folder. Every data row opens a new window of the row's size, and the row's tag becomes part of
 * the picture's name. pictures() photographs each form in Arabic and then, without rebuilding it,
 * in English. dateError() makes a save fail and photographs the message. Both tests fill the form
 * through its state instead of typing, and wait for the look to settle before grabbing.
 */
#include "screens/modules/cash/acc_voucher_form_dialog.h"
#include "screens/modules/cash/acc_voucher_form_page.h"
#include "screens/modules/cash/acc_voucher_form_panel.h"

#include "core/acc_json_coercion.h"
#include "data/repositories/acc_repositories.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale.h"
#include "l10n/acc_locale_controller.h"
#include "support/acc_form_test_bench.h"
#include "support/acc_pixels.h"
#include "support/acc_service_bench.h"
#include "support/acc_settle.h"
#include "support/acc_standin_demo.h"
#include "support/acc_test_runner.h"
#include "widgets/acc_snack_bar.h"

#include <QAbstractButton>
#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QtTest>

#include <memory>
#include <optional>

using Text = AccVoucherFormState::Text;

// Pictures of the voucher forms at the two window sizes a user runs: a new
// expense with a foreign amount, a stored receipt being edited and the
// read-only page of a stored expense, built in Arabic and switched to
// English in place. Every button shown lies inside the window. And a new
// expense refused for a date that is no date, in the languages whose
// texts are written for the screen after Arabic and English.
class TestAccVoucherFormLook : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { accStartFormBench(m_bench, m_repositories); }
    // A fixed date and time, so that a new voucher is dated alike in every run and the pictures
    // can be compared.
    void init() { accBeginFormTest(*m_bench, QDateTime(QDate(2026, 3, 5), QTime(9, 30))); }
    void cleanup()
    {
        // Dialogs are children of the window, so they are closed before the window is destroyed.
        QVERIFY(accCloseFormDialogs(m_window.get()));
        m_window.reset();
        accEndFormTest();
    }
    void cleanupTestCase() { accStopFormBench(m_bench, m_repositories); }

    // Three kinds at two sizes make six rows. The tags must stay unique, since they name the
    // files.
    void pictures_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QSize>("size");
        for (const char *kind : {"expense_new", "receipt_edit", "expense_page"}) {
            QTest::addRow("%s_1366", kind) << QString::fromLatin1(kind) << QSize(1366, 768);
            QTest::addRow("%s_1024", kind) << QString::fromLatin1(kind) << QSize(1024, 700);
        }
    }

    void pictures()
    {
        QFETCH(QString, kind);
        QFETCH(QSize, size);
        // Set before anything is built, so the form starts out in Arabic and reaches English only
        // by the switch in the loop below.
        AccLocaleController::instance()->setLocale(AccLocale::ar);
        m_window = std::make_unique<QWidget>();
        m_window->resize(size);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        const bool page = kind == u"expense_page";
        // True for "expense_page" as well, but the page branch is taken first. Among the dialogs
        // it separates "expense_new" from "receipt_edit".
        const bool expense = kind.startsWith(u"expense");
        if (page) {
            const AccJson stored = accDemoVoucher(m_bench->standin(), true, 2);
            auto *host = new AccExpenseFormPage(*m_repositories, QStringLiteral("مطعم الديوان"), {}, *asMap(stored),
                                                m_window.get());
            host->resize(size);
            host->show();
            QVERIFY(accWaitUntil([host] { return !host->loading(); }));
        } else {
            AccVoucherFormState::Options options;
            options.kind = expense ? AccVoucherKind::expense : AccVoucherKind::receipt;
            options.restaurantName = QStringLiteral("مطعم الديوان");
            options.setup = accRunTask(AccVoucherSetup::load(*m_repositories, options.kind));
            if (!expense)
                options.initialRecord = accDemoVoucher(m_bench->standin(), false, 1);
            // The returned task is not kept: the dialog stays open until cleanup() closes it, and
            // its result is of no interest here.
            accOpenVoucherFormDialog(m_window.get(), *m_repositories, std::move(options));
            auto *dialog = m_window->findChild<AccVoucherFormDialog *>();
            QVERIFY(dialog && QTest::qWaitForWindowExposed(dialog));
            if (expense) {
                AccVoucherFormState *state = dialog->state();
                // The state takes pointers to list entries, so they come from its own setup. The
                // local options have been moved from and must not be used for this.
                state->setCurrency(&state->setup().currencies.at(1));
                state->setText(Text::amount, QStringLiteral("250.5"));
                state->setType(&state->setup().types.at(2));
                state->setText(Text::description, QStringLiteral("إيجار شهر آذار"));
            }
        }
        // A dialog is a window of its own over the page: its picture holds both.
        QWidget *shot = page ? m_window.get() : static_cast<QWidget *>(m_window->findChild<AccVoucherFormDialog *>());
        QVERIFY(shot);
        for (const AccLocale language : {AccLocale(AccLocale::ar), AccLocale(AccLocale::en)}) {
            AccLocaleController::instance()->setLocale(language);
            // A new language changes texts and with them the layout, so positions and pixels are
            // read only after that has come to rest.
            QVERIFY(accLookSettled(shot));
            const QRect shown = shot->rect();
            for (QAbstractButton *button : shot->findChildren<QAbstractButton *>()) {
                // Hidden buttons have no place to check, and those without text, such as icon
                // buttons, are passed over.
                if (!button->isVisible() || button->text().isEmpty())
                    continue;
                // The whole rectangle must fit, not just its corner. On a page 1024 wide, a button
                // 40 wide at x = 1000 would reach 1039, beyond the last column 1023, and fail.
                const QRect at(button->mapTo(shot, QPoint(0, 0)), button->size());
                QVERIFY2(shown.contains(at), qPrintable(button->text()));
            }
            const QImage image = shot->grab().toImage();
            // The tag and the language code both go into the name, so the two pictures of a row do
            // not overwrite each other. The row expense_new_1366 gives
            // voucher_form_expense_new_1366_ followed by the code.
            QVERIFY(image.save(accTestOutputFolder()
                               + QStringLiteral("/voucher_form_%1_%2.png")
                                     .arg(QString::fromLatin1(QTest::currentDataTag()), language.code())));
        }
    }

    // Three languages at two sizes, again six rows, with the language already part of the tag.
    void dateError_data()
    {
        QTest::addColumn<AccLocale>("language");
        QTest::addColumn<QSize>("size");
        for (const AccLocale language : {AccLocale(AccLocale::ku), AccLocale(AccLocale::fa), AccLocale(AccLocale::tr)}) {
            QTest::addRow("%s_1366", qPrintable(language.code())) << language << QSize(1366, 768);
            QTest::addRow("%s_1024", qPrintable(language.code())) << language << QSize(1024, 700);
        }
    }

    void dateError()
    {
        QFETCH(AccLocale, language);
        QFETCH(QSize, size);
        // Here the dialog is built in the row's language from the start, with no switch
        // afterwards.
        AccLocaleController::instance()->setLocale(language);
        m_window = std::make_unique<QWidget>();
        m_window->resize(size);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        AccVoucherFormState::Options options;
        options.kind = AccVoucherKind::expense;
        options.restaurantName = QStringLiteral("مطعم الديوان");
        options.setup = accRunTask(AccVoucherSetup::load(*m_repositories, options.kind));
        accOpenVoucherFormDialog(m_window.get(), *m_repositories, std::move(options));
        auto *dialog = m_window->findChild<AccVoucherFormDialog *>();
        QVERIFY(dialog && QTest::qWaitForWindowExposed(dialog));
        AccVoucherFormState *state = dialog->state();
        // Well formed but impossible: February 2026 has 28 days. A check of the pattern alone
        // would let it through.
        state->setText(Text::date, QStringLiteral("2026-02-30"));
        // Currency, amount and type are filled in so that the date is what the save stumbles over,
        // and not a missing field.
        state->setCurrency(&state->setup().currencies.at(0));
        state->setText(Text::amount, QStringLiteral("75000"));
        state->setType(&state->setup().types.at(2));
        // Runs save() to its end. The refusal comes as a snack bar over the dialog, which stays
        // open to be photographed.
        accRunTask(dialog->save());
        AccSnackBar *told = nullptr;
        QVERIFY(accWaitUntil([&] { return (told = AccSnackBar::current(dialog)) != nullptr; }));
        // accT() gives the text in the language set above, so the message must have followed the
        // row's language.
        QCOMPARE(told->text(), accT(QStringLiteral("common.dateInvalid")));
        QVERIFY(accLookSettled(dialog));
        QVERIFY(dialog->grab().toImage().save(accTestOutputFolder()
                                              + QStringLiteral("/voucher_form_date_error_%1.png")
                                                    .arg(QString::fromLatin1(QTest::currentDataTag()))));
    }

private:
    std::unique_ptr<AccServiceBench> m_bench;
    std::optional<AccRepositories> m_repositories;
    std::unique_ptr<QWidget> m_window;
};

// Makes this a test program of its own with its own main(), and the moc include below supplies the
// meta-object code for the class declared in this source file.
QTEST_MAIN(TestAccVoucherFormLook)
#include "tst_acc_voucher_form_look.moc"
