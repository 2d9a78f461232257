/*
 * Checks how scene JSON becomes live objects: what a good scene builds, which message a bad one
 * gives, the limits on depth, loops and numbers, and where a component's default fields come from.
 * Many cases pass parsed text to loadSceneJson with the shared test registry and look at the
 * returned objects or error, with no World involved. The others load scene files into a World, and
 * those using the test data folder depend on the ids and object count in its small scene.
 * Components write to one journal for the whole process, so a test that compares it clears it
 * first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/meta/codec.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/state_dump.h"
#include "engine/ui/button.h"
#include "tests/engine/core/test_components.h"

namespace rodovia {
namespace {

using nlohmann::json;

// The test below picks objects by their index in this list and checks the count, so adding or
// moving one means changing it too. Object fields, component fields and button targets all refer
// to an object by its id.
const char* kGood = R"({
  "name": "small",
  "objects": [
    {"id": "root", "name": "Root", "tag": "DATA", "position": [1, 2, 3], "rotation": [0, 90, 0]},
    {"id": "kid", "name": "Kid", "parent": "root", "position": [0, 0, 1], "active": false,
     "components": [{"type": "Recorder", "label": "k"}]},
    {"id": "h", "components": [{"type": "Holder", "target": "kid", "recorder": "kid",
      "list": ["root", "kid"], "where": [1, 2, 3], "tint": [1, 0, 0], "flag": true}]},
    {"id": "btn", "components": [{"type": "Button", "onClick": [
      {"target": "kid", "component": "Recorder", "operation": "Say", "argument": "hi"}]}]}
  ]
})";

TEST(SceneLoader, BuildsObjectsHierarchyAndReferences) {
    auto loaded = loadSceneJson(json::parse(kGood), "small.json", testing::testRegistry());
    ASSERT_TRUE(loaded) << loaded.error();
    ASSERT_EQ(loaded->objects.size(), 4u);
    SceneObject& kid = *loaded->objects[1];
    EXPECT_EQ(kid.parent(), loaded->objects[0].get());
    EXPECT_FALSE(kid.activeSelf());
    // (0,0,1) under a parent yawed 90 at (1,2,3) lands at (2,2,3).
    Vector3 p = kid.transform.position();
    EXPECT_NEAR(p.x, 2, 1e-5);
    EXPECT_NEAR(p.z, 3, 1e-5);
    auto* h = loaded->objects[2]->getComponent<testing::Holder>();
    EXPECT_EQ(h->target.get(), &kid);
    // The file gives only the object id "kid"; the loader finds the component on it that matches
    // the field's type.
    EXPECT_EQ(h->recorder.get(), kid.getComponent<testing::Recorder>());
    EXPECT_EQ(h->list.Length(), 2);
    // The scene gives three numbers for the tint; the missing alpha becomes 1.
    EXPECT_EQ(h->tint, (Color{1, 0, 0, 1}));
    EXPECT_EQ(loaded->objects[2]->name, "h");  // the id names an object without a name
}

// Each row has one mistake and a part of the message it must give. Matching a part lets a row
// state just the path and the reason, while the file prefix is checked once for the whole table.
TEST(SceneLoader, ErrorsNameTheFileAndThePath) {
    struct Case {
        const char* scene;
        const char* message;
    } cases[] = {
        {R"([])", "scene bad.json: $: expected a JSON object"},
        {R"({"objects": [{"name": "x"}]})", "$.objects[0]: missing \"id\""},
        {R"({"objects": [{"id": "a"}, {"id": "a"}]})", "$.objects[1].id: duplicate id 'a'"},
        {R"({"objects": [{"id": "a", "colour": 1}]})", "$.objects[0].colour: unknown key"},
        {R"({"objects": [{"id": "a", "components": [{"type": "Nope"}]}]})",
         "$.objects[0].components[0].type: unknown component type 'Nope'"},
        {R"({"objects": [{"id": "a", "components": [{"type": "Recorder", "colour": 1}]}]})",
         "$.objects[0].components[0].colour: unknown field 'colour' of Recorder"},
        {R"({"objects": [{"id": "a", "components": [{"type": "Recorder", "pings": "x"}]}]})",
         "$.objects[0].components[0].pings: expected an integer"},
        {R"({"objects": [{"id": "a", "components": [{"type": "Holder", "list": ["a", "zz"]}]}]})",
         "$.objects[0].components[0].list[1]: no object with id 'zz'"},
        {R"({"objects": [{"id": "a", "components": [{"type": "Holder", "recorder": "a"}]}]})",
         "recorder: object 'a' has no component of the field's type"},
        {R"({"objects": [{"id": "a", "parent": "b"}, {"id": "b", "parent": "a"}]})",
         "the hierarchy would loop"},
        {R"({"objects": [{"id": "a", "layer": 40}]})", "$.objects[0].layer: must be 0 to 31"},
        {R"({"objects": [{"id": "a", "position": [1, 2]}]})", "expected an array of 3 numbers"},
        {R"({"objects": [{"id": "a", "components": [{"type": "Recorder"}, {"type": "Button",
             "onClick": [{"target": "a", "component": "Recorder", "operation": "Fly"}]}]}]})",
         "onClick[0]: operation: Recorder has no operation 'Fly'"},
        {R"({"objects": [{"id": "a", "components": [{"type": "Recorder"}, {"type": "Button",
             "onClick": [{"target": "a", "component": "Recorder", "operation": "Say", "argument": 4}]}]}]})",
         "argument: expected a string"},
    };
    for (const auto& c : cases) {
        // parse throws on malformed text, so each row has to be valid JSON that is wrong only as a
        // scene.
        auto loaded = loadSceneJson(json::parse(c.scene), "bad.json", testing::testRegistry());
        ASSERT_FALSE(loaded) << c.scene;
        EXPECT_NE(loaded.error().find(c.message), std::string::npos)
            << "got: " << loaded.error() << "\nwanted: " << c.message;
        // rfind from position 0 can match only at the very start, which makes this a prefix test.
        EXPECT_EQ(loaded.error().rfind("scene bad.json: ", 0), 0u) << loaded.error();
    }
}

// A chain of `n` objects, each the parent of the next, listed leaf first.
json chain(std::size_t n) {
    json objects = json::array();
    // The comparison comes before the decrement, so the unsigned index never wraps inside the
    // body: n = 3 gives 2, 1, 0 and stops.
    for (std::size_t i = n; i-- > 0;) {
        json o = {{"id", "o" + std::to_string(i)}};
        // Only o0 has no parent. The others name one that comes later in the list, so the loader
        // has to link to objects it has not reached yet.
        if (i > 0) o["parent"] = "o" + std::to_string(i - 1);
        objects.push_back(o);
    }
    return {{"objects", objects}};
}

// The limit counts objects in the chain, not links between them: a chain of exactly the maximum
// loads and one more object is refused.
TEST(SceneLoader, HierarchiesUpToTheDocumentedDepthLoad) {
    auto loaded =
        loadSceneJson(chain(kMaxSceneHierarchyDepth), "deep.json", testing::testRegistry());
    ASSERT_TRUE(loaded) << loaded.error();
    // Leaf first in the file: the last object is the root, the first the deepest.
    const SceneObject* leaf = loaded->objects.front().get();
    std::size_t depth = 0;
    // Counts the links up to the root, which is one fewer than the objects: 1000 objects give 999.
    for (const SceneObject* o = leaf; o->parent(); o = o->parent()) ++depth;
    EXPECT_EQ(depth, kMaxSceneHierarchyDepth - 1);
    EXPECT_EQ(leaf->path().substr(0, 8), "o0/o1/o2");

    auto tooDeep =
        loadSceneJson(chain(kMaxSceneHierarchyDepth + 1), "deep.json", testing::testRegistry());
    ASSERT_FALSE(tooDeep);
    // The error points at objects[0] because the leaf is listed first and is the one object past
    // the limit.
    EXPECT_EQ(tooDeep.error(),
              "scene deep.json: $.objects[0].parent: the hierarchy is deeper than 1000 levels");
}

TEST(SceneLoader, ChildrenKeepTheirFileOrderWhateverTheDepth) {
    // Children listed before and after their parent, at several depths.
    const json scene = json::parse(R"({"objects": [
      {"id": "c1", "parent": "root"}, {"id": "g1", "parent": "c2"}, {"id": "root"},
      {"id": "c2", "parent": "root"}, {"id": "g2", "parent": "c2"}, {"id": "c3", "parent": "root"}
    ]})");
    auto loaded = loadSceneJson(scene, "order.json", testing::testRegistry());
    ASSERT_TRUE(loaded) << loaded.error();
    auto names = [](const SceneObject& o) {
        std::string out;
        for (const SceneObject* c : o.children()) out += c->id + " ";
        return out;
    };
    // The loaded list keeps the file's order, so index 2 is root and index 3 is c2. Both have a
    // child listed before them, c1 and g1, which must still come first among its siblings.
    EXPECT_EQ(names(*loaded->objects[2]), "c1 c2 c3 ");
    EXPECT_EQ(names(*loaded->objects[3]), "g1 g2 ");
}

// In the second scene t hangs from the loop a, b, c without being part of it. Walking up from t
// never comes back to t, so a check that only waits to meet its starting object again would not
// end.
TEST(SceneLoader, LoopsAreFoundWhereverTheChainStarts) {
    const char* cases[] = {
        R"({"objects": [{"id": "a", "parent": "a"}]})",
        R"({"objects": [{"id": "t", "parent": "a"}, {"id": "a", "parent": "b"},
                        {"id": "b", "parent": "c"}, {"id": "c", "parent": "a"}]})",
    };
    for (const char* c : cases) {
        auto loaded = loadSceneJson(json::parse(c), "loop.json", testing::testRegistry());
        ASSERT_FALSE(loaded) << c;
        EXPECT_NE(loaded.error().find(".parent: the hierarchy would loop"), std::string::npos)
            << loaded.error();
    }
}

// Several of these numbers would look valid if cut to 32 bits: 4294967296 would become layer 0,
// 18446744073709551615 would become -1 and -2147483649 would become 2147483647. The range must
// therefore be checked before the value is narrowed. A float ends near 3.4e38, so 1e39 is already
// too large.
TEST(SceneLoader, ValuesBeyondTheirTypeAreRefusedNotWrapped) {
    struct Case {
        const char* scene;
        const char* message;
    } cases[] = {
        {R"({"objects": [{"id": "a", "layer": 4294967296}]})",
         "$.objects[0].layer: must be 0 to 31"},
        {R"({"objects": [{"id": "a", "layer": -1}]})", "$.objects[0].layer: must be 0 to 31"},
        {R"({"objects": [{"id": "a", "layer": 1.5}]})", "$.objects[0].layer: must be 0 to 31"},
        {R"({"objects": [{"id": "a", "components": [{"type": "Recorder", "pings": 18446744073709551615}]}]})",
         "pings: integer 18446744073709551615 is outside -2147483648 to 2147483647"},
        {R"({"objects": [{"id": "a", "components": [{"type": "Recorder", "pings": -2147483649}]}]})",
         "pings: integer -2147483649 is outside"},
        {R"({"objects": [{"id": "a", "scale": [1, 1e39, 1]}]})",
         "$.objects[0].scale: [1]: number 1e+39 is beyond the range of a float"},
        {R"({"objects": [{"id": "a", "components": [{"type": "Holder", "tint": [1, 0, -1e300]}]}]})",
         "tint[2]: number -1e+300 is beyond the range of a float"},
    };
    for (const auto& c : cases) {
        auto loaded = loadSceneJson(json::parse(c.scene), "bad.json", testing::testRegistry());
        ASSERT_FALSE(loaded) << c.scene;
        EXPECT_NE(loaded.error().find(c.message), std::string::npos)
            << "got: " << loaded.error() << "\nwanted: " << c.message;
    }
}

// A whole number may be written as 3.0 or 1e3 (tools write floats); a fraction or a number past
// the field's range is refused, and the lower bound holds for non-negative numbers too.
TEST(SceneLoader, IntegersAreWholeNumbersHoweverTheyAreWritten) {
    const struct {
        // Kept as text because 3 and 3.0 parse to different kinds of JSON number, and that
        // difference is what is tested.
        const char* text;
        // Both bounds are allowed values: 1e3 passes with a hi of 1000, and -0.0 with a lo of 0.
        long long lo;
        long long hi;
        long long value;  // read, when message is empty
        const char* message;
    } cases[] = {
        {"3.0", 0, 10, 3, ""},
        {"1e3", 0, 1000, 1000, ""},
        {"-2.0", -5, 5, -2, ""},
        {"-0.0", 0, 5, 0, ""},
        {"0", 1, 10, 0, "integer 0 is outside 1 to 10"},
        {"5", 6, 10, 0, "integer 5 is outside 6 to 10"},
        {"1e4", 0, 1000, 0, "integer 10000.0 is outside 0 to 1000"},
        {"1.5", 0, 10, 0, "expected an integer"},
        {"1e300", 0, 10, 0, "expected an integer"},
        {"\"3\"", 0, 10, 0, "expected an integer"},
    };
    // The range message quotes the number as JSON prints it, so 1e4 shows as 10000.0. 1e300 gets
    // the message for a non-integer, not the one for the range.
    for (const auto& c : cases) {
        // No row expects -99, so a call that reports success without writing its result is caught.
        long long out = -99;
        const std::string err = readInteger(json::parse(c.text), c.lo, c.hi, out);
        EXPECT_EQ(err, c.message) << c.text;
        if (err.empty()) {
            EXPECT_EQ(out, c.value) << c.text;
        }
    }
    // The same rule through a whole scene, for a key of the object itself (layer) and for a
    // component's field (pings).
    auto loaded = loadSceneJson(json::parse(R"({"objects": [{"id": "a", "layer": 9.0,
                        "components": [{"type": "Recorder", "pings": 4.0}]}]})"),
                                "whole.json", testing::testRegistry());
    ASSERT_TRUE(loaded) << loaded.error();
}

TEST(SceneLoader, ABadFileLeavesTheRunningSceneAlone) {
    auto w = testing::makeTestWorld();
    // loadSceneNow returns the error, or nothing when the load worked, so success reads as
    // ASSERT_FALSE. It takes a full path as here, or a bare name as further down.
    ASSERT_FALSE(w->loadSceneNow(std::string(RODOVIA_TEST_DATA_DIR) + "/scenes/small.json"));
    size_t before = w->objects().size();
    // With no objects to lose, the count compared below would prove nothing.
    ASSERT_GT(before, 0u);
    auto err = w->loadSceneNow(std::string(RODOVIA_TEST_DATA_DIR) + "/scenes/broken.json");
    ASSERT_TRUE(err);
    EXPECT_NE(err->find("broken.json"), std::string::npos);
    EXPECT_NE(err->find("not valid JSON"), std::string::npos);
    auto missing = w->loadSceneNow("no_such_scene");
    ASSERT_TRUE(missing);
    EXPECT_NE(missing->find("no_such_scene.json: cannot be read"), std::string::npos);
    EXPECT_EQ(w->objects().size(), before);
    EXPECT_EQ(w->sceneName(), "small");
    EXPECT_TRUE(w->loadSceneNow("../escape"));
}

TEST(SceneLoader, SurvivorsOutliveTheLoadAndComeFirst) {
    auto w = testing::makeTestWorld();
    ASSERT_FALSE(w->loadSceneNow("small"));
    // The pointer is kept so that the check below can tell the surviving object from the new one
    // loaded with the same id.
    SceneObject* root = w->findById("root");
    w->keepAcrossLoads(*w->findById("kid"));  // marks the root of its hierarchy
    ASSERT_FALSE(w->loadSceneNow("small"));
    // The second load brings its own root with the same tag, so there are two. findWithTag must
    // give the older one, which shows that survivors stand before the new objects.
    EXPECT_EQ(w->findAllWithTag("DATA").size(), 2u);
    EXPECT_EQ(w->findWithTag("DATA"), root);
    EXPECT_EQ(w->objects().size(), 6u);  // root and kid survived beside the four new ones
}

TEST(StateDump, KeysObjectsByIdWithEveryField) {
    auto w = testing::makeTestWorld();
    ASSERT_FALSE(w->loadSceneNow("small"));
    w->frame(0.02f);
    w->prefs().setFloat("Coins", 2.5f);
    json d = dumpState(*w);
    // On a json that is not const, operator[] adds a missing key as null, so an absent entry fails
    // the comparison instead of throwing.
    EXPECT_EQ(d["scene"], "small");
    EXPECT_EQ(d["prefs"]["Coins"], 2.5);
    EXPECT_EQ(d["objects"]["kid"]["active"], false);
    // References are written as object ids, the same form a scene file uses.
    EXPECT_EQ(d["objects"]["h"]["components"]["Holder"]["list"], json::array({"root", "kid"}));
    EXPECT_EQ(d["objects"]["btn"]["components"]["Button"]["onClick"][0]["argument"], "hi");
    EXPECT_NEAR(d["objects"]["root"]["rotation"][1].get<double>(), 90.0, 1e-3);
}

TEST(Button, CallsBindingsThenListenersAndOnlyWhenShown) {
    auto w = testing::makeTestWorld();
    ASSERT_FALSE(w->loadSceneNow("small"));
    // The button's bound call goes to kid, which the scene loads inactive.
    w->findById("kid")->setActive(true);
    w->frame(0.02f);
    // The frame has made kid's hooks write entries of their own, which would otherwise stand
    // before those of the click.
    testing::journal().clear();
    auto* b = w->findById("btn")->getComponent<Button>();
    b->addListener([] { testing::journal().push_back("listener 1"); });
    b->addListener([] { testing::journal().push_back("listener 2"); });
    EXPECT_TRUE(b->click());
    EXPECT_EQ(testing::journal(),
              (std::vector<std::string>{"k:say hi", "listener 1", "listener 2"}));
    w->findById("btn")->setActive(false);
    EXPECT_FALSE(b->click());
}

}  // namespace
}  // namespace rodovia

namespace rodovia {
namespace {

TEST(ConfiguredDefaults, NewComponentsTakeThemAndScenesOverride) {
    const TypeRegistry& r = testing::testRegistry();
    ComponentDefaults d;
    ASSERT_FALSE(d.set(json::parse(R"({"Recorder": {"label": "configured"}})"), r, "d.json"));
    // Defaults apply only when they are passed in; the call below without them gets the label from
    // the class itself.
    EXPECT_EQ(r.create<testing::Recorder>(&d)->label, "configured");
    EXPECT_EQ(r.create<testing::Recorder>()->label, "r") << "the registry itself is unchanged";
    // Object b writes an empty label. A value given in the scene wins even when it is empty, so
    // the default fills in only where the key is absent.
    auto loaded =
        loadSceneJson(json::parse(R"({"objects": [{"id": "a", "components": [{"type": "Recorder"}]},
                                    {"id": "b", "components": [{"type": "Recorder", "label": ""}]}]})"),
                      "s.json", r, &d);
    ASSERT_TRUE(loaded) << loaded.error();
    EXPECT_EQ(loaded->objects[0]->getComponent<testing::Recorder>()->label, "configured");
    EXPECT_EQ(loaded->objects[1]->getComponent<testing::Recorder>()->label, "");

    struct Case {
        const char* defaults;
        const char* message;
    } cases[] = {
        {R"({"Nope": {}})", "d.json: /Nope: unknown component type"},
        {R"({"Recorder": {"colour": 1}})", "d.json: /Recorder/colour: unknown field"},
        {R"({"Recorder": {"pings": "x"}})", "d.json: /Recorder/pings: expected an integer"},
        {R"({"Recorder": {"pings": 2}, "Holder": {"flag": 3}})",
         "d.json: /Holder/flag: expected true or false"}};
    // The same d is used for each row, so a refused set that left something behind would show in
    // the check after the loop.
    for (const auto& c : cases) {
        auto err = d.set(json::parse(c.defaults), r, "d.json");
        ASSERT_TRUE(err) << c.defaults;
        EXPECT_EQ(*err, c.message);
    }
    // The last row has a valid pings of 2 beside its bad flag. Finding 0 shows that a set is taken
    // whole or not at all.
    EXPECT_EQ(r.create<testing::Recorder>(&d)->pings, 0) << "a rejected file changes nothing";
}

TEST(ConfiguredDefaults, EachWorldTakesThemFromItsOwnAssetsFolder) {
    // Two assets folders with different defaults; a World of each, side by side.
    const std::string base = ::testing::TempDir() + "/defaults_assets";
    auto folder = [&](const std::string& name, const std::string& defaults) {
        std::string dir = base + "/" + name;
        std::filesystem::create_directories(dir + "/config");
        std::filesystem::create_directories(dir + "/scenes");
        // The unnamed stream closes at the end of its statement, so the file is complete before a
        // World reads it.
        std::ofstream(dir + "/config/component_defaults.json") << defaults;
        std::ofstream(dir + "/scenes/one.json")
            << R"({"objects": [{"id": "a", "components": [{"type": "Recorder"}]}]})";
        return dir;
    };
    auto world = [](const std::string& dir) {
        WorldOptions o;
        o.assetsDir = dir;
        o.culture = Culture::named("en_US");
        auto w = std::make_unique<World>(testing::testRegistry(), PreferenceStore::inMemory(), o);
        w->log().setEcho(false);
        return w;
    };
    auto north = world(folder("north", R"({"Recorder": {"label": "north"}})"));
    auto south = world(folder("south", R"({"Recorder": {"label": "south"}})"));
    auto broken = world(folder("broken", R"({"Recorder": {"label": 5}})"));
    // All three worlds load their defaults before any is checked. If the defaults were shared
    // between worlds, a later load would replace an earlier one and the labels would come out
    // wrong.
    for (auto* w : {north.get(), south.get(), broken.get()}) w->loadComponentDefaults();
    struct Case {
        World* world;
        // broken expects "r", the label Recorder starts with, because its defaults are refused.
        const char* label;
    } cases[] = {{north.get(), "north"}, {south.get(), "south"}, {broken.get(), "r"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_FALSE(c.world->loadSceneNow("one"));
        EXPECT_EQ(c.world->findById("a")->getComponent<testing::Recorder>()->label, c.label);
        // Components added by code must take the defaults as well as those built from a scene.
        SceneObject& o = c.world->createObject("made");
        EXPECT_EQ(c.world->addComponent<testing::Recorder>(o).label, c.label);
    }
    EXPECT_TRUE(broken->log().contains("component defaults ignored: " + base +
                                       "/broken/config/component_defaults.json: /Recorder/label"));
    EXPECT_EQ(north->log().errorCount(), 0u);
}

}  // namespace
}  // namespace rodovia
