#include "game/flow/OpenBrowser.h"

#include <stdexcept>

#include "engine/core/world.h"
#include "engine/net/net_module.h"

namespace rodovia {

// A refused address is logged by the net system.
void OpenBrowser::OpenHTML(const std::string& url) {
    auto* net = world().system<NetSystem>();
    if (net == nullptr) throw std::runtime_error("OpenBrowser: this World has no net system");
    (void)net->openAddress(url);
}

}  // namespace rodovia
