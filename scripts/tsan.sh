#!/usr/bin/env bash
# Builds the test programs whose code runs on more than one thread (ctest label `threads`) under
# ThreadSanitizer and runs them. Only those programs are built, to keep CI short.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
if [ "$jobs" -gt 8 ]; then jobs=8; fi  # the machine may be shared
cmake --preset tsan -DRODOVIA_WERROR=ON >/dev/null
cmake --build --preset tsan -j "$jobs"
ctest --preset tsan -j "$jobs" --timeout 300
