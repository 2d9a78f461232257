#!/usr/bin/env bash
# Plays the autopilot's journey back to back for MINUTES (default 60), at full speed, in the
# AddressSanitizer + UBSan build, and prints the resident memory each minute. Fails on any
# sanitizer report, on a failed journey, or when the memory grows by 1 MB or more after the
# warm-up (the resident size between journeys, or the peak at the minute marks).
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
# Memory after the warm-up (the first two journeys, while the allocators fill their caches):
# the resident size between journeys (no World alive then) and the peak at each minute.
read -r -a rss < <(awk '/^soak: journey [0-9]+: .*resident after it/ {
    n++; if (n >= 2) printf "%s ", $(NF-1) } END { print "" }' "$log")
read -r -a peak < <(awk '/^soak: journey [0-9]+: / { n++ }
    /^soak: minute [0-9]+: .*peak/ { if (n >= 2) printf "%s ", $(NF-1) } END { print "" }' "$log")
check() {  # name, first, last
  local drift
  drift=$(awk -v a="$2" -v b="$3" 'BEGIN { printf "%.1f", b - a }')
  echo "soak: $1 $2 MB after the warm-up, $3 MB at the end: drift $drift MB"
  if awk -v d="$drift" 'BEGIN { exit !(d >= 1.0) }'; then
    echo "soak: FAILED: the $1 memory keeps growing"
    exit 1
  fi
}
if [ "${#rss[@]}" -ge 2 ]; then check "resident" "${rss[0]}" "${rss[${#rss[@]}-1]}"; fi
if [ "${#peak[@]}" -ge 2 ]; then check "peak" "${peak[0]}" "${peak[${#peak[@]}-1]}"; fi
if [ "${#rss[@]}" -lt 2 ] && [ "${#peak[@]}" -lt 2 ]; then
  echo "soak: too short to measure a drift after the warm-up (two journeys)"
fi
echo "soak: OK"
