#pragma once

#include "core/acc_json.h"
#include "l10n/acc_locale.h"

#include <QList>
#include <QString>

#include <optional>

// What the user typed into a lookup field (AccLookupField), resolved
// to one of the rows the field holds, and the text the field shows for a row.
//
// A resolver compares the typed text, trimmed and lower-cased, with the
// row's texts trimmed and lower-cased: first for equality, key by key in the
// order below (every row is tried on one key before the next key is tried),
// then as a part of the row's texts. A row found by a part counts only when
// it is the only one; none otherwise, and for an empty text. An absent key
// counts as the empty text; "the name" is the name in `language`
// (AccLocalizedName, "—" without any).
//
//   const std::optional<AccJsonObject> warehouse =
//       accResolveWarehouseByCodeOrName(m_warehouses, typed, AccLocaleController::instance()->locale());

// Equal "sku", then "name", then "barcode"; a part of "name" only, so a part
// of a code or a barcode finds nothing.
std::optional<AccJsonObject> accResolveItemBySkuOrName(const QList<AccJsonObject> &rows, const QString &text);
// Equal "code", then the name, then any of "name", "name_ar", "name_ku",
// "name_fa", "name_tr"; a part of the code, the name or those five names.
std::optional<AccJsonObject> accResolveWarehouseByCodeOrName(const QList<AccJsonObject> &rows, const QString &text,
                                                             AccLocale language);
// Equal "code", then the name, then any of "name", "name_ar", "name_ku"; a
// part of the code, the name or those three names.
std::optional<AccJsonObject> accResolveUnitByCodeOrName(const QList<AccJsonObject> &rows, const QString &text,
                                                        AccLocale language);
// Equal name, then any of "name", "name_ar", "name_ku"; a part of the name
// or of those three names.
std::optional<AccJsonObject> accResolveMenuItemByName(const QList<AccJsonObject> &rows, const QString &text,
                                                      AccLocale language);
// Equal "code", then the name; a part of the code or the name.
std::optional<AccJsonObject> accResolveExpenseTypeByCodeOrName(const QList<AccJsonObject> &rows,
                                                               const QString &text, AccLocale language);
// Equal "name"; else the only row whose "name" holds the text or whose "id"
// is the text.
std::optional<AccJsonObject> accResolveDebtAccountByNameOrId(const QList<AccJsonObject> &rows, const QString &text);
// Equal "code", then "name"; a part of either.
std::optional<AccJsonObject> accResolveLookupByCodeOrName(const QList<AccJsonObject> &rows, const QString &text);

// The text a lookup field shows for a row. The code and name functions write
// "code — name", the code alone when the row has no name in `language`, the
// name alone when the code is empty.
QString accItemSkuDisplay(const AccJsonObject &row);
QString accWarehouseNameDisplay(const AccJsonObject &row, AccLocale language);
QString accUnitDisplay(const AccJsonObject &row, AccLocale language);
QString accSupplierNameDisplay(const AccJsonObject &row);
QString accDebtAccountNameDisplay(const AccJsonObject &row);
QString accCurrencyCodeDisplay(const AccJsonObject &row);
