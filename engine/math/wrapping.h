#pragma once
// A browse index or a counter stepped past the end of int wraps to the other end, as the
// game's indices always have; never the undefined overflow of plain int arithmetic (a save or
// a scene may start an index at the largest int).
namespace rodovia {

[[nodiscard]] constexpr int wrappingAdd(int a, int b) {
    return static_cast<int>(static_cast<unsigned>(a) + static_cast<unsigned>(b));
}

}  // namespace rodovia
