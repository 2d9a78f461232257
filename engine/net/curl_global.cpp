#include "engine/net/curl_global.h"

#include <curl/curl.h>

#include <mutex>

namespace rodovia::net {

void ensureCurlReady() {
    // Never cleaned up: handles may still be closing in other threads at exit.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace rodovia::net
