#pragma once
// Lets a button show or hide a scene object: bind a click to Show, Hide or Toggle of the
// ActiveSwitch on the object to change ("ActiveSwitch" in scenes).
#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/meta/type_registry.h"

namespace rodovia {

class ActiveSwitch : public Component {
  public:
    void Show() { gameObject().setActive(true); }
    void Hide() { gameObject().setActive(false); }
    void Toggle() { gameObject().setActive(!gameObject().activeSelf()); }
    void SetActive(bool active) { gameObject().setActive(active); }

    static void reflect(TypeBuilder<ActiveSwitch>& t) {
        OPERATION(t, Show);
        OPERATION(t, Hide);
        OPERATION(t, Toggle);
        OPERATION(t, SetActive);
    }
};

}  // namespace rodovia
