/*
 * Turns the JSON text of the vehicle settings into a table of checked specs. loadFile reads the
 * text and hands it to parse, which walks the document through small readers that check a value
 * and give it back, carrying its JSON path along for messages. The first bad value throws a
 * ParseError; parse catches it and returns its text, so a caller gets either the whole table or
 * one error.
 */
#include "engine/vehicle/vehicle_table.h"

#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>

#include "engine/core/json_text.h"
#include "engine/core/text_file.h"

namespace rodovia {

namespace {

using nlohmann::json;

// Carries the message from the reader that found the mistake straight up to VehicleTable::parse,
// so the readers in between need no error handling.
struct ParseError {
    std::string text;
};

[[noreturn]] void fail(const std::string& pointer, const std::string& what) {
    throw ParseError{(pointer.empty() ? "/" : pointer) + ": " + what};
}

// Escapes a key for use as one step of a JSON Pointer, where "/" separates steps and "~" starts an
// escape: the key "a/b~c" becomes "a~1b~0c". Without this, a key holding a slash would read as two
// levels in the message.
std::string token(const std::string& key) {
    std::string out;
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

// An object whose keys are all among `known` (and, unless optional, present).
const json& object(const json& v, const std::string& at, std::initializer_list<const char*> known,
                   std::initializer_list<const char*> optional = {}) {
    // Has to come first, since walking and looking up keys below assumes an object.
    if (!v.is_object()) fail(at, std::string("expected an object, found ") + v.type_name());
    // Unknown keys are looked for before missing ones, so a misspelt required key is reported
    // under the spelling in the file.
    for (const auto& [key, value] : v.items()) {
        bool ok = false;
        for (const char* k : known) ok = ok || key == k;
        for (const char* k : optional) ok = ok || key == k;
        if (!ok) fail(at + "/" + token(key), "unknown key");
    }
    for (const char* k : known)
        if (!v.contains(k)) fail(at, std::string("missing \"") + k + "\"");
    // Gives back the same reference, so a caller can check and bind in one expression. Callers
    // index their required keys with [] only after this check: on a const json value, [] with an
    // absent key is undefined behaviour, not an error.
    return v;
}

float number(const json& v, const std::string& at, bool positive = false) {
    if (!v.is_number()) fail(at, std::string("expected a number, found ") + v.type_name());
    const double d = v.get<double>();
    // The check is made on the double, before narrowing to float. A magnitude of exactly 1e7 still
    // passes, and negative numbers pass too unless the caller asks for a positive one.
    if (!std::isfinite(d) || std::abs(d) > 1e7) fail(at, "expected a number of sensible size");
    if (positive && d <= 0) fail(at, "expected a positive number");
    return static_cast<float>(d);
}

bool boolean(const json& v, const std::string& at) {
    if (!v.is_boolean()) fail(at, std::string("expected true or false, found ") + v.type_name());
    return v.get<bool>();
}

Vector3 vector(const json& v, const std::string& at) {
    if (!v.is_array() || v.size() != 3) fail(at, "expected three numbers [x, y, z]");
    // The braces evaluate from left to right, so when several components are bad the message names
    // the first.
    return {number(v[0], at + "/0"), number(v[1], at + "/1"), number(v[2], at + "/2")};
}

// Checks only the kind and the lower limit on length; the entries, and any upper limit, are left
// to the caller.
const json& array(const json& v, const std::string& at, size_t least) {
    if (!v.is_array() || v.size() < least)
        fail(at, "expected an array of at least " + std::to_string(least) + " entries");
    return v;
}

// Center may lie anywhere, but each side of the box must be above zero, so flat or inverted boxes
// are refused.
BoxSpec box(const json& v, const std::string& at) {
    object(v, at, {"center", "size"});
    BoxSpec b{vector(v["center"], at + "/center"), vector(v["size"], at + "/size")};
    if (b.size.x <= 0 || b.size.y <= 0 || b.size.z <= 0) fail(at + "/size", "expected sizes > 0");
    return b;
}

EngineSpec engine(const json& v, const std::string& at) {
    object(v, at,
           {"powerKw", "peakTorque", "torqueCurve", "idleRpm", "shiftUpRpm", "shiftDownRpm",
            "redlineRpm", "engineBrake"});
    EngineSpec e;
    e.powerKw = number(v["powerKw"], at + "/powerKw", true);
    e.peakTorque = number(v["peakTorque"], at + "/peakTorque", true);
    e.idleRpm = number(v["idleRpm"], at + "/idleRpm", true);
    e.shiftUpRpm = number(v["shiftUpRpm"], at + "/shiftUpRpm", true);
    e.shiftDownRpm = number(v["shiftDownRpm"], at + "/shiftDownRpm", true);
    e.redlineRpm = number(v["redlineRpm"], at + "/redlineRpm", true);
    e.engineBrake = number(v["engineBrake"], at + "/engineBrake");
    // Shifting down must happen at lower revs than shifting up, strictly, while shifting up
    // exactly at the redline is allowed: 1050, 1900, 2500 passes, and so does 1050, 2500, 2500.
    if (e.shiftDownRpm >= e.shiftUpRpm || e.shiftUpRpm > e.redlineRpm)
        fail(at, "expected shiftDownRpm < shiftUpRpm <= redlineRpm");
    const json& curve = array(v["torqueCurve"], at + "/torqueCurve", 2);
    // Drops any points a fresh EngineSpec may start with, so the curve holds the file's points
    // alone and the rising check below starts from nothing.
    e.torqueCurve.clear();
    for (size_t i = 0; i < curve.size(); ++i) {
        const std::string p = at + "/torqueCurve/" + std::to_string(i);
        if (!curve[i].is_array() || curve[i].size() != 2) fail(p, "expected [rpm, fraction]");
        const float rpm = number(curve[i][0], p + "/0", true);
        const float share = number(curve[i][1], p + "/1");
        // Equal rpm fails as well as falling rpm, so neighbouring points always have a distance
        // above zero between them. In [[600, 0.55], [600, 0.7]] the error points to
        // torqueCurve/1/0.
        if (!e.torqueCurve.empty() && rpm <= e.torqueCurve.back().first)
            fail(p + "/0", "expected the rpm to rise along the curve");
        e.torqueCurve.emplace_back(rpm, share);
    }
    return e;
}

// Builds one spec in the order of the statements, stopping at the first failure. The key check at
// the top covers this level only; nested objects are checked when they are reached.
VehicleSpec vehicle(const std::string& name, const json& v, const std::string& at) {
    object(v, at,
           {"class", "mass", "centerOfMass", "wheelRadius", "track", "axles", "engine", "gears",
            "reverseGear", "finalDrive", "topSpeedKmh", "brakeForce", "colliders", "camera"},
           {"trailer", "mounts"});
    VehicleSpec s;
    s.name = name;
    if (!v["class"].is_string()) fail(at + "/class", "expected a class name");
    s.vehicleClass = v["class"].get<std::string>();
    s.mass = number(v["mass"], at + "/mass", true);
    s.centerOfMass = vector(v["centerOfMass"], at + "/centerOfMass");
    s.wheelRadius = number(v["wheelRadius"], at + "/wheelRadius", true);
    s.track = number(v["track"], at + "/track", true);
    const json& axles = array(v["axles"], at + "/axles", 2);
    if (axles.size() > 8) fail(at + "/axles", "expected at most 8 axles");
    for (size_t i = 0; i < axles.size(); ++i) {
        const std::string p = at + "/axles/" + std::to_string(i);
        object(axles[i], p, {"z", "steered", "driven"});
        // The two flags are reported under the path of the axle itself, while z gets its own path.
        s.axles.push_back({number(axles[i]["z"], p + "/z"), boolean(axles[i]["steered"], p),
                           boolean(axles[i]["driven"], p)});
    }
    bool driven = false;
    for (const AxleSpec& a : s.axles) driven = driven || a.driven;
    // Which axle is driven is up to the file, but one of them must be.
    if (!driven) fail(at + "/axles", "expected at least one driven axle");
    s.engine = engine(v["engine"], at + "/engine");
    const json& gears = array(v["gears"], at + "/gears", 1);
    for (size_t i = 0; i < gears.size(); ++i)
        s.gears.push_back(number(gears[i], at + "/gears/" + std::to_string(i), true));
    s.reverseGear = number(v["reverseGear"], at + "/reverseGear", true);
    s.finalDrive = number(v["finalDrive"], at + "/finalDrive", true);
    s.topSpeedKmh = number(v["topSpeedKmh"], at + "/topSpeedKmh", true);
    s.brakeForce = number(v["brakeForce"], at + "/brakeForce", true);
    const json& colliders = object(v["colliders"], at + "/colliders", {"cab", "body"}, {"trailer"});
    s.cab = box(colliders["cab"], at + "/colliders/cab");
    s.body = box(colliders["body"], at + "/colliders/body");
    if (colliders.contains("trailer"))
        s.trailerBox = box(colliders["trailer"], at + "/colliders/trailer");
    const json& camera = object(v["camera"], at + "/camera", {"distance", "height", "lookAt"});
    s.camera.distance = number(camera["distance"], at + "/camera/distance", true);
    s.camera.height = number(camera["height"], at + "/camera/height");
    s.camera.lookAt = vector(camera["lookAt"], at + "/camera/lookAt");
    // When the key is absent, s.trailer is left as the spec was constructed. The trailer needs
    // only one axle, against two for the vehicle, and each is stored as its bare z value.
    if (v.contains("trailer")) {
        const std::string p = at + "/trailer";
        const json& t = object(v["trailer"], p, {"hitch", "axles", "mass"});
        TrailerSpec trailer;
        trailer.hitch = vector(t["hitch"], p + "/hitch");
        trailer.mass = number(t["mass"], p + "/mass", true);
        const json& ta = array(t["axles"], p + "/axles", 1);
        for (size_t i = 0; i < ta.size(); ++i) {
            const std::string q = p + "/axles/" + std::to_string(i);
            object(ta[i], q, {"z"});
            trailer.axles.push_back(number(ta[i]["z"], q + "/z"));
        }
        s.trailer = std::move(trailer);
    }
    if (v.contains("mounts")) {
        const json& mounts = v["mounts"];
        if (!mounts.is_object()) fail(at + "/mounts", "expected an object of mounts by part name");
        for (const auto& [part, m] : mounts.items()) {
            const std::string p = at + "/mounts/" + token(part);
            object(m, p, {"position"}, {"scale", "on"});
            // Only the position is given here; scale and onTrailer keep the defaults of MountSpec
            // unless the file sets them below.
            MountSpec mount{vector(m["position"], p + "/position")};
            if (m.contains("scale")) mount.scale = vector(m["scale"], p + "/scale");
            if (m.contains("on")) {
                // The key has a single accepted value. A mount on the vehicle itself is written by
                // leaving "on" out.
                if (m["on"] != "trailer") fail(p + "/on", "expected \"trailer\"");
                mount.onTrailer = true;
            }
            if (mount.scale.x <= 0 || mount.scale.y <= 0 || mount.scale.z <= 0)
                fail(p + "/scale", "expected scales > 0");
            s.mounts.emplace(part, mount);
        }
    }
    return s;
}

}  // namespace

// The path serves twice: to open the file, and as the source name that starts each message from
// parse.
VehicleTable::LoadResult VehicleTable::loadFile(const std::string& path) {
    TextFileRead file = readTextFile(path);
    if (!file.text) {
        return {std::nullopt,
                printable(path) + (file.missing ? ": cannot open the file" : ": " + file.error)};
    }
    return parse(*file.text, path);
}

VehicleTable::LoadResult VehicleTable::parse(std::string_view text, std::string_view source) {
    JsonParse parsed = parseJsonText(text);
    if (!parsed.document) {
        return {std::nullopt, printable(source) + ": not valid JSON: " + parsed.failure->text()};
    }
    // Filled locally and moved out only at the end, so a failure in the last vehicle discards
    // those already read.
    VehicleTable table;
    try {
        const json& root = object(*parsed.document, "", {"vehicles"});
        const json& vehicles = root["vehicles"];
        // An empty object is an error as well, so a table that loads holds at least one vehicle.
        if (!vehicles.is_object() || vehicles.empty())
            fail("/vehicles", "expected an object of vehicles by name");
        for (const auto& [name, value] : vehicles.items())
            table.specs_.emplace(name, vehicle(name, value, "/vehicles/" + token(name)));
    } catch (const ParseError& e) {
        return {std::nullopt, printable(source) + ": " + printable(e.text)};
    }
    return {std::move(table), {}};
}

}  // namespace rodovia
