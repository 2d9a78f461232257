// The real window path, once: the game under a virtual X server (xvfb-run, installed by
// scripts/setup.sh) opens its window with an ES 3.0 context through GLX, plays the garage
// and saves a screenshot after the frames; the picture is the one the offscreen tests see.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <fmt/format.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/window/screenshot.h"

namespace rodovia::testing {
namespace {

TEST(RealWindow, UnderXvfbTheGarageLooksAsOffscreen) {
    const std::string dir = ::testing::TempDir() + "/real_window";
    std::filesystem::create_directories(dir);
    const std::string png = dir + "/garage.png", log = dir + "/log.txt";
    // Two frames, then the screenshot frame: three, as the offscreen garage test draws.
    const std::string cmd = fmt::format(
        // The GL driver's own allocations at exit are no leak of the game's.
        "env -u SDL_VIDEODRIVER RODOVIA_AUDIO=headless ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s "
        "'-screen 0 1280x720x24' "
        "'{}' --scene garage --frames 2 --prefs :memory: --locale en_US --gl es "
        "--report-startup --screenshot '{}' > '{}' 2>&1",
        RODOVIA_EXE, png, log);
    int rc = std::system(cmd.c_str());
    std::ifstream in(log);
    std::string output((std::istreambuf_iterator<char>(in)), {});
    ASSERT_EQ(rc, 0) << output;
    EXPECT_NE(output.find("first frame shown"), std::string::npos) << output;

    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(png.c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr) << png;
    Image img;
    img.width = w;
    img.height = h;
    img.rgba.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    ASSERT_EQ(w, 1280);
    ASSERT_EQ(h, 720);
    auto sky = img.at(640, 30);
    EXPECT_GT(sky[2], 170);
    auto cab = img.at(700, 355);  // the first truck's red cab
    EXPECT_GT(cab[0], 170);
    EXPECT_LT(cab[1], 120);

    nlohmann::json refs =
        nlohmann::json::parse(std::ifstream(RODOVIA_TEST_DATA_DIR "/data/screenshot_hashes.json"));
    EXPECT_EQ(refs["garage"].get<std::string>(), fmt::format("{:016x}", pixelHash(img)))
        << "the X11 window drew another picture than the offscreen one: " << png;
}

// Where there is no display SDL would fall back to its offscreen driver: a window nobody sees,
// which nobody could close. The game says there is no display and plays on without one.
TEST(RealWindow, WithoutADisplayTheGameSaysSoAndPlaysOn) {
    const std::string log = ::testing::TempDir() + "/no_display.txt";
    const std::string cmd = fmt::format(
        "env -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY RODOVIA_AUDIO=headless "
        "ASAN_OPTIONS=detect_leaks=0 '{}' --scene garage --frames 2 --prefs :memory: > '{}' 2>&1",
        RODOVIA_EXE, log);
    int rc = std::system(cmd.c_str());
    std::ifstream in(log);
    std::string output((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(rc, 0) << output;
    EXPECT_NE(output.find("no display"), std::string::npos) << output;
    EXPECT_NE(output.find("ran 2 frames"), std::string::npos) << output;
}

}  // namespace
}  // namespace rodovia::testing
