#pragma once
// A button's way to another scene: ChangeScene(name) replaces the current scene.
#include <string>

#include "engine/core/component.h"
#include "engine/meta/type_registry.h"

namespace rodovia {

class Menu : public Component {
  public:
    void ChangeScene(std::string value);

    static void reflect(TypeBuilder<Menu>& t) { OPERATION(t, ChangeScene); }
};

}  // namespace rodovia
