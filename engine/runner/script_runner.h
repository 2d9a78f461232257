#pragma once
// Plays a script of steps against a World: run frames, press keys, move the pointer, click
// buttons, call operations, set fields, move objects, load scenes, dump the state. The whole
// script is checked before the first step runs. The format is described in docs/runner.md.
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace rodovia {

class World;

// Limits of a script, so one step cannot hold the run for hours: the longest frame a step may
// ask for (a stalled frame of a real device is shorter), the most frames in one step, and the
// fastest game time may run.
inline constexpr double kMaxFrameSeconds = 60.0;
inline constexpr long long kMaxFramesPerStep = 1'000'000;
inline constexpr double kMaxTimeScale = 100.0;
// The longest stay in the background a step may ask for: a year.
inline constexpr double kMaxBackgroundSeconds = 365.0 * 24 * 3600;

class ScriptRunner {
  public:
    // `report` receives one line per step that did something ("ran 60 frames").
    explicit ScriptRunner(World& world, std::function<void(const std::string&)> report = {});

    // Checks the shape of every step; returns the first problem with its step number.
    [[nodiscard]] static std::optional<std::string> check(const nlohmann::json& script);
    // Runs every step; stops at the first failing one and returns its message.
    std::optional<std::string> run(const nlohmann::json& script);
    std::optional<std::string> runStep(const nlohmann::json& step);

    // Where a {"dump": true} step writes; without it, dumps are kept only in lastDump().
    void setDumpPath(std::string path) { dumpPath_ = std::move(path); }
    // Frames take their real length (sleeping the rest of each), as in the windowed game.
    void setPaced(bool paced) { paced_ = paced; }
    // How one frame runs; by default World::frame. The windowed game also pumps its events,
    // draws and swaps.
    void setFrameFunction(std::function<void(float dt)> frame) { frame_ = std::move(frame); }
    // Asked after every frame; once it says true the run ends there, as if the script had
    // (a quit signal: the caller then saves and exits as usual).
    void setStopWhen(std::function<bool()> stop) { stop_ = std::move(stop); }
    [[nodiscard]] bool stopped() const { return stopped_; }
    [[nodiscard]] const nlohmann::json& lastDump() const { return lastDump_; }

  private:
    std::optional<std::string> dumpTo(const std::string& path);

    World& world_;
    std::function<void(const std::string&)> report_;
    std::string dumpPath_;
    bool paced_ = false;
    std::function<void(float)> frame_;
    std::function<bool()> stop_;
    bool stopped_ = false;
    double timeAway_ = 0;  // seconds in the background, added to the next frame's measured length
    nlohmann::json lastDump_;
};

// Reads a script file: a JSON array of steps, or {"steps": [...]}.
std::optional<std::string> readScriptFile(const std::string& path, nlohmann::json& out);

}  // namespace rodovia
