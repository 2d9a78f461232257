#pragma once
// Joins the net module to the scene system: its component types and its World system.
//
// Settings, read from the environment when the World is set up:
//   RODOVIA_NETWORK       default "probe". "online" or "offline" force whether the internet
//                         counts as reachable; "probe" learns it from a quick connection.
//   RODOVIA_OPEN_ADDRESS  default "open". "open" hands addresses to the platform's default
//                         handler; "record" only keeps them (tests, headless runs), so no
//                         browser starts.
// An unknown value is logged as an error naming the variable, and the default applies.
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world_system.h"
#include "engine/net/image_downloader.h"
#include "engine/net/open_address.h"
#include "engine/net/reachability.h"

namespace rodovia {

class Log;
class MainThreadQueue;
class TypeRegistry;
class World;

enum class OpenAddressMode { Open, Record };

struct NetSettings {
    ReachabilitySettings reachability;
    ImageDownloadSettings download;
    OpenAddressMode openMode = OpenAddressMode::Open;
};

// The defaults with the environment's settings (see above) applied; problems go to `log`.
[[nodiscard]] NetSettings netSettingsFromEnvironment(Log& log);

// The World's network backend. The probe and the download worker start on first use, so a
// scene that never goes online opens no connection and starts no thread.
class NetSystem final : public WorldSystem {
  public:
    // `queue` and `log` must outlive the system.
    NetSystem(MainThreadQueue& queue, Log& log, NetSettings settings);
    ~NetSystem() override;
    NetSystem(const NetSystem&) = delete;
    NetSystem& operator=(const NetSystem&) = delete;

    [[nodiscard]] Reachability& reachability();
    // Callbacks run on the main thread, at the start of a frame.
    [[nodiscard]] ImageDownloader& downloader();

    // Opens (or, in record mode, records) the address. A refused or failed address is logged
    // as an error with the reason and returned.
    OpenAddressResult openAddress(std::string_view address);
    // Addresses taken in record mode, oldest first.
    [[nodiscard]] const std::vector<std::string>& recordedAddresses() const { return recorded_; }

    [[nodiscard]] const NetSettings& settings() const { return settings_; }

    // Logs what address handlers reported since the last frame.
    void onFrameStart(World& world) override;

  private:
    struct HandlerFailures {
        std::mutex mutex;
        std::vector<std::string> lines;
    };

    MainThreadQueue& queue_;
    Log& log_;
    const NetSettings settings_;
    // The downloader asks the reachability, so it goes first.
    std::unique_ptr<Reachability> reachability_;
    std::unique_ptr<ImageDownloader> downloader_;
    std::vector<std::string> recorded_;
    // Shared with handler threads, which may outlive the system.
    std::shared_ptr<HandlerFailures> handlerFailures_ = std::make_shared<HandlerFailures>();
};

void registerNetComponents(TypeRegistry& registry);
// Gives the World its net system, with the environment's settings.
void installNet(World& world);

}  // namespace rodovia
