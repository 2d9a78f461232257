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

inline const std::array<std::string, 5>& wheels() {
    static const auto keys = numbered<5>("Roda");
    return keys;
}

inline const std::array<std::string, 5>& equipWheels() {
    static const auto keys = numbered<5>("EquiparRoda");
    return keys;
}

// Sticker families: 0 is the base family, 1..3 are P1..P3.
inline const std::array<std::string, 9>& stickers(int family) {
    static const std::array<std::array<std::string, 9>, 4> keys = {
        numbered<9>("Adesivo"), numbered<9>("AdesivoP01"), numbered<9>("AdesivoP02"),
        numbered<9>("AdesivoP03")};
    return keys.at(static_cast<std::size_t>(family));
}

inline const std::array<std::string, 9>& useStickers(int family) {
    static const std::array<std::array<std::string, 9>, 4> keys = {
        numbered<9>("UsarAdesivo"), numbered<9>("UsarAdesivoP01"), numbered<9>("UsarAdesivoP02"),
        numbered<9>("UsarAdesivoP03")};
    return keys.at(static_cast<std::size_t>(family));
}

// The single add-ons: the owned keys carry no index, the in-use keys do.
inline constexpr const char* kPx = "Px";
inline constexpr const char* kUsePx = "UsarPx0";
inline constexpr const char* kSpoiler = "Aerofolio";
inline constexpr const char* kUseSpoiler = "UsarAerofolio0";

inline constexpr const char* kMoney = "Dinheiro";

}  // namespace rodovia::saveKeys
