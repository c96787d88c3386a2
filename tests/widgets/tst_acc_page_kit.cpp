#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "support/acc_pixels.h"
#include "theme/acc_card.h"
#include "theme/acc_colors.h"
#include "theme/acc_icons.h"
#include "theme/acc_spinner.h"
#include "theme/acc_theme.h"
#include "widgets/acc_content_card.h"
#include "widgets/acc_elided_label.h"
#include "widgets/acc_empty_state.h"
#include "widgets/acc_filter_bar.h"
#include "widgets/acc_info_pill.h"
#include "widgets/acc_labeled_field.h"
#include "widgets/acc_page_layout.h"
#include "widgets/acc_page_toolbar.h"
#include "widgets/acc_program_look.h"
#include "widgets/acc_record_count.h"
#include "widgets/acc_stat_chip.h"
#include "widgets/acc_toolbar_card.h"
#include "widgets/acc_wrap_layout.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

// A fixed-size control standing for a page's button.
QWidget *control(const QString &name, int width = 80, int height = 32)
{
    // Created without a parent, so the widget that takes it in gives it one. The fixed size keeps
    // layouts from stretching it, which the gap measurements rely on.
    auto *widget = new QWidget;
    widget->setObjectName(name);
    widget->setFixedSize(width, height);
    return widget;
}

// The x of `widget` inside `parent`'s coordinates, as laid out now.
QRect placeIn(const QWidget *widget, const QWidget *parent)
{
    // `parent` must be an ancestor of `widget` for mapTo(). QRect::right() is the last pixel
    // inside, so the gap between two neighbours is next.left() - previous.right() - 1: a control
    // 80 wide at 0 ends at 79, and one starting at 88 leaves 88 - 79 - 1 = 8.
    return QRect(widget->mapTo(parent, QPoint(0, 0)), widget->size());
}

} // namespace

// The frame controls of list pages: which state the body shows, the
// toolbar's controls and split, the toolbar card's groups, the count text,
// the empty state and the small chips.
class TestAccPageKit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the first test, so the program's look is in place before any widget is
    // built and measured.
    void initTestCase()
    {
        accApplyProgramLook(qApp);
        AccLocaleController::instance()->setLocale(AccLocale::en);
    }
    // Runs before every test function and every data row, which undoes the switch to Arabic made
    // by an earlier one.
    void init() { AccLocaleController::instance()->setLocale(AccLocale::en); }

    void bodyShows_data()
    {
        QTest::addColumn<bool>("loading");
        QTest::addColumn<bool>("error");
        QTest::addColumn<bool>("retry");
        QTest::addColumn<int>("shown");
        QTest::addColumn<bool>("button");
        using S = AccPageLayout::Shown;
        // Loading, error and retry are all set here, and still the spinner alone shows.
        QTest::newRow("spinner beats error") << true << true << true << int(S::spinner) << false;
        QTest::newRow("error with retry") << false << true << true << int(S::error) << true;
        // An error without a retry action shows its message but no button, as there would be
        // nothing to run.
        QTest::newRow("error without retry: no button") << false << true << false << int(S::error) << false;
        QTest::newRow("body") << false << false << true << int(S::body) << false;
    }
    void bodyShows()
    {
        QFETCH(bool, loading);
        QFETCH(bool, error);
        QFETCH(bool, retry);
        QFETCH(int, shown);
        QFETCH(bool, button);
        AccPageLayout frame;
        frame.setTitle(QStringLiteral("Units"));
        int retried = 0;
        if (retry)
            frame.setOnRetry([&] { ++retried; });
        // Loading is set before the error, so the first data row also checks that a later
        // setError() does not push the spinner away.
        frame.setLoading(loading);
        if (error)
            frame.setError(QStringLiteral("The service is down"));
        frame.resize(900, 600);
        frame.show();
        // isVisible() is false for every child until the window itself is shown, so the checks
        // have to wait for this.
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QCOMPARE(int(frame.shown()), shown);
        QCOMPARE(frame.spinner()->isVisible(), shown == int(AccPageLayout::Shown::spinner));
        QCOMPARE(frame.errorState()->isVisible(), shown == int(AccPageLayout::Shown::error));
        // A button inside a hidden error state also reads as not visible, so this holds for the
        // spinner and body rows even though they have a retry action.
        QCOMPARE(frame.errorState()->actionButton()->isVisible(), button);
        if (button) {
            QCOMPARE(frame.errorState()->tone(), AccEmptyTone::error);
            QCOMPARE(frame.errorState()->message(), QStringLiteral("The service is down"));
            // A mouse event sent to the button, not a direct call, so the button must really be
            // enabled and connected; the count shows that one click runs the action once.
            QTest::mouseClick(frame.errorState()->actionButton(), Qt::LeftButton);
            QCOMPARE(retried, 1);
        }
    }

    // Without the toolbar: the body 14 below the top; with filters, the
    // filters 14 below the top and the body 8 under them.
    void hiddenToolbarSpacing_data()
    {
        QTest::addColumn<bool>("filters");
        QTest::newRow("no filters") << false;
        QTest::newRow("filters") << true;
    }
    void hiddenToolbarSpacing()
    {
        QFETCH(bool, filters);
        AccPageLayout frame;
        frame.setHideToolbar(true);
        QWidget *bar = filters ? control(QStringLiteral("filters"), 200, 40) : nullptr;
        if (bar)
            frame.setFilters(bar);
        QWidget *body = control(QStringLiteral("body"), 200, 200);
        // control() fixed the size. Both limits are lifted so that the body can fill its space: a
        // Qt layout centres a fixed-size widget in a larger cell, which would move the top edge
        // measured below.
        body->setMinimumSize(0, 0);
        body->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        frame.setBody(body);
        frame.resize(1000, 600);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QVERIFY(!frame.toolbar()->isVisible());
        const QRect bodyBox = placeIn(body, &frame);
        if (filters) {
            const QRect filterBox = placeIn(bar, &frame);
            QCOMPARE(filterBox.top(), 14);
            // bottom() is the last pixel row inside, hence the 1. Filters 40 high at 14 end at row
            // 53, so the body starts at 53 + 1 + 8 = 62.
            QCOMPARE(bodyBox.top(), filterBox.bottom() + 1 + 8);
        } else {
            QCOMPARE(bodyBox.top(), 14);
        }
    }

    // The trailing group: no add button without its action; the refresh
    // button follows the page's actions 4 pixels after them, and follows the
    // title like any first control when there are none.
    void toolbarControls_data()
    {
        QTest::addColumn<bool>("actions");
        QTest::addColumn<bool>("addLabel");
        QTest::addColumn<bool>("onAdd");
        QTest::addColumn<bool>("addShown");
        QTest::addColumn<int>("refreshGap");
        // The gap is measured from whatever stands before the refresh button: 12 after the title
        // block, 4 after a page action.
        QTest::newRow("label without action") << false << true << false << false << 12;
        QTest::newRow("action without label") << false << false << true << false << 12;
        QTest::newRow("both") << false << true << true << true << 12;
        QTest::newRow("refresh after actions") << true << true << true << true << 4;
    }
    void toolbarControls()
    {
        QFETCH(bool, actions);
        QFETCH(bool, addLabel);
        QFETCH(bool, onAdd);
        QFETCH(bool, addShown);
        QFETCH(int, refreshGap);
        AccPageLayout frame;
        frame.setTitle(QStringLiteral("Units"));
        QWidget *action = actions ? control(QStringLiteral("export")) : nullptr;
        if (action)
            frame.setActions({action});
        frame.setOnRefresh([] {});
        if (addLabel)
            frame.setAddLabel(QStringLiteral("Add unit"));
        if (onAdd)
            frame.setOnAdd([] {});
        // Wide enough for one row: 1200 less 40 page padding, 32 card padding and 2 for the border
        // leaves 1126, above the 760 where the toolbar splits. In a wrapped toolbar the horizontal
        // gaps below would mean nothing.
        frame.resize(1200, 600);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        AccPageToolbar *toolbar = frame.toolbar();
        QCOMPARE(toolbar->addButton()->isVisible(), addShown);
        const QRect refresh = placeIn(toolbar->refreshButton(), toolbar);
        // The left neighbour of the refresh button: the page's action when there is one, otherwise
        // the title block.
        const QRect before = placeIn(action ? action : toolbar->titleBlock(), toolbar);
        QCOMPARE(refresh.left() - before.right() - 1, refreshGap);
        if (addShown)
            QCOMPARE(placeIn(toolbar->addButton(), toolbar).left() - refresh.right() - 1, 8);
    }

    // A new text for the add button (a change of language) relabels it in
    // place: a control the page moved out of the toolbar stays where the page
    // put it, and the toolbar's own controls stay. A long subtitle takes a
    // second line instead of losing its end.
    void toolbarRelabelsInPlace()
    {
        // Owns the whole tree. The widgets below are created with it as their parent or handed to
        // a child of it, so they go when it does.
        QWidget window;
        window.resize(1280, 800);
        auto *column = new QVBoxLayout(&window);
        auto *frame = new AccPageLayout(&window);
        // Stands for a bar of the page outside the toolbar, where one of the actions is moved
        // later.
        auto *elsewhere = new QWidget(&window);
        auto *elsewhereRow = new QHBoxLayout(elsewhere);
        column->addWidget(elsewhere);
        column->addWidget(frame);
        QWidget *print = control(QStringLiteral("print"));
        QWidget *kept = control(QStringLiteral("export"));
        frame->setTitle(QStringLiteral("Receipt types"));
        // Long enough to need two lines at the narrower width set near the end.
        frame->setSubtitle(QStringLiteral("Group receipts in categories with multiple types, each with its own code, "
                                          "name and state, so that the receipts list and the reports can show "
                                          "where the money came from"));
        frame->setActions({print, kept});
        frame->setOnRefresh([] {});
        frame->setAddLabel(QStringLiteral("New type"));
        frame->setOnAdd([] {});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The page takes one of its controls for a bar of its own.
        elsewhereRow->addWidget(print);
        // Comes after the move on purpose: a toolbar that rebuilt its row from the list given to
        // setActions() would pull the moved control back here.
        frame->setAddLabel(QStringLiteral("نوع جديد"));
        frame->setRecordCount(3);
        // Layout changes are posted as events, so they have to be delivered before parents and
        // visibility are read.
        QCoreApplication::processEvents();
        QCOMPARE(print->parentWidget(), elsewhere);
        QVERIFY(print->isVisible());
        // The control that was not moved must still be a child of the card, not dropped or
        // recreated.
        QCOMPARE(kept->parentWidget(), frame->toolbar()->card());
        QVERIFY(kept->isVisible() && frame->toolbar()->addButton()->isVisible());
        QCOMPARE(frame->toolbar()->addButton()->text(), QStringLiteral("نوع جديد"));

        // Found by object name, so the subtitle label must keep this name.
        auto *subtitle = frame->toolbar()->findChild<AccElidedLabel *>(QStringLiteral("accPageSubtitle"));
        QVERIFY(subtitle);
        window.resize(1000, 800);
        QCoreApplication::processEvents();
        // Asks how the text breaks at the width the label has now, which is why the resize had to
        // be processed first. Two lines without elision means the whole text is still readable.
        QCOMPARE(subtitle->shownLines(subtitle->width()).size(), 2);
        QVERIFY(!subtitle->isElided());
    }

    // The title and the controls share one row from an inner width of 760;
    // at 700 the title stands alone and the controls wrap below it.
    void toolbarSplit_data()
    {
        QTest::addColumn<int>("inner");
        QTest::addColumn<bool>("oneRow");
        QTest::newRow("760") << 760 << true;
        QTest::newRow("700") << 700 << false;
    }
    void toolbarSplit()
    {
        QFETCH(int, inner);
        QFETCH(bool, oneRow);
        QWidget window;
        window.resize(1280, 800);
        // A child placed by hand in a window without a layout, so its width is exactly the one set
        // below. For an inner width of 760 that is 760 + 32 + 40 + 2 = 834.
        auto *frame = new AccPageLayout(&window);
        frame->setTitle(QStringLiteral("Purchases"));
        frame->setActions({control(QStringLiteral("export"))});
        frame->setOnRefresh([] {});
        frame->setAddLabel(QStringLiteral("New purchase"));
        frame->setOnAdd([] {});
        frame->setRecordCount(1250);
        // Card padding 16 at each side, page padding 20 at each side.
        frame->setGeometry(0, 0, inner + 2 * 16 + 2 * 20 + 2, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        AccPageToolbar *toolbar = frame->toolbar();
        // contentsRect() already leaves out the card's border, so only the padding of 16 at each
        // side is taken off: a card 794 wide has 792 inside its border and 760 inside the padding.
        const int innerWidth = toolbar->card()->contentsRect().width() - 32;
        // Checks the sum above first, so that a changed padding fails here and not as a puzzling
        // result of the split.
        QCOMPARE(innerWidth, inner);
        // The layout's own answer for this width; the positions below check that it was also laid
        // out that way.
        QCOMPARE(toolbar->rowLayout()->isSingleRow(innerWidth), oneRow);
        const QRect title = placeIn(toolbar->titleBlock(), toolbar->card());
        const QRect count = placeIn(toolbar->recordCount(), toolbar->card());
        if (oneRow) {
            // The count starts above the title's bottom edge, so the two overlap vertically and
            // share a row.
            QVERIFY(count.top() < title.bottom());
            // The count closes the row. From the card's width come off 1 because right() is
            // inclusive, 1 for the border and 16 for the padding: 794 gives 776.
            QCOMPARE(count.right(), toolbar->card()->width() - 1 - 1 - 16);
        } else {
            // Standing alone, the title takes the full inner width and the controls start below
            // it. The second check is a lower bound, since the count may have wrapped onto a later
            // row.
            QCOMPARE(title.width(), inner);
            QVERIFY(count.top() >= title.bottom() + 10);
        }
    }

    // Children [post, spacer 8, print, count, spacer 8, add]: one row at 1000
    // with the count and add at the end; wrapped at 600 without spacers; a
    // gap marker wins over the count.
    void toolbarCardGroups_data()
    {
        QTest::addColumn<int>("inner");
        QTest::addColumn<bool>("marker");
        QTest::newRow("1000") << 1000 << false;
        QTest::newRow("600") << 600 << false;
        // Run at the wide width, but only the grouping is checked for it, not the positions.
        QTest::newRow("gap marker after the count") << 1000 << true;
    }
    void toolbarCardGroups()
    {
        QFETCH(int, inner);
        QFETCH(bool, marker);
        AccToolbarCard card;
        QWidget *post = control(QStringLiteral("post"));
        QWidget *print = control(QStringLiteral("print"));
        // The count does more than show a number here: without a gap marker, the card begins its
        // trailing group at it.
        auto *count = new AccRecordCount(nullptr, 12);
        QWidget *add = control(QStringLiteral("add"));
        if (marker)
            card.setChildren({post, count, new AccToolbarGap, print, add});
        else
            card.setChildren({post, AccToolbarCard::spacer(8), print, count, AccToolbarCard::spacer(8), add});
        // Padding 14 and border 1 at each side, so an inner width of 1000 needs a card 1030 wide.
        // The height leaves room for wrapped rows.
        card.resize(inner + 2 * 14 + 2, 200);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        QWidget *box = card.card();
        if (marker) {
            // The marker alone decides the split: the count before it stays in the leading group
            // and print moves to the trailing one. The marker itself is in neither list.
            QCOMPARE(card.leading(), QList<QWidget *>({post, count}));
            QCOMPARE(card.trailing(), QList<QWidget *>({print, add}));
            return;
        }
        // Without a marker the split falls before the count. The spacers are in neither group.
        QCOMPARE(card.leading(), QList<QWidget *>({post, print}));
        QCOMPARE(card.trailing(), QList<QWidget *>({count, add}));
        const QRect p = placeIn(post, box), r = placeIn(print, box), c = placeIn(count, box), a = placeIn(add, box);
        // The threshold is read from the card, so the expected layout follows the class's own
        // constant.
        if (inner >= AccToolbarCard::singleRowFrom) {
            QCOMPARE(p.left(), 1 + 14);
            QCOMPARE(r.left() - p.right() - 1, 8);
            QCOMPARE(a.left() - c.right() - 1, 8);
            // Inclusive right edge, border and padding again: in a box 1030 wide the add button
            // ends at 1014.
            QCOMPARE(a.right(), box->width() - 1 - 1 - 14);
            // Print ends 168 into the row (80 + 8 + 80), and add with its gap takes 88, so 744 of
            // the 1000 remain for the count and the free space.
            QVERIFY(c.left() - r.right() > 100); // the flexible space
        } else {
            // Wrapped in order with spacing 8, no spacers.
            QCOMPARE(r.left() - p.right() - 1, 8);
            // The three buttons and the gaps take 264 of the 600, so the count fits on the same
            // line and follows print directly; the flexible space is gone.
            QCOMPARE(c.left() - r.right() - 1, 8);
            QCOMPARE(a.left() - c.right() - 1, 8);
        }
    }

    void recordCount_data()
    {
        QTest::addColumn<int>("locale");
        QTest::addColumn<QString>("text");
        // The number is written without a thousands separator, and with the same digits in Arabic.
        QTest::newRow("en") << int(AccLocale::en) << QStringLiteral("1250 records");
        QTest::newRow("ar") << int(AccLocale::ar) << QStringLiteral("1250 سجلاً");
    }
    void recordCount()
    {
        QFETCH(int, locale);
        QFETCH(QString, text);
        // Built while the language is still English, so the Arabic row checks that an existing
        // count follows a later change of language.
        AccRecordCount count(nullptr, 1250);
        AccLocaleController::instance()->setLocale(AccLocale(static_cast<AccLocale::Value>(locale)));
        QCOMPARE(count.text(), text);
    }

    // Without a label the button says "common.retry"; the neutral tone is grey.
    void emptyStateDefaults()
    {
        AccEmptyState state;
        state.setMessage(QStringLiteral("No units yet"));
        // No label is given with the action, so the button falls back to the default text.
        state.setAction([] {});
        QCOMPARE(state.actionButton()->text(), QStringLiteral("Retry"));
        QCOMPARE(state.tone(), AccEmptyTone::neutral);
        // rgb() reports the colour as opaque, so a difference in alpha does not count.
        QCOMPARE(state.iconColor().rgb(), QColor::fromRgb(AccColors::mutedText).rgb());
        AccLocaleController::instance()->setLocale(AccLocale::ar);
        QCOMPARE(state.actionButton()->text(), QStringLiteral("إعادة المحاولة"));
        // A label of the page's own replaces the default and is shown as given, although the
        // interface is Arabic by now.
        state.setActionLabel(QStringLiteral("Add"));
        QCOMPARE(state.actionButton()->text(), QStringLiteral("Add"));
    }

    void compactChips()
    {
        AccStatChip chip;
        chip.setIcon(AccIcons::payments);
        chip.setLabel(QStringLiteral("Paid"));
        chip.setValue(QStringLiteral("12"));
        QVERIFY(chip.showsIcon());
        chip.setCompact(true);
        // The chip is in no layout and not shown, so it has to be told to take the size of its
        // compact form before its width is read.
        chip.adjustSize();
        QVERIFY(!chip.showsIcon());
        QVERIFY(chip.width() >= AccStatChip::compactMinWidth);

        AccInfoPill pill;
        pill.setIcon(AccIcons::info);
        pill.setLabel(QStringLiteral("Posted"));
        QVERIFY(pill.showsIcon());
        // The size hint of the full form, kept for comparison; the compact form must be more than
        // 12 pixels narrower, not just a little.
        const int wide = pill.sizeHint().width();
        pill.setCompact(true);
        QVERIFY(!pill.showsIcon());
        QVERIFY(pill.sizeHint().width() < wide - 12);
        // A fixed content width cuts a long label.
        pill.setContentWidth(40);
        pill.setLabel(QStringLiteral("Posted to the ledger"));
        // The label is cut to the room it has, so the pill takes its hinted size before the shown
        // text is read; 0x2026 is the single ellipsis character.
        pill.resize(pill.sizeHint());
        QVERIFY(pill.shownLabel().endsWith(QChar(0x2026)));
    }

    // A filter bar: its labels and buttons follow the language; Apply and
    // Clear run what they were given and rest while the list loads.
    void filterBar()
    {
        AccFilterBar bar(QStringLiteral("sampleFilters"));
        QCOMPARE(bar.objectName(), QStringLiteral("sampleFilters"));
        auto *from = new QWidget;
        AccLabeledField *field = bar.addField(QStringLiteral("movements.filterFrom"), from, 130);
        // A plain widget in the bar is not a labelled field, so fields() below still holds just
        // the one.
        bar.addWidget(control(QStringLiteral("chip")));
        int applied = 0;
        int cleared = 0;
        bar.addApplyClear(QStringLiteral("movements.applyFilters"), [&applied] { ++applied; },
                          QStringLiteral("movements.clearFilters"), [&cleared] { ++cleared; });
        QCOMPARE(bar.fields(), QList<AccLabeledField *>{field});
        QCOMPARE(field->field(), from);
        QCOMPARE(field->width(), 130);
        QCOMPARE(field->label(), QStringLiteral("From date"));
        QCOMPARE(bar.applyButton()->text(), QStringLiteral("Apply"));
        QCOMPARE(bar.clearButton()->text(), QStringLiteral("Clear"));
        AccLocaleController::instance()->setLocale(AccLocale::ar);
        // Compared with the translation itself, so the test does not depend on the Arabic wording.
        // The check that the label is no longer "From date" shows that the language really
        // changed.
        QCOMPARE(field->label(), accT(QStringLiteral("movements.filterFrom")));
        QCOMPARE(bar.applyButton()->text(), accT(QStringLiteral("movements.applyFilters")));
        QVERIFY(field->label() != QStringLiteral("From date"));

        // Clicked before the bar is set busy, because click() does nothing on a disabled button.
        bar.applyButton()->click();
        bar.clearButton()->click();
        QCOMPARE(applied, 1);
        QCOMPARE(cleared, 1);
        bar.setBusy(true);
        QVERIFY(!bar.applyButton()->isEnabled() && !bar.clearButton()->isEnabled());
        // Ending the busy state must enable both buttons again, or the filters would stay dead
        // after the first load.
        bar.setBusy(false);
        QVERIFY(bar.applyButton()->isEnabled() && bar.clearButton()->isEnabled());
    }
};

// Widgets need a full QApplication, which this macro creates before running the tests.
QTEST_MAIN(TestAccPageKit)
#include "tst_acc_page_kit.moc"
