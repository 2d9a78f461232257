/*
 * Plays a JSON script against a World: it runs frames, feeds input, clicks buttons, sets fields,
 * loads scenes and dumps state. check compares a script with a table of step shapes without
 * touching a World; run calls it first, then hands the steps to runStep in order until one fails
 * or a stop is asked for. Errors come back as text and an empty optional means no error, while
 * progress goes to the report callback. Time spent in the background is carried over to the next
 * frame a script runs.
 */
#include "engine/runner/script_runner.h"
#include "engine/core/json_text.h"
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

// Returns a reference into the script, so the script must outlive it. The fallback is static for
// the same reason: a local array would be gone on return.
const json& stepsOf(const json& script) {
    static const json empty = json::array();
    if (script.is_array()) return script;
    if (script.is_object() && script.contains("steps")) return script["steps"];
    return empty;
}

// What a key of a step must hold.
enum class Want {
    String,      // a string
    Boolean,     // true or false
    Number,      // a number within float's range
    Frames,      // a whole number 0..kMaxFramesPerStep
    FrameTime,   // seconds, 0..kMaxFrameSeconds
    TimeScale,   // 0..kMaxTimeScale
    Away,        // seconds in the background, 0..kMaxBackgroundSeconds
    Position2,   // [x, y]
    Position3,   // [x, y, z]
    DumpTarget,  // a path, or a boolean (the --dump file)
    Any,         // any JSON value; its reader checks it when the step runs
};

// One row of the key table: checkStep refuses keys without a row, checks the value against `want`,
// and asks for the key itself when `required` is set.
struct KeyShape {
    const char* key;
    Want want;
    bool required;
};

// Each step kind and the keys it may carry (the kind's own key comes first).
struct StepShape {
    const char* kind;
    std::vector<KeyShape> keys;
};
// A new kind needs an entry here, a branch in runStep and its name in checkStep's message. No kind
// lists another kind's key, so a step naming two kinds is refused.
const std::vector<StepShape> kShapes = {
    {"frames", {{"frames", Want::Frames, true}, {"dt", Want::FrameTime, false}}},
    {"press", {{"press", Want::String, true}}},
    {"hold", {{"hold", Want::String, true}, {"held", Want::Boolean, false}}},
    {"click", {{"click", Want::String, true}}},
    {"call",
     {{"call", Want::String, true},
      {"component", Want::String, true},
      {"operation", Want::String, true},
      {"argument", Want::Any, false}}},
    {"set",
     {{"set", Want::String, true},
      {"component", Want::String, true},
      {"field", Want::String, true},
      {"value", Want::Any, true}}},
    {"setStatic",
     {{"setStatic", Want::String, true},
      {"field", Want::String, true},
      {"value", Want::Any, true}}},
    {"move",
     {{"move", Want::String, true},
      {"position", Want::Position3, false},
      {"rotation", Want::Position3, false}}},
    {"activate", {{"activate", Want::String, true}, {"active", Want::Boolean, false}}},
    {"pointer", {{"pointer", Want::Boolean, true}, {"position", Want::Position2, false}}},
    {"axis", {{"axis", Want::String, true}, {"value", Want::Number, true}}},
    {"timeScale", {{"timeScale", Want::TimeScale, true}}},
    {"background", {{"background", Want::Away, true}}},
    {"load", {{"load", Want::String, true}}},
    {"dump", {{"dump", Want::DumpTarget, true}}},
};

// The first kind in table order whose key the step holds. For a step with both "press" and "hold"
// that is press, and checkStep then reports 'hold' as an unknown key.
const StepShape* shapeOf(const json& step) {
    for (const auto& s : kShapes) {
        if (step.contains(s.kind)) return &s;
    }
    return nullptr;
}

// Empty when `v` is what `want` asks for, else what was expected.
std::string checkValue(const json& v, Want want) {
    float f = 0;
    switch (want) {
        case Want::String:
            return v.is_string() ? "" : "expected a string";
        case Want::Boolean:
            return v.is_boolean() ? "" : "expected true or false";
        case Want::Number:
            return readFloat(v, f);
        case Want::Frames: {
            long long n = 0;
            // The reader's own message is dropped for one that says what is counted and gives the
            // limit.
            return readInteger(v, 0, kMaxFramesPerStep, n).empty()
                       ? ""
                       : fmt::format("expected a whole number of frames 0 to {}",
                                     kMaxFramesPerStep);
        }
        case Want::FrameTime:
            // Both ends are allowed. is_number comes first because get<double> throws on a string
            // or an object.
            return v.is_number() && v.get<double>() >= 0 && v.get<double>() <= kMaxFrameSeconds
                       ? ""
                       : fmt::format("expected seconds 0 to {}", kMaxFrameSeconds);
        case Want::TimeScale:
            return v.is_number() && v.get<double>() >= 0 && v.get<double>() <= kMaxTimeScale
                       ? ""
                       : fmt::format("expected a number 0 to {}", kMaxTimeScale);
        case Want::Away:
            return v.is_number() && v.get<double>() >= 0 && v.get<double>() <= kMaxBackgroundSeconds
                       ? ""
                       : fmt::format("expected seconds 0 to {}", kMaxBackgroundSeconds);
        case Want::Position2: {
            float p[2];
            return readFloats(v, p, 2);
        }
        case Want::Position3: {
            float p[3];
            return readFloats(v, p, 3);
        }
        case Want::DumpTarget:
            // An empty path is refused here, and so is false: leaving the step out is the way not
            // to dump.
            return (v.is_string() && !v.get<std::string>().empty()) || v == json(true)
                       ? ""
                       : "expected a path or true";
        case Want::Any:
            return "";
    }
    return "";
}

// The first problem of one step, without its number.
std::optional<std::string> checkStep(const json& step) {
    if (!step.is_object()) return "expected an object";
    const StepShape* shape = shapeOf(step);
    if (!shape)
        return "unknown step (expected one of frames, press, hold, click, call, set, setStatic, "
               "move, activate, pointer, axis, timeScale, background, load, dump)";
    // Unknown keys and bad values are reported before missing keys, so a misspelt key is named
    // itself rather than as the absence of the right one.
    for (const auto& [key, value] : step.items()) {
        const KeyShape* known = nullptr;
        for (const auto& k : shape->keys) {
            if (key == k.key) known = &k;
        }
        if (!known) return fmt::format("({}): unknown key '{}'", shape->kind, printable(key));
        std::string err = checkValue(value, known->want);
        if (!err.empty()) return fmt::format("({}): {}: {}", shape->kind, key, err);
    }
    // Values present have passed by now; what is left to check is whether a required key is
    // absent.
    for (const auto& k : shape->keys) {
        if (k.required && !step.contains(k.key))
            return fmt::format("({}): missing key '{}'", shape->kind, k.key);
    }
    return std::nullopt;
}

// Null both for a type name the registry does not know and for an object without such a component;
// runStep words the two alike.
Component* componentOn(World& w, SceneObject& o, const std::string& type) {
    const TypeInfo* info = w.registry().find(type);
    return info ? o.getComponent(*info) : nullptr;
}

// Lets a field reader turn object ids and type names inside a JSON value into the World's own
// objects and types. It holds a reference, so it must not outlive the World; runStep makes one for
// each read.
class WorldIds : public RefResolver {
  public:
    explicit WorldIds(World& w) : w_(w) {}
    SceneObject* object(std::string_view id) const override { return w_.findById(id); }
    const TypeRegistry& registry() const override { return w_.registry(); }

  private:
    World& w_;
};

}  // namespace

// The report callback may be empty; it is tested before each call.
ScriptRunner::ScriptRunner(World& world, std::function<void(const std::string&)> report)
    : world_(world), report_(std::move(report)) {}

// Needs no World, so a script can be checked before there is one. Unknown object ids, types,
// fields and operations therefore show up when their step runs.
std::optional<std::string> ScriptRunner::check(const json& script) {
    if (!script.is_array() &&
        !(script.is_object() && script.contains("steps") && script["steps"].is_array())) {
        return "a script is a JSON array of steps, or {\"steps\": [...]}";
    }
    if (script.is_object()) {
        for (const auto& [key, _] : script.items()) {
            if (key != "steps") return "unknown key '" + printable(key) + "' (expected steps)";
        }
    }
    const json& steps = stepsOf(script);
    for (size_t i = 0; i < steps.size(); ++i) {
        if (auto err = checkStep(steps[i])) {
            // Messages from a known kind start with "(", others do not, which picks the separator:
            // "step 1 (axis): missing key 'value'" but "step 1: expected an object".
            return fmt::format("step {}{}{}", i + 1, (*err)[0] == '(' ? " " : ": ", *err);
        }
    }
    return std::nullopt;
}

std::optional<std::string> ScriptRunner::run(const json& script) {
    // The whole script is checked before the first step, so a malformed last step cannot leave the
    // World half changed. A step that fails while running still leaves the earlier ones' effects
    // in place.
    if (auto err = check(script)) return err;
    const json& steps = stepsOf(script);
    for (size_t i = 0; i < steps.size(); ++i) {
        if (stop_ && stop_()) stopped_ = true;
        // stopped_ may also have been set inside a frames step. Stopping is not an error, so the
        // caller gets an empty result. run does not clear the flag.
        if (stopped_) {
            if (report_) report_(fmt::format("stopped before step {}", i + 1));
            return std::nullopt;
        }
        // A step's message names what the script named: shown escaped, like the script's bytes.
        if (auto err = runStep(steps[i])) return fmt::format("step {}: {}", i + 1, printable(*err));
    }
    return std::nullopt;
}

std::optional<std::string> ScriptRunner::runStep(const json& step) {
    // A report names what the script named: shown escaped, like the script's bytes.
    auto say = [&](const std::string& line) {
        if (report_) report_(printable(line));
    };
    // The reads below take keys and types for granted: get would throw on a wrong type. Steps
    // coming from run have passed this already.
    if (auto err = checkStep(step)) return *err;
    std::string kind = shapeOf(step)->kind;
    auto object = [&](const std::string& id) -> SceneObject* { return world_.findById(id); };

    if (kind == "frames") {
        const long long n = step["frames"].get<long long>();
        const float dt = step.contains("dt") ? step["dt"].get<float>() : 1.0f / 60.0f;
        // The pacing clock adds up due times instead of sleeping dt after each frame. With dt
        // 0.02, frames are due to end at 20, 40 and 60 ms; if the first takes 30 ms there is no
        // wait, and the second still ends at 40 if it is quick enough.
        auto next = std::chrono::steady_clock::now();
        for (long long k = 0; k < n && !stopped_; ++k) {
            // The first frame after a stay in the background is as long as a window measures
            // it: the whole time away; the World does not count that time.
            const float measured = dt + static_cast<float>(std::exchange(timeAway_, 0.0));
            // A frame_ callback, when set, replaces the direct call to the World; a frame goes
            // through one or the other.
            if (frame_) {
                frame_(measured);
            } else {
                world_.frame(measured);
            }
            // Asked after each frame too, so a long frames step can be cut short; run then ends
            // before the next step.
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
        // Without "held" the key goes down; {"hold": ..., "held": false} lets it go.
        const bool held = step.contains("held") ? step["held"].get<bool>() : true;
        world_.input().setKeyHeld(step["hold"].get<std::string>(), held);
        say((held ? "holding key " : "released key ") + step["hold"].get<std::string>());
        return std::nullopt;
    }
    if (kind == "axis") {
        world_.input().setAxis(step["axis"].get<std::string>(), step["value"].get<float>());
        return std::nullopt;
    }
    if (kind == "pointer") {
        // Starts from the present position, so a step without one changes just the pressed state.
        Vector3 pos = world_.input().pointerPosition();
        if (step.contains("position")) {
            // Two floats written from &pos.x fill x and y, which relies on Vector3 keeping them
            // next to each other; z stays as it was.
            std::string err = readFloats(step["position"], &pos.x, 2);
            if (!err.empty()) return "pointer position: " + err;
        }
        const bool held = step["pointer"].get<bool>();
        world_.input().setPointer(held, pos);
        return std::nullopt;
    }
    if (kind == "timeScale") {
        world_.time().timeScale = step["timeScale"].get<float>();
        return std::nullopt;
    }
    if (kind == "background") {
        const double seconds = step["background"].get<double>();
        // The World sees the leave and the return back to back, with no real waiting.
        world_.setInBackground(true);
        world_.setInBackground(false);
        // Added, not assigned: stays of 10 s and 20 s with no frame between them make the next
        // frame 30 s longer. The frames step takes the sum once and resets it to 0.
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
        // true: the --dump file
        return dumpTo(dumpPath_);
    }
    if (kind == "setStatic") {
        std::string typeName = step["setStatic"].get<std::string>();
        const TypeInfo* type = world_.registry().find(typeName);
        if (!type) return "unknown component type '" + typeName + "'";
        std::string fieldName = step["field"].get<std::string>();
        const FieldInfo* f = type->staticField(fieldName);
        if (!f) return typeName + " has no class-wide field '" + fieldName + "'";
        // A class-wide field belongs to no instance, hence the null object. The value is checked
        // here, since checkStep lets any JSON through for it.
        std::string err = f->read(nullptr, step["value"], WorldIds(world_));
        if (!err.empty()) return typeName + "." + fieldName + ": " + err;
        say(fmt::format("set {}.{} = {}", typeName, fieldName, dumpJson(step["value"])));
        return std::nullopt;
    }

    // The remaining steps name an object by its scene id.
    std::string id = step[kind].get<std::string>();
    // Looked up afresh for each step; no object pointer is kept between steps, so a load in
    // between cannot leave a stale one.
    SceneObject* o = object(id);
    if (!o) return "no object with id '" + id + "'";

    if (kind == "click") {
        auto* b = o->getComponent<Button>();
        if (!b) return "object '" + id + "' has no Button";
        // Two outcomes are kept apart: guardedWork returning false fails the step and ends the
        // script, while `clicked` tells whether the button took the click.
        bool clicked = false;
        if (!world_.guardedWork("click on '" + id + "'", [&] { clicked = b->click(); })) {
            return "click on '" + id + "' failed (see the log)";
        }
        // An ignored click is logged as an error, yet the step succeeds and the script goes on.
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
        o->setActive(step.contains("active") ? step["active"].get<bool>() : true);
        return std::nullopt;
    }
    if (kind == "move") {
        // Position and rotation are each optional; the one left out keeps its value.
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
    // Just call and set get this far, and both must carry "component".
    Component* c = componentOn(world_, *o, typeName);
    if (!c) return "object '" + id + "' has no " + typeName;
    if (kind == "call") {
        std::string op = step["operation"].get<std::string>();
        // An operation called without "argument" receives JSON null. The object is static so that
        // the reference below has something lasting to bind to.
        static const json kNoArgument;
        const json& argument = step.contains("argument") ? step["argument"] : kNoArgument;
        if (auto err = world_.callOperation(*c, op, argument)) {
            return typeName + "." + op + ": " + *err;
        }
        say(fmt::format("called {}.{} on {}", typeName, op, id));
        return std::nullopt;
    }
    if (kind == "set") {
        std::string fieldName = step["field"].get<std::string>();
        // `enabled` is a member of the component, set directly before any field lookup. checkStep
        // accepts any value for "value", so the type is tested here.
        if (fieldName == "enabled") {
            if (!step["value"].is_boolean()) return "enabled: expected true or false";
            c->enabled = step["value"].get<bool>();
            return std::nullopt;
        }
        const FieldInfo* f = c->type().field(fieldName);
        if (!f) return typeName + " has no field '" + fieldName + "'";
        // The field's own reader judges the value; a mismatch comes back as text and fails the
        // step.
        std::string err = f->read(c, step["value"], WorldIds(world_));
        if (!err.empty()) return typeName + "." + fieldName + ": " + err;
        say(fmt::format("set {}.{} on {} = {}", typeName, fieldName, id, dumpJson(step["value"])));
        return std::nullopt;
    }
    // Every kind in kShapes returns above; this is for one added there without a branch.
    return "unknown step";
}

std::optional<std::string> ScriptRunner::dumpTo(const std::string& path) {
    // Taken before the path is looked at, so lastDump_ holds the state even when no file is wanted
    // or it cannot be opened.
    lastDump_ = dumpState(world_);
    if (path.empty()) return std::nullopt;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return "cannot write the dump to " + path;
    out << dumpJson(lastDump_, 2) << '\n';
    if (!out) return "cannot write the dump to " + path;
    if (report_) report_("dumped the state to " + printable(path));
    return std::nullopt;
}

// Reads, parses and checks, stopping at the first failure. `out` is filled before the check, so a
// well-formed JSON file with a bad step still replaces its contents; use it just when the result
// is empty.
std::optional<std::string> readScriptFile(const std::string& path, json& out) {
    const std::string shown = printable(path);
    TextFileRead file = readTextFile(path);
    if (!file.text) return "script " + shown + ": " + file.error;
    JsonParse parsed = parseJsonText(*file.text);
    if (!parsed.document) return "script " + shown + ": not valid JSON: " + parsed.failure->text();
    out = std::move(*parsed.document);
    if (auto err = ScriptRunner::check(out)) return "script " + shown + ": " + *err;
    return std::nullopt;
}

}  // namespace rodovia
