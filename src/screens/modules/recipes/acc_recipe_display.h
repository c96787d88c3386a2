#pragma once

#include "core/acc_json.h"
#include "l10n/acc_locale.h"

#include <QString>

// Display texts of a recipe row of the service, for the recipes page and the
// sub-recipe picker. None of them fails on a malformed row.

// What the recipe is shown as. A prep recipe ("recipe_kind" "prep"): the
// name of its "acc_item" in `locale`, else its trimmed "title"; any other
// recipe: the name of its "menu_item" in `locale`. Failing those, its trimmed
// "display_name"; else "—".
QString accRecipeDisplayName(const AccJsonObject &row, AccLocale locale);

// "portion_qty" as the service sent it, then a blank and the trimmed
// "portion_unit" when there is one; "—" without a portion quantity.
QString accRecipePortionLabel(const AccJsonObject &row);

// "yield_qty" as the service sent it ("1" without one), then a blank and the
// trimmed "yield_unit" when there is one.
QString accRecipeYieldLabel(const AccJsonObject &row);
