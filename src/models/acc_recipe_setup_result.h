#pragma once

#include "models/acc_json_model.h"

#include <QList>

// The answer of the recipe setup, kept whole: the choices of the recipe form.
class AccRecipeSetupResult final : public AccJsonModel
{
public:
    using AccJsonModel::AccJsonModel;
    static AccRecipeSetupResult fromJson(const AccJsonObject &answer)
    {
        return AccRecipeSetupResult(answer);
    }

    // The objects of "warehouses", "acc_items" and "menu_items"; entries that
    // are not objects are skipped, anything but a list gives none.
    QList<AccJsonObject> warehouses() const { return mapList(json(), "warehouses"); }
    QList<AccJsonObject> accItems() const { return mapList(json(), "acc_items"); }
    QList<AccJsonObject> menuItems() const { return mapList(json(), "menu_items"); }
};
