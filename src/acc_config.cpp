/*
 * Turns the stored preference into the service address: loading reads the text, resolving
 * normalises and maps it, and a changed result is saved before it is returned.
 */
#include "acc_config.h"

#include "core/acc_settings.h"

QString accCanonicalApiBase()
{
    return QStringLiteral("https://accounting.korvane.example");
}

QString accLegacyApiHost()
{
    return QStringLiteral("api.korvane.example");
}

QString normalizeApiBase(const QString &text)
{
    QString normalized = text.trimmed();
    if (normalized.endsWith(QLatin1Char('/')))
        normalized.chop(1);
    return normalized;
}

QString resolveApiBase(const QString &text)
{
    const QString normalized = normalizeApiBase(text);
    const QString lower = normalized.toLower();
    const QString canonical = accCanonicalApiBase();
    QString plainHttp = canonical;
    plainHttp.replace(QLatin1String("https://"), QLatin1String("http://"));
    if (lower.contains(accLegacyApiHost()) || lower == plainHttp || lower == canonical + QLatin1String("/public"))
        return canonical;
    return normalized;
}

QString AccApiSettings::loadBaseUrl()
{
    auto settings = AccSettings::open();
    AccSettings::check(*settings);
    const QString stored = settings->value(QLatin1String(kBaseUrlKey)).toString();
    if (stored.trimmed().isEmpty())
        return accCanonicalApiBase();

    const QString resolved = resolveApiBase(stored);
    // Compared with the normalised text, so a stray blank or trailing "/" alone causes no write.
    if (resolved != normalizeApiBase(stored)) {
        settings->setValue(QLatin1String(kBaseUrlKey), resolved);
        // Forces the write out now, so the check that follows can see its failure.
        settings->sync();
        AccSettings::check(*settings);
    }
    return resolved;
}
