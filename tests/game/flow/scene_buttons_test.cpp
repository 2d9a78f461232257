/*
 * Checks the ways out of the garage: its own buttons, and the two components that change scene
 * through a named operation. Both kinds are followed by a frame before the new scene is looked
 * for, because the switch waits for the end of the frame.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "game/flow/LevelLoader.h"
#include "game/flow/Menu.h"
#include "tests/game/game_session.h"

namespace rodovia {
namespace {

using testing::frames;
using testing::GameSession;
using testing::json;

// The garage's buttons name the workshop and the road; a scene that is not there yet (or
// fails to load) is logged by name and the garage stays.
TEST(SceneButtons, GarageButtonsLeadToTheirScenes) {
    for (const char* target : {"workshop", "road"}) {
        SCOPED_TRACE(target);
        GameSession s("garage");
        const std::string button = std::string("to") + (target[0] == 'w' ? "Workshop" : "Road");
        json d = s.play({frames(1), {{"click", button}}, frames(1)});
        // The expected outcome follows from what is on disk: the scene must open if its file can
        // be read, and otherwise the garage must stay with the error logged.
        if (s.world->resolveScene(target) && std::ifstream(*s.world->resolveScene(target)).good()) {
            EXPECT_EQ(d["scene"], target) << d["errors"];
        } else {
            EXPECT_EQ(d["scene"], "garage");
            ASSERT_FALSE(d["errors"].empty());
            EXPECT_NE(d["errors"].back().get<std::string>().find(target), std::string::npos);
        }
    }
}

TEST(SceneButtons, LevelLoaderAndMenuSwitchAtTheEndOfTheFrameKeepingTheStore) {
    for (const char* component : {"LevelLoader", "Menu"}) {
        SCOPED_TRACE(component);
        GameSession s("garage");
        SceneObject* store = s.world->findWithTag("DATA");
        SceneObject& o = s.world->createObject("Switcher");
        // The casts give both branches the common type Component&, which the conditional needs.
        Component& c = std::string(component) == "Menu"
                           ? static_cast<Component&>(s.world->addComponent<Menu>(o))
                           : static_cast<Component&>(s.world->addComponent<LevelLoader>(o));
        s.play({frames(1)});
        const char* op = std::string(component) == "Menu" ? "ChangeScene" : "LoadLevel";
        EXPECT_FALSE(s.world->callOperation(c, op, "loading"));
        // The operation has run but no frame has ended, so the old scene is still in place.
        EXPECT_EQ(s.world->sceneName(), "garage");
        s.play({frames(1)});
        EXPECT_EQ(s.world->sceneName(), "loading");
        // The same pointer as before means the store object itself was carried over, not built
        // anew. The switcher is gone by now, so o and c must not be used any more.
        EXPECT_EQ(s.world->findWithTag("DATA"), store);
        EXPECT_EQ(s.world->find("Switcher"), nullptr);
    }
}

}  // namespace
}  // namespace rodovia
