#!/usr/bin/env bash
# CI's fuzz stage: builds the fuzz targets, makes their corpora, and runs every target,
# FUZZ_JOBS (default nproc) at a time, sharing FUZZ_BUDGET seconds of wall-clock time (default
# 120), so the stage takes as long however many targets there are (each gets at least 5 s);
# FUZZ_SECONDS gives each target that many seconds instead. Fails when any target finds a
# problem; its reproducer stays in build/fuzz/findings/TARGET/ (see docs/fuzzing.md).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=${FUZZ_JOBS:-$(nproc)}
count=$(scripts/fuzz.sh --list | wc -l)
rounds=$(((count + jobs - 1) / jobs))
seconds=${FUZZ_SECONDS:-$(( ${FUZZ_BUDGET:-120} / rounds ))}
if [ "$seconds" -lt 5 ]; then seconds=5; fi
echo "fuzz-ci: $count targets, $jobs at a time, $seconds s each"
cmake --preset fuzz -DRODOVIA_WERROR=ON >/dev/null
cmake --build --preset fuzz -j "$(nproc)"
fuzz/make_corpora.sh build/fuzz
rm -rf build/fuzz/findings  # what is there afterwards is this run's
start=$(date +%s)
failed=0
scripts/fuzz.sh --list |
    xargs -P "$jobs" -I{} scripts/fuzz.sh --no-build --seconds "$seconds" {} || failed=1
echo "fuzz-ci: every target ran in $(($(date +%s) - start)) s"
if [ "$failed" -ne 0 ]; then
    echo "fuzz-ci: findings:" >&2
    find build/fuzz/findings -type f | sort >&2
    exit 1
fi
