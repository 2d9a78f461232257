/*
 * Checks configured field values once, then replays them onto components. loadFile() parses a file
 * and hands it to set(), which tries each value on a throwaway component and stores the raw JSON
 * by type; apply() later runs the same field readers on a real component. The stored keys are
 * TypeInfo pointers, so set() and apply() must be given the same registry, and it must outlive
 * them.
 */
#include "engine/meta/component_defaults.h"

#include <filesystem>

#include "engine/core/json_text.h"
#include "engine/core/text_file.h"
#include "engine/meta/type_registry.h"

namespace rodovia {
namespace {

// Defaults name no scene objects: a reference in one finds nothing.
class NoObjects : public RefResolver {
  public:
    explicit NoObjects(const TypeRegistry& r) : registry_(r) {}
    // With this answer a default of null still reads as an empty reference, while an id is
    // refused.
    SceneObject* object(std::string_view) const override { return nullptr; }
    const TypeRegistry& registry() const override { return registry_; }

  private:
    const TypeRegistry& registry_;
};

}  // namespace

std::optional<std::string> ComponentDefaults::set(const nlohmann::json& defaults,
                                                  const TypeRegistry& registry,
                                                  const std::string& origin) {
    if (!defaults.is_object()) return origin + ": expected {\"Type\": {\"field\": value}}";
    NoObjects none(registry);
    // Collects the accepted types apart from byType_, so an error in a later type leaves the
    // stored defaults as they were.
    std::unordered_map<const TypeInfo*, nlohmann::json> checked;
    for (const auto& [typeName, fields] : defaults.items()) {
        const TypeInfo* type = registry.find(typeName);
        if (!type) return origin + ": /" + typeName + ": unknown component type";
        if (!fields.is_object())
            return origin + ": /" + typeName + ": expected an object of fields";
        std::unique_ptr<Component> probe = type->make();
        for (const auto& [name, value] : fields.items()) {
            const FieldInfo* f = type->field(name);
            if (!f) return origin + ": /" + typeName + "/" + name + ": unknown field";
            std::string err = f->read(probe.get(), value, none);
            if (!err.empty()) return origin + ": /" + typeName + "/" + name + ": " + err;
        }
        checked[type] = fields;
    }
    // Replaces a type's earlier defaults whole, without merging fields; types that this call
    // doesn't name keep theirs.
    for (auto& [type, fields] : checked) byType_[type] = std::move(fields);
    return std::nullopt;
}

std::optional<std::string> ComponentDefaults::loadFile(const std::string& path,
                                                       const TypeRegistry& registry) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return std::nullopt;
    TextFileRead file = readTextFile(path);
    if (!file.text) return printable(path) + ": " + file.error;
    JsonParse parsed = parseJsonText(*file.text);
    if (!parsed.document) return printable(path) + ": not valid JSON: " + parsed.failure->text();
    // The message already starts with the path, passed as origin, so no prefix is added here.
    if (auto err = set(*parsed.document, registry, path)) return printable(*err);
    return std::nullopt;
}

void ComponentDefaults::apply(Component& component, const TypeRegistry& registry) const {
    const TypeInfo& type = component.type();
    auto d = byType_.find(&type);
    if (d == byType_.end()) return;
    NoObjects none(registry);
    // The lookup and the read go unchecked because set() has already found this field and read
    // this value.
    for (const auto& [name, value] : d->second.items())
        type.field(name)->read(&component, value, none);
}

}  // namespace rodovia
