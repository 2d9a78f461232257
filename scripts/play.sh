#!/usr/bin/env bash
# Sets everything up, builds the game (release) and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target rodovia
exec build/release/app/rodovia "$@"
