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

// True when no list or object in `bytes` is nested deeper than `maxDepth`.
// Brackets inside strings do not count.
inline bool accJsonDepthWithin(std::string_view bytes, int maxDepth)
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : bytes) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth)
                return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

// Parses bytes without throwing; a discarded value (is_discarded()) on failure,
// also for a document nested deeper than kAccJsonMaxDepth.
inline AccJson accJsonParse(std::string_view bytes)
{
    if (!accJsonDepthWithin(bytes, kAccJsonMaxDepth))
        return AccJson(AccJson::value_t::discarded);
    return AccJson::parse(bytes.begin(), bytes.end(), nullptr, false);
}
