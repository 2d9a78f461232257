#pragma once
// The registry of component types: each type's fields and operations by their own names.
// The scene loader, button bindings, delayed calls, the runner and the state dump all use it.
// A component lists its fields once, in its own `reflect`:
//
//     static void reflect(TypeBuilder<Gasolina>& t) {
//         FIELD(t, GasolinaTruck);
//         OPERATION(t, AbastecerTruck);
//     }
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/meta/codec.h"
#include "engine/meta/component_defaults.h"

namespace rodovia {

struct FieldInfo {
    const char* name;
    std::string typeName;
    bool isStatic = false;
    // `self` is ignored for static fields.
    std::function<std::string(Component* self, const json&, const RefResolver&)> read;
    std::function<json(const Component* self)> write;
    std::function<void(Component* self)> label;  // names arrays and references for messages
};

struct OperationInfo {
    const char* name;
    std::string argumentType;  // empty: takes no argument
    std::function<std::string(const json& argument, const RefResolver&)> check;
    std::function<void(Component&, const json& argument, const RefResolver&)> call;
};

// What a player sees or hears of a component that its fields do not hold (the material a
// renderer draws with, whether a sound plays): written by the state dump, never read.
struct ObservedInfo {
    const char* name;
    std::function<json(const Component& self)> write;
};

struct TypeInfo {
    std::string name;
    std::type_index cppType = typeid(void);
    std::function<std::unique_ptr<Component>()> make;
    std::vector<FieldInfo> fields;
    std::vector<FieldInfo> staticFields;
    std::vector<OperationInfo> operations;
    std::vector<ObservedInfo> observed;

    [[nodiscard]] const FieldInfo* field(std::string_view n) const;
    [[nodiscard]] const FieldInfo* staticField(std::string_view n) const;
    [[nodiscard]] const OperationInfo* operation(std::string_view n) const;
};

namespace detail {
template <class V>
void applyLabel(V& v, const char* label) {
    if constexpr (requires { v.setLabel(label); }) v.setLabel(label);
}
template <class V>
std::string checkValue(const json& j, const RefResolver& r) {
    V tmp{};
    return Codec<V>::read(j, tmp, r, nullptr);
}
}  // namespace detail

template <class T>
class TypeBuilder {
  public:
    using Type = T;
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class V>
    void field(const char* name, V T::*member) {
        info_.fields.push_back(
            FieldInfo{name, Codec<V>::typeName(), false,
                      [member, name](Component* self, const json& j, const RefResolver& r) {
                          return Codec<V>::read(j, static_cast<T*>(self)->*member, r, name);
                      },
                      [member](const Component* self) {
                          return Codec<V>::write(static_cast<const T*>(self)->*member);
                      },
                      [member, name](Component* self) {
                          detail::applyLabel(static_cast<T*>(self)->*member, name);
                      }});
    }

    // A field whose value is also checked wherever it is read (scene load, runner): `check`
    // takes the value and returns an empty string, or what is wrong with it.
    template <class V, class Check>
    requires std::is_invocable_r_v<std::string, Check, const V&>
    void field(const char* name, V T::*member, Check check) {
        field(name, member);
        auto& f = info_.fields.back();
        f.read = [member, name, check](Component* self, const json& j, const RefResolver& r) {
            V tmp{};
            std::string err = Codec<V>::read(j, tmp, r, name);
            if (err.empty()) err = check(std::as_const(tmp));
            if (err.empty()) static_cast<T*>(self)->*member = std::move(tmp);
            return err;
        };
    }

    // Class-wide fields: one value for the whole run, whatever the instances.
    template <class V>
    void field(const char* name, V* variable) {
        detail::applyLabel(*variable, name);
        info_.staticFields.push_back(
            FieldInfo{name, Codec<V>::typeName(), true,
                      [variable, name](Component*, const json& j, const RefResolver& r) {
                          if constexpr (requires { variable->Length(); }) {
                              // Class-wide arrays keep their storage and length for the whole run.
                              V tmp;
                              std::string err = Codec<V>::read(j, tmp, r, name);
                              if (!err.empty()) return err;
                              if (tmp.size() != variable->size()) {
                                  return "expected an array of exactly " +
                                         std::to_string(variable->size()) + " entries";
                              }
                              for (size_t i = 0; i < tmp.size(); ++i)
                                  (*variable)[static_cast<long long>(i)] = tmp.vector()[i];
                              return std::string();
                          } else {
                              return Codec<V>::read(j, *variable, r, name);
                          }
                      },
                      [variable](const Component*) { return Codec<V>::write(*variable); },
                      [](Component*) {}});
    }

    // A field read and written through accessors, e.g. a slider's clamped value.
    template <class V>
    void property(const char* name, V (T::*getter)() const, void (T::*setter)(V)) {
        info_.fields.push_back(
            FieldInfo{name, Codec<V>::typeName(), false,
                      [setter](Component* self, const json& j, const RefResolver& r) {
                          V v{};
                          std::string err = Codec<V>::read(j, v, r, nullptr);
                          if (err.empty()) (static_cast<T*>(self)->*setter)(v);
                          return err;
                      },
                      [getter](const Component* self) {
                          return Codec<V>::write((static_cast<const T*>(self)->*getter)());
                      },
                      [](Component*) {}});
    }

    void operation(const char* name, void (T::*op)()) {
        info_.operations.push_back(
            OperationInfo{name, "",
                          [](const json& a, const RefResolver&) {
                              return a.is_null() ? std::string() : std::string("takes no argument");
                          },
                          [op](Component& self, const json&, const RefResolver&) {
                              (static_cast<T&>(self).*op)();
                          }});
    }

    template <class A>
    void operation(const char* name, void (T::*op)(A)) {
        using V = std::remove_cvref_t<A>;
        info_.operations.push_back(OperationInfo{
            name, Codec<V>::typeName(),
            [](const json& a, const RefResolver& r) { return detail::checkValue<V>(a, r); },
            [op](Component& self, const json& a, const RefResolver& r) {
                V v{};
                std::string err = Codec<V>::read(a, v, r, nullptr);
                if (!err.empty()) throw SceneError("bad argument: " + err);
                (static_cast<T&>(self).*op)(v);
            }});
    }

    // Run-time state for the dump under `name`, beside the fields.
    template <class F>
    requires std::is_invocable_r_v<json, F, const T&>
    void observed(const char* name, F write) {
        info_.observed.push_back(ObservedInfo{
            name, [write](const Component& self) { return write(static_cast<const T&>(self)); }});
    }

  private:
    TypeInfo& info_;
};

// A number as a message shows it: whole numbers in full, others in their shortest form (1e+38
// and 1e-45, not forty digits or 0.000000).
template <class N>
std::string rangeText(N v) {
    if constexpr (std::is_floating_point_v<N>) {
        char text[32];
        std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
        return text;
    } else {
        return std::to_string(v);
    }
}

// A check for validated fields: the value must lie in lo..hi (both included).
template <class N>
auto inRange(N lo, N hi) {
    return [lo, hi](const N& v) -> std::string {
        if (v >= lo && v <= hi) return {};
        return "must be " + rangeText(lo) + " to " + rangeText(hi) + ", got " + rangeText(v);
    };
}

#define FIELD(builder, member) \
    (builder).field(#member, &std::remove_cvref_t<decltype(builder)>::Type::member)
#define OPERATION(builder, member) \
    (builder).operation(#member, &std::remove_cvref_t<decltype(builder)>::Type::member)

class TypeRegistry {
  public:
    // T provides `static void reflect(TypeBuilder<T>&)`.
    template <class T>
    const TypeInfo& add(std::string name) {
        auto info = std::make_unique<TypeInfo>();
        info->name = std::move(name);
        info->cppType = typeid(T);
        info->make = [] { return std::unique_ptr<Component>(new T()); };
        TypeBuilder<T> builder(*info);
        T::reflect(builder);
        return insert(std::move(info));
    }

    [[nodiscard]] const TypeInfo* find(std::string_view name) const;
    [[nodiscard]] const TypeInfo* find(std::type_index type) const;
    // A new component of `type`, its arrays and references labelled with their field names,
    // with the configured defaults of its type when `defaults` are given.
    [[nodiscard]] std::unique_ptr<Component> create(
        const TypeInfo& type, const ComponentDefaults* defaults = nullptr) const;
    template <class T>
    [[nodiscard]] std::unique_ptr<T> create(const ComponentDefaults* defaults = nullptr) const {
        const TypeInfo* t = find(typeid(T));
        if (!t) throw std::logic_error(std::string("type not registered: ") + typeid(T).name());
        return std::unique_ptr<T>(static_cast<T*>(create(*t, defaults).release()));
    }
    [[nodiscard]] const std::vector<std::unique_ptr<TypeInfo>>& types() const { return types_; }

  private:
    const TypeInfo& insert(std::unique_ptr<TypeInfo> info);

    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, const TypeInfo*> byName_;
    std::unordered_map<std::type_index, const TypeInfo*> byType_;
};

}  // namespace rodovia
