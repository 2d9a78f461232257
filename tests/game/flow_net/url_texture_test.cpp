/*
 * Checks that URL_texture downloads an image and puts it on its object's renderer, with a local
 * HTTP server giving prepared answers. begin() makes a session, gives the shared material a known
 * old texture and switches the component on; settle() or idle() then plays frames while the
 * request runs. The tests compare the texture drawn with the old one by pointer, and read the log
 * and the server's record of requests. The two tests at the end use no server: they check which
 * address a new component gets from the configuration of its assets folder.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "app/game_setup.h"
#include "engine/render/drawn_material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/state_dump.h"
#include "game/flow/URL_texture.h"
#include "tests/engine/net/test_http_server.h"
#include "tests/engine/net/test_images.h"
#include "tests/game/flow_net/session.h"

namespace rodovia {
namespace {

using testing::json;
using testing::NetSession;
using namespace std::chrono_literals;

// The network mode is fixed so that the result does not hang on the machine's own connection, and
// no_proxy keeps requests for the local server from going to a proxy set in the environment.
const std::map<std::string, std::string> kOnline = {{"RODOVIA_NETWORK", "online"},
                                                    {"no_proxy", "127.0.0.1,localhost"}};
const std::map<std::string, std::string> kOffline = {{"RODOVIA_NETWORK", "offline"}};

class UrlTextureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        png_ = test::encodePng(test::gradientPixels(8, 4), 8, 4);
        server_.route("/poster.png", {200, "image/png", png_, true, "", 0});
        server_.route("/missing.png", {404, "text/html", "<h1>not here</h1>", true, "", 0});
        // The content type claims a PNG but the body is HTML, so the failure must come from
        // looking at the bytes.
        server_.route("/page.png", {200, "image/png", "<html>surprise</html>", true, "", 0});
        // One byte over the downloader's 8 MiB limit.
        server_.route("/huge.png",
                      {200, "image/png", std::string(8 * 1024 * 1024 + 1, 'x'), true, "", 0});
        // The same image as /poster.png, with 300 in the last field where the other routes have 0;
        // the tests using it count on an answer that comes late.
        server_.route("/slow.png", {200, "image/png", png_, true, "", 300});
    }

    // Loads the scene, lets the renderers make their materials, gives the shared material the
    // texture it had before, then starts the download of `url` on `object`.
    void begin(const std::map<std::string, std::string>& env, const std::string& url,
               const std::string& object = "board") {
        session_ = std::make_unique<NetSession>("remote_texture_scene.json", env);
        session_->play({{{"frames", 1}}});
        old_ = std::make_shared<Texture>();
        old_->width = 2;
        old_->height = 2;
        // Four pixels of four bytes each, 16 bytes of 255: plain white, and a different size from
        // the 8 x 4 image that is served.
        old_->pixels.assign(Texture::byteSize(TextureFormat::RGBA8, 2, 2), 255);
        renderer("board").sharedMaterial().mainTexture = old_;
        // The url is set before the component is enabled, so that it is in place when the
        // component first runs in the frame that follows.
        session_->play(
            {{{"set", object}, {"component", "URL_texture"}, {"field", "url"}, {"value", url}},
             {{"set", object}, {"component", "URL_texture"}, {"field", "enabled"}, {"value", true}},
             {{"frames", 1}}});
    }

    // The object must exist and have a MeshRenderer, as neither pointer is checked; "bare" cannot
    // be asked for here.
    MeshRenderer& renderer(const std::string& id) {
        return *session_->world->findById(id)->getComponent<MeshRenderer>();
    }
    // The pointer serves to tell textures apart: equal to old_.get() means that nothing was
    // replaced, even if another texture had the same pixels.
    const Texture* shown(const std::string& id = "board") {
        return renderer(id).drawnMaterial().mainTexture.get();
    }
    // Plays frames until the board shows another texture or an error is logged.
    bool settle() {
        // The time limit uses the steady clock, so a change of the system time cannot shorten or
        // stretch it.
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (std::chrono::steady_clock::now() < deadline) {
            // An error counts as settled too, so a true result does not mean that the image
            // arrived; the caller has to check which of the two happened.
            if (shown() != old_.get() || session_->world->log().errorCount() > 0) return true;
            session_->play({{{"frames", 1}}});
            // Frames alone pass almost no real time; the pause lets the server and the download
            // get on with their work.
            std::this_thread::sleep_for(2ms);
        }
        return false;
    }
    // Plays a few frames with pauses, so that a request made by mistake would have arrived.
    void idle() {
        // Ten pauses of 5 ms give a stray request at least 50 ms to show itself.
        for (int i = 0; i < 10; ++i) {
            session_->play({{{"frames", 1}}});
            std::this_thread::sleep_for(5ms);
        }
    }

    test::TestHttpServer server_;
    std::string png_;
    // Declared after server_ and so destroyed before it: the session with its downloads ends while
    // the server still exists.
    std::unique_ptr<NetSession> session_;
    std::shared_ptr<Texture> old_;
};

TEST_F(UrlTextureTest, TheImageGoesOnTheObjectsOwnMaterialOnly) {
    begin(kOnline, server_.url("/poster.png"));
    ASSERT_TRUE(settle());
    const Texture* t = shown();
    ASSERT_NE(t, old_.get());
    EXPECT_EQ(t->width, 8);  // the image's size, not the 4 x 4 it started as
    EXPECT_EQ(t->height, 4);
    // DXT1 stores each block of 4 x 4 pixels in 8 bytes, so the 8 x 4 image fills two blocks, 16
    // bytes.
    EXPECT_EQ(t->format, TextureFormat::DXT1);
    EXPECT_FALSE(t->mipmaps);
    EXPECT_TRUE(t->consistent());
    EXPECT_TRUE(renderer("board").hasOwnMaterial());
    // The other renderer of the same material keeps what it had.
    EXPECT_EQ(shown("twin"), old_.get());
    // The image went to a material of the board's own; had it been written to the shared one, the
    // twin would show it as well.
    EXPECT_EQ(renderer("board").sharedMaterial().mainTexture, old_);
    EXPECT_EQ(session_->world->log().lines().size(), 0u);
    EXPECT_EQ(server_.requestedPaths(), std::vector<std::string>{"/poster.png"});

    // The dump shows the picture the player sees: the address, its size and its pixels' hash.
    const json drawn = dumpState(
        *session_->world)["objects"]["board"]["components"]["MeshRenderer"]["drawnMaterial"];
    EXPECT_EQ(drawn["texture"]["name"], server_.url("/poster.png"));
    EXPECT_EQ(drawn["texture"]["size"], json::array({8, 4}));
    EXPECT_EQ(drawn["texture"]["format"], "DXT1");
    // The hash is worked out here from the very texture being drawn, so the dump cannot pass by
    // describing another one.
    EXPECT_EQ(drawn["texture"]["hash"], pixelHash(*t));
    EXPECT_NE(drawn["texture"]["hash"], pixelHash(*old_)) << "another picture, another hash";
}

TEST_F(UrlTextureTest, ASlowDownloadIsAwaitedAcrossFrames) {
    begin(kOnline, server_.url("/slow.png"));
    // These frames are played without pauses, so they are over well before the late answer.
    session_->play({{{"frames", 3}}});
    EXPECT_EQ(shown(), old_.get());  // the server has not answered yet
    ASSERT_TRUE(settle());
    EXPECT_EQ(shown()->width, 8);
    EXPECT_EQ(session_->world->log().errorCount(), 0u);
}

// A download that fails keeps the texture the material had and says what went wrong where.
TEST_F(UrlTextureTest, AFailedDownloadKeepsTheOldTextureAndLogsAddressAndReason) {
    // The limit is 8 * 1024 * 1024 = 8388608 bytes and /huge.png has 8388609, the smallest size
    // that must be refused.
    const struct {
        std::string path;
        std::string reason;
    } cases[] = {
        {"/missing.png", "HTTP 404"},
        {"/page.png", "not an image"},
        {"/huge.png", "larger than 8388608 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Each case gets a new session and a new old_, so an error or texture of the case before
        // cannot settle this one.
        begin(kOnline, server_.url(c.path));
        ASSERT_TRUE(settle());
        EXPECT_EQ(shown(), old_.get());
        // A failed download must not even give the board a material of its own, which would part
        // it from later changes to the shared one.
        EXPECT_FALSE(renderer("board").hasOwnMaterial());
        auto lines = session_->lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].level, LogLevel::Error);
        const std::string expected =
            "URL_texture on Billboard: image download failed: " + server_.url(c.path) + ": " +
            c.reason;
        // Only the beginning is compared, as more detail may follow the reason. A shorter message
        // is no problem for substr; it simply compares unequal.
        EXPECT_EQ(lines[0].text.substr(0, expected.size()), expected) << lines[0].text;
    }
}

TEST_F(UrlTextureTest, AnAddressThatIsNotAWebImageIsRefusedWithoutARequest) {
    begin(kOnline, "file:///etc/passwd");
    ASSERT_TRUE(settle());
    EXPECT_EQ(shown(), old_.get());
    auto lines = session_->lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text,
              "URL_texture on Billboard: image download failed: file:///etc/passwd: "
              "scheme not allowed");
    // Not a single connection was made, so the address was refused before any network use.
    EXPECT_EQ(server_.connections(), 0);
}

TEST_F(UrlTextureTest, AnEmptyAddressLogsNoUrlOnceAndRequestsNothing) {
    begin(kOnline, "");
    // settle() would not do here: with no new texture and no error it would run to its time limit
    // and return false.
    idle();
    auto lines = session_->lines();
    // One line after all the frames of idle() shows that the message is not repeated each frame.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Info);
    EXPECT_EQ(lines[0].text, "No url");
    EXPECT_EQ(shown(), old_.get());
    EXPECT_EQ(server_.connections(), 0);
}

TEST_F(UrlTextureTest, OfflineNothingIsRequestedOrLogged) {
    // The empty address is tried as well because online it logs "No url"; offline even that line
    // must stay away.
    for (const std::string& url : {server_.url("/poster.png"), std::string()}) {
        SCOPED_TRACE(url);
        begin(kOffline, url);
        idle();
        EXPECT_EQ(session_->lines().size(), 0u);
        EXPECT_EQ(shown(), old_.get());
        EXPECT_FALSE(renderer("board").hasOwnMaterial());
    }
    EXPECT_EQ(server_.connections(), 0);
}

TEST_F(UrlTextureTest, AnImageForAnObjectWithoutRendererIsASceneError) {
    begin(kOnline, server_.url("/poster.png"), "bare");
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    // Only an error or the time limit ends this wait. If time runs out, the check for the message
    // below fails.
    while (session_->world->log().errorCount() == 0 &&
           std::chrono::steady_clock::now() < deadline) {
        session_->play({{{"frames", 1}}});
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_TRUE(session_->world->log().contains("no MeshRenderer"));
    EXPECT_EQ(shown(), old_.get());
}

TEST_F(UrlTextureTest, LeavingTheSceneMidDownloadDropsTheRequest) {
    begin(kOnline, server_.url("/slow.png"));
    // The other scene is loaded while the answer is still outstanding, so the object that asked
    // for the image is gone when it comes.
    session_->play({{{"load", RODOVIA_TEST_DATA_DIR "/open_browser_scene.json"}}});
    // Waits past the late answer before playing on, so that a result still kept would be delivered
    // in the next frames and leave a line in the log.
    std::this_thread::sleep_for(400ms);
    session_->play({{{"frames", 3}}});
    EXPECT_EQ(session_->world->log().lines().size(), 0u);
}

}  // namespace
}  // namespace rodovia

namespace rodovia {
namespace {

TEST(UrlTextureDefaults, ANewComponentTakesTheConfiguredAddress) {
    GameOptions o;
    o.prefsPath = ":memory:";
    o.echoLog = false;
    auto world = makeGameWorld(o);
    // No scene is loaded, so the url can come only from the component's defaults.
    SceneObject& board = world->createObject("Board");
    EXPECT_EQ(world->addComponent<URL_texture>(board).url,
              "https://rodovia.example/outdoor/billboard.png");
}

TEST(UrlTextureDefaults, AnotherAssetsFolderBringsItsOwnAddress) {
    // --assets reaches the configured defaults, and a game world of the build's assets running
    // beside it keeps its own.
    const std::string dir = ::testing::TempDir() + "/other_assets";
    std::filesystem::create_directories(dir + "/config");
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before a World reads it.
    std::ofstream(dir + "/config/component_defaults.json")
        << R"({"URL_texture": {"url": "https://other.example/board.png"}})";
    GameOptions o;
    o.prefsPath = ":memory:";
    o.echoLog = false;
    // This World is made first and asked last, so defaults shared between Worlds would show the
    // other folder's address in the final check.
    auto build = makeGameWorld(o);
    o.assetsDir = dir;
    auto other = makeGameWorld(o);
    EXPECT_EQ(other->addComponent<URL_texture>(other->createObject("Board")).url,
              "https://other.example/board.png");
    EXPECT_EQ(build->addComponent<URL_texture>(build->createObject("Board")).url,
              "https://rodovia.example/outdoor/billboard.png");
    // (A bare folder lacks the other settings files, which say so; the defaults read fine.)
    EXPECT_FALSE(other->log().contains("component defaults"));
}

}  // namespace
}  // namespace rodovia
