/*
 * Gives the fuzz targets one scratch folder per process and builds worlds that work inside it.
 * setUp() must come first: it makes the folder and stores its path in scratchPath(), which the
 * file writer, the cleaner and the state dump all read. It also points the environment at that
 * folder before a World is made.
 */
#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/game_setup.h"
#include "engine/core/world.h"
#include "engine/runner/script_runner.h"

namespace rodovia::fuzz {

namespace {

std::filesystem::path& scratchPath() {
    static std::filesystem::path path;
    return path;
}

void removeScratch() {
    std::error_code ec;
    if (!scratchPath().empty()) std::filesystem::remove_all(scratchPath(), ec);
}

}  // namespace

void setUp(const char* targetName) {
    // The replay tests set up several targets in one process: one scratch folder at a time. The
    // path exists before the exit hook is registered, so it is still there when the hook runs.
    (void)scratchPath();
    // A static initialiser runs once, so the exit hook is registered a single time however many
    // targets call setUp(); it removes whichever folder is current at exit.
    static const bool removedAtExit = std::atexit(removeScratch) == 0;
    (void)removedAtExit;
    removeScratch();
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + targetName + "-XXXXXX";
    // mkdtemp replaces the XXXXXX in place, so from here on pattern holds the real folder name.
    if (!mkdtemp(pattern.data())) {
        std::perror(("cannot make a scratch folder " + pattern).c_str());
        std::abort();
    }
    scratchPath() = pattern;
    setenv("RODOVIA_AUDIO", "headless", 1);
    setenv("RODOVIA_NETWORK", "offline", 1);
    setenv("RODOVIA_OPEN_ADDRESS", "record", 1);
    setenv("XDG_DATA_HOME", pattern.c_str(), 1);
    setenv("HOME", pattern.c_str(), 1);
}

const std::filesystem::path& scratch() { return scratchPath(); }

void clearScratch() {
    std::error_code ec;
    // Deletes the entries but keeps the folder itself, so the stored path stays valid for the next
    // input.
    for (const auto& entry : std::filesystem::directory_iterator(scratchPath(), ec)) {
        std::filesystem::remove_all(entry.path(), ec);
    }
}

std::string writeScratchFile(const std::string& name, const uint8_t* data, size_t size) {
    // The name may hold subfolders, as in assets/models/fuzz.glb, but they must exist already:
    // opening the stream creates none, and the failed write then aborts.
    std::string path = (scratchPath() / name).string();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) {
        std::fprintf(stderr, "fuzz: cannot write %s\n", path.c_str());
        std::abort();
    }
    return path;
}

std::unique_ptr<World> makeQuietWorld(const std::string& prefsPath) {
    GameOptions options;
    options.prefsPath = prefsPath;
    options.locale = "pt_BR";
    options.echoLog = false;
    return makeGameWorld(options);
}

void playAndDump(World& world, int frames) {
    ScriptRunner runner(world);
    runner.setDumpPath((scratchPath() / "dump.json").string());
    (void)runner.run(nlohmann::json::array({{{"frames", frames}}, {{"dump", true}}}));
}

}  // namespace rodovia::fuzz
