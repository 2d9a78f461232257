// Any bytes as the saved-game file: the game opens it (moving a bad one aside), plays a frame,
// dumps the state with every saved key and writes the save back.
#include <cstddef>
#include <cstdint>

#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rodovia::fuzz::setUp("fuzz_prefs");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = rodovia::fuzz::writeScratchFile("prefs.db", data, size);
    {
        auto world = rodovia::fuzz::makeQuietWorld(path);
        rodovia::fuzz::playAndDump(*world, 1);
        world->prefs().setInt("fuzz", 1);
        world->shutdown();
    }
    rodovia::fuzz::clearScratch();
    return 0;
}
