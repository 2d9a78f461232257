#!/usr/bin/env bash
# CI's fuzz stage: builds the fuzz targets, makes their corpora, and runs every target for
# FUZZ_SECONDS (default 60), FUZZ_JOBS (default nproc) at a time. Fails when any target finds
# a problem; its reproducer stays in build/fuzz/findings/TARGET/ (see docs/fuzzing.md).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
seconds=${FUZZ_SECONDS:-60}
jobs=${FUZZ_JOBS:-$(nproc)}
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
