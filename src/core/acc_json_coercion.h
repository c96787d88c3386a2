#pragma once

// Tolerant readers for the loosely typed JSON of the accounting service.
//
// The service may send a number as a number or as text, a flag as a boolean,
// a number or a word, and may leave a list out. Nothing here trusts a value's
// JSON type and nothing here throws: a value that cannot be read gives "none"
// (std::nullopt, a null pointer or an empty list) and the caller picks the
// default it shows:
//
//     const qint64 id = asInt(row, "id").value_or(0);
//     const QString name = asString(row, "name").value_or(QString());
//     const bool active = asBool(row, "is_active", true);
//
// Every function has two forms: one taking a single JSON value, and one taking
// an object (or a value expected to be an object) and a key. A missing key, a
// null value and a value of an unreadable form all read as none; callers cannot
// tell them apart and must not need to.
//
// Note: AccJsonObject can be copied but not assigned (its entries have const
// keys); a member that must be replaced later is best held as an AccJson.

#include "core/acc_json.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <concepts>
#include <optional>
#include <string_view>

// ---- asMap ------------------------------------------------------------------
// The object held by `value` itself (not a copy), or nullptr when `value` is not
// an object. The pointer is valid as long as `value` lives unchanged; copy the
// object (`AccJsonObject copy = *p;`) to keep it longer. The non-const form lets
// a caller change the object in place; every other reader only reads.
const AccJsonObject *asMap(const AccJson &value);
AccJsonObject *asMap(AccJson &value);
const AccJsonObject *asMap(const AccJsonObject &object, std::string_view key);
const AccJsonObject *asMap(const AccJson &value, std::string_view key);
// A temporary would be gone before the pointer is used.
const AccJsonObject *asMap(const AccJson &&value) = delete;
const AccJsonObject *asMap(const AccJsonObject &&object, std::string_view key) = delete;
const AccJsonObject *asMap(const AccJson &&value, std::string_view key) = delete;

// ---- asString ---------------------------------------------------------------
// Text is returned unchanged (not trimmed). Other values give their text form:
// an integer in decimal digits ("12"), a real always with a decimal point or an
// exponent ("12.0", "0.5", "1e+21", "1.5e-7"), a boolean as "true" or "false",
// a list or an object as compact JSON text. Null gives none.
std::optional<QString> asString(const AccJson &value);
std::optional<QString> asString(const AccJsonObject &object, std::string_view key);
std::optional<QString> asString(const AccJson &value, std::string_view key);
// The text of asString, empty where it gives none.
QString asText(const AccJsonObject &object, std::string_view key);
QString asText(const AccJson &value, std::string_view key);

// ---- asInt ------------------------------------------------------------------
// An integer as itself; a real truncated toward zero (2.9 -> 2, -2.9 -> -2);
// a text read as an optional sign followed by decimal digits, or by "0x"/"0X"
// and hexadecimal digits, surrounding white space ignored ("010" is ten).
// None for anything else: a fractional text, an empty text, booleans, lists,
// objects, and numbers outside the 64-bit range.
std::optional<qint64> asInt(const AccJson &value);
std::optional<qint64> asInt(const AccJsonObject &object, std::string_view key);
std::optional<qint64> asInt(const AccJson &value, std::string_view key);

// ---- asDouble ---------------------------------------------------------------
// A real as itself, an integer as a real, a text read as a decimal number with
// optional sign, decimal point and exponent, surrounding white space ignored.
// A decimal comma ("1,5"), "NaN", "Infinity" and values that overflow a double
// give none, as do booleans, lists and objects. The result is always finite.
std::optional<double> asDouble(const AccJson &value);
std::optional<double> asDouble(const AccJsonObject &object, std::string_view key);
std::optional<double> asDouble(const AccJson &value, std::string_view key);

// ---- asBool -----------------------------------------------------------------
// A boolean as itself; a number is true unless it is zero; a text, trimmed and
// lower-cased, is true for "1", "true", "yes" and false for "0", "false", "no".
// Anything else, null included, gives `fallback`.
bool asBool(const AccJson &value);
// Only a real bool is taken as the fallback, so that asBool(value, "key") reads
// the key instead of turning the text pointer into a fallback of true.
template <class Bool>
    requires std::same_as<Bool, bool>
bool asBool(const AccJson &value, Bool fallback);
bool asBool(const AccJsonObject &object, std::string_view key, bool fallback = false);
bool asBool(const AccJson &value, std::string_view key, bool fallback = false);

// ---- mapList ----------------------------------------------------------------
// Copies of the objects of a list, in order; elements that are not objects are
// dropped. Not a list (or null): an empty list.
QList<AccJsonObject> mapList(const AccJson &value);
QList<AccJsonObject> mapList(const AccJsonObject &object, std::string_view key);
QList<AccJsonObject> mapList(const AccJson &value, std::string_view key);

// ---- stringList -------------------------------------------------------------
// The text form (as asString) of every element of a list, in order, nothing
// dropped: a null element becomes "null". Not a list (or null): an empty list.
QStringList stringList(const AccJson &value);
QStringList stringList(const AccJsonObject &object, std::string_view key);
QStringList stringList(const AccJson &value, std::string_view key);

// ---- implementation details -------------------------------------------------
namespace accjson_detail {
bool asBoolOr(const AccJson &value, bool fallback);
}

template <class Bool>
    requires std::same_as<Bool, bool>
bool asBool(const AccJson &value, Bool fallback)
{
    return accjson_detail::asBoolOr(value, fallback);
}
