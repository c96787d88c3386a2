#include "widgets/acc_lookup_resolvers.h"

#include "core/acc_json_coercion.h"
#include "core/acc_search_fold.h"
#include "l10n/acc_localized_name.h"
#include "utils/acc_json_display.h"
#include "utils/acc_number_format.h"

#include <QStringList>

#include <algorithm>
#include <functional>
#include <initializer_list>

namespace {

// The texts of a row that one step of a resolver looks at.
using RowTexts = std::function<QStringList(const AccJsonObject &row)>;

// The key's text form; empty when absent or null.
QString textOf(const AccJsonObject &row, const char *key)
{
    return asString(row, key).value_or(QString());
}

using Keys = QList<const char *>;

RowTexts keys(Keys list)
{
    return [list](const AccJsonObject &row) {
        QStringList texts;
        for (const char *key : list)
            texts << textOf(row, key);
        return texts;
    };
}

RowTexts localizedName(AccLocale language)
{
    return [language](const AccJsonObject &row) { return QStringList{AccLocalizedName::resolve(row, language)}; };
}

// The names the service fills for every language, and those it always fills.
const Keys kFiveNames = {"name", "name_ar", "name_ku", "name_fa", "name_tr"};
const Keys kThreeNames = {"name", "name_ar", "name_ku"};

// A text as the resolvers compare it: trimmed, in its search form
// (accSearchFold: letter case and the Arabic-script spellings folded).
QString normal(const QString &text)
{
    return accSearchFold(text.trimmed());
}

// The only row `holds` takes; none when none or several do.
std::optional<AccJsonObject> onlyRow(const QList<AccJsonObject> &rows,
                                     const std::function<bool(const AccJsonObject &row)> &holds)
{
    const AccJsonObject *found = nullptr;
    for (const AccJsonObject &row : rows) {
        if (!holds(row))
            continue;
        if (found)
            return std::nullopt;
        found = &row;
    }
    if (found)
        return *found;
    return std::nullopt;
}

// The first row whose texts of an equality pass equal the typed text
// `q` (normalised), the passes tried in order.
std::optional<AccJsonObject> equalRow(const QList<AccJsonObject> &rows, const QString &q,
                                      std::initializer_list<RowTexts> equalityPasses)
{
    for (const RowTexts &pass : equalityPasses) {
        for (const AccJsonObject &row : rows) {
            const QStringList texts = pass(row);
            for (const QString &candidate : texts) {
                if (normal(candidate) == q)
                    return row;
            }
        }
    }
    return std::nullopt;
}

// The row whose texts of an equality pass equal the typed text, the passes
// tried in order; else the only row one of whose `partial` texts holds it.
std::optional<AccJsonObject> resolve(const QList<AccJsonObject> &rows, const QString &text,
                                     std::initializer_list<RowTexts> equalityPasses, const RowTexts &partial)
{
    const QString q = normal(text);
    if (q.isEmpty())
        return std::nullopt;
    if (std::optional<AccJsonObject> equal = equalRow(rows, q, equalityPasses))
        return equal;
    return onlyRow(rows, [&q, &partial](const AccJsonObject &row) {
        const QStringList texts = partial(row);
        return std::any_of(texts.cbegin(), texts.cend(),
                           [&q](const QString &candidate) { return accSearchFold(candidate).contains(q); });
    });
}

// The partial texts of a row: the code, the name in the language and the
// given names joined with single blanks.
RowTexts codeNameAndNames(AccLocale language, Keys list, bool withCode)
{
    return [language, list, withCode](const AccJsonObject &row) {
        QStringList texts;
        if (withCode)
            texts << textOf(row, "code");
        texts << AccLocalizedName::resolve(row, language);
        if (!list.isEmpty()) {
            QStringList joined;
            for (const char *key : list)
                joined << textOf(row, key);
            texts << joined.join(QLatin1Char(' '));
        }
        return texts;
    };
}

// "code — name"; the code alone without a name, the name alone without a code.
QString codeAndName(const AccJsonObject &row, AccLocale language)
{
    const QString code = accJsonTrimmed(row, "code");
    const QString name = AccLocalizedName::resolve(row, language);
    if (name.isEmpty() || name == accDash)
        return code;
    if (code.isEmpty())
        return name;
    return code + QStringLiteral(" \u2014 ") + name;
}

} // namespace

std::optional<AccJsonObject> accResolveItemBySkuOrName(const QList<AccJsonObject> &rows, const QString &text)
{
    return resolve(rows, text, {keys({"sku"}), keys({"name"}), keys({"barcode"})}, keys({"name"}));
}

std::optional<AccJsonObject> accResolveWarehouseByCodeOrName(const QList<AccJsonObject> &rows, const QString &text,
                                                             AccLocale language)
{
    return resolve(rows, text, {keys({"code"}), localizedName(language), keys(kFiveNames)},
                   codeNameAndNames(language, kFiveNames, true));
}

std::optional<AccJsonObject> accResolveUnitByCodeOrName(const QList<AccJsonObject> &rows, const QString &text,
                                                        AccLocale language)
{
    return resolve(rows, text, {keys({"code"}), localizedName(language), keys(kThreeNames)},
                   codeNameAndNames(language, kThreeNames, true));
}

std::optional<AccJsonObject> accResolveMenuItemByName(const QList<AccJsonObject> &rows, const QString &text,
                                                      AccLocale language)
{
    return resolve(rows, text, {localizedName(language), keys(kThreeNames)},
                   codeNameAndNames(language, kThreeNames, false));
}

std::optional<AccJsonObject> accResolveExpenseTypeByCodeOrName(const QList<AccJsonObject> &rows,
                                                               const QString &text, AccLocale language)
{
    return resolve(rows, text, {keys({"code"}), localizedName(language)}, codeNameAndNames(language, {}, true));
}

std::optional<AccJsonObject> accResolveDebtAccountByNameOrId(const QList<AccJsonObject> &rows, const QString &text)
{
    const QString q = normal(text);
    if (q.isEmpty())
        return std::nullopt;
    if (std::optional<AccJsonObject> named = equalRow(rows, q, {keys({"name"})}))
        return named;
    return onlyRow(rows, [&q](const AccJsonObject &row) {
        return accSearchFold(textOf(row, "name")).contains(q) || normal(textOf(row, "id")) == q;
    });
}

std::optional<AccJsonObject> accResolveLookupByCodeOrName(const QList<AccJsonObject> &rows, const QString &text)
{
    return resolve(rows, text, {keys({"code"}), keys({"name"})}, keys({"code", "name"}));
}

QString accItemSkuDisplay(const AccJsonObject &row)
{
    return accJsonTrimmed(row, "sku");
}

QString accWarehouseNameDisplay(const AccJsonObject &row, AccLocale language)
{
    return codeAndName(row, language);
}

QString accUnitDisplay(const AccJsonObject &row, AccLocale language)
{
    return codeAndName(row, language);
}

QString accSupplierNameDisplay(const AccJsonObject &row)
{
    return accJsonTrimmed(row, "name");
}

QString accDebtAccountNameDisplay(const AccJsonObject &row)
{
    return accJsonTrimmed(row, "name");
}

QString accCurrencyCodeDisplay(const AccJsonObject &row)
{
    return accJsonTrimmed(row, "code");
}
