#pragma once
// A material: main colour and main texture. Renderers share one material until a component
// asks for its own copy, as a scene editor's shared and instance materials do.
#include <memory>
#include <string>

#include "engine/math/color.h"
#include "engine/render/texture.h"

namespace rodovia {

struct Material {
    std::string name = "Default";
    Color color = Color::white();          // the main colour
    std::shared_ptr<Texture> mainTexture;  // null: untextured
};

}  // namespace rodovia
