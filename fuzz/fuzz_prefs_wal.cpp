// The saved-game file with a write-ahead log beside it, as a crash leaves them. The input is
// a 4-byte little-endian length, that many bytes of database file, and the rest as its -wal.
#include <cstddef>
#include <cstdint>

#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rodovia::fuzz::setUp("fuzz_prefs_wal");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    size_t dbSize =
        size_t{data[0]} | size_t{data[1]} << 8 | size_t{data[2]} << 16 | size_t{data[3]} << 24;
    data += 4;
    size -= 4;
    if (dbSize > size) dbSize = size;
    std::string path = rodovia::fuzz::writeScratchFile("prefs.db", data, dbSize);
    rodovia::fuzz::writeScratchFile("prefs.db-wal", data + dbSize, size - dbSize);
    {
        auto world = rodovia::fuzz::makeQuietWorld(path);
        rodovia::fuzz::playAndDump(*world, 1);
        world->prefs().setInt("fuzz", 1);
        world->shutdown();
    }
    rodovia::fuzz::clearScratch();
    return 0;
}
