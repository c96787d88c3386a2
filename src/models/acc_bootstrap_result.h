#pragma once

#include "models/acc_actor.h"
#include "models/acc_json_model.h"
#include "models/acc_restaurant.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The counts of the boot summary.
class AccBootstrapSummary : public AccJsonModel
{
public:
    using AccJsonModel::AccJsonModel;

    std::optional<qint64> items() const;
    std::optional<qint64> units() const;
    std::optional<qint64> warehouses() const;
    std::optional<qint64> suppliers() const;
    std::optional<qint64> expenseTypes() const;
    std::optional<qint64> stockLines() const;
};

// The main cash account of the boot summary.
class AccBootstrapCash : public AccJsonModel
{
public:
    using AccJsonModel::AccJsonModel;

    std::optional<QString> name() const;
    std::optional<double> balance() const;
    std::optional<QString> currencyCode() const;
};

// One module the service offers the restaurant.
class AccModuleEntry : public AccJsonModel
{
public:
    using AccJsonModel::AccJsonModel;

    std::optional<QString> key() const;
    std::optional<QString> label() const;
};

// The boot summary the shell loads after sign-in.
class BootstrapResult : public AccJsonModel
{
public:
    using AccJsonModel::AccJsonModel;
    // The answer of the boot request, with its status.
    BootstrapResult(AccJsonObject answer, int statusCode);

    // Over an empty object when the answer has none.
    AccRestaurant restaurant() const;
    AccActor actor() const;
    // The top-level "permissions", beside the actor.
    QStringList permissions() const;
    // Every count none when the answer has no summary.
    AccBootstrapSummary summary() const;
    // None when the answer has no cash object.
    std::optional<AccBootstrapCash> cash() const;
    // One entry per object of "modules"; other elements are skipped.
    QList<AccModuleEntry> modules() const;
    // The whole answer.
    const AccJsonObject &raw() const { return json(); }
    // The status of the answer; 200 when the record was built from an object alone.
    int statusCode() const { return m_statusCode; }
    // Whether the answer holds at least one of "restaurant", "actor",
    // "summary", "cash" and "modules". One that holds none is no boot summary
    // (a page that is not JSON, a list, an error object answered as a success).
    bool holdsSummary() const;
    // Why the answer is no boot summary: none when it holds one; else its own
    // "message" or the unexpected-answer text (AccApiClient::unexpectedAnswerMessage()).
    std::optional<QString> failure() const;

private:
    int m_statusCode = 200;
};
