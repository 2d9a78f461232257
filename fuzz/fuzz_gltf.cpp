// Any bytes as a model a scene names (assets/models/NAME.glb), loaded through the World's mesh
// library as the renderer and headless runs load it: a failure must be a message, a success a
// mesh whose every index lies inside its vertices.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "engine/render/mesh_library.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rodovia::fuzz::setUp("fuzz_gltf");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    const fs::path assets = rodovia::fuzz::scratch() / "assets";
    fs::create_directories(assets / "models");
    // A buffer file beside the model, as a model's URI may name one.
    rodovia::fuzz::writeScratchFile("assets/models/buffer.bin", data, size);
    rodovia::fuzz::writeScratchFile("assets/models/fuzz.glb", data, size);
    rodovia::MeshLibrary library(assets.string());
    const rodovia::MeshResult& r = library.load("fuzz");
    if (r.ok()) {
        const auto& mesh = *r.mesh;
        if (mesh.indices.empty() || mesh.indices.size() % 3 != 0) __builtin_trap();
        for (std::uint32_t i : mesh.indices) {
            if (i >= mesh.vertices.size()) __builtin_trap();
        }
        if (!std::isfinite(mesh.boundsRadius)) __builtin_trap();
    } else if (r.error.empty()) {
        __builtin_trap();  // every failure says why
    }
    return 0;
}
