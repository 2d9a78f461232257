# The fuzz targets, one fuzz/TARGET.cpp each (scripts/fuzz.sh reads this list).
set(RODOVIA_FUZZ_TARGETS
    fuzz_scene_load fuzz_scene_play fuzz_script fuzz_physics_config fuzz_input_config
    fuzz_ads_config fuzz_component_defaults fuzz_prefs fuzz_prefs_wal fuzz_image_decode fuzz_gltf
    fuzz_controls_config)
