// rodovia: the game, in a window or headless.
//
//   set up   parse options, open the window (unless headless), open the saved game, build
//            the World with its renderer
//   update   the window: frames until it closes (or the script, then a screenshot);
//            headless: play the script (or a number of frames) as fast as it goes
//   tear down flush the saved game, write the dump (also after SIGINT, SIGTERM or SIGHUP)
#include <SDL.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "app/game_setup.h"
#include "app/interface_layers.h"
#include "app/journey/autopilot.h"
#include "app/quit_signals.h"
#include "app/windowed_app.h"
#include "engine/audio/audio_module.h"
#include "engine/core/json_text.h"
#include "engine/core/text_file.h"
#include "engine/core/world.h"
#include "engine/input/controls_config.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/renderer.h"
#include "engine/runner/script_runner.h"
#include "engine/scene/state_dump.h"
#include "engine/window/window.h"
#include "game/flow/game_settings.h"
#include "game/state/DataGame.h"

namespace {

// Only part of what --help prints: main adds the settings table's own help text and then the
// controls read from the assets.
const char* kHelp = R"(usage: rodovia [options]

  --headless           run without a window, as fast as it goes: load a scene, play a
                       script, dump the state (in the window, frames take their real time)
  --scene NAME|PATH    the scene to load (a name under assets/scenes, or a .json path);
                       default: start (the loading screen, then the map with its garage)
  --script FILE        a JSON script of steps to play (see docs/runner.md)
  --dump FILE          write the state as JSON to FILE when the script ends
  --frames N           with no script: frames to run, 0 to 1000000 (headless default: 120
                       at 60 per second; in the window the game runs until it is closed)
  --screenshot FILE    in the window: after the script (or the frames), save what is shown
                       as PNG (F12 saves one at any time, into the saved-game folder)
  --report-startup     print how long the first frame took to reach the screen
  --autopilot          play a whole journey as fast as it goes (garage, GPS drive, toll,
                       radars, cargo, fuel, workshop), print its log and summary; with
                       --dump, the final state
  --soak MINUTES       start journeys back to back for MINUTES (the last plays to its end),
                       printing the resident memory each minute and after each journey
                       (scripts/soak.sh runs it under AddressSanitizer)
  --quiet              print nothing but errors
  --help               this text

)";

// What the command line asked for, with the defaults for what it left out. The optional fields
// tell "not given" from any value: a volume is written to the preferences only when it was given.
// framesGiven does the same for frames, because --frames 120 ends a windowed run after 120 frames,
// while the default 120 leaves the window open until it is closed.
struct Options {
    bool headless = false;
    std::string scene = "start";
    std::optional<std::string> script, dump;
    rodovia::GameOptions game;
    long long frames = 120;
    bool framesGiven = false;
    bool quiet = false;
    std::optional<float> volume, musicVolume;
    bool autopilot = false;
    double soakMinutes = 0;
    std::optional<std::string> screenshot;
    rodovia::WindowSettings window;
    bool reportStartup = false;
};

// Set during static initialisation, before main runs, so the time reported for the first frame
// includes parsing, opening the window and loading the scene.
const auto kProcessStart = std::chrono::steady_clock::now();

// A number for a setting of the table, inside its range: NaN, infinity and anything outside are
// refused with the range in words.
std::optional<std::string> settingNumber(const std::string& flag, const std::string& text,
                                         double& out) {
    const rodovia::Setting* s = rodovia::gameSettings().findFlag(flag);
    if (s == nullptr) return flag + " is not a setting";
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // Empty text needs its own test, since strtod turns it into 0, which may lie inside the range.
    // The range test is written as a negation because every comparison with NaN is false, so NaN
    // ends up refused.
    if (text.empty() || *end || !(v >= s->min && v <= s->max)) {
        std::string range = rodovia::rangeText(*s);  // "0..1"
        // Needs a ".." in the range text: replace throws when find returns npos.
        range.replace(range.find(".."), 2, " to ");
        return flag + " needs a number from " + range;
    }
    out = v;
    return std::nullopt;
}

// "1280x720": two whole numbers and nothing else.
std::optional<std::string> parseSize(const std::string& v, int& width, int& height) {
    // Width and height count only when nothing is returned: the width is stored before the height
    // has been read.
    constexpr int kMin = 64, kMax = 16384;
    const std::string wanted = "--size needs WIDTHxHEIGHT, two whole numbers from " +
                               std::to_string(kMin) + " to " + std::to_string(kMax) +
                               " (such as 1280x720), not \"" + rodovia::printable(v) + "\"";
    // Splits at the first x, so "1280x720x2" fails on the x left in its second half. An x at
    // either end would leave an empty number and is refused here.
    const size_t x = v.find('x');
    if (x == std::string::npos || x == 0 || x + 1 >= v.size()) return wanted;
    auto whole = [](std::string_view t, int& out) {
        // Five digits at most keep n at 99999 or below, so the sum below can't overflow; the real
        // limits are tested once both numbers are known.
        if (t.empty() || t.size() > 5) return false;
        int n = 0;
        for (const char c : t) {
            if (c < '0' || c > '9') return false;
            n = n * 10 + (c - '0');
        }
        out = n;
        return true;
    };
    const std::string_view all(v);
    if (!whole(all.substr(0, x), width) || !whole(all.substr(x + 1), height)) return wanted;
    if (width < kMin || height < kMin || width > kMax || height > kMax) return wanted;
    return std::nullopt;
}

// A locale id such as pt_BR, en_US, es, zh_Hant_TW or de_DE.UTF-8: letters, digits, '_', '-',
// '.', '@', starting with a language of two or three letters. Never a path.
bool isLocaleId(const std::string& v) {
    if (v.size() < 2 || v.size() > 40) return false;
    // Counts the leading lower-case letters, which must be the whole language part: "pt_BR" gives
    // 2, "english" gives 7 and is refused.
    size_t letters = 0;
    while (letters < v.size() && std::islower(static_cast<unsigned char>(v[letters]))) ++letters;
    if (letters < 2 || letters > 3) return false;
    for (size_t i = letters; i < v.size(); ++i) {
        // The character functions are undefined for negative values, which a plain char holds for
        // bytes above 127 where it is signed.
        const auto c = static_cast<unsigned char>(v[i]);
        if (!std::isalnum(c) && c != '_' && c != '-' && c != '.' && c != '@') return false;
    }
    // A region or script has to follow the language directly, so "de_DE.UTF-8" passes and
    // "de.UTF-8" does not. A slash was already refused in the loop above, and the last test
    // refuses two dots in a row.
    if (letters < v.size() && v[letters] != '_' && v[letters] != '-') return false;
    return v.find("..") == std::string::npos;
}

// Returns an error message, or nothing when the options are good.
std::optional<std::string> parse(int argc, char** argv, Options& o, bool& help) {
    // Stops at the first error, with o partly filled. When an option is repeated, the later value
    // replaces the earlier one.
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument as the value, whatever it looks like, and moves i past it so
        // that the loop doesn't read it as an option. False means the command line ended first.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            // Parsing goes on after --help: a bad option later on the line is still an error, and
            // --assets works on either side of it.
            help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--autopilot") {
            o.autopilot = true;
        } else if (a == "--quiet") {
            o.quiet = true;
        } else if (a == "--no-vsync") {
            o.window.vsync = false;
        } else if (a == "--report-startup") {
            o.reportStartup = true;
        } else if (a == "--screenshot" || a == "--gl" || a == "--size") {
            if (!value(v)) return a + " needs a value";
            if (a == "--screenshot") o.screenshot = v;
            if (a == "--gl") {
                if (v == "es")
                    o.window.api = rodovia::GlApi::ES3;
                else if (v == "gl")
                    o.window.api = rodovia::GlApi::GL33;
                else if (v == "auto")
                    o.window.api = rodovia::GlApi::Auto;
                else
                    return "--gl needs es, gl or auto";
            }
            if (a == "--size") {
                if (auto err = parseSize(v, o.window.width, o.window.height)) return err;
            }
        } else if (a == "--scene" || a == "--script" || a == "--dump" || a == "--prefs" ||
                   a == "--locale" || a == "--assets" || a == "--frames" || a == "--volume" ||
                   a == "--music-volume" || a == "--soak" || a == "--save-wait") {
            if (!value(v)) return a + " needs a value";
            if (a == "--scene") o.scene = v;
            if (a == "--script") o.script = v;
            if (a == "--dump") o.dump = v;
            if (a == "--prefs") o.game.prefsPath = v;
            if (a == "--locale") {
                if (!isLocaleId(v)) {
                    return "--locale needs a locale id such as pt_BR or en_US, not \"" +
                           rodovia::printable(v) + "\"";
                }
                o.game.locale = v;
            }
            if (a == "--assets") o.game.assetsDir = v;
            if (a == "--volume" || a == "--music-volume" || a == "--save-wait") {
                double f = 0;
                // The limits come from the settings table, looked up by the flag itself, so a flag
                // handled here must have an entry there.
                if (auto err = settingNumber(a, v, f)) return err;
                if (a == "--save-wait") {
                    o.game.saveWaitSeconds = f;
                } else {
                    (a == "--volume" ? o.volume : o.musicVolume) = static_cast<float>(f);
                }
            }
            if (a == "--soak") {
                char* end = nullptr;
                o.soakMinutes = std::strtod(v.c_str(), &end);
                // Empty text and NaN fail the comparison too: strtod gives 0 for the first, and
                // NaN is not greater than 0.
                if (*end || !(o.soakMinutes > 0)) return "--soak needs a number of minutes > 0";
            }
            if (a == "--frames") {
                char* end = nullptr;
                // strtoll reports overflow through errno and never clears it, so an old error
                // would otherwise make a good number look bad.
                errno = 0;
                o.frames = std::strtoll(v.c_str(), &end, 10);
                // The empty test matters because strtoll reads empty text as 0, which is a valid
                // number of frames.
                if (v.empty() || *end || errno != 0 || o.frames < 0 ||
                    o.frames > rodovia::kMaxFramesPerStep) {
                    return "--frames needs a whole number 0 to " +
                           std::to_string(rodovia::kMaxFramesPerStep);
                }
                o.framesGiven = true;
            }
        } else {
            return "unknown option " + a;
        }
    }
    return std::nullopt;
}

// The last line of a run that isn't quiet, printed after the world has shut down. The money and
// trucks come from DataGame's static fields, the rest from the world.
void summary(rodovia::World& w) {
    using rodovia::DataGame;
    std::string owned;
    for (int i = 0; i < 20; ++i) {
        // A slot counts as owned when it holds exactly 1; slots 0 and 3 print as "0, 3".
        if (DataGame::TrucksFloat[i] == 1.0f)
            owned += (owned.empty() ? "" : ", ") + std::to_string(i);
    }
    std::printf(
        "scene %s after %lld frames (%.2f s): money %s, truck %d selected, owned trucks: %s\n",
        w.sceneName().c_str(), w.time().frameCount, w.time().time,
        w.culture().currency(DataGame::Dinheiro).c_str(), DataGame::TruckIndex,
        owned.empty() ? "none" : owned.c_str());
}

std::string screenshotFolder() {
    std::string prefs = rodovia::PreferenceStore::defaultPath();
    auto slash = prefs.rfind('/');
    // Replaces the file name after the last slash: "a/b/save" gives "a/b/screenshots". With no
    // slash, the folder goes under the working directory.
    return (slash == std::string::npos ? std::string(".") : prefs.substr(0, slash)) +
           "/screenshots";
}

}  // namespace

// Exit codes: 2 when the command line or the script file can't be used, 1 when the run, the dump
// or the save fails, 0 otherwise, which includes a run ended by a quit signal whose save
// succeeded. With --autopilot or --soak, the code is whatever runAutopilot returns.
int main(int argc, char** argv) {
    Options o;
    bool help = false;
    if (auto err = parse(argc, argv, o, help)) {
        // The message can repeat an argument as it was typed, so it passes through printable
        // before it reaches the terminal.
        std::fprintf(stderr, "rodovia: %s (see --help)\n", rodovia::printable(*err).c_str());
        return 2;
    }
    if (help) {
        std::fputs(kHelp, stdout);
        std::fputs(rodovia::gameSettings().helpText().c_str(), stdout);
        const std::string path =
            (o.game.assetsDir.empty() ? rodovia::defaultAssetsDir() : o.game.assetsDir) +
            "/config/controls.json";
        auto controls = rodovia::ControlsConfig::loadFile(path);
        // A controls file that can't be loaded puts its error in the list's place, and help still
        // exits with 0. The joined error string is a temporary that lives until printf returns, so
        // its c_str is valid here.
        std::printf("\ncontrols in the window (%s):\n%s", path.c_str(),
                    controls ? controls.config->describe().c_str()
                             : ("  " + controls.error + "\n").c_str());
        return 0;
    }
    // Catches only an explicit --headless, before anything is opened. The later test covers the
    // other ways to end up without a window: the autopilot, RODOVIA_WINDOW, or a window that
    // failed to open.
    if (o.headless && o.screenshot) {
        std::fputs("rodovia: --screenshot needs the window (drop --headless)\n", stderr);
        return 2;
    }
    nlohmann::json script;
    // Interactive play runs until the window closes; a script or a frame count makes even a
    // windowed run end by itself.
    const bool interactive = !o.headless && !o.script && !o.framesGiven;
    if (o.script) {
        // Read before the window opens, so a script that can't be used ends the run without
        // showing one.
        if (auto err = rodovia::readScriptFile(*o.script, script)) {
            std::fprintf(stderr, "rodovia: %s\n", err->c_str());
            return 2;
        }
    } else {
        // One step, [{"frames": 120}] by default. It also serves an interactive run whose window
        // fails to open: that run falls back to these frames, about two seconds at 60 per second.
        script = nlohmann::json::array({{{"frames", o.frames}}});
    }

    // Asked for headless, a run goes as fast as it can with software sound; otherwise frames
    // take their real time, even where no window can open.
    // The journey plays headless, as fast as it goes.
    if (o.autopilot || o.soakMinutes > 0) o.headless = true;
    // Must be taken before the lines below can set o.headless for want of a window. It chooses
    // software sound and full speed, while a run that merely lacks a window keeps real time.
    const bool askedHeadless = o.headless;
    // The window comes first: the renderer and the World's GL resources die before it.
    std::unique_ptr<rodovia::Window> window;
    // Locals are destroyed in reverse order, so with the world declared further down the order is
    // world, renderer, window.
    std::unique_ptr<rodovia::GlRenderer> renderer;
    // RODOVIA_WINDOW=off: no window, frames still at their real pace (scripts/play.sh where
    // there is no display, having said so itself).
    const char* windowSetting = std::getenv("RODOVIA_WINDOW");
    if (windowSetting && std::strcmp(windowSetting, "off") == 0) o.headless = true;
    if (!o.headless) {
        auto opened = rodovia::Window::open(o.window);
        // No window is not fatal and the run goes on headless, but a renderer that can't be made
        // for an open window ends it with 1.
        if (!opened) {
            std::fprintf(stderr, "rodovia: %s; playing headless\n", opened.error().c_str());
            o.headless = true;
        } else {
            window = std::move(*opened);
            auto made = rodovia::GlRenderer::create(window->shaderPreamble());
            if (!made) {
                std::fprintf(stderr, "rodovia: %s\n", made.error().c_str());
                return 1;
            }
            renderer = std::move(*made);
        }
    }
    if (o.headless && o.screenshot) {
        std::fputs("rodovia: no window, so no screenshot\n", stderr);
        return 1;
    }

    // From here on a quit signal ends the run between two frames, and the saved game is flushed
    // on the way out like at the end of any run.
    rodovia::installQuitSignals();
    // A headless run mixes sound in software, in step with its frames, so its dumps repeat.
    if (askedHeadless) setenv("RODOVIA_AUDIO", "headless", 0);
    // Leaves before the world is built, so of the options only the game's own, the dump, quiet and
    // the soak minutes have an effect; --scene, --script, --size and the volumes do not. The sound
    // variable must be set above this line to reach the journey too.
    if (o.autopilot || o.soakMinutes > 0)
        return rodovia::runAutopilot({o.game, o.dump, o.quiet, o.soakMinutes});
    auto world = rodovia::makeGameWorld(o.game);
    // Stored under the same preference keys that the settings panel uses, so the panel's sliders
    // start from these values. Both are stored first and then applied together.
    if (o.volume) world->prefs().setFloat(rodovia::kMasterVolumeKey, *o.volume);
    if (o.musicVolume) world->prefs().setFloat(rodovia::kMusicVolumeKey, *o.musicVolume);
    if (o.volume || o.musicVolume) rodovia::applyAudioSettings(*world);
    // Headless too, the screen has the asked size: the dump's widgets are laid out on it.
    world->screen().width = o.window.width;
    world->screen().height = o.window.height;
    // The window's renderer is lent to the world and stays owned by main, which takes it back with
    // removeSystem; the headless one is handed over for good.
    if (renderer) {
        world->addSystem(*renderer);
    } else {
        world->ownSystem(std::make_unique<rodovia::HeadlessRenderer>());
    }
    // The scene has to be in place before either branch below runs its first frame.
    if (auto err = world->loadSceneNow(o.scene)) {
        std::fprintf(stderr, "rodovia: %s\n", err->c_str());
        return 1;
    }
    auto report = [&](const std::string& line) {
        if (o.quiet) return;
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);  // whoever follows the run (a test, a tool) sees each step as it ends
    };
    std::optional<std::string> failure;
    std::optional<std::string> saveFailure;  // what kept the final save from the file
    bool stoppedBySignal = false;
    if (window) {
        rodovia::WindowedApp app(*world, *window, *renderer);
        app.setScreenshotFolder(screenshotFolder());
        // Owns the layers that app receives by reference, so it has to live until the last
        // app.frame.
        auto interface = rodovia::makeInterfaceLayers(window->handle(), *world);
        for (rodovia::WindowLayer* layer : interface.list()) app.addLayer(*layer);
        app.setStopWhen([] { return rodovia::quitSignal() != 0; });
        if (o.reportStartup) {
            app.onFirstFrame([] {
                auto ms = std::chrono::duration<double, std::milli>(
                              std::chrono::steady_clock::now() - kProcessStart)
                              .count();
                std::printf("first frame shown %.0f ms after start\n", ms);
                std::fflush(stdout);
            });
        }
        if (interactive) {
            app.run();
            stoppedBySignal = rodovia::quitSignal() != 0;
        } else {
            rodovia::ScriptRunner runner(*world, report);
            if (o.dump) runner.setDumpPath(*o.dump);
            runner.setPaced(true);
            // Each script frame goes through the app instead of the runner's own way of advancing
            // the world, so it is also drawn and the window's events are handled.
            runner.setFrameFunction([&](float dt) { app.frame(dt); });
            // Closing the window ends a script as well as a signal does, which is why
            // stoppedBySignal is read from quitSignal and not from the runner.
            runner.setStopWhen([&] { return rodovia::quitSignal() != 0 || app.quitRequested(); });
            failure = runner.run(script);
            stoppedBySignal = rodovia::quitSignal() != 0;
            if (o.screenshot && !runner.stopped()) {
                // The request needs a frame to be served, so one more of 1/60 s is played and the
                // error read after it. The picture therefore shows the game one frame past the
                // script's end. A stopped script takes none.
                app.requestScreenshot(*o.screenshot);
                app.frame(1.0f / 60);
                if (app.lastScreenshotError()) {
                    std::fprintf(stderr, "rodovia: %s\n", app.lastScreenshotError()->c_str());
                    return 1;
                }
            }
        }
        // The app may already have saved when it was asked to quit. Its result is used then;
        // otherwise shutdown does the final save and gives the result.
        saveFailure = app.savedAtQuit() ? app.saveFailure() : world->shutdown();
        world->removeSystem(*renderer);
    } else {
        rodovia::ScriptRunner runner(*world, report);
        if (o.dump) runner.setDumpPath(*o.dump);
        // Full speed only when headless was asked for; a run that lost its window keeps real time.
        runner.setPaced(!askedHeadless);
        runner.setStopWhen([] { return rodovia::quitSignal() != 0; });
        failure = runner.run(script);
        saveFailure = world->shutdown();
        // The signal is the only stop condition set in this branch, so a stopped runner means a
        // signal came.
        stoppedBySignal = runner.stopped();
    }
    if (stoppedBySignal && !o.quiet) {
        std::printf("rodovia: %s: %s and quitting\n",
                    rodovia::quitSignalName(rodovia::quitSignal()),
                    saveFailure ? "could not save the game" : "saved the game");
    }
    // Written after shutdown and before a script failure is reported, so a failed script still
    // leaves its final state to look at.
    if (o.dump) {
        std::ofstream out(*o.dump, std::ios::binary | std::ios::trunc);
        out << rodovia::dumpJson(rodovia::dumpState(*world), 2) << '\n';
        // A file that could not be opened leaves the stream failed, so this test covers that case
        // too.
        if (!out) {
            std::fprintf(stderr, "rodovia: cannot write the dump to %s\n",
                         rodovia::printable(*o.dump).c_str());
            return 1;
        }
    }
    if (!o.quiet) summary(*world);
    if (failure) {
        const std::string where = o.script ? "script " + rodovia::printable(*o.script) : "script";
        std::fprintf(stderr, "rodovia: %s: %s\n", where.c_str(), failure->c_str());
        return 1;
    }
    if (saveFailure) {
        // Last, so that it is the line a player or a launcher sees.
        std::fprintf(stderr, "rodovia: %s\n", rodovia::printable(*saveFailure).c_str());
        return 1;
    }
    return 0;
}
