#pragma once

#include "models/acc_json_model.h"

#include <QString>
#include <QStringList>

#include <optional>

// The signed-in person, as the sign-in and boot answers name them.
class AccActor : public AccJsonModel
{
public:
    using AccJsonModel::AccJsonModel;

    // Empty when unreadable.
    QString name() const;
    std::optional<QString> role() const;
    // Rights such as "acc.purchases"; "acc.manage" grants everything.
    QStringList permissions() const;
};
