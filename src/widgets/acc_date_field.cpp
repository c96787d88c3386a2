#include "widgets/acc_date_field.h"

#include "theme/acc_icons.h"
#include "utils/acc_clock.h"
#include "utils/acc_dates.h"
#include "widgets/acc_char_filter.h"
#include "widgets/acc_date_picker.h"
#include "widgets/acc_purchase_ui.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

AccDateField::AccDateField(const QString &text, QWidget *parent) : AccFieldShell({}, false, parent)
{
    setObjectName(QStringLiteral("accDateField"));
    m_edit = new QLineEdit(this);
    AccPurchaseUi::inlineInputDecoration(m_edit, QStringLiteral("YYYY-MM-DD"));
    AccCharFilter::install(m_edit, AccCharFilter::dateChars(), maxLength);
    m_edit->setText(text);
    m_edit->installEventFilter(this);
    m_calendar = AccPurchaseUi::suffixIconButton(
        AccIcons::calendarToday,
        [this] { openPicker(); },
        AccColors::primary);
    m_calendar->setObjectName(QStringLiteral("accDateFieldCalendar"));
    addChild(m_edit);
    addChild(m_calendar);
}

QString AccDateField::text() const
{
    return m_edit->text().trimmed();
}

void AccDateField::setText(const QString &text)
{
    m_edit->setText(text);
}

std::optional<QString> AccDateField::isoDate() const
{
    return normalizeIsoDateText(m_edit->text());
}

void AccDateField::normalize()
{
    if (const std::optional<QString> normalized = isoDate(); normalized && *normalized != m_edit->text())
        m_edit->setText(*normalized);
}

QCoro::Task<> AccDateField::pickDate()
{
    QPointer<AccDateField> self(this);
    try {
        std::optional<QDate> shown = parseFlexibleIsoDate(text());
        if (!shown)
            shown = parseLenientIsoDate(text());
        const QDate initial = shown.value_or(AccClock::today());
        const std::optional<QDate> chosen = co_await showAccDatePicker(window(), initial, firstDate(), lastDate());
        if (!self || !chosen)
            co_return;
        m_edit->setText(formatIsoDate(*chosen));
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
    if (m_picker)
        m_picker();
    else
        pickDate();
}

void AccDateField::setPickOnly()
{
    m_pickOnly = true;
    m_edit->setReadOnly(true);
    m_edit->setValidator(nullptr);
    m_edit->setMaxLength(32767);
    m_edit->setCursor(Qt::PointingHandCursor);
}

bool AccDateField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && event->type() == QEvent::FocusOut && !m_pickOnly)
        normalize();
    if (watched == m_edit && m_pickOnly) {
        const auto *key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent *>(event) : nullptr;
        const bool opens = (event->type() == QEvent::MouseButtonRelease
                            && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
                           || (key && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter
                                       || key->key() == Qt::Key_Space));
        if (opens) {
            openPicker();
            return true;
        }
    }
    return AccFieldShell::eventFilter(watched, event);
}
