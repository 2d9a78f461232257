#!/usr/bin/env bash
# Plays the autopilot's journey back to back for MINUTES (default 60), at full speed, in the
# AddressSanitizer + UBSan build, and prints the resident memory each minute. Fails on any
# sanitizer report, on a failed journey, or when the resident memory after the first minute
# (the warm-up) grows by 1 MB or more.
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
# Resident memory at each minute; the first minute is the warm-up.
mapfile -t rss < <(sed -n 's/^soak: minute [0-9]*: .*resident \([0-9.]*\) MB$/\1/p' "$log")
if [ "${#rss[@]}" -ge 2 ]; then
  drift=$(awk -v a="${rss[0]}" -v b="${rss[${#rss[@]}-1]}" 'BEGIN { printf "%.1f", b - a }')
  echo "soak: resident ${rss[0]} MB after the warm-up, ${rss[${#rss[@]}-1]} MB at the end: drift ${drift} MB"
  if awk -v d="$drift" 'BEGIN { exit !(d >= 1.0) }'; then
    echo "soak: FAILED: the resident memory keeps growing"
    exit 1
  fi
fi
echo "soak: OK"
