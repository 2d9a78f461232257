/*
 * Builds the JSON steps with which shop tests press buttons, set DataGame statics, and set fields
 * or call operations of the workshop's Oficina component; nothing happens until a session plays
 * them.
 */
#pragma once
// Runner steps the shop tests share.
#include <string>

#include "tests/game/game_session.h"

namespace rodovia::testing {

inline json click(const std::string& id) { return {{"click", id}}; }
inline json setStatic(const char* field, json value) {
    return {{"setStatic", "DataGame"}, {"field", field}, {"value", std::move(value)}};
}
inline json callWorkshop(const std::string& op) {
    return {{"call", "workshop"}, {"component", "Oficina"}, {"operation", op}};
}
inline json setWorkshop(const char* field, json value) {
    return {{"set", "workshop"},
            {"component", "Oficina"},
            {"field", field},
            {"value", std::move(value)}};
}

}  // namespace rodovia::testing
