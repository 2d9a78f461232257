#include "game/flow/URL_texture.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/scene_error.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/net/net_module.h"
#include "engine/render/mesh_renderer.h"

namespace rodovia {

namespace {

// Shared by the task and the downloader's callback, which may outlive each other.
struct Download {
    std::optional<ImageDownloadResult> result;
};

// Drops the request when the task ends early (the object went away or was deactivated).
struct RequestGuard {
    ImageDownloader& downloader;
    ImageDownloader::RequestId id;
    std::shared_ptr<Download> state;
    ~RequestGuard() {
        if (!state->result) downloader.cancel(id);
    }
};

}  // namespace

void URL_texture::onStart() { startTask(download()); }

Task URL_texture::download() {
    auto* net = world().system<NetSystem>();
    if (net == nullptr) throw std::runtime_error("URL_texture: this World has no net system");

    // The first probe may still be running; only its answer says whether we are offline.
    while (net->reachability().status() == ReachabilityStatus::Unknown) co_await nextFrame();
    if (!net->reachability().isReachable()) co_return;

    if (url.empty()) {
        log().info("No url");
        co_await nextFrame();
        co_return;
    }

    auto texture = std::make_shared<Texture>();
    texture->width = 4;
    texture->height = 4;
    texture->format = TextureFormat::DXT1;
    texture->mipmaps = false;
    texture->pixels.assign(Texture::byteSize(TextureFormat::DXT1, 4, 4), 0);

    auto state = std::make_shared<Download>();
    ImageDownloader& downloader = net->downloader();
    RequestGuard guard{downloader, 0, state};
    guard.id = downloader.request(url, TextureFormat::DXT1, [state](ImageDownloadResult result) {
        state->result = std::move(result);
    });
    while (!state->result) co_await nextFrame();

    ImageDownloadResult& result = *state->result;
    if (!result.ok()) {
        // Keeping the old texture beats showing garbage; the address and reason say why.
        log().error("URL_texture on " + gameObject().path() + ": " + result.errorLine());
        co_return;
    }
    *texture = std::move(*result.texture);
    texture->name = url;
    auto* renderer = gameObject().getComponent<MeshRenderer>();
    if (renderer == nullptr) {
        throw SceneError("URL_texture on " + gameObject().path() + ": no MeshRenderer to show " +
                         url);
    }
    renderer->material().mainTexture = std::move(texture);
}

}  // namespace rodovia
