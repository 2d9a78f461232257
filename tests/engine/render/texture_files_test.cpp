/*
 * Checks how image files become textures, first by asking the file cache directly and then through
 * mesh renderers in a loaded scene. The fixture writes a small assets folder afresh for each test
 * and builds a World on it, but leaves the scene unloaded; the tests of the cache use just the
 * folder. The scene test loads it and runs a frame before it looks at materials and log.
 */
#include "engine/render/texture_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/engine_types.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/meta/type_registry.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_module.h"
#include "tests/engine/net/test_images.h"

namespace rodovia {
namespace {

// An assets folder with a good picture, a broken one and a scene naming them.
class TextureFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // ctest runs each case in its own process, side by side: one folder each.
        dir_ = ::testing::TempDir() + "/texture_files_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The temporary folder can outlive a run, so files left by an earlier one are cleared
        // first.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ + "/textures");
        std::filesystem::create_directories(dir_ + "/scenes");
        std::ofstream(dir_ + "/textures/good.png", std::ios::binary)
            << test::encodePng(test::gradientPixels(4, 2), 4, 2);
        // Same picture as the good one, cut after 40 bytes: it still begins with a valid PNG
        // signature, so it is recognised and fails later as truncated.
        std::ofstream(dir_ + "/textures/broken.png", std::ios::binary)
            << test::encodePng(test::gradientPixels(4, 2), 4, 2).substr(0, 40);
        // Objects a and b use different material names for one file, so a texture they share must
        // come from sharing by file and not from a shared material. c and d name a missing and a
        // broken file.
        std::ofstream(dir_ + "/scenes/one.json") << R"({"objects": [
            {"id": "a", "components": [{"type": "MeshRenderer", "mesh": "plane",
                "materialName": "A", "texture": "textures/good.png"}]},
            {"id": "b", "components": [{"type": "MeshRenderer", "mesh": "plane",
                "materialName": "B", "texture": "textures/good.png"}]},
            {"id": "c", "components": [{"type": "MeshRenderer", "mesh": "plane",
                "materialName": "C", "texture": "textures/missing.png"}]},
            {"id": "d", "components": [{"type": "MeshRenderer", "mesh": "plane",
                "materialName": "D", "texture": "textures/broken.png"}]}]})";
        // The types have to be registered before the scene is loaded, since its components are
        // given by type name.
        registry_ = std::make_unique<TypeRegistry>();
        registerEngineTypes(*registry_);
        registerRenderTypes(*registry_);
        WorldOptions o;
        o.assetsDir = dir_;
        world_ = std::make_unique<World>(*registry_, PreferenceStore::inMemory(), o);
        world_->log().setEcho(false);
    }

    // Does not check its lookups: the scene must be loaded and the id must belong to an object
    // with a MeshRenderer.
    const Material& material(const char* id) {
        return world_->findById(id)->getComponent<MeshRenderer>()->drawnMaterial();
    }

    std::string dir_;
    // Declared before the World, so it is destroyed after it and the World does not outlast the
    // registry it was built with.
    std::unique_ptr<TypeRegistry> registry_;
    std::unique_ptr<World> world_;
};

TEST_F(TextureFilesTest, GoodFileIsDecodedOncePerWorld) {
    TextureFiles cache;
    TextureResult first = cache.load(dir_, "textures/good.png");
    ASSERT_TRUE(first.ok()) << first.error;
    EXPECT_EQ(first.texture->width, 4);
    EXPECT_EQ(first.texture->height, 2);
    EXPECT_EQ(first.texture->format, TextureFormat::RGBA8);
    EXPECT_TRUE(first.texture->consistent());
    EXPECT_EQ(first.texture->name, "textures/good.png");
    // Pixel (1, 1) of the gradient: (40, 40, 200, 255).
    const size_t at = (size_t{1} * 4 + 1) * 4;
    EXPECT_EQ(first.texture->pixels[at], 40);
    EXPECT_EQ(first.texture->pixels[at + 2], 200);
    // Compares the texture itself and not its pixels: a second decode would give an equal picture
    // in another object.
    EXPECT_EQ(cache.load(dir_, "textures/good.png").texture, first.texture);
}

TEST_F(TextureFilesTest, BadFilesNameTheFile) {
    // The scene file exists and can be read, so its case gets as far as the decoder, unlike the
    // missing one.
    struct Case {
        const char* path;
        const char* says;
    } cases[] = {{"textures/missing.png", "cannot be read (No such file or directory)"},
                 {"textures/broken.png", "truncated PNG"},
                 {"scenes/one.json", "not an image"}};
    TextureFiles cache;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        TextureResult r = cache.load(dir_, c.path);
        EXPECT_FALSE(r.ok());
        EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
        // The message carries the full path on disk, not just the name that was asked for.
        EXPECT_NE(r.error.find(dir_ + "/" + c.path), std::string::npos) << r.error;
    }
}

TEST_F(TextureFilesTest, SceneRenderersShareTheFilesTexture) {
    // The load gives back an error if there is one, so false means that the scene was loaded.
    ASSERT_FALSE(world_->loadSceneNow("one"));
    world_->frame(0.02f);
    const Material& a = material("a");
    ASSERT_TRUE(a.mainTexture);
    // The same texture object under two materials.
    EXPECT_EQ(a.mainTexture, material("b").mainTexture);
    EXPECT_EQ(a.mainTexture->width, 4);
    EXPECT_FALSE(material("c").mainTexture);
    EXPECT_FALSE(material("d").mainTexture);
    EXPECT_TRUE(
        world_->log().contains("object 'c' (id c), MeshRenderer.texture 'textures/missing.png': '" +
                               dir_ + "/textures/missing.png' cannot be read"));
    EXPECT_TRUE(
        world_->log().contains("object 'd' (id d), MeshRenderer.texture "
                               "'textures/broken.png': '" +
                               dir_ + "/textures/broken.png': not an image"));
    // One error for each bad file; the good file named twice adds none.
    EXPECT_EQ(world_->log().errorCount(), 2u);
}

}  // namespace
}  // namespace rodovia
