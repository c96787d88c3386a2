#pragma once

#include <nlohmann/json.hpp>

#include <string_view>

// A JSON value as the service sends it. ordered_json keeps the key order of
// the answer and tells an integer from a real (7 from 7.0).
using AccJson = nlohmann::ordered_json;
// A JSON object (the map inside an AccJson that holds an object).
using AccJsonObject = AccJson::object_t;

// Looks a key up without throwing and without inserting: null when `value`
// is not an object or has no such key.
inline const AccJson *accJsonFind(const AccJson &value, std::string_view key)
{
    if (!value.is_object())
        return nullptr;
    const auto it = value.find(key);
    return it == value.end() ? nullptr : &*it;
}

inline const AccJson *accJsonFind(const AccJsonObject &object, std::string_view key)
{
    const auto it = object.find(std::string(key));
    return it == object.end() ? nullptr : &it->second;
}

// The deepest nesting of lists and objects accepted from outside. Copying and
// comparing JSON values recurses once per level, so a document nested without
// bound (a few kilobytes of "[[[[...") would exhaust the stack; real answers
// are a handful of levels deep.
inline constexpr int kAccJsonMaxDepth = 256;

// Parses bytes of UTF-8 JSON without throwing; a discarded value
// (is_discarded()) when they are not JSON, also for a document nested deeper
// than kAccJsonMaxDepth. Values as nlohmann's reader gives them.
AccJson accJsonParse(std::string_view bytes);
