#pragma once
// Hands an address to the platform's default handler (the browser for a web page, the mail
// program for mailto, the store for market:). The address goes to the platform as one argument,
// never through a shell.
#include <functional>
#include <string>
#include <string_view>

namespace rodovia {

struct OpenAddressResult {
    std::string error;  // empty when the platform took the address

    [[nodiscard]] bool ok() const { return error.empty(); }
};

// The desktop handler program, looked up on PATH.
inline constexpr const char* kDesktopAddressHandler = "xdg-open";

// Refuses what checkOpenableAddress refuses, with the reason; otherwise starts the handler.
// When the handler starts but later reports that it could not open the address,
// `onHandlerFailure` gets the reason, on a thread of its own (it may run after the caller is
// gone: hold shared state only).
[[nodiscard]] OpenAddressResult openAddress(
    std::string_view address, std::function<void(std::string reason)> onHandlerFailure = {});

}  // namespace rodovia
