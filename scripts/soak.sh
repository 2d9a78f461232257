#!/usr/bin/env bash
# Plays the autopilot's journey back to back for MINUTES (default 60), at full speed, in the
# AddressSanitizer + UBSan build, and prints the resident memory each minute. Fails on any
# sanitizer report, on a failed journey, or when the resident memory measured between journeys
# grows by 1 MB or more after the first (the warm-up), or the peak after the first minute does.
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-60}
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
# Resident memory between journeys (no World alive then); the first journey is the warm-up.
mapfile -t rss < <(sed -n 's/^soak: journey [0-9]*: .*resident after it \([0-9.]*\) MB$/\1/p' "$log")
if [ "${#rss[@]}" -ge 3 ]; then
  first=${rss[1]} last=${rss[${#rss[@]}-1]}
  drift=$(awk -v a="$first" -v b="$last" 'BEGIN { printf "%.1f", b - a }')
  echo "soak: resident $first MB after the warm-up journey, $last MB after the last: drift $drift MB"
  if awk -v d="$drift" 'BEGIN { exit !(d >= 1.0) }'; then
    echo "soak: FAILED: the resident memory keeps growing"
    exit 1
  fi
fi
# The peak resident memory: reached in the first minute, it stays put unless memory grows.
mapfile -t peak < <(sed -n 's/^soak: minute [0-9]*: .*peak \([0-9.]*\) MB$/\1/p' "$log")
if [ "${#peak[@]}" -ge 2 ]; then
  first=${peak[0]} last=${peak[${#peak[@]}-1]}
  drift=$(awk -v a="$first" -v b="$last" 'BEGIN { printf "%.1f", b - a }')
  echo "soak: peak resident $first MB after the first minute, $last MB at the end: drift $drift MB"
  if awk -v d="$drift" 'BEGIN { exit !(d >= 1.0) }'; then
    echo "soak: FAILED: the peak resident memory keeps growing"
    exit 1
  fi
fi
echo "soak: OK"
