#!/usr/bin/env bash
# Sets everything up, builds (debug, warnings as errors) and runs every test with ctest.
# With --asan, does the same in the AddressSanitizer + UBSan build; with --lint, runs clang-tidy
# (scripts/lint.sh); with --tsan, the threaded tests under ThreadSanitizer (scripts/tsan.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
case "${1:-}" in
  --lint) exec scripts/lint.sh ;;
  --tsan) exec scripts/tsan.sh ;;
esac
preset=debug
if [ "${1:-}" = "--asan" ]; then preset=asan; fi
jobs=$(nproc)
cmake --preset "$preset" -DRODOVIA_WERROR=ON >/dev/null
cmake --build --preset "$preset" -j "$jobs"
ctest --preset "$preset" -j "$jobs" --timeout 300
