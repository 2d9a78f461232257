#pragma once
// What the crash child writes for a given counter, so that the parent can tell whether every key
// it reads back came from the same transaction.
#include <string>

namespace rodovia::crash_child {

constexpr const char* kCounterKey = "Contador";
constexpr int kFloatKeys = 107;

inline std::string floatKey(int i) { return "Chave" + std::to_string(i); }

// Exact in a float for any counter the test reaches (< 2^23).
inline float floatValue(int counter, int i) {
    return static_cast<float>(counter) * 0.5f + static_cast<float>(i);
}

}  // namespace rodovia::crash_child
