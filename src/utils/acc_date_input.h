#pragma once

#include <QString>

#include <optional>

// Dates typed into the forms that take the compact form too.

// A typed date written as "yyyy-MM-dd": what normalizeIsoDateText reads
// ("2025-3-5" gives "2025-03-05"), and also eight digits "yyyyMMdd" forming a
// real calendar date ("20250305" gives "2025-03-05"; not "20250230"). None
// for anything else ("2025-03", "2025-02-30").
std::optional<QString> normalizeIsoOrCompactDateText(const QString &text);
