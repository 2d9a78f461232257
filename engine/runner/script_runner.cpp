#include "engine/runner/script_runner.h"
#include "engine/core/text_file.h"

#include <fmt/format.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>

#include "engine/core/world.h"
#include "engine/scene/state_dump.h"
#include "engine/ui/button.h"

namespace rodovia {

using nlohmann::json;

namespace {

const json& stepsOf(const json& script) {
    static const json empty = json::array();
    if (script.is_array()) return script;
    if (script.is_object() && script.contains("steps")) return script["steps"];
    return empty;
}

// Each step kind and the keys it may carry (the first is the one that names the kind).
struct StepShape {
    const char* kind;
    std::vector<const char*> keys;
};
const std::vector<StepShape> kShapes = {
    {"frames", {"dt"}},
    {"press", {}},
    {"hold", {"held"}},
    {"click", {}},
    {"call", {"component", "operation", "argument"}},
    {"set", {"component", "field", "value"}},
    {"setStatic", {"field", "value"}},
    {"move", {"position", "rotation"}},
    {"activate", {"active"}},
    {"pointer", {"held", "position"}},
    {"axis", {"value"}},
    {"timeScale", {}},
    {"background", {}},
    {"load", {}},
    {"dump", {}},
};

const StepShape* shapeOf(const json& step) {
    for (const auto& s : kShapes) {
        if (step.contains(s.kind)) return &s;
    }
    return nullptr;
}

Component* componentOn(World& w, SceneObject& o, const std::string& type) {
    const TypeInfo* info = w.registry().find(type);
    return info ? o.getComponent(*info) : nullptr;
}

class WorldIds : public RefResolver {
  public:
    explicit WorldIds(World& w) : w_(w) {}
    SceneObject* object(std::string_view id) const override { return w_.findById(id); }
    const TypeRegistry& registry() const override { return w_.registry(); }

  private:
    World& w_;
};

}  // namespace

ScriptRunner::ScriptRunner(World& world, std::function<void(const std::string&)> report)
    : world_(world), report_(std::move(report)) {}

std::optional<std::string> ScriptRunner::check(const json& script) {
    if (!script.is_array() &&
        !(script.is_object() && script.contains("steps") && script["steps"].is_array())) {
        return "a script is a JSON array of steps, or {\"steps\": [...]}";
    }
    const json& steps = stepsOf(script);
    for (size_t i = 0; i < steps.size(); ++i) {
        const json& step = steps[i];
        std::string where = fmt::format("step {}", i + 1);
        if (!step.is_object()) return where + ": expected an object";
        const StepShape* shape = shapeOf(step);
        if (!shape)
            return where +
                   ": unknown step (expected one of frames, press, hold, click, call, set, "
                   "setStatic, move, activate, pointer, axis, timeScale, background, load, dump)";
        for (const auto& [key, _] : step.items()) {
            bool known = key == shape->kind;
            for (const char* k : shape->keys) known = known || key == k;
            if (!known) return fmt::format("{} ({}): unknown key '{}'", where, shape->kind, key);
        }
        std::string kind = shape->kind;
        const json& v = step[kind];
        if (kind == "frames" && (!v.is_number_integer() || v.get<long long>() < 0))
            return where + ": frames must be a whole number >= 0";
        if (kind == "frames" && step.contains("dt") &&
            (!step["dt"].is_number() || step["dt"].get<double>() < 0))
            return where + ": dt must be a number >= 0";
        if ((kind == "press" || kind == "hold" || kind == "click" || kind == "load" ||
             kind == "move" || kind == "activate" || kind == "axis" || kind == "call" ||
             kind == "set" || kind == "setStatic") &&
            !v.is_string()) {
            return fmt::format("{}: '{}' must be a string", where, kind);
        }
        if ((kind == "call" && (!step.contains("component") || !step.contains("operation"))) ||
            (kind == "set" &&
             (!step.contains("component") || !step.contains("field") || !step.contains("value"))) ||
            (kind == "setStatic" && (!step.contains("field") || !step.contains("value")))) {
            return fmt::format("{} ({}): missing keys", where, kind);
        }
        if (kind == "axis" && (!step.contains("value") || !step["value"].is_number()))
            return where + ": axis needs a numeric value";
        if (kind == "hold" && step.contains("held") && !step["held"].is_boolean())
            return where + ": held must be true or false";
        if (kind == "timeScale" && !v.is_number()) return where + ": timeScale must be a number";
        if (kind == "background" && (!v.is_number() || v.get<double>() < 0))
            return where + ": background must be a number of seconds >= 0";
        if (kind == "dump" && !v.is_string() && !v.is_boolean())
            return where + ": dump is a path or true";
    }
    return std::nullopt;
}

std::optional<std::string> ScriptRunner::run(const json& script) {
    if (auto err = check(script)) return err;
    const json& steps = stepsOf(script);
    for (size_t i = 0; i < steps.size(); ++i) {
        if (stop_ && stop_()) stopped_ = true;
        if (stopped_) {
            if (report_) report_(fmt::format("stopped before step {}", i + 1));
            return std::nullopt;
        }
        if (auto err = runStep(steps[i])) return fmt::format("step {}: {}", i + 1, *err);
    }
    return std::nullopt;
}

std::optional<std::string> ScriptRunner::runStep(const json& step) {
    auto say = [&](const std::string& line) {
        if (report_) report_(line);
    };
    const StepShape* shape = shapeOf(step);
    if (!shape) return "unknown step";
    std::string kind = shape->kind;
    auto object = [&](const std::string& id) -> SceneObject* { return world_.findById(id); };

    if (kind == "frames") {
        long long n = step["frames"].get<long long>();
        float dt = step.value("dt", 1.0f / 60.0f);
        auto next = std::chrono::steady_clock::now();
        for (long long k = 0; k < n && !stopped_; ++k) {
            // The first frame after a stay in the background is as long as a window measures
            // it: the whole time away; the World does not count that time.
            const float measured = dt + static_cast<float>(std::exchange(timeAway_, 0.0));
            world_.frame(measured);
            if (stop_ && stop_()) stopped_ = true;
            if (paced_ && !stopped_) {
                // Played at the speed a player sees, so work on other threads keeps up.
                next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                    std::chrono::duration<double>(dt));
                std::this_thread::sleep_until(next);
            }
        }
        say(fmt::format("ran {} frames of {} s (frame {}, game time {:.3f} s)", n, dt,
                        world_.time().frameCount, world_.time().time));
        return std::nullopt;
    }
    if (kind == "press") {
        world_.input().pressKey(step["press"].get<std::string>());
        say("pressed key " + step["press"].get<std::string>());
        return std::nullopt;
    }
    if (kind == "hold") {
        bool held = step.value("held", true);
        world_.input().setKeyHeld(step["hold"].get<std::string>(), held);
        say((held ? "holding key " : "released key ") + step["hold"].get<std::string>());
        return std::nullopt;
    }
    if (kind == "axis") {
        world_.input().setAxis(step["axis"].get<std::string>(), step["value"].get<float>());
        return std::nullopt;
    }
    if (kind == "pointer") {
        Vector3 pos = world_.input().pointerPosition();
        if (step.contains("position")) {
            std::string err = readFloats(step["position"], &pos.x, 2);
            if (!err.empty()) return "pointer position: " + err;
        }
        bool held =
            step["pointer"].is_boolean() ? step["pointer"].get<bool>() : step.value("held", false);
        world_.input().setPointer(held, pos);
        return std::nullopt;
    }
    if (kind == "timeScale") {
        world_.time().timeScale = step["timeScale"].get<float>();
        return std::nullopt;
    }
    if (kind == "background") {
        const double seconds = step["background"].get<double>();
        world_.setInBackground(true);
        world_.setInBackground(false);
        timeAway_ += seconds;
        say(fmt::format("in the background for {} s", seconds));
        return std::nullopt;
    }
    if (kind == "load") {
        if (auto err = world_.loadSceneNow(step["load"].get<std::string>())) return *err;
        say("loaded scene " + world_.sceneName());
        return std::nullopt;
    }
    if (kind == "dump") {
        if (step["dump"].is_string()) return dumpTo(step["dump"].get<std::string>());
        return dumpTo(dumpPath_);
    }
    if (kind == "setStatic") {
        std::string typeName = step["setStatic"].get<std::string>();
        const TypeInfo* type = world_.registry().find(typeName);
        if (!type) return "unknown component type '" + typeName + "'";
        std::string fieldName = step["field"].get<std::string>();
        const FieldInfo* f = type->staticField(fieldName);
        if (!f) return typeName + " has no class-wide field '" + fieldName + "'";
        std::string err = f->read(nullptr, step["value"], WorldIds(world_));
        if (!err.empty()) return typeName + "." + fieldName + ": " + err;
        say(fmt::format("set {}.{} = {}", typeName, fieldName, step["value"].dump()));
        return std::nullopt;
    }

    // The remaining steps name an object by its scene id.
    std::string id = step[kind].get<std::string>();
    SceneObject* o = object(id);
    if (!o) return "no object with id '" + id + "'";

    if (kind == "click") {
        auto* b = o->getComponent<Button>();
        if (!b) return "object '" + id + "' has no Button";
        bool clicked = false;
        if (!world_.guardedWork("click on '" + id + "'", [&] { clicked = b->click(); })) {
            return "click on '" + id + "' failed (see the log)";
        }
        if (!clicked) {
            world_.log().error("click on '" + id +
                               "' ignored: the button is hidden or not interactable");
            say("click on " + id + " ignored (hidden or not interactable)");
        } else {
            say("clicked " + id);
        }
        return std::nullopt;
    }
    if (kind == "activate") {
        o->setActive(step.value("active", true));
        return std::nullopt;
    }
    if (kind == "move") {
        if (step.contains("position")) {
            Vector3 p;
            std::string err = readFloats(step["position"], &p.x, 3);
            if (!err.empty()) return "position: " + err;
            o->transform.setPosition(p);
        }
        if (step.contains("rotation")) {
            Vector3 e;
            std::string err = readFloats(step["rotation"], &e.x, 3);
            if (!err.empty()) return "rotation: " + err;
            o->transform.setRotation(Quaternion::euler(e));
        }
        say("moved " + id);
        return std::nullopt;
    }
    std::string typeName = step["component"].get<std::string>();
    Component* c = componentOn(world_, *o, typeName);
    if (!c) return "object '" + id + "' has no " + typeName;
    if (kind == "call") {
        std::string op = step["operation"].get<std::string>();
        if (auto err = world_.callOperation(*c, op, step.value("argument", json()))) {
            return typeName + "." + op + ": " + *err;
        }
        say(fmt::format("called {}.{} on {}", typeName, op, id));
        return std::nullopt;
    }
    if (kind == "set") {
        std::string fieldName = step["field"].get<std::string>();
        if (fieldName == "enabled") {
            if (!step["value"].is_boolean()) return "enabled: expected true or false";
            c->enabled = step["value"].get<bool>();
            return std::nullopt;
        }
        const FieldInfo* f = c->type().field(fieldName);
        if (!f) return typeName + " has no field '" + fieldName + "'";
        std::string err = f->read(c, step["value"], WorldIds(world_));
        if (!err.empty()) return typeName + "." + fieldName + ": " + err;
        say(fmt::format("set {}.{} on {} = {}", typeName, fieldName, id, step["value"].dump()));
        return std::nullopt;
    }
    return "unknown step";
}

std::optional<std::string> ScriptRunner::dumpTo(const std::string& path) {
    lastDump_ = dumpState(world_);
    if (path.empty()) return std::nullopt;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return "cannot write the dump to " + path;
    out << lastDump_.dump(2) << '\n';
    if (!out) return "cannot write the dump to " + path;
    if (report_) report_("dumped the state to " + path);
    return std::nullopt;
}

std::optional<std::string> readScriptFile(const std::string& path, json& out) {
    auto text = readWholeFile(path);
    if (!text) return "script " + path + ": cannot be read";
    try {
        out = json::parse(*text);
    } catch (const json::parse_error& e) {
        return "script " + path + ": not valid JSON: " + e.what();
    }
    if (auto err = ScriptRunner::check(out)) return "script " + path + ": " + *err;
    return std::nullopt;
}

}  // namespace rodovia
