#pragma once
// How each field type reads from and writes to scene JSON. A read returns an empty string on
// success or a message that the scene loader prefixes with the JSON path.
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>

#include "engine/core/array.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/math/color.h"
#include "engine/math/curve.h"
#include "engine/math/quaternion.h"

namespace rodovia {

using json = nlohmann::json;

class Component;
class TypeRegistry;
struct TypeInfo;

// Finds the objects that references name, by their scene id.
class RefResolver {
  public:
    virtual ~RefResolver() = default;
    [[nodiscard]] virtual SceneObject* object(std::string_view id) const = 0;
    [[nodiscard]] virtual const TypeRegistry& registry() const = 0;
};

// How a reference is written in a dump: the scene id, or "#name" for objects made at run time.
json refToJson(const SceneObject* target);

// Names of an enumeration's values: specialise with a `values` table of {value, name}.
template <class E>
struct EnumNames;

template <class T, class Enable = void>
struct Codec;

// A JSON number as a float: refused when it is beyond float's range (it would become infinity).
std::string readFloat(const json& j, float& out);
// A JSON whole number in lo..hi: refused when it has a fraction or lies outside (never wrapped).
std::string readInteger(const json& j, long long lo, long long hi, long long& out);

template <>
struct Codec<float> {
    static std::string typeName() { return "number"; }
    static std::string read(const json& j, float& out, const RefResolver&, const char*) {
        return readFloat(j, out);
    }
    static json write(float v) { return v; }
};

template <>
struct Codec<int> {
    static std::string typeName() { return "integer"; }
    static std::string read(const json& j, int& out, const RefResolver&, const char*) {
        long long v = 0;
        std::string err = readInteger(j, INT32_MIN, INT32_MAX, v);
        if (err.empty()) out = static_cast<int>(v);
        return err;
    }
    static json write(int v) { return v; }
};

template <>
struct Codec<bool> {
    static std::string typeName() { return "boolean"; }
    static std::string read(const json& j, bool& out, const RefResolver&, const char*) {
        if (!j.is_boolean()) return "expected true or false";
        out = j.get<bool>();
        return {};
    }
    static json write(bool v) { return v; }
};

template <>
struct Codec<std::string> {
    static std::string typeName() { return "string"; }
    static std::string read(const json& j, std::string& out, const RefResolver&, const char*) {
        if (!j.is_string()) return "expected a string";
        out = j.get<std::string>();
        return {};
    }
    static json write(const std::string& v) { return v; }
};

std::string readFloats(const json& j, float* out, size_t n);

template <>
struct Codec<Vector3> {
    static std::string typeName() { return "vector [x, y, z]"; }
    static std::string read(const json& j, Vector3& out, const RefResolver&, const char*) {
        return readFloats(j, &out.x, 3);
    }
    static json write(Vector3 v) { return json::array({v.x, v.y, v.z}); }
};

template <>
struct Codec<Color> {
    static std::string typeName() { return "colour [r, g, b, a]"; }
    static std::string read(const json& j, Color& out, const RefResolver&, const char*) {
        if (j.is_array() && j.size() == 3) {
            out.a = 1;
            return readFloats(j, &out.r, 3);
        }
        return readFloats(j, &out.r, 4);
    }
    static json write(Color c) { return json::array({c.r, c.g, c.b, c.a}); }
};

template <>
struct Codec<Curve> {
    static std::string typeName() { return "curve [[time, value, inTangent, outTangent], ...]"; }
    static std::string read(const json& j, Curve& out, const RefResolver&, const char*);
    static json write(const Curve& c);
};

template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static std::string typeName() { return "enum name or integer"; }
    static std::string read(const json& j, E& out, const RefResolver&, const char*) {
        if (j.is_number()) {
            // Values outside the named ones are kept (scenes may store any integer), but only
            // within the enum's own range: nothing is cut down to fit.
            using U = std::underlying_type_t<E>;
            long long v = 0;
            std::string err = readInteger(j, static_cast<long long>(std::numeric_limits<U>::min()),
                                          static_cast<long long>(std::numeric_limits<U>::max()), v);
            if (err.empty()) out = static_cast<E>(v);
            return err;
        }
        if (!j.is_string()) return "expected an enum name or an integer";
        for (const auto& [value, name] : EnumNames<E>::values) {
            if (j.get<std::string>() == name) {
                out = value;
                return {};
            }
        }
        return "unknown enum value '" + j.get<std::string>() + "' (expected one of " + names() +
               ")";
    }
    static json write(E v) {
        for (const auto& [value, name] : EnumNames<E>::values) {
            if (value == v) return name;
        }
        return static_cast<long long>(v);
    }

  private:
    static std::string names() {
        std::string list;
        for (const auto& [value, name] : EnumNames<E>::values) {
            list += (list.empty() ? "" : ", ") + std::string(name);
        }
        return list;
    }
};

// The object a reference names by id; null leaves it empty.
inline std::string readTarget(const json& j, const RefResolver& r, SceneObject*& out) {
    out = nullptr;
    if (j.is_null()) return {};
    if (!j.is_string()) return "expected an object id (string) or null";
    out = r.object(j.get<std::string>());
    return out ? std::string() : "no object with id '" + j.get<std::string>() + "'";
}

template <>
struct Codec<Ref<SceneObject>> {
    static std::string typeName() { return "object id"; }
    static std::string read(const json& j, Ref<SceneObject>& out, const RefResolver& r,
                            const char* label) {
        out.setLabel(label);
        SceneObject* o = nullptr;
        std::string err = readTarget(j, r, o);
        if (err.empty()) out.reset(o);
        return err;
    }
    static json write(const Ref<SceneObject>& v) { return refToJson(v.get()); }
};

// A reference to a component: the scene names the object; the field's type picks the component.
template <class T>
struct Codec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static std::string typeName() { return "object id (with the component)"; }
    static std::string read(const json& j, Ref<T>& out, const RefResolver& r, const char* label) {
        out.setLabel(label);
        SceneObject* o = nullptr;
        std::string err = readTarget(j, r, o);
        if (!err.empty()) return err;
        T* c = o ? o->getComponent<T>() : nullptr;
        if (o && !c) return "object '" + o->id + "' has no component of the field's type";
        out.reset(c);
        return {};
    }
    static json write(const Ref<T>& v) {
        return refToJson(v.get() ? &v.get()->gameObject() : nullptr);
    }
};

template <class T>
struct Codec<Array<T>> {
    static std::string typeName() { return "array of " + Codec<T>::typeName(); }
    static std::string read(const json& j, Array<T>& out, const RefResolver& r, const char* label) {
        if (!j.is_array()) return "expected an array";
        Array<T> result;
        result.setLabel(label);
        for (size_t i = 0; i < j.size(); ++i) {
            T item{};
            std::string err = Codec<T>::read(j[i], item, r, label);
            if (!err.empty()) return "[" + std::to_string(i) + "]: " + err;
            result.push_back(std::move(item));
        }
        out = std::move(result);
        return {};
    }
    static json write(const Array<T>& v) {
        json a = json::array();
        for (const auto& item : v.vector()) a.push_back(Codec<T>::write(item));
        return a;
    }
};

template <class T>
struct Codec<std::vector<T>> {
    static std::string typeName() { return "array of " + Codec<T>::typeName(); }
    static std::string read(const json& j, std::vector<T>& out, const RefResolver& r,
                            const char* label) {
        Array<T> tmp;
        std::string err = Codec<Array<T>>::read(j, tmp, r, label);
        if (err.empty()) out = std::move(tmp.vector());
        return err;
    }
    static json write(const std::vector<T>& v) {
        json a = json::array();
        for (const auto& item : v) a.push_back(Codec<T>::write(item));
        return a;
    }
};

}  // namespace rodovia
