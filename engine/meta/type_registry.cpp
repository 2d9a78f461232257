/*
 * Holds the lookup and creation side of the type registry, and the JSON readers that the codecs
 * share. insert() takes ownership of a finished TypeInfo and indexes it by name and by C++ type;
 * create() then builds components from it. The readers return an empty string or a message, and
 * each level puts its array index in front, so a bad number inside a curve reads like "[2]: [1]:
 * expected a number".
 */
#include "engine/meta/type_registry.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace rodovia {
namespace {

// Scans in order, so the first of two equal names wins. The result points into the vector and is
// valid only until that vector changes.
template <class V>
const V* byName(const std::vector<V>& items, std::string_view n) {
    for (const auto& i : items) {
        if (n == i.name) return &i;
    }
    return nullptr;
}

}  // namespace

const FieldInfo* TypeInfo::field(std::string_view n) const { return byName(fields, n); }
const FieldInfo* TypeInfo::staticField(std::string_view n) const { return byName(staticFields, n); }
const OperationInfo* TypeInfo::operation(std::string_view n) const { return byName(operations, n); }

const TypeInfo& TypeRegistry::insert(std::unique_ptr<TypeInfo> info) {
    // Tested before anything is stored, so a refused duplicate leaves the registry unchanged.
    if (byName_.count(info->name)) throw std::logic_error("type registered twice: " + info->name);
    const TypeInfo& ref = *info;
    byName_[info->name] = &ref;
    byType_[info->cppType] = &ref;
    // The maps keep plain pointers to the TypeInfo. They survive growth of types_ because only the
    // owning pointers move, not the objects.
    types_.push_back(std::move(info));
    return ref;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::unique_ptr<Component> TypeRegistry::create(const TypeInfo& type,
                                                const ComponentDefaults* defaults) const {
    std::unique_ptr<Component> c = type.make();
    // Must come before the defaults, since apply() asks the component for its type to find them.
    c->type_ = &type;
    for (const auto& f : type.fields) f.label(c.get());
    if (defaults) defaults->apply(*c, *this);
    return c;
}

json refToJson(const SceneObject* target) {
    if (!target) return nullptr;
    return target->id.empty() ? json("#" + target->name) : json(target->id);
}

std::string readFloat(const json& j, float& out) {
    if (!j.is_number()) return "expected a number";
    const double d = j.get<double>();
    // Anything within float's range rounds to a finite float; beyond it would be infinity.
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        return "number " + j.dump() + " is beyond the range of a float";
    // The range test has to come first, as converting a double outside float's range is undefined.
    // Precision may still drop: 16777217 is stored as 16777216.
    out = static_cast<float>(d);
    return {};
}

std::string readInteger(const json& j, long long lo, long long hi, long long& out) {
    const auto outside = [&] {
        return "integer " + j.dump() + " is outside " + std::to_string(lo) + " to " +
               std::to_string(hi);
    };
    if (j.is_number_unsigned()) {
        // The parser gives every non-negative integer this type: the lower bound holds too.
        const auto v = j.get<std::uint64_t>();
        // Compared while still unsigned: after the cast, a value such as 9223372036854775808 would
        // turn negative and could pass the range test.
        if (v > static_cast<std::uint64_t>(std::numeric_limits<long long>::max())) return outside();
        const auto s = static_cast<long long>(v);
        if (s < lo || s > hi) return outside();
        out = s;
        return {};
    }
    if (j.is_number_float()) {
        // Tools write whole numbers as 3.0 or 1e3; a fraction, or a number past any integer,
        // is not one.
        const double d = j.get<double>();
        // The 9.2e18 limit lies just under the largest long long, so the cast below always fits.
        // 1e3 passes as 1000; 2.5 is refused.
        if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) >= 9.2e18)
            return "expected an integer";
        const auto s = static_cast<long long>(d);
        if (s < lo || s > hi) return outside();
        out = s;
        return {};
    }
    if (!j.is_number_integer()) return "expected an integer";
    // Integers held as signed arrive here, such as a parsed -5.
    const auto v = j.get<std::int64_t>();
    if (v < lo || v > hi) return outside();
    out = v;
    return {};
}

// Elements are stored as they are read, so a failure at index 1 leaves out[0] already changed. A
// caller that needs all or nothing reads into a temporary first.
std::string readFloats(const json& j, float* out, size_t n) {
    if (!j.is_array() || j.size() != n) {
        return "expected an array of " + std::to_string(n) + " numbers";
    }
    for (size_t i = 0; i < n; ++i) {
        std::string err = readFloat(j[i], out[i]);
        if (!err.empty()) return "[" + std::to_string(i) + "]: " + err;
    }
    return {};
}

std::string Codec<Curve>::read(const json& j, Curve& out, const RefResolver&, const char*) {
    if (!j.is_array()) return "expected an array of keys";
    // Keys gather in a local curve, so any error leaves out untouched.
    Curve c;
    for (size_t i = 0; i < j.size(); ++i) {
        float k[4] = {0, 0, 0, 0};
        std::string err = readFloats(j[i], k, 4);
        if (!err.empty()) return "[" + std::to_string(i) + "]: " + err;
        // Equal times are allowed: times 0, 1, 1 pass, but a following 0.5 is refused at [3].
        if (!c.keys.empty() && k[0] < c.keys.back().time) {
            return "[" + std::to_string(i) + "]: keys must be sorted by time";
        }
        c.keys.push_back({k[0], k[1], k[2], k[3]});
    }
    out = std::move(c);
    return {};
}

json Codec<Curve>::write(const Curve& c) {
    json a = json::array();
    // The order must match the one read() expects: time, value, inTangent, outTangent.
    for (const auto& k : c.keys) a.push_back({k.time, k.value, k.inTangent, k.outTangent});
    return a;
}

}  // namespace rodovia
