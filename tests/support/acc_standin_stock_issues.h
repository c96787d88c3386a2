#pragma once

#include "core/acc_json.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class AccStandin;

// The drafts of a stock issue (stock taken out of one warehouse, line by
// line, and posted) as the service keeps them: the collection `collection`
// over the demo items, warehouses and "stock_lines", served under `path`:
// GET (the drafts, or those of "status"), GET, PATCH and DELETE {id}, POST (a
// draft), each answered under "draft" with its "warehouse", "line_count",
// "total_qty" and "total_value" (qty × "unit_valuation" of its lines); POST
// {id}/post {} lowers the stock and adds `movementType` rows to the ledger
// (422 for a posted draft or short stock). A created draft and the ledger
// rows of a post carry the signed-in person as "created_by_name".
struct AccStandinStockIssues
{
    QByteArray path;                 // "/api/v1/accounting/waste-issues"
    const char *collection = "";     // "waste_issues"
    const char *movementType = "";   // "waste"
    // The keys of a draft body kept besides the warehouse, date, notes and lines.
    QStringList bodyKeys;
    // What a new draft carries before its body.
    AccJson created = AccJson::object();
    // Lines without "unit_valuation" take their item's valuation when a
    // draft is created or changed (a line kept from before keeps its own).
    bool valuesLines = false;
    // The draft's key whose text the ledger rows take as their notes.
    const char *movementNotesKey = "notes";
    // The texts: a posted draft cannot be changed or deleted; it was posted
    // already; it has been posted.
    QString postedRefusal;
    QString alreadyPosted;
    QString postedMessage;
};

void accInstallStandinStockIssues(AccStandin &standin, const AccStandinStockIssues &issues);

// A stored draft as the service answers it (see above).
AccJson accStandinFullIssue(AccStandin &standin, const AccJson &draft);

// A line of a demo draft.
AccJson accStandinIssueLine(qint64 itemId, const char *sku, const char *name, double qty, AccJson valuation = AccJson());
