/*
 * Looks up label texts for a language and fills their placeholders. The free functions ask the
 * locale controller for its translator on each call and so follow a change of language; tn() picks
 * a plural key first and then goes through t().
 */
#include "l10n/acc_l10n.h"

#include "l10n/acc_locale_controller.h"
#include "l10n/acc_strings_data.h"

QString AccL10n::t(const QString &key, const AccLabelParams &params) const
{
    QString text = AccStringsData::instance().lookup(m_locale, key);
    // Later entries also work on text that earlier values brought in: if "a" has the value "{b}",
    // a following entry "b" replaces that too.
    for (const auto &[name, value] : params) {
        const QString replacement = value.isNull() ? QStringLiteral("null") : value.toString();
        text.replace(QLatin1Char('{') + name + QLatin1Char('}'), replacement);
    }
    return text;
}

QString AccL10n::tn(const QString &key, qint64 count, const AccLabelParams &params) const
{
    const QString form = key + QLatin1Char('.') + accPluralForm(m_locale, count);
    const QString chosen = AccStringsData::instance().hasText(m_locale, form) ? form : key;
    // Params from the caller are used alone, so "{n}" stays unfilled unless they name it.
    return t(chosen, params.isEmpty() ? AccLabelParams{{QStringLiteral("n"), QString::number(count)}} : params);
}

QString accT(const QString &key, const AccLabelParams &params)
{
    return AccLocaleController::instance()->l10n().t(key, params);
}

QString accLabel(const char *key)
{
    return accT(QString::fromLatin1(key));
}

QString accPluralForm(AccLocale locale, qint64 count)
{
    const qint64 n = count < 0 ? -count : count;
    switch (locale) {
    case AccLocale::ar: {
        // Few and many go by the last two digits, but one and two only by the whole number: 103
        // gives few, 111 gives many, and 100, 101 and 102 give other.
        const qint64 hundreds = n % 100;
        if (n == 0)
            return QStringLiteral("zero");
        if (n == 1)
            return QStringLiteral("one");
        if (n == 2)
            return QStringLiteral("two");
        if (hundreds >= 3 && hundreds <= 10)
            return QStringLiteral("few");
        if (hundreds >= 11)
            return QStringLiteral("many");
        return QStringLiteral("other");
    }
    case AccLocale::fa:
        return n <= 1 ? QStringLiteral("one") : QStringLiteral("other");
    case AccLocale::ku:
    case AccLocale::tr:
    case AccLocale::en:
        break;
    }
    return n == 1 ? QStringLiteral("one") : QStringLiteral("other");
}

QString accTn(const QString &key, qint64 count, const AccLabelParams &params)
{
    return AccLocaleController::instance()->l10n().tn(key, count, params);
}

void accOnLocaleChanged(QObject *owner, std::function<void()> relabel)
{
    if (!owner || !relabel)
        return;
    // This call must come before the connect, which moves `relabel` away. With `owner` as the
    // context object, Qt drops the connection when it is destroyed.
    relabel();
    QObject::connect(AccLocaleController::instance(), &AccLocaleController::changed, owner,
                     [relabel = std::move(relabel)] { relabel(); });
}
