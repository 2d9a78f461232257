#pragma once
// An image that may be drawn partly filled, as progress bars are ("Image" in scenes).
#include <algorithm>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/meta/type_registry.h"

namespace rodovia {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

template <>
struct EnumNames<ImageType> {
    static constexpr std::pair<ImageType, const char*> values[] = {{ImageType::Simple, "Simple"},
                                                                   {ImageType::Sliced, "Sliced"},
                                                                   {ImageType::Tiled, "Tiled"},
                                                                   {ImageType::Filled, "Filled"}};
};
template <>
struct EnumNames<FillMethod> {
    static constexpr std::pair<FillMethod, const char*> values[] = {
        {FillMethod::Horizontal, "Horizontal"},
        {FillMethod::Vertical, "Vertical"},
        {FillMethod::Radial90, "Radial90"},
        {FillMethod::Radial180, "Radial180"},
        {FillMethod::Radial360, "Radial360"}};
};

class FillImage : public Component {
  public:
    [[nodiscard]] unsigned listedIn() const override { return listBit(ComponentList::Widget); }
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;  // for horizontal fills 0 is the left edge
    Color color = Color::white();
    // A symbol drawn in the image's colour instead of its fill ("lock"; empty: the fill).
    std::string icon;

    [[nodiscard]] float fillAmount() const { return fillAmount_; }
    void setFillAmount(float v) { fillAmount_ = std::clamp(v, 0.0f, 1.0f); }

    static void reflect(TypeBuilder<FillImage>& t) {
        FIELD(t, type);
        FIELD(t, fillMethod);
        FIELD(t, fillOrigin);
        FIELD(t, color);
        FIELD(t, icon);
        t.property("fillAmount", &FillImage::fillAmount, &FillImage::setFillAmount);
    }

  private:
    float fillAmount_ = 1;
};

}  // namespace rodovia
