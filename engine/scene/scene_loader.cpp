/*
 * Turns a scene document into a name and a list of objects that belong to no World. The file text
 * is read, parsed and handed to a builder that works in three passes: it creates the objects and
 * their components, links parents, then reads component fields. The passes share a map from id to
 * object, filled in the first one, so a parent or a reference may name an object that stands later
 * in the file. Inside the builder a problem is thrown with its JSON path; the outer function
 * catches it and returns a failed result, and the objects built so far are destroyed on the way.
 */
#include "engine/scene/scene_loader.h"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/json_text.h"
#include "engine/core/text_file.h"
#include "engine/meta/type_registry.h"

namespace rodovia {
namespace {

using nlohmann::json;

// A problem in the scene document, with the JSON path already in its text. It is thrown from deep
// inside the builder and ends in loadSceneJson, so it does not leave this unit.
class LoadError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Lets field readers turn an id from the file into an object of the scene being built. It keeps
// references, so the map and the registry must outlive it; an unknown id gives null, and the field
// reader decides what that means.
class IdResolver : public RefResolver {
  public:
    IdResolver(const std::unordered_map<std::string, SceneObject*>& ids, const TypeRegistry& r)
        : ids_(ids), registry_(r) {}
    SceneObject* object(std::string_view id) const override {
        auto it = ids_.find(std::string(id));
        return it == ids_.end() ? nullptr : it->second;
    }
    const TypeRegistry& registry() const override { return registry_; }

  private:
    const std::unordered_map<std::string, SceneObject*>& ids_;
    const TypeRegistry& registry_;
};

// The complete set of keys an object may have. A new key must be added here as well as in
// makeObject, or files that use it are refused as having an unknown key.
const std::unordered_set<std::string> kObjectKeys = {"id",     "name",      "tag",      "layer",
                                                     "active", "parent",    "position", "rotation",
                                                     "scale",  "components"};

// Reads a key that must be present and of exactly this JSON kind, so 1 is not taken for true. The
// kind is compared before the conversion because the JSON library's own error would not carry the
// path in `where`.
template <class V>
V required(const json& j, const char* key, const std::string& where, json::value_t kind,
           const char* what) {
    if (!j.contains(key)) throw LoadError(fmt::format("{}: missing \"{}\"", where, key));
    const json& v = j.at(key);
    if (v.type() != kind && !(kind == json::value_t::number_integer && v.is_number_unsigned())) {
        throw LoadError(fmt::format("{}.{}: expected {}", where, key, what));
    }
    return v.get<V>();
}

// A whole number in lo..hi; anything else (a fraction, a number that would wrap) is refused.
int requiredInt(const json& j, const char* key, const std::string& where, int lo, int hi) {
    // The key must exist: at() throws the library's error without our path, so callers test
    // contains() first. The message from readInteger serves only as a yes or no, and the range is
    // reported instead.
    long long n = 0;
    if (!readInteger(j.at(key), lo, hi, n).empty()) {
        throw LoadError(
            fmt::format("{}.{}: must be {} to {} (a whole number)", where, key, lo, hi));
    }
    return static_cast<int>(n);
}

Vector3 readVector(const json& j, const std::string& where) {
    Vector3 v;
    // Fills three floats starting at x, which relies on Vector3 keeping x, y and z next to each
    // other in that order.
    std::string err = readFloats(j, &v.x, 3);
    if (!err.empty()) throw LoadError(where + ": " + err);
    return v;
}

// Builds one scene. The id map is never cleared, so a second build() on the same builder would
// report the ids of the first as duplicates.
class Builder {
  public:
    Builder(const std::string& origin, const TypeRegistry& registry,
            const ComponentDefaults* defaults)
        : origin_(origin), registry_(registry), defaults_(defaults) {}

    LoadedScene build(const json& doc) {
        if (!doc.is_object()) throw LoadError("$: expected a JSON object");
        for (const auto& [key, _] : doc.items()) {
            if (key != "name" && key != "objects") {
                throw LoadError(fmt::format("$.{}: unknown key", key));
            }
        }
        LoadedScene scene;
        // Without a "name" the scene is called after its file: "levels/harbor.json" gives
        // "harbor".
        scene.name = std::filesystem::path(origin_).stem().string();
        if (doc.contains("name")) {
            if (!doc["name"].is_string()) throw LoadError("$.name: expected a string");
            scene.name = doc["name"].get<std::string>();
        }
        if (!doc.contains("objects") || !doc["objects"].is_array()) {
            throw LoadError("$.objects: expected an array of objects");
        }
        const json& objects = doc["objects"];
        // Order matters from here on. Linking needs the complete id map, and fields come last so
        // that a reference in object 0 can already find object 5. Both later passes pair
        // objects[i] in the file with scene.objects[i], so nothing may be skipped or reordered.
        for (size_t i = 0; i < objects.size(); ++i) {
            scene.objects.push_back(makeObject(objects[i], fmt::format("$.objects[{}]", i)));
        }
        linkParents(objects, scene.objects);
        for (size_t i = 0; i < objects.size(); ++i) {
            readFields(objects[i], *scene.objects[i], fmt::format("$.objects[{}]", i));
        }
        return scene;
    }

  private:
    // Checks one entry and creates its object with components that still hold their default
    // values. "parent" is allowed through here but only looked at in linkParents, and component
    // fields wait for readFields.
    std::unique_ptr<SceneObject> makeObject(const json& j, const std::string& where) {
        if (!j.is_object()) throw LoadError(where + ": expected an object");
        for (const auto& [key, _] : j.items()) {
            if (!kObjectKeys.count(key))
                throw LoadError(fmt::format("{}.{}: unknown key", where, key));
        }
        auto o = std::make_unique<SceneObject>();
        o->id = required<std::string>(j, "id", where, json::value_t::string, "a string");
        // The state dump uses keys starting with '#' for objects without an id, so an id from a
        // file may not look like one.
        if (o->id.empty() || o->id[0] == '#')
            throw LoadError(where + ".id: must not be empty or start with '#'");
        // The map stores a plain pointer. It stays valid when the owning unique_ptr moves into the
        // scene's list, because the object itself does not move.
        if (!ids_.emplace(o->id, o.get()).second) {
            throw LoadError(fmt::format("{}.id: duplicate id '{}'", where, o->id));
        }
        o->name = j.contains("name")
                      ? required<std::string>(j, "name", where, json::value_t::string, "a string")
                      : o->id;
        if (j.contains("tag"))
            o->tag = required<std::string>(j, "tag", where, json::value_t::string, "a string");
        if (j.contains("layer")) o->layer = requiredInt(j, "layer", where, 0, 31);
        if (j.contains("active"))
            o->setActive(
                required<bool>(j, "active", where, json::value_t::boolean, "true or false"));
        if (j.contains("position"))
            o->transform.localPosition = readVector(j["position"], where + ".position");
        if (j.contains("rotation"))
            o->transform.localRotation =
                Quaternion::euler(readVector(j["rotation"], where + ".rotation"));
        if (j.contains("scale")) o->transform.localScale = readVector(j["scale"], where + ".scale");
        if (j.contains("components")) {
            const json& cs = j["components"];
            if (!cs.is_array()) throw LoadError(where + ".components: expected an array");
            for (size_t k = 0; k < cs.size(); ++k) {
                std::string cw = fmt::format("{}.components[{}]", where, k);
                if (!cs[k].is_object()) throw LoadError(cw + ": expected an object");
                std::string type =
                    required<std::string>(cs[k], "type", cw, json::value_t::string, "a type name");
                const TypeInfo* info = registry_.find(type);
                if (!info)
                    throw LoadError(fmt::format("{}.type: unknown component type '{}'", cw, type));
                // The defaults go in at creation and the file's fields are read in a later pass,
                // so a value in the file wins over a default.
                auto c = registry_.create(*info, defaults_);
                if (cs[k].contains("enabled")) {
                    c->enabled = required<bool>(cs[k], "enabled", cw, json::value_t::boolean,
                                                "true or false");
                }
                o->addComponent(std::move(c));
            }
        }
        return o;
    }

    // Each object's parent by index, checked for loops and depth in one pass over the chains,
    // then linked deepest first, so no link walks a chain (and each parent still lists its
    // children in file order).
    void linkParents(const json& objects, std::vector<std::unique_ptr<SceneObject>>& built) {
        const std::size_t n = built.size();
        constexpr std::size_t kNone = static_cast<std::size_t>(-1);
        std::unordered_map<const SceneObject*, std::size_t> indexOf;
        // The id map leads to a pointer, while the checks below work on positions in the file;
        // this map joins the two.
        for (std::size_t i = 0; i < n; ++i) indexOf.emplace(built[i].get(), i);
        std::vector<std::size_t> parent(n, kNone);
        for (std::size_t i = 0; i < n; ++i) {
            const json& j = objects[i];
            const std::string where = fmt::format("$.objects[{}]", i);
            // A null parent means the same as no parent: the object is a root.
            if (!j.contains("parent") || j["parent"].is_null()) continue;
            if (!j["parent"].is_string()) throw LoadError(where + ".parent: expected an object id");
            auto it = ids_.find(j["parent"].get<std::string>());
            if (it == ids_.end()) {
                throw LoadError(fmt::format("{}.parent: no object with id '{}'", where,
                                            j["parent"].get<std::string>()));
            }
            parent[i] = indexOf.at(it->second);
        }
        // Unseen has not been visited, OnPath belongs to the chain being climbed now, and Done has
        // its final depth. Since finished chains turn Done, meeting an OnPath object can only mean
        // the present chain came back to itself; an object that is its own parent is caught this
        // way too.
        enum : unsigned char { Unseen, OnPath, Done };
        std::vector<unsigned char> state(n, Unseen);
        std::vector<std::size_t> depth(n, 0);
        std::vector<std::size_t> path;
        for (std::size_t i = 0; i < n; ++i) {
            path.clear();
            std::size_t x = i;
            while (x != kNone && state[x] == Unseen) {
                state[x] = OnPath;
                path.push_back(x);
                x = parent[x];
            }
            if (x != kNone && state[x] == OnPath) {
                throw LoadError(fmt::format("$.objects[{}].parent: the hierarchy would loop", x));
            }
            // The climb stopped above a root or at an object whose depth is known. Depths are then
            // handed out from the top of the chain down: if 0 has parent 1, 1 has parent 2 and 2
            // is a root, the path is 0, 1, 2 and the depths become 2, 1, 0. As Done objects are
            // not climbed again, the work grows with the number of objects, not with their depth.
            std::size_t d = x == kNone ? 0 : depth[x] + 1;
            for (auto k = path.rbegin(); k != path.rend(); ++k, ++d) {
                // Depths 0 to 999 pass, so a chain may hold 1000 objects and the next one down is
                // refused.
                if (d >= kMaxSceneHierarchyDepth) {
                    throw LoadError(
                        fmt::format("$.objects[{}].parent: the hierarchy is deeper than {} levels",
                                    *k, kMaxSceneHierarchyDepth));
                }
                depth[*k] = d;
                state[*k] = Done;
            }
        }
        std::size_t deepest = 0;
        for (std::size_t d : depth) deepest = std::max(deepest, d);
        std::vector<std::vector<std::size_t>> byDepth(deepest + 1);
        for (std::size_t i = 0; i < n; ++i) byDepth[depth[i]].push_back(i);
        // Stops before depth 0, whose objects have no parent: their entry is kNone and must not be
        // used as an index.
        for (std::size_t d = deepest; d > 0; --d) {
            for (std::size_t i : byDepth[d]) built[i]->setParent(built[parent[i]].get(), false);
        }
    }

    // Takes the same JSON entry makeObject has accepted, so the array and its types are not
    // checked again. It relies on component k of the object being the one created from entry k.
    void readFields(const json& j, SceneObject& o, const std::string& where) {
        if (!j.contains("components")) return;
        IdResolver resolver(ids_, registry_);
        const json& cs = j["components"];
        for (size_t k = 0; k < cs.size(); ++k) {
            Component& c = *o.components()[k];
            const TypeInfo& info = c.type();
            for (const auto& [key, value] : cs[k].items()) {
                // Both keys were used up in makeObject and are not fields of the type.
                if (key == "type" || key == "enabled") continue;
                std::string fw = fmt::format("{}.components[{}].{}", where, k, key);
                const FieldInfo* f = info.field(key);
                if (!f)
                    throw LoadError(
                        fmt::format("{}: unknown field '{}' of {}", fw, key, info.name));
                std::string err = f->read(&c, value, resolver);
                // An empty string means success. With the path ending in ".points", "[2]: message"
                // is joined as ".points[2]: message", while other messages follow a colon.
                if (!err.empty()) {
                    // Element errors come as "[i]: message".
                    throw LoadError(err[0] == '[' ? fw + err : fw + ": " + err);
                }
            }
        }
    }

    const std::string& origin_;
    const TypeRegistry& registry_;
    const ComponentDefaults* defaults_;
    std::unordered_map<std::string, SceneObject*> ids_;
};

}  // namespace

Result<LoadedScene> loadSceneJson(const json& document, const std::string& origin,
                                  const TypeRegistry& registry, const ComponentDefaults* defaults) {
    // Catches more than LoadError, so an exception from the JSON library or from creating a
    // component also becomes a failed result. The message may quote ids or keys from the file, so
    // it goes through printable() as the origin does.
    try {
        return Builder(origin, registry, defaults).build(document);
    } catch (const std::exception& e) {
        return Result<LoadedScene>::failure(
            fmt::format("scene {}: {}", printable(origin), printable(e.what())));
    }
}

Result<LoadedScene> loadSceneFile(const std::string& path, const TypeRegistry& registry,
                                  const std::function<void(SceneLoadStage)>& onStage,
                                  const ComponentDefaults* defaults) {
    const std::string shown = printable(path);
    TextFileRead file = readTextFile(path);
    if (!file.text) {
        return Result<LoadedScene>::failure(fmt::format("scene {}: {}", shown, file.error));
    }
    // Called on the thread that runs the load, which is the worker in a background load, and only
    // after the stage has succeeded.
    if (onStage) onStage(SceneLoadStage::Read);
    JsonParse parsed = parseJsonText(*file.text);
    // The parsed document no longer needs the text, so it is released before the objects are
    // built, and a large file is not held in both forms meanwhile.
    file.text.reset();
    if (!parsed.document) {
        return Result<LoadedScene>::failure(
            fmt::format("scene {}: not valid JSON: {}", shown, parsed.failure->text()));
    }
    if (onStage) onStage(SceneLoadStage::Parsed);
    return loadSceneJson(*parsed.document, path, registry, defaults);
}

}  // namespace rodovia
