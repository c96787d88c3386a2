#pragma once

#include "core/acc_api_exception.h"
#include "core/acc_json.h"
#include "core/acc_settled.h"
#include "domain/mappers/acc_dto_mappers.h"
#include "models/acc_record_objects.h"

#include <QCoroTask>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Finding what a write left once its answer was lost: the records of a list
// read again (newest first) that a create of the body would have made, or the
// record a change was sent for, read again. How each document family knows
// its own stands beside its repository (acc_record_matches.h); this is the
// reading common to all.
//
//     const AccWrittenRecord found = accFindCreated(rows, accReceiptMatch(), sent, actor);
//     if (found.record) adopt(*found.record);
//     co_return found.settled;           // stored as "RCV-00022", not stored, or unsure
struct AccRecordMatch
{
    // The key of a number the program gives a new record and sends
    // ("invoice_no"): a record listed with that number is the one, whatever
    // else it holds.
    QString ownNumber = {};
    // The keys of the body whose values a record made by it holds. A key the
    // record does not show is not compared; "<name>_id" is also read as the
    // id of the record's object "<name>"; numbers compare as numbers (0.0001
    // apart at most), texts trimmed, blank and missing alike. "lines"
    // compares the body's lines with the record's (see below).
    QStringList figures = {};
    // Of each line: the keys of what it holds, the first one it has (the
    // first also read as the id of the line's object "item"), and of its
    // quantity. The record's lines compare as a set of (what, quantity); a
    // record showing only "lines_count" compares that count.
    QStringList lineItemKeys = {QStringLiteral("item_id")};
    QString lineQtyKey = QStringLiteral("qty");
    // The keys of what the user knows the record by, the first one it holds
    // ("receipt_no"; "name" for a master record).
    QStringList shownKeys = {};
};

// How a write whose answer was lost stands, and the record it left (the one
// found).
struct AccWrittenRecord
{
    AccSettled settled;
    std::optional<AccJsonObject> record = std::nullopt;
};

// Whether `row` holds the figures of `sent` that `match` compares.
bool accHoldsFigures(const AccRecordMatch &match, const AccJsonObject &sent, const AccJsonObject &row);

// Whether `row` is what a create of `sent` would have made: the program's own
// number when the body carries one; else its figures, made by `actor` (when
// the row names who made it) and lately (when the row tells when it was made,
// within a quarter of an hour, for the clocks).
bool accMadeBy(const AccRecordMatch &match, const AccJsonObject &sent, const AccJsonObject &row,
               const QString &actor);

// What the user knows `row` by ("" when it shows none of the keys).
QString accShownNumber(const AccRecordMatch &match, const AccJsonObject &row);

// A create of `sent` whose answer was lost, settled by the rows read again:
// one made by it is stored (its number, the record), none is not stored,
// several are unsure (their numbers). Rows whose id is `known` (shown
// before the press) were not made by it.
AccWrittenRecord accFindCreated(const QList<AccJsonObject> &rows, const AccRecordMatch &match,
                                const AccJsonObject &sent, const QString &actor, const QSet<qint64> &known = {});

// A change of a record to `sent` whose answer was lost, settled by the record
// read again: holding the figures, it is stored; else not; gone, unsure.
AccWrittenRecord accFindChanged(const std::optional<AccJsonObject> &row, const AccRecordMatch &match,
                                const AccJsonObject &sent);

// As accFindCreated, with the rows that `listing` reads (its failure reaches
// the caller: the kit then leaves the write unsure).
QCoro::Task<AccWrittenRecord> accSettleCreated(QCoro::Task<QList<AccJsonObject>> listing, AccRecordMatch match,
                                               AccJsonObject sent, QString actor);

// As accFindChanged, with the record `reading` gives.
QCoro::Task<AccWrittenRecord> accSettleChanged(QCoro::Task<std::optional<AccJsonObject>> reading,
                                               AccRecordMatch match, AccJsonObject sent);

// A write of a master record (an item, a supplier ...) whose answer was
// lost, settled by the records `rows` reads again: a create (no `id`) as
// accFindCreated, a change by the record of `id` among them (gone: unsure).
QCoro::Task<AccSettled> accSettleRecordWrite(QCoro::Task<QList<AccJsonObject>> rows, AccRecordMatch match,
                                             AccJsonObject sent, std::optional<qint64> id, QString actor);

// How the write stands, for an action's settle that needs nothing of the
// record found.
//
//     .settle = [state] { return accSettled(state->settleLost()); },
QCoro::Task<AccSettled> accSettled(QCoro::Task<AccWrittenRecord> finding);
// As accSettled; found stored, `then` follows (what the write's answer would
// have handed on: a list told of it).
QCoro::Task<AccSettled> accSettledThen(QCoro::Task<AccWrittenRecord> finding, std::function<void()> then);

// A post or a delete of the record `reading` reads again, settled: posted
// (its status no longer "draft"), or gone (none: read as not found), is
// stored; else it was not done ("common.lostNotDone").
QCoro::Task<AccWrittenRecord> accSettlePosted(QCoro::Task<std::optional<AccJsonObject>> reading);
QCoro::Task<AccWrittenRecord> accSettleDeleted(QCoro::Task<std::optional<AccJsonObject>> reading);

// The rows of a list of records (AccJsonModel) or entities `listing` reads,
// as objects (a list to settle a create by).
//
//     accSettleCreated(accRowsRead(repositories.api().listReceipts(period)), ...)
template <typename Records>
QCoro::Task<QList<AccJsonObject>> accRowsRead(QCoro::Task<Records> listing)
{
    const Records records = co_await std::move(listing);
    if constexpr (requires { records.front().toJson(); })
        co_return accRecordObjects(records);
    else
        co_return accEntityObjects(records);
}

// The record `reading` gives as `toJson` makes it, or none when the service
// answers that it is not there (404); other failures reach the caller.
//
//     accRecordOrGone(repositories.inventory().getTransfer(id), [](const TransferEntity &t) { return toDto(t).json(); })
template <typename T, typename ToJson>
QCoro::Task<std::optional<AccJsonObject>> accRecordOrGone(QCoro::Task<T> reading, ToJson toJson)
{
    try {
        T value = co_await std::move(reading);
        co_return std::optional<AccJsonObject>(toJson(value));
    } catch (const AccApiException &failure) {
        if (failure.statusCode() != 404)
            throw;
    }
    co_return std::nullopt;
}
