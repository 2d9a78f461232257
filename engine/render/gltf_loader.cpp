/*
 * Turns a binary glTF model into one flat mesh. The bytes are first checked for framing and
 * nesting, then parsed by tinygltf through callbacks that read outside buffers with the caller's
 * reader and leave images undecoded. Builder then walks the node tree, multiplies the transforms
 * on the way down and bakes them into the vertices it appends, mirrored in x. Offsets and counts
 * from the file are checked before memory is read through them. Helpers that can refuse return
 * false and put the reason in a string, which loadGlb turns into a failure headed by the model's
 * name.
 */
#include "engine/render/gltf_loader.h"

#include <tiny_gltf.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/core/text_file.h"

namespace rodovia {

namespace {

using Mat4 = std::array<float, 16>;  // column-major, as glTF writes it

Mat4 identity() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

// Element (row, c) lies at c * 4 + row. The product applies b first and then a, so a parent's
// matrix goes on the left of its child's.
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

// A full matrix of 16 numbers wins over separate parts. Otherwise the result is translation *
// rotation * scale, so a point is scaled first and moved last; a part the node leaves out stays
// the identity.
Mat4 nodeMatrix(const tinygltf::Node& n) {
    Mat4 m = identity();
    if (n.matrix.size() == 16) {
        for (int i = 0; i < 16; ++i) m[i] = static_cast<float>(n.matrix[i]);
        return m;
    }
    Mat4 t = identity(), r = identity(), s = identity();
    if (n.translation.size() == 3) {
        // The fourth column, elements 12 to 14, holds the translation.
        for (int i = 0; i < 3; ++i) t[12 + i] = static_cast<float>(n.translation[i]);
    }
    if (n.rotation.size() == 4) {
        auto x = static_cast<float>(n.rotation[0]), y = static_cast<float>(n.rotation[1]);
        auto z = static_cast<float>(n.rotation[2]), w = static_cast<float>(n.rotation[3]);
        // Columns of the rotation for a unit quaternion (x, y, z, w). A quarter turn about y has y
        // = w = 0.7071, so the first column comes out as (0, 0, -1): the x axis turns to -z.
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
        // The diagonal of a 4x4 matrix lies at elements 0, 5 and 10.
        for (int i = 0; i < 3; ++i)
            s[static_cast<size_t>(i) * 5] = static_cast<float>(n.scale[static_cast<size_t>(i)]);
    }
    return multiply(t, multiply(r, s));
}

// With w = 1 the point is moved by the translation; with w = 0 a direction is only turned and
// scaled. The bottom row is not used, so there is no perspective divide.
Vector3 apply(const Mat4& m, Vector3 p, float w) {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12] * w,
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13] * w,
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14] * w};
}

// a + b and a * b, or false where they would not fit.
bool add(std::size_t a, std::size_t b, std::size_t& out) {
    return !__builtin_add_overflow(a, b, &out);
}
bool mul(std::size_t a, std::size_t b, std::size_t& out) {
    return !__builtin_mul_overflow(a, b, &out);
}

std::string accessorName(int index) { return "accessor " + std::to_string(index); }

// Where an accessor's elements of `elementSize` bytes lie, all checked to be inside its view
// and the view inside its buffer.
struct Elements {
    // Stays null when the accessor has no elements, so it may be followed only while count is
    // above 0.
    const unsigned char* first = nullptr;
    std::size_t stride = 0;
    std::size_t count = 0;
};

// Follows accessor, buffer view and buffer in turn, checking each index before it is used. On
// success out describes memory owned by the model, so it is valid only as long as the model's
// buffers are. The caller must have matched elementSize to the accessor's component type.
bool locate(const tinygltf::Model& model, int index, std::size_t elementSize, Elements& out,
            std::string& why) {
    if (index < 0 || static_cast<std::size_t>(index) >= model.accessors.size()) {
        why = accessorName(index) + " does not exist";
        return false;
    }
    const auto& acc = model.accessors[static_cast<std::size_t>(index)];
    if (acc.sparse.isSparse) {
        why = accessorName(index) + " is sparse, which is not read";
        return false;
    }
    if (acc.bufferView < 0 ||
        static_cast<std::size_t>(acc.bufferView) >= model.bufferViews.size()) {
        why = accessorName(index) + " has no buffer view";
        return false;
    }
    const auto& view = model.bufferViews[static_cast<std::size_t>(acc.bufferView)];
    if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= model.buffers.size()) {
        why = "buffer view " + std::to_string(acc.bufferView) + " names buffer " +
              std::to_string(view.buffer) + ", which does not exist";
        return false;
    }
    const auto& data = model.buffers[static_cast<std::size_t>(view.buffer)].data;
    std::size_t viewEnd = 0;
    // The sum is checked for overflow first: a huge offset could otherwise wrap to a small end and
    // pass the comparison.
    if (!add(view.byteOffset, view.byteLength, viewEnd) || viewEnd > data.size()) {
        why = "buffer view " + std::to_string(acc.bufferView) + " reaches past its buffer";
        return false;
    }
    // A stride of 0 means the elements are packed one after another.
    const std::size_t stride = view.byteStride ? view.byteStride : elementSize;
    if (stride < elementSize) {
        why = "buffer view " + std::to_string(acc.bufferView) + " has a stride of " +
              std::to_string(stride) + " bytes, less than one element";
        return false;
    }
    out = {nullptr, stride, acc.count};
    // An empty accessor is accepted here, before count - 1 below could wrap around.
    if (acc.count == 0) return true;
    std::size_t span = 0, need = 0;
    // The last element needs only its own bytes, not a whole stride. Three elements of 12 bytes at
    // a stride of 16 need 2 * 16 + 12 = 44 bytes, so a view of 44 is enough.
    if (!mul(stride, acc.count - 1, span) || !add(span, elementSize, span) ||
        !add(acc.byteOffset, span, need) || need > view.byteLength) {
        why = accessorName(index) + " (" + std::to_string(acc.count) +
              " elements) reads past the end of its buffer view";
        return false;
    }
    out.first = data.data() + view.byteOffset + acc.byteOffset;
    return true;
}

// Reads float vectors of `width` components from an accessor.
bool readFloats(const tinygltf::Model& model, int index, int width, std::vector<float>& out,
                std::string& why) {
    // An index out of range passes by this check, and locate then refuses it with its own message.
    if (index >= 0 && static_cast<std::size_t>(index) < model.accessors.size()) {
        const auto& acc = model.accessors[static_cast<std::size_t>(index)];
        if (acc.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT ||
            tinygltf::GetNumComponentsInType(static_cast<uint32_t>(acc.type)) != width) {
            why = accessorName(index) + " is not " + std::to_string(width) + " floats per element";
            return false;
        }
    }
    const auto w = static_cast<std::size_t>(width);
    Elements e;
    if (!locate(model, index, sizeof(float) * w, e, why)) return false;
    out.resize(e.count * w);  // fits: every element lies inside the buffer
    // Copied as bytes because the file's offsets and stride need not leave a float aligned.
    for (std::size_t i = 0; i < e.count; ++i)
        std::memcpy(&out[i * w], e.first + i * e.stride, sizeof(float) * w);
    // NaN and infinity are refused here, before they can spread into positions, normals and
    // bounds.
    for (float f : out) {
        if (!std::isfinite(f)) {
            why = accessorName(index) + " holds a number that is not finite";
            return false;
        }
    }
    return true;
}

// Widens indices of one, two or four bytes to 32 bits. Whether they point at existing vertices is
// left to addPrimitive, which knows the vertex count.
bool readIndices(const tinygltf::Model& model, int index, std::vector<std::uint32_t>& out,
                 std::string& why) {
    // Remains 0 only for an index out of range, which locate refuses before the size matters.
    std::size_t size = 0;
    if (index >= 0 && static_cast<std::size_t>(index) < model.accessors.size()) {
        switch (model.accessors[static_cast<std::size_t>(index)].componentType) {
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
    }
    Elements e;
    if (!locate(model, index, size, e, why)) return false;
    out.resize(e.count);
    for (std::size_t i = 0; i < e.count; ++i) {
        const unsigned char* p = e.first + i * e.stride;
        if (size == 1) out[i] = p[0];
        // The low byte comes first: bytes 0x34, 0x12 give 0x1234.
        if (size == 2) out[i] = static_cast<std::uint32_t>(p[0] | (p[1] << 8));
        if (size == 4) std::memcpy(&out[i], p, 4);
    }
    return true;
}

// Puts the bytes together one by one, so neither alignment nor the machine's byte order matters.
// The casts come before the shifts so that a top byte of 0x80 or more does not run into the sign
// of an int.
std::uint32_t readLittle32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// The JSON chunk of a .glb, checked for its framing and for how deep its arrays and objects
// nest (the parser behind it turns nested values over by recursion).
std::string checkFraming(std::string_view bytes, std::size_t maxNesting) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    // The 20 bytes are the 12 of the file header and the 8 of the first chunk's header. Having
    // them makes the fixed offsets below readable and keeps bytes.size() - 20 from wrapping.
    if (bytes.size() < 20 || std::memcmp(b, "glTF", 4) != 0) return "not a glTF binary file";
    if (readLittle32(b + 4) != 2)
        return "glTF version " + std::to_string(readLittle32(b + 4)) + ", not 2";
    const std::size_t length = readLittle32(b + 12);
    if (readLittle32(b + 16) != 0x4E4F534Au || length > bytes.size() - 20)
        return "its JSON chunk is missing or cut short";
    std::size_t depth = 0;
    // Brackets inside strings are text and do not nest, so the scan has to know when it is in one.
    bool inString = false;
    for (std::size_t i = 20; i < 20 + length; ++i) {
        const char c = bytes[i];
        if (inString) {
            if (c == '\\') {
                // Skips the escaped character, so that an escaped quote does not end the string
                // early.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Exactly maxNesting levels are accepted: with a limit of 2, "[[" passes and the third
            // bracket is refused.
            if (++depth > maxNesting)
                return "its JSON nests deeper than " + std::to_string(maxNesting) + " levels";
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return {};
}

// What tinygltf's file callbacks see: the reader, and the first refusal in our own words.
struct Files {
    // Borrowed from the caller of loadGlb and must be set before tinygltf runs, since
    // readWholeFile calls through it unchecked.
    const GlbFileReader* read = nullptr;
    std::string refused;
};

bool fileExists(const std::string& /*path*/, void* /*files*/) { return true; }  // read decides
std::string expandPath(const std::string& path, void* /*files*/) { return path; }
bool readWholeFile(std::vector<unsigned char>* out, std::string* err, const std::string& path,
                   void* user) {
    // user is the Files object that loadGlb hands to SetFsCallbacks.
    auto& files = *static_cast<Files*>(user);
    AssetRead r = (*files.read)(path);
    if (!r.bytes) {
        // Only the first refusal is kept, so a later one cannot hide it; loadGlb prefers it to the
        // parser's own message.
        if (files.refused.empty()) files.refused = "buffer '" + printable(path) + "': " + r.error;
        if (err) *err = r.error;
        return false;
    }
    out->assign(r.bytes->begin(), r.bytes->end());
    return true;
}
bool writeWholeFile(std::string* err, const std::string& /*path*/,
                    const std::vector<unsigned char>& /*bytes*/, void* /*files*/) {
    if (err) *err = "models are never written";
    return false;
}
// Images stay as bytes: nothing draws them, so nothing decodes them.
bool skipImage(tinygltf::Image* /*image*/, const int /*index*/, std::string* /*err*/,
               std::string* /*warn*/, int /*width*/, int /*height*/, const unsigned char* /*bytes*/,
               int /*size*/, void* /*user*/) {
    return true;
}

// Cuts a parser message that may run over several lines down to one that fits in a failure.
std::string firstLine(std::string text) {
    if (auto end = text.find('\n'); end != std::string::npos) text.resize(end);
    return printable(text);
}

// Gathers the whole model into one mesh. build is meant to run once, and take moves the mesh out
// after it has succeeded; a failed build can leave a partly filled mesh behind. The model and
// limits are held by reference and must outlive the builder.
class Builder {
  public:
    Builder(const tinygltf::Model& model, const GlbLimits& limits)
        : model_(model), limits_(limits) {}

    bool build(std::string& why) {
        std::vector<int> roots;
        if (!model_.scenes.empty()) {
            std::size_t s =
                model_.defaultScene >= 0 ? static_cast<std::size_t>(model_.defaultScene) : 0;
            // A default scene that does not exist falls back to the first one.
            if (s >= model_.scenes.size()) s = 0;
            roots = model_.scenes[s].nodes;
        } else {
            for (std::size_t i = 0; i < model_.nodes.size(); ++i)
                roots.push_back(static_cast<int>(i));
        }
        // Checked before the roots are copied onto the stack, so a long list of them costs nothing
        // more.
        if (roots.size() > limits_.maxNodeVisits) return fail(why, tooManyVisits());
        // Depth first without recursion; a node is left (taken off the path) after its children.
        struct Step {
            int node;
            int depth;
            bool leave;
            Mat4 parent;
        };
        std::vector<Step> stack;
        // Marks only the ancestors of the node at hand, not every node seen. A node shared by two
        // parents is therefore added twice, each time with its own transform, while one that leads
        // back to itself is refused.
        std::vector<char> onPath(model_.nodes.size(), 0);
        std::size_t visits = 0, waiting = 0;
        // Pushed in reverse so that the first root is popped first and the mesh follows the file's
        // order.
        for (auto r = roots.rbegin(); r != roots.rend(); ++r)
            stack.push_back({*r, 0, false, identity()});
        waiting = roots.size();
        while (!stack.empty()) {
            // A copy, because the pushes below may move the stack's storage.
            const Step step = stack.back();
            stack.pop_back();
            if (step.leave) {
                onPath[static_cast<std::size_t>(step.node)] = 0;
                continue;
            }
            // waiting counts the steps on the stack that are still to be visited; leaving steps
            // are not part of it.
            --waiting;
            if (step.node < 0 || static_cast<std::size_t>(step.node) >= model_.nodes.size())
                return fail(why, "node " + std::to_string(step.node) + " does not exist");
            const auto index = static_cast<std::size_t>(step.node);
            if (onPath[index])
                return fail(why, "node " + std::to_string(step.node) + " is its own ancestor");
            // Roots are at depth 0, so maxDepth is the number of levels allowed.
            if (step.depth >= limits_.maxDepth)
                return fail(
                    why, "nodes nest deeper than " + std::to_string(limits_.maxDepth) + " levels");
            ++visits;
            const auto& node = model_.nodes[index];
            const Mat4 m = multiply(step.parent, nodeMatrix(node));
            if (node.mesh >= 0 && !addMesh(step.node, node.mesh, m, why)) return false;
            // Counts visits done, those waiting and the new children before anything is pushed.
            // With a limit of 10, 4 done, 5 waiting and 2 children make 11, and the model is
            // refused. Nodes shared by many parents could otherwise multiply the walk far beyond
            // the number of nodes in the file.
            if (visits + waiting + node.children.size() > limits_.maxNodeVisits)
                return fail(why, tooManyVisits());
            onPath[index] = 1;
            // Lies under the children on the stack, so it is popped only when all of them and
            // their descendants are done, and the mark on this node comes off then.
            stack.push_back({step.node, step.depth, true, {}});
            for (auto c = node.children.rbegin(); c != node.children.rend(); ++c)
                stack.push_back({*c, step.depth + 1, false, m});
            waiting += node.children.size();
        }
        if (mesh_.indices.empty()) return fail(why, "no triangles");
        mesh_.computeBounds();
        // Finite vertices may still lie so far apart that their distances are not.
        const Vector3 c = mesh_.boundsCenter;
        if (!std::isfinite(mesh_.boundsRadius) || !std::isfinite(c.x) || !std::isfinite(c.y) ||
            !std::isfinite(c.z))
            return fail(why, "its vertices lie too far apart to be measured");
        return true;
    }

    MeshData take() { return std::move(mesh_); }

  private:
    static bool fail(std::string& why, std::string reason) {
        why = std::move(reason);
        return false;
    }
    [[nodiscard]] std::string tooManyVisits() const {
        return "its nodes would be visited more than " + std::to_string(limits_.maxNodeVisits) +
               " times";
    }

    // Appends the mesh's triangle primitives under transform m. The caller has ruled out a
    // negative mesh index.
    bool addMesh(int nodeIndex, int meshIndex, const Mat4& m, std::string& why) {
        if (static_cast<std::size_t>(meshIndex) >= model_.meshes.size())
            return fail(why, "node " + std::to_string(nodeIndex) + " names a missing mesh");
        for (const auto& prim : model_.meshes[static_cast<std::size_t>(meshIndex)].primitives) {
            // Points, lines, strips and fans are passed over without failing the model; a mode of
            // -1 counts as triangles.
            if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) continue;
            if (!addPrimitive(prim, m, why)) return false;
        }
        return true;
    }

    // Reads the primitive into local arrays and checks counts, limits and indices before the
    // shared mesh grows. Only a transform that overflows can still fail after vertices have been
    // added.
    bool addPrimitive(const tinygltf::Primitive& prim, const Mat4& m, std::string& why) {
        auto pos = prim.attributes.find("POSITION");
        if (pos == prim.attributes.end()) return fail(why, "a primitive has no POSITION");
        std::vector<float> p, n, uv;
        if (!readFloats(model_, pos->second, 3, p, why)) return false;
        const std::size_t count = p.size() / 3;
        auto nrm = prim.attributes.find("NORMAL");
        if (nrm != prim.attributes.end()) {
            if (!readFloats(model_, nrm->second, 3, n, why)) return false;
            if (n.size() != p.size())
                return fail(why, "a primitive has more or fewer normals than positions");
        }
        auto tex = prim.attributes.find("TEXCOORD_0");
        if (tex != prim.attributes.end()) {
            if (!readFloats(model_, tex->second, 2, uv, why)) return false;
            if (uv.size() / 2 != count)
                return fail(why,
                            "a primitive has more or fewer texture coordinates than positions");
        }
        // Stays white when the primitive has no valid material. Otherwise the material's base
        // colour factor is written into every vertex, and its textures are not looked at.
        std::array<float, 4> colour{1, 1, 1, 1};
        if (prim.material >= 0 &&
            static_cast<std::size_t>(prim.material) < model_.materials.size()) {
            const auto& f = model_.materials[static_cast<std::size_t>(prim.material)]
                                .pbrMetallicRoughness.baseColorFactor;
            for (std::size_t i = 0; i < 4 && i < f.size(); ++i)
                colour[i] = static_cast<float>(f[i]);
        }
        std::vector<std::uint32_t> idx;
        if (prim.indices >= 0) {
            if (!readIndices(model_, prim.indices, idx, why)) return false;
        } else {
            idx.resize(count);
            // Without an index list the vertices are taken in order, three to a triangle.
            for (std::size_t i = 0; i < count; ++i) idx[i] = static_cast<std::uint32_t>(i);
        }
        // Compares against the room left instead of adding, so the sum cannot overflow. The
        // subtraction cannot wrap either, as each earlier primitive passed the same check.
        if (count > limits_.maxVertices - mesh_.vertices.size() ||
            idx.size() > limits_.maxIndices - mesh_.indices.size())
            return fail(why, "more than " + std::to_string(limits_.maxVertices) + " vertices or " +
                                 std::to_string(limits_.maxIndices) + " indices");
        // Checked against this primitive's own vertices, before base is added. An index that is
        // too large could otherwise reach beyond the mesh, or a neighbour's vertices.
        for (std::uint32_t i : idx) {
            if (i >= count) return fail(why, "an index points past the vertices");
        }
        // Indices in the file start at 0 for each primitive. If 24 vertices are already in the
        // mesh, this primitive's index 0 becomes 24.
        const auto base = static_cast<std::uint32_t>(mesh_.vertices.size());
        for (std::size_t i = 0; i < count; ++i) {
            MeshVertex v;
            Vector3 wp = apply(m, {p[i * 3], p[i * 3 + 1], p[i * 3 + 2]}, 1);
            // Finite positions and matrices can still overflow when multiplied, so the result is
            // checked as well.
            if (!std::isfinite(wp.x) || !std::isfinite(wp.y) || !std::isfinite(wp.z))
                return fail(why, "a node's transform moves a vertex out of finite numbers");
            v.position = {-wp.x, wp.y, wp.z};  // right-handed to left-handed
            if (!n.empty()) {
                // w = 0 keeps the node's translation out of the normal.
                Vector3 wn = apply(m, {n[i * 3], n[i * 3 + 1], n[i * 3 + 2]}, 0);
                v.normal = Vector3{-wn.x, wn.y, wn.z}.normalized();
            }
            if (!uv.empty()) v.u = uv[i * 2], v.v = uv[i * 2 + 1];
            v.r = colour[0], v.g = colour[1], v.b = colour[2], v.a = colour[3];
            mesh_.vertices.push_back(v);
        }
        // One or two indices left over at the end are ignored: 7 indices give two triangles.
        for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
            auto& vs = mesh_.vertices;
            // The cross product below takes c before b to make up for the mirroring. A file
            // triangle (0,0,0), (1,0,0), (0,1,0) faces +z; mirrored, its second corner is
            // (-1,0,0), and the product of the third edge with the second is (0,0,1), still +z.
            std::uint32_t a = base + idx[t], b = base + idx[t + 1], c = base + idx[t + 2];
            // Mirroring turned the triangle over: its face is on the other side now.
            Vector3 face = cross(vs[c].position - vs[a].position, vs[b].position - vs[a].position);
            if (n.empty()) {
                for (auto i : {a, b, c}) vs[i].normal = face.normalized();
            } else {
                // Where a file's winding and its normals disagree, the normals win: they are
                // what the artist saw lit.
                face = vs[a].normal + vs[b].normal + vs[c].normal;
            }
            mesh_.addIndices(a, b, c, face);
        }
        return true;
    }

    const tinygltf::Model& model_;
    const GlbLimits& limits_;
    MeshData mesh_;
};

}  // namespace

Result<MeshData> loadGlb(std::string_view bytes, const std::string& name,
                         const GlbFileReader& readFile, const GlbLimits& limits) {
    using R = Result<MeshData>;
    if (bytes.size() > kMaxModelBytes) return R::failure(name + ": larger than a model may be");
    // Runs before tinygltf sees the bytes, because its recursive parser has to be kept from JSON
    // that nests too deep.
    if (std::string why = checkFraming(bytes, limits.maxJsonNesting); !why.empty())
        return R::failure(name + ": " + why);
    // Declared ahead of the loader, which holds a plain pointer to it through the callbacks.
    Files files{&readFile, {}};
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(skipImage, nullptr);
    loader.SetFsCallbacks({fileExists, expandPath, readWholeFile, writeWholeFile, &files});
    tinygltf::Model model;
    std::string err, warn;
    if (!loader.LoadBinaryFromMemory(&model, &err, &warn,
                                     reinterpret_cast<const unsigned char*>(bytes.data()),
                                     static_cast<unsigned int>(bytes.size()))) {
        // A refused buffer is reported in the words readWholeFile recorded, with the buffer's
        // name; the parser's first line is used only when there was none.
        if (!files.refused.empty()) return R::failure(name + ": " + files.refused);
        return R::failure(name + ": " + (err.empty() ? "cannot be read" : firstLine(err)));
    }
    Builder builder(model, limits);
    std::string why;
    if (!builder.build(why)) return R::failure(name + ": " + why);
    return builder.take();
}

Result<MeshData> loadGlb(const std::string& path) {
    TextFileRead read = readTextFile(path, kMaxModelBytes);
    if (!read.text) return Result<MeshData>::failure(path + ": " + read.error);
    // Buffers named inside the model are looked up from the model's own folder. A bare file name
    // has an empty parent path, which becomes "." below.
    const std::string folder = std::filesystem::path(path).parent_path().string();
    // The lambda refers to folder by reference, which holds because the reader is used only during
    // this call.
    return loadGlb(*read.text, path, [&](const std::string& uri) {
        return readAssetFile(folder.empty() ? "." : folder, uri, kMaxModelBytes);
    });
}

}  // namespace rodovia
