/*
 * Turns raw service texts into what a page shows: clock times, actor names and voucher notes.
 * Blank input becomes accDash, and text that does not fit the expected form comes back trimmed
 * instead of failing. The overloads without a language only pass accLanguage() on, so the rules
 * live in one place.
 */
#include "utils/acc_display_text.h"

#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "utils/acc_number_format.h"

#include <QRegularExpression>

QString accFormatTime12h(const QString &time, AccLocale locale)
{
    const QString text = time.trimmed();
    if (text.isEmpty() || text == accDash)
        return accDash;
    // [0-9], not \d: the time must be written in English digits.
    static const QRegularExpression clock(QStringLiteral("^([0-9]{1,2}):([0-9]{2})"));
    // The pattern is anchored at the start only, so "13:05:59" matches with 13 and 05.
    const QRegularExpressionMatch match = clock.match(text);
    if (!match.hasMatch())
        return text;
    const int hour = match.captured(1).toInt();
    const int minute = match.captured(2).toInt();
    // Two digits can still be no clock time: "24:00" or "12:75" is returned as written, not
    // wrapped round.
    if (hour > 23 || minute > 59)
        return text;
    const bool afternoon = hour >= 12;
    QString suffix;
    if (locale.isRightToLeft())
        suffix = afternoon ? QStringLiteral("م") : QStringLiteral("ص");
    else
        suffix = afternoon ? QStringLiteral("PM") : QStringLiteral("AM");
    // Hours 0 and 12 both show as 12: "00:05" gives "12:05 AM", "12:05" gives "12:05 PM" and
    // "13:05" gives "1:05 PM".
    const int shown = hour == 0 ? 12 : (hour > 12 ? hour - 12 : hour);
    return QStringLiteral("%1:%2 %3").arg(shown).arg(minute, 2, 10, QLatin1Char('0')).arg(suffix);
}

QString accFormatTime12h(const QString &time)
{
    return accFormatTime12h(time, accLanguage());
}

QString accFormatTimeRange12h(const QString &from, const QString &to, AccLocale locale)
{
    // Each end is formatted by itself, so a blank one shows as a dash beside the other time.
    return accFormatTime12h(from, locale) + QStringLiteral(" — ") + accFormatTime12h(to, locale);
}

QString accFormatTimeRange12h(const QString &from, const QString &to)
{
    return accFormatTimeRange12h(from, to, accLanguage());
}

QString accDisplayActorName(const QString &name, AccLocale locale)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return accDash;
    if (trimmed.compare(QLatin1String("system"), Qt::CaseInsensitive) == 0)
        return AccL10n(locale).t(QStringLiteral("common.systemActor"));
    return trimmed;
}

QString accDisplayActorName(const QString &name)
{
    return accDisplayActorName(name, accLanguage());
}

QString accFormatVoucherNotesForDisplay(const QString &notes)
{
    QString text = notes.trimmed();
    if (text.isEmpty())
        return accDash;
    static const QRegularExpression dashedList(QStringLiteral("\\s*—\\s*#oids:[0-9,\\s]*"));
    static const QRegularExpression bareList(QStringLiteral("\\s*#oids:[0-9,\\s]*"));
    static const QRegularExpression trailingDash(QStringLiteral("\\s*—\\s*$"));
    // The list goes together with its dash first; with the bare pattern first, a dash before a
    // list in mid-text would stay, since trailingDash matches only at the end.
    text.remove(dashedList);
    text.remove(bareList);
    text.remove(trailingDash);
    text = text.trimmed();
    return text.isEmpty() ? accDash : text;
}
