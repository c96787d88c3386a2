#pragma once

#include "core/acc_json.h"

#include <QString>

#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>

// Raised by LocalizedNames::fromJson for a name value that is neither text nor null.
class LocalizedNamesTypeError : public std::invalid_argument
{
public:
    using std::invalid_argument::invalid_argument;
};

// The name of a service row in the five languages. Each name is trimmed and
// never blank: a blank name is no name.
class LocalizedNames
{
public:
    LocalizedNames() = default;
    LocalizedNames(std::optional<QString> name, std::optional<QString> nameAr,
                   std::optional<QString> nameKu, std::optional<QString> nameFa,
                   std::optional<QString> nameTr);

    // Reads "name_en", "name_ar", "name_ku", "name_fa" and "name_tr". The plain
    // "name" is the English name only when "name_en" is absent and none of the
    // other four languages has a name. A missing key, null and blank text are
    // no name; any other kind of value raises LocalizedNamesTypeError.
    static LocalizedNames fromJson(const AccJsonObject &json);

    // "name" (the English name), "name_ar", "name_ku", "name_fa", "name_tr", in
    // this order, each only when that name is present.
    AccJsonObject toJson() const;

    const std::optional<QString> &name() const { return m_name; } // English
    const std::optional<QString> &nameAr() const { return m_nameAr; }
    const std::optional<QString> &nameKu() const { return m_nameKu; }
    const std::optional<QString> &nameFa() const { return m_nameFa; }
    const std::optional<QString> &nameTr() const { return m_nameTr; }

    std::size_t hashCode() const;

    friend bool operator==(const LocalizedNames &, const LocalizedNames &) = default;

private:
    std::optional<QString> m_name;
    std::optional<QString> m_nameAr;
    std::optional<QString> m_nameKu;
    std::optional<QString> m_nameFa;
    std::optional<QString> m_nameTr;
};

size_t qHash(const LocalizedNames &names, size_t seed = 0) noexcept;

template <>
struct std::hash<LocalizedNames>
{
    std::size_t operator()(const LocalizedNames &names) const noexcept
    {
        return names.hashCode();
    }
};
