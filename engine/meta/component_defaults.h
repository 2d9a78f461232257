#pragma once
// Defaults that belong in configuration rather than in code ({"Type": {"field": value}}, as in
// assets/config/component_defaults.json), given to every new component of the type before a
// scene sets its own values. Each World holds its own, read from its assets folder; the type
// registry stays shared and is never changed by them.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <unordered_map>

namespace rodovia {

class Component;
class TypeRegistry;
struct TypeInfo;

class ComponentDefaults {
  public:
    // Checks every type, field and value against `registry` and takes them all, or none;
    // returns the first problem, prefixed with `origin`.
    std::optional<std::string> set(const nlohmann::json& defaults, const TypeRegistry& registry,
                                   const std::string& origin);
    // Reads a file; no file means no defaults (not an error).
    std::optional<std::string> loadFile(const std::string& path, const TypeRegistry& registry);

    // Gives `component` the defaults of its type.
    void apply(Component& component, const TypeRegistry& registry) const;
    [[nodiscard]] bool empty() const { return byType_.empty(); }

  private:
    std::unordered_map<const TypeInfo*, nlohmann::json> byType_;
};

}  // namespace rodovia
