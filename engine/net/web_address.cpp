#include "engine/net/web_address.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>

#include "engine/core/text_file.h"
#include "engine/net/curl_global.h"

namespace rodovia {

namespace {

bool isAsciiAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

bool hasHost(const std::string& address) {
    net::ensureCurlReady();
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), curl_url_cleanup);
    if (!url || curl_url_set(url.get(), CURLUPART_URL, address.c_str(), 0) != CURLUE_OK) {
        return false;
    }
    char* host = nullptr;
    if (curl_url_get(url.get(), CURLUPART_HOST, &host, 0) != CURLUE_OK) return false;
    const bool named = host != nullptr && host[0] != '\0';
    curl_free(host);
    return named;
}

}  // namespace

std::string addressScheme(std::string_view address) {
    // RFC 3986: ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ) ":"
    const auto colon = address.find(':');
    if (colon == std::string_view::npos || colon == 0 || !isAsciiAlpha(address[0])) return {};
    std::string scheme;
    for (char c : address.substr(0, colon)) {
        if (!isAsciiAlpha(c) && !isAsciiDigit(c) && c != '+' && c != '-' && c != '.') return {};
        scheme += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return scheme;
}

namespace {

// Empty when the address is an absolute one with nothing in it that a handler could misread.
std::string malformed(std::string_view address) {
    if (address.empty()) return "empty address";
    // Whitespace and control bytes have no place in an address and only serve to confuse the
    // program that receives it; bytes that are not UTF-8 neither.
    const bool unsafe = std::any_of(address.begin(), address.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
    if (unsafe || printable(address) != address) return "invalid address";
    const std::string scheme = addressScheme(address);
    if (scheme.empty() || address.size() == scheme.size() + 1) return "invalid address";
    if (scheme == "http" || scheme == "https") {
        // "http:/host" and "http:host" name no host, whatever a lenient parser makes of them.
        if (address.substr(scheme.size() + 1, 2) != "//" || !hasHost(std::string(address)))
            return "invalid address";
    }
    return {};
}

}  // namespace

std::string checkAddress(std::string_view address,
                         std::initializer_list<std::string_view> allowedSchemes) {
    if (std::string why = malformed(address); !why.empty()) return why;
    const std::string scheme = addressScheme(address);
    if (std::find(allowedSchemes.begin(), allowedSchemes.end(), scheme) == allowedSchemes.end()) {
        return "scheme not allowed";
    }
    return {};
}

std::string checkOpenableAddress(std::string_view address) {
    if (std::string why = malformed(address); !why.empty()) return why;
    // A handler would read a local file or run a script for these: never from a button.
    const std::string scheme = addressScheme(address);
    if (scheme == "file" || scheme == "javascript") return "scheme not allowed";
    return {};
}

}  // namespace rodovia
