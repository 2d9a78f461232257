#pragma once
// A small picture drawn by the interface itself ("Icon" in scenes): `icon` names one of the
// painter's shapes (fuel, camera, horn, door, trunk, muffler, pause, map); an unknown name draws
// an empty ring, so a typo shows rather than hides. Size in reference units, like the other
// widgets; it takes no input.
#include <string>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/meta/type_registry.h"

namespace rodovia {

class Icon : public Component {
  public:
    [[nodiscard]] unsigned listedIn() const override { return listBit(ComponentList::Widget); }
    std::string icon;
    Color color = Color::white();
    float size = 40;

    static void reflect(TypeBuilder<Icon>& t) {
        FIELD(t, icon);
        FIELD(t, color);
        FIELD(t, size);
    }
};

}  // namespace rodovia
