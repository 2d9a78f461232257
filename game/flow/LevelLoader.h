#pragma once
// The same as Menu, under the name the scene-link buttons use: LoadLevel(levelName).
#include <string>

#include "engine/core/component.h"
#include "engine/meta/type_registry.h"

namespace rodovia {

class LevelLoader : public Component {
  public:
    void LoadLevel(std::string levelName);

    static void reflect(TypeBuilder<LevelLoader>& t) { OPERATION(t, LoadLevel); }
};

}  // namespace rodovia
