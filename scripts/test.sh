#!/usr/bin/env bash
# Sets everything up, builds (debug, warnings as errors) and runs every test with ctest.
# With --asan, does the same in the AddressSanitizer + UBSan build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
preset=debug
if [ "${1:-}" = "--asan" ]; then preset=asan; fi
jobs=$(nproc)
cmake --preset "$preset" -DRODOVIA_WERROR=ON >/dev/null
cmake --build --preset "$preset" -j "$jobs"
ctest --preset "$preset" -j "$jobs" --timeout 300
