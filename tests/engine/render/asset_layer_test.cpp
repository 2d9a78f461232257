// The World's asset layer: names confined to the assets folder, files read safely, models,
// textures and sounds loaded once with one message for each thing that is wrong, and the rest
// of the scene untouched by it.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/audio/audio_module.h"
#include "engine/audio/audio_scene_system.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/headless_audio_system.h"
#include "engine/core/asset_file.h"
#include "engine/core/engine_types.h"
#include "engine/core/scene_object.h"
#include "engine/core/text_file.h"
#include "engine/core/world.h"
#include "engine/meta/type_registry.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/gltf_loader.h"
#include "engine/render/mesh_library.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_module.h"
#include "tests/engine/render/hostile_assets.h"

namespace rodovia {
namespace {

// Builds the folder on the first call and hands back the same path for the rest of the process.
// The name comes from the running test, so the first call has to be made inside a test body:
// outside one, current_test_info() is null. Tests that share a process share the folder named
// after whichever asked first.
const std::string& hostileFolder() {
    static const std::string dir = test::makeHostileAssets(
        ::testing::TempDir() + "/hostile_assets_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name(),
        RODOVIA_ASSETS_DIR, std::string(RODOVIA_ASSETS_DIR) + "/../fuzz/seeds");
    return dir;
}

// One name and whether assetNameError should accept it.
struct Name {
    const char* name;
    bool inside;
};

TEST(AssetNames, OnlyRelativeNamesInsideTheFolderAreFiles) {
    // The rule goes by path segments: "a..b/c" passes because its dots are part of a longer
    // segment, while "models/.." is refused although it would lead no further than the folder
    // itself.
    const Name names[] = {{"models/truck.glb", true},
                          {"textures/a b.png", true},
                          {"./sounds/horn.wav", true},
                          {"a..b/c", true},
                          {"../x", false},
                          {"models/../../x", false},
                          {"models/..", false},
                          {"/etc/passwd", false},
                          {"~/x", false},
                          {"file:///etc/passwd", false},
                          {"http://example.com/x", false},
                          {"C:/x", false},
                          {"models\\..\\x", false},
                          {"a\nb", false},
                          {"", false}};
    for (const auto& n : names) {
        SCOPED_TRACE(n.name);
        // An empty result means the name is accepted, so the negation gives true for a good name.
        EXPECT_EQ(!assetNameError(n.name), n.inside);
    }
    // value_or turns an accepted name into "", so a wrong acceptance shows up as a failed
    // comparison instead of an exception.
    EXPECT_EQ(assetNameError("../x").value_or(""), "outside the assets folder");
}

// Every hostile model and path ends in exactly one message naming the object, the field and
// the path; the good truck beside it loads and its texture too.
TEST(AssetLayer, EveryHostileNameEndsInOneMessageAndTheRestOfTheSceneStays) {
    const std::string& dir = hostileFolder();
    TypeRegistry registry;
    registerEngineTypes(registry);
    registerRenderTypes(registry);
    // A fresh World for each case starts the log and the mesh library from nothing; otherwise the
    // error count below would add up across cases.
    for (const auto& c : test::hostilePaths()) {
        SCOPED_TRACE(std::string(c.field) + " '" + c.value + "'");
        WorldOptions o;
        o.assetsDir = dir;
        World world(registry, PreferenceStore::inMemory(), o);
        world.log().setEcho(false);
        auto& goodObject = world.createObject("good");
        auto& good = world.addComponent<MeshRenderer>(goodObject);
        // A mesh is named without folder or extension and is found as models/truck.glb, whereas a
        // texture is named by its path within the assets folder.
        good.mesh = "truck";
        good.texture = "textures/good.png";
        auto& badObject = world.createObject("bad");
        auto& bad = world.addComponent<MeshRenderer>(badObject);
        (std::string(c.field) == "mesh" ? bad.mesh : bad.texture) = c.value;
        // Several frames, because a loader that retried or reported on each frame would give three
        // errors here, not one.
        for (int i = 0; i < 3; ++i) world.frame(0.02f);
        // The loop below keeps the last error line it meets, so this has to stop the test first
        // when there is more or less than one.
        ASSERT_EQ(world.log().errorCount(), 1u);
        std::string line;
        for (const auto& l : world.log().lines()) {
            if (l.level == LogLevel::Error) line = l.text;
        }
        EXPECT_NE(line.find("object 'bad', MeshRenderer." + std::string(c.field) + " '" +
                            printable(c.value) + "': "),
                  std::string::npos)
            << line;
        // Which of the checks refused the asset matters too: a case that fails for another reason
        // than its own does not pass.
        EXPECT_NE(line.find(c.says), std::string::npos) << line;
        MeshLibrary& library = MeshLibrary::of(world);
        EXPECT_NE(good.drawnMesh(), library.standIn());
        // A cube has 12 triangles, so a larger count shows that the real model is drawn.
        EXPECT_GT(good.drawnMesh()->triangleCount(), 12u);
        EXPECT_TRUE(good.drawnMaterial().mainTexture);
        if (std::string(c.field) == "mesh") {
            EXPECT_EQ(bad.drawnMesh(), library.standIn()) << "drawn as a cube where it stands";
        } else {
            EXPECT_FALSE(bad.drawnMaterial().mainTexture);
        }
    }
}

TEST(AssetLayer, HarmlessOddModelsLoad) {
    // The library is used directly, without a World, so the result and its error text can be read
    // straight from load().
    MeshLibrary library(hostileFolder());
    for (const char* name : {"triangle", "unused_huge_image"}) {
        SCOPED_TRACE(name);
        const MeshResult& r = library.load(name);
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.mesh->triangleCount(), 1u);
    }
}

TEST(AssetLayer, AModelWhoseLoadThrowsIsFailedOnceAndForAll) {
    TypeRegistry registry;
    registerEngineTypes(registry);
    registerRenderTypes(registry);
    WorldOptions o;
    o.assetsDir = hostileFolder();
    World world(registry, PreferenceStore::inMemory(), o);
    world.log().setEcho(false);
    int loads = 0;
    // The loader is replaced before the first frame, so the counter sees each load of this World.
    // The return type is spelled out because a body that just throws would be deduced as void.
    MeshLibrary::of(world).setLoader(
        [&](std::string_view, const std::string&, const GlbFileReader&) -> Result<MeshData> {
            ++loads;
            throw std::runtime_error("out of luck");
        });
    // Two objects name one model, so the counts below cover sharing between objects as well as
    // repeated frames.
    for (const char* name : {"one", "two"}) {
        auto& r = world.addComponent<MeshRenderer>(world.createObject(name));
        r.mesh = "truck";
    }
    for (int i = 0; i < 3; ++i) world.frame(0.02f);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(world.log().errorCount(), 1u);
    EXPECT_TRUE(world.log().contains("MeshRenderer.mesh 'truck': "));
    EXPECT_TRUE(world.log().contains("the load failed (out of luck)"));
    // Asking again after the failure gives the stored failure: the counter stays at 1.
    const MeshResult& again = MeshLibrary::of(world).load("truck");
    EXPECT_FALSE(again.ok());
    EXPECT_EQ(loads, 1);
}

TEST(AssetLayer, SoundsStayInsideTheFolderToo) {
    const std::string& dir = hostileFolder();
    AudioSceneSystem sound(std::make_unique<HeadlessAudioSystem>(), "headless");
    // The last case is a small regular file inside the folder, so it gets past the checks on name,
    // type and size and fails in the WAV reader. The link's own name is harmless; it is refused
    // for where it leads.
    const std::pair<const char*, const char*> cases[] = {
        {"../../../../../../etc/hostname", "outside the assets folder"},
        {"/etc/hostname", "outside the assets folder"},
        {"models/link_out.glb", "outside the assets folder"},
        {"models/fifo.glb", "is not a regular file"},
        {"models/huge.glb", "is larger than 64 MB"},
        {"models/triangle.glb", "cannot read WAV"}};
    for (const auto& [path, says] : cases) {
        SCOPED_TRACE(path);
        ClipResult r = sound.clip(dir, path);
        EXPECT_FALSE(r.ok());
        EXPECT_NE(r.error.find(says), std::string::npos) << r.error;
    }
    // The horn is read from the real assets, since the hostile folder holds no sounds.
    ClipResult horn = sound.clip(RODOVIA_ASSETS_DIR, "sounds/horn.wav");
    EXPECT_TRUE(horn.ok()) << horn.error;

    // Two sources naming one refused file: one line, and the horn beside them plays.
    TypeRegistry registry;
    registerEngineTypes(registry);
    registerAudioComponents(registry);
    WorldOptions o;
    o.assetsDir = RODOVIA_ASSETS_DIR;
    World world(registry, PreferenceStore::inMemory(), o);
    world.log().setEcho(false);
    // The World takes ownership of the sound system, which plays through the headless backend and
    // so needs no audio device.
    world.ownSystem(
        std::make_unique<AudioSceneSystem>(std::make_unique<HeadlessAudioSystem>(), "headless"));
    for (const char* name : {"one", "two", "horn"}) {
        auto& source = world.addComponent<AudioSource>(world.createObject(name));
        // The first two sources name the same file outside the folder; the third is the good one
        // beside them.
        source.clip = std::string(name) == "horn" ? "sounds/horn.wav" : "../../etc/hostname";
        source.playOnAwake = true;
    }
    world.frame(0.02f);
    EXPECT_EQ(world.log().errorCount(), 1u);
    // The line names 'one', the first source created; 'two' adds no line of its own.
    EXPECT_TRUE(world.log().contains(
        "audio source on 'one': clip '../../etc/hostname': outside the assets folder"));
    EXPECT_TRUE(world.find("horn")->getComponent<AudioSource>()->isPlaying());
}

}  // namespace
}  // namespace rodovia
