// Any bytes as assets/config/ads.json (the ad unit ids and the simulated network's settings).
#include <cstddef>
#include <cstdint>

#include "engine/ads/ads_config.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rodovia::fuzz::setUp("fuzz_ads_config");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = rodovia::fuzz::writeScratchFile("ads.json", data, size);
    (void)rodovia::loadAdsConfig(path);
    return 0;
}
