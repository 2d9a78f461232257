#!/usr/bin/env bash
# Runs one fuzz target (see docs/fuzzing.md):
#   scripts/fuzz.sh TARGET MINUTES          build, make the corpora, fuzz for MINUTES
#   scripts/fuzz.sh --seconds N TARGET      the same for N seconds (CI)
#   scripts/fuzz.sh --no-build ...          skip the build and the corpora (already made)
#   scripts/fuzz.sh --list                  the targets
# A finding (crash, abort, sanitizer report, timeout, memory limit) is saved to
# build/fuzz/findings/TARGET/ and the exit status is non-zero. The log is in build/fuzz/logs/.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=$root/build/fuzz
# The one list of targets is fuzz/targets.cmake.
mapfile -t targets < <(sed -n '/RODOVIA_FUZZ_TARGETS/,/)/p' fuzz/targets.cmake | tr -s ' ()' '\n' |
    grep '^fuzz_')

usage() {
    sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
}

do_build=1
seconds=
while [ $# -gt 0 ]; do
    case $1 in
    --no-build) do_build=0 ;;
    --seconds) seconds=${2:?--seconds needs a number}; shift ;;
    --list) printf '%s\n' "${targets[@]}"; exit 0 ;;
    -h | --help) usage ;;
    -*) echo "fuzz.sh: unknown option $1" >&2; usage ;;
    *) break ;;
    esac
    shift
done
target=${1:-}
[ -n "$target" ] || usage
if [ -z "$seconds" ]; then
    minutes=${2:?fuzz.sh: how many minutes?}
    seconds=$(awk -v m="$minutes" 'BEGIN { printf "%d", m * 60 }')
fi
case " ${targets[*]} " in
*" $target "*) ;;
*) echo "fuzz.sh: unknown target $target (one of: ${targets[*]})" >&2; exit 2 ;;
esac

if [ "$do_build" = 1 ]; then
    cmake --preset fuzz >/dev/null
    cmake --build --preset fuzz -j "$(nproc)"
    fuzz/make_corpora.sh "$build"
fi

# Largest input each target makes up: room to grow past the seeds, small enough to stay fast.
case $target in
fuzz_scene_load | fuzz_scene_play | fuzz_gltf) max_len=65536 ;;
fuzz_prefs | fuzz_prefs_wal | fuzz_image_decode) max_len=32768 ;;
*) max_len=4096 ;;
esac

findings=$build/findings/$target
mkdir -p "$findings" "$build/logs" "$build/tmp"
# The target's scratch files (saves, dumps) go to a folder of this run, in memory when it can
# (SQLite syncs cost nothing there), removed at the end whatever happens.
scratch=$(mktemp -d "/dev/shm/rodovia-$target.XXXXXX" 2>/dev/null) ||
    scratch=$(mktemp -d "$build/tmp/$target.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
log=$build/logs/$target.log
echo "fuzz.sh: $target for $seconds s (log: ${log#"$root"/})"
status=0
TMPDIR=$scratch ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} \
    UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
    "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 \
    -max_len="$max_len" -dict="$build/dicts/$target.dict" -artifact_prefix="$findings/" \
    -print_final_stats=1 "$build/corpora/$target" >"$log" 2>&1 || status=$?

runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
if [ "$status" -ne 0 ]; then
    echo "fuzz.sh: $target FOUND A PROBLEM after ${runs:-?} runs (exit $status):" >&2
    grep -E "^(==[0-9]+==ERROR|SUMMARY|.*runtime error|terminate called|  what\(\))" "$log" |
        head -5 >&2 || true
    grep -E "^(artifact_prefix|Test unit written to)" "$log" | tail -2 >&2 || true
    echo "fuzz.sh: reproduce with: $build/fuzz/$target FILE (full log: $log)" >&2
    exit 1
fi
echo "fuzz.sh: $target ok: ${runs:-?} runs in $seconds s, no finding"
