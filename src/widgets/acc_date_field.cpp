/*
 * A form field for a date, made of a line edit and a calendar button. Text set from code is shown
 * in ISO form where it can be read as a date, and typed text is normalized when the edit loses
 * focus; text that cannot be read stays as it is. The button opens a picker through openPicker(),
 * and in pick-only mode a click or a key on the edit does the same.
 */
#include "widgets/acc_date_field.h"

#include "l10n/acc_l10n.h"
#include "theme/acc_icons.h"
#include "theme/acc_theme.h"
#include "utils/acc_clock.h"
#include "utils/acc_date_input.h"
#include "utils/acc_dates.h"
#include "widgets/acc_char_filter.h"
#include "widgets/acc_date_picker.h"
#include "widgets/acc_form_kit.h"

#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QToolButton>

#include <algorithm>

namespace {

// A stored date as the field shows it: a whole ISO 8601 date or date-time
// and a day written "dd/MM/yyyy" (or with "." or "-") become "yyyy-MM-dd";
// anything else stays as it came.
QString shownDate(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || normalizeIsoDateText(trimmed))
        return text;
    static const QRegularExpression dayFirst(QStringLiteral("^(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{4})$"));
    if (const QRegularExpressionMatch match = dayFirst.match(trimmed); match.hasMatch()) {
        // The captures are passed in reverse, as year, month, day: "5/3/2024" is 5 March 2024. A
        // day that does not exist, such as "31/02/2024", is not valid and is shown as it came.
        const QDate date(match.captured(3).toInt(), match.captured(2).toInt(), match.captured(1).toInt());
        return date.isValid() ? formatIsoDate(date) : text;
    }
    const QString stored = formatApiDateOnly(trimmed, QString());
    return parseStrictIsoDate(stored) ? stored : text;
}

} // namespace

AccDateField::AccDateField(const QString &text, QWidget *parent) : AccFieldShell({}, false, parent)
{
    setObjectName(QStringLiteral("accDateField"));
    m_edit = new QLineEdit(this);
    AccFormKit::inlineInputDecoration(m_edit, QStringLiteral("YYYY-MM-DD"));
    // Room for the whole hint and a whole date: never "YYYY-MM-…".
    const QFontMetrics metrics(AccTheme::inlineField.font());
    m_edit->setMinimumWidth(std::max(metrics.horizontalAdvance(QStringLiteral("YYYY-MM-DD")),
                                     metrics.horizontalAdvance(QStringLiteral("0000-00-00")))
                            + 8);
    AccCharFilter::install(m_edit, AccCharFilter::dateChars(), maxLength);
    m_edit->setText(shownDate(text));
    m_edit->installEventFilter(this);
    m_calendar = AccFormKit::suffixIconButton(
        AccIcons::calendarToday,
        [this] { openPicker(); },
        AccColors::primary);
    m_calendar->setObjectName(QStringLiteral("accDateFieldCalendar"));
    accOnLocaleChanged(m_calendar, [this] { m_calendar->setToolTip(accT(QStringLiteral("common.pickDate"))); });
    addChild(m_edit);
    addChild(m_calendar);
}

QString AccDateField::text() const
{
    return m_edit->text().trimmed();
}

void AccDateField::setText(const QString &text)
{
    m_edit->setText(shownDate(text));
}

std::optional<QString> AccDateField::isoDate() const
{
    return normalizeIsoDateText(m_edit->text());
}

void AccDateField::normalize()
{
    // Setting the text moves the cursor to the end and clears the undo history, so it is done only
    // when the spelling really changes.
    if (const std::optional<QString> normalized = isoDate(); normalized && *normalized != m_edit->text())
        m_edit->setText(*normalized);
}

QCoro::Task<> AccDateField::pickDate()
{
    // The field may be destroyed while the picker is open, so self must be checked after the
    // co_await before a member is touched.
    QPointer<AccDateField> self(this);
    try {
        // A typed text that is no calendar day opens on today, never on a
        // day it would roll over to ("2026-02-30" is not 2 March), and the
        // field shows it is wrong.
        const std::optional<QString> typed = normalizeIsoOrCompactDateText(text());
        const bool wrong = !text().isEmpty() && !typed;
        if (wrong)
            accSetFieldError(this, true);
        const QDate initial = typed ? QDate::fromString(*typed, Qt::ISODate) : AccClock::today();
        const std::optional<QDate> chosen = co_await showAccDatePicker(window(), initial, firstDate(), lastDate());
        // Leaving without a choice keeps the text, and an error mark set above stays too.
        if (!self || !chosen)
            co_return;
        accSetFieldError(this, false);
        m_edit->setText(formatIsoDate(*chosen));
        // Sent once the new text is in place, so a slot can read it with text(). setText() and
        // normalize() do not send this signal.
        Q_EMIT datePicked();
    } catch (...) {
        // The picker has no failure of its own to show; the field keeps its text.
    }
}

void AccDateField::setPicker(std::function<void()> picker)
{
    m_picker = std::move(picker);
}

void AccDateField::openPicker()
{
    // A picker given to setPicker() replaces the built-in one. The task of pickDate() is not
    // awaited here, which is why that function catches its own exceptions.
    if (m_picker)
        m_picker();
    else
        pickDate();
}

void AccDateField::setPickOnly(bool enterPicks)
{
    m_pickOnly = true;
    m_enterPicks = enterPicks;
    m_edit->setReadOnly(true);
    m_edit->setValidator(nullptr);
    // QLineEdit cuts even text set from code at its maximum length, so the constructor's limit is
    // raised to Qt's default.
    m_edit->setMaxLength(32767);
    m_edit->setCursor(Qt::PointingHandCursor);
}

bool AccDateField::eventFilter(QObject *watched, QEvent *event)
{
    // The event is not consumed here, because the edit must still handle losing the focus.
    if (watched == m_edit && event->type() == QEvent::FocusOut && !m_pickOnly)
        normalize();
    if (watched == m_edit && m_pickOnly) {
        const auto *key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent *>(event) : nullptr;
        const bool opens = (event->type() == QEvent::MouseButtonRelease
                            && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
                           || (key && (((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && m_enterPicks)
                                       || key->key() == Qt::Key_Space));
        // Returning true keeps the event from the edit. Enter without m_enterPicks is passed on as
        // usual, while Space opens the picker either way.
        if (opens) {
            openPicker();
            return true;
        }
    }
    return AccFieldShell::eventFilter(watched, event);
}
