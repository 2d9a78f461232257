#pragma once
// Checks on addresses that come from configuration or scenes before anything acts on them.
#include <initializer_list>
#include <string>
#include <string_view>

namespace rodovia {

// The scheme of an absolute address, lower-cased ("https"), or empty when there is none.
[[nodiscard]] std::string addressScheme(std::string_view address);

// Empty when the address may be used, else the reason it may not: "empty address",
// "invalid address" (no scheme, nothing after it, whitespace, control bytes or bytes that are
// not UTF-8), "scheme not allowed". Web schemes (http, https) must also name a host after "//".
[[nodiscard]] std::string checkAddress(std::string_view address,
                                       std::initializer_list<std::string_view> allowedSchemes);

// The same for handing an address to the platform's handler: any well-formed absolute address
// (https:, mailto:, market:, tel:, geo: ...) except file: and javascript:.
[[nodiscard]] std::string checkOpenableAddress(std::string_view address);

}  // namespace rodovia
