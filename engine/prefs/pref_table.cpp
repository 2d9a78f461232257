/*
 * Keeps entries in the order they were added and finds them through a separate table of linearly
 * probed slots. Rebuilding that table leaves the entries where they are, so the indices in the
 * pending list stay valid.
 */
#include "engine/prefs/pref_table.h"

#include <bit>
#include <cstring>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>

namespace rodovia {

void PrefTable::grow() {
    std::vector<Slot> slots(slots_.empty() ? 256 : slots_.size() * 2);
    const size_t mask = slots.size() - 1;
    for (const Slot& old : slots_) {
        if (old.entry == 0) continue;
        // The stored hash spares hashing the key again, but the slot must be found anew because
        // the mask has changed.
        size_t i = old.hash & mask;
        while (slots[i].entry != 0) i = (i + 1) & mask;
        slots[i] = old;
    }
    slots_ = std::move(slots);
}

// The key must be absent: no duplicate check is made here.
uint32_t PrefTable::insert(std::string key, uint32_t hash, PreferenceStore::Value value) {
    if (entries_.size() >= UINT32_MAX / 2) throw std::length_error("too many preference keys");
    // At most half full, so every probe ends at an empty slot: with 256 slots, the 129th key
    // doubles them to 512.
    if ((entries_.size() + 1) * 2 > slots_.size()) grow();
    const auto index = static_cast<uint32_t>(entries_.size());
    entries_.push_back(PrefEntry{std::move(key), value, false});
    const size_t mask = slots_.size() - 1;
    size_t i = hash & mask;
    while (slots_[i].entry != 0) i = (i + 1) & mask;
    slots_[i] = Slot{hash, index + 1};
    return index;
}

void PrefTable::load(std::string key, PreferenceStore::Value value) {
    const uint32_t hash = hashOf(key);
    const int64_t found = indexOf(key, hash);
    if (found >= 0) {
        entries_[static_cast<size_t>(found)].value = value;
    } else {
        insert(std::move(key), hash, value);
    }
}

void PrefTable::markPending(uint32_t index) {
    PrefEntry& entry = entries_[index];
    if (!entry.pending) {
        entry.pending = true;
        pending_.push_back(index);
    }
}

void PrefTable::clearPending() {
    // The flags go first, while the list still tells which entries carry one.
    for (uint32_t index : pending_) entries_[index].pending = false;
    pending_.clear();
}

std::map<std::string, PreferenceStore::Value> PrefTable::snapshot() const {
    std::map<std::string, PreferenceStore::Value> out;
    for (const PrefEntry& entry : entries_) out.emplace(entry.key, entry.value);
    return out;
}

}  // namespace rodovia
