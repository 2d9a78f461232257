/*
 * Builds broken glTF and image files in memory and on disk, each paired with a piece of the
 * message it should cause. Most models start from one valid triangle and change a single thing, so
 * the expected message can be tied to that change. The list of paths takes over the refused models
 * by name and adds files that are odd in themselves: links, pipes, a folder, oversized and cut
 * files. The folder builder writes what those names refer to, so a new path case usually needs a
 * matching file there, unless its point is that the file is missing or the name is refused.
 */
#pragma once
// Hostile models, textures and paths, written into a fresh assets folder for the tests that
// load them (headless and in the window): each must end in one clear message and leave the
// rest of the scene as it was.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/engine/net/test_images.h"

namespace rodovia::test {

// A .glb of the JSON text with `bin` as its binary chunk (padded as the format wants).
inline std::string glbOfText(std::string json, std::string bin = {}) {
    while (json.size() % 4) json += ' ';
    while (bin.size() % 4) bin += '\0';
    // Appends the lowest byte first, as the format asks, whatever the byte order of the machine:
    // 36 becomes 24 00 00 00 in hex.
    auto u32 = [](std::string& s, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    std::string out = "glTF";
    u32(out, 2);
    // The total counts the 12 byte header, 8 bytes before each chunk and the padded chunks. With
    // 300 bytes of JSON and 36 of binary that is 12 + 8 + 300 + 8 + 36 = 364. Padding has to come
    // before this sum, or the lengths would not match the bytes.
    u32(out, static_cast<std::uint32_t>(12 + 8 + json.size() + (bin.empty() ? 0 : 8 + bin.size())));
    u32(out, static_cast<std::uint32_t>(json.size()));
    out += "JSON";
    out += json;
    // Without binary data no second chunk is written at all, in step with the total above.
    if (!bin.empty()) {
        u32(out, static_cast<std::uint32_t>(bin.size()));
        // The length is given because the tag ends in a zero byte, where a plain C string would
        // stop after three characters.
        out += std::string("BIN\0", 4);
        out += bin;
    }
    return out;
}

inline std::string glb(const nlohmann::json& gltf, std::string bin = {}) {
    return glbOfText(gltf.dump(), std::move(bin));
}

// One triangle's positions, as floats.
inline std::string triangleBin() {
    // Nine floats make 36 bytes, the length that triangleGltf states for its buffer and view.
    // Cases that append data therefore place it at offset 36.
    const float p[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    // Built with an explicit size, since the floats contain zero bytes.
    return {reinterpret_cast<const char*>(p), sizeof p};
}

// A model of one triangle; cases change it.
inline nlohmann::json triangleGltf() {
    return nlohmann::json::parse(R"({
        "asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
        "nodes": [{"mesh": 0}],
        "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}],
        "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"}],
        "bufferViews": [{"buffer": 0, "byteLength": 36}],
        "buffers": [{"byteLength": 36}]})");
}

// The name is both the file name without .glb and the mesh name a scene would use.
struct HostileModel {
    const char* name;
    std::string bytes;
    const char* says;  // in the message; empty: the model loads
};

inline std::vector<HostileModel> hostileModels() {
    std::vector<HostileModel> cases;
    // The model comes by value, so a case can pass its own changed copy; the plain triangle's data
    // is used unless a case brings other bytes.
    auto add = [&](const char* name, nlohmann::json g, const char* says,
                   std::string bin = triangleBin()) {
        cases.push_back({name, glb(g, std::move(bin)), says});
    };
    add("triangle", triangleGltf(), "");
    {
        auto g = triangleGltf();
        // The braces make the array [0], so node 0 lists itself as a child.
        g["nodes"][0]["children"] = {0};
        add("self_parent", g, "node 0 is its own ancestor");
    }
    {
        // A chain deeper than any stack would take by recursion (written as text: quicker).
        auto g = triangleGltf();
        // Null marks the place where the long node text goes in once the rest has been dumped.
        g["nodes"] = nullptr;
        std::string nodes = "[";
        const int deep = 200000;
        // Node i lists node i + 1, and node 199999 has no children and closes the array.
        for (int i = 0; i < deep; ++i) {
            nodes += i + 1 < deep ? "{\"mesh\":0,\"children\":[" + std::to_string(i + 1) + "]},"
                                  : std::string("{\"mesh\":0}]");
        }
        std::string text = g.dump();
        // The marker is 12 characters long. The scene has a "nodes" key too, but its value is [0],
        // so the search finds the top level one.
        text.replace(text.find("\"nodes\":null"), 12, "\"nodes\":" + nodes);
        cases.push_back(
            {"deep_chain", glbOfText(text, triangleBin()), "nodes nest deeper than 256 levels"});
    }
    {
        // Each level lists the next twice: 2^40 visits by a plain walk.
        auto g = triangleGltf();
        nlohmann::json nodes = nlohmann::json::array();
        // Nodes 0 to 39 list their successor twice, and node 40, added after the loop, is the
        // leaf.
        for (int i = 0; i < 40; ++i) nodes.push_back({{"mesh", 0}, {"children", {i + 1, i + 1}}});
        nodes.push_back({{"mesh", 0}});
        g["nodes"] = nodes;
        add("shared_children", g, "visited more than 65536 times");
    }
    {
        auto g = triangleGltf();
        // The model has a single buffer, number 0.
        g["bufferViews"][0]["buffer"] = 7;
        add("missing_buffer", g, "buffer");
    }
    {
        auto g = triangleGltf();
        // This is 2^62. Times 12 bytes a position it is 3 * 2^64, which wraps to 0 in 64 bits, so
        // a check that multiplied first would find that it fits.
        g["accessors"][0]["count"] = 4611686018427387904ULL;
        add("count_near_2_62", g, "reads past the end of its buffer view");
    }
    {
        auto g = triangleGltf();
        // With this stride the third position would end at 2 * 200 + 12 = 412, far past the 36
        // bytes of the view.
        g["bufferViews"][0]["byteStride"] = 200;
        add("stride_past_the_end", g, "reads past the end of its buffer view");
    }
    {
        auto g = triangleGltf();
        // The second accessor reads one normal from the same view, which fits; the count of 1
        // against 3 positions is what is wrong.
        g["meshes"][0]["primitives"][0]["attributes"]["NORMAL"] = 1;
        g["accessors"].push_back(
            {{"bufferView", 0}, {"componentType", 5126}, {"count", 1}, {"type", "VEC3"}});
        add("fewer_normals", g, "more or fewer normals than positions");
    }
    {
        auto g = triangleGltf();
        // The indices are the bytes 0, 1 and 7 with one byte of padding, placed after the
        // positions. They can be read, but three vertices allow no index above 2.
        g["meshes"][0]["primitives"][0]["indices"] = 1;
        g["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", 36}, {"byteLength", 4}});
        g["buffers"][0]["byteLength"] = 40;
        g["accessors"].push_back(
            {{"bufferView", 1}, {"componentType", 5121}, {"count", 3}, {"type", "SCALAR"}});
        add("index_past_vertices", g, "an index points past the vertices",
            triangleBin() + std::string("\0\1\7\0", 4));
    }
    {
        auto g = triangleGltf();
        std::string bin = triangleBin();
        const float nan = std::numeric_limits<float>::quiet_NaN();
        // Byte 4 is the y of the first vertex.
        std::memcpy(bin.data() + 4, &nan, sizeof nan);
        add("nan_position", g, "not finite", bin);
    }
    {
        // Each coordinate is finite, but the width of 6e38 is more than a float can hold (about
        // 3.4e38), so measuring the bounds would give infinity.
        const float far[9] = {-3e38f, 0, 0, 3e38f, 0, 0, 0, 3e38f, 0};
        add("far_apart", triangleGltf(), "its vertices lie too far apart to be measured",
            std::string(reinterpret_cast<const char*>(far), sizeof far));
    }
    {
        auto g = triangleGltf();
        // No view uses this second buffer and the triangle is complete without it; the address
        // alone is enough for the refusal.
        g["buffers"].push_back({{"byteLength", 4}, {"uri", "/etc/hostname"}});
        add("buffer_absolute_uri", g, "outside the assets folder");
    }
    {
        auto g = triangleGltf();
        g["buffers"].push_back({{"byteLength", 4}, {"uri", "../../../../../../etc/hostname"}});
        add("buffer_leaves_folder", g, "outside the assets folder");
    }
    {
        auto g = triangleGltf();
        g["buffers"].push_back({{"byteLength", 4}, {"uri", "file:///etc/hostname"}});
        add("buffer_file_uri", g, "outside the assets folder");
    }
    {
        // An image nothing uses, claiming 16384 x 16384 pixels: never decoded.
        auto g = triangleGltf();
        std::string png = encodePng(solidPixels(1, 1, 9, 9, 9), 1, 1);
        // In a PNG the width is at byte 16 and the height at byte 20, highest byte first: 00 00 40
        // 00 is 16384.
        const unsigned char big[8] = {0, 0, 0x40, 0, 0, 0, 0x40, 0};
        std::memcpy(png.data() + 16, big, sizeof big);
        g["images"] = {{{"bufferView", 1}, {"mimeType", "image/png"}}};
        g["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", 36}, {"byteLength", png.size()}});
        g["buffers"][0]["byteLength"] = 36 + png.size();
        add("unused_huge_image", g, "", triangleBin() + png);
    }
    {
        auto g = triangleGltf();
        // The number is wrapped in 100 arrays and put under "extras", which glTF leaves to
        // applications, so the depth is the sole thing wrong.
        nlohmann::json deep = 1;
        for (int i = 0; i < 100; ++i) deep = nlohmann::json::array({deep});
        g["extras"] = deep;
        add("deep_json", g, "its JSON nests deeper than 64 levels");
    }
    {
        auto g = triangleGltf();
        g["meshes"][0]["primitives"][0]["mode"] = 1;  // lines only
        add("no_triangles", g, "no triangles");
    }
    cases.push_back({"not_gltf", "this is no model at all", "not a glTF binary file"});
    // 40 bytes leave the two headers (12 + 8) and 20 bytes of JSON, while the header still states
    // the full length.
    cases.push_back({"cut_short", glb(triangleGltf(), triangleBin()).substr(0, 40), "cut short"});
    cases.push_back({"empty", "", "not a glTF binary file"});
    return cases;
}

// What a field of a scene may name, and what the one message about it says.
struct HostilePath {
    const char* field;  // "mesh" or "texture"
    std::string value;
    const char* says;
};

inline std::vector<HostilePath> hostilePaths() {
    std::vector<HostilePath> cases;
    for (const auto& m : hostileModels()) {
        // Tests for a non-empty text: models that load have no message and are left out.
        if (*m.says) cases.push_back({"mesh", m.name, m.says});
    }
    // A mesh "fifo" stands for models/fifo.glb. Opening a pipe for reading normally waits for a
    // writer, so a loader that opened it without first checking the type could hang the test.
    const HostilePath files[] = {
        {"mesh", "../../../../../../etc/hostname", "outside the assets folder"},
        {"mesh", "/etc/hostname", "outside the assets folder"},
        {"mesh", "file:///etc/hostname", "outside the assets folder"},
        {"mesh", "link_out", "outside the assets folder"},
        {"mesh", "fifo", "is not a regular file"},
        {"mesh", "folder", "is a folder"},
        {"mesh", "huge", "is larger than 64 MB"},
        {"mesh", "missing", "No such file or directory"},
        {"texture", "../../../../../../etc/hostname", "outside the assets folder"},
        {"texture", "/etc/hostname", "outside the assets folder"},
        {"texture", "https://example.com/x.png", "outside the assets folder"},
        {"texture", "textures/zero.png", "outside the assets folder"},
        {"texture", "textures/fifo.png", "is not a regular file"},
        {"texture", "textures/huge.png", "is larger than 32 MB"},
        {"texture", "textures/cut.png", "truncated PNG"},
        {"texture", "textures/huffman.jpg", "undefined Huffman table"},
        {"texture", "textures/missing.png", "No such file or directory"},
    };
    cases.insert(cases.end(), std::begin(files), std::end(files));
    return cases;
}

// A fresh assets folder holding the good truck, every hostile model under models/NAME.glb,
// and the hostile files the paths name. Its name gains the process id (test programs of other
// builds may run at the same time) and it is removed when the program ends.
inline std::string makeHostileAssets(std::string dir, const std::string& realAssets,
                                     const std::string& fuzzSeeds) {
    namespace fs = std::filesystem;
    dir += "_" + std::to_string(::getpid());
    // Being static, it is destroyed at program exit. The error_code form of remove_all keeps a
    // failed removal from throwing out of the destructor.
    struct Remover {
        std::vector<std::string> dirs;
        ~Remover() {
            std::error_code ec;
            for (const auto& d : dirs) fs::remove_all(d, ec);
        }
    };
    static Remover remover;
    // Noted before anything is created, so a folder left half built by a throwing step below is
    // removed as well.
    remover.dirs.push_back(dir);
    fs::remove_all(dir);
    // Creates models on the way, and in it a folder that carries a model's file name.
    fs::create_directories(dir + "/models/folder.glb");
    fs::create_directories(dir + "/textures");
    fs::copy_file(realAssets + "/models/truck.glb", dir + "/models/truck.glb");
    for (const auto& m : hostileModels())
        std::ofstream(dir + "/models/" + m.name + ".glb", std::ios::binary) << m.bytes;
    // Both links have ordinary names inside the folder, so they test where a path really leads.
    // Removing the folder later deletes the links and not their targets.
    fs::create_symlink("/etc/hostname", dir + "/models/link_out.glb");
    fs::create_symlink("/dev/zero", dir + "/textures/zero.png");
    ::mkfifo((dir + "/models/fifo.glb").c_str(), 0600);
    ::mkfifo((dir + "/textures/fifo.png").c_str(), 0600);
    // resize_file needs an existing file: the left side of the comma creates it, the right side
    // gives its path. 65 MB is just over the 64 MB limit in the expected message, as 33 is over 32
    // for the texture.
    fs::resize_file((std::ofstream(dir + "/models/huge.glb"), dir + "/models/huge.glb"),
                    std::uintmax_t{65} * 1024 * 1024);  // sparse: costs no disk
    fs::resize_file((std::ofstream(dir + "/textures/huge.png"), dir + "/textures/huge.png"),
                    std::uintmax_t{33} * 1024 * 1024);
    // The PNG signature and header chunk take 8 + 25 = 33 bytes, so the cut at 40 falls within the
    // start of the next chunk.
    std::ofstream(dir + "/textures/cut.png", std::ios::binary)
        << encodePng(gradientPixels(4, 2), 4, 2).substr(0, 40);
    fs::copy_file(fuzzSeeds + "/fuzz_image_decode/jpeg-scan-with-undefined-huffman-table.jpg",
                  dir + "/textures/huffman.jpg");
    std::ofstream(dir + "/textures/good.png", std::ios::binary)
        << encodePng(solidPixels(2, 2, 255, 0, 0), 2, 2);
    return dir;
}

}  // namespace rodovia::test
