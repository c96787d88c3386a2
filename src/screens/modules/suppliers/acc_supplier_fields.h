#pragma once

#include <QString>

// What the supplier form gives back when the user saves: the four texts,
// each trimmed (possibly empty), and whether the supplier is paid when a
// purchase from it is posted. Every member has a default, so a brace list
// may stop early.
struct AccSupplierFields
{
    QString name = {};
    QString code = {};
    QString phone = {};
    QString address = {};
    bool payOnPurchase = false;

    bool operator==(const AccSupplierFields &other) const = default;
};
