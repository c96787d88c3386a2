#pragma once

#include "models/acc_tagged_record.h"

// The whole answer of the point-of-sale shifts of a period; the page reads
// its "shifts" (each with "shift_date" and "pending_count").
using AccPosSalesListResult = AccTaggedRecord<struct AccPosSalesListTag>;

// The whole answer of posting point-of-sale days; the pages read "message"
// and "posted_count".
using AccPosSalesPostResult = AccTaggedRecord<struct AccPosSalesPostTag>;
