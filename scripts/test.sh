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
# Most tests spend most of their time waiting on a child game, a file or a socket: in CI, two
# tests per core (on two cores: 224 s for the tests against 498 s at one per core). The
# sanitizers double the time of the longest test (the whole journey, minutes on two cores).
test_jobs=$jobs
if [ "${CI:-}" = "true" ]; then test_jobs=$((jobs * 2)); fi
timeout=300
if [ "$preset" = asan ]; then timeout=600; fi
if ctest --preset "$preset" -j "$test_jobs" --timeout "$timeout"; then exit 0; fi
[ "$preset" = asan ] || exit 1
# A test whose only fault is LeakSanitizer's tracer crashing after it passed (its leak check
# could not run at all) runs once more with the other sanitizers but without the leak check, and
# the log names it; any other failure stands.
mapfile -t crashed < <(python3 scripts/sanitizer_crashes.py build/asan/Testing/Temporary/LastTest.log)
mapfile -t failed < <(cut -d: -f2- build/asan/Testing/Temporary/LastTestsFailed.log)
if [ ${#crashed[@]} -eq 0 ] || [ ${#crashed[@]} -ne ${#failed[@]} ]; then exit 1; fi
echo "test.sh: LeakSanitizer's tracer crashed after these passed, so their leaks went unchecked;" \
  "running them once more without the leak check: ${crashed[*]}"
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir build/asan \
  --output-on-failure --timeout "$timeout" -R "^($(IFS='|'; echo "${crashed[*]}"))\$"
