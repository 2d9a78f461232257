#pragma once
// A small overlay in the top-left corner with the smoothed frame time and frame rate.
//
// No scene fields, no button operations.
#include "engine/core/component.h"
#include "engine/meta/type_registry.h"

namespace rodovia {

class FPSDisplay : public Component {
  public:
    void onTick() override;
    void onGui() override;

    static void reflect(TypeBuilder<FPSDisplay>&) {}

  private:
    float deltaTime = 0;
};

}  // namespace rodovia
