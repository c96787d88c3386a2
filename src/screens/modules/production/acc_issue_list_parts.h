#pragma once

#include "core/acc_json_coercion.h"
#include "l10n/acc_l10n.h"
#include "printing/acc_stock_issue_document.h"
#include "screens/modules/production/acc_issue_form_parts.h"
#include "theme/acc_colors.h"
#include "theme/acc_icons.h"
#include "utils/acc_json_display.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_action.h"
#include "widgets/acc_form_list_page.h"
#include "widgets/acc_list_page.h"
#include "widgets/acc_table_column.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

// What the lists of stock issue drafts (manufacturing, waste) share: the
// draft's id, their columns of figures, and their post, print and delete
// actions, whose texts stand under the list's label `area`
// ("manufacturingIssue", "wasteIssue"). A Row is a draft record with json().

// A draft's id when it reads as one above 0.
template <typename Row>
std::optional<qint64> accIssueDraftId(const Row &row)
{
    const std::optional<qint64> id = asInt(row.json(), "id");
    return id && *id > 0 ? id : std::nullopt;
}

// The list's key of a row: its id, empty without one (never selected).
template <typename Row>
QString accIssueRowKey(const Row &row)
{
    const std::optional<qint64> id = accIssueDraftId(row);
    return id ? QString::number(*id) : QString();
}

// How a question names a draft, which has no number: its date and its
// warehouse.
template <typename Row>
QString accIssueSubject(const Row &row)
{
    return accLtrIsolated(accDateText(row.json(), "issue_date")) + QStringLiteral(" \u2014 ")
           + accReferenceText(row.json(), "warehouse");
}

// Stops an action on a row without a readable id, telling nothing.
template <typename Row>
std::optional<QString> accIssueWithoutId(const Row &row)
{
    return accIssueDraftId(row) ? std::nullopt : std::optional<QString>(QString());
}

// One load of the list: every draft the service sends, in its order.
template <typename Row>
QCoro::Task<AccListAnswer<Row>> accIssueListAnswer(QCoro::Task<QList<Row>> reading)
{
    AccListAnswer<Row> answer;
    answer.rows = co_await std::move(reading);
    co_return answer;
}

// The date column: "issue_date" as a date, without conversion to local time.
template <typename Row>
AccTableColumn<Row> accIssueDateColumn()
{
    return {.labelKey = QStringLiteral("movements.colDate"), .width = 96, .minWidth = 40,
            .fitContent = true,
            .cell = [](int, const Row &row) { return accIssueLineCell(accDateText(row.json(), "issue_date")); }};
}

// The warehouse column: "CODE — Name", never narrower than its heading and
// the beginning of a name.
template <typename Row>
AccTableColumn<Row> accIssueWarehouseColumn()
{
    return {.labelKey = QStringLiteral("movements.colWarehouse"), .width = 140, .minWidth = 100,
            .cell = [](int, const Row &row) { return accIssueLineCell(accReferenceText(row.json(), "warehouse")); }};
}

// The lines, the total quantity (0 when missing) in `qtyColor`, the total
// value as the printed document shows it ("—" unless above 0) in
// `valueColor`, and the notes.
template <typename Row>
QList<AccTableColumn<Row>> accIssueFigureColumns(const QString &area, QRgb qtyColor, QRgb valueColor)
{
    return {
        {.labelKey = QStringLiteral("stockCounts.colLines"), .align = AccAlign::center, .width = 56, .minWidth = 40,
         .fitContent = true, .cell = [](int, const Row &row) {
             const std::optional<qint64> lines = asInt(row.json(), "line_count");
             return accIssueLineCell(lines ? QString::number(*lines) : accDash);
         }},
        {.labelKey = area + QStringLiteral(".totalQty"), .align = AccAlign::end, .width = 72, .minWidth = 40,
         .fitContent = true, .cell = [qtyColor](int, const Row &row) {
             return accIssueLineCell(accIssueQtyText(asDouble(row.json(), "total_qty").value_or(0)), 800, qtyColor);
         }},
        {.labelKey = area + QStringLiteral(".totalValue"), .align = AccAlign::end, .width = 96, .minWidth = 40,
         .fitContent = true, .cell = [valueColor](int, const Row &row) {
             const double value = accStockIssueValue(row.json());
             return accIssueLineCell(value > 0 ? accIssueMoneyText(value) : accDash, 800, valueColor);
         }},
        {.labelKey = QStringLiteral("movements.colNotes"), .width = 120, .minWidth = 80,
         .cell = [](int, const Row &row) { return accIssueLineCell(accTextOrDash(row.json(), "notes")); }},
    };
}

// Open: the row's draft in the form (also an icon in each row), resting
// while `enabled` says no.
template <typename Row>
AccAction<Row> accIssueOpenAction(const QString &area, std::function<bool()> enabled,
                                  std::function<void(const Row &row)> open)
{
    return {.key = QStringLiteral("open"), .labelKey = area + QStringLiteral(".open"), .glyph = AccIcons::edit,
            .objectName = area + QStringLiteral("Open"), .inRows = true,
            .enabled = [enabled](const Row &) { return enabled(); },
            .task = [open](Row row) {
                open(row);
                return accDone();
            }};
}

// Post (filled): asks "<area>.postConfirmTitle", posts the draft as the
// service holds it and tells the answer's "message" (when it has one, even
// empty), else "<area>.postSuccess"; then the list reloads.
template <typename Row, typename Result>
AccAction<Row> accIssuePostAction(const QString &area, const QString &group,
                                  std::function<QCoro::Task<Result>(qint64 id)> post)
{
    const auto told = [area](const Result &result) {
        return result.message().value_or(accT(area + QStringLiteral(".postSuccess")));
    };
    return {.key = QStringLiteral("post"), .labelKey = area + QStringLiteral(".post"), .glyph = AccIcons::publish,
            .kind = AccButtonKind::filled, .objectName = area + QStringLiteral("Post"),
            .noneKey = area + QStringLiteral(".selectDraft"), .group = group, .refuse = accIssueWithoutId<Row>,
            .question = {.titleKey = area + QStringLiteral(".postConfirmTitle"),
                         .textKey = area + QStringLiteral(".postConfirmMessage"),
                         .confirmKey = area + QStringLiteral(".post")},
            .answer = [post, told](Row row) { return accAnswerText(post(accIssueDraftId(row).value_or(0)), told); },
            .reloads = true};
}

// Print: the whole draft fetched again, then handed to `print`.
template <typename Row>
AccAction<Row> accIssuePrintAction(QObject *owner, const QString &area,
                                   std::function<QCoro::Task<Row>(qint64 id)> fetch,
                                   std::function<QCoro::Task<>(AccJsonObject issue)> print)
{
    return {.key = QStringLiteral("print"), .labelKey = area + QStringLiteral(".print"), .glyph = AccIcons::print,
            .objectName = area + QStringLiteral("Print"), .refuse = accIssueWithoutId<Row>,
            .task = accFetchThen(
                owner, [fetch](Row row) { return fetch(accIssueDraftId(row).value_or(0)); },
                [print](Row issue) { return print(issue.toJson()); })};
}

// Delete: asks "<area>.deleteConfirmTitle" in the error red, deletes the
// draft, tells "<area>.deleted"; then the list reloads.
template <typename Row>
AccAction<Row> accIssueDeleteAction(const QString &area, const QString &group,
                                    std::function<QCoro::Task<>(qint64 id)> remove)
{
    return {.key = QStringLiteral("delete"), .labelKey = QStringLiteral("common.delete"), .glyph = AccIcons::deleteBin,
            .objectName = area + QStringLiteral("Delete"), .group = group, .refuse = accIssueWithoutId<Row>,
            .question = {.titleKey = area + QStringLiteral(".deleteConfirmTitle"),
                         .textKey = area + QStringLiteral(".deleteConfirmMessage"),
                         .confirmKey = QStringLiteral("common.delete"), .destructive = true},
            .task = [remove](Row row) { return remove(accIssueDraftId(row).value_or(0)); },
            .doneKey = area + QStringLiteral(".deleted"), .reloads = true};
}
