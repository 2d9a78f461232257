#!/usr/bin/env bash
# Runs clang-tidy with the repository's .clang-tidy over every source of engine/, game/, app/ and
# tests/, using the debug build's compile_commands.json, one process per core. Fails on any
# diagnostic: fix it, or suppress it at its line with `// NOLINT(check-name): reason`.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=build/debug
jobs=$(nproc)

if [ ! -f "$build/compile_commands.json" ]; then
  cmake --preset debug -DRODOVIA_WERROR=ON >/dev/null
fi

tidy=$(command -v clang-tidy-14 || command -v clang-tidy || true)
if [ -z "$tidy" ]; then
  echo "lint: clang-tidy not found (scripts/setup.sh installs it)" >&2
  exit 1
fi

files_regex="^$root/(engine|game|app|tests)/"
log="$build/lint.log"
start=$(date +%s)
status=0
runner=$(command -v run-clang-tidy-14 || command -v run-clang-tidy || true)
if [ -n "$runner" ]; then
  "$runner" -clang-tidy-binary "$tidy" -p "$build" -j "$jobs" -quiet "$files_regex" \
    >"$log" 2>&1 || status=$?
else
  python3 -c 'import json, sys; print("\n".join(e["file"] for e in json.load(open(sys.argv[1]))))' \
    "$build/compile_commands.json" | grep -E "$files_regex" |
    xargs -P "$jobs" -n 4 "$tidy" -p "$build" --quiet >"$log" 2>&1 || status=$?
fi

# A header's diagnostic repeats in every file that includes it: show each once.
diagnostics=$(sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -E '^/.*: (warning|error): ' | sort -u || true)
elapsed=$(($(date +%s) - start))
if [ -n "$diagnostics" ]; then
  echo "$diagnostics"
  echo "lint: $(echo "$diagnostics" | wc -l) diagnostic(s) in ${elapsed}s; full output in $log" >&2
  exit 1
fi
if [ "$status" -ne 0 ]; then
  cat "$log" >&2
  echo "lint: clang-tidy failed (exit $status)" >&2
  exit 1
fi
echo "lint: clean in ${elapsed}s"
