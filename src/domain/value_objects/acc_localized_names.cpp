/*
 * Reads, normalises, writes and hashes the optional names of a row. Names from JSON and names
 * given as separate texts end in the same constructor, which passes each through cleaned(), so
 * comparison and hash work on trimmed, non-blank text.
 */
#include "domain/value_objects/acc_localized_names.h"

#include <QHashFunctions>

#include <string_view>
#include <utility>

namespace {

std::optional<QString> cleaned(std::optional<QString> text)
{
    if (!text)
        return std::nullopt;
    QString trimmed = text->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

std::optional<QString> nameAt(const AccJsonObject &json, std::string_view key)
{
    const AccJson *value = accJsonFind(json, key);
    if (!value || value->is_null())
        return std::nullopt;
    if (!value->is_string()) {
        throw LocalizedNamesTypeError("the name under \"" + std::string(key)
                                      + "\" is not text but " + value->type_name());
    }
    // get_ref() needs a value that really is a string, which the check above ensures.
    return cleaned(QString::fromStdString(value->get_ref<const std::string &>()));
}

size_t optionalHash(const std::optional<QString> &text)
{
    // Absent names compare equal, so they must all give the same fixed number.
    return text ? qHash(*text) : 0x5bd1e995u;
}

} // namespace

LocalizedNames::LocalizedNames(std::optional<QString> name, std::optional<QString> nameAr,
                               std::optional<QString> nameKu, std::optional<QString> nameFa,
                               std::optional<QString> nameTr)
    : m_name(cleaned(std::move(name)))
    , m_nameAr(cleaned(std::move(nameAr)))
    , m_nameKu(cleaned(std::move(nameKu)))
    , m_nameFa(cleaned(std::move(nameFa)))
    , m_nameTr(cleaned(std::move(nameTr)))
{
}

LocalizedNames LocalizedNames::fromJson(const AccJsonObject &json)
{
    // All six keys are read before one is chosen, so a number under "name" raises the error even
    // when "name_en" holds text.
    const auto english = nameAt(json, "name_en");
    const auto arabic = nameAt(json, "name_ar");
    const auto kurdish = nameAt(json, "name_ku");
    const auto persian = nameAt(json, "name_fa");
    const auto turkish = nameAt(json, "name_tr");
    const auto plain = nameAt(json, "name");
    // A blank name is already absent here and does not count as another language. {"name": "Rice"}
    // gives the English name "Rice", while adding "name_tr": "Pirinç" leaves only the Turkish one.
    const bool otherLanguage = arabic || kurdish || persian || turkish;
    return LocalizedNames(english ? english : (otherLanguage ? std::nullopt : plain), arabic,
                          kurdish, persian, turkish);
}

AccJsonObject LocalizedNames::toJson() const
{
    AccJsonObject json;
    const auto put = [&json](const char *key, const std::optional<QString> &text) {
        if (text)
            json.emplace(key, text->toStdString());
    };
    put("name", m_name);
    put("name_ar", m_nameAr);
    put("name_ku", m_nameKu);
    put("name_fa", m_nameFa);
    put("name_tr", m_nameTr);
    return json;
}

std::size_t LocalizedNames::hashCode() const
{
    // The seed is fixed so that equal names always give the same code; qHash() below mixes a
    // container's seed into this result.
    return qHashMulti(0, optionalHash(m_name), optionalHash(m_nameAr), optionalHash(m_nameKu),
                      optionalHash(m_nameFa), optionalHash(m_nameTr));
}

size_t qHash(const LocalizedNames &names, size_t seed) noexcept
{
    return qHashMulti(seed, names.hashCode());
}
