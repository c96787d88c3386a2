#pragma once

#include "core/acc_json.h"
#include "l10n/acc_locale.h"

#include <QString>

class AccJsonModel;

// The name of a service row (an item, a warehouse, a currency ...) to show in
// a language, from its "name", "name_en", "name_ar", "name_ku", "name_fa" and
// "name_tr" keys along the language's fallback chain; "—" when the row has no
// name. A name value that is not text is ignored, so a malformed row still
// shows its other names.
class AccLocalizedName
{
public:
    static QString resolve(const AccJsonObject &row, AccLocale locale);
    static QString resolveModel(const AccJsonModel &model, AccLocale locale);
};
