// Values that the outside analytics services take as event parameters and user attributes. The type
// of each value matters: a service may file integers, decimals and texts as different kinds.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace dravik {

using SdkValue = std::variant<std::monostate, int32_t, int64_t, float, double, bool, std::string>;
using SdkParams = std::vector<std::pair<std::string, SdkValue>>;

}  // namespace dravik
