#!/usr/bin/env bash
# Runs clang-tidy with the repository's .clang-tidy over the sources of engine/, game/, app/ and
# tests/, with the debug build's compile commands (a configure is enough: no build), one process
# per core (scripts/lint.py). Fails on any diagnostic: fix it, or suppress it at its line with
# `// NOLINT(check-name): reason`.
#   scripts/lint.sh          the files changed since the last whole clean lint (.ci/lint-passed),
#                            and every file that includes a changed header
#   scripts/lint.sh --all    every file; when clean, .ci/lint-passed names this commit
# Results are kept in build/debug/lint/ and reused for files whose inputs have not changed.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/debug
all=()
case "${1:-}" in
  "") ;;
  --all) all=(--all) ;;
  *) echo "lint.sh: unknown option $1 (--all lints every file)" >&2; exit 2 ;;
esac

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
exec python3 scripts/lint.py --build "$build" --tidy "$tidy" --jobs "$jobs" \
    --marker .ci/lint-passed "${all[@]}"
