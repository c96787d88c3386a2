/*
 * Builds table pickers over JSON rows from label keys and small functions that read a row. The
 * column builders return columns whose cell functions read the row through textOf, nameOf or
 * categoryNameOf when a cell is asked for, and openPicker hands columns, rows and matching rule on
 * to showAccTablePickerDialog. The helpers keep no state between calls and turn a missing value
 * into a fallback, so a row with gaps still gives its cells.
 */
#include "widgets/acc_picker_parts.h"

#include "core/acc_json_coercion.h"
#include "core/acc_search_fold.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "l10n/acc_localized_name.h"
#include "theme/acc_colors.h"
#include "utils/acc_number_format.h"

#include <QStringList>

namespace {

QString categoryNameOf(const AccJsonObject &row)
{
    // The pointer is null for a row without a category object, so it is tested before the name is
    // read.
    const AccJsonObject *category = asMap(row, "category");
    return category ? AccPickerParts::nameOf(*category) : accDash;
}

} // namespace

namespace AccPickerParts {

QCoro::Task<std::optional<AccJsonObject>> openPicker(QWidget *context, Texts texts, char16_t icon,
                                                     QList<Column> columns, QList<AccJsonObject> rows, Matches matches,
                                                     QString initialQuery, Search search, qreal maxHeight,
                                                     qreal maxWidth)
{
    // The title, hint and empty text are translated here while the count goes on as a key, so
    // Texts must hold label keys throughout, not finished texts.
    return showAccTablePickerDialog<AccJsonObject>(
        context, accT(QString::fromLatin1(texts.title)), icon, std::move(columns), std::move(rows),
        std::move(matches), std::move(initialQuery), accT(QString::fromLatin1(texts.searchHint)),
        accT(QString::fromLatin1(texts.emptyText)), QString::fromLatin1(texts.count),
        std::move(search), maxHeight, maxWidth);
}

QString textOf(const AccJsonObject &row, const char *key, const QString &missing)
{
    return asString(row, key).value_or(missing);
}

QString nameOf(const AccJsonObject &row)
{
    return AccLocalizedName::resolve(row, accLanguage());
}

QString joined(const AccJsonObject &row, std::initializer_list<const char *> keys)
{
    // A missing text keeps its place between the blanks: "A1", nothing and "7" give "A1", two
    // blanks and "7".
    QStringList texts;
    for (const char *key : keys)
        texts << textOf(row, key);
    return texts.join(QLatin1Char(' '));
}

qint64 idOf(const AccJsonObject &row)
{
    // Rows without a readable id all share 0, so 0 does not identify a row.
    return asInt(row, "id").value_or(0);
}

bool anyContains(std::initializer_list<QString> texts, const QString &query)
{
    // A query that folds to an empty text is contained in every text, so it finds any row for
    // which at least one text is given.
    const QString needle = accSearchFold(query);
    for (const QString &text : texts)
        if (accSearchFold(text).contains(needle))
            return true;
    return false;
}

bool matchesCodeOrName(const AccJsonObject &row, const QString &query)
{
    return anyContains({textOf(row, "code"), nameOf(row)}, query);
}

QString positiveWholeAmount(std::optional<double> value)
{
    // The dash stands for an absent value, for 0 and for anything below it.
    return value && *value > 0 ? accFormatWholeAmount(*value) : accDash;
}

AccTableCell plainCell(const QString &text)
{
    return AccTablePickerCells::text(text);
}

AccTableCell keyCell(const QString &text)
{
    return AccTablePickerCells::text(text, AccColors::primary, 800);
}

Column codeColumn(const char *labelKey, qreal width, qreal minWidth)
{
    // No fallback is given to textOf, so a missing code leaves the cell empty, unlike textColumn
    // with its dash.
    return {.labelKey = QString::fromLatin1(labelKey), .width = width, .minWidth = minWidth,
            .cell = [](int, const AccJsonObject &row) { return keyCell(textOf(row, "code")); }};
}

Column nameColumn(const char *labelKey, qreal width, qreal minWidth)
{
    return {.labelKey = QString::fromLatin1(labelKey), .width = width, .minWidth = minWidth,
            .cell = [](int, const AccJsonObject &row) { return plainCell(nameOf(row)); }};
}

Column categoryColumn(const char *labelKey, qreal width, qreal minWidth)
{
    return {.labelKey = QString::fromLatin1(labelKey), .width = width, .minWidth = minWidth,
            .cell = [](int, const AccJsonObject &row) { return plainCell(categoryNameOf(row)); }};
}

Column textColumn(const char *labelKey, qreal width, qreal minWidth, const char *key)
{
    // The cell function keeps the bare pointer, so the key must outlive the column, as a string
    // literal does; labelKey is copied into a QString and need not.
    return {.labelKey = QString::fromLatin1(labelKey), .width = width, .minWidth = minWidth,
            .cell = [key](int, const AccJsonObject &row) { return plainCell(textOf(row, key, accDash)); }};
}

} // namespace AccPickerParts
