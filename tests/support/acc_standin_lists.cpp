/*
 * Decides whether one stored document belongs in a list reply, testing its status first and then
 * its date against the request's query.
 */
#include "acc_standin_lists.h"

#include "acc_standin.h"
#include "core/acc_json_coercion.h"

#include <QString>

bool accStandinListed(const AccRecordedRequest &request, const AccJson &document, std::string_view dateKey,
                      std::string_view defaultStatus)
{
    const QString status = request.queryValue(u"status").value_or(QString::fromUtf8(defaultStatus.data(),
                                                                                     qsizetype(defaultStatus.size())));
    if (!status.isEmpty() && status != u"all") {
        const QString own = asString(document, "status").value_or(QStringLiteral("draft"));
        if (own != status)
            return false;
    }
    // Cut to the day, so a document stamped with a time on the last day still passes "to"; an
    // empty date fails a given "from" but passes "to".
    const QString date = asString(document, dateKey).value_or(QString()).left(10);
    const QString from = request.queryValue(u"from").value_or(QString());
    const QString to = request.queryValue(u"to").value_or(QString());
    return (from.isEmpty() || date >= from) && (to.isEmpty() || date <= to);
}
