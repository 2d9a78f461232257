#pragma once
// Ad unit ids: "ca-app-pub-", the publisher's 16-digit account, "/", a 10-digit unit number.
#include <cstddef>
#include <string_view>

namespace rodovia {

inline constexpr std::size_t kAdUnitIdLength = 38;

[[nodiscard]] bool isWellFormedAdUnitId(std::string_view id);

}  // namespace rodovia
