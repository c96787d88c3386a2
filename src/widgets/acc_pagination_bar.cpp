/*
 * Draws the page switcher and turns clicks into page requests. setFigures() clamps and stores the
 * figures, and a change runs rebuild(), which replaces the page buttons with new ones made from
 * pageList(). updateButtons() then sets what depends on loading and on the layout direction:
 * enabled states, chevrons and the spinner. A click only emits pageRequested(); the current page
 * moves once the owner calls setFigures() with the new figures. Texts are set apart from that, by
 * relabel() when the locale changes and by relabelPages() for the buttons of each rebuild.
 */
#include "widgets/acc_pagination_bar.h"

#include "l10n/acc_l10n.h"
#include "theme/acc_colors.h"
#include "theme/acc_icons.h"
#include "theme/acc_spinner.h"
#include "theme/acc_text.h"
#include "widgets/acc_accessibility.h"
#include "widgets/acc_snack_bar.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr char16_t kChevronLeft = 0xe5cb;
constexpr char16_t kChevronRight = 0xe5cc;
constexpr int kItemSize = 36;
// Kept free on each side of a number: up to 36 − 2 × 8 = 20 pixels of digits fit the square, while
// a number 30 wide makes its button 46 wide.
constexpr int kItemPadding = 8;

// The order of the rules matters. The current page's rule comes after the hover rule of equal
// weight, so its fill stays under the mouse. Both :disabled rules keep the normal look, so the
// numbers do not turn grey while a page loads.
QString pageItemStyle()
{
    const QString font = AccText::font(13, 800).bold() ? QStringLiteral("font-weight: bold; font-size: 13px;")
                                                        : QStringLiteral("font-size: 13px;");
    return QStringLiteral("QPushButton#accPageItem { min-height: 0; padding: 0; border-radius: 8px; %1 "
                          "background-color: transparent; border: 1px solid %2; color: %3; }"
                          "QPushButton#accPageItem:hover { background-color: %4; }"
                          "QPushButton#accPageItem:disabled { color: %3; background-color: transparent; }"
                          "QPushButton#accPageItem[accCurrent=\"true\"], "
                          "QPushButton#accPageItem[accCurrent=\"true\"]:disabled { background-color: %5; "
                          "border: none; color: white; }")
        .arg(font, AccColors::css(AccColors::border), AccColors::css(AccColors::text),
             AccColors::css(AccColors::listHover), AccColors::css(AccColors::primary));
}

// A step button: its chevron and its label are labels of their own, the
// chevron before the label for previous and after it for next (in reading
// order), so the chevron is drawn exactly as given whatever the direction.
class StepButton : public QPushButton
{
public:
    using QPushButton::QPushButton;
    // The button's own text stays empty, so QPushButton would size itself for no content; the
    // layout knows the room that the chevron and the label need.
    QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QPushButton::sizeHint(); }
    QSize minimumSizeHint() const override { return sizeHint(); }
};

// The label stays empty until relabel() fills it. The row is a plain horizontal layout, which Qt
// mirrors in a right-to-left direction, so chevronFirst means first in reading order.
QPushButton *stepButton(const char *name, bool chevronFirst, QWidget *parent)
{
    auto *button = new StepButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { min-height: 0; padding: 0; }"));
    auto *row = new QHBoxLayout(button);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(6);
    auto *chevron = new QLabel(button);
    chevron->setObjectName(QStringLiteral("accPageChevron"));
    chevron->setFixedSize(18, 18);
    auto *label = new QLabel(button);
    label->setObjectName(QStringLiteral("accPageStepLabel"));
    label->setTextFormat(Qt::PlainText);
    // Mouse events pass through both labels, so that a press on the chevron or the word is a press
    // on the button.
    for (QLabel *part : {chevron, label})
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(chevronFirst ? static_cast<QWidget *>(chevron) : label);
    row->addWidget(chevronFirst ? static_cast<QWidget *>(label) : chevron);
    return button;
}

// Finds the label by the object name that stepButton() gave it. Callers use the result without a
// null check, so pass only buttons made there.
QLabel *chevronOf(const QPushButton *button)
{
    return button->findChild<QLabel *>(QStringLiteral("accPageChevron"));
}

QLabel *labelOf(const QPushButton *button)
{
    return button->findChild<QLabel *>(QStringLiteral("accPageStepLabel"));
}

} // namespace

QList<int> AccPaginationBar::pageList(int page, int lastPage)
{
    // Held within 1 … lastPage, so that no neighbour below passes lastPage
    // and nothing overflows, whatever the figures.
    lastPage = std::max(lastPage, 1);
    page = std::clamp(page, 1, lastPage);
    QList<int> pages;
    // Up to seven pages are listed in full. Seven is also the longest list with gaps: page 5 of 10
    // gives 1 … 4 5 6 … 10.
    if (lastPage <= 7) {
        for (int p = 1; p <= lastPage; ++p)
            pages.append(p);
        return pages;
    }
    pages.append(1);
    // A gap opens only when page − 1 is beyond 2. Page 3 of 10 gives 1 2 3 4 … 10; page 4 gives 1
    // … 3 4 5 … 10, where the first gap stands for page 2 alone.
    if (page > 3)
        pages.append(ellipsis);
    // page − 1, page and page + 1, each only strictly between 1 and lastPage.
    if (page > 2)
        pages.append(page - 1);
    // The first and last pages are appended outside these tests, so they are left out here or they
    // would appear twice.
    if (page > 1 && page < lastPage)
        pages.append(page);
    if (page < lastPage - 1)
        pages.append(page + 1);
    if (page < lastPage - 2)
        pages.append(ellipsis);
    pages.append(lastPage);
    return pages;
}

bool AccPaginationBar::isShownFor(int lastPage, qint64 total)
{
    // Both conditions must hold to hide the bar: one page with records still shows it, and so do
    // several pages with a total of 0.
    return !(lastPage <= 1 && total == 0);
}

AccPaginationBar::AccPaginationBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("accPaginationBar"));
    accKeepClearOfSnackBar(this);
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 6, 0, 6);
    m_row->setSpacing(0);
    // This stretch and the one at the end of the row share the spare width, which keeps the
    // controls centred.
    m_row->addStretch(1);
    m_previous = stepButton("accPagePrevious", true, this);
    connect(m_previous, &QPushButton::clicked, this, [this] {
        if (!m_loading && m_page >= 2)
            Q_EMIT pageRequested(m_page - 1);
    });
    m_row->addWidget(m_previous);
    m_row->addSpacing(6);
    m_pagesBox = new QWidget(this);
    auto *pages = new QHBoxLayout(m_pagesBox);
    pages->setContentsMargins(0, 0, 0, 0);
    pages->setSpacing(0);
    // The style sheet sits on the box and reaches its children, so the buttons made by later
    // rebuilds need none of their own.
    m_pagesBox->setStyleSheet(pageItemStyle());
    m_row->addWidget(m_pagesBox);
    m_row->addSpacing(6);
    m_next = stepButton("accPageNext", false, this);
    connect(m_next, &QPushButton::clicked, this, [this] {
        if (!m_loading && m_page < m_lastPage)
            Q_EMIT pageRequested(m_page + 1);
    });
    m_row->addWidget(m_next);
    // The spinner, 10 after next, takes no room while hidden.
    m_spinnerBox = new QWidget(this);
    auto *spinnerRow = new QHBoxLayout(m_spinnerBox);
    spinnerRow->setContentsMargins(0, 0, 0, 0);
    spinnerRow->setSpacing(0);
    // The gap belongs to the box rather than to the outer row, so it goes away together with the
    // spinner.
    spinnerRow->addSpacing(10);
    m_spinner = new AccSpinner(m_spinnerBox);
    m_spinner->setDiameter(18, 2);
    spinnerRow->addWidget(m_spinner);
    m_row->addWidget(m_spinnerBox);
    m_row->addStretch(1);

    // Needs the step buttons and both boxes, so it comes after them. With the starting figures,
    // page 1 of 1 and no records, it leaves the bar hidden.
    rebuild();
    accOnLocaleChanged(this, [this] { relabel(); });
}

void AccPaginationBar::setFigures(int page, int lastPage, qint64 total)
{
    // lastPage is raised first because std::clamp needs an upper bound not below the lower one.
    // Clamping before the comparison lets page 9 of 5 count as page 5 of 5, so repeating it
    // rebuilds nothing.
    lastPage = std::max(lastPage, 1);
    page = std::clamp(page, 1, lastPage);
    total = std::max<qint64>(total, 0);
    if (page == m_page && lastPage == m_lastPage && total == m_total)
        return;
    m_page = page;
    m_lastPage = lastPage;
    m_total = total;
    rebuild();
}

// Keeps the page buttons and only switches their state. setFigures() does not end the loading
// state; the owner must call this with false.
void AccPaginationBar::setLoading(bool loading)
{
    if (loading == m_loading)
        return;
    m_loading = loading;
    updateButtons();
}

bool AccPaginationBar::showsSpinner() const
{
    // Asks for the box's own hidden flag, so the answer holds even while the bar or its window is
    // not on screen.
    return !m_spinnerBox->isHidden();
}

char16_t AccPaginationBar::previousGlyph() const
{
    return layoutDirection() == Qt::RightToLeft ? kChevronRight : kChevronLeft;
}

char16_t AccPaginationBar::nextGlyph() const
{
    return layoutDirection() == Qt::RightToLeft ? kChevronLeft : kChevronRight;
}

void AccPaginationBar::changeEvent(QEvent *event)
{
    // Qt mirrors the layouts by itself, but the chevrons are finished pixmaps and must be painted
    // again with the swapped glyphs.
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange)
        updateButtons();
}

void AccPaginationBar::rebuild()
{
    setVisible(isShownFor(m_lastPage, m_total));
    auto *pages = static_cast<QHBoxLayout *>(m_pagesBox->layout());
    // takeAt() hands over only the layout item, so the widget is deleted separately. For a spacing
    // item widget() is null, and deleting null does nothing.
    while (QLayoutItem *item = pages->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_pageButtons.clear();
    m_entries = pageList(m_page, m_lastPage);
    const QFontMetrics digits(AccText::font(13, 800));
    for (const int entry : std::as_const(m_entries)) {
        if (entry == ellipsis) {
            auto *dots = new QLabel(QStringLiteral("…"), m_pagesBox);
            dots->setObjectName(QStringLiteral("accPageEllipsis"));
            AccTextStyle{14, 400, AccColors::text, 0}.applyTo(dots);
            dots->setContentsMargins(4, 0, 4, 0);
            pages->addWidget(dots);
            continue;
        }
        const QString number = QString::number(entry);
        auto *item = new QPushButton(m_pagesBox);
        item->setObjectName(QStringLiteral("accPageItem"));
        // A square, widened for a number too long for it.
        item->setFixedSize(std::max(kItemSize, digits.horizontalAdvance(number) + 2 * kItemPadding), kItemSize);
        // The style sheet selects on this property. It is set once for the life of the button,
        // since a change of page makes new buttons, so no restyling is needed.
        item->setProperty("accCurrent", entry == m_page);
        item->setProperty("accPage", entry);
        // The current page reads as the selected one, not as a disabled
        // button; pressing it does nothing.
        accSetAccessibleRole(item, QAccessible::Button);
        accSetAccessibleSelected(item, entry == m_page);
        item->setText(number);
        item->setFocusPolicy(entry == m_page ? Qt::NoFocus : Qt::TabFocus);
        item->setCursor(entry == m_page ? Qt::ArrowCursor : Qt::PointingHandCursor);
        connect(item, &QPushButton::clicked, this, [this, entry] {
            if (!m_loading && entry != m_page)
                Q_EMIT pageRequested(entry);
        });
        // Two on either side of each button leave 4 between neighbouring numbers.
        pages->addSpacing(2);
        pages->addWidget(item);
        pages->addSpacing(2);
        m_pageButtons.append(item);
    }
    relabelPages();
    // New widgets join the end of the focus chain, behind Next, so each rebuild has to put the
    // numbers back between the step buttons.
    orderTabs();
    updateButtons();
}

void AccPaginationBar::updateButtons()
{
    m_previous->setEnabled(!m_loading && m_page >= 2);
    m_next->setEnabled(!m_loading && m_page < m_lastPage);
    for (QPushButton *item : std::as_const(m_pageButtons))
        item->setEnabled(!m_loading);
    m_spinnerBox->setVisible(m_loading);
    // Each chevron points toward where its button leads: the start edge for
    // previous, the end edge for next, in either direction.
    const auto paint = [](QPushButton *button, char16_t glyph) {
        // Reads the enabled state, so the setEnabled() calls above must come first.
        const QRgb color = button->isEnabled() ? AccColors::text : 0xFFA1A1AA;
        chevronOf(button)->setPixmap(accIconPixmap(glyph, AccColors::color(color), 18));
        AccTextStyle{12, 700, color, 0}.applyTo(labelOf(button));
    };
    paint(m_previous, previousGlyph());
    paint(m_next, nextGlyph());
}

void AccPaginationBar::relabel()
{
    labelOf(m_previous)->setText(accT(QStringLiteral("pagination.prev")));
    labelOf(m_next)->setText(accT(QStringLiteral("pagination.next")));
    // The step buttons' words sit in labels of their own.
    m_previous->setAccessibleName(labelOf(m_previous)->text());
    m_next->setAccessibleName(labelOf(m_next)->text());
    relabelPages();
}

void AccPaginationBar::orderTabs()
{
    // Links the buttons pair by pair, as setTabOrder() takes two at a time: Previous to 1, 1 to 2,
    // and so on, the last number to Next.
    QWidget *previous = m_previous;
    for (QPushButton *item : std::as_const(m_pageButtons)) {
        QWidget::setTabOrder(previous, item);
        previous = item;
    }
    QWidget::setTabOrder(previous, m_next);
}

void AccPaginationBar::relabelPages()
{
    for (QPushButton *item : std::as_const(m_pageButtons)) {
        // The spoken name is built from the number on the button, which stays the same in every
        // language; only the words around it are translated.
        const AccLabelParams params{{QStringLiteral("n"), item->text()}};
        item->setAccessibleName(accT(QStringLiteral("pagination.page"), params));
    }
}
