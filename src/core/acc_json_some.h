#pragma once

#include "core/acc_json.h"

#include <functional>
#include <string_view>

// Parses `bytes` as accJsonParse does (the same documents are refused), but
// keeps of every object nested `depth` deep only the members whose key `keep`
// accepts: the others are read and checked, not built. An object document is
// nested 1 deep, the objects among its values 2.
//
//   // Of each record of {"key": {"ar": …, "en": …}, …} only the English text.
//   accJsonParseSome(bytes, 2, [](std::string_view code) { return code == "en"; });
AccJson accJsonParseSome(std::string_view bytes, int depth, const std::function<bool(std::string_view)> &keep);
