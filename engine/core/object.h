#pragma once
// Base of everything a scene owns. The life token lets references notice that what they
// point at was destroyed, the way a scene editor's references turn empty.
#include <memory>

namespace rodovia {

class Object {
  public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    [[nodiscard]] std::weak_ptr<const char> lifeToken() const { return life_; }

  private:
    std::shared_ptr<const char> life_ = std::make_shared<const char>(0);
};

}  // namespace rodovia
