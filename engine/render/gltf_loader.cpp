#include "engine/render/gltf_loader.h"

#include <tiny_gltf.h>

#include <array>
#include <cstring>
#include <functional>

namespace rodovia {

namespace {

using Mat4 = std::array<float, 16>;  // column-major, as glTF writes it

Mat4 identity() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

Mat4 multiply(const Mat4& a, const Mat4& b) {
    Mat4 r{};
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += a[k * 4 + row] * b[c * 4 + k];
            r[c * 4 + row] = s;
        }
    }
    return r;
}

Mat4 nodeMatrix(const tinygltf::Node& n) {
    Mat4 m = identity();
    if (n.matrix.size() == 16) {
        for (int i = 0; i < 16; ++i) m[i] = static_cast<float>(n.matrix[i]);
        return m;
    }
    Mat4 t = identity(), r = identity(), s = identity();
    if (n.translation.size() == 3) {
        for (int i = 0; i < 3; ++i) t[12 + i] = static_cast<float>(n.translation[i]);
    }
    if (n.rotation.size() == 4) {
        auto x = static_cast<float>(n.rotation[0]), y = static_cast<float>(n.rotation[1]);
        auto z = static_cast<float>(n.rotation[2]), w = static_cast<float>(n.rotation[3]);
        r = {1 - 2 * (y * y + z * z),
             2 * (x * y + z * w),
             2 * (x * z - y * w),
             0,
             2 * (x * y - z * w),
             1 - 2 * (x * x + z * z),
             2 * (y * z + x * w),
             0,
             2 * (x * z + y * w),
             2 * (y * z - x * w),
             1 - 2 * (x * x + y * y),
             0,
             0,
             0,
             0,
             1};
    }
    if (n.scale.size() == 3) {
        for (int i = 0; i < 3; ++i)
            s[static_cast<size_t>(i) * 5] = static_cast<float>(n.scale[static_cast<size_t>(i)]);
    }
    return multiply(t, multiply(r, s));
}

Vector3 apply(const Mat4& m, Vector3 p, float w) {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12] * w,
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13] * w,
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14] * w};
}

// Reads float vectors of `width` components from an accessor; empty with a reason on error.
bool readFloats(const tinygltf::Model& model, int index, int width, std::vector<float>& out,
                std::string& why) {
    if (index < 0 || static_cast<size_t>(index) >= model.accessors.size()) {
        why = "accessor " + std::to_string(index) + " does not exist";
        return false;
    }
    const auto& acc = model.accessors[static_cast<size_t>(index)];
    if (acc.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT ||
        tinygltf::GetNumComponentsInType(static_cast<uint32_t>(acc.type)) != width) {
        why = "accessor " + std::to_string(index) + " is not " + std::to_string(width) +
              " floats per element";
        return false;
    }
    if (acc.bufferView < 0 || static_cast<size_t>(acc.bufferView) >= model.bufferViews.size()) {
        why = "accessor " + std::to_string(index) + " has no buffer view";
        return false;
    }
    const auto& view = model.bufferViews[static_cast<size_t>(acc.bufferView)];
    const auto& buffer = model.buffers[static_cast<size_t>(view.buffer)];
    const size_t stride = view.byteStride ? view.byteStride : sizeof(float) * width;
    const size_t start = view.byteOffset + acc.byteOffset;
    const size_t need =
        acc.count == 0 ? 0 : start + stride * (acc.count - 1) + sizeof(float) * width;
    if (need > buffer.data.size()) {
        why = "accessor " + std::to_string(index) + " reads past the end of its buffer";
        return false;
    }
    out.resize(acc.count * static_cast<size_t>(width));
    for (size_t i = 0; i < acc.count; ++i) {
        std::memcpy(&out[i * static_cast<size_t>(width)], &buffer.data[start + i * stride],
                    sizeof(float) * static_cast<size_t>(width));
    }
    return true;
}

bool readIndices(const tinygltf::Model& model, int index, std::vector<std::uint32_t>& out,
                 std::string& why) {
    const auto& acc = model.accessors[static_cast<size_t>(index)];
    if (acc.bufferView < 0 || static_cast<size_t>(acc.bufferView) >= model.bufferViews.size()) {
        why = "index accessor has no buffer view";
        return false;
    }
    const auto& view = model.bufferViews[static_cast<size_t>(acc.bufferView)];
    const auto& buffer = model.buffers[static_cast<size_t>(view.buffer)];
    size_t size = 0;
    switch (acc.componentType) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            size = 1;
            break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
            size = 2;
            break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
            size = 4;
            break;
        default:
            why = "indices are not unsigned integers";
            return false;
    }
    const size_t stride = view.byteStride ? view.byteStride : size;
    const size_t start = view.byteOffset + acc.byteOffset;
    if (acc.count && start + stride * (acc.count - 1) + size > buffer.data.size()) {
        why = "indices read past the end of their buffer";
        return false;
    }
    out.resize(acc.count);
    for (size_t i = 0; i < acc.count; ++i) {
        const unsigned char* p = &buffer.data[start + i * stride];
        if (size == 1) out[i] = p[0];
        if (size == 2) out[i] = static_cast<std::uint32_t>(p[0] | (p[1] << 8));
        if (size == 4) std::memcpy(&out[i], p, 4);
    }
    return true;
}

}  // namespace

Result<MeshData> loadGlb(const std::string& path) {
    tinygltf::TinyGLTF loader;
    tinygltf::Model model;
    std::string err, warn;
    if (!loader.LoadBinaryFromFile(&model, &err, &warn, path)) {
        return Result<MeshData>::failure(path + ": " + (err.empty() ? "cannot be read" : err));
    }
    MeshData mesh;
    std::string why;
    std::function<bool(int, const Mat4&)> visit = [&](int nodeIndex, const Mat4& parent) {
        if (nodeIndex < 0 || static_cast<size_t>(nodeIndex) >= model.nodes.size()) {
            why = "node " + std::to_string(nodeIndex) + " does not exist";
            return false;
        }
        const auto& node = model.nodes[static_cast<size_t>(nodeIndex)];
        Mat4 m = multiply(parent, nodeMatrix(node));
        if (node.mesh >= 0) {
            if (static_cast<size_t>(node.mesh) >= model.meshes.size()) {
                why = "node " + std::to_string(nodeIndex) + " names a missing mesh";
                return false;
            }
            for (const auto& prim : model.meshes[static_cast<size_t>(node.mesh)].primitives) {
                if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) continue;
                auto pos = prim.attributes.find("POSITION");
                if (pos == prim.attributes.end()) {
                    why = "a primitive has no POSITION";
                    return false;
                }
                std::vector<float> p, n, uv;
                if (!readFloats(model, pos->second, 3, p, why)) return false;
                auto nrm = prim.attributes.find("NORMAL");
                if (nrm != prim.attributes.end() && !readFloats(model, nrm->second, 3, n, why))
                    return false;
                auto tex = prim.attributes.find("TEXCOORD_0");
                if (tex != prim.attributes.end() && !readFloats(model, tex->second, 2, uv, why))
                    return false;
                std::array<float, 4> colour{1, 1, 1, 1};
                if (prim.material >= 0 &&
                    static_cast<size_t>(prim.material) < model.materials.size()) {
                    const auto& f = model.materials[static_cast<size_t>(prim.material)]
                                        .pbrMetallicRoughness.baseColorFactor;
                    for (size_t i = 0; i < 4 && i < f.size(); ++i)
                        colour[i] = static_cast<float>(f[i]);
                }
                const size_t count = p.size() / 3;
                std::vector<std::uint32_t> idx;
                if (prim.indices >= 0) {
                    if (static_cast<size_t>(prim.indices) >= model.accessors.size()) {
                        why = "a primitive names missing indices";
                        return false;
                    }
                    if (!readIndices(model, prim.indices, idx, why)) return false;
                } else {
                    for (size_t i = 0; i < count; ++i) idx.push_back(static_cast<std::uint32_t>(i));
                }
                const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
                for (size_t i = 0; i < count; ++i) {
                    MeshVertex v;
                    Vector3 wp = apply(m, {p[i * 3], p[i * 3 + 1], p[i * 3 + 2]}, 1);
                    v.position = {-wp.x, wp.y, wp.z};  // right-handed to left-handed
                    if (!n.empty()) {
                        Vector3 wn = apply(m, {n[i * 3], n[i * 3 + 1], n[i * 3 + 2]}, 0);
                        v.normal = Vector3{-wn.x, wn.y, wn.z}.normalized();
                    }
                    if (!uv.empty()) v.u = uv[i * 2], v.v = uv[i * 2 + 1];
                    v.r = colour[0], v.g = colour[1], v.b = colour[2], v.a = colour[3];
                    mesh.vertices.push_back(v);
                }
                for (size_t t = 0; t + 2 < idx.size(); t += 3) {
                    for (size_t k = 0; k < 3; ++k) {
                        if (idx[t + k] >= count) {
                            why = "an index points past the vertices";
                            return false;
                        }
                    }
                    auto& vs = mesh.vertices;
                    std::uint32_t a = base + idx[t], b = base + idx[t + 1], c = base + idx[t + 2];
                    // Mirroring turned the triangle over: its face is on the other side now.
                    Vector3 face =
                        cross(vs[c].position - vs[a].position, vs[b].position - vs[a].position);
                    if (n.empty()) {
                        for (auto i : {a, b, c}) vs[i].normal = face.normalized();
                    } else {
                        // Where a file's winding and its normals disagree, the normals win:
                        // they are what the artist saw lit.
                        face = vs[a].normal + vs[b].normal + vs[c].normal;
                    }
                    mesh.addIndices(a, b, c, face);
                }
            }
        }
        for (int child : node.children) {
            if (!visit(child, m)) return false;
        }
        return true;
    };
    std::vector<int> roots;
    if (!model.scenes.empty()) {
        size_t s = model.defaultScene >= 0 ? static_cast<size_t>(model.defaultScene) : 0;
        if (s >= model.scenes.size()) s = 0;
        roots = model.scenes[s].nodes;
    } else {
        for (size_t i = 0; i < model.nodes.size(); ++i) roots.push_back(static_cast<int>(i));
    }
    for (int r : roots) {
        if (!visit(r, identity())) return Result<MeshData>::failure(path + ": " + why);
    }
    if (mesh.indices.empty()) return Result<MeshData>::failure(path + ": no triangles");
    mesh.computeBounds();
    return mesh;
}

}  // namespace rodovia
