#pragma once
// Hands an address to the platform's default handler (the browser for a web page, the mail
// program for mailto). The address goes to the platform as one argument, never through a shell.
#include <string>
#include <string_view>

namespace rodovia {

struct OpenAddressResult {
    std::string error;  // empty when the platform accepted the address

    [[nodiscard]] bool ok() const { return error.empty(); }
};

// Only http, https and mailto addresses are passed on; anything else is refused with the reason.
[[nodiscard]] OpenAddressResult openAddress(std::string_view address);

}  // namespace rodovia
