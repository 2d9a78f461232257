#pragma once
// Several controls may hold one game key at once (W and the up arrow, a trigger and a touch
// pad): the key is held while any of them holds it, and goes up when the last one lets go.
#include <map>
#include <string>

#include "engine/input/input.h"

namespace rodovia {

class KeyHolds {
  public:
    explicit KeyHolds(Input& input) : input_(input) {}

    void hold(const std::string& key) {
        if (key.empty()) return;
        if (count_[key]++ == 0) input_.setKeyHeld(key, true);
    }
    void release(const std::string& key) {
        auto it = count_.find(key);
        if (it == count_.end()) return;
        if (--it->second == 0) {
            count_.erase(it);
            input_.setKeyHeld(key, false);
        }
    }
    // How far a control that presses by degrees holds the key (see Input::keyAmount).
    void amount(const std::string& key, float amount) {
        if (!key.empty()) input_.setKeyAmount(key, amount);
    }
    [[nodiscard]] int holders(const std::string& key) const {
        auto it = count_.find(key);
        return it == count_.end() ? 0 : it->second;
    }

  private:
    Input& input_;
    std::map<std::string, int, std::less<>> count_;
};

}  // namespace rodovia
