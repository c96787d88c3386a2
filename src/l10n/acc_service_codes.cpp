/*
 * Turns short codes into texts to show. The key functions map a known code to a label key and give
 * none for others; the text functions translate what is known and otherwise show a given text or
 * the code, with a dash when nothing is left.
 */
#include "l10n/acc_service_codes.h"

#include "l10n/acc_l10n.h"

#include <QChar>

#include <initializer_list>
#include <utility>

namespace {

const QString kCodeDash = QStringLiteral("\u2014");

} // namespace

QString accReadableCode(const QString &code)
{
    QString text = code.trimmed();
    // Separators become spaces first, so that simplified() can join runs and trim the ends:
    // "_stock--count" gives "Stock count", while "--" ends up empty and gives the dash.
    text.replace(QLatin1Char('_'), QLatin1Char(' ')).replace(QLatin1Char('-'), QLatin1Char(' '));
    text = text.simplified();
    if (text.isEmpty())
        return kCodeDash;
    // Needs at least one character, hence the check above. The other letters keep their case:
    // "in_STOCK" gives "In STOCK".
    text[0] = text.at(0).toUpper();
    return text;
}

namespace {

using CodeKeys = std::initializer_list<std::pair<const char *, const char *>>;

// The key `codes` gives `code` (trimmed, in any letter case); none.
std::optional<QString> keyOfCode(const QString &code, CodeKeys codes)
{
    // Only the incoming code is lowered, so the codes in the tables must be written in lower case
    // to match.
    const QString value = code.trimmed().toLower();
    for (const auto &[known, key] : codes) {
        if (value == QLatin1String(known))
            return QString::fromLatin1(key);
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> accWasteTypeKey(const QString &type)
{
    return keyOfCode(type, {{"damage", "wasteIssue.typeDamage"},
                            {"spoilage", "wasteIssue.typeSpoilage"},
                            {"loss", "wasteIssue.typeLoss"},
                            {"other", "wasteIssue.typeOther"},
                            {"theft", "wasteIssue.typeTheft"}});
}

std::optional<QString> accDebtEntryKey(const QString &type)
{
    return keyOfCode(type, {{"charge", "reports.entryCharge"}, {"payment", "reports.entryPayment"}});
}

std::optional<QString> accPayrollEntryKey(const QString &type)
{
    return keyOfCode(type, {{"advance", "payroll.txAdvance"},
                            {"deduction", "payroll.txDeduction"},
                            {"payment", "payroll.txPayment"}});
}

// A known key wins over `given`, and `given` over the code; a blank `given` counts as none. The
// label is in `language`, which may differ from the current one that accT() uses.
QString accCodeText(const QString &code, const std::optional<QString> &key, const QString &given, AccLocale language)
{
    if (key)
        return AccL10n(language).t(*key);
    if (!given.trimmed().isEmpty())
        return given.trimmed();
    return accReadableCode(code);
}

QString accWasteTypeText(const std::optional<QString> &type)
{
    if (!type)
        return kCodeDash;
    if (const std::optional<QString> key = accWasteTypeKey(*type))
        return accT(*key);
    return accReadableCode(*type);
}

QString accIssueSourceText(const std::optional<QString> &source)
{
    const QString text = source.value_or(QString()).trimmed();
    if (text.compare(QLatin1String("manual"), Qt::CaseInsensitive) == 0)
        return accT(QStringLiteral("manufacturingIssue.sourceManual"));
    // Other sources keep their separators and case, unlike accReadableCode(): "PO_12" stays
    // "PO_12".
    return text.isEmpty() ? kCodeDash : text;
}
