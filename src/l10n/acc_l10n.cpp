#include "l10n/acc_l10n.h"

#include "l10n/acc_locale_controller.h"
#include "l10n/acc_strings_data.h"

QString AccL10n::t(const QString &key, const AccLabelParams &params) const
{
    QString text = AccStringsData::instance().lookup(m_locale, key);
    for (const auto &[name, value] : params) {
        const QString replacement = value.isNull() ? QStringLiteral("null") : value.toString();
        text.replace(QLatin1Char('{') + name + QLatin1Char('}'), replacement);
    }
    return text;
}

QString accT(const QString &key, const AccLabelParams &params)
{
    return AccLocaleController::instance()->l10n().t(key, params);
}

void accOnLocaleChanged(QObject *owner, std::function<void()> relabel)
{
    if (!owner || !relabel)
        return;
    relabel();
    QObject::connect(AccLocaleController::instance(), &AccLocaleController::changed, owner,
                     [relabel = std::move(relabel)] { relabel(); });
}
