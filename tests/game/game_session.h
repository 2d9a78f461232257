#pragma once
// A fresh run of the game for a test: class-wide state reset, an in-memory (or given) saved
// game, a scene loaded, and a runner to play steps and read the dump.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <utility>

#include "app/game_setup.h"
#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "engine/runner/script_runner.h"
#include "engine/scene/state_dump.h"
#include "engine/ui/text_label.h"
#include "game/state/DataGame.h"

namespace rodovia::testing {

using nlohmann::json;

class GameSession {
  public:
    explicit GameSession(const std::string& scene,
                         std::string prefsPath = ":memory:", std::string locale = "en_US") {
        DataGame::initialiseClass();
        GameOptions o;
        o.prefsPath = std::move(prefsPath);
        o.locale = std::move(locale);
        o.echoLog = false;
        world = makeGameWorld(o);
        if (!scene.empty()) {
            auto err = world->loadSceneNow(scene);
            EXPECT_FALSE(err) << *err;
        }
        runner = std::make_unique<ScriptRunner>(*world);
    }

    // Plays the steps; a failing step fails the test.
    json play(const std::vector<json>& steps) {
        auto err = runner->run(json(steps));
        EXPECT_FALSE(err) << *err;
        return dumpState(*world);
    }
    json dump() { return dumpState(*world); }
    SceneObject& object(const std::string& id) {
        SceneObject* o = world->findById(id);
        if (!o) throw std::runtime_error("no object " + id);
        return *o;
    }
    bool active(const std::string& id) { return object(id).activeSelf(); }

    std::unique_ptr<World> world;
    std::unique_ptr<ScriptRunner> runner;
};

inline json frames(int n) { return {{"frames", n}}; }
// A step that sets a field of the game's state (DataGame's class-wide fields).
inline json setGameState(const char* field, json value) {
    return {{"setStatic", "DataGame"}, {"field", field}, {"value", std::move(value)}};
}

}  // namespace rodovia::testing
