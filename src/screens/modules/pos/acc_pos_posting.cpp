/*
 * Sends the chosen shift dates to the cash repository and turns its answer into a result with a
 * text that is never left to the caller to make up.
 */
#include "screens/modules/pos/acc_pos_posting.h"

#include "core/acc_json.h"
#include "domain/repositories/acc_cash_repository.h"
#include "domain/value_objects/acc_json_snapshot.h"
#include "l10n/acc_l10n.h"
#include "screens/modules/pos/acc_pos_values.h"

QCoro::Task<AccPosPosted> accPosPostShifts(AccRepositories repositories, QStringList dates, bool batch)
{
    // value(0) gives an empty date for an empty list, where at(0) would fail.
    QCoro::Task<JsonSnapshot> request = batch ? repositories.cash().postPosSalesBatch(dates)
                                              : repositories.cash().postPosSales(dates.value(0));
    const JsonSnapshot answer = co_await std::move(request);
    const AccJsonObject json = answer.toJson();
    AccPosPosted posted{.taken = accPosCount(json, "posted_count") >= 1,
                        .text = accPosText(json, "message").trimmed()};
    // The fallback tests for nothing posted first, so neither success text can appear when no sale
    // was taken.
    if (posted.text.isEmpty()) {
        if (!posted.taken)
            posted.text = accT(QStringLiteral("posSales.noPendingToPost"));
        else if (batch)
            posted.text = accTn(QStringLiteral("posSales.postBatchSuccess"), dates.size(),
                                {{QStringLiteral("shifts"), dates.size()}});
        else
            posted.text = accT(QStringLiteral("posSales.postSuccess"));
    }
    co_return posted;
}
