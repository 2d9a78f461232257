#pragma once
// The form of an advertising network's ad unit ids: a fixed prefix, the publisher's account
// number, a slash and the unit number, each number of a fixed count of digits. It belongs to the
// network (its adapter and its settings): the engine passes ids through as they are.
#include <cstddef>
#include <string>
#include <string_view>

namespace rodovia {

struct AdUnitIdForm {
    std::string prefix = "ca-app-pub-";
    std::size_t accountDigits = 16;
    std::size_t unitDigits = 10;

    [[nodiscard]] bool accepts(std::string_view id) const;
    // "ca-app-pub-<16 digits>/<10 digits>", for messages.
    [[nodiscard]] std::string describe() const;
};

}  // namespace rodovia
