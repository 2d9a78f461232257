#pragma once
// libcurl wants its global set-up done once, before any handle exists.

namespace rodovia::net {

// Safe to call from any thread, any number of times.
void ensureCurlReady();

}  // namespace rodovia::net
