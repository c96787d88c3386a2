/*
 * Shows a month calendar in a dialog and hands the chosen day back to a waiting coroutine.
 * showAccDatePicker builds the dialog, opens it and suspends until AccDialogEnd reports the end,
 * then reads the day from the grid. The grid holds the selection, the shown month and the bounds;
 * the dialog keeps no copy. Selection and page changes both lead to refresh, which rewrites the
 * headline, the month button and the arrows from that state. A language change leads to relabel,
 * which renews the title and footer, while day and month names stay in the locale given at
 * construction.
 */
#include "widgets/acc_date_picker.h"

#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "theme/acc_colors.h"
#include "theme/acc_icons.h"
#include "theme/acc_theme.h"
#include "utils/acc_clock.h"
#include "widgets/acc_dialog_actions.h"
#include "widgets/acc_dialog_end.h"
#include "widgets/acc_form_kit.h"

#include <QCoroSignal>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// With 14 pixels added on each side below, the dialog comes to 304 + 28 = 332 wide.
constexpr int bodyWidth = 304;
// The body's margins and the shell's sides around the month grid.
constexpr int dialogWidth = bodyWidth + 2 * 14;
// Private use code points: they mean nothing without a font that carries these glyphs, which is
// why iconButton sets the icon font.
constexpr QChar chevronLeft{0xe5cb};
constexpr QChar chevronRight{0xe5cc};
constexpr QChar arrowDropDown{0xe5c5};

// The arrow is button text rather than a QIcon, so refresh can swap its direction with a plain
// setText; the fixed size keeps the row still when it does.
QToolButton *iconButton(QChar glyph, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setFont(accIconFont(22));
    button->setText(glyph);
    button->setAutoRaise(true);
    button->setFixedSize(36, 36);
    return button;
}

} // namespace

AccCalendarGrid::AccCalendarGrid(QWidget *parent) : QCalendarWidget(parent)
{
    // The dialog has its own month button and arrows, so the built-in bar would be a second set of
    // controls.
    setNavigationBarVisible(false);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    setGridVisible(false);
    setDateEditEnabled(false); // typing a date would show the locale's digits

    QTextCharFormat header;
    header.setFont(AccTheme::weekday.font());
    header.setForeground(AccTheme::weekday.qcolor());
    header.setBackground(Qt::white);
    setHeaderTextFormat(header);
    // The weekday formats colour the names above the grid too (the days
    // themselves are drawn by paintCell): no red weekends.
    for (int day = Qt::Monday; day <= Qt::Sunday; ++day)
        setWeekdayTextFormat(static_cast<Qt::DayOfWeek>(day), header);
    // Keeps the inner table from adding a frame, a focus outline or a coloured selection to the
    // cells that paintCell draws.
    setStyleSheet(QStringLiteral("QTableView { background-color: white; border: none; outline: none;"
                                 " selection-background-color: white; }"));
}

// Draws the whole cell without the base class: white ground, then circle or ring, then the number
// on top. The base class would write the number and the selection in its own way.
void AccCalendarGrid::paintCell(QPainter *painter, const QRect &rect, QDate date) const
{
    // The painter belongs to the view and goes on to other cells, so the pen, brush, font and hint
    // changed here are put back at the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->fillRect(rect, Qt::white);

    // A page also holds days of the months before and after; they get neither circle nor ring,
    // even when selected or today.
    const bool inMonth = date.month() == monthShown() && date.year() == yearShown();
    // Both bounds are themselves selectable, and an invalid one sets no limit.
    const bool selectable = (!minimumDate().isValid() || date >= minimumDate())
                            && (!maximumDate().isValid() || date <= maximumDate());
    const bool selected = date == selectedDate();
    const bool today = date == AccClock::today();
    // Leaves 2 pixels free on each side of the shorter edge, up to a diameter of 40: a 43 by 37
    // cell gives 33, a 60 by 50 cell gives 40 instead of 46.
    const qreal side = qMin<qreal>(qMin(rect.width(), rect.height()) - 4, 40);
    // QRect::center() names a whole pixel, so half a pixel is added: a width of 43 from x = 0 has
    // its centre pixel at 21 and its true middle at 21.5.
    const QRectF circle(rect.center().x() - side / 2.0 + 0.5, rect.center().y() - side / 2.0 + 0.5, side, side);

    QColor text = AccTheme::day.qcolor();
    // Selection is tested before today, so a selected today is filled and has no ring.
    if (selected && inMonth) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(AccColors::color(AccColors::primary));
        painter->drawEllipse(circle);
        text = Qt::white;
    } else if (today && inMonth) {
        painter->setPen(QPen(AccColors::color(AccColors::primary), 1));
        painter->setBrush(Qt::NoBrush);
        // Drawn half a pixel further in, so that the 1 pixel line stays inside the circle's
        // outline.
        painter->drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5));
        text = AccColors::color(AccColors::primary);
    }
    // Days of other months are fainter (0.25) than days of the shown month beyond a bound (0.38);
    // a day that is both gets 0.25.
    if (!inMonth || !selectable)
        text.setAlphaF(inMonth ? 0.38 : 0.25);
    painter->setPen(text);
    painter->setFont(AccTheme::day.font());
    painter->drawText(rect, Qt::AlignCenter, QString::number(date.day()));
    painter->restore();
}

// The order matters: the bounds are set before the start date, and refresh and relabel come last
// because they use the label, the buttons and the grid.
AccDatePickerDialog::AccDatePickerDialog(QDate initial, QDate first, QDate last, QLocale names, QWidget *parent)
    : AccDialogShell(parent, QString(), AccIcons::calendarToday, nullptr, nullptr, {}, dialogWidth, false, 560),
      m_names(std::move(names))
{
    // Choosing a day is no typed work: Escape and the close button cancel at once.
    setAsksBeforeDiscarding(false);
    setOnClose([this] { reject(); });
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("accDatePickerBody"));

    m_headline = new QLabel(body);
    m_headline->setTextFormat(Qt::PlainText);
    QFont headline = AccText::font(24, 600);
    m_headline->setFont(headline);

    m_monthButton = new QToolButton(body);
    m_monthButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_monthButton->setFont(AccText::font(13, 700));
    m_previous = iconButton(chevronLeft, body);
    m_next = iconButton(chevronRight, body);

    m_calendar = new AccCalendarGrid(body);
    // The weekday letters and the first column of the week both follow the caller's locale, not
    // the system's.
    m_calendar->setLocale(m_names);
    m_calendar->setFirstDayOfWeek(m_names.firstDayOfWeek());
    // Reversed bounds shrink to the single day `first`: 2024-05-10 to 2024-05-01 becomes
    // 2024-05-10 alone. Otherwise setMaximumDate would pull the minimum down to `last`.
    if (first.isValid() && last.isValid() && last < first)
        last = first;
    if (first.isValid())
        m_calendar->setMinimumDate(first);
    if (last.isValid())
        m_calendar->setMaximumDate(last);
    // Brought into the bounds, so OK without a click also gives an allowed day: 1999-05-03 with a
    // first day of 2000-01-01 starts at 2000-01-01.
    QDate start = initial.isValid() ? initial : AccClock::today();
    if (first.isValid() && start < first)
        start = first;
    if (last.isValid() && start > last)
        start = last;
    m_calendar->setSelectedDate(start);
    m_calendar->setMinimumHeight(260);

    // The labels are empty here; relabel fills them at the end of the constructor.
    m_buttons = AccFormKit::dialogActions(QString(), QString(), [this] { reject(); }, [this] { accept(); });

    auto *navigation = new QHBoxLayout;
    navigation->setContentsMargins(0, 0, 0, 0);
    navigation->addWidget(m_monthButton);
    navigation->addStretch(1);
    navigation->addWidget(m_previous);
    navigation->addWidget(m_next);

    auto *divider = new QFrame(body);
    divider->setFrameShape(QFrame::HLine);

    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(m_headline);
    layout->addWidget(divider);
    layout->addLayout(navigation);
    layout->addWidget(m_calendar, 1);
    setBody(body);
    setActions(m_buttons);

    // Both signals are needed, since paging leaves the selected day as it is. They are connected
    // after the start date is set, so the first texts come from the refresh() call below.
    connect(m_calendar, &QCalendarWidget::selectionChanged, this, &AccDatePickerDialog::refresh);
    connect(m_calendar, &QCalendarWidget::currentPageChanged, this, &AccDatePickerDialog::refresh);
    // A double click or Enter on a day accepts the dialog without going through OK.
    connect(m_calendar, &QCalendarWidget::activated, this, &QDialog::accept);
    connect(m_previous, &QToolButton::clicked, m_calendar, &QCalendarWidget::showPreviousMonth);
    connect(m_next, &QToolButton::clicked, m_calendar, &QCalendarWidget::showNextMonth);
    connect(m_monthButton, &QToolButton::clicked, this, &AccDatePickerDialog::showYearMenu);
    refresh();
    relabel();
    accOnLocaleChanged(this, [this] { relabel(); });
}

QDate AccDatePickerDialog::selectedDate() const
{
    return m_calendar->selectedDate();
}

// Takes the standalone form because no day stands beside the month. In Polish this gives "grudzień
// 2026", while dayTitle uses the form that follows a day, "14 grudnia".
QString AccDatePickerDialog::monthTitle(const QLocale &names, int year, int month)
{
    return names.standaloneMonthName(month, QLocale::LongFormat) + QLatin1Char(' ') + QString::number(year);
}

// Put together by hand because QLocale's own date formatting could write the day in the locale's
// digits. An invalid date gives an empty text.
QString AccDatePickerDialog::dayTitle(const QLocale &names, QDate date)
{
    if (!date.isValid())
        return QString();
    return names.dayName(date.dayOfWeek(), QLocale::LongFormat) + QLatin1Char(' ') + QString::number(date.day())
           + QLatin1Char(' ') + names.monthName(date.month(), QLocale::LongFormat);
}

// Derives everything from the grid's present state, so it can run after a change of any kind and
// as often as needed.
void AccDatePickerDialog::refresh()
{
    m_headline->setText(dayTitle(m_names, selectedDate()));
    m_monthButton->setText(monthTitle(m_names, m_calendar->yearShown(), m_calendar->monthShown()) + QLatin1Char(' ')
                           + arrowDropDown);
    // The arrows point outwards in either direction of writing.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    m_previous->setText(rtl ? chevronRight : chevronLeft);
    m_next->setText(rtl ? chevronLeft : chevronRight);
    // Months are compared by their first days. With a maximum of 2026-12-20, December's 2026-12-01
    // is not before 2026-12-01, so the next arrow is off; compared with the 20th it would stay on
    // and lead to a month without selectable days.
    const QDate shown(m_calendar->yearShown(), m_calendar->monthShown(), 1);
    const QDate min = m_calendar->minimumDate();
    const QDate max = m_calendar->maximumDate();
    m_previous->setEnabled(!min.isValid() || shown > QDate(min.year(), min.month(), 1));
    m_next->setEnabled(!max.isValid() || shown < QDate(max.year(), max.month(), 1));
}

// The constructor calls this too, as it creates the title and the button labels empty.
void AccDatePickerDialog::relabel()
{
    setTitle(accT(QStringLiteral("common.pickDate")));
    m_buttons->setLabels(accT(QStringLiteral("common.cancel")), accT(QStringLiteral("common.ok")));
}

// Built anew for each click, so the range and the check mark match the grid at that moment.
void AccDatePickerDialog::showYearMenu()
{
    auto *menu = new QMenu(this);
    // popup() returns while the menu is still open, so it lives on the heap and deletes itself on
    // closing; otherwise each click would leave one more child on the dialog.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const int from = m_calendar->minimumDate().isValid() ? m_calendar->minimumDate().year() : 1900;
    const int to = m_calendar->maximumDate().isValid() ? m_calendar->maximumDate().year() : 2100;
    for (int year = from; year <= to; ++year) {
        QAction *action = menu->addAction(QString::number(year));
        action->setCheckable(true);
        action->setChecked(year == m_calendar->yearShown());
        // Moves the page and keeps the month; the selected day stays until another is chosen. The
        // page change then reaches refresh, which renews the month button.
        connect(action, &QAction::triggered, this,
                [this, year] { m_calendar->setCurrentPage(year, m_calendar->monthShown()); });
    }
    menu->popup(m_monthButton->mapToGlobal(QPoint(0, m_monthButton->height())));
}

QCoro::Task<std::optional<QDate>> showAccDatePicker(QWidget *parent, QDate initial, QDate first, QDate last)
{
    const QLocale names = accLanguage().materialLocale();
    // The parent may be destroyed during the wait and take the dialog with it, hence the QPointer.
    QPointer<AccDatePickerDialog> dialog = new AccDatePickerDialog(initial, first, last, names, parent);
    // Connected before open(), so that no end of the dialog is missed.
    AccDialogEnd end(dialog);
    dialog->open();
    const int result = co_await qCoro(&end, &AccDialogEnd::ended);
    // The dialog was destroyed while waiting: there is no grid left to read, and the answer is the
    // same as for a cancel.
    if (!dialog)
        co_return std::nullopt;
    const QDate chosen = dialog->selectedDate();
    // Released before the result is looked at, so both OK and cancel clean up.
    dialog->deleteLater();
    if (result != QDialog::Accepted)
        co_return std::nullopt;
    co_return chosen;
}

