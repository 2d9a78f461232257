/*
 * Checks an ad unit id against one fixed form, by length and prefix first, then digit by digit.
 */
#include "engine/ads/ad_unit_id.h"

#include <algorithm>

namespace rodovia {

namespace {
constexpr std::string_view kPrefix = "ca-app-pub-";
constexpr std::size_t kAccountDigits = 16;
constexpr std::size_t kUnitDigits = 10;

bool allDigits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}
}  // namespace

bool isWellFormedAdUnitId(std::string_view id) {
    // 11 + 16 + 1 + 10 = 38, so the length check below keeps every later index in range.
    static_assert(kPrefix.size() + kAccountDigits + 1 + kUnitDigits == kAdUnitIdLength);
    if (id.size() != kAdUnitIdLength || !id.starts_with(kPrefix)) return false;
    id.remove_prefix(kPrefix.size());
    return allDigits(id.substr(0, kAccountDigits)) && id[kAccountDigits] == '/' &&
           allDigits(id.substr(kAccountDigits + 1));
}

}  // namespace rodovia
