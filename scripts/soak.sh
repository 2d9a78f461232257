#!/usr/bin/env bash
# Starts the autopilot's journey back to back for MINUTES (default 60; the journey under way at
# the end plays to its end, so at least one whole journey is checked), at full speed, in the
# AddressSanitizer + UBSan build, and prints the resident memory each minute and after each
# journey. Fails on any sanitizer report, on a failed journey, when no journey completed, or when
# the memory grows: the least-squares slope of the resident size over the samples after the
# warm-up (the first two journeys) above SOAK_MAX_MB_PER_HOUR (default 1) by more than twice its
# standard error, so that a flat, noisy series passes and a steady leak fails.
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-60}
limit=${SOAK_MAX_MB_PER_HOUR:-1}
scripts/setup.sh
cmake --preset asan >/dev/null
cmake --build --preset asan --target rodovia -j "$(nproc)" >/dev/null

log=$(mktemp)
trap 'rm -f "$log"' EXIT
# A small quarantine, so that freed memory is handed back soon and the resident size settles.
export ASAN_OPTIONS="quarantine_size_mb=16:detect_leaks=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:${UBSAN_OPTIONS:-}"
status=0
build/asan/app/rodovia --soak "$minutes" --quiet 2>&1 | tee "$log" || status=$?

if grep -qE "ERROR: (Address|Leak)Sanitizer|runtime error:" "$log"; then
  echo "soak: FAILED: the sanitizers reported an error (above)"
  exit 1
fi
if [ "$status" -ne 0 ]; then
  echo "soak: FAILED: a journey failed or the game stopped (exit $status)"
  exit 1
fi
exec python3 scripts/soak_verdict.py "$log" "$limit"
