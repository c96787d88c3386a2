#pragma once

#include "core/acc_json.h"
#include "l10n/acc_locale.h"
#include "printing/acc_stock_issue_document.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class AccApi;
class QWidget;

// The two stock issue forms: stock issued to production, and stock written
// off as waste.
enum class AccStockIssueKind { manufacturing, waste };

// Where the service keeps one kind of issue draft.
struct AccStockIssueEndpoints
{
    std::function<QCoro::Task<AccJsonObject>(AccApi &api, qint64 id)> read = {};
    std::function<QCoro::Task<AccJsonObject>(AccApi &api, AccJsonObject body)> create = {};
    std::function<QCoro::Task<AccJsonObject>(AccApi &api, qint64 id, AccJsonObject body)> update = {};
    std::function<QCoro::Task<QList<AccJsonObject>>(AccApi &api)> list = {};
    // The stored draft read again after a lost answer; none when it is gone.
    std::function<QCoro::Task<std::optional<AccJsonObject>>(AccApi &api, qint64 id)> readAgain = {};
    // Posts a stored draft (the answer's "message", when it has one) and
    // deletes one; the form of manufacturing and the lists of both kinds do.
    std::function<QCoro::Task<std::optional<QString>>(AccApi &api, qint64 id)> post = {};
    std::function<QCoro::Task<>(AccApi &api, qint64 id)> remove = {};
    // The stored draft as a workbook, and the stem of its file's name; none:
    // no export.
    std::function<QCoro::Task<QByteArray>(AccApi &api, qint64 id)> exportWorkbook = {};
    QString exportStem = {};
    // Opens the print preview of an issue over `over`.
    std::function<QCoro::Task<>(QWidget *over, AccStockIssuePrint issue, AccLocale locale,
                                std::optional<QString> createdBy, QString restaurantName)>
        print = {};
};

// What tells the two forms apart: their texts, where their drafts go, their
// header, how they value lines, what they check and how they are left. The
// rest of the form is one.
struct AccStockIssueKindInfo
{
    AccStockIssueKind kind = AccStockIssueKind::manufacturing;
    // The area of the form's texts ("manufacturingIssue.…").
    QString area;
    // The stem of the form's object names ("ManufacturingIssue").
    QString objectStem;
    AccStockIssueEndpoints endpoints;
    // The title of the view-only form.
    QString viewTitleKey;

    // ---- the draft as it opens ------------------------------------------------------
    // A record handed over is shown while the set-up is read behind it, then
    // applied again in the current language; else only a view-only form is
    // handed one, and reads nothing.
    bool readsSetupBehindRecord = false;
    // Notes are trimmed as they arrive; a note the service wrote on a draft
    // made from a count's shortage is hidden, and kept while the field stays
    // empty.
    bool hidesShortageNote = false;
    // The header holds the waste type.
    bool wasteType = false;
    // The header shows the source of a stored draft.
    bool source = false;
    // The warehouse can be chosen only while the draft is new.
    bool warehouseFixedOnceStored = false;
    // The draft's id counts from the start, before the draft is read.
    bool knowsIdBeforeRead = false;
    // The draft the service last sent is kept: the warehouse and the source
    // show from it, and print shows it.
    bool keepsLastDraft = false;

    // ---- lines ---------------------------------------------------------------------
    // Each line holds its own valuation: a line lacking one takes the item's
    // month average, read by the form and marked as an estimate until stored.
    // Otherwise only valuations of a loaded draft count, item by item.
    bool valuesLines = false;
    // Each line carries what the warehouse holds of its item, from the line
    // dialog or the last stock read, and the stock test reads that first.
    bool linesCarryStock = false;

    // ---- checks and writes -----------------------------------------------------------
    // An empty date is told as missing, not as malformed.
    bool tellsMissingDate = false;
    // A line must issue more than 0.
    bool requiresPositiveQty = false;
    // The answer of a save is applied to the form (its date as sent).
    bool appliesSaveAnswer = false;
    // Print needs lines.
    bool printNeedsLines = false;

    // ---- leaving -----------------------------------------------------------------------
    // Back and Escape store a changed draft first (the action's key); empty:
    // they ask before dropping the changes.
    QString storeOnLeave;

    // A key of the form's area: "<area>.<name>".
    QString key(const char *name) const { return area + u'.' + QLatin1String(name); }
};

const AccStockIssueKindInfo &accStockIssueKind(AccStockIssueKind kind);
