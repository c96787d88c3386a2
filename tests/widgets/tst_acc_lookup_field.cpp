#include "core/acc_json_coercion.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "support/acc_pixels.h"
#include "support/acc_test_runner.h"
#include "support/acc_typing.h"
#include "theme/acc_theme.h"
#include "widgets/acc_form_kit.h"
#include "widgets/acc_labeled_field.h"
#include "widgets/acc_lookup_field.h"
#include "widgets/acc_lookup_resolvers.h"
#include "widgets/acc_program_look.h"

#include <QCoroSignal>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

// The lookup field: what typing reports, what Enter and the table button
// do, the picker's answer, the owner's value and the caller's line edit.
class TestAccLookupField : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void typingOverAChoiceReportsNoneOnce();
    void typingOverAChoiceKeepsWhatWasTyped_data();
    void typingOverAChoiceKeepsWhatWasTyped();
    void enterAndTableButton_data();
    void enterAndTableButton();
    void ownerValueRewritesTheText();
    void longChoiceShowsItsStart();
    void aCutChoiceShowsAnEllipsisAtItsCutEnd_data();
    void aCutChoiceShowsAnEllipsisAtItsCutEnd();
    void choiceFollowsALanguageChange();
    void pickerAnswerAfterTheFieldIsGoneIsDropped();
    void callersLineEditStaysTheCallers();
    void aLongHintReadsWholeUnderTheField_data();
    void aLongHintReadsWholeUnderTheField();
    void formRow_data();
    void formRow();
};

namespace {

// Lets a picker's answer wait until the test releases it.
class Gate : public QObject
{
    Q_OBJECT

Q_SIGNALS:
    void released();
};

QList<AccJsonObject> items()
{
    QList<AccJsonObject> rows;
    const AccJson parsed = AccJson::parse(R"([
        {"id": 1, "sku": "A10", "name": "Apple juice"},
        {"id": 2, "sku": "A1", "name": "Apple"},
        {"id": 3, "sku": "B7", "name": "Cola can", "barcode": "6281100000017"}
    ])");
    for (const AccJson &row : parsed)
        rows.append(row.get_ref<const AccJsonObject &>());
    return rows;
}

AccJsonObject itemWithSku(const QString &sku)
{
    for (const AccJsonObject &row : items()) {
        if (accItemSkuDisplay(row) == sku)
            return row;
    }
    return {};
}

QCoro::Task<std::optional<AccJsonObject>> answer(std::optional<AccJsonObject> row)
{
    co_return row;
}

QCoro::Task<std::optional<AccJsonObject>> answerWhenReleased(Gate *gate, std::optional<AccJsonObject> row)
{
    co_await qCoro(gate, &Gate::released);
    co_return row;
}

// What the field told its owner, as skus ("none" for none).
struct Reports
{
    QStringList told;
    QStringList pickerQueries;
};

QString reportOf(const std::optional<AccJsonObject> &row)
{
    return row ? accItemSkuDisplay(*row) : QStringLiteral("none");
}

} // namespace

class LookupFixture
{
public:
    // An item field over items(); `passBack`: the owner passes every report
    // back as the new value. The picker answers `pickerRow` at once.
    LookupFixture(QWidget *parent, std::optional<AccJsonObject> value, bool passBack,
                  std::optional<AccJsonObject> pickerRow = std::nullopt, QLineEdit *controller = nullptr)
        : reports(std::make_shared<Reports>())
    {
        auto shared = reports;
        field = new AccLookupField(
            std::move(value), items(),
            [this, shared, passBack](const std::optional<AccJsonObject> &row) {
                shared->told << reportOf(row);
                if (passBack)
                    field->setValue(row);
            },
            accItemSkuDisplay, accResolveItemBySkuOrName,
            [shared, pickerRow](QString query) {
                shared->pickerQueries << query;
                return answer(pickerRow);
            },
            QStringLiteral("Type code then Enter"), controller, parent);
        parent->layout()->addWidget(field);
        field->show();
    }

    QLineEdit *edit() const { return field->lineEdit(); }

    QPointer<AccLookupField> field;
    std::shared_ptr<Reports> reports;
};

namespace {
std::unique_ptr<QWidget> g_window;

// Another field of the form, to move the focus to.
QLineEdit *fieldBeside()
{
    auto *other = new QLineEdit(g_window.get());
    g_window->layout()->addWidget(other);
    other->show();
    return other;
}
} // namespace

void TestAccLookupField::initTestCase()
{
    accApplyProgramLook(qApp);
    AccLocaleController::instance()->setLocale(AccLocale::en);
}

void TestAccLookupField::init()
{
    g_window = std::make_unique<QWidget>();
    new QVBoxLayout(g_window.get());
    g_window->resize(480, 200);
    g_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(g_window.get()));
}

void TestAccLookupField::cleanup()
{
    g_window.reset();
    AccLocaleController::instance()->setLocale(AccLocale::en);
}

void TestAccLookupField::typingOverAChoiceReportsNoneOnce()
{
    // An owner that keeps its value: the field shows the choice and the text
    // typed over it.
    LookupFixture lookup(g_window.get(), itemWithSku(QStringLiteral("A1")), false);
    QCOMPARE(lookup.edit()->text(), QStringLiteral("A1"));
    lookup.edit()->end(false);
    QTest::keyClick(lookup.edit(), Qt::Key_X);
    QCOMPARE(lookup.edit()->text(), QStringLiteral("A1x"));
    QCOMPARE(lookup.reports->told, QStringList{QStringLiteral("none")});
    // Back to the display text: the row is not reported again.
    QTest::keyClick(lookup.edit(), Qt::Key_Backspace);
    QCOMPARE(lookup.edit()->text(), QStringLiteral("A1"));
    // Blanks around it still show the choice.
    QTest::keyClick(lookup.edit(), Qt::Key_Space);
    QCOMPARE(lookup.reports->told, QStringList{QStringLiteral("none")});
    // Text the program writes reports nothing.
    lookup.edit()->setText(QStringLiteral("zzz"));
    QCOMPARE(lookup.reports->told, QStringList{QStringLiteral("none")});
    QVERIFY(lookup.reports->pickerQueries.isEmpty());
}

// An owner that passes every report back (as the pages do): the none of the
// first keystroke over a choice leaves what was typed, and Enter searches
// from it: a code typed whole is chosen, anything else opens the picker with
// the typed text.
void TestAccLookupField::typingOverAChoiceKeepsWhatWasTyped_data()
{
    QTest::addColumn<bool>("selectAll");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");       // the field's text after typing
    QTest::addColumn<QStringList>("told");   // what Enter then tells the owner
    QTest::addColumn<QStringList>("queries"); // and what it asks the picker

    QTest::newRow("keys after the choice") << false << "xy" << "A1xy" << QStringList{"none"}
                                           << QStringList{"A1xy"};
    QTest::newRow("all selected, a code typed") << true << "B7" << "B7" << QStringList{"none", "B7"}
                                                << QStringList{};
    QTest::newRow("all selected, a code with a dash") << true << "S-003" << "S-003" << QStringList{"none"}
                                                      << QStringList{"S-003"};
    QTest::newRow("all selected, Arabic") << true << "تفاح" << "تفاح" << QStringList{"none"}
                                          << QStringList{"تفاح"};
}

void TestAccLookupField::typingOverAChoiceKeepsWhatWasTyped()
{
    QFETCH(bool, selectAll);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(QStringList, told);
    QFETCH(QStringList, queries);

    LookupFixture lookup(g_window.get(), itemWithSku(QStringLiteral("A1")), true);
    lookup.edit()->setFocus();
    if (selectAll)
        lookup.edit()->selectAll();
    else
        lookup.edit()->end(false);
    accTypeText(lookup.edit(), typed);
    QCOMPARE(lookup.edit()->text(), text);
    QCOMPARE(lookup.field->value(), std::nullopt);
    QCOMPARE(lookup.reports->told, QStringList{QStringLiteral("none")});

    QTest::keyClick(lookup.edit(), Qt::Key_Return);
    QCOMPARE(lookup.reports->told, told);
    QCOMPARE(lookup.reports->pickerQueries, queries);
}

void TestAccLookupField::enterAndTableButton_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("button");
    QTest::addColumn<QString>("pickerAnswer"); // the sku the picker gives; empty: closed
    QTest::addColumn<QStringList>("pickerQueries");
    QTest::addColumn<QStringList>("told");
    QTest::addColumn<QString>("shown");

    const QStringList none;
    QTest::newRow("Enter on an empty field") << "" << false << "B7" << QStringList{""} << QStringList{"B7"} << "B7";
    QTest::newRow("Enter on blanks") << "   " << false << "" << QStringList{""} << none << "   ";
    QTest::newRow("Enter on a sku") << " a1 " << false << "B7" << none << QStringList{"A1"} << "A1";
    QTest::newRow("Enter on a barcode") << "6281100000017" << false << "" << none << QStringList{"B7"} << "B7";
    QTest::newRow("Enter on two names") << "appl" << false << "A10" << QStringList{"appl"} << QStringList{"A10"}
                                        << "A10";
    QTest::newRow("Enter, picker closed") << "zz " << false << "" << QStringList{"zz"} << none << "zz ";
    QTest::newRow("button on a sku") << " a1 " << true << "" << QStringList{"a1"} << none << " a1 ";
    QTest::newRow("button on an empty field") << "" << true << "A1" << QStringList{""} << QStringList{"A1"} << "A1";
}

void TestAccLookupField::enterAndTableButton()
{
    QFETCH(QString, typed);
    QFETCH(bool, button);
    QFETCH(QString, pickerAnswer);
    QFETCH(QStringList, pickerQueries);
    QFETCH(QStringList, told);
    QFETCH(QString, shown);
    std::optional<AccJsonObject> pickerRow;
    if (!pickerAnswer.isEmpty())
        pickerRow.emplace(itemWithSku(pickerAnswer));
    LookupFixture lookup(g_window.get(), std::nullopt, true, pickerRow);
    QTest::keyClicks(lookup.edit(), typed);
    if (button)
        QTest::mouseClick(lookup.field->tableButton(), Qt::LeftButton);
    else
        QTest::keyClick(lookup.edit(), Qt::Key_Return);
    QVERIFY(accWaitUntil([&] { return !lookup.field->isPicking(); }));
    QCOMPARE(lookup.reports->pickerQueries, pickerQueries);
    QCOMPARE(lookup.reports->told, told);
    QCOMPARE(lookup.edit()->text(), shown);
}

void TestAccLookupField::ownerValueRewritesTheText()
{
    LookupFixture lookup(g_window.get(), std::nullopt, false);
    QCOMPARE(lookup.edit()->text(), QString());
    lookup.field->setValue(itemWithSku(QStringLiteral("B7")));
    QCOMPARE(lookup.edit()->text(), QStringLiteral("B7"));
    // The same value again leaves what the user typed.
    lookup.edit()->setText(QStringLiteral("B7 and more"));
    lookup.field->setValue(itemWithSku(QStringLiteral("B7")));
    QCOMPARE(lookup.edit()->text(), QStringLiteral("B7 and more"));
    lookup.field->setValue(std::nullopt);
    QCOMPARE(lookup.edit()->text(), QString());
    QVERIFY(lookup.reports->told.isEmpty());
}

// A choice longer than the field shows its beginning, except while the
// user types in the field; leaving the field brings the beginning back.
void TestAccLookupField::longChoiceShowsItsStart()
{
    const auto itemCoded = [](const QString &sku) {
        const AccJson parsed = AccJson::parse(QStringLiteral(R"({"id": 9, "sku": "%1"})").arg(sku).toStdString());
        return parsed.get_ref<const AccJsonObject &>();
    };
    const QString longSku = QStringLiteral("LONG-") + QString(60, QLatin1Char('9'));
    QLineEdit *other = fieldBeside();
    LookupFixture lookup(g_window.get(), std::nullopt, false);
    g_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(g_window.get()));

    lookup.field->setValue(itemCoded(longSku));
    QCOMPARE(lookup.edit()->text(), longSku);
    QCOMPARE(lookup.edit()->cursorPosition(), 0);

    // Typing in the field: a new choice leaves the cursor after the text.
    lookup.edit()->setFocus(Qt::TabFocusReason);
    QVERIFY(lookup.edit()->hasFocus());
    lookup.field->setValue(itemCoded(longSku + QStringLiteral("0")));
    QCOMPARE(lookup.edit()->cursorPosition(), longSku.size() + 1);
    other->setFocus(Qt::TabFocusReason);
    QCOMPARE(lookup.edit()->cursorPosition(), 0);

    // Text the user typed keeps its cursor when the focus leaves.
    lookup.edit()->setFocus(Qt::TabFocusReason);
    lookup.edit()->end(false);
    QTest::keyClick(lookup.edit(), Qt::Key_X);
    other->setFocus(Qt::TabFocusReason);
    QCOMPARE(lookup.edit()->cursorPosition(), lookup.edit()->text().size());
}

// A chosen name too long for the field shows "…" where the field cuts it
// (opposite its beginning: on the right of a Latin name, on the left of an
// Arabic one, whatever the layout), while the field is not being typed in;
// a name that fits shows none.
void TestAccLookupField::aCutChoiceShowsAnEllipsisAtItsCutEnd_data()
{
    QTest::addColumn<bool>("rightToLeft");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("side"); // -1 left, 1 right, 0 none
    const QString latin = QStringLiteral("LONG-") + QString(60, QLatin1Char('9'));
    const QString arabic = QStringLiteral("مخزن ").repeated(40);
    QTest::newRow("Latin, left to right") << false << latin << 1;
    QTest::newRow("Arabic, left to right") << false << arabic << -1;
    QTest::newRow("Arabic, right to left") << true << arabic << -1;
    QTest::newRow("Latin, right to left") << true << latin << 1;
    QTest::newRow("a name that fits") << false << QStringLiteral("MAIN") << 0;
}

void TestAccLookupField::aCutChoiceShowsAnEllipsisAtItsCutEnd()
{
    QFETCH(bool, rightToLeft);
    QFETCH(QString, name);
    QFETCH(int, side);
    g_window->setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    QLineEdit *other = fieldBeside();
    LookupFixture lookup(g_window.get(), std::nullopt, false);
    g_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(g_window.get()));
    AccJson row = AccJson::parse(R"({"id": 9})");
    row["sku"] = name.toStdString();
    lookup.field->setValue(row.get_ref<const AccJsonObject &>());
    QCoreApplication::processEvents();
    QWidget *mark = lookup.field->cutMark();
    QVERIFY(mark);
    QCOMPARE(mark->isVisible(), side != 0);
    if (side != 0) {
        const int middle = lookup.edit()->width() / 2;
        QCOMPARE(mark->geometry().center().x() > middle ? 1 : -1, side);
        // Typing in the field shows the text as it is.
        lookup.edit()->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(!mark->isVisible());
        other->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(mark->isVisible());
    }
    g_window->setLayoutDirection(Qt::LeftToRight);
}

// A chosen warehouse reads in the new language, also in a field hidden at
// the time (a form minimised to the dock); text typed over it stays.
void TestAccLookupField::choiceFollowsALanguageChange()
{
    const AccJson parsed = AccJson::parse(R"({"id": 1, "code": "MAIN", "name_ar": "المخزن الرئيسي",
        "name_en": "Main warehouse"})");
    const AccJsonObject main = parsed.get_ref<const AccJsonObject &>();
    const auto display = [](const AccJsonObject &row) {
        return accWarehouseNameDisplay(row, AccLocaleController::instance()->locale());
    };
    AccLocaleController::instance()->setLocale(AccLocale::ar);
    auto *field = new AccLookupField(main, {main}, [](const std::optional<AccJsonObject> &) {}, display,
                                     accResolveLookupByCodeOrName, {}, {}, nullptr,
                                     g_window.get());
    QCOMPARE(field->lineEdit()->text(), QStringLiteral("MAIN — المخزن الرئيسي"));
    field->hide();
    AccLocaleController::instance()->setLocale(AccLocale::en);
    field->show();
    QCOMPARE(field->lineEdit()->text(), QStringLiteral("MAIN — Main warehouse"));
    accTypeText(field->lineEdit(), QStringLiteral("X"));
    const QString typed = field->lineEdit()->text();
    AccLocaleController::instance()->setLocale(AccLocale::ar);
    QCOMPARE(field->lineEdit()->text(), typed);
}

void TestAccLookupField::pickerAnswerAfterTheFieldIsGoneIsDropped()
{
    Gate gate;
    auto told = std::make_shared<QStringList>();
    auto queries = std::make_shared<QStringList>();
    const AccJsonObject row = itemWithSku(QStringLiteral("B7"));
    QPointer<AccLookupField> field = new AccLookupField(
        std::nullopt, items(), [told](const std::optional<AccJsonObject> &chosen) { *told << reportOf(chosen); },
        accItemSkuDisplay, accResolveItemBySkuOrName,
        [&gate, row, queries](QString query) {
            *queries << query;
            return answerWhenReleased(&gate, row);
        },
        QString(), nullptr, g_window.get());
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    QVERIFY(field->isPicking());
    // A second Enter or click while the picker is on show opens no other.
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    field->openTable();
    QCOMPARE(*queries, QStringList{QString()});
    delete field.data();
    Q_EMIT gate.released();
    QCoreApplication::processEvents();
    QVERIFY(told->isEmpty());
}

void TestAccLookupField::callersLineEditStaysTheCallers()
{
    QWidget holder;
    QPointer<QLineEdit> edit = new QLineEdit(&holder);
    edit->setText(QStringLiteral("typed"));
    {
        LookupFixture lookup(g_window.get(), itemWithSku(QStringLiteral("A1")), false, std::nullopt, edit);
        QVERIFY(!lookup.field->ownsController());
        QCOMPARE(lookup.edit(), edit.data());
        // Used as it comes: its text is not the value's.
        QCOMPARE(edit->text(), QStringLiteral("typed"));
        QVERIFY(lookup.field->isAncestorOf(edit));
        delete lookup.field.data();
    }
    QVERIFY(edit);
    QCOMPARE(edit->parentWidget(), &holder);

    LookupFixture own(g_window.get(), std::nullopt, false);
    QVERIFY(own.field->ownsController());
    QPointer<QLineEdit> ownEdit = own.edit();
    delete own.field.data();
    QVERIFY(!ownEdit);
}

void TestAccLookupField::aLongHintReadsWholeUnderTheField_data()
{
    QTest::addColumn<int>("locale");
    QTest::newRow("ku") << int(AccLocale::ku);
    QTest::newRow("en") << int(AccLocale::en);
}

// A lookup's hint longer than its field is not cut with "…": it reads whole,
// wrapped under the field, inside the field's card; a Kurdish one too.
void TestAccLookupField::aLongHintReadsWholeUnderTheField()
{
    QFETCH(int, locale);
    const AccLocale language(static_cast<AccLocale::Value>(locale));
    AccLocaleController::instance()->setLocale(language);
    QWidget card;
    card.setLayoutDirection(language.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    auto *column = new QVBoxLayout(&card);
    const QString hint = accT(QStringLiteral("purchases.warehouseLookupHint"));
    auto *lookup = new AccLookupField(std::nullopt, items(), {}, accItemSkuDisplay, accResolveItemBySkuOrName, {},
                                      hint);
    AccLabeledField *field = AccFormKit::labeledField(QStringLiteral("Warehouse"), lookup);
    field->setFixedWidth(200);
    column->addWidget(field);
    column->addStretch(1);
    card.resize(240, 240);
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    QTRY_VERIFY(field->hintWidget() && field->hintWidget()->isVisible());
    QLabel *line = field->hintWidget();
    QCOMPARE(line->text().remove(QChar(0x200E)).remove(QChar(0x200F)).remove(QChar(0x2060)), hint);
    QVERIFY(line->height() > line->fontMetrics().height()); // wrapped
    const QRect shown(line->mapTo(&card, QPoint(0, 0)), line->size());
    QVERIFY(card.rect().contains(shown));
    QVERIFY(shown.top() >= lookup->mapTo(&card, QPoint(0, lookup->height())).y());
    QCOMPARE(lookup->lineEdit()->placeholderText(), hint);
}

void TestAccLookupField::formRow_data()
{
    QTest::addColumn<int>("locale");
    QTest::newRow("ar") << int(AccLocale::ar);
    QTest::newRow("en") << int(AccLocale::en);
}

// A lookup field among other fields of a form row, with a choice and
// without; saved as a picture to be looked at.
void TestAccLookupField::formRow()
{
    QFETCH(int, locale);
    const AccLocale language(static_cast<AccLocale::Value>(locale));
    AccLocaleController::instance()->setLocale(language);
    const QList<AccJsonObject> warehouses = [] {
        QList<AccJsonObject> rows;
        const AccJson parsed = AccJson::parse(R"([{"id": 1, "code": "MAIN", "name_en": "Main store",
                                                   "name_ar": "المخزن الرئيسي"}])");
        for (const AccJson &row : parsed)
            rows.append(row.get_ref<const AccJsonObject &>());
        return rows;
    }();

    QWidget page;
    page.resize(900, 120);
    page.setAutoFillBackground(true);
    QPalette palette = page.palette();
    palette.setColor(QPalette::Window, AccColors::color(AccColors::surface));
    page.setPalette(palette);
    auto *row = new QHBoxLayout(&page);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(12);
    const auto warehouseName = [language](const AccJsonObject &r) { return accWarehouseNameDisplay(r, language); };
    auto *warehouse = new AccLookupField(warehouses.first(), warehouses, {}, warehouseName, {}, {},
                                         accT(QStringLiteral("purchases.warehouseLookupHint")));
    auto *item = new AccLookupField(std::nullopt, items(), {}, accItemSkuDisplay, accResolveItemBySkuOrName,
                                    {}, accT(QStringLiteral("purchases.itemCodeHint")));
    row->addWidget(AccFormKit::labeledField(accT(QStringLiteral("purchases.fieldWarehouse")), warehouse), 1);
    row->addWidget(AccFormKit::labeledField(accT(QStringLiteral("transfers.fieldItem")), item), 2);
    row->addWidget(AccFormKit::labeledField(accT(QStringLiteral("purchases.fieldDate")),
                                               AccFormKit::dateField(QStringLiteral("2024-03-07"))),
                   1);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QCoreApplication::processEvents();

    QCOMPARE(warehouse->lineEdit()->text(), language == AccLocale::ar ? QStringLiteral("MAIN \u2014 المخزن الرئيسي")
                                                                      : QStringLiteral("MAIN \u2014 Main store"));
    // The table button at the end side, after the text.
    const bool rtl = language.isRightToLeft();
    QToolButton *button = item->tableButton();
    QCOMPARE(button->geometry().center().x() < item->lineEdit()->geometry().center().x(), rtl);
    QCOMPARE(button->height(), 36);
    const QImage image = page.grab().toImage();
    // Its glyph is grey: some pixel of the button is close to 0xFF6B7280.
    bool grey = false;
    for (int y = 9; y < 27 && !grey; ++y)
        for (int x = 9; x < 27 && !grey; ++x)
            grey = accColourNear(accPixelAt(image, &page, button, {x, y}), AccColors::mutedText, 24);
    QVERIFY(grey);
    QVERIFY(accSavePicture(image, QStringLiteral("lookup_field_%1.png").arg(language.code())));
}

QTEST_MAIN(TestAccLookupField)
#include "tst_acc_lookup_field.moc"
