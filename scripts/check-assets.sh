#!/usr/bin/env bash
# Runs every generator of committed assets (the list below is the one place that names them) and
# fails when what they write differs from what is committed under assets/: a generator changed
# without its output, an output edited by hand, or a generator that is not deterministic. The
# radio song is left out: it is rendered by an outside synthesiser (tools/make_drive_sounds.py).
set -euo pipefail
cd "$(dirname "$0")/.."

generators=(
  "tools/make_models.py"
  "tools/make_standin_models.py"
  "tools/make_sounds.py"
  "tools/make_drive_sounds.py --without-song"
  "tools/make_garage_scene.py"
  "tools/make_workshop_scene.py"
  "tools/make_road_scene.py"
  "tools/make_driving_scene.py"
  "tools/make_navigation_scene.py"
  "tools/make_world_scene.py"
)

if [ -n "$(git status --porcelain -- assets/)" ]; then
  echo "check-assets: assets/ has uncommitted changes; commit or stash them first:" >&2
  git status --short -- assets/ >&2
  exit 1
fi
for g in "${generators[@]}"; do
  read -r -a command <<<"$g"
  if ! python3 "${command[@]}" >/dev/null; then
    echo "check-assets: FAILED: $g stopped with an error" >&2
    exit 1
  fi
done
untracked=$(git ls-files --others --exclude-standard -- assets/)
if ! git diff --exit-code --stat -- assets/ || [ -n "$untracked" ]; then
  [ -z "$untracked" ] || printf 'new, not committed: %s\n' $untracked
  echo "check-assets: FAILED: the generators' output differs from the committed assets (above);" \
    "run them and commit what they write, or make them deterministic" >&2
  exit 1
fi
echo "check-assets: the ${#generators[@]} generators reproduce the committed assets"
