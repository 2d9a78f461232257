#pragma once
// The state of a World as JSON: preferences, class-wide fields, and every object (keyed by its
// scene id) with its flags, transform and every registered field of every component. The
// format is described in docs/runner.md.
#include <nlohmann/json.hpp>

namespace rodovia {

class World;

nlohmann::json dumpState(World& world);

}  // namespace rodovia
