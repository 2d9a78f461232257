/*
 * Runs the journey as a command-line program, once or in a loop for a set number of minutes, and
 * turns the outcome into an exit code. Both ways build a World, pass playJourney() a hook that
 * polls quitSignal() after each frame, and shut the World down before judging the result. The
 * single run can also write the final state as JSON; the loop watches the memory figures that
 * Linux gives under /proc.
 */
#include "app/journey/autopilot.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>

#include "app/quit_signals.h"
#include "engine/core/world.h"
#include "engine/scene/state_dump.h"
#include "game/state/DataGame.h"

namespace rodovia {

// The second number in statm is the resident size in pages, so the page size turns it into bytes:
// 25600 pages of 4096 bytes give 100 MB.
double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

double peakResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    // Reads the first word of a line and drops the rest until the key matches. The value is in kB,
    // so 204800 gives 200 MB.
    while (status >> key) {
        if (key == "VmHWM:") {
            double kb = 0;
            status >> kb;
            return kb / 1024.0;
        }
        status.ignore(4096, '\n');
    }
    return 0;
}

nlohmann::json journeyJson(const JourneyResult& r) {
    return {{"ok", r.ok()},
            {"failure", r.failure},
            {"gameSeconds", r.gameSeconds},
            {"wallSeconds", r.wallSeconds},
            {"frames", r.frames},
            {"dt", r.dt},
            {"distance", r.distance},
            {"moneyStart", r.moneyStart},
            {"moneyEnd", r.moneyEnd},
            {"moneyTaken", r.moneyTaken},
            {"truckPrice", r.truckPrice},
            {"tolls", r.tolls},
            {"tollsPaid", r.tollsPaid},
            {"fines", r.fines},
            {"finesCount", r.finesCount},
            {"radarPasses", r.radarPasses},
            {"cargoPay", r.cargoPay},
            {"deliveries", r.deliveries},
            {"fuelBill", r.fuelBill},
            {"fillFrames", r.fillFrames},
            {"fillGameSeconds", r.fillGameSeconds},
            {"fuelPricePerUnit", r.fuelPricePerUnit},
            {"mapLoadMs", r.mapLoadMs},
            {"log", r.log}};
}

namespace {

int once(const AutopilotOptions& o) {
    auto world = makeGameWorld(o.game);
    JourneyOptions jo;
    jo.afterFrame = [] { return quitSignal() != 0; };  // Ctrl-C: stop, save, leave
    // Quiet drops only the running log; the summary below is still printed.
    if (!o.quiet) jo.out = [](const std::string& line) { std::printf("%s\n", line.c_str()); };
    JourneyResult r = playJourney(*world, jo);
    // The save error is held back until the end, so that a failed save still leaves a summary and
    // a dump.
    const std::optional<std::string> saveFailure = world->shutdown();
    for (const auto& line : r.summary) std::printf("%s\n", line.c_str());
    if (o.dump) {
        nlohmann::json state = dumpState(*world);
        state["journey"] = journeyJson(r);
        std::ofstream out(*o.dump, std::ios::binary | std::ios::trunc);
        out << state.dump(2) << '\n';
        // One test after writing also covers a file that could not be opened, because the stream
        // then stays in its failed state.
        if (!out) {
            std::fprintf(stderr, "rodovia: cannot write the dump to %s\n", o.dump->c_str());
            return 1;
        }
    }
    if (!r.ok()) {
        std::fprintf(stderr, "rodovia: autopilot: %s\n", r.failure.c_str());
        return 1;
    }
    if (saveFailure) {
        std::fprintf(stderr, "rodovia: %s\n", saveFailure->c_str());
        return 1;
    }
    return 0;
}

// Journeys back to back, each on a fresh World and a fresh game state, none saved.
int soak(const AutopilotOptions& o) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    // Minutes may be fractional: 0.5 ends the soak after 30 seconds.
    const auto end = start + std::chrono::duration<double, std::ratio<60>>(o.soakMinutes);
    auto nextReport = start + std::chrono::minutes(1);
    int journeys = 0, failed = 0, minute = 0;
    GameOptions game = o.game;
    game.prefsPath = ":memory:";
    game.echoLog = false;
    std::printf("soak: %.1f minutes of journeys, resident %.1f MB at start\n", o.soakMinutes,
                residentMegabytes());
    std::fflush(stdout);
    // The memory is read once a minute, mid-journey too. No journey starts after the end, but
    // the one under way then is played out, so that every soak checks at least one whole journey.
    auto report = [&] {
        const auto now = Clock::now();
        // A loop, not a single test: if one step takes over two minutes, a line is printed for
        // each minute passed and the numbering stays in step with the clock.
        while (now >= nextReport) {
            ++minute;
            std::printf(
                "soak: minute %d: %d journeys (%d failed), resident %.1f MB, peak %.1f MB\n",
                minute, journeys, failed, residentMegabytes(), peakResidentMegabytes());
            std::fflush(stdout);
            nextReport += std::chrono::minutes(1);
        }
        return quitSignal() != 0;
    };
    while (Clock::now() < end) {
        // The game state is static in DataGame and outlives a World, so a new World alone would
        // carry on with the last journey's money.
        DataGame::initialiseClass();
        auto world = makeGameWorld(game);
        JourneyOptions jo;
        jo.afterFrame = report;
        JourneyResult r = playJourney(*world, jo);
        world->shutdown();
        world.reset();
        // A journey cut short by a quit signal counts neither as played nor as failed.
        if (r.stopped) break;
        ++journeys;
        if (!r.ok()) {
            ++failed;
            std::printf("soak: journey %d FAILED: %s\n", journeys, r.failure.c_str());
        } else {
            // Measured between journeys, with no World alive, so the numbers compare.
            const std::chrono::duration<double> at = Clock::now() - start;
            std::printf(
                "soak: journey %d: %.0f s of game time in %.1f s, resident after it "
                "%.1f MB at %.1f s\n",
                journeys, r.gameSeconds, r.wallSeconds, residentMegabytes(), at.count());
        }
        std::fflush(stdout);
        // Loading and shutdown time falls outside the frame hook, so a minute that ended there is
        // reported here.
        report();
    }
    std::printf("soak: %d journeys, %d failed, resident %.1f MB at the end\n", journeys, failed,
                residentMegabytes());
    return failed == 0 ? 0 : 1;
}

}  // namespace

int runAutopilot(const AutopilotOptions& options) {
    return options.soakMinutes > 0 ? soak(options) : once(options);
}

}  // namespace rodovia
