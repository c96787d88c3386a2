/*
 * Keeps the pairs with their values already encoded, so toString() only has to join them and can
 * be called repeatedly.
 */
#include "core/acc_query.h"

#include <QUrl>

AccQuery &AccQuery::add(const QString &key, const QString &value)
{
    return addRaw(key, encode(value));
}

AccQuery &AccQuery::addRaw(const QString &key, const QString &text)
{
    m_pairs.append({key, text});
    return *this;
}

QString AccQuery::toString() const
{
    QString text;
    for (const auto &[key, value] : m_pairs) {
        text += text.isEmpty() ? QLatin1Char('?') : QLatin1Char('&');
        text += key + QLatin1Char('=') + value;
    }
    return text;
}

QString AccQuery::encode(const QString &value)
{
    QByteArray encoded = QUrl::toPercentEncoding(value);
    // A literal plus is already "%2B" by now, so a plus in the result can only stand for a blank.
    encoded.replace("%20", "+");
    return QString::fromLatin1(encoded);
}
