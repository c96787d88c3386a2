#pragma once

#include "models/acc_tagged_record.h"

// The whole answer of posting a batch of documents.
using AccPostBatchResult = AccTaggedRecord<struct AccPostBatchTag>;
