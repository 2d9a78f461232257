#pragma once
// Values that travel between the game and an advertising network: sizes, requests, load errors,
// response information and rewards.
#include <string>

namespace rodovia {

struct AdSize {
    int width = 0;
    int height = 0;

    // The standard banner, 320 x 50.
    static constexpr AdSize banner() { return {320, 50}; }
    friend constexpr bool operator==(AdSize, AdSize) = default;
};

// Where a banner sits on the screen: centred horizontally at the top or bottom edge.
enum class AdPosition { Top, Bottom };

// An ad request with default settings: no targeting, no extras.
struct AdRequest {};

enum class AdErrorCode {
    Internal = 0,
    InvalidRequest = 1,
    Network = 2,
    NoFill = 3,
};

// Why a load failed.
struct AdError {
    AdErrorCode code = AdErrorCode::Internal;
    std::string message;

    // "Code: 3 (no fill), Message: ..."
    [[nodiscard]] std::string toString() const;
};

// Which network answered a successful load, for the log.
struct ResponseInfo {
    std::string responseId;
    std::string adSource;
    std::string adUnitId;

    // "Response id: ..., Ad source: ..., Ad unit: ..."
    [[nodiscard]] std::string toString() const;
};

// What the player earned by watching a rewarded advert.
struct Reward {
    std::string type;
    double amount = 0.0;
};

struct InitializationStatus {
    bool ready = false;
    std::string description;
};

[[nodiscard]] const char* adErrorCodeName(AdErrorCode code);

}  // namespace rodovia
