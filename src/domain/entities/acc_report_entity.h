#pragma once

#include "domain/value_objects/acc_json_snapshot.h"

#include <utility>

// The answer of a report (daily summary, sales, cash ...), kept whole: the
// pages read its summary, rows and totals.
class ReportEntity
{
public:
    explicit ReportEntity(JsonSnapshot raw)
        : m_raw(std::move(raw))
    {
    }

    const JsonSnapshot &raw() const { return m_raw; }

private:
    JsonSnapshot m_raw;
};
