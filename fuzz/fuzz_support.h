#pragma once
// What every fuzz target shares: a private scratch folder, quiet offline worlds, and files made
// from the fuzzer's bytes. A target writes nothing outside its scratch folder.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace rodovia {
class World;
}

namespace rodovia::fuzz {

// Call first, from LLVMFuzzerInitialize: makes the scratch folder (under $TMPDIR, removed at
// exit) and sets the environment for a headless, offline game that
// opens no browser and keeps no saved game outside the folder.
void setUp(const char* targetName);
[[nodiscard]] const std::filesystem::path& scratch();
// Empties the scratch folder (what the last input left: saves moved aside, dumps).
void clearScratch();
// Writes the bytes to `name` in the scratch folder and returns its path.
std::string writeScratchFile(const std::string& name, const uint8_t* data, size_t size);

// A World as the game makes it, logging nothing to stderr; its saved game is `prefsPath`
// (":memory:" keeps none).
std::unique_ptr<World> makeQuietWorld(const std::string& prefsPath = ":memory:");
// Plays `frames` frames and writes the state dump to the scratch folder, through the runner as
// `--dump` does.
void playAndDump(World& world, int frames);

}  // namespace rodovia::fuzz
