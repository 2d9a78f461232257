#!/usr/bin/env bash
# Sets everything up, builds the game (release) and opens it in a window on the loading screen.
# Without a display (neither DISPLAY nor WAYLAND_DISPLAY set) it says so and plays a short
# drive headless instead. Extra arguments go to the game (see build/release/app/rodovia --help).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target rodovia
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "play.sh: no display (DISPLAY and WAYLAND_DISPLAY are unset), so no window: playing headless."
  RODOVIA_WINDOW=off exec build/release/app/rodovia "$@"
fi
exec build/release/app/rodovia "$@"
