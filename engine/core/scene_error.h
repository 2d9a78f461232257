#pragma once
// A scene configuration error met at run time: an index outside a scene array, a reference
// the scene left empty. The World catches it around every hook and logs it with the object,
// the component and the hook; the frame goes on.
#include <stdexcept>
#include <string>

namespace rodovia {

class SceneError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace rodovia
