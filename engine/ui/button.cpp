/*
 * Reads and writes the click bindings of a scene and carries out a button's click. Reading checks
 * a binding against the type registry and the target object, so a wrong name is reported at that
 * point and not at the first press. A click looks the component up again by its type name, since
 * the binding holds the object and names, not the component itself.
 */
#include "engine/ui/button.h"

#include "engine/core/world.h"
#include "engine/ui/words.h"

namespace rodovia {

// Returns an empty string on success, otherwise the reason. The binding is built in a local and
// moved to `out` at the very end, so a failed read leaves `out` untouched.
std::string Codec<ClickBinding>::read(const json& j, ClickBinding& out, const RefResolver& r,
                                      const char*) {
    if (!j.is_object()) return "expected {\"target\", \"component\", \"operation\"}";
    // Rejecting unknown keys catches a misspelt "argument", which would otherwise pass as an
    // operation called without one.
    for (const auto& [key, _] : j.items()) {
        if (key != "target" && key != "component" && key != "operation" && key != "argument") {
            return "unknown key '" + key + "' in a click binding";
        }
    }
    if (!j.contains("target") || !j["target"].is_string()) return "target: expected an object id";
    if (!j.contains("component") || !j["component"].is_string())
        return "component: expected a type name";
    if (!j.contains("operation") || !j["operation"].is_string())
        return "operation: expected a name";
    ClickBinding b;
    b.component = j["component"].get<std::string>();
    b.operation = j["operation"].get<std::string>();
    // An absent argument becomes null, and the operation's own check below decides whether null
    // will do.
    b.argument = j.value("argument", json());
    std::string target = j["target"].get<std::string>();
    SceneObject* o = r.object(target);
    if (!o) return "target: no object with id '" + target + "'";
    b.target.reset(o);
    const TypeInfo* type = r.registry().find(b.component);
    if (!type) return "component: unknown component type '" + b.component + "'";
    if (!o->getComponent(*type)) return "target: object '" + target + "' has no " + b.component;
    const OperationInfo* op = type->operation(b.operation);
    if (!op) return "operation: " + b.component + " has no operation '" + b.operation + "'";
    std::string err = op->check(b.argument, r);
    if (!err.empty()) return "argument: " + err;
    out = std::move(b);
    return {};
}

json Codec<ClickBinding>::write(const ClickBinding& b) {
    json j = {{"target", refToJson(b.target.get())},
              {"component", b.component},
              {"operation", b.operation}};
    // Leaving a null out is lossless, because read() turns an absent argument back into null.
    if (!b.argument.is_null()) j["argument"] = b.argument;
    return j;
}

std::string Button::shownCaption() const {
    // A key takes precedence: `caption` is not shown while `captionKey` is set.
    if (captionKey.empty()) return caption;
    return wordsFor(world(), captionKey, captionArgs.vector());
}

bool Button::click() {
    if (!interactable || !activeAndEnabled()) return false;
    World& w = world();
    for (const ClickBinding& b : onClick) {
        SceneObject* target = b.target.get();
        const TypeInfo* type = w.registry().find(b.component);
        Component* c = target && type ? target->getComponent(*type) : nullptr;
        if (!c) {
            w.log().error("button '" + gameObject().path() + "': the target of " + b.operation +
                          " is gone");
            // A binding whose target is gone is logged and skipped; the later bindings and the
            // listeners still run.
            continue;
        }
        w.callOperation(*c, b.operation, b.argument);
    }
    // Copied: a listener may add or remove listeners.
    auto listeners = listeners_;
    for (auto& l : listeners) {
        w.guarded(*this, "click listener", l);
    }
    // True means the press was accepted, even if some binding had lost its target.
    return true;
}

}  // namespace rodovia
