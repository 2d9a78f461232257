#pragma once
// Search state that the GPS builds and rewrites at run time (its nodes, open and closed lists),
// shown in the dump as it stands. Scenes and scripts cannot set it: it comes from `points`.
#include <functional>
#include <string>

#include "engine/meta/codec.h"

namespace rodovia {

struct SearchView {
    std::function<json()> show;
};

template <>
struct Codec<SearchView> {
    static std::string typeName() { return "run-time search state (read only)"; }
    static std::string read(const json&, SearchView&, const RefResolver&, const char*) {
        return "is built by the GPS at start from its points and cannot be set";
    }
    static json write(const SearchView& v) { return v.show ? v.show() : json::array(); }
};

}  // namespace rodovia
