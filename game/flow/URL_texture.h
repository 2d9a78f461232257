#pragma once
// Downloads an image once per scene start and puts it on its object's own material as the main
// texture. Nothing happens without internet; a failed download keeps the texture the material
// had and logs the address and the reason.
//
// Scene fields: url (the image address; a new component takes the one configured in
// assets/config/component_defaults.json). No button operations.
#include <string>

#include "engine/core/component.h"
#include "engine/core/task.h"
#include "engine/meta/type_registry.h"

namespace rodovia {

class URL_texture : public Component {
  public:
    std::string url;

    void onStart() override;

    static void reflect(TypeBuilder<URL_texture>& t) { FIELD(t, url); }

  private:
    Task download();
};

}  // namespace rodovia
