#pragma once
// The key texts each screen writes every frame, built once instead of once per frame.
#include <array>
#include <string>

namespace rodovia::saveKeys {

template <std::size_t N>
std::array<std::string, N> numbered(const char* prefix) {
    std::array<std::string, N> keys;
    for (std::size_t i = 0; i < N; ++i) keys[i] = prefix + std::to_string(i);
    return keys;
}

inline const std::array<std::string, 20>& trucks() {
    static const auto keys = numbered<20>("Truck");
    return keys;
}

inline constexpr const char* kMoney = "Dinheiro";

}  // namespace rodovia::saveKeys
