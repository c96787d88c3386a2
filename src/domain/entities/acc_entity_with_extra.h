#pragma once

#include "core/acc_json.h"

#include <utility>

// Base of the entities that stand for one service row. Besides its typed
// fields such an entity keeps every other key of the row in `extra`, in the
// order of the row, so that a row turned into an entity and back into a
// record loses nothing.
class EntityWithExtra
{
public:
    // The row's keys that have no typed field, in the row's order.
    const AccJsonObject &extra() const { return m_extra.get_ref<const AccJsonObject &>(); }

protected:
    explicit EntityWithExtra(AccJsonObject extra)
        : m_extra(std::move(extra))
    {
    }

private:
    // Always an object; held as a JSON value so that entities can be assigned.
    AccJson m_extra;
};
