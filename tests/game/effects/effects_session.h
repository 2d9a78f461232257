#pragma once
// Helpers for the effects tests: the software mix (unless the caller chose a device), frames
// of a given length, and reading what is drawn or heard.
#include <cstdlib>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/render/mesh_renderer.h"
#include "tests/game/game_session.h"

namespace rodovia::testing {

inline const bool kHeadlessAudio = [] {
    setenv("RODOVIA_AUDIO", "headless", 0);
    return true;
}();

inline std::string testScene(const char* file) {
    return std::string(RODOVIA_TEST_DATA_DIR) + "/" + file;
}

inline json framesOf(int n, double dt) { return {{"frames", n}, {"dt", dt}}; }

inline json setField(const char* id, const char* component, const char* field, json value) {
    return {{"set", id}, {"component", component}, {"field", field}, {"value", value}};
}

inline json click(const char* id) { return {{"click", id}}; }

inline Color drawnColor(GameSession& s, const std::string& id) {
    return s.object(id).getComponent<MeshRenderer>()->drawnMaterial().color;
}

inline AudioSource& source(GameSession& s, const std::string& id) {
    return *s.object(id).getComponent<AudioSource>();
}

}  // namespace rodovia::testing
