/*
 * Decides whether a write whose answer was lost took effect, by comparing the body that was sent
 * with records read again. The helpers at the top reduce loosely typed JSON to comparable values
 * and lines; accHoldsFigures and accMadeBy apply them to one record. accFindCreated and
 * accFindChanged turn those verdicts into stored, not stored or unsure. The coroutines at the end
 * await a reading and pass its result to these plain functions, or judge a post or delete
 * directly. No state is kept between calls.
 */
#include "data/repositories/acc_written_record.h"

#include "core/acc_json_coercion.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace {

// Amounts and quantities this far apart are the same.
constexpr double kFigureTolerance = 0.0001;
// A record made this long before the clock says now is no longer the one a
// lost write made (the clocks of the client and the service may differ).
constexpr qint64 kRecentSeconds = 15 * 60;

// Blank covers a missing key (null pointer), a JSON null and a text of nothing but spaces. Zero,
// false and an empty array are values, so a sent null does not match a held 0.
bool isBlank(const AccJson *value)
{
    if (!value || value->is_null())
        return true;
    return value->is_string() && QString::fromStdString(value->get<std::string>()).trimmed().isEmpty();
}

// A value that reads as a number: a JSON number, or a text of one.
std::optional<double> numberOf(const AccJson &value)
{
    if (value.is_number())
        return value.get<double>();
    if (value.is_string()) {
        bool ok = false;
        const double number = QString::fromStdString(value.get<std::string>()).trimmed().toDouble(&ok);
        if (ok && std::isfinite(number))
            return number;
    }
    return std::nullopt;
}

// Compares in order of looseness: blankness, then numbers, then trimmed text, then plain JSON
// equality for the rest, such as booleans. Numbers come before text so that "5.00" matches 5.
bool sameValue(const AccJson *sent, const AccJson *held)
{
    if (isBlank(sent) || isBlank(held))
        return isBlank(sent) && isBlank(held);
    const std::optional<double> a = numberOf(*sent);
    const std::optional<double> b = numberOf(*held);
    // The relative part takes over above 100,000, where a fixed 0.0001 grows too strict for large
    // amounts: at 250,000,000 the allowed gap is 0.25.
    if (a && b)
        return std::abs(*a - *b) <= std::max(kFigureTolerance, 1e-9 * std::max(std::abs(*a), std::abs(*b)));
    if (sent->is_string() && held->is_string())
        return QString::fromStdString(sent->get<std::string>()).trimmed()
            == QString::fromStdString(held->get<std::string>()).trimmed();
    return *sent == *held;
}

// What `object` shows under `key`: the value itself, else for "<name>_id"
// the id of its object "<name>"; null when it shows nothing of it.
const AccJson *shownValue(const AccJsonObject &object, const std::string &key)
{
    if (const AccJson *value = accJsonFind(object, key))
        return value;
    const std::string suffix = "_id";
    // For "supplier_id" this looks into the object "supplier" for its "id". The strict size test
    // keeps a bare "_id" from giving an empty name.
    if (key.size() > suffix.size() && key.compare(key.size() - suffix.size(), suffix.size(), suffix) == 0) {
        if (const AccJsonObject *nested = asMap(object, key.substr(0, key.size() - suffix.size())))
            return accJsonFind(*nested, "id");
    }
    return nullptr;
}

struct Line
{
    // "<key>=<id>": ids of different keys (an item, a recipe) never meet.
    QString item;
    double qty = 0;
};

// Reduces a lines array to sorted pairs of item and quantity, so that two arrays can be compared
// position by position. No value means there was no array at all, which callers treat differently
// from an empty one. Entries that are not objects are passed over and do not count.
std::optional<QList<Line>> linesOf(const AccJson *lines, const AccRecordMatch &match)
{
    if (!lines || !lines->is_array())
        return std::nullopt;
    QList<Line> result;
    const std::string qtyKey = match.lineQtyKey.toStdString();
    for (const AccJson &entry : *lines) {
        const AccJsonObject *line = asMap(entry);
        if (!line)
            continue;
        QString item;
        for (const QString &key : match.lineItemKeys) {
            const AccJson *id = shownValue(*line, key.toStdString());
            // Only the first key may fall back on the line's "item" object; an id found there must
            // not be taken for one of the other keys.
            if (!id && key == match.lineItemKeys.value(0)) {
                if (const AccJsonObject *nested = asMap(*line, "item"))
                    id = accJsonFind(*nested, "id");
            }
            if (id && !isBlank(id)) {
                // Going through a number makes the id 12 and the text "12" both read "item_id=12".
                // The 17 digits keep a large id from being rounded in the text.
                item = key + QLatin1Char('=') + QString::number(numberOf(*id).value_or(0), 'g', 17);
                break;
            }
        }
        const AccJson *qty = accJsonFind(*line, qtyKey);
        result.append({item, qty ? numberOf(*qty).value_or(0) : 0});
    }
    // The service may list the lines in another order than they were sent. Quantity breaks ties,
    // so an item on two lines, 2 and 5, pairs up the same way on both sides.
    std::sort(result.begin(), result.end(), [](const Line &a, const Line &b) {
        return a.item != b.item ? a.item < b.item : a.qty < b.qty;
    });
    return result;
}

// Compares as closely as the row allows: line by line when it shows its lines, by number of lines
// when it shows only a count, and otherwise not at all. A body without a lines array matches any
// row.
bool sameLines(const AccRecordMatch &match, const AccJsonObject &sent, const AccJsonObject &row)
{
    const std::optional<QList<Line>> mine = linesOf(accJsonFind(sent, "lines"), match);
    if (!mine)
        return true;
    if (const std::optional<QList<Line>> held = linesOf(accJsonFind(row, "lines"), match)) {
        if (held->size() != mine->size())
            return false;
        for (qsizetype i = 0; i < mine->size(); ++i) {
            if (mine->at(i).item != held->at(i).item
                || std::abs(mine->at(i).qty - held->at(i).qty) > kFigureTolerance)
                return false;
        }
        return true;
    }
    if (const AccJson *count = accJsonFind(row, "lines_count")) {
        const std::optional<double> n = numberOf(*count);
        // A count that does not read as a number cannot speak against the row.
        return !n || qsizetype(*n) == mine->size();
    }
    return true;
}

// A row with no time, an unreadable one or one without a zone passes, so time only ever rules a
// row out. At 10:00 UTC a row made at 09:46 passes and one made at 09:44 does not. A time ahead of
// the clock passes too.
bool madeLately(const AccJsonObject &row)
{
    const QString made = asString(row, "created_at").value_or(QString()).trimmed();
    const QDateTime at = QDateTime::fromString(made, Qt::ISODateWithMs);
    // Only a time that says which zone it is in can be compared.
    if (!at.isValid() || at.timeSpec() == Qt::LocalTime)
        return true;
    return at >= QDateTime::currentDateTimeUtc().addSecs(-kRecentSeconds);
}

} // namespace

// Stops at the first figure that differs. A figure the row shows but the body lacks matches only
// when the row's value is blank. With no figures to compare, the answer is true.
bool accHoldsFigures(const AccRecordMatch &match, const AccJsonObject &sent, const AccJsonObject &row)
{
    for (const QString &figure : match.figures) {
        if (figure == u"lines") {
            if (!sameLines(match, sent, row))
                return false;
            continue;
        }
        const std::string key = figure.toStdString();
        const AccJson *held = shownValue(row, key);
        // A figure the record does not show cannot tell it apart.
        if (!held)
            continue;
        if (!sameValue(accJsonFind(sent, key), held))
            return false;
    }
    return true;
}

bool accMadeBy(const AccRecordMatch &match, const AccJsonObject &sent, const AccJsonObject &row, const QString &actor)
{
    if (!match.ownNumber.isEmpty()) {
        const std::string key = match.ownNumber.toStdString();
        const AccJson *number = accJsonFind(sent, key);
        // A number that was sent settles the matter alone, without looking at author, time or
        // figures; a row lacking it is no match. A blank one falls through to the checks below.
        if (!isBlank(number))
            return sameValue(number, accJsonFind(row, key));
    }
    const QString author = asString(row, "created_by_name").value_or(QString()).trimmed();
    // The author rules a row out only when both names are known. The comparison is case-sensitive.
    if (!author.isEmpty() && !actor.trimmed().isEmpty() && author != actor.trimmed())
        return false;
    return madeLately(row) && accHoldsFigures(match, sent, row);
}

// Blank values and values that give no text are passed over in favour of the next key.
QString accShownNumber(const AccRecordMatch &match, const AccJsonObject &row)
{
    for (const QString &key : match.shownKeys) {
        const AccJson *value = accJsonFind(row, key.toStdString());
        if (isBlank(value))
            continue;
        if (const std::optional<QString> text = asString(*value))
            return text->trimmed();
    }
    return {};
}

// Filters the rows first and judges by how many remain, since two equal records cannot be told
// apart by their figures.
AccWrittenRecord accFindCreated(const QList<AccJsonObject> &rows, const AccRecordMatch &match,
                                const AccJsonObject &sent, const QString &actor, const QSet<qint64> &known)
{
    // Points into `rows`, which stays unchanged for the whole call; the record returned is a copy.
    QList<const AccJsonObject *> made;
    for (const AccJsonObject &row : rows) {
        // A row without a readable id cannot be known, so it is still compared.
        if (const std::optional<qint64> id = asInt(row, "id"); id && known.contains(*id))
            continue;
        if (accMadeBy(match, sent, row, actor))
            made.append(&row);
    }
    if (made.isEmpty())
        return {AccSettled::notStored()};
    if (made.size() == 1)
        return {AccSettled::stored(accShownNumber(match, *made.first())), *made.first()};
    QStringList numbers;
    for (const AccJsonObject *row : std::as_const(made)) {
        const QString number = accShownNumber(match, *row);
        if (!number.isEmpty() && !numbers.contains(number))
            numbers.append(number);
    }
    return {AccSettled::unsure(numbers)};
}

AccWrittenRecord accFindChanged(const std::optional<AccJsonObject> &row, const AccRecordMatch &match,
                                const AccJsonObject &sent)
{
    // A missing record shows nothing about whether the change was applied before it went.
    if (!row)
        return {AccSettled::unsure()};
    if (!accHoldsFigures(match, sent, *row))
        return {AccSettled::notStored()};
    return {AccSettled::stored(accShownNumber(match, *row)), row};
}

// The match, body and actor are taken by value because the coroutine may suspend while reading,
// and references could outlive the caller's objects. No known ids are passed on, so each row read
// is a candidate.
QCoro::Task<AccWrittenRecord> accSettleCreated(QCoro::Task<QList<AccJsonObject>> listing, AccRecordMatch match,
                                               AccJsonObject sent, QString actor)
{
    const QList<AccJsonObject> rows = co_await std::move(listing);
    co_return accFindCreated(rows, match, sent, actor);
}

QCoro::Task<AccWrittenRecord> accSettleChanged(QCoro::Task<std::optional<AccJsonObject>> reading,
                                               AccRecordMatch match, AccJsonObject sent)
{
    const std::optional<AccJsonObject> row = co_await std::move(reading);
    co_return accFindChanged(row, match, sent);
}

QCoro::Task<AccSettled> accSettleRecordWrite(QCoro::Task<QList<AccJsonObject>> rows, AccRecordMatch match,
                                             AccJsonObject sent, std::optional<qint64> id, QString actor)
{
    const QList<AccJsonObject> read = co_await std::move(rows);
    if (!id)
        co_return accFindCreated(read, match, sent, actor).settled;
    std::optional<AccJsonObject> held;
    for (const AccJsonObject &row : read) {
        // `id` is set by this point, so a row without an id never equals it.
        if (asInt(row, "id") == id)
            held.emplace(row);
    }
    co_return accFindChanged(held, match, sent).settled;
}

QCoro::Task<AccSettled> accSettled(QCoro::Task<AccWrittenRecord> finding)
{
    const AccWrittenRecord found = co_await std::move(finding);
    co_return found.settled;
}

QCoro::Task<AccSettled> accSettledThen(QCoro::Task<AccWrittenRecord> finding, std::function<void()> then)
{
    AccWrittenRecord found = co_await std::move(finding);
    // The callback is only attached here, not run. For any other outcome it is dropped.
    if (found.settled.outcome == AccSettled::Outcome::stored)
        found.settled.then = std::move(then);
    co_return found.settled;
}

QCoro::Task<AccWrittenRecord> accSettlePosted(QCoro::Task<std::optional<AccJsonObject>> reading)
{
    const std::optional<AccJsonObject> row = co_await std::move(reading);
    if (!row)
        co_return AccWrittenRecord{AccSettled::unsure()};
    // A missing or blank status counts as a draft, so the post is reported done only when the
    // record names another status.
    const QString status = asString(*row, "status").value_or(QStringLiteral("draft")).trimmed();
    if (status.isEmpty() || status == u"draft")
        co_return AccWrittenRecord{AccSettled::notStored(QStringLiteral("common.lostNotDone")), row};
    co_return AccWrittenRecord{AccSettled::stored(), row};
}

// Here a missing record is the success case, the reverse of accSettlePosted. The reading must
// therefore return none only when the record is really gone, and throw on other failures.
QCoro::Task<AccWrittenRecord> accSettleDeleted(QCoro::Task<std::optional<AccJsonObject>> reading)
{
    const std::optional<AccJsonObject> row = co_await std::move(reading);
    if (row)
        co_return AccWrittenRecord{AccSettled::notStored(QStringLiteral("common.lostNotDone")), row};
    co_return AccWrittenRecord{AccSettled::stored()};
}
