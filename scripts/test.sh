#!/usr/bin/env bash
# Sets everything up, builds (debug, warnings as errors) and runs every test with ctest.
# With --asan, does the same in the AddressSanitizer + UBSan build; with --lint, runs clang-tidy
# on what changed since the last whole clean lint (scripts/lint.sh; --lint --all: every file);
# with --tsan, the threaded tests under ThreadSanitizer (scripts/tsan.sh).
# In CI (CI=true) the plain run is the AddressSanitizer + UBSan one: the same tests, and more
# faults caught, without building and running everything twice.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
case "${1:-}" in
  --lint) shift; exec scripts/lint.sh "$@" ;;
  --tsan) exec scripts/tsan.sh ;;
  --asan | "") ;;
  *) echo "test.sh: unknown option $1 (--asan, --lint [--all], --tsan)" >&2; exit 2 ;;
esac
preset=debug
if [ "${1:-}" = "--asan" ] || [ "${CI:-}" = "true" ]; then preset=asan; fi
jobs=$(nproc)
cmake --preset "$preset" -DRODOVIA_WERROR=ON >/dev/null
cmake --build --preset "$preset" -j "$jobs"
# Most tests spend most of their time waiting on a child game, a file or a socket (a quarter of
# the cores are busy at one test per core): in CI, two tests per core.
test_jobs=$jobs
if [ "${CI:-}" = "true" ]; then test_jobs=$((jobs * 2)); fi
ctest --preset "$preset" -j "$test_jobs" --timeout 300
