#include "engine/net/open_address.h"

#include <SDL.h>

#include "engine/net/web_address.h"

namespace rodovia {

OpenAddressResult openAddress(std::string_view address) {
    if (std::string refused = checkAddress(address, {"http", "https", "mailto"});
        !refused.empty()) {
        return {refused + ": " + std::string(address)};
    }
    const std::string text(address);
    if (SDL_OpenURL(text.c_str()) != 0) {
        return {"could not open " + text + ": " + SDL_GetError()};
    }
    return {};
}

}  // namespace rodovia
