/*
 * Reads the network settings from the environment and gives the World a NetSystem that owns the
 * reachability probe and the image downloader. Both are created when first asked for, and the
 * downloader brings the reachability with it. Failures of an address handler arrive on other
 * threads, so they are collected in handlerFailures_ and logged at the next onFrameStart().
 */
#include "engine/net/net_module.h"

#include <cstdlib>

#include "engine/core/log.h"
#include "engine/core/text_file.h"
#include "engine/core/world.h"
#include "engine/meta/type_registry.h"
#include "engine/net/web_address.h"

namespace rodovia {

namespace {

// Unset and empty both mean "use the default".
std::string_view environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string_view() : std::string_view(value);
}

void reportUnknown(Log& log, const char* name, std::string_view value, const char* expected,
                   const char* fallback) {
    log.error(std::string(name) + "=\"" + printable(value) + "\" is not one of " + expected +
              "; using \"" + fallback + "\"");
}

}  // namespace

NetSettings netSettingsFromEnvironment(Log& log) {
    NetSettings settings;
    if (auto mode = environment("RODOVIA_NETWORK"); !mode.empty()) {
        // An unknown word leaves the mode untouched, so the default stays. The fallback passed to
        // reportUnknown() is only text for the log and has to be kept in step with that default.
        if (!parseReachabilityMode(mode, settings.reachability.mode)) {
            reportUnknown(log, "RODOVIA_NETWORK", mode, "online, offline, probe", "probe");
        }
    }
    if (auto mode = environment("RODOVIA_OPEN_ADDRESS"); !mode.empty()) {
        if (mode == "record") {
            settings.openMode = OpenAddressMode::Record;
        } else if (mode != "open") {
            reportUnknown(log, "RODOVIA_OPEN_ADDRESS", mode, "open, record", "open");
        }
    }
    return settings;
}

NetSystem::NetSystem(MainThreadQueue& queue, Log& log, NetSettings settings)
    : queue_(queue), log_(log), settings_(std::move(settings)) {}

// The downloader's worker calls status() on the reachability, so it has to be joined before the
// reachability goes.
NetSystem::~NetSystem() {
    downloader_.reset();
    reachability_.reset();
}

// Creation is not locked, so calls must not come from several threads at once.
Reachability& NetSystem::reachability() {
    if (!reachability_) reachability_ = std::make_unique<Reachability>(settings_.reachability);
    return *reachability_;
}

ImageDownloader& NetSystem::downloader() {
    if (!downloader_) {
        downloader_ = std::make_unique<ImageDownloader>(queue_, reachability(), settings_.download);
    }
    return *downloader_;
}

OpenAddressResult NetSystem::openAddress(std::string_view address) {
    OpenAddressResult result;
    if (settings_.openMode == OpenAddressMode::Record) {
        // The same check as a real open, so a recorded address is one the platform would get.
        if (std::string refused = checkOpenableAddress(address); !refused.empty()) {
            result.error = refused + ": " + printable(address);
        } else {
            recorded_.emplace_back(address);
            log_.info("address recorded, not opened: " + std::string(address));
        }
    } else {
        // The callback captures the shared list and not this, because it may run after the system
        // is gone. The qualified name is needed since this method hides the free function.
        result = rodovia::openAddress(address, [failures = handlerFailures_](std::string why) {
            std::lock_guard lock(failures->mutex);
            failures->lines.push_back(std::move(why));
        });
    }
    // Covers refusals in both modes and handlers that did not start; a handler that fails later is
    // logged by onFrameStart().
    if (!result.ok()) log_.error("cannot open address: " + result.error);
    return result;
}

void NetSystem::onFrameStart(World&) {
    // What handlers reported since the last frame, from their own threads.
    std::vector<std::string> lines;
    {
        std::lock_guard lock(handlerFailures_->mutex);
        // Swapped out so that logging happens without the lock and a reporting handler thread is
        // not held up by it.
        lines.swap(handlerFailures_->lines);
    }
    for (const auto& line : lines) log_.error("cannot open address: " + line);
}

void registerNetComponents(TypeRegistry& /*registry*/) {}

void installNet(World& world) {
    NetSettings settings = netSettingsFromEnvironment(world.log());
    world.ownSystem(
        std::make_unique<NetSystem>(world.mainQueue(), world.log(), std::move(settings)));
}

}  // namespace rodovia
