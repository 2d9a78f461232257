#!/usr/bin/env bash
# Builds the test programs whose code runs on more than one thread (ctest label `threads`) under
# ThreadSanitizer and runs them. Only those programs are built, to keep CI short.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
cmake --preset tsan -DRODOVIA_WERROR=ON >/dev/null
cmake --build --preset tsan -j "$jobs"
ctest --preset tsan -j "$jobs" --timeout 300
