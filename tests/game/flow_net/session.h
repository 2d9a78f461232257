#pragma once
// A fresh run of one of this folder's scenes with the net settings given as environment
// variables, restored when the session ends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "engine/core/world.h"
#include "engine/runner/script_runner.h"
#include "engine/scene/state_dump.h"
#include "game/state/DataGame.h"

namespace rodovia::testing {

using nlohmann::json;

class ScopedEnv {
  public:
    explicit ScopedEnv(const std::map<std::string, std::string>& values) {
        for (const auto& [name, value] : values) {
            const char* old = std::getenv(name.c_str());
            saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
            setenv(name.c_str(), value.c_str(), 1);
        }
    }
    ~ScopedEnv() {
        for (const auto& [name, old] : saved_) {
            if (old) {
                setenv(name.c_str(), old->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

class NetSession {
  public:
    NetSession(const std::string& scene, const std::map<std::string, std::string>& env)
        : env_(env) {
        DataGame::initialiseClass();
        GameOptions o;
        o.prefsPath = ":memory:";
        o.locale = "en_US";
        o.echoLog = false;
        world = makeGameWorld(o);
        auto err = world->loadSceneNow(std::string(RODOVIA_TEST_DATA_DIR "/") + scene);
        EXPECT_FALSE(err) << *err;
        runner = std::make_unique<ScriptRunner>(*world);
        // What the backends say while the World is set up is not what these tests look at.
        setupLines = world->log().lines();
        world->log().clear();
    }

    json play(const std::vector<json>& steps) {
        auto err = runner->run(json(steps));
        EXPECT_FALSE(err) << *err;
        return dumpState(*world);
    }
    std::vector<LogLine> lines() const { return world->log().lines(); }

    std::unique_ptr<World> world;
    std::unique_ptr<ScriptRunner> runner;
    std::vector<LogLine> setupLines;

  private:
    ScopedEnv env_;  // only read while the World is made
};

}  // namespace rodovia::testing
