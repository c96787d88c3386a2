#pragma once

#include "models/acc_json_model.h"

#include <QString>

#include <optional>

// The restaurant the signed-in person works for.
class AccRestaurant : public AccJsonModel
{
public:
    using AccJsonModel::AccJsonModel;

    std::optional<qint64> id() const;
    // Empty when unreadable.
    QString name() const;
    std::optional<QString> slug() const;
    std::optional<QString> logo() const;
    std::optional<QString> businessType() const;
};
