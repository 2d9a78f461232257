#pragma once
// Advert settings, read from assets/config/ads.json. Keys starting with "_" are notes for the
// reader and are skipped; any other unknown key is an error, so a typo never goes unnoticed.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ads/ad_unit_id_form.h"

namespace rodovia {

// "units": the publisher's ad unit ids. Every key is required (there are no ids in code); each is
// a string that is not empty. Their form is the network's to check (see unitIdForm).
struct AdUnitIds {
    std::string banner;         // "banner": the built-in banner unit, requested at start.
    std::string interstitial;   // "interstitial": the built-in interstitial unit.
    std::string rewarded;       // "rewarded": the built-in rewarded unit.
    std::string sceneAdUnitId;  // "sceneAdUnitId": default of the scene's adUnitId field.
};

// "simulator": the desktop stand-in for the ad network. Every key is optional.
struct SimulatedNetworkSettings {
    // "loadDelaySeconds", default 1.0, >= 0: simulated seconds from a load request to its answer.
    double loadDelaySeconds = 1.0;
    // "failingUnitIds", default []: unit ids whose every load fails with "no fill".
    std::vector<std::string> failingUnitIds;
    // "failureRate", default 0.0, 0..1: chance that any other load fails with a network error.
    double failureRate = 0.0;
    // "seed", default 1, unsigned integer: seeds the failure draws, so runs repeat exactly.
    std::uint64_t seed = 1;
    // "rewardSeconds", default 5.0, >= 0: how long a rewarded advert plays before it pays.
    double rewardSeconds = 5.0;
    // "rewardType", default "coins": the type text of every reward.
    std::string rewardType = "coins";
    // "rewardAmount", default 10.0: the amount of every reward.
    double rewardAmount = 10.0;
    // "unitIdForm", default {"prefix": "ca-app-pub-", "accountDigits": 16, "unitDigits": 10}
    // (digit counts 1..64): the form of the simulated network's ad unit ids; a load for an id
    // of another form fails with "invalid request".
    AdUnitIdForm unitIdForm;
};

struct AdsConfig {
    AdUnitIds units;                     // "units", required.
    SimulatedNetworkSettings simulator;  // "simulator", optional.
};

// The outcome of a load: a config, or an error line naming the file, the JSON path (a JSON
// pointer such as /simulator/failureRate) and what is wrong.
struct AdsConfigLoad {
    std::optional<AdsConfig> config;
    std::string error;

    explicit operator bool() const { return config.has_value(); }
};

[[nodiscard]] AdsConfigLoad loadAdsConfig(const std::string& path);
// `fileName` only labels errors.
[[nodiscard]] AdsConfigLoad parseAdsConfig(std::string_view jsonText, const std::string& fileName);

}  // namespace rodovia
