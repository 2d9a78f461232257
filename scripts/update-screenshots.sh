#!/usr/bin/env bash
# After a deliberate change to what is drawn: redraws the screenshot scenes and stores their
# pixel hashes as the new references (tests/app/data/screenshot_hashes.json). Look at the PNGs
# under build/debug/screenshots before committing the new hashes.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset debug >/dev/null
cmake --build --preset debug --target screenshot_tests
RODOVIA_UPDATE_SCREENSHOTS=1 RODOVIA_AUDIO=headless build/debug/tests/app/screenshot_tests
echo "updated tests/app/data/screenshot_hashes.json; PNGs in build/debug/screenshots"
