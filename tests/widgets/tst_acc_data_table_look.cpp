/*
 * Builds one window per data row, holding four tables fed by the same small set of units, and
 * grabs it as a single picture. The language is switched before any widget exists, so texts and
 * layout direction are settled when the columns are built. The window is then shown and the mouse
 * placed on a row, because sizes, scroll bars and hover only become real on an exposed window. The
 * picture is saved first, and the size and colour checks follow, reading their pixels from that
 * same image.
 */
#include "l10n/acc_locale_controller.h"
#include "support/acc_pixels.h"
#include "theme/acc_card.h"
#include "theme/acc_icons.h"
#include "theme/acc_theme.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_program_look.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>

// Renders the table in its forms (normal, compact, embedded with decorated
// rows, empty) in Arabic and English, wide and narrow, to PNG files for a
// person to look at, and checks the main colours and sizes in the pictures.
class TestAccDataTableLook : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once, before the first data row; the application object already exists by then, so qApp
    // is valid.
    void initTestCase() { accApplyProgramLook(qApp); }
    void forms_data();
    void forms();
};

namespace {

// Row type of the tables; the column callbacks receive it by const reference and read its fields
// directly.
struct Unit
{
    QString code;
    QString name;
    double amount = 0;
    bool active = true;
    bool deletable = true;
};

// Gives six units whose order matters, since the test picks rows by index to show certain states.
// The fourth name is long on purpose, to show how a text wider than its column is drawn.
QList<Unit> unitsFor(bool arabic)
{
    const QStringList names = arabic ? QStringList{QStringLiteral("كيلوغرام"), QStringLiteral("لتر"),
                                                   QStringLiteral("قطعة"),
                                                   QStringLiteral("علبة كرتون كبيرة للتخزين الطويل في المستودع"),
                                                   QStringLiteral("غرام"), QStringLiteral("صندوق")}
                                     : QStringList{QStringLiteral("Kilogram"), QStringLiteral("Litre"),
                                                   QStringLiteral("Piece"),
                                                   QStringLiteral("Large cardboard box for long storage in the store"),
                                                   QStringLiteral("Gram"), QStringLiteral("Box")};
    const QStringList codes{QStringLiteral("KG"), QStringLiteral("L"), QStringLiteral("PC"), QStringLiteral("BOX-L"),
                            QStringLiteral("G"), QStringLiteral("BX")};
    // Names, codes and amounts are matched by index and the loop runs over the names, so a unit
    // must be added to all three lists, and to both languages.
    const QList<double> amounts{1250000, 4500.5, 250, 98000, 12.75, 600};
    QList<Unit> units;
    // The flags come from the index: index 2 is the one inactive unit, and indexes 1 and 4
    // (remainder 1 after division by 3) cannot be deleted.
    for (int i = 0; i < names.size(); ++i)
        units.append({codes.at(i), names.at(i), amounts.at(i), i != 2, i % 3 != 1});
    return units;
}

QList<AccTableColumn<Unit>> unitColumns(bool arabic)
{
    // The preferred widths add up to 530 and the minimum widths to 396. The narrow case relies on
    // the second sum being larger than the room in the window, so take care when lowering a
    // minimum. Designated initializers must also stay in the order in which the fields are
    // declared.
    return {
        {.labelKey = QStringLiteral("common.rowNum"), .align = AccAlign::center, .width = 36, .minWidth = 32,
         .resizable = false,
         .cell = [](int i, const Unit &) { return accTextCell(QString::number(i + 1)).withWeight(700); }},
        {.labelKey = QStringLiteral("units.colCode"), .width = 72, .minWidth = 56,
         .cell = [](int, const Unit &u) { return accTextCell(u.code, AccColors::primary, 800); }},
        {.labelKey = QStringLiteral("units.colName"), .width = 160, .minWidth = 96,
         .cell = [](int, const Unit &u) { return accTextCell(u.name); }},
        {.label = arabic ? QStringLiteral("المبلغ") : QStringLiteral("Amount"), .align = AccAlign::end, .width = 110,
         .minWidth = 80,
         .cell =
             [](int, const Unit &u) {
                 // The currency suffix is Arabic in both languages; the left-to-right isolation
                 // keeps number and suffix in one fixed order whatever the direction of the
                 // surrounding text.
                 return accTextCell(accLtrIsolated(accFormatAmount(u.amount) + QStringLiteral(" د.ع"))).withWeight(800);
             }},
        {.labelKey = QStringLiteral("common.status"), .align = AccAlign::center, .width = 76, .minWidth = 64,
         .cell =
             [](int, const Unit &u) {
                 return accStatusChip(u.active, accT(QStringLiteral("common.active")),
                                      accT(QStringLiteral("common.inactive")));
             }},
        {.labelKey = QStringLiteral("common.actions"), .align = AccAlign::center, .width = 76, .minWidth = 68,
         .resizable = false,
         .cell =
             [arabic](int i, const Unit &u) {
                 const QRgb bin = u.deletable ? AccColors::error : 0x736B7280; // blocked: grey at 45 %
                 // The last value differs between the two units that cannot be deleted: false at
                 // index 1, true at index 4. Only the normal table has a row 4, as the others show
                 // four rows or none.
                 return accActionsCell({{QStringLiteral("edit"), AccIcons::edit, AccColors::mutedText,
                                         arabic ? QStringLiteral("تعديل") : QStringLiteral("Edit")},
                                        {QStringLiteral("delete"), AccIcons::deleteBin, bin,
                                         accT(QStringLiteral("common.delete")), true, i == 4}});
             }},
    };
}

QLabel *heading(const QString &text, QWidget *parent)
{
    return accStyledLabel(text, AccText::section, parent);
}

} // namespace

void TestAccDataTableLook::forms_data()
{
    QTest::addColumn<QString>("language");
    // Window width in pixels. 600 divides wide from narrow in both the file name and the scroll
    // bar check, and the name holds only language and that word, so a second wide or narrow width
    // would overwrite the first picture.
    QTest::addColumn<int>("width");
    QTest::newRow("ar wide") << QStringLiteral("ar") << 960;
    QTest::newRow("en wide") << QStringLiteral("en") << 960;
    QTest::newRow("ar narrow") << QStringLiteral("ar") << 360;
    QTest::newRow("en narrow") << QStringLiteral("en") << 360;
}

void TestAccDataTableLook::forms()
{
    QFETCH(QString, language);
    QFETCH(int, width);
    const bool arabic = language == QLatin1String("ar");
    // The controller is shared by the whole program and keeps its locale between data rows, so
    // each run sets it anew.
    AccLocaleController::instance()->setLocale(arabic ? AccLocale::ar : AccLocale::en);
    QCOMPARE(QApplication::layoutDirection(), arabic ? Qt::RightToLeft : Qt::LeftToRight);

    // Lives on the stack and owns the widgets below, so they are also freed when a failed check
    // returns early.
    QWidget window;
    window.setAutoFillBackground(true);
    auto *page = new QVBoxLayout(&window);
    page->setContentsMargins(16, 16, 16, 16);
    page->setSpacing(10);
    const QList<Unit> units = unitsFor(arabic);

    page->addWidget(heading(arabic ? QStringLiteral("عادي") : QStringLiteral("Normal"), &window));
    auto *normal = new AccDataTable(&window);
    normal->setColumns(unitColumns(arabic));
    normal->setRows(units);
    // Selection is on row 1 and the hover comes later on row 3, so both states show separately.
    normal->setSelectedRow(1);
    page->addWidget(normal);

    page->addWidget(heading(arabic ? QStringLiteral("مضغوط") : QStringLiteral("Compact"), &window));
    auto *compact = new AccDataTable(&window);
    compact->setCompact(true);
    compact->setColumns(unitColumns(arabic));
    compact->setRows(units.mid(0, 4));
    compact->setActiveRow(2);
    page->addWidget(compact);

    page->addWidget(heading(arabic ? QStringLiteral("مضمّن، بأسطر ملوّنة") : QStringLiteral("Embedded, decorated rows"),
                            &window));
    auto *card = new AccCard(&window);
    auto *cardLayout = new QVBoxLayout(card);
    // One pixel at the sides and bottom keeps the table from covering the edge of the card.
    cardLayout->setContentsMargins(1, 12, 1, 1);
    cardLayout->setSpacing(8);
    auto *cardTitle = heading(arabic ? QStringLiteral("  الأسطر") : QStringLiteral("  Lines"), card);
    cardLayout->addWidget(cardTitle);
    auto *embedded = new AccDataTable(card);
    embedded->setEmbedded(true);
    embedded->setColumns(unitColumns(arabic));
    embedded->setRows(units.mid(0, 4));
    // An error tint (the red at 12 %) on the second and third rows; the third is also selected.
    embedded->setRowDecoration<Unit>(
        [](int i, const Unit &) { return i == 1 || i == 2 ? QColor::fromRgba(0x1FDC2626) : QColor(); });
    // Row 1 thus shows the tint alone and row 2 the tint together with the selection, while rows 0
    // and 3 get an invalid colour, meaning no tint.
    embedded->setSelectedRow(2);
    cardLayout->addWidget(embedded);
    page->addWidget(card);

    page->addWidget(heading(arabic ? QStringLiteral("فارغ") : QStringLiteral("Empty"), &window));
    auto *empty = new AccDataTable(&window);
    empty->setColumns(unitColumns(arabic));
    empty->setEmptyText(arabic ? QStringLiteral("لا توجد وحدات بعد. انقر «وحدة جديدة» للبدء.")
                               : QStringLiteral("No units yet. Click «New unit» to start."));
    empty->setRows(QList<Unit>{});
    page->addWidget(empty);
    page->addStretch(1);

    window.resize(width, 400);
    // The width is applied first, then the height is taken from the size hint so that all four
    // tables fit in the picture.
    window.resize(width, window.sizeHint().height());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Hover the fourth row of the normal table.
    const QPoint hover(normal->columnViewportPosition(2) + normal->columnWidth(2) / 2, normal->rowViewportPosition(3) + 10);
    QTest::mouseMove(normal->viewport(), hover);
    // The mouse event arrives through the event loop, so the check is repeated until the row
    // changes or the time runs out.
    QTRY_COMPARE(normal->hoveredRow(), 3);
    QCoreApplication::processEvents();

    const QImage image = window.grab().toImage();
    const QString folder = accTestOutputFolder();
    const QString name = QStringLiteral("/data_table_%1_%2.png").arg(language, width > 600 ? QStringLiteral("wide")
                                                                                         : QStringLiteral("narrow"));
    // Saved ahead of the checks below, so a failing colour or size still leaves a picture to look
    // at.
    QVERIFY(image.save(folder + name));

    // Header 34 and rows 32 high (compact 30 and 28); the header is dark.
    QCOMPARE(normal->horizontalHeader()->height(), 34);
    QCOMPARE(normal->rowHeight(0), 32);
    QCOMPARE(compact->horizontalHeader()->height(), 30);
    QCOMPARE(compact->rowHeight(0), 28);
    // Without a scroll bar this is 2 + 34 + 192 = 228: the table grows to show its six rows, and a
    // visible scroll bar adds its height instead of covering the last row.
    QCOMPARE(normal->height(), 2 + 34 + 6 * 32 + (normal->horizontalScrollBar()->isVisible()
                                                      ? normal->horizontalScrollBar()->height()
                                                      : 0));
    const QWidget *header = normal->horizontalHeader()->viewport();
    ACC_VERIFY_COLOUR(accPixelAt(image, &window, header, {header->width() / 2, 3}), 0xFF2B2B2E);
    // The empty table shows no header; the card frame is drawn round it.
    QVERIFY(empty->horizontalHeader()->isHidden());
    ACC_VERIFY_COLOUR(accPixelAt(image, &window, empty, {empty->width() / 2, 0}), AccColors::border);
    // Narrow: the columns need more than there is, so the table scrolls sideways.
    QCOMPARE(normal->horizontalScrollBar()->isVisible(), width < 600);
}

// Creates the QApplication that the widgets need. The include after it is required because the
// Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestAccDataTableLook)
#include "tst_acc_data_table_look.moc"
