#include "core/acc_json_coercion.h"
#include "data/repositories/acc_repositories.h"
#include "l10n/acc_locale_controller.h"
#include "models/acc_json_record.h"
#include "screens/acc_page_factory.h"
#include "screens/modules/cash/acc_type_category_field.h"
#include "screens/modules/cash/acc_type_form_dialog.h"
#include "screens/modules/cash/acc_types_page.h"
#include "support/acc_page_bench.h"
#include "support/acc_pixels.h"
#include "support/acc_typing.h"
#include "theme/acc_snack_bar.h"
#include "theme/acc_theme.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_empty_state.h"
#include "widgets/acc_excel_button.h"
#include "widgets/acc_list_page.h"
#include "widgets/acc_lookup_field.h"
#include "widgets/acc_page_layout.h"
#include "widgets/acc_sheet_actions.h"
#include "widgets/acc_table_picker_dialog.h"

#include <QLineEdit>
#include <QTabBar>
#include <QtTest>

#include <memory>

// The expense and receipt types pages against the demo service: one load of
// both lists, the counts and filters of each tab, the delete gate, and their
// pictures.
class TstAccTypesPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { buildAccTheme().apply(qApp); }
    void init();
    void cleanup();

    void theShellBuildsBothPages();
    void oneLoadAsksForBothLists_data();
    void oneLoadAsksForBothLists();
    void failedLoads_data();
    void failedLoads();
    void filtersNarrowTheTables();
    void blockedRowsSayWhy();
    void addOpensTheFormOfTheTab();
    void pictures_data();
    void pictures();

private:
    AccTypesPage *openPage(bool receipt);
    QStringList shownCodes(bool types) const;
    QStringList targets() const;
    void enter(QLineEdit *field, const QString &text);

    std::unique_ptr<AccPageBench> m_bench;
    AccTypesPage *m_page = nullptr;
};

void TstAccTypesPage::init()
{
    AccLocaleController::instance()->setLocale(AccLocale::en);
    m_bench = std::make_unique<AccPageBench>();
}

void TstAccTypesPage::cleanup()
{
    m_bench->standin().releaseHeld();
    QVERIFY(m_bench->settle());
    m_page = nullptr;
    m_bench.reset();
}

AccTypesPage *TstAccTypesPage::openPage(bool receipt)
{
    m_bench->standin().clearRequests();
    m_page = m_bench->host(new AccTypesPage(receipt ? AccTypesSide::receipt() : AccTypesSide::expense(),
                                            AccRepositories::load(m_bench->api())));
    if (!accWaitUntil([this] { return !m_page->list(false)->isLoading() && !m_page->list(true)->isLoading(); }))
        return nullptr;
    return m_page;
}

QStringList TstAccTypesPage::shownCodes(bool types) const
{
    QStringList codes;
    AccDataTable *table = m_page->list(types)->table();
    for (int row = 0; row < table->rowCount(); ++row)
        codes << asString(table->rowData<AccJsonRecord>(row)->json(), "code").value_or(QString());
    return codes;
}

QStringList TstAccTypesPage::targets() const
{
    QStringList list;
    for (const AccRecordedRequest &request : m_bench->standin().requests())
        list << QString::fromLatin1(request.verb + ' ' + request.target);
    return list;
}

void TstAccTypesPage::enter(QLineEdit *field, const QString &text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    accTypeText(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

void TstAccTypesPage::theShellBuildsBothPages()
{
    QWidget host;
    const AccRepositories repositories = AccRepositories::load(m_bench->api());
    for (const char *key : {"expense_types", "receipt_types"}) {
        auto *page = qobject_cast<AccTypesPage *>(
            AccPageFactory::build({.key = QString::fromLatin1(key), .repositories = repositories}, &host));
        QVERIFY(page);
        QCOMPARE(page->side().kind() == AccTypesSide::Kind::receipt, QByteArray(key) == "receipt_types");
    }
    QVERIFY(m_bench->settle());
}

void TstAccTypesPage::oneLoadAsksForBothLists_data()
{
    QTest::addColumn<bool>("receipt");
    QTest::addColumn<QString>("area");
    QTest::newRow("expense") << false << QStringLiteral("expense");
    QTest::newRow("receipt") << true << QStringLiteral("receipt");
}

void TstAccTypesPage::oneLoadAsksForBothLists()
{
    QFETCH(bool, receipt);
    QFETCH(QString, area);
    QVERIFY(openPage(receipt));
    QCOMPARE(targets(), (QStringList{"GET /api/v1/accounting/" + area + "-categories",
                                     "GET /api/v1/accounting/" + area + "-types?active_only=0"}));
    QCOMPARE(m_page->list(false)->shownIds().size(), 3);
    QCOMPARE(m_page->list(true)->shownIds().size(), 10);
    QCOMPARE(m_page->tabs()->tabText(1), receipt ? QStringLiteral("Receipt types") : QStringLiteral("Expense types"));
    // Switching tabs asks nothing.
    m_page->tabs()->setCurrentIndex(1);
    QCOMPARE(m_bench->standin().count(), 2);
    // A reload asks for both again, one after the other.
    m_bench->standin().clearRequests();
    accRunTask(m_page->reloadBoth());
    QVERIFY(accWaitUntil([this] { return !m_page->list(true)->isLoading(); }));
    QCOMPARE(m_bench->standin().count(), 2);
}

void TstAccTypesPage::failedLoads_data()
{
    QTest::addColumn<int>("categoriesStatus"); // 0: no answer
    QTest::addColumn<int>("typesStatus");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("requests");
    QTest::newRow("categories refused") << 500 << 200 << QStringLiteral("categories down") << 2;
    QTest::newRow("both refused") << 500 << 500 << QStringLiteral("categories down") << 2;
    QTest::newRow("types refused") << 200 << 500 << QStringLiteral("types down") << 2;
}

void TstAccTypesPage::failedLoads()
{
    QFETCH(int, categoriesStatus);
    QFETCH(int, typesStatus);
    QFETCH(QString, error);
    QFETCH(int, requests);
    AccStandin &standin = m_bench->standin();
    if (categoriesStatus != 200)
        standin.script("GET", "/api/v1/accounting/expense-categories",
                       AccStandinReply::message(categoriesStatus, QStringLiteral("categories down")));
    if (typesStatus != 200)
        standin.script("GET", "/api/v1/accounting/expense-types?active_only=0",
                       AccStandinReply::message(typesStatus, QStringLiteral("types down")));
    QVERIFY(openPage(false));
    QCOMPARE(standin.count(), requests);
    for (const bool types : {false, true})
        QCOMPARE(m_page->list(types)->errorText().value_or(QString()), error);
}

void TstAccTypesPage::filtersNarrowTheTables()
{
    QVERIFY(openPage(false));
    // The categories search: a code in other case and Enter; one letter less shows all.
    QLineEdit *search = m_page->categorySearch()->lineEdit();
    enter(search, QStringLiteral("maint"));
    QCOMPARE(shownCodes(false), QStringList{QStringLiteral("MAINT")});
    search->end(false);
    QTest::keyClick(search, Qt::Key_Backspace);
    QCOMPARE(search->text(), QString());
    QCOMPARE(shownCodes(false).size(), 3);

    // The types tab: a category, then a type of another category leaves nothing.
    m_page->tabs()->setCurrentIndex(1);
    enter(m_page->typeCategoryFilter()->lookup()->lineEdit(), QStringLiteral("staff"));
    QCOMPARE(shownCodes(true), (QStringList{"EX-04", "EX-07"}));
    enter(m_page->typeSearch()->lineEdit(), QStringLiteral("ex-01"));
    QCOMPARE(shownCodes(true), QStringList());
    QVERIFY(!m_page->sheets(true)->exportButton()->isEnabled());
    // The choices survive a reload.
    accRunTask(m_page->reloadBoth());
    QVERIFY(accWaitUntil([this] { return !m_page->list(true)->isLoading(); }));
    QCOMPARE(shownCodes(true), QStringList());
    QCOMPARE(shownCodes(false).size(), 3);

    // Text found in two categories opens the picker with it.
    enter(search, QStringLiteral("costs"));
    AccTablePickerView *picker = nullptr;
    QVERIFY(accWaitUntil([&] { return (picker = m_bench->window()->findChild<AccTablePickerView *>()) != nullptr; }));
    QCOMPARE(picker->query(), QStringLiteral("costs"));
    QTest::keyClick(picker->searchField(), Qt::Key_Escape);
}

// A bin whose row may not go says why and sends nothing; a row without the
// gate may go.
void TstAccTypesPage::blockedRowsSayWhy()
{
    QVERIFY(openPage(false));
    m_bench->standin().clearRequests();
    const auto rowOf = [this](qint64 id) {
        for (const QString &shown : m_page->list(true)->shownIds()) {
            if (shown == QString::number(id))
                return *m_page->list(true)->rowAt<AccJsonRecord>(int(m_page->list(true)->shownIds().indexOf(shown)));
        }
        return AccJsonRecord(AccJson::object());
    };
    accRunTask(m_page->list(true)->deleteRow(rowOf(7).json()));
    const AccSnackBar *bar = AccSnackBar::current(m_page->list(true));
    QVERIFY(bar);
    QCOMPARE(bar->text(), QStringLiteral("مستخدم في سندات صرف"));
    accRunTask(m_page->list(true)->deleteRow(rowOf(8).json()));
    QCOMPARE(AccSnackBar::current(m_page->list(true))->text(), QStringLiteral("Cannot delete type"));
    QCOMPARE(m_bench->standin().count(), 0);
}

void TstAccTypesPage::addOpensTheFormOfTheTab()
{
    QVERIFY(openPage(true));
    for (const bool types : {false, true}) {
        m_page->tabs()->setCurrentIndex(types ? 1 : 0);
        auto form = types ? m_page->forms()->openTypeForm() : m_page->forms()->openCategoryForm();
        AccTypeFormDialog *dialog = nullptr;
        QVERIFY(accWaitUntil([&] { return (dialog = m_bench->window()->findChild<AccTypeFormDialog *>()) != nullptr; }));
        QCOMPARE(dialog->kind(), types ? AccTypeFormDialog::Kind::type : AccTypeFormDialog::Kind::category);
        QCOMPARE(dialog->title(), types ? QStringLiteral("New type") : QStringLiteral("New category"));
        dialog->reject();
        accRunTask(std::move(form));
        QVERIFY(accWaitUntil([this] { return !m_bench->window()->findChild<AccTypeFormDialog *>(); }));
    }
}

void TstAccTypesPage::pictures_data()
{
    QTest::addColumn<int>("locale");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QSize>("window");
    for (const AccLocale language : {AccLocale::ar, AccLocale::en}) {
        const QByteArray code = language.code().toLatin1();
        for (const int tab : {0, 1}) {
            QTest::addRow("%s_tab%d_wide", code.constData(), tab) << int(language) << tab << QSize(1366, 768);
            QTest::addRow("%s_tab%d_narrow", code.constData(), tab) << int(language) << tab << QSize(1024, 700);
        }
    }
}

void TstAccTypesPage::pictures()
{
    ACC_PICTURES_ONLY();
    QFETCH(int, locale);
    QFETCH(int, tab);
    QFETCH(QSize, window);
    AccLocaleController::instance()->setLocale(AccLocale(static_cast<AccLocale::Value>(locale)));
    m_bench->window()->resize(window);
    QVERIFY(openPage(false));
    m_page->tabs()->setCurrentIndex(tab);
    QCoreApplication::processEvents();
    const QImage image = m_bench->window()->grab().toImage();
    const QString name = QStringLiteral("types_page_%1.png").arg(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(accSavePicture(image, name));
}

QTEST_MAIN(TstAccTypesPage)
#include "tst_acc_types_page.moc"
