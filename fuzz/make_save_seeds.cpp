// Writes saved games made by the game as seeds: fuzz_make_save_seeds PREFS_DIR WAL_DIR.
// The game buys a truck in the garage; its save is copied while open (rows still in the -wal)
// and after closing (rows checkpointed into the file). WAL_DIR gets both in the
// fuzz_prefs_wal layout: a 4-byte little-endian database length, the database, the -wal.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "engine/runner/script_runner.h"
#include "fuzz/fuzz_support.h"

namespace {

std::string contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool write(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    return static_cast<bool>(out);
}

std::string packed(const std::string& db, const std::string& wal) {
    std::string out;
    for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>(db.size() >> shift);
    return out + db + wal;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: fuzz_make_save_seeds PREFS_DIR WAL_DIR\n");
        return 2;
    }
    const auto prefsDir = std::filesystem::absolute(argv[1]),
               walDir = std::filesystem::absolute(argv[2]);
    std::filesystem::create_directories(prefsDir);
    std::filesystem::create_directories(walDir);
    rodovia::fuzz::setUp("fuzz_make_save_seeds");
    const auto save = rodovia::fuzz::scratch() / "prefs.db";
    std::string openDb, openWal;
    {
        auto world = rodovia::fuzz::makeQuietWorld(save.string());
        if (auto err = world->loadSceneNow("garage")) {
            std::fprintf(stderr, "fuzz_make_save_seeds: %s\n", err->c_str());
            return 1;
        }
        rodovia::ScriptRunner runner(*world);
        auto script = nlohmann::json::parse(R"([
            {"frames": 1}, {"press": "e"}, {"frames": 1}, {"press": "e"}, {"frames": 1},
            {"click": "next"}, {"frames": 1}, {"click": "buy1"}, {"frames": 2}
        ])");
        if (auto err = runner.run(script)) {
            std::fprintf(stderr, "fuzz_make_save_seeds: %s\n", err->c_str());
            return 1;
        }
        world->prefs().flush();
        openDb = contents(save);
        openWal = contents(save.string() + "-wal");
    }
    const std::string closedDb = contents(save);
    bool ok = write(prefsDir / "seed-save-open.db", openDb) &&
              write(prefsDir / "seed-save-closed.db", closedDb) &&
              write(walDir / "seed-save-open.bin", packed(openDb, openWal)) &&
              write(walDir / "seed-save-closed.bin", packed(closedDb, ""));
    if (!ok || openWal.empty()) {
        std::fprintf(stderr, "fuzz_make_save_seeds: no save to copy (wal %zu bytes)\n",
                     openWal.size());
        return 1;
    }
    return 0;
}
