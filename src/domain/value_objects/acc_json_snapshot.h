#pragma once

#include "core/acc_json.h"

#include <QtGlobal>

#include <cstddef>
#include <functional>
#include <memory>

// An immutable copy of a JSON object with value equality; the domain entities
// keep the service's answers in it.
//
// Two snapshots are equal when their objects hold the same keys, in any order,
// with equal values under each key. Values compare by content at every depth:
// nested objects also ignore key order, lists compare element by element,
// numbers by value (1 equals 1.0). hashCode() agrees with this equality.
class JsonSnapshot
{
public:
    // A snapshot of the empty object.
    JsonSnapshot();

    // A snapshot of a copy of `object`, its key order kept.
    static JsonSnapshot fromJson(AccJsonObject object);

    // A new copy of the object; changing it does not change the snapshot.
    AccJsonObject toJson() const;

    // The snapshot's own object, read-only (no copy).
    const AccJsonObject &json() const { return *m_object; }

    std::size_t hashCode() const;

    friend bool operator==(const JsonSnapshot &left, const JsonSnapshot &right);

private:
    explicit JsonSnapshot(std::shared_ptr<const AccJsonObject> object);

    // Shared between copies of the snapshot: it is never changed.
    std::shared_ptr<const AccJsonObject> m_object;
};

size_t qHash(const JsonSnapshot &snapshot, size_t seed = 0) noexcept;

template <>
struct std::hash<JsonSnapshot>
{
    std::size_t operator()(const JsonSnapshot &snapshot) const noexcept
    {
        return snapshot.hashCode();
    }
};
