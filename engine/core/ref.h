#pragma once
// A scene-configured reference to an object or a component. Reading through an empty or
// destroyed reference is a scene error (logged by the World), never undefined behaviour.
#include <memory>
#include <string>

#include "engine/core/scene_error.h"

namespace rodovia {

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(T* target) { reset(target); }  // NOLINT(google-explicit-constructor): reads like a pointer

    void reset(T* target = nullptr) {
        ptr_ = target;
        life_ = target ? target->lifeToken() : std::weak_ptr<const char>{};
    }
    void setLabel(const char* label) { label_ = label; }
    [[nodiscard]] const char* label() const { return label_; }

    // The target, or nullptr when unset or destroyed.
    [[nodiscard]] T* get() const { return ptr_ && !life_.expired() ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }

    T& operator*() const { return *checked(); }
    T* operator->() const { return checked(); }

    bool operator==(const Ref& o) const { return get() == o.get(); }

  private:
    T* checked() const {
        T* p = get();
        if (!p) {
            throw SceneError(
                std::string(ptr_ ? "reference to a destroyed object" : "reference not set") +
                (label_ ? std::string(" (") + label_ + ")" : std::string()));
        }
        return p;
    }

    T* ptr_ = nullptr;
    std::weak_ptr<const char> life_;
    const char* label_ = nullptr;
};

}  // namespace rodovia
