#!/usr/bin/env bash
# Seed corpora and dictionaries for the fuzz targets, made from the shipped files:
#   fuzz/make_corpora.sh [BUILD_DIR]        (default: build/fuzz; the targets must be built)
# Writes BUILD_DIR/corpora/TARGET/ (seeds are added; what the fuzzer found before stays) and
# BUILD_DIR/dicts/TARGET.dict. Hand-made seeds and reproducers live in fuzz/seeds/TARGET/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build/fuzz}")
corpora=$build/corpora
dicts=$build/dicts
bin=$build/fuzz
mkdir -p "$corpora" "$dicts"

# seed TARGET FILE...: copies the files in under names that say where they came from.
seed() {
    local target=$1
    shift
    mkdir -p "$corpora/$target"
    for f in "$@"; do
        local name=${f#"$root"/}
        cp -f "$f" "$corpora/$target/seed-${name//\//_}"
    done
}

# Scenes: the shipped ones and the scene files the tests use.
mapfile -t test_scenes < <(python3 - "$root" <<'PY'
import json, pathlib, sys
for p in sorted(pathlib.Path(sys.argv[1], "tests").rglob("*.json")):
    try:
        doc = json.loads(p.read_text())
    except ValueError:
        continue
    if isinstance(doc, dict) and "objects" in doc:
        print(p)
PY
)
for target in fuzz_scene_load fuzz_scene_play; do
    seed "$target" "$root"/assets/scenes/*.json "${test_scenes[@]}"
done
seed fuzz_script "$root"/docs/examples/*.json
seed fuzz_physics_config "$root"/assets/config/physics.json "$root"/tests/engine/physics/data/*.json
seed fuzz_input_config "$root"/assets/config/input.json
seed fuzz_ads_config "$root"/assets/config/ads.json "$root"/tests/engine/ads/data/*.json
seed fuzz_component_defaults "$root"/assets/config/component_defaults.json
seed fuzz_controls_config "$root"/assets/config/controls.json
seed fuzz_gltf "$root"/assets/models/*.glb

# Saved games written by the game itself.
mkdir -p "$corpora/fuzz_prefs" "$corpora/fuzz_prefs_wal"
TMPDIR=${TMPDIR:-/tmp} "$bin/fuzz_make_save_seeds" "$corpora/fuzz_prefs" "$corpora/fuzz_prefs_wal"

# Images of every format the decoder knows.
"$bin/fuzz_make_image_seeds" "$corpora/fuzz_image_decode"

# Hand-made seeds and the reproducers of past findings.
for dir in "$root"/fuzz/seeds/*/; do
    [ -d "$dir" ] || continue
    mapfile -t files < <(find "$dir" -type f)
    [ ${#files[@]} -eq 0 ] || seed "$(basename "$dir")" "${files[@]}"
done

# Dictionaries: the readers' own keys, JSON's tokens, and the names the registry knows.
"$bin/fuzz_list_keys" >"$dicts/registry.dict"
python3 - "$root" >"$dicts/scene_ids.dict" <<'PY'
import json, pathlib, sys
ids = set()
for p in pathlib.Path(sys.argv[1], "assets", "scenes").glob("*.json"):
    for o in json.loads(p.read_text()).get("objects", []):
        if "id" in o:
            ids.add(o["id"])
for i in sorted(ids):
    print('"' + json.dumps(json.dumps(i, ensure_ascii=True))[1:-1] + '"')
PY
d=$root/fuzz/dicts
cat "$d/json.dict" "$d/scene.dict" "$dicts/registry.dict" >"$dicts/fuzz_scene_load.dict"
cp "$dicts/fuzz_scene_load.dict" "$dicts/fuzz_scene_play.dict"
cat "$d/json.dict" "$d/script.dict" "$dicts/registry.dict" "$dicts/scene_ids.dict" \
    >"$dicts/fuzz_script.dict"
for config in physics_config input_config ads_config controls_config; do
    cat "$d/json.dict" "$d/$config.dict" >"$dicts/fuzz_$config.dict"
done
cat "$d/json.dict" "$d/component_defaults.dict" "$dicts/registry.dict" \
    >"$dicts/fuzz_component_defaults.dict"
cp "$d/prefs.dict" "$dicts/fuzz_prefs.dict"
cp "$d/prefs.dict" "$dicts/fuzz_prefs_wal.dict"
cp "$d/image.dict" "$dicts/fuzz_image_decode.dict"
cat "$d/json.dict" "$d/gltf.dict" >"$dicts/fuzz_gltf.dict"
