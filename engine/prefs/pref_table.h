#pragma once
// The preference values as the game sees them, plus the keys changed since the last write to
// disk. The game rewrites all its keys every frame, so a lookup must be cheap: an open-addressing
// index over a vector of entries, hashed a word at a time, taking a string_view and never
// building a std::string for a key that exists.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/prefs/preference_store.h"

namespace rodovia {

struct PrefEntry {
    std::string key;
    PreferenceStore::Value value;
    bool pending = false;
};

class PrefTable {
  public:
    [[nodiscard]] const PreferenceStore::Value* find(std::string_view key) const {
        const int64_t index = indexOf(key, hashOf(key));
        return index < 0 ? nullptr : &entries_[static_cast<size_t>(index)].value;
    }
    // The key's index for entry(), or -1.
    [[nodiscard]] int64_t findIndex(std::string_view key) const {
        return indexOf(key, hashOf(key));
    }
    // Marks the key pending unless it already holds exactly this value (same type, same bits).
    void setFloat(std::string_view key, float value) { set(key, value); }
    void setInt(std::string_view key, int value) { set(key, value); }
    // A value read from disk: stored as is, not pending. Only before the first set.
    void load(std::string key, PreferenceStore::Value value);

    // Indices (for entry()) of the changed keys, in the order they first changed.
    [[nodiscard]] const std::vector<uint32_t>& pending() const { return pending_; }
    [[nodiscard]] const PrefEntry& entry(uint32_t index) const { return entries_[index]; }
    void clearPending();

    [[nodiscard]] size_t size() const { return entries_.size(); }
    [[nodiscard]] std::map<std::string, PreferenceStore::Value> snapshot() const;

  private:
    struct Slot {
        uint32_t hash = 0;
        uint32_t entry = 0;  // index + 1; 0 marks an empty slot
    };

    [[nodiscard]] static uint32_t hashOf(std::string_view key);
    [[nodiscard]] static bool sameKey(std::string_view a, std::string_view b);
    [[nodiscard]] int64_t indexOf(std::string_view key, uint32_t hash) const;
    uint32_t insert(std::string key, uint32_t hash, PreferenceStore::Value value);
    void grow();
    template <typename T>
    void set(std::string_view key, T value);
    void markPending(uint32_t index);

    std::vector<PrefEntry> entries_;
    std::vector<Slot> slots_;  // size is zero or a power of two, at most half full
    std::vector<uint32_t> pending_;
};

// Hot paths, inline: the game calls them about a hundred times per frame.

namespace prefs_detail {

template <typename T>
bool sameBits(const PreferenceStore::Value& stored, T value) {
    const T* old = std::get_if<T>(&stored);
    if (old == nullptr) return false;
    if constexpr (std::is_same_v<T, float>) {
        return std::bit_cast<std::uint32_t>(*old) == std::bit_cast<std::uint32_t>(value);
    } else {
        return *old == value;
    }
}

inline constexpr uint64_t kHashMul = 0x9E3779B97F4A7C15ull;

}  // namespace prefs_detail

inline uint32_t PrefTable::hashOf(std::string_view key) {
    // Eight bytes per multiply; keys are short, so this is a handful of instructions.
    const char* p = key.data();
    size_t n = key.size();
    uint64_t h = n * prefs_detail::kHashMul;
    while (n >= 8) {
        uint64_t word;
        std::memcpy(&word, p, 8);
        h = (h ^ word) * prefs_detail::kHashMul;
        h ^= h >> 29;
        p += 8;
        n -= 8;
    }
    // The tail is read in whole loads (overlapping where needed): gathering it byte by byte
    // into a word stalls on store forwarding.
    if (n > 0) {
        uint64_t word = 0;
        if (key.size() >= 8) {
            std::memcpy(&word, key.data() + key.size() - 8, 8);
        } else if (n >= 4) {
            uint32_t first = 0;
            uint32_t last = 0;
            std::memcpy(&first, p, 4);
            std::memcpy(&last, p + n - 4, 4);
            word = (uint64_t{first} << 32) | last;
        } else {
            const auto byte = [&](size_t i) { return uint64_t{static_cast<unsigned char>(p[i])}; };
            word = (byte(0) << 16) | (byte(n / 2) << 8) | byte(n - 1);
        }
        h = (h ^ word) * prefs_detail::kHashMul;
    }
    h ^= h >> 32;
    h *= prefs_detail::kHashMul;
    return static_cast<uint32_t>(h >> 32);
}

inline bool PrefTable::sameKey(std::string_view a, std::string_view b) {
    // Inline word compares: a call to memcmp costs more than comparing a short key.
    if (a.size() != b.size()) return false;
    const char* p = a.data();
    const char* q = b.data();
    size_t n = a.size();
    for (; n >= 8; n -= 8, p += 8, q += 8) {
        uint64_t x;
        uint64_t y;
        std::memcpy(&x, p, 8);
        std::memcpy(&y, q, 8);
        if (x != y) return false;
    }
    if (n > 0 && a.size() >= 8) {
        uint64_t x;
        uint64_t y;
        std::memcpy(&x, a.data() + a.size() - 8, 8);
        std::memcpy(&y, b.data() + b.size() - 8, 8);
        return x == y;
    }
    for (; n > 0; --n, ++p, ++q) {
        if (*p != *q) return false;
    }
    return true;
}

inline int64_t PrefTable::indexOf(std::string_view key, uint32_t hash) const {
    if (slots_.empty()) return -1;
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.entry == 0) return -1;
        if (slot.hash == hash && sameKey(entries_[slot.entry - 1].key, key)) return slot.entry - 1;
    }
}

template <typename T>
inline void PrefTable::set(std::string_view key, T value) {
    const uint32_t hash = hashOf(key);
    const int64_t found = indexOf(key, hash);
    uint32_t index = 0;
    if (found < 0) {
        index = insert(std::string(key), hash, value);
    } else {
        index = static_cast<uint32_t>(found);
        PrefEntry& entry = entries_[index];
        if (prefs_detail::sameBits(entry.value, value)) return;
        entry.value = value;
    }
    markPending(index);
}

}  // namespace rodovia
