#!/usr/bin/env bash
# Runs clang-tidy with the repository's .clang-tidy over every source of engine/, game/, app/ and
# tests/, with the debug build's compile commands, one process per core (scripts/lint.py). Fails
# on any diagnostic: fix it, or suppress it at its line with `// NOLINT(check-name): reason`.
# Results are kept in build/debug/lint/ and reused for files whose inputs have not changed.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/debug

if [ ! -f "$build/compile_commands.json" ]; then
  cmake --preset debug -DRODOVIA_WERROR=ON >/dev/null
fi
tidy=$(command -v clang-tidy-14 || command -v clang-tidy || true)
if [ -z "$tidy" ]; then
  echo "lint: clang-tidy not found (scripts/setup.sh installs it)" >&2
  exit 1
fi
# The machine may be shared: at most 8 processes.
jobs=$(nproc)
if [ "$jobs" -gt 8 ]; then jobs=8; fi
exec python3 scripts/lint.py --build "$build" --tidy "$tidy" --jobs "$jobs"
