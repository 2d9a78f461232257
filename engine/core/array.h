#pragma once
// A scene array: a vector whose indexing is checked. An index outside it is a scene error
// naming the array, logged by the World instead of corrupting memory.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/scene_error.h"

namespace rodovia {

template <class T>
class Array {
  public:
    using value_type = T;

    Array() = default;
    explicit Array(std::size_t n, const T& v = T()) : items_(n, v) {}

    // Signed on purpose: game indices are ints and may be negative.
    decltype(auto) operator[](long long i) { return items_[check(i)]; }
    decltype(auto) operator[](long long i) const { return items_[check(i)]; }

    [[nodiscard]] int Length() const { return static_cast<int>(items_.size()); }
    [[nodiscard]] std::size_t size() const { return items_.size(); }
    [[nodiscard]] bool empty() const { return items_.empty(); }
    void push_back(T v) { items_.push_back(std::move(v)); }
    void clear() { items_.clear(); }
    void resize(std::size_t n) { items_.resize(n); }

    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    std::vector<T>& vector() { return items_; }
    const std::vector<T>& vector() const { return items_; }

    void setLabel(const char* label) { label_ = label; }

  private:
    std::size_t check(long long i) const {
        if (i < 0 || static_cast<std::size_t>(i) >= items_.size()) {
            throw SceneError("index " + std::to_string(i) + " is outside " +
                             (label_ ? label_ : "an array") + " of length " +
                             std::to_string(items_.size()));
        }
        return static_cast<std::size_t>(i);
    }

    std::vector<T> items_;
    const char* label_ = nullptr;
};

}  // namespace rodovia
