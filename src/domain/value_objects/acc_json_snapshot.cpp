/*
 * Keeps a JSON object behind a shared pointer to const and gives it equality and hashing by value.
 * Equality walks both trees with an explicit work list, ignores the order of keys and compares
 * numbers by value across their JSON kinds. Hashing follows the same rules, so equal snapshots
 * hash equally, which hash containers depend on. A change to what counts as equal must therefore
 * be made in both halves.
 */
#include "domain/value_objects/acc_json_snapshot.h"

#include <QHashFunctions>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// Nested values deeper than this add only their kind to the hash. Equal values
// still hash equally; the bound keeps the hash free of deep recursion.
constexpr int kHashDepth = 32;

// Objects at least this large are searched through an index when compared.
constexpr std::size_t kIndexedObjectSize = 16;

std::size_t mix(std::size_t seed, std::size_t value)
{
    // boost::hash_combine
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

bool isIntegral(const AccJson &value)
{
    return value.is_number_integer(); // signed or unsigned
}

// Two integers are compared exactly, since as doubles 9007199254740992 and 9007199254740993 would
// be the same. Only a pair with a floating-point side is compared as doubles.
bool numbersEqual(const AccJson &left, const AccJson &right)
{
    if (isIntegral(left) && isIntegral(right)) {
        if (left.is_number_unsigned() == right.is_number_unsigned()) {
            return left.is_number_unsigned()
                       ? left.get<std::uint64_t>() == right.get<std::uint64_t>()
                       : left.get<std::int64_t>() == right.get<std::int64_t>();
        }
        // The same number can be held signed or unsigned. The sign is tested before the cast,
        // because -1 cast to 64 unsigned bits would equal 18446744073709551615.
        const AccJson &unsignedOne = left.is_number_unsigned() ? left : right;
        const AccJson &signedOne = left.is_number_unsigned() ? right : left;
        const auto signedValue = signedOne.get<std::int64_t>();
        return signedValue >= 0
               && std::uint64_t(signedValue) == unsignedOne.get<std::uint64_t>();
    }
    return left.get<double>() == right.get<double>();
}

using PendingPairs = std::vector<std::pair<const AccJson *, const AccJson *>>;

// Queues the values of both objects under each key; false when the key sets differ.
bool pairObjects(const AccJsonObject &left, const AccJsonObject &right, PendingPairs &pending)
{
    // With keys unique inside an object, equal sizes and a match for each left key mean equal key
    // sets, so the right side needs no second pass.
    if (left.size() != right.size())
        return false;
    // The views and pointers refer into `right`, which must stay unchanged while the index is in
    // use. It stays empty below the size limit: 15 keys are scanned one by one, 16 are indexed.
    std::unordered_map<std::string_view, const AccJson *> index;
    if (right.size() >= kIndexedObjectSize) {
        for (const auto &entry : right)
            index.emplace(entry.first, &entry.second);
    }
    for (const auto &entry : left) {
        const AccJson *match = nullptr;
        if (index.empty()) {
            for (const auto &candidate : right) {
                if (candidate.first == entry.first) {
                    match = &candidate.second;
                    break;
                }
            }
        } else if (const auto found = index.find(entry.first); found != index.end()) {
            match = found->second;
        }
        if (!match)
            return false;
        // Only queued here; the values themselves are compared later by objectsEqual().
        pending.emplace_back(&entry.second, match);
    }
    return true;
}

// Compares without recursion, so that deeply nested values cannot exhaust the stack.
bool objectsEqual(const AccJsonObject &leftRoot, const AccJsonObject &rightRoot)
{
    PendingPairs pending;
    if (!pairObjects(leftRoot, rightRoot, pending))
        return false;
    while (!pending.empty()) {
        // Copied rather than referenced, because pop_back() destroys the entry and later additions
        // may move the vector's storage.
        const auto [left, right] = pending.back();
        pending.pop_back();

        // Numbers come before the type check, since 1 and 1.0 have different JSON types yet count
        // as equal.
        if (left->is_number() && right->is_number()) {
            if (!numbersEqual(*left, *right))
                return false;
            continue;
        }
        if (left->type() != right->type())
            return false;

        switch (left->type()) {
        case AccJson::value_t::boolean:
            if (left->get<bool>() != right->get<bool>())
                return false;
            break;
        case AccJson::value_t::string:
            if (left->get_ref<const std::string &>() != right->get_ref<const std::string &>())
                return false;
            break;
        case AccJson::value_t::binary:
            if (left->get_binary() != right->get_binary())
                return false;
            break;
        case AccJson::value_t::array:
            if (left->size() != right->size())
                return false;
            // Elements are paired by position, so the order of an array matters, unlike that of an
            // object's keys.
            for (std::size_t i = 0; i < left->size(); ++i)
                pending.emplace_back(&(*left)[i], &(*right)[i]);
            break;
        case AccJson::value_t::object:
            if (!pairObjects(left->get_ref<const AccJsonObject &>(),
                             right->get_ref<const AccJsonObject &>(), pending)) {
                return false;
            }
            break;
        default: // null, discarded
            break;
        }
    }
    return true;
}

// Declared ahead because objectHash() and valueHash() call each other.
std::size_t valueHash(const AccJson &value, int depth);

std::size_t objectHash(const AccJsonObject &object, int depth)
{
    std::size_t hash = mix(std::size_t(AccJson::value_t::object), object.size());
    if (depth > 0) {
        // a sum does not depend on the order of the keys
        std::size_t entries = 0;
        for (const auto &entry : object)
            entries += mix(std::hash<std::string>{}(entry.first), valueHash(entry.second, depth - 1));
        // The sum is mixed in as one value; mixing entry by entry would make the hash depend on
        // key order.
        hash = mix(hash, entries);
    }
    return hash;
}

std::size_t valueHash(const AccJson &value, int depth)
{
    // Numbers share one kind so that 1 and 1.0 hash alike.
    const std::size_t kind = value.is_number() ? 100 : std::size_t(value.type());
    std::size_t hash = mix(0, kind);
    switch (value.type()) {
    case AccJson::value_t::number_integer:
    case AccJson::value_t::number_unsigned:
    case AccJson::value_t::number_float: {
        // Integers go through double too, so that 1 and 1.0 agree. Large integers that round to
        // the same double share a hash, and equality still tells them apart.
        double number = value.get<double>();
        if (number == 0)
            number = 0; // -0.0 equals 0.0
        return mix(hash, std::hash<double>{}(number));
    }
    case AccJson::value_t::boolean:
        return mix(hash, value.get<bool>() ? 1 : 2);
    case AccJson::value_t::string:
        return mix(hash, std::hash<std::string>{}(value.get_ref<const std::string &>()));
    case AccJson::value_t::array:
        hash = mix(hash, value.size());
        // At depth 0 an array adds just its kind and length, so equal arrays still hash alike.
        if (depth > 0) {
            for (const AccJson &element : value)
                hash = mix(hash, valueHash(element, depth - 1));
        }
        return hash;
    case AccJson::value_t::object:
        return objectHash(value.get_ref<const AccJsonObject &>(), depth);
    // Binary values differing in content share this hash; objectsEqual() compares their bytes.
    default: // null, binary, discarded
        return hash;
    }
}

} // namespace

// An empty object rather than a null pointer, since the other methods dereference m_object without
// a check.
JsonSnapshot::JsonSnapshot()
    : m_object(std::make_shared<const AccJsonObject>())
{
}

JsonSnapshot::JsonSnapshot(std::shared_ptr<const AccJsonObject> object)
    : m_object(std::move(object))
{
}

JsonSnapshot JsonSnapshot::fromJson(AccJsonObject object)
{
    return JsonSnapshot(std::make_shared<const AccJsonObject>(std::move(object)));
}

// Returns a copy, so changes the caller makes do not reach the snapshot.
AccJsonObject JsonSnapshot::toJson() const
{
    return *m_object;
}

// Computed anew by walking the object on each call.
std::size_t JsonSnapshot::hashCode() const
{
    return objectHash(*m_object, kHashDepth);
}

bool operator==(const JsonSnapshot &left, const JsonSnapshot &right)
{
    // Two snapshots over the same object are equal without a walk.
    if (left.m_object == right.m_object)
        return true;
    return objectsEqual(*left.m_object, *right.m_object);
}

// Mixes the container's seed into hashCode(), keeping the hash in step with operator==.
size_t qHash(const JsonSnapshot &snapshot, size_t seed) noexcept
{
    return qHashMulti(seed, snapshot.hashCode());
}
